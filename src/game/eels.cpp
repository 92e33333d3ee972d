#include "game/eels.h"

#include "core/process.h"
#include "core/random.h"
#include "core/rules_math.h"
#include "game/actors.h"
#include "game/deaths.h"
#include "game/field.h"
#include "gfx/cells.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cmath>

namespace sirelle {

namespace {

constexpr int kEelDelay = 7;

int UsedSlots(const Game& g) {
    return std::clamp(g.eelCount, 0, kEelSlots);
}

// Where the eel's body lies on the screen, with its bob.
Rect Place(const Actor& e) {
    const double bob = 5 * RulesCos(e.phase);
    return TruncatedRect(e.x, e.y - 25 + bob, e.x + 143, e.y + 25 + bob);
}

// The part of the body that kills: the head end keeps the larger share.
HitRect Narrowed(const Rect& r, bool swimsRight) {
    return swimsRight ? HitRect{r.left + 5, r.top + 10, r.right - 15, r.bottom - 10}
                      : HitRect{r.left + 15, r.top + 10, r.right - 4, r.bottom - 10};
}

// Towards her height two pixels a frame, resting within two pixels of it;
// while she repels, away from it, but no further than just off the field.
void Drift(const Game& g, Actor& e) {
    if (g.repelOn) {
        if (g.mermaidY - 2 > e.y && e.y > -50) e.y -= 2;
        if (g.mermaidY + 2 < e.y && e.y < 650) e.y += 2;
    } else {
        if (g.mermaidY - 2 > e.y) e.y += 2;
        if (g.mermaidY + 2 < e.y) e.y -= 2;
    }
}

} // namespace

void SpawnEels(World& w) {
    Game& g = w.game;
    const int count = UsedSlots(g);
    for (int i = 0; i < count; ++i) {
        Actor& e = w.eels[i];
        if (e.active || Random() % 100 != 0) continue;
        e.active = 1;
        // With the other eel on the field, the new one swims against it.
        const Actor& other = w.eels[i == 0 ? 1 : 0];
        if (other.active)
            e.heading = other.heading == 0 ? 1 : 0;
        else
            e.heading = Random() % 2;
        e.x = e.heading == 0 ? -150 : 800;
        e.y = 100 + Random() % 500;
        e.frame = 0;
        e.frameDelay = e.frameTimer = kEelDelay;
        e.hitRect = HitRect{};
    }
}

void UpdateEels(World& w) {
    Game& g = w.game;
    const int count = UsedSlots(g);
    for (int i = 0; i < count; ++i) {
        Actor& e = w.eels[i];
        if (!e.active) continue;
        const bool swimsRight = e.heading == 0;
        const int frame = (e.frame % 3 + 3) % 3;
        const Rect source = cells::kEel.Cell(swimsRight ? 0 : 1, frame);
        const Rect place = Place(e);
        e.hitRect = Narrowed(place, swimsRight);
        // Bubbles stream from the tail.
        SpawnTrail(w, 1, swimsRight ? e.hitRect.left : e.hitRect.right, e.y + 5 * RulesCos(e.phase),
                   -e.vx, -e.vy, 21, 0);
        DrawSprite(place, source);
        if (--e.frameTimer <= 0) {
            e.frame = (e.frame + 1) % 3;
            e.frameTimer = kEelDelay;
        }
        e.phase += 0.05;
        if (e.phase > 6.28318) e.phase -= 6.28318;
        // Until it has passed her it sweeps her row; then it swims straight on.
        if (swimsRight) {
            e.x += 2;
            if (e.x > 800) {
                e.active = 0;
                continue;
            }
            if (e.x + 150 < g.mermaidX) Drift(g, e);
        } else {
            e.x -= 2;
            if (e.x < -150) {
                e.active = 0;
                continue;
            }
            if (g.mermaidX < e.x) Drift(g, e);
        }
        if (!g.shielded && !g.dead && TouchesHer(g, e.hitRect)) {
            KillSinking(g, Sfx::Cry);
            e.active = 0;
            Trace("Killed by eel...\n");
        }
    }
}

} // namespace sirelle
