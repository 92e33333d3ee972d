#include "audio/sound.h"

#include "audio/wav.h"
#include "core/process.h"
#include "data/pack.h"
#include "platform/platform.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace sirelle {

int SoundHandles[kSoundEffectCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

struct SlotTable {
    SoundSlot slots[kSoundSlotCount];
    SlotTable() { Empty(); }
    void Empty() {
        for (int i = 0; i < kSoundSlotCount; ++i) slots[i] = SoundSlot{-1, 0, i};
    }
};

SlotTable gTable;
bool gDeviceOpen = false;

bool ValidHandle(int handle) {
    return handle >= 0 && handle < kSoundSlotCount;
}

// Stops and releases the slot's clip, if it holds one.
void ReleaseSlotClip(SoundSlot& slot) {
    if (slot.clip < 0) return;
    Platform& p = ThePlatform();
    p.StopClip(slot.clip);
    p.ReleaseClip(slot.clip);
    slot.clip = -1;
}

// The samples of a WAV entry, as the device takes them. False (with the
// loader's trace line) when the entry can't be read or holds no data chunk.
bool DecodeEntry(const char* name, SoundSlot& slot, std::vector<int16_t>& samples) {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!PackReadEntry(name, &bytes, &size)) {
        Trace("Failed to load %s\n", name);
        return false;
    }
    // An empty entry can't even be opened as a memory file.
    if (size == 0) {
        std::free(bytes);
        Trace("Failed to mmioOpen %s\n", name);
        return false;
    }
    WavSamples wav;
    const WavResult result = ParseWav(bytes, size, wav);
    if (result != WavResult::Ok) {
        std::free(bytes);
        Trace("Failed %d\n", int(result));
        return false;
    }
    // The samples are found: the slot is spent from here on, whatever follows.
    slot.inUse = 1;
    try {
        samples.resize(WavSampleCount(wav));
        WavCopySamples(wav, samples.data());
    } catch (const std::bad_alloc&) {
        samples.clear(); // no clip can be made of them: the caller gives up
    }
    // The archive bytes are not needed once the samples are out; keeping them
    // would fill the buffer registry that music relies on.
    std::free(bytes);
    return true;
}

} // namespace

int InitDirectSound() {
    if (NoSound) return 0;
    Platform& p = ThePlatform();
    if (!gDeviceOpen) {
        if (!p.OpenAudio()) return 0;
        gDeviceOpen = true;
    }
    for (SoundSlot& slot : gTable.slots) ReleaseSlotClip(slot);
    gTable.Empty();
    return 1;
}

int DSound_Load_WAV(const char* name, int flags) {
    (void)flags;
    if (NoSound) return 0;
    if (!name) name = ""; // no such entry: the read below fails
    Trace("DSound_Load_WAV: loading %s\n", name);
    SoundSlot* slot = nullptr;
    for (SoundSlot& s : gTable.slots) {
        if (!s.inUse) {
            slot = &s;
            break;
        }
    }
    if (!slot) {
        Trace("DSound_Load_WAV: failed to get free sound index\n");
        return -1;
    }

    std::vector<int16_t> samples;
    if (!DecodeEntry(name, *slot, samples)) return -1;
    // A clip needs at least one sample, and a device to live on.
    const int clip = samples.empty() ? -1 : ThePlatform().LoadClip(samples.data(), samples.size());
    if (clip < 0) {
        Trace("Failed 7\n");
        return -1;
    }
    slot->clip = clip;
    Trace("Success!\n");
    return slot->index;
}

int PlaySound(int handle) {
    if (NoSound) return 0;
    if (!ValidHandle(handle)) return 1;
    const SoundSlot& slot = gTable.slots[handle];
    if (slot.clip >= 0) ThePlatform().PlayClip(slot.clip); // restarts it if still playing
    return 1;
}

void PlayEffect(int n) {
    if (n >= 1 && n <= kSoundEffectCount) PlaySound(SoundHandles[n - 1]);
}

int StopSound(int handle) {
    if (NoSound) return 0;
    if (!ValidHandle(handle)) return 1;
    const SoundSlot& slot = gTable.slots[handle];
    if (slot.clip >= 0) ThePlatform().StopClip(slot.clip);
    return 1;
}

void StopAllSounds() {
    if (NoSound) return;
    for (int i = 0; i < kSoundSlotCount; ++i) StopSound(i);
}

void ReleaseAllSounds() {
    if (NoSound) return;
    for (SoundSlot& slot : gTable.slots) ReleaseSlotClip(slot);
}

void ShutdownDirectSound() {
    if (NoSound) return;
    StopAllSounds();
    ReleaseAllSounds();
    if (!gDeviceOpen) return;
    ThePlatform().CloseAudio();
    gDeviceOpen = false;
}

const SoundSlot& GetSoundSlot(int handle) {
    static const SoundSlot kNoSlot{-1, 0, -1};
    return ValidHandle(handle) ? gTable.slots[handle] : kNoSlot;
}

} // namespace sirelle
