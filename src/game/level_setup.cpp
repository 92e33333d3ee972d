#include "game/level_setup.h"

#include "core/process.h"
#include "core/random.h"
#include "game/tuning.h"

#include <cmath>

namespace sirelle {

namespace {

template <int N> void Clear(Actor (&table)[N]) {
    for (Actor& a : table) a = Actor{};
}

// A coin drops from above the field to a resting spot of its own: no two
// spots within 80 pixels both across and down.
void PlaceTreasure(int i) {
    Actor& coin = treasure[i];
    coin.active = 1;
    for (;;) {
        coin.x = 100 + Random() % 600;
        coin.vy = 100 + Random() % 400; // where it comes to rest
        coin.y = -150 + Random() % 100;
        coin.frame = 0;
        coin.frameDelay = coin.frameTimer = 6;
        bool refused = false;
        for (int j = 0; j < i && !refused; ++j)
            refused = std::fabs(coin.x - treasure[j].x) <= 80 &&
                      std::fabs(coin.vy - treasure[j].vy) <= 80;
        if (!refused) break;
    }
    Trace("New coin %d at (%f, %f)\n", i, coin.x, coin.vy);
}

// Plants stand at least 30 pixels apart; one that finds no room in 100 tries
// stays out.
void PlacePlant(int i) {
    Actor& plant = plants[i];
    plant.active = 1;
    bool placed = false;
    for (int attempt = 0; attempt < 100 && !placed; ++attempt) {
        plant.x = 50 + Random() % 700;
        plant.y = 590;
        placed = true;
        for (int j = 0; j < i && placed; ++j) placed = std::fabs(plant.x - plants[j].x) > 30;
    }
    if (!placed) plant.active = 0;
    plant.vy = 0;
}

} // namespace

void SetUpLevel(Game& g, int levelNumber) {
    const int d = CurrentDifficulty;
    g.diverX = 400;
    g.diverY = -50;
    Trace("Setting x to %f and y to %f\n", g.diverX, g.diverY);
    g.treasureCount = treasureCountTable[levelNumber];
    g.plantCount = plantCountTable[d][levelNumber];
    g.eelCount = eelCountTable[d][levelNumber];
    Clear(treasure);
    Clear(shots);
    Clear(FloaterTable);
    Clear(plants);
    Clear(popups);
    Clear(effects);
    Clear(particles);
    Clear(eels);
    Trace("Generating %d coins\n", g.treasureCount);
    for (int i = 0; i < g.treasureCount; ++i) PlaceTreasure(i);
    for (int i = 0; i < g.plantCount; ++i) PlacePlant(i);
}

} // namespace sirelle
