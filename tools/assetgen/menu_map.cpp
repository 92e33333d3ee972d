/*
 * Turns button artwork into lookup tables: Stamp copies the outline of a button's first cell,
 * pixel by pixel, to its place on the screen and writes the button's code there. MakeHitMap runs
 * it once per menu over one shared byte map, each menu owning half of the byte. MakeButtonMask
 * records a single button outline as ones and zeros.
 */
#include "menu_map.h"

#include "layout.h"

namespace assetgen {

const std::vector<MenuButton>& MainMenuButtons() {
    static const std::vector<MenuButton> buttons{
        {"menu new game", 3, 341, 241},      {"menu continue latest", 2, 248, 338},
        {"menu continue best", 1, 434, 287}, {"menu difficulty", 5, 258, 423},
        {"menu options", 4, 410, 407},       {"menu high scores", 6, 354, 483},
        {"menu quit", 7, 466, 532},
    };
    return buttons;
}

const std::vector<MenuButton>& OptionsMenuButtons() {
    static const std::vector<MenuButton> buttons{
        {"option vsync", 3, 316, 243},      {"option waves", 2, 243, 331},
        {"option background", 1, 419, 288}, {"option display", 4, 403, 375},
        {"option bubbles", 5, 251, 417},    {"option back", 6, 358, 485},
    };
    return buttons;
}

namespace {

// Lays each button's normal image onto the map, later buttons on top.
void Stamp(std::vector<std::uint8_t>& map, const Sheet& sheet,
           const std::vector<MenuButton>& buttons, int shift, std::uint8_t keep) {
    for (const MenuButton& b : buttons) {
        const Box cell = Cell(b.group, 0, 0);
        for (int y = 0; y < cell.h; ++y)
            for (int x = 0; x < cell.w; ++x) {
                const int sx = b.left + x, sy = b.top + y;
                if (sx < 0 || sx >= kMapWidth || sy < 0 || sy >= kMapHeight) continue;
                if (sheet.IsKey(cell.x + x, cell.y + y)) continue;
                std::uint8_t& byte = map[std::size_t(sx) * kMapHeight + sy];
                // `keep` saves the other menu's nibble, while an earlier code in this one is
                // replaced, not mixed: 0x35 with keep 0x0F, shift 4 and code 2 becomes 0x25.
                byte = std::uint8_t((byte & keep) | (b.code << shift));
            }
    }
}

} // namespace

std::vector<std::uint8_t> MakeHitMap(const Sheet& b005, const Sheet& b006) {
    // Codes start at 1, so a zero nibble means no button.
    std::vector<std::uint8_t> map(std::size_t(kMapWidth) * kMapHeight, 0);
    Stamp(map, b006, MainMenuButtons(), 0, 0xF0);
    Stamp(map, b005, OptionsMenuButtons(), 4, 0x0F);
    return map;
}

std::vector<std::uint8_t> MakeButtonMask(const Sheet& b007) {
    std::vector<std::uint8_t> mask(std::size_t(kMaskColumns) * kMaskRows, 0);
    const Box cell = Cell("button start", 0, 0);
    // Both limits apply: a larger cell is cut off, a smaller one leaves zeros around it.
    for (int x = 0; x < cell.w && x < kMaskColumns; ++x)
        for (int y = 0; y < cell.h && y < kMaskRows; ++y)
            if (!b007.IsKey(cell.x + x, cell.y + y)) mask[std::size_t(x) * kMaskRows + y] = 1;
    return mask;
}

} // namespace assetgen
