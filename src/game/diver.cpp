#include "game/diver.h"

#include "core/process.h"
#include "core/rules_math.h"
#include "game/actors.h"
#include "game/field.h"
#include "gfx/cells.h"
#include "gfx/surface.h"

#include <cmath>

namespace sirelle {

namespace {

constexpr double kLure = 0.4;          // a coin must be this much nearer than she is
constexpr double kAcceleration = 0.03; // per frame, up to his top speed
constexpr int kTurnFrames = 5;         // frames against his facing before he turns
constexpr int kAnimationStep = 8;      // frames per animation frame

double Distance(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

// One correction a frame keeps him within reach of the field; each is
// traced, as it means he got stuck chasing something out there.
void KeepNearField(Game& g, double dx, double dy, double a) {
    if (g.diverX < -100) {
        g.diverX = -100;
        Trace("Stuck left: (%f, %f), dx: %f, dy: %f, v: %f, l: %f, %%lmax: %f\n", g.diverX,
              g.diverY, dx, dy, a, g.diverSpeed, g.diverMaxSpeed);
    } else if (g.diverX > 900) {
        g.diverX = 900;
        Trace("Stuck right: (%f, %f), dx: %f, dy: %f, v: %f, l: %f, %%lmax: %f\n", g.diverX,
              g.diverY, dx, dy, a, g.diverSpeed, g.diverMaxSpeed);
    } else if (g.diverY < -200) {
        g.diverY = -200;
        Trace("Stuck up: (%f, %f), dx: %f, dy: %f, v: %f, l: %f, %%lmax: %f\n", g.diverX, g.diverY,
              dx, dy, a, g.diverSpeed, g.diverMaxSpeed);
    } else if (g.diverY > 700) {
        g.diverY = 700;
        Trace("Stuck down: (%f, %f), dx: %f, dy: %f, v: %f, l: %f, %%lmax: %f\n", g.diverX,
              g.diverY, dx, dy, a, g.diverSpeed, g.diverMaxSpeed);
    }
}

// He turns only after swimming against his facing for a few frames.
void UpdateFacing(Game& g, double h) {
    if (h > 0 && g.diverFacing == 1) {
        g.turnLeftCount = 0;
        if (++g.turnRightCount >= kTurnFrames) {
            g.turnRightCount = 0;
            g.diverFacing = 0;
        }
    } else if (h < 0 && g.diverFacing == 0) {
        g.turnRightCount = 0;
        if (++g.turnLeftCount >= kTurnFrames) {
            g.turnLeftCount = 0;
            g.diverFacing = 1;
        }
    }
}

} // namespace

void MoveDiver(World& w) {
    Game& g = w.game;
    if (g.nameEntry) return;

    // He hunts her, unless a coin lies much nearer; while the bomb still
    // carries him backwards he has no eye for coins.
    double tx = g.mermaidX, ty = g.mermaidY;
    double best = kLure * Distance(g.mermaidX - g.diverX, g.mermaidY - g.diverY);
    if (g.diverSpeed >= 0) {
        for (const Actor& coin : w.treasure) {
            if (!coin.active) continue;
            const double dc = Distance(coin.x - g.diverX, coin.y - g.diverY);
            if (dc < best) {
                tx = coin.x;
                ty = coin.y;
                best = dc;
            }
        }
    }

    if (g.mermaidX == g.diverX || g.levelNumber <= 5) return;
    if (g.waiting && !g.gameWon) return;

    const double dx = tx - g.diverX, dy = ty - g.diverY;
    const double a = Bearing(dx, dy);
    if (Distance(dx, dy) > g.diverSpeed) g.diverSpeed += kAcceleration;
    if (g.diverSpeed > g.diverMaxSpeed) g.diverSpeed = g.diverMaxSpeed;

    if (g.gameWon) {
        g.diverY -= 2; // the game is won: he gives up and swims away
    } else {
        const double s = g.repelOn ? -1 : 1;
        g.diverX += RulesSin(a) * g.diverSpeed * s;
        g.diverY += RulesCos(a) * g.diverSpeed * s;
    }
    KeepNearField(g, dx, dy, a);

    SpawnBurst(w, 1, g.diverX, g.diverY, RulesSin(a) * g.diverSpeed, RulesCos(a) * g.diverSpeed);
    UpdateFacing(g, RulesSin(a) * g.diverSpeed);
}

void DrawDiver(Game& g) {
    if (g.nameEntry || g.levelNumber < 6) return;
    const Rect source = cells::kDiver.Cell(g.diverFacing, g.diverFrame);
    const int left = int(g.diverX - 27), top = int(g.diverY - 28);
    const Rect place{left, top, left + 57, top + 59};

    // His head and his legs; the sprite faces the way he swims.
    const int L = place.left, T = place.top, R = place.right, B = place.bottom;
    if (g.diverFacing == 1) {
        g.diverBoxA = {L + 5, T + 2, R - 23, B - 18};
        g.diverBoxB = {L + 32, T + 34, R - 3, B - 8};
    } else {
        g.diverBoxA = {L + 22, T + 2, R - 6, B - 18};
        g.diverBoxB = {L + 3, T + 34, R - 32, B - 8};
    }

    DrawSprite(place, source);

    if (--g.diverFrameTimer <= 0) {
        g.diverFrameTimer = kAnimationStep;
        g.diverFrame = (g.diverFrame + 1) % 3;
    }
}

} // namespace sirelle
