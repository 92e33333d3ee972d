#include "game/level_setup.h"

#include "audio/sound.h"
#include "core/process.h"
#include "core/random.h"
#include "game/field.h"
#include "game/scoring.h"
#include "game/tuning.h"
#include "gfx/cells.h"
#include "gfx/surface.h"

#include <cmath>

namespace sirelle {

namespace {

template <int N> void Clear(Actor (&table)[N]) {
    for (Actor& a : table) a = Actor{};
}

// So many refused spots in a row mean the field has no room left: the coin
// stays out. Twenty coins never come near it.
constexpr long kTreasureDrawLimit = 100000;

// A coin drops from above the field to a resting spot of its own: no two
// spots within 80 pixels both across and down. Every lower slot counts,
// whether its coin is still there or not.
void PlaceTreasure(World& w, int i) {
    Actor& coin = w.treasure[i];
    coin.active = 1;
    for (long draw = 0;; ++draw) {
        if (draw == kTreasureDrawLimit) {
            coin.active = 0;
            return;
        }
        coin.x = 100 + Random() % 600;
        coin.vy = 100 + Random() % 400; // where it comes to rest
        coin.y = -150 + Random() % 100;
        coin.frame = 0;
        coin.frameDelay = coin.frameTimer = 6;
        bool refused = false;
        for (int j = 0; j < i && !refused; ++j)
            refused = std::fabs(coin.x - w.treasure[j].x) <= 80 &&
                      std::fabs(coin.vy - w.treasure[j].vy) <= 80;
        if (!refused) break;
    }
    Trace("New coin %d at (%f, %f)\n", i, coin.x, coin.vy);
}

// Plants stand at least 30 pixels apart; one that finds no room in 100 tries
// stays out.
void PlacePlant(World& w, int i) {
    Actor& plant = w.plants[i];
    plant.active = 1;
    bool placed = false;
    for (int attempt = 0; attempt < 100 && !placed; ++attempt) {
        plant.x = 50 + Random() % 700;
        plant.y = 590;
        placed = true;
        for (int j = 0; j < i && placed; ++j) placed = std::fabs(plant.x - w.plants[j].x) > 30;
    }
    if (!placed) plant.active = 0;
    plant.vy = 0;
}

} // namespace

void SetUpLevel(World& w, int levelNumber) {
    Game& g = w.game;
    const int d = w.difficulty;
    g.diverX = 400;
    g.diverY = -50;
    Trace("Setting x to %f and y to %f\n", g.diverX, g.diverY);
    g.treasureCount = treasureCountTable[levelNumber];
    g.plantCount = plantCountTable[d][levelNumber];
    g.eelCount = eelCountTable[d][levelNumber];
    Clear(w.treasure);
    Clear(w.shots);
    Clear(w.FloaterTable);
    Clear(w.plants);
    Clear(w.popups);
    Clear(w.effects);
    Clear(w.particles);
    Clear(w.eels);
    g.LevelStats = LevelStatistics{};
    Trace("Generating %d coins\n", g.treasureCount);
    for (int i = 0; i < g.treasureCount; ++i) PlaceTreasure(w, i);
    for (int i = 0; i < g.plantCount; ++i) PlacePlant(w, i);
}

void CallOffHunters(Game& g) {
    g.clawX = g.clawY = 50;
    g.diverSpeed = 0;
    g.diverMaxSpeed = 1.0;
}

void RefillTreasure(World& w, int n) {
    Game& g = w.game;
    g.treasureCount = kTreasureSlots;
    for (int i = 0; i < kTreasureSlots && n > 0; ++i) {
        if (w.treasure[i].active) continue;
        PlaceTreasure(w, i);
        --n;
    }
}

void UpdateTreasure(World& w) {
    Game& g = w.game;
    for (int i = 0; i < g.treasureCount && i < kTreasureSlots; ++i) {
        Actor& coin = w.treasure[i];
        if (!coin.active) continue;
        const Rect source = cells::kTreasure.Cell(0, coin.frame);
        const Rect place = TruncatedRect(coin.x - 10, coin.y - 22, coin.x + 10, coin.y + 22);
        coin.hitRect = {int(coin.x - 9), int(coin.y - 9), int(coin.x + 8), int(coin.y + 9)};
        DrawSprite(place, source);

        // It sinks fast at first, slows down, and lands exactly at rest.
        const double rest = coin.vy;
        if (rest > coin.y) {
            double step = (rest - coin.y) / 30;
            if (step < 1) step = 1;
            coin.y += step;
            if (coin.y > rest) coin.y = rest;
        }
        if (--coin.frameTimer <= 0) {
            coin.frame = (coin.frame + 1) % 4;
            coin.frameTimer = 6;
        }

        if (g.waiting || g.levelNumber <= 5) continue;
        if (!RectsTouch(coin.hitRect, g.diverBoxA) && !RectsTouch(coin.hitRect, g.diverBoxB))
            continue;
        ++g.LevelStats.treasureLost;
        PlayEffect(Sfx::TreasureLost);
        coin.active = 0;
        int32_t kept = g.score - 10 * g.levelNumber;
        if (kept < 0) kept = 0;
        AddPopup(w, int(coin.x), int(coin.y), kept - g.score);
        g.score = kept;
        g.diverMaxSpeed += diverSpeedGain[w.difficulty];
        if (g.diverMaxSpeed > 15) g.diverMaxSpeed = 15;
    }
}

} // namespace sirelle
