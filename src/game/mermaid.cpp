/*
 * The mermaid's position follows the pointer at once, but her facing lags behind. MermaidMouseMove
 * picks a new `facing`, DrawMermaid walks the sprite through the turning cells, and `shownFacing`
 * catches up when they end. While the two differ, neither a move nor idleness picks another facing
 * here, so a turn keeps its goal. DrawMermaid also refreshes her collision boxes from the cell it
 * has just drawn, and MoveClaws steers the claws by her position.
 */
#include "game/mermaid.h"

#include "data/settings.h"
#include "game/field.h"
#include "game/modes.h"
#include "game/tuning.h"
#include "gfx/cells.h"
#include "gfx/display.h"

#include <cmath>

namespace sirelle {

namespace {

// Pose 2 is the middle of the stroke and holds for two steps each way. At five frames a step, the
// whole cycle takes 50 frames.
constexpr int kSwimCycle[10] = {0, 1, 2, 2, 3, 4, 3, 2, 2, 1};
// The turning pose of each facing, all in row 2; (6, 2) is the centre pose.
constexpr int kTurnColumn[4] = {2, 3, 0, 1};
constexpr SpriteCell kCentrePose{6, 2};

bool operator==(SpriteCell a, SpriteCell b) {
    return a.column == b.column && a.row == b.row;
}

// Takes the four moving facings only: kFacingIdle is 4, past the end of kTurnColumn. TurnStep
// sorts out the idle cases before it asks.
SpriteCell TurnPose(int facing) {
    return SpriteCell{kTurnColumn[facing], 2};
}

} // namespace

double MoveBearing(double dx, double dy) {
    double a = Bearing(dx, dy) * 180 / 3.141592654 - 180;
    if (a > 360) a -= 360;
    if (a < 0) a += 360;
    return a;
}

// The sideways sectors span 120 degrees and own their edges, while up and down get 60 each: 30 and
// 150 are left, 29 is up and 151 is down.
int DirectionOfBearing(double a) {
    if (a < 30 || a > 330) return kFacingUp;
    if (a <= 150) return kFacingLeft;
    if (a < 210) return kFacingDown;
    return kFacingRight;
}

void MermaidMouseMove(Game& g, int x, int y) {
    g.prevMermaidX = g.mermaidX;
    g.prevMermaidY = g.mermaidY;
    g.mermaidX = x;
    g.mermaidY = y;
    // While her sprite is still turning, moves don't change her mind.
    if (g.facing != g.shownFacing) return;
    const int previous = g.rawDir;
    g.rawDir =
        DirectionOfBearing(MoveBearing(g.mermaidX - g.prevMermaidX, g.mermaidY - g.prevMermaidY));
    g.idleCount = 0;
    if (g.rawDir == previous) {
        // Four moves the same way turn her.
        if (++g.sameDirCount == 4) {
            g.sameDirCount = 0;
            g.facing = g.rawDir;
        }
    } else {
        // The move that changes direction isn't counted, so a new heading takes five moves: one to
        // set rawDir and four to confirm it.
        g.sameDirCount = 0;
    }
}

void MermaidFrame(World& w) {
    Game& g = w.game;
    // The first test stops the count during a turn. Otherwise the tenth frame since the last
    // counted move sends her to idle, or upward during name entry.
    if (g.facing == g.shownFacing && ++g.idleCount == 10) {
        g.idleCount = 0;
        g.sameDirCount = 0;
        g.facing = g.nameEntry ? kFacingUp : kFacingIdle;
    }
    if (!g.waiting) {
        const double dx = g.mermaidX - g.prevMermaidX, dy = g.mermaidY - g.prevMermaidY;
        if (std::fabs(dx) + std::fabs(dy) > 2)
            SpawnTrail(w, 1, g.mermaidX, g.mermaidY, -dx, -dy, 15, 0);
    }
}

void MermaidRightDown(Game& g) {
    if (!g.waiting && g.attractCharges) StartChargedMode(g, ChargeButton::Right);
}

void MermaidLeftDown(Game& g) {
    if (!g.waiting && g.repelCharges) StartChargedMode(g, ChargeButton::Left);
}

void MoveClaws(World& w) {
    Game& g = w.game;
    if (g.nameEntry || (g.waiting && !g.gameWon) || g.levelNumber <= 15) return;
    const double s = clawSpeed[w.difficulty];
    if (g.gameWon) {
        // They withdraw into the corner.
        if (g.clawX > 50) g.clawX -= 2;
        if (g.clawY > 50) g.clawY -= 2;
    } else if (g.repelOn) {
        if (g.mermaidX > g.clawX) g.clawX -= s;
        if (g.mermaidX < g.clawX) g.clawX += s;
        if (g.mermaidY > g.clawY) g.clawY -= s;
        if (g.mermaidY < g.clawY) g.clawY += s;
    } else {
        // The second test sees the first's result: a claw less than a step
        // away stays put rather than overshooting.
        if (g.mermaidX > g.clawX) g.clawX += s;
        if (g.mermaidX < g.clawX) g.clawX -= s;
        if (g.mermaidY > g.clawY) g.clawY += s;
        if (g.mermaidY < g.clawY) g.clawY -= s;
    }
    // The limits hold for every branch. They also catch the last step of the withdrawal, which can
    // pass the corner: 51 goes to 49 and is put back to 50.
    if (g.clawY < 50) g.clawY = 50;
    if (g.clawY > 590) g.clawY = 590;
    if (g.clawX < 50) g.clawX = 50;
    if (g.clawX > 790) g.clawX = 790;
}

SpriteCell SteadyCell(int facing, int step) {
    const int t = SwimPose(step);
    switch (facing) {
    case kFacingUp:
        return {t, 0};
    case kFacingDown:
        return {t, 1};
    case kFacingLeft:
        return {t + 5, 1};
    case kFacingRight:
        return {t + 5, 0};
    default:
        return {t + 4, 2};
    }
}

// From up to left the cells run (2, 2), the centre (6, 2), (0, 2), and then left's swim cell (7,
// 1) with `arrived` set. Turns to or from idle are shorter, because the centre pose is itself the
// idle swim cell at step 2.
SpriteCell TurnStep(SpriteCell cur, int a, int b, bool& arrived) {
    arrived = false;
    if (b == kFacingIdle) {
        if (cur == TurnPose(a))
            arrived = true;
        else
            return TurnPose(a);
    } else if (a == kFacingIdle) {
        if (cur == TurnPose(b))
            arrived = true;
        else
            return cur == kCentrePose ? TurnPose(b) : kCentrePose;
    } else {
        if (cur == TurnPose(b))
            arrived = true;
        else if (cur == kCentrePose)
            return TurnPose(b);
        else
            return cur == TurnPose(a) ? kCentrePose : TurnPose(a);
    }
    return SteadyCell(b, 2);
}

void MermaidBoxes(SpriteCell cell, const Rect& d, HitRect (&box)[2]) {
    struct Insets {
        int left, top, right, bottom;
    };
    Insets one{}, two{};
    bool same = true;
    if (cell.row == 0 && cell.column <= 4) {
        one = {26, 2, 29, 10}; // up
    } else if (cell.row == 1 && cell.column <= 4) {
        one = {26, 10, 29, 4}; // down
    } else if (cell.row == 0) {
        one = {10, 27, 4, 32}; // right
    } else if (cell.row == 1) {
        one = {2, 27, 10, 32}; // left
    } else if (cell.column == 0) {
        one = {10, 25, 43, 30};
        two = {32, 40, 16, 20};
        same = false;
    } else if (cell.column == 1) {
        one = {35, 25, 13, 32};
        two = {15, 40, 38, 20};
        same = false;
    } else if (cell.column == 2) {
        one = {26, 7, 29, 7};
    } else if (cell.column == 3) {
        one = {26, 20, 29, 9};
    } else {
        one = {26, 12, 29, 22}; // the idle and centre poses
        two = {18, 37, 22, 28};
        same = false;
    }
    // A pose with one box stores it twice, so both entries of `box` hold valid bounds whatever the
    // cell.
    if (same) two = one;
    box[0] = {d.left + one.left, d.top + one.top, d.right - one.right, d.bottom - one.bottom};
    box[1] = {d.left + two.left, d.top + two.top, d.right - two.right, d.bottom - two.bottom};
}

bool NextSwimStep(Game& g) {
    // The test is for exactly zero, so the timer has to start at 1 or more.
    if (--g.swimStepTimer != 0) return false;
    g.swimStepTimer = 5;
    g.swimStep = (g.swimStep + 1) % 10;
    return true;
}

int SwimPose(int step) {
    return kSwimCycle[(step % 10 + 10) % 10]; // a step set from outside stays in the cycle
}

void DrawMermaid(Game& g) {
    // Called on every frame, turning or not, because it also paces the turn: one turning cell per
    // swim step, hence five frames each.
    const bool stepped = NextSwimStep(g);
    if (g.facing == g.shownFacing) {
        g.swimCell = SteadyCell(g.shownFacing, g.swimStep);
    } else if (stepped) {
        bool arrived = false;
        g.swimCell = TurnStep(g.swimCell, g.shownFacing, g.facing, arrived);
        if (arrived) {
            g.shownFacing = g.facing;
            // TurnStep's last cell was drawn for step 2, so swimming resumes from there without a
            // jump in the pose.
            g.swimStep = 2;
        }
    }
    const Rect dst =
        TruncatedRect(g.mermaidX - 37, g.mermaidY - 37, g.mermaidX - 37 + 75, g.mermaidY - 37 + 75);
    const int column = g.swimCell.column, row = g.swimCell.row;
    BltKeyed(BackBuffer, dst, SheetB8, cells::MermaidCell(column, row));
    MermaidBoxes(g.swimCell, dst, g.mermaidBox);
}

} // namespace sirelle
