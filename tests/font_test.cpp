#include "core/process.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include <string>

namespace sirelle {
namespace {

constexpr uint32_t kBack = 0x000001;

// A sheet with only some glyph cells inked, each in its own colour, and a
// black back buffer to draw on.
class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessFlags();
        BackBuffer = CreateOffscreenSurface(800, 600, 0);
        AttachRectClipper(BackBuffer, {0, 0, 800, 600});
        SheetB9 = CreateOffscreenSurface(1000, 700, 0xFFFFFF);
        Clear();
    }
    void TearDown() override {
        ReleaseSurface(BackBuffer);
        ReleaseSurface(SheetB9);
    }
    void Clear() {
        FillSurface(BackBuffer, kBack);
        FillSurface(SheetB9, 0xFFFFFF);
    }
    static void Ink(const Rect& r, uint32_t colour) {
        FillRect(r.left, r.top, r.right, r.bottom, colour, SheetB9);
    }
    // The drawn pixels' bounding box and the colour at its top-left.
    struct Drawn {
        Rect box{800, 600, -1, -1};
        uint32_t colour = 0;
        bool any() const { return box.right >= 0; }
    };
    static Drawn Find() {
        Drawn d;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (BackBuffer->At(x, y) == kBack) continue;
                if (!d.any() || y < d.box.top || (y == d.box.top && x < d.box.left))
                    d.colour = BackBuffer->At(x, y);
                d.box = {std::min(d.box.left, x), std::min(d.box.top, y),
                         std::max(d.box.right, x + 1), std::max(d.box.bottom, y + 1)};
            }
        return d;
    }
};

