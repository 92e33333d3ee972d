// What the field's shared routines draw, on sheets whose every pixel holds
// its own coordinates: the popups' digits, the effects and their lifetimes,
// the mermaid's cell and the swaying sea floor.
#include "core/process.h"
#include "data/settings.h"
#include "game/field.h"
#include "game/game_state.h"
#include "game/mermaid.h"
#include "gfx/display.h"
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace sirelle {
namespace {

constexpr uint32_t kBack = 0xFFFFFE; // never a sheet pixel

// Packs x above the low twelve bits and y into them, so a pair stays unique while y is below 4096:
// (861, 40) becomes 0x35D028.
uint32_t Coded(int x, int y) {
    return (uint32_t(x) << 12) | uint32_t(y);
}

class FieldDrawing : public ::testing::Test {
  protected:
    // The settings, process flags and surfaces are globals that outlive a test, so each test
    // starts by setting them afresh; only the world is new with the fixture.
    void SetUp() override {
        ResetProcessFlags();
        SettingsInstallDefaults(Settings);
        BackBuffer = CreateOffscreenSurface(800, 600, 0);
        AttachRectClipper(BackBuffer, {0, 0, 800, 600});
        FillSurface(BackBuffer, kBack);
        // All three sheets get the same coding, so a found pixel tells its place but not its
        // sheet. The largest code, 0x3E7307 at (999, 775), stays below both kBack and 0xFFFFFF.
        for (Surface** sheet : {&SheetB6, &SheetB8, &SheetB9}) {
            *sheet = CreateOffscreenSurface(1000, 776, 0xFFFFFF);
            for (int y = 0; y < (*sheet)->height; ++y)
                for (int x = 0; x < (*sheet)->width; ++x) (*sheet)->Row(y)[x] = Coded(x, y);
        }
        for (Actor& a : w.popups) a = Actor{};
        for (Actor& a : w.effects) a = Actor{};
        for (Actor& a : w.particles) a = Actor{};
    }
    void TearDown() override {
        for (Surface** s : {&BackBuffer, &SheetB6, &SheetB8, &SheetB9}) ReleaseSurface(*s);
    }
    // Where source pixel (sx, sy) of a sheet landed; (-1, -1) if nowhere.
    static std::pair<int, int> WhereIs(int sx, int sy) {
        // Scans row by row and stops at the first match, so a source pixel drawn twice reports its
        // topmost, then leftmost, copy.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (BackBuffer->At(x, y) == Coded(sx, sy)) return {x, y};
        return {-1, -1};
    }
    // Counts covered screen pixels, not draws: cells that overlap give a smaller number than their
    // areas added up.
    static int Drawn() {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) n += BackBuffer->At(x, y) != kBack;
        return n;
    }
    World w{};
};

TEST_F(FieldDrawing, PopupDigitsAreCentredOnXAndStandOnY) {
    struct Case {
        int value;
        double x, y;
        std::vector<int> digits;
        int row; // 0 positive, 13 negative
    };
    // The sign shows only in the choice of row, zero still has one digit, and the fractional
    // position tests the rounding.
    const Case cases[] = {
        {-25, 100, 200, {2, 5}, 13},
        {0, 300, 100, {0}, 0},
        {1234567, 400, 300, {1, 2, 3, 4, 5, 6, 7}, 0},
        {907, 50.7, 80.2, {9, 0, 7}, 0},
    };
    for (const Case& c : cases) {
        FillSurface(BackBuffer, kBack);
        w.popups[0].x = c.x;
        w.popups[0].y = c.y;
        DrawNumber(w, 0, c.value);
        const int n = int(c.digits.size());
        // The offset is taken off before truncating: 907 at (50.7, 80.2) gives int(35.7) = 35 and
        // int(67.2) = 67.
        const int left = int(c.x - 5 * n), top = int(c.y - 13);
        for (int i = 0; i < n; ++i) {
            // The top-left pixel of each digit's cell, ten pixels apart.
            const auto at = WhereIs(861 + 10 * c.digits[size_t(i)], 40 + c.row);
            EXPECT_EQ(at, std::make_pair(left + 10 * i, top)) << c.value << " digit " << i;
        }
        // Each digit covers its whole 10 x 13 cell, so the exact count rules out a minus sign,
        // leading zeros and overlaps.
        EXPECT_EQ(Drawn(), 10 * 13 * n) << c.value;
    }
    FillSurface(BackBuffer, kBack);
    // Slot 0 still stands at x = 50.7 from the last case, so seven digits start at 15 and none is
    // cut off by the screen's edge.
    DrawNumber(w, 0, 1000000);
    EXPECT_EQ(Drawn(), 7 * 10 * 13);
}

TEST_F(FieldDrawing, PopupsRiseForFortyFramesThenGo) {
    w.popups[2] = Actor{};
    w.popups[2].active = 1;
    w.popups[2].x = 200;
    w.popups[2].y = 300;
    w.popups[2].life = 40;
    w.popups[2].size = 5;
    // One pixel up per update: 300 - 39 = 261, with the last of the 40 frames still to come.
    for (int frame = 0; frame < 39; ++frame) UpdatePopups(w);
    EXPECT_EQ(w.popups[2].active, 1);
    EXPECT_EQ(w.popups[2].y, 261);
    UpdatePopups(w);
    EXPECT_EQ(w.popups[2].active, 0);
}

TEST_F(FieldDrawing, EffectsShowEachFrameForTheirDelayThenFree) {
    struct Case {
        int kind;
        // Calls of DrawEffects up to and including the one that frees the slot; with a delay of 5,
        // 15 calls are three animation frames.
        int visibleFrames;
        std::pair<int, int> firstCell; // source of frame 0's top-left
        std::pair<int, int> drawnAt;   // for an effect at (300, 200)
    };
    const Case cases[] = {
        {0, 10, {845, 356}, {285, 182}}, {1, 10, {7, 323}, {290, 188}},
        {2, 15, {0, 208}, {291, 192}},   {3, 15, {58, 208}, {283, 186}},
        {4, 15, {163, 208}, {285, 186}}, {5, 5, {69, 324}, {296, 195}},
    };
    for (const Case& c : cases) {
        FillSurface(BackBuffer, kBack);
        AddEffect(w, c.kind, 300, 200, 5);
        DrawEffects(w, c.kind, c.kind);
        EXPECT_EQ(WhereIs(c.firstCell.first, c.firstCell.second), c.drawnAt) << c.kind;
        // Starts at one because the position check above has already used a draw. The loop has to
        // run until the slot is free, since the next case again looks for its effect in slot 0;
        // the limit of 100 ends it if that never happens.
        int frames = 1;
        while (w.effects[0].active && frames < 100) {
            DrawEffects(w, c.kind, c.kind);
            ++frames;
        }
        EXPECT_EQ(frames, c.visibleFrames) << c.kind;
    }
    // Other kinds are neither drawn nor run.
    AddEffect(w, 1, 300, 200, 5);
    // Both bounds belong to the range, as the calls with equal bounds above show, so kind 1 lies
    // just outside 2 to 4 and its timer keeps the full delay.
    DrawEffects(w, 2, 4);
    EXPECT_EQ(w.effects[0].frameTimer, 5);
}

TEST_F(FieldDrawing, ParticlesAreSinglePixelsThatRiseFasterAndFasterWhileBubblesAreOn) {
    w.particles[4].active = 1;
    w.particles[4].x = 10.7;
    w.particles[4].y = 20.2;
    w.particles[4].vy = -1;
    w.particles[4].life = 2;
    Settings.optBubbles = 0;
    UpdateParticles(w);
    EXPECT_EQ(w.particles[4].y, 20.2); // off: not drawn, not moved
    EXPECT_EQ(Drawn(), 0);
    Settings.optBubbles = 1;
    UpdateParticles(w);
    EXPECT_EQ(Drawn(), 1);
    // The pixel is set before the move: moved first, 20.2 - 1 would put it on row 19.
    EXPECT_NE(BackBuffer->At(10, 20), kBack);
    EXPECT_DOUBLE_EQ(w.particles[4].vy, -1.005);
    // The second update with bubbles on uses up the life of 2; the call made while they were off
    // did not count.
    UpdateParticles(w);
    EXPECT_EQ(w.particles[4].active, 0);
}

TEST_F(FieldDrawing, TheMermaidsCellIsDrawnAroundHerWithoutTheEdgeCorrection) {
    Game g;
    NewGameState(g);
    g.waiting = 0;
    // So near the left edge, the 75-pixel cell starts at 20 - 37 = -17 and its first 17 columns
    // are clipped.
    g.mermaidX = 20;
    g.mermaidY = 300;
    g.swimStepTimer = 1;
    DrawMermaid(g); // up, swim step 1: cycle value 1, cell (1, 0)
    EXPECT_EQ(g.swimStep, 1);
    EXPECT_EQ(g.swimCell.column, 1);
    // Drawn from x = -17: the cell's column 17 lands on the screen's 0.
    EXPECT_EQ(WhereIs(75 + 17, 375), std::make_pair(0, 263));
    EXPECT_EQ(g.mermaidBox[0].left, 9);
    EXPECT_EQ(g.mermaidBox[0].right, 29);
    // Turning to the right: the old direction's turning pose first, five
    // frames later.
    g.facing = kFacingRight;
    for (int i = 0; i < 4; ++i) DrawMermaid(g);
    EXPECT_EQ(g.swimCell.column, 1);
    DrawMermaid(g);
    EXPECT_EQ(g.swimCell.column, 2);
    EXPECT_EQ(g.swimCell.row, 2);
    EXPECT_EQ(g.shownFacing, kFacingUp);
}

TEST_F(FieldDrawing, TheSeaFloorSwaysRowByRowWithTheWaves) {
    Game g;
    NewGameState(g);
    g.waveClock = 7.5;
    Settings.optBackground = 0;
    Settings.optWaves = 1;
    DrawBackdrop(g);
    // Row 289 is the first of the floor and 599 the last on the screen.
    for (int y : {289, 300, 450, 599}) {
        // Hides the fixture's world: here it is the row's shift, truncated towards zero. For row
        // 300, 3 x cos(22.5) is about -2.6, so the shift is -2 and the row is read from column 3
        // to 802. The margin of 5 keeps the first column from going negative.
        const int w = int(3 * std::cos(y / 15.0 + 7.5 / 3));
        EXPECT_EQ(BackBuffer->At(0, y), Coded(w + 5, y)) << y;
        EXPECT_EQ(BackBuffer->At(799, y), Coded(w + 804, y)) << y;
    }
    EXPECT_EQ(BackBuffer->At(400, 288), kFlatSea); // the flat sea above
    Settings.optWaves = 0;
    DrawBackdrop(g);
    // Without waves the margin goes too, and the row starts at the sheet's column 0.
    EXPECT_EQ(BackBuffer->At(0, 300), Coded(0, 300));
}

TEST_F(FieldDrawing, ThePlasmaDriftsEverySecondFrame) {
    Game g;
    NewGameState(g);
    Settings.optBackground = 1;
    DrawBackdrop(g);
    EXPECT_EQ(g.backdropPhase[0], 0);
    EXPECT_EQ(g.backdropCountdown, 1);
    // The first cell: all six cosines at 0 degrees give 6, (6 + 15) x 7 = 147.
    EXPECT_EQ(BackBuffer->At(0, 0), MakeColour(0, 70, 147));
    // The first draw only counted; this one moves the phases. They are checked as ranges, each
    // with its own direction: phase 0 falls by 5 to 8 while phase 2 rises by 8 to 11.
    DrawBackdrop(g);
    EXPECT_EQ(g.backdropCountdown, 2);
    EXPECT_GE(g.backdropPhase[0], -8);
    EXPECT_LE(g.backdropPhase[0], -5);
    EXPECT_GE(g.backdropPhase[2], 8);
    EXPECT_LE(g.backdropPhase[2], 11);
    EXPECT_LE(g.backdropPhase[3], 0);
}

} // namespace
} // namespace sirelle
