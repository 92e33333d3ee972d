// Music: the MIDI player's lifetime. Every operation returns at once under
// NoSound or NoMusic.
#pragma once

namespace sirelle {

// Makes MIDI music playable (a General MIDI soundfont is needed). 1 or 0.
int InitDirectMusic();
void ReleaseAllMusic();
void ShutdownDirectMusic();

} // namespace sirelle
