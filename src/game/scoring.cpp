/*
 * Tallies how a level is played and turns the tallies into at most one bonus when it ends.
 * CountFrame adds to the LevelStats that other game code also feeds; AwardLevelBonus judges the
 * totals, pays into the score and resets them for the next level. AddPopup only displays a number,
 * so its callers change the score themselves.
 */
#include "game/scoring.h"

#include "game/actors.h"

namespace sirelle {

void AddPopup(World& w, int x, int y, int value) {
    for (Actor& p : w.popups) {
        if (p.active) continue;
        p.x = x;
        p.y = y;
        // The number shown travels in size. Fields not set here keep what the slot's last popup
        // left.
        p.size = value;
        p.life = 40;
        p.active = 1;
        return;
    }
}

void CountFrame(Game& g) {
    if (g.waiting || g.nameEntry || g.dead) return;
    LevelStatistics& s = g.LevelStats;
    ++s.framesPlayed;
    if (g.shownFacing == 4) ++s.framesIdle;
    // A frame counts once in left or right and once in top or bottom.
    if (g.mermaidX < 400)
        ++s.framesLeft;
    else
        ++s.framesRight;
    if (g.mermaidY >= 300)
        ++s.framesBottom;
    else
        ++s.framesTop;
    if (g.mermaidX > 100 && g.mermaidX < 700 && g.mermaidY > 100 && g.mermaidY < 500)
        ++s.framesCentral;
}

namespace {

// The bonus a level's statistics earn: its index and its points per level,
// or index 0 for none. The first rule that holds wins.
struct Bonus {
    int index;
    int factor;
};

Bonus ChooseBonus(const LevelStatistics& s, int level, bool perfectSection) {
    int caught = 0, sizesCaught = 0;
    for (int count : s.coinsBySize) {
        caught += count;
        sizesCaught += count != 0;
    }
    // Must precede the "Vicious!" rule, which 11 kills with no escapes would also satisfy.
    if (s.badFishEscaped == 0 && s.fishKilled > 10) return {14, 9000};       // "Genocidal!"
    if (sizesCaught == 1) return {13, 7500};                                 // "Picky!"
    if (s.badPickupsTaken > 3 && s.goodPickupsMissed == 0) return {9, 6000}; // "Masochist!"
    if (perfectSection && level % 5 == 0) return {8, 8000};                  // "Perfect!"
    if (s.diverShots >= 50) return {7, 4000};                                // "Personal!"
    // Holds while escapes stay under a quarter of the kills: with 12 killed, 2 escaped gives 11.2
    // < 12, but 3 gives 12 and fails.
    if (s.fishKilled > 10 && 0.8 * (s.fishKilled + s.badFishEscaped) < s.fishKilled)
        return {6, 2500};                                                       // "Vicious!"
    if (s.coinsLate == caught) return {10, 2250};                               // "Patient!"
    if (s.coinsEarly == caught) return {11, 2000};                              // "Impatient!"
    // The division is whole: 100 frames played need 67 idle ones.
    if (s.framesIdle > 2 * (s.framesPlayed / 3) && level > 3) return {5, 1750}; // "Minimalist!"
    const bool upAndDown = s.framesBottom >= 50 && s.framesTop >= 50;
    const bool sideToSide = s.framesLeft >= 50 && s.framesRight >= 50;
    if (!upAndDown && !sideToSide) return {12, 1500};                // "Lopsided!"
    if (s.framesPlayed == s.framesCentral) return {3, 1000};         // "Playing it safe!"
    if (s.pickupsTaken > 4 && s.pickupsMissed == 0) return {2, 750}; // "Collector!"
    if (s.coinsMissed == 0) return {1, 500};                         // "Clear!"
    if (level > 5 && s.treasureLost == 0) return {4, 250};           // "Tightwad!"
    if (s.framesIdle < 20) return {15, 50};                          // "Restless!"
    return {0, 0};
}

} // namespace

void AwardLevelBonus(Game& g) {
    LevelStatistics& s = g.LevelStats;
    const int level = g.levelNumber;
    // Cleared before the choice, so a coin missed in this very level already rules out "Perfect!".
    if (s.coinsMissed != 0) g.perfectSection = 0;
    const Bonus bonus = ChooseBonus(s, level, g.perfectSection != 0);
    if (bonus.index != 0) {
        g.bonusIndex = bonus.index;
        g.bonusAmount = bonus.factor * level;
        g.bonusTextTimer = 100;
        g.score += g.bonusAmount;
    }
    // Carried over the reset, so "Tightwad!" also counts treasure lost in earlier levels.
    const int32_t treasureLost = s.treasureLost;
    s = LevelStatistics{};
    s.treasureLost = treasureLost;
}

} // namespace sirelle
