// A fresh field: the start of a game, a continue, the start of a section.
#pragma once

#include "game/game_state.h"

namespace sirelle {

// Clears every actor table, puts the diver above the field, and lays out the
// level's treasure and plants.
void SetUpLevel(Game& g, int levelNumber);

} // namespace sirelle
