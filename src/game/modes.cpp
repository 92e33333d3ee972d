/*
 * Keeps the flags and the speed factor of the timed modes, all run by one clock. StartMode and
 * StartChargedMode set them and restart that clock, TickModes counts it down, and EndModes clears
 * them together. The bomb and the sweeps it uses empty the field and pay points, leaving the modes
 * alone.
 */
#include "game/modes.h"

#include "audio/sound.h"
#include "game/actors.h"
#include "game/bad_fish.h"
#include "game/field.h"
#include "game/scoring.h"

#include <cstring>

namespace sirelle {

namespace {

// The copy stops one byte short of the array, so the cleared last byte ends even a word that is
// too long.
void SetModeWord(Game& g, const char* word) {
    std::memset(g.modeWord, 0, sizeof g.modeWord);
    std::strncpy(g.modeWord, word, sizeof g.modeWord - 1);
}

// A mode starts: the clock runs its full length and the word appears.
void BeginMode(Game& g, const char* word) {
    g.modeActive = 1;
    g.modeTimer = kModeTicks;
    SetModeWord(g, word);
    g.modeTextTimer = 80;
}

} // namespace

// Pick-up modes can overlap: "hunted" caught while "shielded" sets both flags, restarts the clock
// for both, and shows the newer word. Faster and slower share speedFactor, so the later one wins.
void StartMode(Game& g, PickupMode mode) {
    if (g.attractOn || g.repelOn) return;
    const char* word = nullptr;
    switch (mode) {
    case PickupMode::Faster:
        g.speedFactor = 1.5;
        word = "faster";
        break;
    case PickupMode::Slower:
        g.speedFactor = 0.5;
        word = "slower";
        break;
    case PickupMode::Shielded:
        g.shielded = 1;
        word = "shielded";
        break;
    case PickupMode::Hunted:
        g.hunted = 1;
        word = "hunted";
        break;
    case PickupMode::Peaceful:
        g.peaceful = 1;
        word = "peaceful";
        break;
    default:
        return;
    }
    BeginMode(g, word);
}

// Doesn't check that a charge is held; the button handlers do that first. Only the charge for this
// button is spent.
void StartChargedMode(Game& g, ChargeButton button) {
    PlayEffect(Sfx::Charge);
    g.speedFactor = 1;
    g.peaceful = 0;
    g.shielded = 0;
    g.hunted = 0;
    if (button == ChargeButton::Right) {
        g.attractOn = 1;
        g.repelOn = 0;
        g.attractCharges = 0;
        BeginMode(g, "attractive");
    } else {
        g.repelOn = 1;
        g.attractOn = 0;
        g.repelCharges = 0;
        BeginMode(g, "repulsive");
    }
}

void TickModes(Game& g) {
    if (!g.modeActive) return;
    if (--g.modeTickCounter != 0) return;
    // With a modeTickLength of 4, say, a tick takes 4 frames, or 8 in a charged mode. The counter
    // stands still between modes, so a new mode's first tick uses up what was left.
    g.modeTickCounter = g.modeTickLength * (g.attractOn || g.repelOn ? 2 : 1);
    if (--g.modeTimer == 0) EndModes(g);
}

void EndModes(Game& g) {
    g.modeActive = 0;
    g.speedFactor = 1;
    g.peaceful = 0;
    g.shielded = 0;
    g.hunted = 0;
    g.attractOn = 0;
    g.repelOn = 0;
}

void DestroyAllBadFish(World& w, bool withSound) {
    Game& g = w.game;
    const int points = 5 * g.levelNumber;
    for (Actor& fish : w.FloaterTable) {
        // The table holds other floaters too, and those stay. On level 6 each bad fish pays 30
        // points.
        if (!fish.active || fish.kind != Kind(FloaterKind::BadFish)) continue;
        ++g.LevelStats.fishKilled;
        if (withSound) PlayEffect(Sfx::Burst);
        AddEffect(w, BadFishBurst(fish.size), int(fish.x), int(fish.y + Bob(fish)), 5);
        fish.active = 0;
        g.score += points;
        AddPopup(w, int(fish.x), int(fish.y), points);
    }
}

void RemoveAllEels(World& w, bool withSound) {
    Game& g = w.game;
    const int points = 25 * g.levelNumber;
    for (Actor& eel : w.eels) {
        if (!eel.active) continue;
        eel.active = 0;
        if (withSound) PlayEffect(Sfx::Burst);
        g.score += points;
        AddPopup(w, int(eel.x + 70), int(eel.y), points);
    }
}

void Bomb(World& w) {
    Game& g = w.game;
    g.cleared = 1;
    PlayEffect(Sfx::Bang);
    DestroyAllBadFish(w, true);
    RemoveAllEels(w, true);
    // The plants go before plantCount is zeroed, since the count bounds this loop. They pay no
    // points.
    for (int i = 0; i < g.plantCount && i < kPlantSlots; ++i) w.plants[i].active = 0;
    g.plantCount = 0;
    g.diverSpeed = -5;
    g.diverMaxSpeed = 1;
}

} // namespace sirelle
