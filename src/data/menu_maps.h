// The two byte maps copied from the archive at start-up: the title menu's
// region map and the shape of the in-game dialog buttons.
#pragma once

#include <cstdint>

namespace sirelle {

constexpr int kHitMapBytes = 800 * 600; // column by column: index x * 600 + y
constexpr int kButtonMaskBytes = 120 * 53;

extern uint8_t HitMap[kHitMapBytes];
extern uint8_t ButtonMask[kButtonMaskBytes];

// Copies entries C001 and C002 into the maps. What an entry lacks (all of it
// when missing) stays 0: no menu region, no button shape. False when either
// was missing or short.
bool LoadMenuMaps();

} // namespace sirelle
