// The resource archive as read from a damaged or hostile file: the header,
// the zlib directory, and every entry it names, stored or inflated. What an
// entry holds then goes to the decoders that the game gives it to.
//
// Each input is read twice: as the whole file, and as a directory given
// plainly (a count byte, the 44-byte records, then the data area) that is
// packed into a sound zlib directory here, so that the fuzzer reaches the
// entries' own checks without having to write a zlib stream first.
#include "fuzz_support.h"

#include "audio/wav.h"
#include "data/bmp.h"
#include "data/pack.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

using namespace sirelle;

namespace {

// A name as the game asks for it: the stored bytes up to the first NUL, at
// most 31 of them.
std::string NameOf(const PackEntry& e) {
    size_t n = 0;
    while (n < size_t(kPackNameBytes) && e.name[n] != '\0') ++n;
    return std::string(e.name, n);
}

void ReadArchive(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchFolder() + "/D001";
    fuzz::WriteWhole(path, data, size);
    if (!PackOpen(path.c_str())) {
        // A refused archive leaves nothing open behind it.
        if (PackIsOpen() || PackEntryCount() != 0 || PackEntryAt(0)) std::abort();
        return;
    }
    const int count = PackEntryCount();
    if (count < 0 || count > kPackMaxEntries) std::abort();
    if (PackEntryAt(count) || PackEntryAt(-1)) std::abort();
    // Reading is linear in the directory for each name: look at the first
    // entries only, the rest are the same code.
    const int looked = count < 64 ? count : 64;
    for (int i = 0; i < looked; ++i) {
        const PackEntry* e = PackEntryAt(i);
        if (!e) std::abort();
        const std::string name = NameOf(*e);
        uint8_t* bytes = nullptr;
        size_t length = 0;
        if (!PackReadEntry(name.c_str(), &bytes, &length)) {
            if (bytes) std::abort(); // nothing handed out on failure
            continue;
        }
        if (!bytes || length > kPackMaxEntryBytes) std::abort();
        // The first byte and the last must be there to be read.
        if (length > 0) {
            volatile uint8_t touch = bytes[0];
            touch = bytes[length - 1];
            (void)touch;
        }
        // What the game does with an entry's bytes.
        PictRecord picture;
        DecodePict(picture, bytes, length);
        FreePictPixels(picture);
        WavSamples wav;
        if (ParseWav(bytes, length, wav) == WavResult::Ok) {
            std::vector<int16_t> samples(WavSampleCount(wav));
            WavCopySamples(wav, samples.data());
        }
        std::free(bytes);
        // The same read with nowhere to put the bytes frees them itself.
        PackReadEntry(name.c_str(), nullptr, nullptr);
    }
    // Names that are not there, or too long to be stored.
    PackReadEntry("", nullptr, nullptr);
    PackReadEntry("B001", nullptr, nullptr);
    PackReadEntry("0123456789012345678901234567890123", nullptr, nullptr);
    PackClose();
}

// The plain directory packed the way the archive tool does.
void ReadPlainDirectory(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const size_t count = std::min<size_t>(data[0], (size - 1) / kPackEntryBytes);
    const size_t recordBytes = count * kPackEntryBytes;
    uLongf packedSize = compressBound(uLong(recordBytes));
    std::vector<uint8_t> file(8 + packedSize);
    if (compress(file.data() + 8, &packedSize, data + 1, uLong(recordBytes)) != Z_OK) std::abort();
    file.resize(8 + packedSize);
    for (int i = 0; i < 4; ++i) {
        file[size_t(i)] = uint8_t(packedSize >> (8 * i));
        file[size_t(4 + i)] = uint8_t(count >> (8 * i));
    }
    file.insert(file.end(), data + 1 + recordBytes, data + size);
    ReadArchive(file.data(), file.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadArchive(data, size);
    ReadPlainDirectory(data, size);
    return 0;
}
