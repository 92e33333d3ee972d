// One game, from its start to its end.
#pragma once

namespace sirelle {

constexpr int kStartNewGame = 0;
constexpr int kStartLatest = 1;
constexpr int kStartBest = 2;

// Plays one game; returns to the title screen when it ends or QuitRequested.
int GameLoop(int startType);

} // namespace sirelle
