#include "core/process.h"
#include "data/menu_maps.h"
#include "frontend/overlays.h"
#include "game/game_state.h"
#include "game/world.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/surface.h"

#include "tagged_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace sirelle {
namespace {

using test::From;
using test::kBack;
using test::kTagB6;
using test::kTagB8;
using test::kTagB9;
using test::Patterned;
using test::Shows;

// A black clipped back buffer and the three sheets the overlays draw from.
class OverlayFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessFlags();
        BackBuffer = CreateOffscreenSurface(800, 600, 0);
        AttachRectClipper(BackBuffer, {0, 0, 800, 600});
        FillSurface(BackBuffer, kBack);
        SheetB8 = Patterned(1000, 776, MakeColour(255, 0, 0), kTagB8);
        SheetB9 = Patterned(1000, 700, MakeColour(255, 255, 255), kTagB9);
        SheetB6 = Patterned(816, 600, MakeColour(255, 255, 255), kTagB6);
        std::memset(ButtonMask, 0, sizeof ButtonMask);
        // A quiet game: no bonus, no title, no mode, nothing waiting.
        g = Game{};
        g.bonusTextTimer = -20;
        g.fireInterval = 30;
    }
    void TearDown() override {
        ReleaseSurface(BackBuffer);
        ReleaseSurface(SheetB8);
        ReleaseSurface(SheetB9);
        ReleaseSurface(SheetB6);
        std::memset(ButtonMask, 0, sizeof ButtonMask);
    }

    // Whether nothing was drawn into dst.
    static ::testing::AssertionResult Untouched(const Rect& dst) {
        for (int y = dst.top; y < dst.bottom; ++y)
            for (int x = dst.left; x < dst.right; ++x)
                if (BackBuffer->At(x, y) != kBack)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is set";
        return ::testing::AssertionSuccess();
    }
    // How many back-buffer pixels came from the rectangle of the tagged sheet.
    static int PixelsFrom(uint32_t tag, const Rect& src) {
        int count = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint32_t v = BackBuffer->At(x, y);
                const int sx = int(v >> 10 & 0x3FF), sy = int(v & 0x3FF);
                if (v >> 20 == tag && sx >= src.left && sx < src.right && sy >= src.top &&
                    sy < src.bottom)
                    ++count;
            }
        return count;
    }
    // The back buffer's rows top..bottom - 1.
    static std::vector<uint32_t> Rows(int top, int bottom) {
        return std::vector<uint32_t>(BackBuffer->Row(top), BackBuffer->Row(bottom));
    }

    World w{};
    Game& g = w.game;
};

// ---------------------------------------------------------------------------
// The head-up display.

class Hud : public OverlayFixture {
  protected:
    static constexpr Rect kPip{39, 78, 45, 90};
    static constexpr Rect kDot{33, 78, 38, 84};
    static Rect Gauge(int dx, int dy, int w, int h) {
        return {619 + dx, 497 + dy, 619 + dx + w, 497 + dy + h};
    }
};

TEST_F(Hud, ShowsThePanelAndOnlyTheIconOfTheWeaponHeld) {
    struct Icon {
        Rect source, dest;
    };
    const Icon icons[4] = {
        {{3, 126, 45, 157}, {633, 520, 675, 551}},
        {{45, 126, 87, 149}, {665, 515, 707, 538}},
        {{88, 126, 129, 149}, {706, 515, 747, 538}},
        {{129, 126, 173, 158}, {737, 520, 781, 552}},
    };
    for (int weapon = 0; weapon <= 4; ++weapon) {
        SCOPED_TRACE(weapon);
        FillSurface(BackBuffer, kBack);
        g.weapon = weapon;
        g.shotsPerVolley = 5;
        DrawOverlays(w);
        if (weapon == 0) {
            // The score covers the panel's lower middle.
            EXPECT_TRUE(Shows({619, 515, 795, 572}, kTagB8, 0, 0)) << "the panel";
            EXPECT_TRUE(Shows({619, 572, 654, 593}, kTagB8, 0, 57)) << "the panel";
        }
        for (int w = 1; w <= 4; ++w) {
            const Icon& icon = icons[w - 1];
            if (w == weapon) {
                EXPECT_TRUE(Shows(icon.dest, kTagB8, icon.source.left, icon.source.top));
            } else {
                EXPECT_EQ(PixelsFrom(kTagB8, icon.source), 0) << "icon of weapon " << w;
            }
        }
        // Without a weapon there are no volley dots, whatever the volley.
        EXPECT_EQ(PixelsFrom(kTagB8, kDot), weapon == 0 ? 0 : 5 * 30);
    }
}

