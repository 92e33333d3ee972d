#include "game/field.h"

#include "core/random.h"
#include "core/rules_math.h"
#include "data/settings.h"
#include "gfx/cells.h"
#include "gfx/display.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sirelle {

namespace {

constexpr double kDegree = 3.141592654 / 180;

bool Within(int v, int low, int high) {
    return v >= low && v <= high;
}

// The cosines of the plasma's fixed terms: 0..39 degrees for the columns,
// 0..29 for the rows.
struct FixedCosines {
    double value[40];
    FixedCosines() {
        for (int i = 0; i < 40; ++i) value[i] = RulesCos(i * kDegree);
    }
};

void DrawPlasma(Game& g) {
    static const FixedCosines fixed;
    double* h = g.backdropPhase;
    // Each term is worked out once per column or row, then summed for every
    // cell in the order the colours are defined by.
    double p1[40], p2[40], p3[30], p4[30];
    for (int k = 0; k < 40; ++k) {
        p1[k] = RulesCos((h[0] + 8 * k) * kDegree);
        p2[k] = RulesCos((h[1] + 6 * k) * kDegree);
    }
    for (int r = 0; r < 30; ++r) {
        p3[r] = RulesCos((h[2] + 8 * r) * kDegree);
        p4[r] = RulesCos((h[3] + 10 * r) * kDegree);
    }
    for (int r = 0; r < 30; ++r) {
        for (int k = 0; k < 40; ++k) {
            const double v = p1[k] + p2[k] + p3[r] + p4[r] + fixed.value[r] + fixed.value[k];
            const double s = (v + 15) * 7;
            const int blue = s > 255 ? 255 : int(s);
            const int green = s > 70 ? 70 : int(s);
            FillRect(20 * k, 20 * r, 20 * k + 20, 20 * r + 20, MakeColour(0, green, blue),
                     BackBuffer);
        }
    }
    if (--g.backdropCountdown == 0) {
        g.backdropCountdown = 2;
        h[0] -= 8;
        h[2] += 8;
        h[0] += Random() % 4;
        h[1] += Random() % 6;
        h[2] += Random() % 4;
        h[3] -= Random() % 6;
    }
}

} // namespace

int RectsTouch(const HitRect& a, const HitRect& b) {
    if ((a.left == 0 && a.right == 0) || (b.left == 0 && b.right == 0)) return 0;
    if ((Within(a.left, b.left, b.right) || Within(a.right, b.left, b.right)) &&
        (Within(a.top, b.top, b.bottom) || Within(a.bottom, b.top, b.bottom)))
        return 1;
    if ((Within(b.left, a.left, a.right) || Within(b.right, a.left, a.right)) &&
        (Within(b.top, a.top, a.bottom) || Within(b.bottom, a.top, a.bottom)))
        return 1;
    return 0;
}

namespace {

// Up to n particles in the first free slots, each set up by `start`;
// nothing while bubbles are off.
template <typename Start> void SpawnParticles(World& w, int n, Start start) {
    if (!Settings.optBubbles) return;
    int made = 0;
    for (Actor& p : w.particles) {
        if (made >= n) break;
        if (p.active) continue;
        p.active = 1;
        start(p);
        ++made;
    }
}

} // namespace

void SpawnTrail(World& w, int n, double x, double y, double vx, double vy, int spread,
                int longLife) {
    SpawnParticles(w, n, [&](Actor& p) {
        p.vx = (10 + Random() % 30) / 100.0 * vx;
        p.vy = (10 + Random() % 30) / 100.0 * vy * 0.03;
        const int e = Random() % (2 * spread + 1);
        const int f = Random() % (2 * spread + 1);
        p.x = x - spread + e + spread * vx / 2;
        p.y = y - spread + f + spread * vy / 2;
        p.life = longLife ? 150 + Random() % 150 : 20 + Random() % 30;
    });
}

void SpawnBurst(World& w, int n, double x, double y, double vx, double vy) {
    SpawnParticles(w, n, [&](Actor& p) {
        p.vx = (10 + Random() % 30) / 100.0 * vx;
        p.vy = (10 + Random() % 30) / 100.0 * vy;
        p.x = x;
        p.y = y;
        p.life = 30 + Random() % 100;
    });
}

void DrawBackdrop(Game& g) {
    if (Settings.optBackground)
        DrawPlasma(g);
    else
        FillRect(0, 0, kFrameWidth, kFrameHeight, kFlatSea, BackBuffer);
    // The sea floor, its rows swaying with the waves; the open water of the
    // picture is keyed out so the sea shows through. It lies on its sheet
    // where it is drawn, with room to sway on either side.
    const cells::Group& floor = cells::kSeaFloor;
    if (Settings.optWaves) {
        for (int y = floor.y; y < floor.y + floor.h; ++y) {
            const int w = int(3 * RulesCos(y / 15.0 + g.waveClock / 3));
            const int left = floor.x + 5 + w;
            BltKeyed(BackBuffer, {0, y, kFrameWidth, y + 1}, SheetB6,
                     {left, y, left + kFrameWidth, y + 1});
        }
    } else {
        const Rect view{floor.x, floor.y, floor.x + kFrameWidth, floor.y + floor.h};
        BltKeyed(BackBuffer, view, SheetB6, view);
    }
}

