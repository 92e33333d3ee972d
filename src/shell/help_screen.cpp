/*
 * Draws the help's pages as 32-bit pictures in memory, together with the layout and the lines of
 * text they need. DrawHelpPages loads two picture sheets onto offscreen surfaces, composes one
 * page after another on a third and copies the pixels out with an alpha value, so the surfaces
 * live no longer than the call. Text is drawn by lending the page and the font sheet to the
 * globals the game's font uses, so nothing else may draw through those globals meanwhile. The key
 * names come from the bindings passed in, so a change of bindings shows only in pages drawn after
 * it.
 */
#include "shell/help_screen.h"

#include "data/pack.h"
#include "game/kinds.h"
#include "gfx/cells.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/surface.h"
#include "platform/platform.h"

#include <algorithm>

namespace sirelle {

namespace {

// Seven rows fit a page 600 high: the last one begins at 8 + 6 * 82 = 500 and ends at 582.
constexpr int kRowPitch = 82;
constexpr int kLegendLeft = 12;
constexpr int kLegendTop = 8;
constexpr int kControlsLeft = 478;

// The first bound key of an action, or "-".
std::string FirstKey(const PointerBindings& b, PointerAction a) {
    // One key is enough here, because the steering line has to hold all four directions; the click
    // lines use KeysOf and name every key.
    const auto& keys = b.keys[size_t(a)];
    if (keys.empty()) return "-";
    const std::string name = KeyName(keys.front());
    return name == "," ? "Comma" : name;
}

std::string KeysOf(const PointerBindings& b, PointerAction a) {
    std::string out;
    for (const KeyCode k : b.keys[size_t(a)]) {
        if (!out.empty()) out += ", ";
        const std::string name = KeyName(k);
        // The list itself is joined with commas, so the comma key is spelt out to stay readable
        // among them.
        out += name == "," ? "Comma" : name;
    }
    return out.empty() ? "-" : out;
}

// Text in the game's font onto `page` (the font draws onto the back buffer
// from its sheet: both are lent for the call).
void Text(Surface* page, Surface* font, int x, int y, const std::string& text, int size) {
    // The globals must be put back before returning. A return added between the two swaps would
    // leave later drawing going onto the help page.
    Surface* back = BackBuffer;
    Surface* sheet = SheetB9;
    BackBuffer = page;
    SheetB9 = font;
    TextDraw(x, y, text.c_str(), size, 50, nullptr);
    BackBuffer = back;
    SheetB9 = sheet;
}

// The lines broken between words to fit the controls' column.
std::vector<std::string> Wrapped(const std::vector<std::string>& lines) {
    // With a frame 800 wide this is 800 - 478 - 6 = 316 pixels.
    constexpr int kRoom = kFrameWidth - kControlsLeft - 6;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string now;
        size_t at = 0;
        while (at <= line.size()) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            const std::string word = line.substr(at, end - at);
            const std::string longer = now.empty() ? word : now + " " + word;
            // A word too wide for the column still goes on a line of its own: while the line is
            // empty nothing is broken off, so no empty line is put before it.
            if (!now.empty() && TextWidth(longer.c_str(), kFontSmall) > kRoom) {
                out.push_back(now);
                now = "  " + word; // a broken line goes on indented
            } else {
                now = longer;
            }
            at = end + 1;
        }
        // An empty input line comes out as one empty entry, which DrawHelpPages turns into a gap.
        out.push_back(now);
    }
    return out;
}

} // namespace

// Kinds fill a page from the top before the next begins: kind 9 is on page 9 / 7 = 1, in row 9 % 7
// = 2, so its y is 8 + 2 * 82 = 172.
HelpPlace HelpLegendPlace(int kind) {
    return {kind / kHelpRows, kLegendLeft, kLegendTop + (kind % kHelpRows) * kRowPitch};
}

std::vector<std::string> HelpControlLines(const PointerBindings& b) {
    return {
        "She swims to the pointer",
        "Left click: repel charge",
        "Right click: attract charge",
        "",
        "Steer: " + FirstKey(b, PointerAction::Up) + " " + FirstKey(b, PointerAction::Left) + " " +
            FirstKey(b, PointerAction::Down) + " " + FirstKey(b, PointerAction::Right),
        "Left click: " + KeysOf(b, PointerAction::LeftButton),
        "Right click: " + KeysOf(b, PointerAction::RightButton),
        "",
        "F11: full screen",
        "Ctrl+M: sound off or on",
        "F1: this help",
    };
}

