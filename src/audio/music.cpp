#include "audio/music.h"

#include "core/process.h"
#include "platform/platform.h"

namespace sirelle {

namespace {
bool gMusicReady = false;
}

int InitDirectMusic() {
    if (NoSound || NoMusic) return 0;
    gMusicReady = ThePlatform().InitMusic();
    return gMusicReady ? 1 : 0;
}

// No piece is loaded into a slot yet, so there is nothing to release.
void ReleaseAllMusic() {}

void ShutdownDirectMusic() {
    if (NoSound || NoMusic || !gMusicReady) return;
    ThePlatform().ShutdownMusic();
    gMusicReady = false;
}

} // namespace sirelle
