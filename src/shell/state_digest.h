// What a recording knows of the game's state: a small digest of it, taken
// every few frames and compared when the recording is replayed, and which
// screen runs.
#pragma once

#include "shell/recording.h"

namespace sirelle {

struct World;

// The score, the level, the active actors, the random draws and a hash of the
// game running now (zeros for what no game holds).
StateDigest TakeStateDigest(const World& w);
// Counts the random draws from here on (a session's start).
void StartStateDigests();
// 0 before any screen, 1 the title screen, 2 a game.
int ScreenNow();

} // namespace sirelle
