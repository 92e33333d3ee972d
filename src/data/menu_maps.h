// The two byte maps copied from the archive at start-up: the title menu's
// region map and the shape of the in-game dialog buttons.
#pragma once

#include <cstdint>

namespace sirelle {

constexpr int kHitMapBytes = 800 * 600; // column by column: index x * 600 + y
// The in-game buttons' shape: 120 columns of 53 bytes.
constexpr int kButtonMaskColumns = 120;
constexpr int kButtonMaskRows = 53;
constexpr int kButtonMaskBytes = kButtonMaskColumns * kButtonMaskRows;

extern uint8_t HitMap[kHitMapBytes];
extern uint8_t ButtonMask[kButtonMaskBytes];

// Copies entries C001 and C002 into the maps. A missing or short entry is a
// fatal error that names it.
void LoadMenuMaps();

} // namespace sirelle
