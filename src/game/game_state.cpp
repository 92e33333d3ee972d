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

ProgressRecord SnapshotOf(const Game& g) {
    ProgressRecord r{};
    r.fireInterval = g.fireInterval;
    r.weapon = g.weapon;
    r.shotLife = g.shotLife;
    r.shotsPerVolley = g.shotsPerVolley;
    r.score = g.score;
    r.levelNumber = g.levelNumber;
    r.attractCharges = g.attractCharges;
    r.repelCharges = g.repelCharges;
    r.shotSpeed = g.shotSpeed;
    return r;
}

void RestoreFrom(Game& g, const ProgressRecord& r) {
    g.fireInterval = r.fireInterval;
    g.weapon = r.weapon;
    g.shotLife = r.shotLife;
    g.shotsPerVolley = r.shotsPerVolley;
    g.score = r.score;
    g.levelNumber = r.levelNumber;
    g.attractCharges = r.attractCharges;
    g.repelCharges = r.repelCharges;
    g.shotSpeed = r.shotSpeed;
}

} // namespace sirelle