TEST_F(Hud, GaugePipsLightByFireIntervalAndShotSpeed) {
    const int fire[5][2] = {{23, 59}, {30, 56}, {37, 53}, {44, 50}, {51, 47}};
    const int speed[5][2] = {{117, 47}, {124, 50}, {131, 53}, {138, 56}, {145, 59}};
    struct Case {
        int fireInterval;
        double shotSpeed;
        const char* fireLit; // pip k = 0..4
        const char* speedLit;
    };
    const Case cases[] = {
        {20, 3.2, "11000", "00011"},  // 26 and 22; 3.0 and 2.5
        {26, 2.5, "10000", "00001"},  // each limit itself lights
        {27, 2.49, "00000", "00000"}, // just past every limit
        {10, 4.5, "11111", "11111"},  {1, 9.0, "11111", "11111"}, {14, 3.99, "11110", "00111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fireInterval << " / " << c.shotSpeed);
        FillSurface(BackBuffer, kBack);
        g.fireInterval = c.fireInterval;
        g.shotSpeed = c.shotSpeed;
        DrawOverlays(w);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(bool(Shows(Gauge(fire[k][0], fire[k][1], 6, 12), kTagB8, 39, 78)),
                      c.fireLit[k] == '1')
                << "fire pip " << k;
            EXPECT_EQ(bool(Shows(Gauge(speed[k][0], speed[k][1], 6, 12), kTagB8, 39, 78)),
                      c.speedLit[k] == '1')
                << "speed pip " << k;
        }
        const int lit = int(std::count(c.fireLit, c.fireLit + 5, '1') +
                            std::count(c.speedLit, c.speedLit + 5, '1'));
        EXPECT_EQ(PixelsFrom(kTagB8, kPip), lit * 6 * 12) << "no pip elsewhere";
    }
}

TEST_F(Hud, OneVolleyDotPerShotInTheDotTableOrder) {
    const int dots[20][2] = {{85, 41},  {78, 41}, {92, 41},  {71, 41}, {99, 41}, {85, 48}, {77, 48},
                             {93, 48},  {69, 48}, {101, 48}, {85, 55}, {76, 55}, {94, 55}, {67, 55},
                             {103, 55}, {85, 62}, {75, 62},  {95, 62}, {65, 62}, {105, 62}};
    g.weapon = 4;
    for (int volley : {0, 1, 3, 7, 20}) {
        SCOPED_TRACE(volley);
        FillSurface(BackBuffer, kBack);
        g.shotsPerVolley = volley;
        DrawOverlays(w);
        for (int p = 0; p < 20; ++p)
            EXPECT_EQ(bool(Shows(Gauge(dots[p][0], dots[p][1], 5, 6), kTagB8, 33, 78)), p < volley)
                << "dot " << p;
        EXPECT_EQ(PixelsFrom(kTagB8, kDot), volley * 30);
    }
    // A volley larger than the table shows the twenty dots there are.
    FillSurface(BackBuffer, kBack);
    g.shotsPerVolley = 25;
    DrawOverlays(w);
    EXPECT_EQ(PixelsFrom(kTagB8, kDot), 20 * 30);
}

TEST_F(Hud, ChargeIconsShowWhileHeldAndBlinkWhileTheirModeRuns) {
    const Rect repelDest{623, 548, 640, 565}, attractDest{774, 547, 788, 564};
    struct Case {
        int charges, on, modeTimer;
        bool shown;
    };
    const Case cases[] = {
        {2, 0, 0, true},  {1, 1, 4, true},  // held: always
        {0, 1, 3, true},  {0, 1, 4, false}, // the mode runs: on odd ticks only
        {0, 0, 3, false}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charges << " " << c.on << " " << c.modeTimer);
        for (bool repel : {true, false}) {
            FillSurface(BackBuffer, kBack);
            g.repelCharges = repel ? c.charges : 0;
            g.repelOn = repel ? c.on : 0;
            g.attractCharges = repel ? 0 : c.charges;
            g.attractOn = repel ? 0 : c.on;
            g.modeTimer = c.modeTimer;
            DrawOverlays(w);
            EXPECT_EQ(bool(Shows(repelDest, kTagB8, 0, 78)), repel && c.shown);
            EXPECT_EQ(bool(Shows(attractDest, kTagB8, 18, 78)), !repel && c.shown);
        }
    }
}

