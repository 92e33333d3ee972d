#include "game/plants.h"

#include "audio/sound.h"
#include "core/process.h"
#include "core/rules_math.h"
#include "data/settings.h"
#include "game/actors.h"
#include "game/deaths.h"
#include "game/field.h"
#include "game/tuning.h"
#include "gfx/cells.h"
#include "gfx/display.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cmath>

namespace sirelle {

namespace {

// The stalk's two segment styles stand four pixels apart sideways.
constexpr Rect kSegmentA = cells::kPlantSegment.Cell(0);
constexpr Rect kSegmentB = cells::kPlantSegment.Cell(1);

// The stalk from its foot up to its tip, swaying with the waves.
void DrawStalk(const Game& g, const Actor& plant, bool startWithA) {
    const double h = plant.vy;
    bool a = startWithA;
    for (double s = -5; s < h + 5; s += 5, a = !a) {
        const double w = 2 * RulesCos(s * 3.141592654 / 180 + g.waveClock);
        const double left = a ? plant.x - 9 + w : plant.x - 5 + w;
        const double right = a ? plant.x + w : plant.x + 4 + w;
        const Rect place = TruncatedRect(left, plant.y - s, right, plant.y - s + 7);
        BltKeyed(BackBuffer, place, SheetB8, a ? kSegmentA : kSegmentB);
    }
}

void CatchHer(Game& g, const Actor& plant) {
    Trace("Killed by plant...\n");
    g.dead = 1;
    g.deathX = plant.x;
    g.deathY = g.mermaidY;
    g.swimStep = 0;
    g.plantDrag = 1;
    g.plantSinkFree = plant.vy == 0 ? 1 : 0;
    PlayEffect(Sfx::PlantKill);
}

// While she stays above its tip and within reach it grows into her; within
// reach it holds; otherwise (and always while she repels, or once she is
// dead) it retracts, dragging a held body down with it.
void GrowOrRetract(World& w, Actor& plant) {
    Game& g = w.game;
    double& h = plant.vy;
    const double step = 3 * clawSpeed[w.difficulty];
    const double x = plant.x, mx = g.mermaidX;
    const bool grows = !g.dead && !g.waiting && x - kPlantReach < mx && mx < x + kPlantReach &&
                       plant.y - h > g.mermaidY && !g.repelOn;
    if (grows) {
        h += step;
        return;
    }
    const bool holds = !g.dead && x - kPlantReach <= mx && mx <= x + kPlantReach && !g.repelOn;
    if (h == 0 || holds) return;
    h -= g.dead ? 10 : step;
    if (g.plantDrag) g.deathY += 10;
    if (h < 0) h = 0;
    if (g.plantDrag) g.plantSinkFree = 1;
}

} // namespace

void UpdatePlants(World& w) {
    Game& g = w.game;
    const int count = std::clamp(g.plantCount, 0, kPlantSlots);
    for (int i = 0; i < count; ++i) {
        Actor& plant = w.plants[i];
        if (!plant.active) continue;
        const double h = plant.vy;
        plant.hitRect = {int(plant.x - 9), int(plant.y - h), int(plant.x + 4), int(plant.y + 10)};
        DrawStalk(g, plant, i % 2 == 1);
        if (!g.shielded && !g.dead && TouchesHer(g, plant.hitRect)) CatchHer(g, plant);
        GrowOrRetract(w, plant);
    }
}

} // namespace sirelle
