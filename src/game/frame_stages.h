// The stages of a game frame that belong to the diver and the mermaid's
// shots. The game loop calls each in its fixed place in the frame.
#pragma once

#include "game/game_state.h"

namespace sirelle {

void MoveDiver(Game& g);   // steering and movement
void FireVolley(Game& g);  // the next volley of shots, when due
void DrawDiver(Game& g);   // from level 6
void UpdateShots(Game& g); // shots move, are drawn and hit

} // namespace sirelle
