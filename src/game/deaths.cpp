#include "game/deaths.h"

#include "audio/sound.h"
#include "core/process.h"
#include "game/field.h"
#include "game/mermaid.h"
#include "gfx/cells.h"
#include "gfx/surface.h"

namespace sirelle {

namespace {

// The body comes to rest with its head at the sea floor.
constexpr double kFloorY = 630;

void DrawCell(const Rect& source, int left, int top) {
    DrawSprite({left, top, left + source.right - source.left, top + source.bottom - source.top},
               source);
}

} // namespace

bool TouchesHer(const Game& g, const HitRect& r) {
    return RectsTouch(r, g.mermaidBox[0]) || RectsTouch(r, g.mermaidBox[1]);
}

void KillSinking(Game& g, Sfx sound) {
    g.dead = 1;
    g.deathX = g.mermaidX;
    g.deathY = g.mermaidY;
    g.sinking = 1;
    PlayEffect(sound);
}

void DrawSunkBody(int x, int y) {
    DrawCell(cells::kSinkingBody.Cell(), x - 20, y - 23);
}

void DiverKillTest(Game& g) {
    if (g.shielded || g.waiting || g.nameEntry || g.dead || g.levelNumber <= 5) return;
    if (!TouchesHer(g, g.diverBoxA) && !TouchesHer(g, g.diverBoxB)) return;
    Trace("Killed by diver...\n");
    KillSinking(g, Sfx::DiverKill);
}

void DrawPlantDrag(Game& g) {
    if (!g.plantDrag) return;
    // The held body keeps swimming in the stalk's grip; once the plant has
    // let go it sinks a little with every stroke.
    if (NextSwimStep(g) && g.plantSinkFree && g.deathY < kFloorY) g.deathY += 2;
    DrawCell(cells::PlantHeldCell(SwimPose(g.swimStep)), int(g.deathX) - 19, int(g.deathY) - 34);
}

void DrawSinking(Game& g) {
    if (!g.sinking) return;
    DrawSunkBody(int(g.deathX), int(g.deathY));
    if (g.deathY < kFloorY) g.deathY += 2;
}

} // namespace sirelle
