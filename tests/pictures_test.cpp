/*
 * Small archives are written to D001 and opened, and the pixels that picture loading leaves on the
 * sheets and on an offscreen surface are compared with known colours. Build must run before
 * InitDirectDrawMode, because that call loads the sheets from the open archive and takes its
 * window position from Settings. Build gives picture Bnnn the flat colour nnn, so one pixel tells
 * which picture a sheet received. OnTitleScreen is a global that decides between the title and
 * game variants at the next load, so the sheet tests set it first.
 */
#include "data/pack.h"
#include "data/settings.h"
#include "gfx/display.h"
#include "gfx/pictures.h"
#include "pack_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sirelle {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

std::vector<uint8_t> Solid(int w, int h, uint32_t rgb) {
    return test::MakeBmp({w, h, 24}, [rgb](int, int) { return rgb; });
}

// An archive whose picture Bnnn is a small block of colour nnn, then a
// display set up on the headless platform.
class Pictures : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    test::InstalledPlatform installed;

    void Build(const std::vector<std::string>& leaveOut) {
        std::vector<pack::Source> entries;
        for (int n = 1; n <= 9; ++n) {
            char name[8];
            std::snprintf(name, sizeof name, "B%03d", n);
            bool missing = false;
            for (const std::string& l : leaveOut) missing = missing || l == name;
            // B004, for example, becomes a 3 by 2 block of colour 0x000004.
            if (!missing) entries.push_back({name, Solid(3, 2, uint32_t(n)), true});
        }
        ASSERT_TRUE(pack::Write("D001", entries));
        ASSERT_TRUE(PackOpen("D001"));
        SettingsInstallDefaults(Settings);
    }
    void TearDown() override {
        ReleaseDisplay();
        PackClose();
    }
};

TEST_F(Pictures, TheScreenChoosesTheVariantsOfThreeSheets) {
    Build({});
    OnTitleScreen = 1;
    ASSERT_EQ(InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}),
              0); // loads the sheets on the way
    struct Sheet {
        Surface* const* sheet;
        uint32_t title, game;
    };
    // Sheets B5, B8 and B9 hold the same number twice because one picture serves both screens; the
    // other three must change picture with the screen.
    const Sheet sheets[] = {{&SheetB1, 1, 2}, {&SheetB3, 3, 4}, {&SheetB5, 5, 5},
                            {&SheetB6, 6, 7}, {&SheetB8, 8, 8}, {&SheetB9, 9, 9}};
    for (int round = 0; round < 3; ++round) {
        // Rounds 0 and 2 are the title screen and round 1 is the game, so the swap is checked in
        // both directions. Round 0 checks what the display set-up loaded, hence no LoadSheets call
        // there.
        const bool title = round != 1;
        OnTitleScreen = title ? 1 : 0;
        if (round > 0) {
            EXPECT_EQ(LoadSheets(0), 1);
        }
        for (const Sheet& s : sheets) {
            const Surface* sheet = *s.sheet;
            EXPECT_EQ(sheet->At(0, 0), title ? s.title : s.game) << round;
            EXPECT_EQ(sheet->At(2, 1), title ? s.title : s.game) << round;
            // Beyond the picture the sheet keeps its white.
            EXPECT_EQ(sheet->At(3, 0), kWhite) << round;
            EXPECT_EQ(sheet->At(0, 2), kWhite) << round;
        }
    }
    EXPECT_EQ(PackBufferCount(), 0); // no picture keeps its archive bytes
}

TEST_F(Pictures, AMissingPictureLeavesItsSheetAsItWas) {
    // B002 is the game variant of SheetB1, and B005 is the one picture of SheetB5.
    Build({"B005", "B002"});
    OnTitleScreen = 0;
    ASSERT_EQ(InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}), 0);
    EXPECT_EQ(SheetB5->At(0, 0), kWhite);
    // A sheet drawn on keeps what was drawn.
    FillRect(0, 0, 10, 10, 0x123456, SheetB1);
    // LoadSheets still reports 1 with two pictures absent, and the sheets after a gap are loaded:
    // SheetB3 gets B004.
    EXPECT_EQ(LoadSheets(0), 1);
    EXPECT_EQ(SheetB1->At(0, 0), 0x123456u);
    EXPECT_EQ(SheetB3->At(0, 0), 4u);
}

TEST_F(Pictures, WinDrawPictWritesEachPixelAndCutsWhatFallsOffTheSurface) {
    // Pixel (x, y) of P is 0x010203 times 1 + x + 4y, so its 12 pixels all differ and a shifted or
    // flipped picture shows up.
    std::vector<pack::Source> entries{
        {"P",
         test::MakeBmp({4, 3, 24}, [](int x, int y) { return 0x10203u * uint32_t(1 + x + 4 * y); }),
         false},
        {"WIDE", Solid(1200, 2, 0xABCDEF), true}};
    ASSERT_TRUE(pack::Write("D001", entries));
    ASSERT_TRUE(PackOpen("D001"));
    Surface* s = CreateOffscreenSurface(6, 5, kWhite);
    FillSurface(s, kWhite);
    // The 800 and 600 do not stretch the 4 by 3 picture; it lands pixel for pixel at (1, 1).
    EXPECT_EQ(WinDrawPict("P", 1, 1, 800, 600, s), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s->At(1 + x, 1 + y), 0x10203u * uint32_t(1 + x + 4 * y)) << x << "," << y;
    EXPECT_EQ(s->At(0, 0), kWhite);
    EXPECT_EQ(s->At(5, 4), kWhite);

    EXPECT_EQ(WinDrawPict("P", 4, 3, 0, 0, s), 1); // half off the right and bottom
    // Surface pixel (5, 4) is picture pixel (1, 1), and 1 + 1 + 4 = 6.
    EXPECT_EQ(s->At(5, 4), 0x10203u * 6);
    EXPECT_EQ(WinDrawPict("P", -3, -2, 0, 0, s), 1); // half off the left and top
    // Surface pixel (0, 0) is picture pixel (3, 2), and 1 + 3 + 8 = 12.
    EXPECT_EQ(s->At(0, 0), 0x10203u * 12);
    EXPECT_EQ(WinDrawPict("WIDE", 0, 0, 0, 0, s), 1);
    EXPECT_EQ(s->At(5, 1), 0xABCDEFu);
    ReleaseSurface(s);

    // No surface to draw on is a fatal error.
    installed.platform.log.clear();
    EXPECT_THROW(WinDrawPict("P", 0, 0, 0, 0, nullptr), FatalExit);
    ASSERT_FALSE(installed.platform.log.empty());
    EXPECT_EQ(installed.platform.log.front(),
              "MessageBox Fatal error: Failed to load P.\nUnexpected error.\n");
}

} // namespace
} // namespace sirelle
