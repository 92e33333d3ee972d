// Everything one run of the game plays on: the actor tables, the difficulty
// in play and the state of the game. The shell owns the one world and hands it down by reference; a
// test builds its own.
#pragma once

#include "game/actors.h"
#include "game/game_state.h"

#include <cstdint>

namespace sirelle {

struct World {
    Actor treasure[kTreasureSlots];
    Actor plants[kPlantSlots];
    Actor FloaterTable[kFloaterSlots];
    Actor eels[kEelSlots];
    Actor shots[kShotSlots];
    Actor effects[kEffectSlots];
    Actor particles[kParticleSlots];
    Actor popups[kPopupSlots];
    // The difficulty in play; indexes every per-difficulty table. Always
    // 0..2, whatever the settings file holds in `difficulty`.
    int32_t difficulty;
    Game game;
};

} // namespace sirelle
