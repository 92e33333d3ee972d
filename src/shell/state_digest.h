// What a recording knows of the game's state: a digest of all of it, taken
// every few frames and compared when the recording is replayed, and which
// screen runs.
#pragma once

#include "shell/recording.h"

namespace sirelle {

struct World;
struct TitleState;

// Every part of the state a frame hands on to the next: the random
// generator, the world (every slot of every actor table, field by field, the
// game record and the difficulty), the title screen's state, the settings.
StateDigest TakeStateDigest(const World& w);
// The same with the title's state given (null: none), for the tests.
StateDigest TakeStateDigest(const World& w, const TitleState* title);
// Counts the random draws from here on (a session's start).
void StartStateDigests();
// 0 before any screen, 1 the title screen, 2 a game.
int ScreenNow();

} // namespace sirelle
