#include "game/shots.h"

#include "audio/sound.h"
#include "core/random.h"
#include "core/rules_math.h"
#include "game/actors.h"
#include "game/bad_fish.h"
#include "game/field.h"
#include "game/floaters.h"
#include "game/scoring.h"
#include "gfx/cells.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sirelle {

namespace {

constexpr int kGroupSize = kShotSlots / 3;
constexpr double kFanSpread = 0.392698875; // each side shot, off the straight line
constexpr int kRingEvery = 3;              // volleys from one ring to the next
constexpr double kHomingTurn = 0.15;

constexpr int kWeaponNone = 0;
constexpr int kWeaponSingle = 1;
constexpr int kWeaponFan = 2;
constexpr int kWeaponHomingFan = 3;
constexpr int kWeaponRing = 4;

constexpr int kShotHoming = 1;

// The first inactive slot among `count` slots from `first` on, or -1.
int FirstFree(World& w, int first, int count) {
    count = std::clamp(count, 0, kShotSlots - first);
    for (int i = first; i < first + count; ++i)
        if (!w.shots[i].active) return i;
    return -1;
}

bool AnyActive(World& w, int first, int count) {
    count = std::clamp(count, 0, kShotSlots - first);
    for (int i = first; i < first + count; ++i)
        if (w.shots[i].active) return true;
    return false;
}

// A new shot leaves her at `angle`.
void Launch(World& w, int slot, double angle, int kind) {
    const Game& g = w.game;
    if (slot < 0) return;
    Actor& s = w.shots[slot];
    s = Actor{};
    s.x = g.mermaidX;
    s.y = g.mermaidY;
    s.life = g.shotLife;
    s.vx = RulesSin(angle) * g.shotSpeed;
    s.vy = RulesCos(angle) * g.shotSpeed;
    s.kind = kind;
    s.active = 1;
}

void FireFan(World& w, double back, int kind) {
    const Game& g = w.game;
    const FanGroups fan = FanGroupSizes(g.shotsPerVolley, g.fireInterval);
    Launch(w, FirstFree(w, 0, fan.g), back - kFanSpread, kind);
    Launch(w, FirstFree(w, kGroupSize, fan.g), back + kFanSpread, kind);
    Launch(w, FirstFree(w, 2 * kGroupSize, fan.g2), back, kind);
}

// A ring goes into the first allowed group that has no shot of its own still
// flying; each of its shots takes a random direction.
void FireRing(World& w, double along) {
    Game& g = w.game;
    if (--g.ringCountdown > 0) return;
    g.ringCountdown = kRingEvery;
    const int n = std::clamp(g.shotsPerVolley, 0, kGroupSize);
    for (int group = 0; group < RingGroupCount(g.fireInterval); ++group) {
        const int first = group * kGroupSize;
        if (AnyActive(w, first, n)) continue;
        for (int i = first; i < first + n; ++i) {
            const int r = Random() % 628;
            Launch(w, i, along + r / 100.0, 0);
        }
        return;
    }
}

// Turns the speed one step towards (tx, ty) on each axis, but not while it is
// already at the cap in that direction.
void SteerTowards(double sx, double sy, double tx, double ty, double& vx, double& vy,
                  double maxSpeed) {
    if (sx < tx && vx < maxSpeed) vx += kHomingTurn;
    if (sx > tx && vx > -maxSpeed) vx -= kHomingTurn;
    if (sy < ty && vy < maxSpeed) vy += kHomingTurn;
    if (sy > ty && vy > -maxSpeed) vy -= kHomingTurn;
}

void ShotPuff(World& w, const Actor& s) {
    AddEffect(w, 5, int(s.x), int(s.y), 5);
}

// The first bad fish the shot touches is destroyed with it. True when that
// happened.
bool HitsBadFish(World& w, Actor& s) {
    Game& g = w.game;
    for (Actor& f : w.FloaterTable) {
        if (!f.active || f.kind != kBadFish) continue;
        if (!RectsTouch(s.hitRect, f.hitRect)) continue;
        ++g.LevelStats.fishKilled;
        PlayEffect(Sfx::Burst);
        f.active = 0;
        s.active = 0;
        ShotPuff(w, s);
        AddPopup(w, int(s.x), int(s.y), 25);
        AddEffect(w, BadFishBurst(f.size), int(f.x), int(f.y + Bob(f)), 5);
        g.score += 25;
        return true;
    }
    return false;
}

// A shot that strikes the diver knocks him down to a crawl.
bool HitsDiver(World& w, Actor& s) {
    Game& g = w.game;
    if (g.levelNumber < 6) return false;
    if (!RectsTouch(s.hitRect, g.diverBoxA) && !RectsTouch(s.hitRect, g.diverBoxB)) return false;
    ++g.LevelStats.diverShots;
    PlayEffect(Sfx::DiverHit);
    s.active = 0;
    ShotPuff(w, s);
    g.diverSpeed = 0.5;
    g.score += 5;
    AddPopup(w, int(s.x), int(s.y), 5);
    return true;
}

} // namespace

