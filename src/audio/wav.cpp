#include "audio/wav.h"

#include "core/bytes.h"

#include <cstring>

namespace sirelle {

namespace {

// Offsets are kept in 64 bits so that a claimed size near 4 GiB can't wrap.
constexpr uint64_t kHeaderBytes = 8; // four-character id, 32-bit little-endian size
constexpr uint64_t kFormatBytes = 18;
constexpr uint16_t kFormatPcm = 1;

bool IdIs(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// Where the next chunk begins: after the data and the pad byte of an odd size.
uint64_t NextChunk(uint64_t dataStart, uint32_t size) {
    return dataStart + size + (size & 1u);
}

struct Chunk {
    uint64_t dataStart = 0;
    uint32_t size = 0;
};

// Looks for the chunk `id` among the sibling chunks that start at `pos` and
// end at `end`. Only the found chunk's header has to fit; its size is the
// caller's to check. A skipped chunk that claims to run past `end` ends the
// search.
bool FindChunk(const uint8_t* bytes, uint64_t pos, uint64_t end, const char* id, Chunk& out) {
    while (pos <= end && end - pos >= kHeaderBytes) {
        const uint32_t size = LoadLE32(bytes + pos + 4);
        const uint64_t dataStart = pos + kHeaderBytes;
        if (IdIs(bytes + pos, id)) {
            out = Chunk{dataStart, size};
            return true;
        }
        pos = NextChunk(dataStart, size);
    }
    return false;
}

// The first top-level RIFF chunk of form type "WAVE" that lies inside the
// buffer; `out` covers its children (after the form type).
bool FindWaveRiff(const uint8_t* bytes, uint64_t size, Chunk& out) {
    uint64_t pos = 0;
    Chunk riff;
    while (FindChunk(bytes, pos, size, "RIFF", riff)) {
        const uint64_t end = riff.dataStart + riff.size;
        if (end > size) return false; // claims more than there is
        if (riff.size >= 4 && IdIs(bytes + riff.dataStart, "WAVE")) {
            out = Chunk{riff.dataStart + 4, riff.size - 4};
            return true;
        }
        pos = NextChunk(riff.dataStart, riff.size);
    }
    return false;
}

} // namespace

WavResult ParseWav(const uint8_t* bytes, size_t size, WavSamples& out) {
    if (!bytes || size == 0) return WavResult::NoWaveRiff;
    const uint64_t total = size;

    Chunk riff;
    if (!FindWaveRiff(bytes, total, riff)) return WavResult::NoWaveRiff;
    const uint64_t riffEnd = riff.dataStart + riff.size;

    Chunk fmt;
    if (!FindChunk(bytes, riff.dataStart, riffEnd, "fmt ", fmt)) return WavResult::NoFmtChunk;
    // The format is read as 18 bytes whatever the chunk's own size; only the
    // end of the buffer limits the read.
    if (total - fmt.dataStart < kFormatBytes) return WavResult::ShortFormat;
    if (LoadLE16(bytes + fmt.dataStart) != kFormatPcm) return WavResult::NotPcm;
    if (fmt.dataStart + fmt.size > riffEnd) return WavResult::BadFmtChunk;

    Chunk data;
    if (!FindChunk(bytes, NextChunk(fmt.dataStart, fmt.size), riffEnd, "data", data) ||
        data.dataStart + data.size > riffEnd)
        return WavResult::NoDataChunk;

    out.data = bytes + data.dataStart;
    out.bytes = size_t(data.size);
    return WavResult::Ok;
}

void WavCopySamples(const WavSamples& s, int16_t* dest) {
    const size_t count = WavSampleCount(s);
    for (size_t i = 0; i < count; ++i) dest[i] = int16_t(LoadLE16(s.data + 2 * i));
}

} // namespace sirelle
