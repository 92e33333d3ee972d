#include "data/pack.h"

#include "core/big_pages.h"
#include "core/bytes.h"
#include "core/process.h"
#include "data/preload.h"
#include "platform/storage.h"

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#if SIRELLE_LIBDEFLATE
#include <libdeflate.h>
#endif
#include <memory>
#include <new>
#include <zlib.h>

namespace sirelle {

namespace {

struct PackReader {
    PackEntry* directory = nullptr;
    int32_t entryCount = 0;
    uint64_t dataStart = 0;
    uint64_t fileSize = 0;
};
PackReader gPack;
// The archive's file; open while the directory is.
std::unique_ptr<StoredFile> gPackFile;

void* gPackBuffers[kPackBufferSlots] = {};
int gPackBufferCount = 0;

// malloc that never hands out null for a request of 0 bytes, so an empty
// entry is still a buffer the caller can free.
uint8_t* Allocate(size_t size) {
    return static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
}

// Gives the buffer to the caller (who asked for it when outData is set).
bool HandOut(uint8_t* buffer, size_t size, uint8_t** outData, size_t* outSize) {
    if (outData) *outData = buffer;
    if (outSize) *outSize = size;
    return true;
}

#if SIRELLE_LIBDEFLATE
// One decompressor per thread: the read-ahead worker inflates while the main
// thread may inflate another entry.
struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
};
#endif

// Inflates one zlib stream whose unpacked size the directory gives, in one
// call over the whole buffer (with libdeflate where the build has it, else
// zlib). As with zlib's uncompress, the data may end short of `capacity`
// (the length is what it gave), but not run past it, and a damaged stream
// or a wrong Adler-32 is a failure.
bool InflateWhole(const uint8_t* stored, size_t storedSize, uint8_t* out, size_t capacity,
                  size_t* length) {
#if SIRELLE_LIBDEFLATE
    thread_local Decompressor decompressor;
    if (decompressor.d)
        return libdeflate_zlib_decompress(decompressor.d, stored, storedSize, out, capacity,
                                          length) == LIBDEFLATE_SUCCESS;
#endif
    uLongf zlibLength = uLongf(capacity);
    if (uncompress(out, &zlibLength, stored, uLong(storedSize)) != Z_OK) return false;
    *length = size_t(zlibLength);
    return true;
}

bool NameMatches(const PackEntry& entry, const char* name) {
    const size_t length = std::strlen(name);
    if (length > size_t(kPackNameBytes)) return false;
    // A stored name fills its 31 bytes when it has no NUL; the wanted name's
    // own NUL must then fall just past them.
    if (length < size_t(kPackNameBytes) && entry.name[length] != '\0') return false;
    return std::memcmp(entry.name, name, length) == 0;
}

bool ReadDirectory(StoredFile& file, uint64_t fileSize) {
    uint8_t header[8];
    if (!file.ReadAt(0, header, sizeof header)) return false;
    const uint32_t dirPackedSize = LoadLE32(header);
    const int32_t entryCount = int32_t(LoadLE32(header + 4));
    if (entryCount < 0 || entryCount > kPackMaxEntries) return false;
    if (uint64_t(dirPackedSize) > fileSize - 8) return false;
    // No zlib stream of the records comes near twice their size.
    const uLongf wanted = uLongf(entryCount) * kPackEntryBytes;
    if (uint64_t(dirPackedSize) > 2 * uint64_t(wanted) + 4096) return false;

    auto* packed = Allocate(dirPackedSize);
    if (!packed) return false;
    if (!file.ReadAt(8, packed, dirPackedSize)) {
        std::free(packed);
        return false;
    }
    auto* directory = static_cast<PackEntry*>(std::malloc(wanted > 0 ? wanted : 1));
    uLongf inflated = wanted;
    const int result = directory ? uncompress(reinterpret_cast<Bytef*>(directory), &inflated,
                                              packed, dirPackedSize)
                                 : Z_MEM_ERROR;
    std::free(packed);
    // The directory must fill its records exactly: a shorter one is damage.
    if (result != Z_OK || inflated != wanted) {
        std::free(directory);
        return false;
    }
    // The records are little-endian on disk.
    if constexpr (std::endian::native != std::endian::little) {
        for (int32_t i = 0; i < entryCount; ++i) {
            PackEntry& e = directory[i];
            e.offset = LoadLE32(reinterpret_cast<const uint8_t*>(&e.offset));
            e.storedSize = LoadLE32(reinterpret_cast<const uint8_t*>(&e.storedSize));
            e.unpackedSize = LoadLE32(reinterpret_cast<const uint8_t*>(&e.unpackedSize));
        }
    }
    gPack.directory = directory;
    gPack.entryCount = entryCount;
    gPack.dataStart = uint64_t(dirPackedSize) + 8;
    gPack.fileSize = fileSize;
    return true;
}

} // namespace

