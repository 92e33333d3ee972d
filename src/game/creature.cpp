#include "game/creature.h"

#include "audio/sound.h"
#include "core/random.h"
#include "core/rules_math.h"
#include "data/settings.h"
#include "game/deaths.h"
#include "game/field.h"
#include "game/tuning.h"
#include "gfx/cells.h"
#include "gfx/surface.h"

#include <cmath>

namespace sirelle {

namespace {

constexpr Rect kBody = cells::kCreatureBody.Cell();
constexpr Rect kTopClaw = cells::kCreatureTopClaw.Cell();
constexpr Rect kLeftClaw = cells::kCreatureLeftClaw.Cell();
constexpr Rect kVerticalArm = cells::kCreatureVerticalArm.Cell();
constexpr Rect kHorizontalArm = cells::kCreatureHorizontalArm.Cell();

// Arm segments overlap by a pixel, every 34.
constexpr int kArmStep = 34;

// The corner she is dragged into.
constexpr double kLairX = 60, kLairY = 60;

void DrawBody(int left, int top) {
    DrawSprite({left, top, left + 139, top + 148}, kBody);
}

// The first segment of an arm ending at `end`: at least one whole step
// beyond the wall, so the arm always reaches it.
int ArmStart(int end) {
    return end - (end / kArmStep + 2) * kArmStep;
}

// The creature has her: its arms reach out of both walls to the claws that
// hold her, its body slides out of hiding, and she is pulled to the corner.
void DrawDragging(Game& g) {
    const int x = int(g.deathX), y = int(g.deathY);
    const double t = g.waveClock;
    DrawSprite({x - 10, y - 35, x + 9, y + 15}, kTopClaw);
    const int a = y - 66;
    for (int top = ArmStart(a); top <= a; top += kArmStep)
        DrawSprite({x - 12, top, x + 2, top + 35}, kVerticalArm);
    DrawSunkBody(x, y);
    DrawSprite({x - 60, y - 13, x - 1, y + 13}, kLeftClaw);
    const int b = x - 91;
    for (int left = ArmStart(b); left <= b; left += kArmStep)
        DrawSprite({left, y - 11, left + 35, y + 3}, kHorizontalArm);
    DrawBody(g.creatureX + int(3 * RulesSin(t * 0.5)), g.creatureY + int(3 * RulesCos(t)));
    if (g.creatureX < -50) ++g.creatureX;
    if (g.creatureY < -70) ++g.creatureY;
    const double heading = Bearing(kLairX - g.deathX, kLairY - g.deathY);
    g.deathX += 3 * RulesSin(heading);
    g.deathY += 3 * RulesCos(heading);
    // Now and then a cry from the corner.
    if (g.deathX > kLairX - 5 && g.deathX < kLairX + 5 && g.deathY > kLairY - 5 &&
        g.deathY < kLairY + 5 && Random() % 100 == 0)
        PlayEffect(Sfx::Cry);
}

// Only the claws and the lower right of the body show, bobbing gently.
void DrawLurking(Game& g) {
    const double t = g.waveClock;
    const int clawY = int(g.clawY - 13), clawX = int(g.clawX - 10);
    DrawSprite({-24, clawY, 35, int(g.clawY - 13 + 26)}, kLeftClaw);
    DrawSprite({clawX, -15, int(g.clawX - 10 + 19), 35}, kTopClaw);
    g.creatureX = int(2 * RulesSin(t * 0.5)) - 90;
    g.creatureY = int(2 * RulesCos(t)) - 110;
    DrawBody(g.creatureX, g.creatureY);
}

} // namespace

void ClawCatchTest(World& w) {
    Game& g = w.game;
    if (g.levelNumber <= 15 || g.nameEntry || g.cleared || g.shielded || g.dead) return;
    const double r = clawReach[w.difficulty];
    const double mx = g.mermaidX, my = g.mermaidY;
    if (mx - r < g.clawX && g.clawX < mx + r && my - r < g.clawY && g.clawY < my + r) {
        g.caught = 1;
        g.deathX = mx;
        g.deathY = my;
        g.dead = 1;
        PlayEffect(Sfx::ClawsCatch);
    }
}

void DrawCreature(Game& g) {
    if (g.caught)
        DrawDragging(g);
    else if (g.levelNumber > 15 && !g.nameEntry && !g.cleared)
        DrawLurking(g);
}

} // namespace sirelle
