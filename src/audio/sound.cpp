#include "audio/sound.h"

#include "core/process.h"
#include "platform/platform.h"

namespace sirelle {

namespace {
bool gDeviceOpen = false;
}

int InitDirectSound() {
    if (NoSound) return 0;
    gDeviceOpen = ThePlatform().OpenAudio();
    return gDeviceOpen ? 1 : 0;
}

// No effect is loaded into a slot yet, so there is nothing to stop or release.
void StopAllSounds() {}

void ReleaseAllSounds() {}

void ShutdownDirectSound() {
    if (NoSound || !gDeviceOpen) return;
    ThePlatform().CloseAudio();
    gDeviceOpen = false;
}

} // namespace sirelle
