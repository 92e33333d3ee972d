// The creature in the top-left corner, from level 16: its claws slide along
// the top and left walls after the mermaid, and where their lines cross it
// catches her and drags her into its corner.
#pragma once

#include "game/world.h"

namespace sirelle {

// Both claws within reach of her (strictly): she is caught.
void ClawCatchTest(World& w);
// The lurking creature, or the one dragging her away.
void DrawCreature(Game& g);

} // namespace sirelle
