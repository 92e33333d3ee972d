// The diver: from level 6 he swims at the mermaid, turning aside for a
// treasure coin that lies much nearer to him than she does.
#pragma once

#include "game/world.h"

namespace sirelle {

// Steering and movement, once a frame.
void MoveDiver(World& w);
// From level 6: his sprite, his two rectangles and his animation.
void DrawDiver(Game& g);

} // namespace sirelle
