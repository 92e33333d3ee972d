/*
 * Fixed actor tables at namespace scope, zeroed before start-up, so every slot begins inactive.
 */
#include "game/actors.h"

namespace sirelle {

Actor treasure[kTreasureSlots];
Actor plants[kPlantSlots];
Actor FloaterTable[kFloaterSlots];
Actor eels[kEelSlots];
Actor shots[kShotSlots];
Actor effects[kEffectSlots];
Actor particles[kParticleSlots];
Actor popups[kPopupSlots];

} // namespace sirelle
