// The title menu's hit map and the in-game buttons' mask, taken from the
// very shapes drawn on the buttons, so a click hits exactly what is seen.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kMapWidth = 800, kMapHeight = 600;
inline constexpr int kMaskColumns = 120, kMaskRows = 53;

// Where a menu button is drawn on the screen, and its code.
struct MenuButton {
    const char* group; // layout group of its images
    int code;
    int left, top; // destination corner on the screen
};

// In the order the title screen draws them (later ones on top).
const std::vector<MenuButton>& MainMenuButtons();
const std::vector<MenuButton>& OptionsMenuButtons();

// C001: 800 × 600 bytes column by column (x · 600 + y); low nibble the main
// menu's code, high nibble the options menu's, from the normal images'
// opaque pixels at their destinations.
std::vector<std::uint8_t> MakeHitMap(const Sheet& b005, const Sheet& b006);

// C002: 120 columns of 53 bytes, 1 inside the in-game buttons' shape (taken
// from the start button's normal image), 0 outside.
std::vector<std::uint8_t> MakeButtonMask(const Sheet& b007);

} // namespace assetgen