TEST_F(Hud, ChargeIconsIgnoreTheColourKeyAndTheRestHonoursIt) {
    const uint32_t key = SheetB8->colourKey;
    SheetB8->Row(80)[5] = key;   // in the repel icon
    SheetB8->Row(80)[20] = key;  // in the attract icon
    SheetB8->Row(10)[100] = key; // in the panel
    SheetB8->Row(130)[10] = key; // in the icon of weapon 1
    g.repelCharges = g.attractCharges = 1;
    g.weapon = 1;
    DrawOverlays(w);
    EXPECT_EQ(BackBuffer->At(623 + 5, 548 + 2), key);
    EXPECT_EQ(BackBuffer->At(774 + 2, 547 + 2), key);
    EXPECT_EQ(BackBuffer->At(619 + 100, 515 + 10), kBack);
    // Where the weapon icon is transparent the panel shows through.
    EXPECT_EQ(BackBuffer->At(633 + 7, 520 + 4), From(kTagB8, 633 + 7 - 619, 520 + 4 - 515));
}

TEST_F(Hud, ModeBarShrinksAndShimmersBesideTheBadge) {
    g.modeActive = 1;
    for (int t : {0, 1, 2, 3, 40, 100}) {
        SCOPED_TRACE(t);
        FillSurface(BackBuffer, kBack);
        g.modeTimer = t;
        DrawOverlays(w);
        EXPECT_TRUE(Shows({15, 15, 69, 56}, kTagB8, 177, 0)) << "badge";
        // The badge covers the bar's first 12 columns; the rest is 6 + t wide.
        const int sourceLeft = 150 * (t % 3) - t + 365;
        EXPECT_TRUE(Shows({69, 15, 75 + t, 45}, kTagB8, sourceLeft + 12, 0)) << "bar";
        EXPECT_EQ(BackBuffer->At(75 + t, 30), kBack) << "one past the bar's end";
    }
    FillSurface(BackBuffer, kBack);
    g.modeActive = 0;
    g.modeTimer = 40;
    DrawOverlays(w);
    EXPECT_EQ(PixelsFrom(kTagB8, {177, 0, 1000, 42}), 0) << "neither bar nor badge";
}

// ---------------------------------------------------------------------------
// The score.

class Score : public OverlayFixture {};