bool PackOpen(const char* path) {
    PackClose();
    std::unique_ptr<StoredFile> file = Files().OpenForReading(path);
    if (!file) return false;
    if (file->Size() < 8 || !ReadDirectory(*file, file->Size())) {
        gPack = PackReader{};
        return false;
    }
    gPackFile = std::move(file);
    return true;
}

namespace {

// Where a handed-out buffer comes from and goes back to.
struct Memory {
    uint8_t* (*allocate)(size_t);
    void (*release)(void*);
};
constexpr Memory kMalloc{Allocate, std::free};
constexpr Memory kBigPages{
    [](size_t size) { return static_cast<uint8_t*>(BigPagesAllocate(size > 0 ? size : 1)); },
    BigPagesFree};

bool ReadEntry(const char* name, const Memory& memory, uint8_t** outData, size_t* outSize) {
    if (!name || !gPack.directory) return false;
    const PackEntry* entry = nullptr;
    for (int32_t i = 0; i < gPack.entryCount; ++i) {
        if (NameMatches(gPack.directory[i], name)) {
            entry = &gPack.directory[i];
            break;
        }
    }
    if (!entry) return false;

    // Everything the record claims is checked before a byte is allocated.
    const uint64_t start = gPack.dataStart + entry->offset;
    if (start > gPack.fileSize || entry->storedSize > gPack.fileSize - start) return false;
    if (entry->storedSize > kPackMaxEntryBytes) return false;
    if (entry->compressed && entry->unpackedSize > kPackMaxEntryBytes) return false;

    if (!entry->compressed) {
        uint8_t* stored = memory.allocate(entry->storedSize);
        if (!stored) return false;
        if (!gPackFile->ReadAt(start, stored, entry->storedSize)) {
            memory.release(stored);
            return false;
        }
        if (!outData) memory.release(stored);
        return HandOut(outData ? stored : nullptr, entry->storedSize, outData, outSize);
    }

    // The packed bytes only pass through: each thread keeps one buffer for
    // them, grown to the largest entry it has read.
    thread_local std::unique_ptr<uint8_t[]> packed;
    thread_local size_t packedCapacity = 0;
    if (entry->storedSize > packedCapacity) {
        packed.reset(new (std::nothrow) uint8_t[entry->storedSize]);
        packedCapacity = packed ? entry->storedSize : 0;
        if (!packed) return false;
    }
    if (!gPackFile->ReadAt(start, packed.get(), entry->storedSize)) return false;
    uint8_t* unpacked = memory.allocate(entry->unpackedSize);
    size_t length = 0;
    if (!unpacked ||
        !InflateWhole(packed.get(), entry->storedSize, unpacked, entry->unpackedSize, &length)) {
        if (unpacked) memory.release(unpacked);
        return false;
    }
    if (!outData) memory.release(unpacked);
    return HandOut(outData ? unpacked : nullptr, length, outData, outSize);
}

} // namespace

bool PackReadEntryFromFile(const char* name, uint8_t** outData, size_t* outSize) {
    return ReadEntry(name, kMalloc, outData, outSize);
}

bool PackReadEntryToBigPages(const char* name, uint8_t** outData, size_t* outSize) {
    return ReadEntry(name, kBigPages, outData, outSize);
}

bool PackReadEntry(const char* name, uint8_t** outData, size_t* outSize) {
    if (!name) return false;
    bool read = false;
    if (PreloadTakeEntry(name, &read, outData, outSize)) return read;
    return PackReadEntryFromFile(name, outData, outSize);
}

void PackClose() {
    // The read-ahead reads this archive: it stops before the file goes.
    PreloadStop();
    std::free(gPack.directory);
    gPackFile.reset();
    gPack = PackReader{};
}

bool PackIsOpen() {
    return gPack.directory != nullptr;
}

int PackEntryCount() {
    return gPack.entryCount;
}

const PackEntry* PackEntryAt(int index) {
    if (!gPack.directory || index < 0 || index >= gPack.entryCount) return nullptr;
    return &gPack.directory[index];
}

bool RegisterPackBuffer(void* buffer) {
    if (gPackBufferCount >= kPackBufferSlots) return false;
    gPackBuffers[gPackBufferCount++] = buffer;
    return true;
}

void ResetPackBuffers() {
    for (void*& b : gPackBuffers) b = nullptr;
    gPackBufferCount = 0;
}

void ClearPackBuffers() {
    for (int i = 0; i < kPackBufferSlots; ++i) {
        if (!gPackBuffers[i]) continue;
        Trace("Clearing buffer %d\n", i);
        std::free(gPackBuffers[i]);
        gPackBuffers[i] = nullptr;
    }
    gPackBufferCount = 0;
}

int PackBufferCount() {
    return gPackBufferCount;
}

} // namespace sirelle
