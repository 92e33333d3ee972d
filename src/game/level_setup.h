// A fresh field (the start of a game, a continue, the start of a section)
// and the treasure lying in it.
#pragma once

#include "game/world.h"

namespace sirelle {

// Clears every actor table, puts the diver above the field, and lays out the
// level's treasure and plants.
void SetUpLevel(World& w, int levelNumber);

// The claws go back to their corner and the diver calms down to his first
// speed: a continue and each new section start so.
void CallOffHunters(Game& g);

// Up to n more treasure coins in the free slots, and every slot in play.
void RefillTreasure(World& w, int n);

// The treasure sinks to rest and glints; from level 6 the diver may take a
// coin, at a cost to the score.
void UpdateTreasure(World& w);

} // namespace sirelle