TEST_F(Score, SevenOverlappingDigitCellsWithoutLeadingZeroSuppression) {
    struct Case {
        int score;
        const char* digits; // '.' where no cell is drawn
    };
    const Case cases[] = {
        {0, "0000000"},
        {1234, "0001234"},
        {9999999, "9999999"},
        {1000000, "1000000"},
        // From ten million the first digit has no cell and is left out.
        {10000000, ".000000"},
        {12345678, ".345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        FillSurface(BackBuffer, kBack);
        DrawScore(c.score);
        for (int i = 0; i < 7; ++i) {
            // Each cell is 16 wide, but the next one covers its last column.
            const int width = i < 6 ? 15 : 16;
            const Rect dest{654 + 15 * i, 572, 654 + 15 * i + width, 591};
            if (c.digits[i] == '.') {
                EXPECT_TRUE(Untouched(dest)) << "cell " << i << " stays empty";
            } else {
                EXPECT_TRUE(Shows(dest, kTagB9, 547 + 16 * (c.digits[i] - '0'), 91))
                    << "cell " << i;
            }
        }
        EXPECT_EQ(PixelsFrom(kTagB9, {0, 0, 547, 700}), 0) << "nothing left of the digits";
        EXPECT_EQ(PixelsFrom(kTagB9, {707, 0, 1000, 700}), 0) << "nothing right of them";
    }
}

TEST_F(Score, IsTheLastThingDrawn) {
    g.score = 1234;
    // The panel lies under the digits.
    DrawOverlays(w);
    EXPECT_TRUE(Shows({654, 572, 669, 591}, kTagB9, 547, 91));
    EXPECT_TRUE(Shows({744, 572, 760, 591}, kTagB9, 547 + 16 * 4, 91));
}

// ---------------------------------------------------------------------------
// The texts in the middle of the field and the mode word.

class OverlayText : public OverlayFixture {
  protected:
    struct Line {
        const char* text;
        int font;
        int fade;
        int y;
        bool centred = true; // on x = 400; else at (65, y)
    };
    // Draws DrawOverlays' frame, then the expected lines alone, and compares
    // the upper field (above the start button and the head-up display).
    ::testing::AssertionResult DrawsExactly(std::initializer_list<Line> lines) {
        DrawOverlays(w);
        const std::vector<uint32_t> drawn = Rows(0, 330);
        FillSurface(BackBuffer, kBack);
        for (const Line& l : lines) {
            const int x = l.centred ? 400 - TextWidth(l.text, l.font) / 2 : 65;
            TextDraw(x, l.y, l.text, l.font, l.fade, nullptr);
        }
        const std::vector<uint32_t> expected = Rows(0, 330);
        FillSurface(BackBuffer, kBack);
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] != expected[i])
                return ::testing::AssertionFailure()
                       << "first difference at (" << i % 800 << ", " << i / 800 << ")";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(OverlayText, LevelTitleWithTheSectionNumeralAndOnFirstLevelsTheSectionName) {
    struct Case {
        int level;
        const char* title;
        const char* section; // null: no section line
    };
    const Case cases[] = {
        {1, "Level \x01-1", "\"Calm\""},   {2, "Level \x01-2", nullptr},
        {5, "Level \x01-5", nullptr},      {6, "Level \x02-1", "\"Nemesis\""},
        {7, "Level \x02-2", nullptr},      {41, "Level \x09-1", "\"Collapse\""},
        {46, "Level \x0a-1", "\"Storm\""}, {50, "Level \x0a-5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        g.levelNumber = c.level;
        g.levelTitleTimer = 70;
        if (c.section) {
            EXPECT_TRUE(
                DrawsExactly({{c.title, kFontLarge, 70, 200}, {c.section, kFontSmall, 70, 250}}));
        } else {
            EXPECT_TRUE(DrawsExactly({{c.title, kFontLarge, 70, 200}}));
        }
        EXPECT_EQ(g.levelTitleTimer, 69);
    }
}

TEST_F(OverlayText, BonusNameAndPointsLineWithTheirFades) {
    g.levelTitleTimer = 100; // waits behind the bonus
    struct Case {
        int index, timer;
        const char* name; // null: none drawn
    };
    const Case cases[] = {
        {1, 50, "Clear!"},    {3, 60, "Playing it safe!"},
        {15, 1, "Restless!"}, {8, 0, nullptr},  // the name is gone, the points line stays
        {16, 50, nullptr},    {0, 50, nullptr}, // no such bonus: only the points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.timer);
        g.bonusIndex = c.index;
        g.bonusAmount = 1250;
        g.bonusTextTimer = c.timer;
        g.bonusPause = 0;
        if (c.name) {
            EXPECT_TRUE(DrawsExactly({{c.name, kFontLarge, c.timer, 200},
                                      {"Bonus: 1250", kFontSmall, c.timer + 20, 250}}));
        } else {
            EXPECT_TRUE(DrawsExactly({{"Bonus: 1250", kFontSmall, c.timer + 20, 250}}));
        }
        EXPECT_EQ(g.bonusTextTimer, c.timer - 1);
        EXPECT_EQ(g.bonusPause, 20);
        EXPECT_EQ(g.levelTitleTimer, 100);
    }
}

TEST_F(OverlayText, ModeWordAtItsPlaceWithItsFade) {
    std::strcpy(g.modeWord, "faster");
    g.modeTextTimer = 50;
    EXPECT_TRUE(DrawsExactly({{"faster", kFontSmall, 50, 45, false}}));
    g.modeTextTimer = 0;
    EXPECT_TRUE(DrawsExactly({}));
}

TEST_F(OverlayText, NothingInTheMiddleWhileDeadOrPausingOrWithoutABonus) {
    // Dead without the menu yet: neither the bonus nor the title.
    g.dead = 1;
    g.bonusTextTimer = 50;
    g.levelTitleTimer = 100;
    EXPECT_TRUE(DrawsExactly({}));
    EXPECT_EQ(g.bonusTextTimer, 50);
    EXPECT_EQ(g.levelTitleTimer, 100);

    // The pause after a bonus.
    g.dead = 0;
    g.bonusTextTimer = -20;
    g.bonusPause = 5;
    EXPECT_TRUE(DrawsExactly({}));
    EXPECT_EQ(g.bonusPause, 4);
    EXPECT_EQ(g.levelTitleTimer, 100);

    // A level end without a bonus: the title comes at once, no points line.
    g.bonusPause = 0;
    g.levelNumber = 3;
    EXPECT_TRUE(DrawsExactly({{"Level \x01-3", kFontLarge, 100, 200}}));
}

// ---------------------------------------------------------------------------
// The countdowns across frames.

class OverlayTimers : public OverlayFixture {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) DrawOverlays(w);
    }
};

