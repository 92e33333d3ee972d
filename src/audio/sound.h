// Sound effects: the audio device's lifetime. Every operation returns at once
// under NoSound.
#pragma once

namespace sirelle {

// Opens the audio device. 1, or 0 when there is none.
int InitDirectSound();
void StopAllSounds();
void ReleaseAllSounds();
void ShutdownDirectSound();

} // namespace sirelle
