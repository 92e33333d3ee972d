#include "game/bad_fish.h"

#include "audio/sound.h"
#include "core/process.h"
#include "game/deaths.h"
#include "game/field.h"
#include "game/floaters.h"
#include "game/scoring.h"
#include "gfx/cells.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cmath>

namespace sirelle {

namespace {

// [size][heading][frame]
constexpr Insets kInsets[3][4][3] = {
    {{{5, 11, 3, 15}, {5, 11, 3, 18}, {5, 11, 3, 18}},
     {{3, 12, 4, 18}, {3, 12, 4, 18}, {3, 10, 4, 16}},
     {{15, 2, 15, 4}, {15, 2, 15, 4}, {15, 2, 11, 4}},
     {{17, 2, 9, 4}, {19, 2, 9, 4}, {21, 2, 9, 4}}},
    {{{5, 10, 2, 12}, {5, 9, 2, 10}, {4, 10, 4, 6}},
     {{3, 12, 4, 7}, {3, 11, 5, 10}, {2, 10, 5, 12}},
     {{10, 8, 9, 4}, {10, 8, 9, 4}, {10, 8, 9, 4}},
     {{10, 4, 9, 8}, {10, 4, 9, 8}, {10, 4, 9, 8}}},
    {{{4, 13, 1, 8}, {3, 13, 2, 6}, {4, 9, 3, 4}},
     {{3, 13, 2, 8}, {3, 13, 2, 6}, {3, 9, 2, 4}},
     {{13, 4, 10, 3}, {14, 4, 7, 3}, {6, 4, 4, 7}},
     {{13, 4, 10, 3}, {13, 4, 7, 4}, {6, 8, 3, 3}}},
};

// How far a fish's bubbles spread, by its size.
constexpr int kTrailSpread[3] = {6, 13, 14};

bool InTable(int value, int count) {
    return value >= 0 && value < count;
}

// A fish eaten by the shield or the diver bursts, worth `points`.
void Eaten(World& w, Actor& f, int points) {
    Game& g = w.game;
    ++g.LevelStats.fishKilled;
    PlayEffect(Sfx::Burst);
    g.score += points;
    AddPopup(w, int(f.x), int(f.y), points);
    f.active = 0;
    AddEffect(w, BadFishBurst(f.size), int(f.x), int(f.y + Bob(f)), 5);
}

void Draw(Actor& f) {
    const int heading = int(f.heading);
    const Rect source = cells::BadFishCell(f.size, f.frame, heading);
    const double x = f.x - 21, y = f.y - 21 + Bob(f);
    const Rect place = TruncatedRect(x, y, x + 42, y + 42);
    if (--f.frameTimer <= 0) {
        f.frame = (f.frame + 1) % 3;
        f.frameTimer = f.frameDelay;
    }
    // The rectangle already belongs to the frame about to be shown.
    f.hitRect = Shrunk(place, BadFishInsets(f.size, heading, f.frame));
    DrawSprite(place, source);
}

// Late in the game, or while she is hunted, a fish that has not yet passed
// her drifts towards her line at half its speed.
void Home(const Game& g, Actor& f) {
    if (f.heading < 2) {
        const bool ahead =
            (f.vx > 0 && f.hitRect.right < g.mermaidX) || (f.vx < 0 && f.hitRect.left > g.mermaidX);
        if (!ahead) return;
        if (g.mermaidY - 1 > f.y)
            f.y += std::fabs(f.vx) / 2;
        else if (g.mermaidY + 1 < f.y)
            f.y -= std::fabs(f.vx) / 2;
    } else {
        const bool ahead =
            (f.vy > 0 && f.hitRect.bottom < g.mermaidY) || (f.vy < 0 && f.hitRect.top > g.mermaidY);
        if (!ahead) return;
        if (g.mermaidX - 1 > f.x)
            f.x += std::fabs(f.vy) / 2;
        else if (g.mermaidX + 1 < f.x)
            f.x -= std::fabs(f.vy) / 2;
    }
}

} // namespace

int BadFishBurst(int size) {
    return 2 + std::clamp(size, 0, 2);
}

Insets BadFishInsets(int size, int heading, int frame) {
    if (!InTable(size, 3) || !InTable(heading, 4) || !InTable(frame, 3)) return {};
    return kInsets[size][heading][frame];
}

void UpdateBadFish(World& w) {
    Game& g = w.game;
    for (Actor& f : w.FloaterTable) {
        if (!f.active || f.kind != kBadFish) continue;
        Draw(f);
        f.x += f.vx * g.speedFactor;
        f.y += f.vy * g.speedFactor;
        f.phase += 0.05;
        if (g.levelNumber >= 35 || g.hunted) Home(g, f);
        // While she repels them a fish jumps straight away from her.
        if (!g.waiting && g.repelOn) JumpAwayFrom(f, g.mermaidX, g.mermaidY);
        if (InTable(f.size, 3))
            SpawnTrail(w, 1, f.x, f.y + Bob(f), -f.vx, -f.vy, kTrailSpread[f.size], 0);
        if (f.phase > 6.28318) f.phase -= 6.28318;
        if (OutsideField(f)) {
            ++g.LevelStats.badFishEscaped;
            f.active = 0;
            continue;
        }
        // A touch kills her, unless she is shielded: then the fish dies.
        if (!g.waiting && !g.dead && TouchesHer(g, f.hitRect)) {
            if (!g.shielded) {
                Trace("Killed by bad: i = %d, size = %d, dir = %d, frame = %d\n",
                      int(&f - w.FloaterTable), f.size, int(f.heading), f.frame);
                KillSinking(g, Sfx::Cry);
            } else {
                Eaten(w, f, 4 * g.levelNumber);
                continue;
            }
        }
        // The diver eats what he touches, and is slowed by the meal.
        if (g.levelNumber > 5 &&
            (RectsTouch(f.hitRect, g.diverBoxA) || RectsTouch(f.hitRect, g.diverBoxB))) {
            Eaten(w, f, 3 * g.levelNumber);
            g.diverSpeed = 0.5;
        }
    }
}

} // namespace sirelle
