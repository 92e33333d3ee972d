#include "game/modes.h"

#include "audio/sound.h"

#include <cstring>

namespace sirelle {

namespace {

void SetModeWord(Game& g, const char* word) {
    std::memset(g.modeWord, 0, sizeof g.modeWord);
    std::strncpy(g.modeWord, word, sizeof g.modeWord - 1);
}

} // namespace

void StartChargedMode(Game& g, ChargeButton button) {
    PlaySound(SoundHandles[14]);
    g.speedFactor = 1;
    g.peaceful = 0;
    g.shielded = 0;
    g.hunted = 0;
    if (button == ChargeButton::Right) {
        g.attractOn = 1;
        g.repelOn = 0;
        g.attractCharges = 0;
        SetModeWord(g, "attractive");
    } else {
        g.repelOn = 1;
        g.attractOn = 0;
        g.repelCharges = 0;
        SetModeWord(g, "repulsive");
    }
    g.modeActive = 1;
    g.modeTimer = kModeTicks;
    g.modeTextTimer = 80;
}

void TickModes(Game& g) {
    if (!g.modeActive) return;
    if (--g.modeTickCounter != 0) return;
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

} // namespace sirelle
