// The rules of the game's frame that need no screen: the tuning tables, the
// mermaid's bearing, facing and turns, her boxes, the collision test, the
// claws, the start types and the buttons' press and release.
#include "core/process.h"
#include "core/random.h"
#include "data/settings.h"
#include "game/field.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/mermaid.h"
#include "game/modes.h"
#include "game/tuning.h"
#include "shell/startup.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace sirelle {
namespace {

// Each case reads one cell through a shared row type, so tables with the same shape sit in one
// list and a failure names its table, difficulty and level.
TEST(Tuning, TablesHoldTheirCellsByDifficultyAndLevel) {
    struct Case {
        // A pointer to whole rows, so table[difficulty][level] steps by kLevelCount + 1 cells. The
        // extra cell lets the level number, which starts at 1, index the row directly.
        const int32_t (*table)[kLevelCount + 1];
        const char* name;
        int difficulty, level, value;
    };
    const Case cases[] = {
        {floaterBaseSpeed, "base speed", 0, 0, 0}, // column 0 is never used
        {floaterBaseSpeed, "base speed", 0, 1, 5},
        {floaterBaseSpeed, "base speed", 1, 20, 11},
        {floaterBaseSpeed, "base speed", 2, 3, 8},
        {floaterBaseSpeed, "base speed", 2, 20, 10},
        {floaterBaseSpeed, "base speed", 2, 29, 5},
        {floaterSpeedRange, "speed range", 0, 50, 32},
        {floaterSpeedRange, "speed range", 1, 2, 13},
        {floaterSpeedRange, "speed range", 2, 6, 10},
        {floaterSpeedRange, "speed range", 2, 35, 55},
        {floaterMax, "floaters", 0, 44, 14},
        {floaterMax, "floaters", 1, 50, 20},
        {floaterMax, "floaters", 2, 45, 20},
        {coinQuota, "quota", 0, 48, 10},
        {coinQuota, "quota", 1, 45, 13},
        {coinQuota, "quota", 2, 45, 20},
        {coinQuota, "quota", 2, 1, 5},
        {plantCountTable, "plants", 2, 45, 15},
        {plantCountTable, "plants", 2, 50, 20},
        {plantCountTable, "plants", 0, 30, 2},
        {plantCountTable, "plants", 1, 25, 0},
        {eelCountTable, "eels", 2, 45, 2},
        {eelCountTable, "eels", 2, 31, 1},
        {eelCountTable, "eels", 2, 32, 2},
        {eelCountTable, "eels", 1, 40, 2},
        {eelCountTable, "eels", 1, 39, 1},
        {eelCountTable, "eels", 0, 48, 2},
        {eelCountTable, "eels", 0, 47, 1},
        {eelCountTable, "eels", 0, 30, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.table[c.difficulty][c.level], c.value)
            << c.name << " difficulty " << c.difficulty << " level " << c.level;
    // These treasure counts depend on the level alone, with no row per difficulty. Cells 5 and 6
    // sit on either side of the step from 0 to 3.
    EXPECT_EQ(treasureCountTable[5], 0);
    EXPECT_EQ(treasureCountTable[6], 3);
    EXPECT_EQ(treasureCountTable[50], 15);
    EXPECT_EQ(clawReach[2], 10);
    // The length and the last character are checked together: a glyph dropped from the middle
    // would shift those after it and fail both lines.
    EXPECT_EQ(std::strlen(kGlyphString), 146u);
    EXPECT_EQ(kGlyphString[145], '3');
    EXPECT_STREQ(kSectionNames[9], "Storm");
}

// Bearings grow counter-clockwise from straight up on a screen whose y grows downwards: left is
// 90, down 180, right 270, and straight up comes out as 360, not 0. A move of (1, -5) lies about
// 11 degrees off vertical, so its bearing is near 349, past the border at 330, and she faces up.
TEST(MermaidControl, BearingAndSectorOfAMove) {
    struct Case {
        const char* what;
        double dx, dy;
        double bearing; // NAN: only the direction is checked
        int direction;
    };
    const Case cases[] = {
        {"straight up", 0, -5, 360, kFacingUp},
        {"straight down", 0, 5, 180, kFacingDown},
        {"straight right", 5, 0, 270, kFacingRight},
        {"straight left", -5, 0, 90, kFacingLeft},
        {"up and right", 5, -5, 315, kFacingRight},
        {"up and left", -5, -5, 45, kFacingLeft},
        {"down and right", 5, 5, 225, kFacingRight},
        {"down and left", -5, 5, 135, kFacingLeft},
        {"steeply up and right", 1, -5, NAN, kFacingUp},
        {"steeply down and left", -1, 5, NAN, kFacingDown},
        {"no move at all", 0, 0, NAN, kFacingRight},
    };
    for (const Case& c : cases) {
        const double a = MoveBearing(c.dx, c.dy);
        // NAN compares unequal even to itself, so the marker for an unchecked bearing has to be
        // found with isnan.
        if (!std::isnan(c.bearing)) {
            EXPECT_NEAR(a, c.bearing, 1e-3) << c.what;
        }
        EXPECT_EQ(DirectionOfBearing(a), c.direction) << c.what;
    }
    // The sector borders: 30 and 150 count as left, 210 and 330 as right.
    const struct {
        double a;
        int direction;
    } borders[] = {{29.999, kFacingUp},    {30, kFacingLeft},      {150, kFacingLeft},
                   {150.001, kFacingDown}, {209.999, kFacingDown}, {210, kFacingRight},
                   {330, kFacingRight},    {330.001, kFacingUp},   {0, kFacingUp}};
    // Up is the one sector that wraps round, so it must accept bearings just above 330 as well as
    // those from 0 to just under 30.
    for (const auto& b : borders) EXPECT_EQ(DirectionOfBearing(b.a), b.direction) << b.a;
}

// MermaidMouseMove counts moves in one direction and sets facing, the direction she should take.
// shownFacing is what the sprite shows at the moment; while the two differ a turn is under way and
// the counting stops. MermaidFrame counts the still frames.
TEST(MermaidControl, FourMovesTheSameWayTurnHerAndStillnessMakesHerIdle) {
    test::InstalledPlatform installed;
    World w{};
    Game& g = w.game;
    NewGameState(g);
    g.waiting = 0;
    int x = 400;
    // Three moves to the right are too few to turn her.
    for (int i = 0; i < 3; ++i) MermaidMouseMove(g, x += 5, 400);
    EXPECT_EQ(g.facing, kFacingUp);
    MermaidMouseMove(g, x, 395); // up: the count starts again
    EXPECT_EQ(g.sameDirCount, 0);
    // The first move to the right sets the direction; four more the same
    // way turn her.
    for (int i = 0; i < 4; ++i) MermaidMouseMove(g, x += 5, 395);
    EXPECT_EQ(g.facing, kFacingUp);
    // The first of the four moves differs from the upward one before it and leaves the count at 0;
    // the other three raise it to 1, 2 and 3.
    EXPECT_EQ(g.sameDirCount, 3);
    // This move would bring the count to 4, which turns her and sets it back to 0.
    MermaidMouseMove(g, x += 5, 395);
    EXPECT_EQ(g.facing, kFacingRight);
    EXPECT_EQ(g.sameDirCount, 0);

    // While the sprite still turns, moves place her but decide nothing.
    const int count = g.sameDirCount;
    MermaidMouseMove(g, x, 300);
    EXPECT_EQ(g.mermaidY, 300);
    EXPECT_EQ(g.sameDirCount, count);

    // Ten still frames once the sprite has caught up make her idle; during
    // name entry she faces up instead.
    g.shownFacing = g.facing;
    // Nine still frames are one short of the limit, so she must still face right; the tenth frame
    // below tips her over. shownFacing was set by hand because no sprite is being turned here.
    for (int i = 0; i < 9; ++i) MermaidFrame(w);
    EXPECT_EQ(g.facing, kFacingRight);
    MermaidFrame(w);
    EXPECT_EQ(g.facing, kFacingIdle);
    // The sprite has to match her facing again before still frames can lead to another change.
    g.shownFacing = kFacingIdle;
    g.nameEntry = 1;
    for (int i = 0; i < 10; ++i) MermaidFrame(w);
    EXPECT_EQ(g.facing, kFacingUp);
}

// The distance is measured from prevMermaidX and prevMermaidY as the sum of both axes, and a
// bubble needs more than 2.
TEST(MermaidControl, TrailBubblesFollowALongEnoughMoveOnly) {
    test::InstalledPlatform installed;
    // Settings is a global that other tests change too, so this one starts from the defaults
    // before it sets the option it depends on.
    SettingsInstallDefaults(Settings);
    Settings.optBubbles = 1;
    World w{};
    for (Actor& p : w.particles) p = Actor{};
    Game& g = w.game;
    NewGameState(g);
    g.waiting = 0;
    g.prevMermaidX = 400;
    g.prevMermaidY = 400;
    g.mermaidX = 401; // |dx| + |dy| = 2: no bubble
    g.mermaidY = 401;
    MermaidFrame(w);
    EXPECT_EQ(w.particles[0].active, 0);
    // The move that was too short did not advance the remembered position. The distance is
    // therefore still taken from (400, 400) and comes to 2 + 1 = 3, enough for one bubble, so slow
    // swimming leaves a trail as well.
    g.mermaidX = 402;
    MermaidFrame(w);
    EXPECT_EQ(w.particles[0].active, 1);
    EXPECT_EQ(w.particles[1].active, 0);
    EXPECT_LT(w.particles[0].vx, 0); // drifting back along her way
    // None while the level waits, none with the bubbles off.
    g.waiting = 1;
    MermaidFrame(w);
    g.waiting = 0;
    Settings.optBubbles = 0;
    MermaidFrame(w);
    EXPECT_EQ(w.particles[1].active, 0);
    w.particles[0] = Actor{};
}

// The left button spends a repel charge and the right one an attract charge. Both modes share
// modeActive, modeTimer and modeWord, so only one can run at a time.
TEST(MermaidControl, ButtonsSpendOnlyAHeldChargeWhileTheLevelRuns) {
    test::InstalledPlatform installed;
    World w{};
    Game& g = w.game;
    NewGameState(g);
    g.waiting = 0;
    g.shielded = 1;
    MermaidRightDown(g); // no charge: nothing, not even a sound
    EXPECT_EQ(g.modeActive, 0);
    EXPECT_EQ(g.shielded, 1);

    g.repelCharges = 1;
    g.waiting = 1;
    // A press while the level waits must not cost the charge.
    MermaidLeftDown(g);
    EXPECT_EQ(g.repelCharges, 1);
    g.waiting = 0;
    MermaidLeftDown(g);
    EXPECT_EQ(g.repelCharges, 0);
    EXPECT_EQ(g.repelOn, 1);
    EXPECT_EQ(g.shielded, 0); // the shield ends at once
    // The timer counts ticks, not frames: at 10 frames a tick, 132 ticks last about 1320 frames.
    EXPECT_EQ(g.modeTimer, 132);
    EXPECT_EQ(g.modeTextTimer, 80);
    EXPECT_STREQ(g.modeWord, "repulsive");

    g.attractCharges = 1;
    // Starting one mode replaces the other, so repelOn must drop although its time had not run
    // out.
    MermaidRightDown(g);
    EXPECT_EQ(g.attractOn, 1);
    EXPECT_EQ(g.repelOn, 0);
    EXPECT_STREQ(g.modeWord, "attractive");

    // A charged mode ticks every 10 frames.
    g.modeTickCounter = 1;
    // With the counter at 1 this call completes a tick: modeTimer goes from 132 to 131 and the
    // counter is loaded with 10 again.
    TickModes(g);
    EXPECT_EQ(g.modeTimer, 131);
    EXPECT_EQ(g.modeTickCounter, 10);
    g.modeTimer = 1;
    g.modeTickCounter = 1;
    // Timer and counter are both on their last step, so this one call ends the mode and must clear
    // the mode's own flag along with modeActive.
    TickModes(g);
    EXPECT_EQ(g.modeActive, 0);
    EXPECT_EQ(g.attractOn, 0);
}

TEST(MermaidControl, ClawsTrackHerFromLevel16) {
    const double start = 50;
    World w{};
    Game& g = w.game;
    NewGameState(g);
    g.waiting = 0;
    g.mermaidX = 300;
    g.mermaidY = 200;
    // Level 15 is the last one on which the claws stay at their starting point.
    for (int level : {1, 15}) {
        g.levelNumber = level;
        MoveClaws(w);
        EXPECT_EQ(g.clawX, start);
        EXPECT_EQ(g.clawY, start);
    }
    g.levelNumber = 16;
    g.waiting = 1; // the claws rest while the level waits
    MoveClaws(w);
    EXPECT_EQ(g.clawX, start);
    g.waiting = 0;
    w.difficulty = 1;
    MoveClaws(w);
    // At difficulty 1 a step is 0.75. Each axis moves by the full step on its own, so both
    // coordinates gain 0.75 although she is 250 away in x and only 150 in y.
    EXPECT_EQ(g.clawX, 50.75);
    EXPECT_EQ(g.clawY, 50.75);
    // A claw closer than one step stays where it is.
    g.clawX = 299.5;
    // She is at x 300, just 0.5 away. A full step of 0.75 would carry the claw past her, and it
    // would then swing back and forth around her.
    MoveClaws(w);
    EXPECT_EQ(g.clawX, 299.5);
    // Pushed away, they stop at the walls' ends.
    g.repelOn = 1;
    // Repelled, the claws move away from her, here left and down. A step of 0.75 would give 49.45
    // and 590.65, so the limits 50 and 590 take effect.
    g.clawX = 50.2;
    g.clawY = 589.9;
    g.mermaidY = 100;
    MoveClaws(w);
    EXPECT_EQ(g.clawX, 50);
    EXPECT_EQ(g.clawY, 590);
    // Won: they withdraw into the corner, even while waiting.
    g.gameWon = 1;
    // repelOn is still set, so this also shows that winning overrides the repulsion. The claws
    // draw back by 2: y goes from 590 to 588, while x would go from 51 to 49 and is held at 50.
    g.waiting = 1;
    g.clawX = 51;
    MoveClaws(w);
    EXPECT_EQ(g.clawX, 50);
    EXPECT_EQ(g.clawY, 588);
    w.difficulty = 0;
}

// TurnStep takes the current cell and the two facings and returns the next cell, so a turn is
// played by feeding each result back in. Apart from the cell it needs no memory between steps.
TEST(MermaidSprite, TurnsWalkThroughTheTurningPoses) {
    struct Case {
        const char* what;
        int from, to;
        SpriteCell start;
        std::vector<std::pair<int, int>> poses; // cells before the arrival
        std::pair<int, int> arrival;
    };
    // A turn out of idle first goes back to the cycle's first cell: from (8, 2) it passes (6, 2)
    // before the turning pose, while from (6, 2) it takes the turning pose at once.
    const Case cases[] = {
        {"up to right", kFacingUp, kFacingRight, {2, 0}, {{2, 2}, {6, 2}, {1, 2}}, {7, 0}},
        {"left to idle", kFacingLeft, kFacingIdle, {7, 1}, {{0, 2}}, {6, 2}},
        {"idle to down", kFacingIdle, kFacingDown, {6, 2}, {{3, 2}}, {2, 1}},
        {"idle to up, mid-cycle", kFacingIdle, kFacingUp, {8, 2}, {{6, 2}, {2, 2}}, {2, 0}},
    };
    for (const Case& c : cases) {
        SpriteCell cell = c.start;
        bool arrived = false;
        std::vector<std::pair<int, int>> seen;
        // The longest turn here arrives on its fourth step. The bound of six makes a turn that
        // never arrives fail the check below instead of looping for ever.
        for (int step = 0; step < 6 && !arrived; ++step) {
            cell = TurnStep(cell, c.from, c.to, arrived);
            // The cell returned together with arrived is the resting pose, so it is compared
            // separately and kept out of the list.
            if (!arrived) seen.emplace_back(cell.column, cell.row);
        }
        EXPECT_TRUE(arrived) << c.what;
        EXPECT_EQ(seen, c.poses) << c.what;
        EXPECT_EQ(std::make_pair(cell.column, cell.row), c.arrival) << c.what;
    }
}

// MermaidBoxes always fills two boxes. Poses that one rectangle covers get the same box twice, so
// a caller can test both without asking which pose is drawn.
TEST(MermaidSprite, BoxesComeFromTheDrawnCell) {
    // The sprite is drawn 75 by 75 at (100, 200), and the boxes are offsets from that corner. For
    // cell (3, 0) the left edge is 100 + 26 = 126 and the top is 200 + 2 = 202.
    const Rect d{100, 200, 175, 275};
    struct Case {
        SpriteCell cell;
        HitRect one, two;
    };
    const Case cases[] = {
        {{3, 0}, {126, 202, 146, 265}, {126, 202, 146, 265}}, // up: 20 x 63
        {{0, 1}, {126, 210, 146, 271}, {126, 210, 146, 271}}, // down
        {{9, 0}, {110, 227, 171, 243}, {110, 227, 171, 243}}, // right: 61 x 16
        {{5, 1}, {102, 227, 165, 243}, {102, 227, 165, 243}}, // left
        {{0, 2}, {110, 225, 132, 245}, {132, 240, 159, 255}},
        {{1, 2}, {135, 225, 162, 243}, {115, 240, 137, 255}},
        {{2, 2}, {126, 207, 146, 268}, {126, 207, 146, 268}},
        {{3, 2}, {126, 220, 146, 266}, {126, 220, 146, 266}},
        {{6, 2}, {126, 212, 146, 253}, {118, 237, 153, 247}},
        {{8, 2}, {126, 212, 146, 253}, {118, 237, 153, 247}},
    };
    auto same = [](const HitRect& a, const HitRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case& c : cases) {
        HitRect box[2];
        MermaidBoxes(c.cell, d, box);
        EXPECT_TRUE(same(box[0], c.one)) << c.cell.column << "," << c.cell.row;
        EXPECT_TRUE(same(box[1], c.two)) << c.cell.column << "," << c.cell.row;
    }
}

// Edges belong to the rectangle, so sharing the single point (10, 10) is a touch. The test looks
// only at corners, which is why two bars that cross like a plus do not touch.
TEST(Field, RectsTouchOnlyWhenACornerLiesInTheOther) {
    struct Case {
        const char* what;
        HitRect a, b;
        int touch;
    };
    // A rectangle whose left and right are both 0 counts as absent. The rule needs its own case:
    // the corner (0, 5) of the absent one lies on the edge of the other and would otherwise be a
    // touch.
    const Case cases[] = {
        {"inside", {10, 10, 20, 20}, {0, 0, 100, 100}, 1},
        {"outside it", {0, 0, 100, 100}, {10, 10, 20, 20}, 1},
        {"identical", {5, 5, 9, 9}, {5, 5, 9, 9}, 1},
        {"corner overlap", {0, 0, 10, 10}, {10, 10, 20, 20}, 1},
        {"apart by a pixel", {0, 0, 10, 10}, {11, 0, 20, 10}, 0},
        {"plus-shaped crossing", {0, 10, 100, 20}, {40, 0, 60, 100}, 0},
        {"an absent rectangle", {0, 5, 0, 50}, {0, 0, 100, 100}, 0},
        {"against an absent one", {10, 10, 20, 20}, {0, 0, 0, 100}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RectsTouch(c.a, c.b), c.touch) << c.what;
}

// Conversion to int cuts towards zero, so a left edge at -10.5 becomes -10 while the right edge at
// 9.5 becomes 9, and a sprite 20 wide is left with 19. SpritePlace moves the left or top edge out
// by one only if that side is short and the edge is at 0 or below.
TEST(Field, SpritePlaceGivesBackThePixelTruncationTookAtTheLeftOrTop) {
    struct Case {
        Rect dst, expected;
    };
    const Rect src{0, 0, 20, 30};
    const Case cases[] = {
        {{-10, 5, 9, 35}, {-11, 5, 9, 35}},           // left edge at -10.5
        {{5, -3, 25, 26}, {5, -4, 25, 26}},           // top edge at -3.5
        {{0, 0, 19, 29}, {-1, -1, 19, 29}},           // both at 0 and short
        {{-10, -5, 10, 25}, {-10, -5, 10, 25}},       // full size: left alone
        {{100, 100, 119, 129}, {100, 100, 119, 129}}, // short but inside
    };
    for (const Case& c : cases) {
        // SpritePlace changes the rectangle in place, so it works on a copy of the constant case.
        Rect dst = c.dst;
        SpritePlace(dst, src);
        EXPECT_EQ(dst.left, c.expected.left);
        EXPECT_EQ(dst.top, c.expected.top);
        EXPECT_EQ(dst.right, c.expected.right);
        EXPECT_EQ(dst.bottom, c.expected.bottom);
    }
}

TEST(Field, SpawnsTakeTheFirstFreeSlotsAndGiveUpSilently) {
    World w{};
    SettingsInstallDefaults(Settings);
    Settings.optBubbles = 1;
    // A fixed seed makes the scattered positions, speeds and lifetimes the same on each run.
    RandomSeed(3);
    for (Actor& p : w.particles) p = Actor{};
    w.particles[0].active = 1;
    w.particles[2].active = 1;
    // Slots 0 and 2 are taken, so the two bubbles must land in 1 and 3, leaving the occupied ones
    // alone.
    SpawnTrail(w, 2, 100, 200, 10, -40, 15, 0);
    EXPECT_EQ(w.particles[1].active, 1);
    EXPECT_EQ(w.particles[3].active, 1);
    EXPECT_EQ(w.particles[4].active, 0);
    for (int i : {1, 3}) {
        const Actor& p = w.particles[i];
        // Within 15 pixels of the point before the velocity's offset.
        EXPECT_GE(p.x - 15 * 10 / 2, 100 - 15);
        // The offset is 15 * 10 / 2 = 75 in x and -300 in y, so the bubbles appear at x 160 to 190
        // and y -115 to -85.
        EXPECT_LE(p.x - 15 * 10 / 2, 100 + 15);
        EXPECT_GE(p.y + 15 * 40 / 2, 200 - 15);
        EXPECT_LE(p.y + 15 * 40 / 2, 200 + 15);
        // The bubble keeps 10 % to 39 % of the given vx of 10, a far larger share than it keeps of
        // vy.
        EXPECT_GE(p.vx, 1.0);
        EXPECT_LE(p.vx, 3.9);
        // vy is negative, so the weakest drift, -0.12, is the upper bound and the strongest,
        // -0.468, the lower one. The tiny margin absorbs rounding.
        EXPECT_LE(p.vy, -40 * 0.003 + 1e-9); // 0.3 % to 1.17 % of vy
        EXPECT_GE(p.vy, -40 * 0.0117 - 1e-9);
        EXPECT_GE(p.life, 20);
        EXPECT_LE(p.life, 49);
    }
    for (Actor& p : w.particles) p.active = 1;
    SpawnBurst(w, 5, 0, 0, 1, 1); // full: nothing happens
    for (Actor& p : w.particles) p = Actor{};
    Settings.optBubbles = 0;
    // The pool is empty at this point, so only the switched-off option can keep both calls from
    // filling slot 0.
    SpawnTrail(w, 3, 1, 1, 1, 1, 5, 1);
    SpawnBurst(w, 3, 1, 1, 1, 1);
    EXPECT_EQ(w.particles[0].active, 0);

    for (Actor& e : w.effects) e.active = 1;
    w.effects[7] = Actor{};
    AddEffect(w, 1, 30, 40, 5);
    AddEffect(w, 2, 30, 40, 5); // no free slot left
    // The kind must still be 1: a second effect that finds no slot is dropped and does not replace
    // the first.
    EXPECT_EQ(w.effects[7].kind, 1);
    EXPECT_EQ(w.effects[7].frameTimer, 5);
    for (Actor& e : w.effects) e = Actor{};
}

// The start types and what they read and write in the stored start records.
class GameStart : public ::testing::Test {
  protected:
    // Difficulty 1 selects the entry of Settings.latest and Settings.best that the tests below
    // fill and check.
    void SetUp() override {
        SettingsInstallDefaults(Settings);
        w.difficulty = 1;
    }
    test::InstalledPlatform installed;
    World w{};
    // Members are initialised in the order they are declared, so w has to stay above this
    // reference to its game.
    Game& g = w.game;
};

// The stored record is given old values first, so the checks show that a new game replaces them,
// the continues and the reserved field included.
TEST_F(GameStart, ANewGameWritesItsStartIntoLatest) {
    Settings.latest[1].levelNumber = 30;
    Settings.latest[1].continues = 4;
    Settings.latest[1].reserved = 9;
    Settings.best[1].levelNumber = 35;
    StartGame(w, kStartNewGame);
    const ProgressRecord& r = Settings.latest[1];
    EXPECT_EQ(r.levelNumber, 1);
    EXPECT_EQ(r.fireInterval, 30);
    EXPECT_EQ(r.shotLife, 100);
    EXPECT_EQ(r.shotsPerVolley, 1);
    EXPECT_EQ(r.shotSpeed, 2.0);
    EXPECT_EQ(r.continues, 0);
    EXPECT_EQ(r.reserved, 0);
    EXPECT_EQ(Settings.best[1].levelNumber, 35); // best is left alone
    EXPECT_EQ(g.levelNumber, 1);
    EXPECT_EQ(g.waiting, 1);
    EXPECT_EQ(g.levelTitleTimer, 100); // so the first title shows
    EXPECT_EQ(g.bonusTextTimer, -20);
    EXPECT_EQ(g.diverY, -50);
}

TEST_F(GameStart, ContinuesLoadTheirRecordIntoTheGameAndItsSnapshot) {
    // The values are given by position: the fifth is the score, the sixth the level and the
    // seventh the continues.
    ProgressRecord latest{20, 2, 120, 3, 4567, 11, 2, 1, 0, 77, 3.5};
    ProgressRecord best{14, 4, 150, 8, 99999, 26, 5, 0, 1, 0, 4.5};
    Settings.latest[1] = latest;
    Settings.best[1] = best;
    // Both passes use the same world. The two records differ in every field, so a value left over
    // from the first start would show up in the second.
    for (int type : {kStartLatest, kStartBest}) {
        const ProgressRecord& r = type == kStartLatest ? latest : best;
        StartGame(w, type);
        EXPECT_EQ(g.levelNumber, r.levelNumber);
        EXPECT_EQ(g.score, r.score);
        EXPECT_EQ(g.fireInterval, r.fireInterval);
        EXPECT_EQ(g.weapon, r.weapon);
        EXPECT_EQ(g.shotLife, r.shotLife);
        EXPECT_EQ(g.shotsPerVolley, r.shotsPerVolley);
        EXPECT_EQ(g.shotSpeed, r.shotSpeed);
        EXPECT_EQ(g.attractCharges, r.attractCharges);
        EXPECT_EQ(g.repelCharges, r.repelCharges);
        EXPECT_EQ(g.continues, r.continues);
        EXPECT_EQ(g.startSnapshot.score, r.score);
        EXPECT_EQ(g.startSnapshot.continues, r.continues);
        EXPECT_EQ(g.startSnapshot.reserved, 0); // never loaded
        // The treasure count is not stored in the record; it is looked up again from the loaded
        // level.
        EXPECT_EQ(g.treasureCount, treasureCountTable[r.levelNumber]);
        EXPECT_EQ(g.levelTitleTimer, 100);
    }
    EXPECT_EQ(Settings.latest[1].levelNumber, 11); // nothing written back
}

// Stored values may hold anything, so loading limits them: level 4000 becomes 50 and level 0
// becomes 1, weapon -3 becomes 0, and 99 shots become 20. The level serves as a table index, so an
// unlimited one would read outside the tables.
TEST_F(GameStart, ADamagedStartRecordStaysInsideTheTables) {
    Settings.latest[1].levelNumber = 4000;
    Settings.latest[1].weapon = -3;
    Settings.latest[1].shotsPerVolley = 99;
    StartGame(w, kStartLatest);
    EXPECT_EQ(g.levelNumber, 50);
    EXPECT_EQ(g.weapon, 0);
    EXPECT_EQ(g.shotsPerVolley, 20);
    Settings.best[1].levelNumber = 0;
    StartGame(w, kStartBest);
    EXPECT_EQ(g.levelNumber, 1);
}

// Press and release of the in-game buttons; the overlays report the button
// under the pointer in hoveredButton.
TEST_F(GameStart, TheStartButtonStartsTheLevelOnlyWhenReleasedOverIt) {
    StartGame(w, kStartNewGame);
    auto msg = [](MsgKind kind, int x, int y, uint32_t buttons = 0) {
        return Message{kind, buttons, MakeLParam(x, y)};
    };
    // No overlay is drawn here, so the test sets hoveredButton itself. The press and release go by
    // this field, not by the coordinates in the message.
    g.hoveredButton = 3;
    GameHandleMessage(w, msg(MsgKind::LeftDown, 400, 360, kMkLButton));
    EXPECT_EQ(g.pressedButton, 3);
    g.hoveredButton = 0; // dragged off the button
    // The release clears pressedButton even when it misses, otherwise a later release over a
    // button could complete this old press.
    GameHandleMessage(w, msg(MsgKind::LeftUp, 600, 100));
    EXPECT_EQ(g.pressedButton, 0);
    EXPECT_EQ(g.waiting, 1);

    // A move with the button already up completes the click like a release.
    g.hoveredButton = 3;
    // The second press of a quick pair arrives as a double click, so it has to count as a press
    // too.
    GameHandleMessage(w, msg(MsgKind::LeftDoubleClick, 400, 360, kMkLButton));
    GameHandleMessage(w, msg(MsgKind::MouseMove, 410, 370, kMkLButton)); // still held
    EXPECT_EQ(g.waiting, 1);
    // The message carries no held button, so the release must have happened where the window did
    // not hear of it. The level starts, and she is placed at the pointer.
    GameHandleMessage(w, msg(MsgKind::MouseMove, 420, 380));
    EXPECT_EQ(g.waiting, 0);
    EXPECT_EQ(g.mermaidX, 420);
    EXPECT_EQ(g.mermaidY, 380);
    // hoveredButton is cleared with the start; left at 3, it would make the next press during play
    // count as a press on the start button.
    EXPECT_EQ(g.hoveredButton, 0);
    EXPECT_EQ(g.pressedButton, 0);

    // While the level runs a press on nothing presses nothing.
    GameHandleMessage(w, msg(MsgKind::LeftDown, 400, 360, kMkLButton));
    EXPECT_EQ(g.pressedButton, 0);
}

TEST_F(GameStart, TheGameOverButtonsContinueLeaveOrEnterAName) {
    Settings.latest[1] = ProgressRecord{22, 1, 110, 2, 500, 6, 0, 0, 0, 0, 2.5};
    std::strcpy(Settings.playerName, "Coralie99"); // nine: the buffer takes eight
    // Score and level are overwritten after the death takes effect, so the checks can tell
    // restored values from ones that were merely left alone.
    auto die = [&] {
        g.dead = 1;
        DeathTakesEffect(g);
        g.score = 9999;
        g.levelNumber = 8;
    };
    // The result of the release is passed on: true means that the game screen is to be left, as
    // with button 4.
    auto click = [&](int button) {
        g.hoveredButton = button;
        GameHandleMessage(w, Message{MsgKind::LeftDown, kMkLButton, MakeLParam(400, 280)});
        return GameHandleMessage(w, Message{MsgKind::LeftUp, 0, MakeLParam(400, 280)});
    };
    StartGame(w, kStartLatest);
    die();
    EXPECT_EQ(g.gameOverMenu, 1);
    EXPECT_EQ(g.waiting, 1);
    EXPECT_EQ(g.overFade, 85);
    EXPECT_FALSE(click(1)); // continue: back to the section's start
    EXPECT_EQ(g.dead, 0);
    EXPECT_EQ(g.score, 500);
    EXPECT_EQ(g.levelNumber, 6);
    // The continue is counted in the running game and in the stored record, so it survives a later
    // start from latest.
    EXPECT_EQ(g.continues, 1);
    EXPECT_EQ(Settings.latest[1].continues, 1);
    EXPECT_EQ(g.waiting, 1);
    EXPECT_EQ(g.overFade, 35);
    EXPECT_EQ(g.levelTitleTimer, 100);

    die();
    EXPECT_FALSE(click(2)); // end the game and enter a name
    EXPECT_EQ(g.nameEntry, 1);
    EXPECT_EQ(g.nameTextTimer, 100);
    // Entering a name also goes back to the score at the section's start, so 9999 is gone, and it
    // raises the stored continues to 2.
    EXPECT_EQ(g.score, 500);
    EXPECT_EQ(Settings.latest[1].continues, 2);
    EXPECT_STREQ(g.nameBuffer, "Coralie9");
    // The name fills all eight cells, but nameLength stops at 7, the index of the last one, so it
    // stays a valid position in the name.
    EXPECT_EQ(g.nameLength, 7);

    StartGame(w, kStartLatest);
    die();
    EXPECT_TRUE(click(4)); // quit
    EXPECT_EQ(Settings.latest[1].continues, 3);

    std::strcpy(Settings.playerName, "Ana");
    StartGame(w, kStartLatest);
    die();
    click(2);
    // A shorter name is padded with dashes to eight characters, and nameLength is the index of the
    // first dash.
    EXPECT_STREQ(g.nameBuffer, "Ana-----");
    EXPECT_EQ(g.nameLength, 3);
}

// The pointer hides while she swims and shows while the level waits or the
// pointer is over the window's frame; the platform hears only of changes.
TEST(GameFrame, ThePointerIsShownOrHiddenOnlyWhenThatChanges) {
    test::ScratchDir dir;
    HeadlessPlatform p;
    p.quiet = true;
    struct Step {
        uint64_t peek;
        Message m;
    };
    // Each message is queued at a given peek of the message loop, which ties it to a known point
    // of the run. The last one, Destroy, ends the run.
    const Step steps[] = {
        {37, {MsgKind::MouseMove, 0, MakeLParam(400, 366)}}, // the start button
        {38, {MsgKind::LeftDown, kMkLButton, MakeLParam(400, 366)}},
        {39, {MsgKind::LeftUp, 0, MakeLParam(400, 366)}},
        {45, {MsgKind::MouseLeave, 0, 0}},
        {50, {MsgKind::MouseMove, 0, MakeLParam(300, 300)}},
        {55, {MsgKind::Destroy, 0, 0}},
    };
    std::vector<std::pair<uint64_t, int>> calls; // (peek, calls so far)
    p.onPeek = [&] {
        // The count is noted before the message is pushed, so callsAt(n) tells how many cursor
        // calls were made before the message of peek n took effect.
        calls.emplace_back(p.peeks, p.cursorCalls);
        for (const Step& s : steps)
            if (s.peek == p.peeks) p.Push(s.m);
    };
    RunOptions options;
    options.seedGiven = true;
    options.firstScreen = FirstScreen::NewGame;
    options.dataFolder = SIRELLE_DATA_DIR;
    // An ASSERT, because the counts below mean nothing if the run did not finish normally.
    ASSERT_EQ(RunGame(p, options), 0);
    auto callsAt = [&](uint64_t peek) {
        for (const auto& [at, n] : calls)
            if (at == peek) return n;
        // -1 is no possible count, so a peek that was never reached fails its check.
        return -1;
    };
    // A frame settles the pointer before it takes its message.
    EXPECT_EQ(callsAt(39), 0); // shown from the start, waiting: nothing to say
    // The release was queued at peek 39, after that frame had settled the pointer, so the change
    // shows one peek later.
    EXPECT_EQ(callsAt(40), 1); // the level runs: hidden once
    EXPECT_EQ(callsAt(45), 1); // and not again
    EXPECT_EQ(callsAt(46), 2); // over the frame: shown
    EXPECT_EQ(callsAt(51), 3); // back in the window: hidden
    EXPECT_EQ(callsAt(55), 3);
    EXPECT_FALSE(p.cursorShown);
}

} // namespace
} // namespace sirelle
