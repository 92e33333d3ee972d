// The sound effects' WAV reader: finds the sample data of a RIFF/WAVE file held
// in memory. It reads nothing but the bytes it is given and allocates nothing,
// so damaged or hostile bytes can be thrown at it freely.
//
// The header's channel count, rate and sample size are not consulted: every
// effect is played as 16-bit mono little-endian samples at 11025 Hz.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sirelle {

// Where the reading stopped. The numbers of the failures are those of the
// loader's "Failed N" trace lines.
enum class WavResult : uint8_t {
    Ok = 0,
    NoWaveRiff = 1,  // no top-level RIFF chunk of form type "WAVE" that fits the bytes
    NoFmtChunk = 2,  // no "fmt " chunk inside it
    ShortFormat = 3, // fewer than 18 bytes left from the start of the format
    NotPcm = 4,      // the format tag is not 1
    BadFmtChunk = 5, // the "fmt " chunk runs past the RIFF chunk
    NoDataChunk = 6, // no "data" chunk that fits after the "fmt " chunk
};

// The sample bytes of the "data" chunk, pointing into the parsed buffer.
struct WavSamples {
    const uint8_t* data = nullptr;
    size_t bytes = 0;
};

// Parses the bytes. On Ok, `out` holds the data chunk; otherwise `out` is
// left as it was. Null bytes or a size of 0 give NoWaveRiff.
//
// The search follows the chunk structure: the RIFF chunk is looked for among
// the top-level chunks, "fmt " among the RIFF chunk's children, and "data" among
// the children that follow "fmt ". Chunks are word-aligned (an odd size is
// followed by a pad byte). The 18-byte format is read from the start of the
// "fmt " chunk's data even when the chunk is shorter (a 16-byte chunk lacks the
// extra-size field): the read runs on into the following bytes. Every chunk
// must lie inside its parent and the buffer; a size that claims more ends the
// search there.
WavResult ParseWav(const uint8_t* bytes, size_t size, WavSamples& out);

// Number of whole 16-bit samples in `s` (an odd trailing byte is dropped).
inline size_t WavSampleCount(const WavSamples& s) {
    return s.bytes / 2;
}

// Copies the samples out as native int16 values; `dest` holds at least
// WavSampleCount(s) values.
void WavCopySamples(const WavSamples& s, int16_t* dest);

} // namespace sirelle
