#include "game/game_state.h"

#include <cstring>

namespace sirelle {

Game* CurrentGame = nullptr;

void NewGameState(Game& g) {
    g = Game{};
    g.levelNumber = 1;
    g.fireInterval = 30;
    g.fireCountdown = 30;
    g.shotLife = 100;
    g.shotsPerVolley = 1;
    g.shotSpeed = 2.0;
    g.mermaidX = 400;
    g.mermaidY = 400;
    g.swimStepTimer = 5;
    g.diverX = 400;
    g.diverY = -50;
    g.diverMaxSpeed = 1.0;
    g.diverFrameTimer = 8;
    g.clawX = 50;
    g.clawY = 50;
    g.waiting = 1;
    g.scoreTick = 100;
    g.levelTitleTimer = 100; // the first level's title, like every level's
    g.perfectSection = 1;
    g.modeTickCounter = 5;
    g.modeTickLength = 5;
    g.speedFactor = 1.0;
    g.ringCountdown = 3;
    g.bonusTextTimer = -20;
    g.cursorShown = 1;
    g.wonFrameTimer = 10;
    g.nameCursorFade = 82;
    g.glyphCycle = 40;
    g.backdropCountdown = 2;
    std::memset(g.nameBuffer, '-', 8);
}

namespace {

// The fields a start record shares with the game, which carry the same names
// in both: copied one way or the other.
template <typename To, typename From> void CopyStartFields(To& to, const From& from) {
    to.fireInterval = from.fireInterval;
    to.weapon = from.weapon;
    to.shotLife = from.shotLife;
    to.shotsPerVolley = from.shotsPerVolley;
    to.score = from.score;
    to.levelNumber = from.levelNumber;
    to.attractCharges = from.attractCharges;
    to.repelCharges = from.repelCharges;
    to.shotSpeed = from.shotSpeed;
}

} // namespace

ProgressRecord SnapshotOf(const Game& g) {
    ProgressRecord r{};
    CopyStartFields(r, g);
    return r;
}

void RestoreFrom(Game& g, const ProgressRecord& r) {
    CopyStartFields(g, r);
}

} // namespace sirelle
