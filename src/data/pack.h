// The resource archive Data/D001: one file holding every picture, sound,
// piece of music and menu map of the game, each entry stored as it is or as
// a zlib stream, found by name through a zlib-compressed directory.
//
// The archive is outside input. Every size it claims is checked against the
// file and against sane bounds before anything is allocated for it, so a
// damaged or hostile file makes reads fail, never the game crash.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sirelle {

// One directory record as stored: 44 bytes, little-endian.
struct PackEntry {
    uint32_t offset;       // from the start of the data area
    uint32_t storedSize;   // bytes in the file
    uint32_t unpackedSize; // after inflation; only when compressed
    uint8_t compressed;    // 0 stored, anything else one zlib stream
    char name[31];         // NUL-terminated within the 31 bytes, or filling them
};
static_assert(sizeof(PackEntry) == 44);

constexpr int kPackEntryBytes = 44;
constexpr int kPackNameBytes = 31;
// No real archive comes near these; anything beyond them is damage.
constexpr int32_t kPackMaxEntries = 65536;
constexpr uint32_t kPackMaxEntryBytes = 32u << 20;

// Opens the archive and keeps its directory for the whole run. False (and the
// archive closed) when the file is missing or its header or directory is
// damaged.
bool PackOpen(const char* path);

// Reads one whole entry by name (exact bytes, case-sensitive). On success the
// buffer comes from malloc and belongs to the caller (free it); an empty entry
// still gives a non-null buffer of size 0. On failure nothing is handed out
// and outData/outSize are left as they were. Either pointer may be null.
// An entry the start-up read-ahead holds (data/preload.h) is handed out from
// there, once, exactly as it would have been read.
bool PackReadEntry(const char* name, uint8_t** outData, size_t* outSize);
// The same, always from the file. Safe to call from the read-ahead's worker
// while the main thread reads too (each read positions itself).
bool PackReadEntryFromFile(const char* name, uint8_t** outData, size_t* outSize);
// The same, the buffer from BigPagesAllocate (core/big_pages.h): free it with
// BigPagesFree. For the large entries read ahead at start-up.
bool PackReadEntryToBigPages(const char* name, uint8_t** outData, size_t* outSize);

// Releases the directory and closes the file. Safe when already closed.
void PackClose();

bool PackIsOpen();
int PackEntryCount();
// The directory record at `index` (0 .. PackEntryCount() - 1), for listing.
const PackEntry* PackEntryAt(int index);

// --- Archive buffers kept until shutdown -------------------------------------------
// Music is played from the bytes of its entry, so those buffers outlive the
// loader; they are kept here and freed at shutdown. Pictures and sounds free
// their buffers as soon as they are decoded, so the registry never fills.
constexpr int kPackBufferSlots = 100;

// Keeps the buffer until ClearPackBuffers. False when the registry is full;
// the caller still owns the buffer then.
bool RegisterPackBuffer(void* buffer);
// Forgets every entry without freeing (start-up, before the archive opens).
void ResetPackBuffers();
// Frees every kept buffer (shutdown).
void ClearPackBuffers();
int PackBufferCount();

} // namespace sirelle