TEST_F(Font, WidthsFollowTheEdgeTablesAndAdvances) {
    struct Case {
        const char* text;
        int font;
        int width;
    };
    const Case cases[] = {
        {"AB", kFontLarge, (30 - 2) + (28 - 2)},
        {"AB", kFontSmall, (21 - 3) + (21 - 3)},
        {"Z", kFontLarge, 24 - 2},
        {"a", kFontLarge, 22 - 1},
        {"z", kFontSmall, 417 - 403 - 3},
        {"09", kFontLarge, 42},
        {"09", kFontSmall, 32},
        {"-", kFontLarge, 15 + 6},
        {"-", kFontSmall, 11 + 5},
        {"+\"", kFontLarge, 24 + 17},
        {"+\"", kFontSmall, (19 - 1) + (13 - 1)},
        {" ", kFontLarge, 12},
        {" ", kFontSmall, 7},
        {"\xE9", kFontLarge, 12}, // no glyph: the advance of a space
        {"\t\xE9", kFontSmall, 14},
        // Code 9 is a tab, and in the large font also the numeral IX of
        // section 9's title.
        {"\t", kFontLarge, 37},
        {"\x01\x0a", kFontLarge, 16 + 28}, // the numerals I and X
        {"\x01\x0a", kFontSmall, 14},      // the small font has none
        {"", kFontLarge, 0},
        {"AB", 2, 0},
        {"AB", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextWidth(c.text, c.font), c.width) << '"' << c.text << "\" font " << c.font;
    EXPECT_EQ(TextWidth(nullptr, kFontLarge), 0);
}

TEST_F(Font, DrawingAdvancesThePenExactlyAsTextWidthMeasures) {
    // Only the small capital A is inked, so the A after the text shows where
    // the pen ended.
    for (int font : {kFontLarge, kFontSmall}) {
        SCOPED_TRACE(font);
        Clear();
        const int row = font == kFontLarge ? 0 : 88;
        const int height = font == kFontLarge ? 40 : 30;
        const int aWidth = font == kFontLarge ? 30 : 21;
        Ink({0, row, aWidth, row + height}, 0x00AA00);
        char text[32];
        std::snprintf(text, sizeof text, "Bonus: %d", 100);
        // The text has no capital A of its own to confuse the search.
        TextDraw(100, 50, (std::string(text) + "A").c_str(), font, 50, nullptr);
        const Drawn d = Find();
        ASSERT_TRUE(d.any());
        EXPECT_EQ(d.box.left, 100 + TextWidth(text, font));
        EXPECT_EQ(d.box.top, 50);
        EXPECT_EQ(d.box.right - d.box.left, aWidth);
        EXPECT_EQ(d.box.bottom - d.box.top, height);
    }
}

TEST_F(Font, AWholeTextFadeChoosesOneShade) {
    // The capital A of each shade block inked in the colour 1 + shade.
    for (int shade = 0; shade < 4; ++shade) {
        Ink({0, 150 * shade, 30, 150 * shade + 40}, uint32_t(1 + shade) << 8);
        Ink({0, 150 * shade + 88, 21, 150 * shade + 118}, uint32_t(1 + shade) << 8);
    }
    struct Case {
        int font, fade;
        int shade; // -1: nothing drawn
    };
    const Case cases[] = {
        {kFontLarge, 50, 0},  {kFontLarge, 15, 0}, {kFontLarge, 85, 0},  {kFontLarge, 14, 1},
        {kFontLarge, 10, 1},  {kFontLarge, 90, 1}, {kFontLarge, 9, 2},   {kFontLarge, 95, 2},
        {kFontLarge, 4, 3},   {kFontLarge, 98, 3}, {kFontLarge, -7, 3},  {kFontLarge, 500, 3},
        {kFontSmall, 50, 0},  {kFontSmall, 35, 0}, {kFontSmall, 65, 0},  {kFontSmall, 34, 1},
        {kFontSmall, 70, 1},  {kFontSmall, 29, 2}, {kFontSmall, 71, 2},  {kFontSmall, 24, 3},
        {kFontSmall, 20, 3},  {kFontSmall, 80, 3}, {kFontSmall, 19, -1}, {kFontSmall, 81, -1},
        {kFontSmall, 90, -1}, {kFontSmall, 0, -1},
    };
    for (const Case& c : cases) {
        FillSurface(BackBuffer, kBack);
        TextDraw(10, 10, "A", c.font, c.fade, nullptr);
        const Drawn d = Find();
        if (c.shade < 0) {
            EXPECT_FALSE(d.any()) << "font " << c.font << " fade " << c.fade;
        } else {
            EXPECT_EQ(d.colour, uint32_t(1 + c.shade) << 8)
                << "font " << c.font << " fade " << c.fade;
        }
    }
}

TEST_F(Font, PerCharacterFadesSkipCharactersButKeepTheirPlace) {
    for (int shade = 0; shade < 4; ++shade)
        Ink({0, 150 * shade, 30, 150 * shade + 40}, uint32_t(1 + shade) << 8);
    const int fades[] = {90, 50, 10};
    TextDraw(100, 20, "AAA", kFontLarge, 50, fades);
    Drawn d = Find();
    EXPECT_EQ(d.box.left, 128);
    EXPECT_EQ(d.box.right, 158);
    EXPECT_EQ(d.colour, 1u << 8);

    // The large font obeys the same per-character bands as the small one.
    FillSurface(BackBuffer, kBack);
    const int faint[] = {78, 83};
    TextDraw(100, 20, "AA", kFontLarge, 50, faint);
    d = Find();
    EXPECT_EQ(d.box.left, 100);
    EXPECT_EQ(d.box.right, 130);
    EXPECT_EQ(d.colour, 4u << 8);
}

TEST_F(Font, NumeralsAndTheDashSitWhereTheyShould) {
    // Numeral III of shade 2 and the large dash of shade 0.
    Ink({666, 300 + 120, 702, 300 + 147}, 0x000300);
    Ink({557, 40, 572, 80}, 0x000100);
    TextDraw(200, 100, "\x03", kFontLarge, 7, nullptr);
    Drawn d = Find();
    EXPECT_EQ(d.box.left, 200);
    EXPECT_EQ(d.box.top, 103);
    EXPECT_EQ(d.box.right, 236);
    EXPECT_EQ(d.box.bottom, 130);

    FillSurface(BackBuffer, kBack);
    TextDraw(200, 100, "-", kFontLarge, 50, nullptr);
    d = Find();
    EXPECT_EQ(d.box.left, 203);
    EXPECT_EQ(d.box.right, 218);
    EXPECT_EQ(d.box.top, 100);

    // A null text draws nothing; nor does a text while the window is minimised.
    FillSurface(BackBuffer, kBack);
    TextDraw(0, 0, nullptr, kFontLarge, 50, nullptr);
    DontDraw = 1;
    TextDraw(200, 100, "-", kFontLarge, 50, nullptr);
    DontDraw = 0;
    EXPECT_FALSE(Find().any());
}

} // namespace
} // namespace sirelle
