// The score's floating numbers, the level statistics counted every frame,
// and the bonus a finished level earns.
#pragma once

#include "game/world.h"

namespace sirelle {

// Shows a score change as a number rising from (x, y) in the first free
// popup slot; with all of them in use the number is not shown.
void AddPopup(World& w, int x, int y, int value);

// The statistics of one frame of live play: where she is and whether she
// rests.
void CountFrame(Game& g);

// Chooses the bonus of the level just completed (levelNumber not yet
// increased), pays it, and clears the statistics but the treasure lost.
void AwardLevelBonus(Game& g);

} // namespace sirelle
