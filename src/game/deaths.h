// How the mermaid dies and what is seen afterwards: the kill shared by the
// eels, the bad fish and the diver (her body sinks where she was), the
// diver's own touch, the body held by a plant and the body sinking to the
// sea floor.
#pragma once

#include "audio/sound.h"
#include "game/actors.h"
#include "game/game_state.h"

namespace sirelle {

// Whether a rectangle touches either of her two boxes.
bool TouchesHer(const Game& g, const HitRect& r);
// She is killed where she is, and her body will sink; plays the effect.
void KillSinking(Game& g, Sfx sound);

// The sinking body centred on (x, y): also what the claws hold.
void DrawSunkBody(int x, int y);

// From level 6, with her unshielded and the level running: the diver's touch.
void DiverKillTest(Game& g);
// Her body held by a plant, and sinking once the plant lets go.
void DrawPlantDrag(Game& g);
// Her body sinking two pixels a frame down to the sea floor.
void DrawSinking(Game& g);

} // namespace sirelle
