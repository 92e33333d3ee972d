/*
 * Checks what display set-up leaves in the global back buffer and sheets, then how single surfaces
 * are filled, cleared and released. The set-up test runs with a test platform installed and goes
 * through building, rebuilding and releasing in that order. The surface tests create their own
 * surfaces and do not use the globals.
 */
#include "data/settings.h"
#include "gfx/display.h"
#include "gfx/surface.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace sirelle {
namespace {

TEST(Display, SetUpBuildsABlackClippedBackBufferAndWhiteKeyedSheets) {
    test::InstalledPlatform installed;
    // The window position passed to set-up is read from Settings, so the defaults have to be in
    // place first.
    SettingsInstallDefaults(Settings);
    ASSERT_EQ(InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}), 0);
    ASSERT_NE(BackBuffer, nullptr);
    EXPECT_EQ(BackBuffer->width, 800);
    EXPECT_EQ(BackBuffer->height, 600);
    EXPECT_TRUE(BackBuffer->clipped);
    EXPECT_EQ(BackBuffer->At(799, 599), 0u);

    struct Expected {
        Surface* sheet;
        int width, height;
        uint32_t key;
    };
    const uint32_t white = MakeColour(255, 255, 255);
    // The table copies the sheet pointers, so it can only be built after set-up and must not be
    // used once the rebuild below has replaced the sheets. SheetB8 alone is keyed on red, so its
    // white fill is not its transparent colour.
    const Expected sheets[] = {
        {SheetB8, 1000, 776, MakeColour(255, 0, 0)},
        {SheetB1, 800, 600, white},
        {SheetB3, 800, 600, white},
        {SheetB6, 816, 600, white},
        {SheetB9, 1000, 700, white},
        {SheetB5, 960, 500, white},
    };
    for (const Expected& e : sheets) {
        ASSERT_NE(e.sheet, nullptr);
        EXPECT_EQ(e.sheet->width, e.width);
        EXPECT_EQ(e.sheet->height, e.height);
        EXPECT_EQ(e.sheet->colourKey, e.key);
        EXPECT_EQ(e.sheet->At(0, 0), white);
        EXPECT_EQ(e.sheet->At(e.width - 1, e.height - 1), white);
    }
    EXPECT_EQ(installed.platform.clientX, 100);
    EXPECT_TRUE(installed.platform.windowShown);

    // A rebuild replaces everything; a second release is harmless.
    ASSERT_EQ(InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}), 0);
    ReleaseDisplay();
    ReleaseDisplay();
    EXPECT_EQ(BackBuffer, nullptr);
    EXPECT_EQ(SheetB5, nullptr);
    // With the back buffer gone, presenting returns 0.
    EXPECT_EQ(Present(false), 0);
}

TEST(Surface, FillsClipOnlyWhereAClipperIsAttached) {
    struct Case {
        const char* what;
        bool clipper;
        Rect fill;
        int filledExpected; // pixels set in a 10x8 surface
    };
    // Right and bottom are exclusive, so {2, 2, 5, 4} is 3 by 2, or 6 pixels. {8, 0, 12, 2}
    // overhangs a width of 10: without a clipper nothing is filled, with one columns 8 and 9 of
    // two rows remain, making 4.
    const Case cases[] = {
        {"inside", false, {2, 2, 5, 4}, 6},
        {"whole surface", false, {0, 0, 10, 8}, 80},
        {"over the right edge, no clipper", false, {8, 0, 12, 2}, 0},
        {"over the top edge, no clipper", false, {0, -1, 2, 2}, 0},
        {"over the right edge, clipped", true, {8, 0, 12, 2}, 4},
        {"over the left and top edges, clipped", true, {-3, -3, 2, 2}, 4},
        {"over the bottom edge, clipped", true, {0, 6, 1, 20}, 2},
        {"wholly outside, clipped", true, {20, 20, 30, 30}, 0},
        {"empty", false, {3, 3, 3, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface* s = CreateOffscreenSurface(10, 8, 0);
        ASSERT_NE(s, nullptr);
        if (c.clipper) AttachRectClipper(s, Rect{0, 0, 10, 8});
        FillRect(c.fill.left, c.fill.top, c.fill.right, c.fill.bottom, 0xABCDEF, s);
        int filled = 0;
        for (uint32_t p : s->pixels) filled += p == 0xABCDEF;
        EXPECT_EQ(filled, c.filledExpected);
        ReleaseSurface(s);
        // The release also sets the caller's own pointer to null.
        EXPECT_EQ(s, nullptr);
    }
    EXPECT_EQ(FillRect(0, 0, 1, 1, 0, nullptr), 0);
}

TEST(Surface, ColoursAndClears) {
    EXPECT_EQ(MakeColour(255, 0, 0), 0x00FF0000u);
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Three different values would
    // expose a swapped channel.
    EXPECT_EQ(MakeColour(1, 2, 3), 0x00010203u);
    Surface* s = CreateOffscreenSurface(4, 4, 0);
    // Whitening the surface first proves that the 0 read afterwards comes from the clear.
    FillSurface(s, 0x00FFFFFF);
    ClearSurface(s, 0, nullptr);
    EXPECT_EQ(s->At(3, 3), 0u);
    ReleaseSurface(s);
    // A zero width gives null, not an empty surface.
    EXPECT_EQ(CreateOffscreenSurface(0, 5, 0), nullptr);
}

} // namespace
} // namespace sirelle