TEST_F(OverlayTimers, BonusThenPauseThenTheLevelTitle) {
    g.levelNumber = 6;
    g.bonusTextTimer = 100;
    g.levelTitleTimer = 100;
    g.waiting = 1;
    Frames(120);
    EXPECT_EQ(g.bonusTextTimer, -20) << "stops at -20";
    EXPECT_EQ(g.bonusPause, 20);
    EXPECT_EQ(g.levelTitleTimer, 100);
    Frames(20);
    EXPECT_EQ(g.bonusTextTimer, -20);
    EXPECT_EQ(g.bonusPause, 0);
    EXPECT_EQ(g.levelTitleTimer, 100);
    Frames(1);
    EXPECT_EQ(g.levelTitleTimer, 99);
}

TEST_F(OverlayTimers, LevelTitleHoldsAt65WhileWaitingThenRunsOut) {
    g.levelNumber = 1;
    g.levelTitleTimer = 100;
    g.waiting = 1;
    Frames(35);
    EXPECT_EQ(g.levelTitleTimer, 65);
    Frames(50);
    EXPECT_EQ(g.levelTitleTimer, 65);
    g.waiting = 0;
    Frames(64);
    EXPECT_EQ(g.levelTitleTimer, 1);
    Frames(3);
    EXPECT_EQ(g.levelTitleTimer, 0);
    // Waiting only holds a title that has come down to 65.
    g.levelTitleTimer = 50;
    g.waiting = 1;
    Frames(1);
    EXPECT_EQ(g.levelTitleTimer, 50);
    g.levelTitleTimer = 66;
    Frames(1);
    EXPECT_EQ(g.levelTitleTimer, 65);
}

TEST_F(OverlayTimers, ModeWordFadesInRestsAt40AndFadesOutWhenTheModeEnds) {
    struct Case {
        int modeActive, modeTimer, before, after;
    };
    const Case cases[] = {
        {1, 30, 80, 79}, {1, 30, 41, 40}, {1, 30, 40, 40}, {1, 30, 12, 12},
        {1, 0, 80, 80}, // a mode whose timer is 0 holds the word
        {0, 0, 40, 39},  {0, 7, 40, 39},  {0, 0, 1, 0},    {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeActive << " " << c.modeTimer << " " << c.before);
        g.modeActive = c.modeActive;
        g.modeTimer = c.modeTimer;
        g.modeTextTimer = c.before;
        Frames(1);
        EXPECT_EQ(g.modeTextTimer, c.after);
    }
}

TEST_F(OverlayTimers, NameEntryReplacesEverythingButTheStartButton) {
    g.nameEntry = 1;
    g.waiting = 1;
    g.nameTextTimer = 65; // the prompt waits for the start click
    g.bonusTextTimer = 50;
    g.modeTextTimer = 50;
    g.levelTitleTimer = 100;
    g.weapon = 1;
    g.score = 1234;
    DrawOverlays(w);
    EXPECT_TRUE(Shows({341, 340, 460, 392}, kTagB6, 0, 0)) << "the start button";
    EXPECT_EQ(PixelsFrom(kTagB8, {0, 0, 1000, 776}), 0) << "no head-up display";
    // The prompt is the only text; no digit cell is used, so no score.
    EXPECT_EQ(PixelsFrom(kTagB9, {547, 88, 707, 118}), 0) << "no score";
    EXPECT_EQ(g.bonusTextTimer, 50);
    EXPECT_EQ(g.modeTextTimer, 50);
    EXPECT_EQ(g.levelTitleTimer, 100);

    // While the game-over screen fades out the overlays stay.
    g.overFade = 30;
    DrawOverlays(w);
    EXPECT_GT(PixelsFrom(kTagB8, {0, 0, 176, 78}), 0);
    EXPECT_EQ(g.modeTextTimer, 49);
}

// ---------------------------------------------------------------------------
// The start button.

class OverlayButton : public OverlayFixture {
  protected:
    static constexpr Rect kDest{341, 340, 460, 392};
    void SetMask(int column, int row) { ButtonMask[column * 53 + row] = 1; }
};

