// Bad fish: the floaters of kind 60. They swim across the field, home in on
// the mermaid late in the game or while she is hunted, and flee her while
// she repels them.
#pragma once

#include "game/actors.h"
#include "game/field.h"
#include "game/world.h"

namespace sirelle {

// The insets of a bad fish's collision rectangle for its size, heading and
// frame.
Insets BadFishInsets(int size, int heading, int frame);

// The effect a bad fish bursts into: 2, 3 or 4 by its size.
int BadFishBurst(int size);

// Each bad fish is drawn, moves and may leave the field.
void UpdateBadFish(World& w);

} // namespace sirelle
