#include "audio/music.h"

#include "core/process.h"
#include "data/pack.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace sirelle {

int MusicHandles[kMusicPieceCount] = {-1, -1};
int CurrentMusic = -1;

namespace {

struct SlotTable {
    MusicSlot slots[kMusicSlotCount];
    SlotTable() { Empty(); }
    void Empty() {
        for (int i = 0; i < kMusicSlotCount; ++i) slots[i] = MusicSlot{-1, kMusicEmpty, i};
    }
};

SlotTable gTable;
bool gMusicReady = false;
// The slot whose piece was last started and not stopped since. Stopping any
// other slot leaves the sounding piece alone.
int gSoundingSlot = -1;

bool MusicOff() {
    return NoSound || NoMusic;
}

// The slot of a handle that holds a piece, or null.
MusicSlot* LoadedSlot(int handle) {
    if (handle < 0 || handle >= kMusicSlotCount) return nullptr;
    MusicSlot& slot = gTable.slots[handle];
    if (slot.piece < 0 || slot.status == kMusicEmpty) return nullptr;
    return &slot;
}

void ReleaseSlots() {
    for (MusicSlot& slot : gTable.slots) {
        if (slot.piece >= 0) ThePlatform().ReleasePiece(slot.piece);
        slot.piece = -1;
        slot.status = kMusicEmpty;
    }
    CurrentMusic = -1;
    gSoundingSlot = -1;
}

} // namespace

int InitDirectMusic() {
    if (MusicOff()) return 0;
    if (!ThePlatform().InitMusic()) return 0;
    gMusicReady = true;
    ReleaseSlots(); // pieces of an earlier start-up, if any; every slot empties
    return 1;
}

int LoadMusic(const char* name) {
    Trace("CHUNKLOAD\n");
    if (MusicOff()) return 0;
    Trace("Step 1...\n");
    MusicSlot* slot = nullptr;
    for (MusicSlot& s : gTable.slots) {
        if (s.status == kMusicEmpty) {
            slot = &s;
            break;
        }
    }
    Trace("Step 2...\n");
    if (!slot) return -1;

    uint8_t* bytes = nullptr;
    size_t size = 0;
    errno = 0;
    if (!PackReadEntry(name, &bytes, &size)) {
        Trace("Last error: %d\n", errno);
        return -1;
    }
    const int piece = ThePlatform().LoadPiece(bytes, size);
    if (piece < 0) {
        Trace("Last error: %d\n", errno);
        std::free(bytes);
        return -1;
    }
    // The bytes are kept until shutdown, as every piece's are. A full registry
    // can't keep them: the piece is given up rather than its bytes leaked.
    if (!RegisterPackBuffer(bytes)) {
        ThePlatform().ReleasePiece(piece);
        std::free(bytes);
        return -1;
    }
    slot->piece = piece;
    slot->status = kMusicLoaded;
    return slot->index;
}

int PlayMusic(int handle) {
    if (MusicOff()) return 0;
    MusicSlot* slot = LoadedSlot(handle);
    if (!slot) return 0;
    if (CurrentMusic != -1) StopMusic(CurrentMusic);
    ThePlatform().PlayPiece(slot->piece); // from its beginning, once
    slot->status = kMusicPlaying;
    CurrentMusic = handle;
    gSoundingSlot = handle;
    return 1;
}

int StopMusic(int handle) {
    if (MusicOff()) return 0;
    MusicSlot* slot = LoadedSlot(handle);
    if (!slot) return 0;
    if (gSoundingSlot == handle) {
        ThePlatform().StopPiece();
        gSoundingSlot = -1;
    }
    slot->status = kMusicStopped;
    CurrentMusic = -1;
    return 1;
}

void ReleaseAllMusic() {
    if (MusicOff()) return;
    ReleaseSlots();
}

void ShutdownDirectMusic() {
    if (MusicOff() || !gMusicReady) return;
    Platform& p = ThePlatform();
    p.StopPiece();
    ReleaseSlots();
    p.ShutdownMusic();
    gMusicReady = false;
}

const MusicSlot& GetMusicSlot(int handle) {
    static const MusicSlot kNoSlot{-1, kMusicEmpty, -1};
    return handle >= 0 && handle < kMusicSlotCount ? gTable.slots[handle] : kNoSlot;
}

} // namespace sirelle