TEST_F(OverlayButton, ShownOnlyWhileWaitingWithTheTitleOrPromptAt65) {
    struct Case {
        int waiting, overFade, nameTextTimer, levelTitleTimer;
        bool shown;
    };
    const Case cases[] = {
        {1, 0, 0, 65, true},  {1, 0, 65, 0, true},  {1, 0, 65, 65, true},
        {0, 0, 0, 65, false}, {1, 1, 0, 65, false}, {1, 0, 64, 66, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waiting << " " << c.overFade << " " << c.nameTextTimer
                                        << " " << c.levelTitleTimer);
        FillSurface(BackBuffer, kBack);
        g.waiting = c.waiting;
        g.overFade = c.overFade;
        g.nameTextTimer = c.nameTextTimer;
        g.levelTitleTimer = c.levelTitleTimer;
        g.hoveredButton = 7; // worked out only where the button shows
        DrawStartButton(g);
        EXPECT_EQ(bool(Shows(kDest, kTagB6, 0, 0)), c.shown);
        EXPECT_EQ(PixelsFrom(kTagB6, {0, 0, 816, 600}), c.shown ? 119 * 52 : 0);
        EXPECT_EQ(g.hoveredButton, c.shown ? kButtonNone : 7);
    }
}

TEST_F(OverlayButton, AppearsTheFrameAfterTheLevelTitleReaches65) {
    g.levelNumber = 1;
    g.levelTitleTimer = 100;
    g.waiting = 1;
    for (int frame = 0; frame < 35; ++frame) DrawOverlays(w);
    EXPECT_EQ(g.levelTitleTimer, 65);
    EXPECT_EQ(PixelsFrom(kTagB6, {0, 0, 816, 600}), 0);
    DrawOverlays(w);
    EXPECT_TRUE(Shows(kDest, kTagB6, 0, 0));
}

TEST_F(OverlayButton, HoverFollowsTheMaskOverTheInclusiveHotArea) {
    // A mask that tells columns from rows and its corners from beyond them.
    SetMask(1, 0);
    SetMask(0, 52);
    SetMask(119, 0);
    SetMask(119, 52);
    SetMask(2, 5);
    SetMask(60, 26);
    g.waiting = 1;
    g.levelTitleTimer = 65;
    struct Case {
        int x, y;
        bool hovered;
    };
    const Case cases[] = {
        {342, 340, true},  {341, 340, false},                   // the mask decides, not the area
        {460, 392, true},  {460, 340, true},  {341, 392, true}, // the far edges are in
        {343, 345, true},  {346, 342, false}, // column 2 row 5, not column 5 row 2
        {401, 366, true},  {400, 366, false}, {461, 340, false},
        {461, 392, false},                    // right of the area
        {341, 393, false}, {460, 393, false}, // below it: not the next column's top
        {342, 339, false}, {340, 392, false}, // above, and left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        g.cursorX = c.x;
        g.cursorY = c.y;
        g.hoveredButton = 9;
        DrawStartButton(g);
        EXPECT_EQ(g.hoveredButton, c.hovered ? kButtonStart : kButtonNone);
        EXPECT_EQ(PointerOnButton(g, 340), c.hovered);
    }
    // The same shape anywhere down the field, for the game-over buttons.
    g.cursorX = 343;
    g.cursorY = 255 + 5;
    EXPECT_TRUE(PointerOnButton(g, 255));
    EXPECT_FALSE(PointerOnButton(g, 340));
}

TEST_F(OverlayButton, LitUnderThePointerPressedWhilePressed) {
    SetMask(50, 20);
    g.waiting = 1;
    g.levelTitleTimer = 65;
    struct Case {
        bool under;
        int pressed;
        int imageLeft;
    };
    const Case cases[] = {
        {false, 0, 0},  {true, 0, 119},  // lit only while nothing is pressed
        {true, 3, 238}, {false, 3, 238}, // pressed, pointer on it or not
        {true, 1, 0},                    // another button is pressed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.under << " " << c.pressed);
        FillSurface(BackBuffer, kBack);
        g.cursorX = c.under ? 341 + 50 : 100;
        g.cursorY = c.under ? 340 + 20 : 100;
        g.pressedButton = c.pressed;
        DrawStartButton(g);
        EXPECT_TRUE(Shows(kDest, kTagB6, c.imageLeft, 0));
    }
}

} // namespace
} // namespace sirelle
