// Levels and sections: what a caught coin counts for, the end of a level,
// the fresh field and the stored start of each section, and the win.
#pragma once

#include "game/actors.h"
#include "game/world.h"

namespace sirelle {

// The mermaid has caught `coin` (its counters already updated): it counts
// towards the level's quota, and the coin that fills the quota ends the
// level.
void CoinCaught(World& w, const Actor& coin);

// The start of a new section is stored: startSnapshot takes the game's
// present weapon, score and level (keeping its continues), and becomes the
// `latest` record of the difficulty, and the `best` one when it is further
// on, or as far with a higher score.
void WriteSectionStart(World& w);

} // namespace sirelle