void UpdatePopups(World& w) {
    for (int slot = 0; slot < kPopupSlots; ++slot) {
        Actor& p = w.popups[slot];
        if (!p.active) continue;
        DrawNumber(w, slot, p.size);
        p.y -= 1;
        p.life -= 1;
        if (p.life == 0) p = Actor{};
    }
}

void DrawNumber(World& w, int slot, int value) {
    const Actor& p = w.popups[slot];
    const int64_t magnitude = std::llabs(int64_t(value));
    int digits = 1;
    int64_t power = 1;
    while (magnitude / power >= 10) {
        power *= 10;
        ++digits;
    }
    const int row = value >= 0 ? 0 : 1;
    Rect dst = TruncatedRect(p.x - 5 * digits, p.y - 13, p.x - 5 * digits + 10, p.y);
    for (; power > 0; power /= 10) {
        const int digit = int(magnitude / power % 10);
        const Rect src = cells::kPopupDigits.Cell(digit, row);
        // The correction stays with the digits that follow.
        SpritePlace(dst, src);
        BltKeyed(BackBuffer, dst, SheetB9, src);
        dst.left += 10;
        dst.right += 10;
    }
}

namespace {

struct EffectLook {
    Surface* const* sheet;
    const cells::Group* frames; // one cell per frame
    int dx, dy;                 // drawn at (x - dx, y - dy)
};

const EffectLook kEffectLooks[6] = {
    {&SheetB8, &cells::kPickupEffect, 15, 18},    // a caught pick-up
    {&SheetB8, &cells::kCoinEffect, 10, 12},      // a caught coin, a cleared glyph
    {&SheetB6, &cells::kFishBurstSmall, 9, 8},    // a small bad fish bursting
    {&SheetB6, &cells::kFishBurstMedium, 17, 14}, // a middle-sized one
    {&SheetB6, &cells::kFishBurstLarge, 15, 14},  // a big one
    {&SheetB8, &cells::kShotSpark, 4, 5},         // a shot's hit
};

} // namespace

void AddEffect(World& w, int kind, int x, int y, int delay) {
    for (Actor& e : w.effects) {
        if (e.active) continue;
        e.active = 1;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.frame = 0;
        e.frameDelay = delay;
        e.frameTimer = delay;
        return;
    }
}

void DrawEffects(World& w, int firstKind, int lastKind) {
    for (Actor& e : w.effects) {
        if (!e.active || e.kind < firstKind || e.kind > lastKind) continue;
        if (e.kind < 0 || e.kind > 5) continue; // no look: nothing to draw or run
        const EffectLook& look = kEffectLooks[e.kind];
        const int left = int(e.x - look.dx), top = int(e.y - look.dy);
        const cells::Group& frames = *look.frames;
        const Rect dst{left, top, left + frames.w, top + frames.h};
        DrawSprite(dst, frames.Cell(e.frame), *look.sheet);
        if (--e.frameTimer == 0) {
            ++e.frame;
            e.frameTimer = e.frameDelay;
            if (e.frame >= look.frames->cols) e = Actor{};
        }
    }
}

void UpdateParticles(World& w) {
    if (!Settings.optBubbles) return;
    for (Actor& p : w.particles) {
        if (!p.active) continue;
        const int r1 = Random() % 100;
        const int r2 = Random() % 50;
        const int x = int(p.x), y = int(p.y);
        FillRect(x, y, x + 1, y + 1, MakeColour(30, 75 + r2, 125 + r1), BackBuffer);
        p.x += p.vx;
        p.y += p.vy;
        p.vy -= 0.005;
        p.life -= 1;
        if (p.life == 0) p = Actor{};
    }
}

void SpritePlace(Rect& dst, const Rect& src) {
    if (dst.left <= 0 && dst.right - dst.left < src.right - src.left) dst.left -= 1;
    if (dst.top <= 0 && dst.bottom - dst.top < src.bottom - src.top) dst.top -= 1;
}

void DrawSprite(Rect dst, const Rect& src, const Surface* sheet) {
    SpritePlace(dst, src);
    BltKeyed(BackBuffer, dst, sheet ? sheet : SheetB8, src);
}

void AdvanceWaveClock(Game& g) {
    g.waveClock += 0.1;
    if (g.waveClock > 200000) g.waveClock = 0;
}

namespace {

// The bearing from the actor to (x, y) in the game's own measure, and the
// jump a distance gives.
void Jump(Actor& a, double x, double y, double turn) {
    const double dx = x - a.x, dy = y - a.y;
    const double bearing = Bearing(dx, dy);
    double dist = std::sqrt(dx * dx + dy * dy);
    if (dist < 0.001) dist = 0.001;
    a.x += RulesSin(bearing + turn) * 200 / dist;
    a.y += RulesCos(bearing + turn) * 200 / dist;
}

} // namespace

int OctDistance(int a, int b) {
    a = std::abs(a);
    b = std::abs(b);
    const int m = std::min(a, b);
    return a + b - (m >> 1) - (m >> 2) + (m >> 4);
}

void JumpTowards(Actor& a, double x, double y) {
    Jump(a, x, y, 0);
}

void JumpAwayFrom(Actor& a, double x, double y) {
    Jump(a, x, y, 3.141592);
}

} // namespace sirelle