std::vector<uint32_t> DrawHelpPages(const PointerBindings& bindings) {
    const uint32_t red = MakeColour(255, 0, 0), white = MakeColour(255, 255, 255);
    Surface* pickups = CreateOffscreenSurface(1000, 776, red);
    Surface* font = CreateOffscreenSurface(1000, 700, white);
    Surface* page = CreateOffscreenSurface(kFrameWidth, kFrameHeight, 0);
    std::vector<uint32_t> out;
    // If a surface is missing or the archive is not open, the result stays empty; the surfaces are
    // released either way.
    if (pickups && font && page && PackIsOpen()) {
        // The sheets are filled first, so any part that the picture does not cover holds the
        // background colour.
        FillSurface(pickups, red);
        FillSurface(font, white);
        WinDrawPict("B008", 0, 0, 0, 0, pickups);
        WinDrawPict("B009", 0, 0, 0, 0, font);
        const std::vector<std::string> controls = HelpControlLines(bindings);
        // Three pages of 800x600 are 1,440,000 pixels; reserving them once spares the vector from
        // growing and copying as it fills.
        out.reserve(size_t(kHelpPages) * kFrameWidth * kFrameHeight);
        for (int p = 0; p < kHelpPages; ++p) {
            // One surface serves all the pages, so the page before has to be painted over.
            FillSurface(page, kHelpPanel);
            Text(page, font, kControlsLeft, 2, "Pick-ups", kFontLarge);
            Text(page, font, kControlsLeft + 180, 12,
                 std::to_string(p + 1) + " of " + std::to_string(kHelpPages), kFontSmall);
            Text(page, font, kControlsLeft, 48, "Green helps, red harms", kFontSmall);
            for (int k = 0; k < kPickupKindCount; ++k) {
                const HelpPlace at = HelpLegendPlace(k);
                // Every page goes through all the kinds and draws its own. Three pages of seven
                // rows have room for 21; a kind numbered 21 would get page 3, which this loop does
                // not reach.
                if (at.page != p) continue;
                const Rect cell = cells::kPickup.Cell(k, 0);
                const int w = (cell.right - cell.left) * kLegendScale;
                const int h = (cell.bottom - cell.top) * kLegendScale;
                const int top = at.y + kLegendSpriteTop;
                BltKeyed(page, Rect{at.x, top, at.x + w, top + h}, pickups, cell);
                Text(page, font, at.x + kLegendTextLeft, at.y + kLegendNameTop,
                     kPickups[size_t(k)].name, kFontSmall);
                Text(page, font, at.x + kLegendTextLeft, at.y + kLegendEffectTop,
                     kPickups[size_t(k)].effect, kFontSmall);
            }
            Text(page, font, kControlsLeft, 96, "Controls", kFontLarge);
            // Unbroken, the nine lines of text and two gaps take 9 * 30 + 2 * 14 = 298 pixels and
            // end at 440. That leaves room for four broken-off lines before the prompt at 566.
            int y = 142;
            for (const std::string& line : Wrapped(controls)) {
                if (!line.empty()) Text(page, font, kControlsLeft, y, line, kFontSmall);
                y += line.empty() ? 14 : 30;
            }
            Text(page, font, kControlsLeft, 566,
                 p + 1 < kHelpPages ? "Any key or click: next page" : "Any key or click: play on",
                 kFontSmall);
            for (int yy = 0; yy < kFrameHeight; ++yy) {
                const uint32_t* row = page->Row(yy);
                for (int x = 0; x < kFrameWidth; ++x) {
                    // The alpha is chosen by colour alone: a pixel still equal to the panel,
                    // 0x081E42, becomes 0xE0081E42, and any other gets 0xFF. A picture's pixel of
                    // exactly the panel's colour would turn translucent too.
                    const uint32_t c = row[x] & 0xFFFFFF;
                    out.push_back(c | ((c == kHelpPanel ? kHelpPanelAlpha : 0xFFu) << 24));
                }
            }
        }
    }
    ReleaseSurface(pickups);
    ReleaseSurface(font);
    ReleaseSurface(page);
    return out;
}

} // namespace sirelle