FanGroups FanGroupSizes(int shotsPerVolley, int fireInterval) {
    const int n = shotsPerVolley;
    FanGroups fan{};
    if (fireInterval < 18) {
        fan.g = n / 3;
        fan.g2 = n / 3;
        if (n % 3 == 1)
            fan.g2 += 1;
        else if (n % 3 == 2)
            fan.g += 1;
    } else {
        fan.g = n / 2;
        fan.g2 = n % 2 != 0 ? 1 : 0;
    }
    return fan;
}

int RingGroupCount(int fireInterval) {
    if (fireInterval == 10) return 3;
    return fireInterval <= 18 ? 2 : 1;
}

void HomeShot(World& w, int sx, int sy, int tx, int ty, double& vx, double& vy, double maxSpeed,
              int level) {
    int best = 5000;
    const Actor* nearest = nullptr;
    for (const Actor& f : w.FloaterTable) {
        if (!f.active || f.kind != kBadFish) continue;
        const int d = std::abs(OctDistance(int(sx - f.x), int(sy - f.y)));
        if (d < best) {
            best = d;
            nearest = &f;
        }
    }
    if (level > 5 && std::abs(OctDistance(sx - tx, sy - ty)) < best) {
        SteerTowards(sx, sy, tx, ty, vx, vy, maxSpeed);
        return;
    }
    if (nearest) SteerTowards(sx, sy, nearest->x, nearest->y, vx, vy, maxSpeed);
}

void FireVolley(World& w) {
    Game& g = w.game;
    if (g.nameEntry || g.waiting) return;
    // Standing still holds the fire, except for the ring.
    const bool still = g.mermaidX == g.prevMermaidX && g.mermaidY == g.prevMermaidY;
    if (still && g.weapon != kWeaponRing) return;
    if (g.peaceful) return;
    if (--g.fireCountdown > 0) return;
    g.fireCountdown = g.fireInterval;

    // The shots fly back along her last movement.
    const double dx = g.mermaidX - g.prevMermaidX, dy = g.mermaidY - g.prevMermaidY;
    const double back = Bearing(dx, dy) + 3.141592;
    switch (g.weapon) {
    case kWeaponNone:
        break;
    case kWeaponSingle:
        Launch(w, FirstFree(w, 0, g.shotsPerVolley), back, 0);
        break;
    case kWeaponFan:
        FireFan(w, back, 0);
        break;
    case kWeaponHomingFan:
        FireFan(w, back, kShotHoming);
        break;
    case kWeaponRing:
        FireRing(w, RawBearing(dx, dy));
        break;
    default:
        break;
    }
    g.prevMermaidX = g.mermaidX;
    g.prevMermaidY = g.mermaidY;
}

void UpdateShots(World& w) {
    Game& g = w.game;
    if (g.nameEntry) return;
    const Rect source = cells::kShot.Cell();
    for (Actor& s : w.shots) {
        if (!s.active) continue;
        const Rect place = TruncatedRect(s.x - 2, s.y - 2, s.x + 3, s.y + 3);
        s.hitRect = {place.left, place.top, place.right, place.bottom};
        DrawSprite(place, source);

        s.x += s.vx;
        s.y += s.vy;
        if (s.kind == kShotHoming)
            HomeShot(w, int(s.x), int(s.y), int(g.diverX), int(g.diverY), s.vx, s.vy, g.shotSpeed,
                     g.levelNumber);

        // A shot that has ended, by age or on a fish, strikes nothing more
        // this frame.
        s.life -= 1;
        if (s.life <= 0) {
            s.active = 0;
            ShotPuff(w, s);
            continue;
        }
        if (!g.waiting && HitsBadFish(w, s)) continue;
        HitsDiver(w, s);
    }
}

} // namespace sirelle
