#include "game/progression.h"

#include "audio/sound.h"
#include "core/process.h"
#include "data/settings.h"
#include "game/level_setup.h"
#include "game/modes.h"
#include "game/scoring.h"
#include "game/tuning.h"

namespace sirelle {

namespace {

// The field is set up afresh for the first level of the next section, which
// waits for the start click.
void StartSection(World& w) {
    Game& g = w.game;
    PlayEffect(Sfx::SectionComplete);
    Trace("Section %d complete!\n", (g.levelNumber - 1) / 5);
    CallOffHunters(g);
    EndModes(g);
    g.cleared = 0;
    Trace("Initing level: %d\n", g.levelNumber);
    SetUpLevel(w, g.levelNumber);
    Trace("New x and y, coins: %f, %f, %d\n", g.diverX, g.diverY, g.treasureCount);
    g.waiting = 1;
    g.perfectSection = 1;
    WriteSectionStart(w);
}

// The last level is done: the field is swept clean and the game is over,
// won. The start the menu would continue from is used up.
void WinGame(World& w) {
    Game& g = w.game;
    PlayEffect(Sfx::Victory);
    DestroyAllBadFish(w, false);
    RemoveAllEels(w, false);
    for (Actor& plant : w.plants) plant.active = 0;
    g.cleared = 1;
    g.dead = 1;
    g.gameWon = 1;
    Settings.latest[w.difficulty].levelNumber = 1;
}

} // namespace

void WriteSectionStart(World& w) {
    Game& g = w.game;
    ProgressRecord start = SnapshotOf(g);
    start.continues = g.startSnapshot.continues;
    start.reserved = g.startSnapshot.reserved;
    g.startSnapshot = start;
    ProgressRecord& best = Settings.best[w.difficulty];
    if (start.levelNumber > best.levelNumber ||
        (start.levelNumber == best.levelNumber && start.score > best.score))
        best = start;
    Settings.latest[w.difficulty] = start;
}

void CoinCaught(World& w, const Actor& coin) {
    Game& g = w.game;
    const int level = g.levelNumber;
    ++g.coinsThisLevel;
    // After the last level (a second coin caught in the frame that won the
    // game) there is no quota left to fill.
    const bool complete =
        level >= 1 && level <= kLevelCount && g.coinsThisLevel == coinQuota[w.difficulty][level];
    if (!complete) {
        g.score += 10 * level;
        AddPopup(w, int(coin.x), int(coin.y), 10 * level);
        return;
    }
    Trace("Level %d complete!\n", level);
    g.coinsThisLevel = 0;
    g.score += 200 * level;
    AddPopup(w, int(coin.x), int(coin.y), 200 * level);
    g.levelTitleTimer = 100;
    g.bonusIndex = 0;
    AwardLevelBonus(g);
    ++g.levelNumber;
    if (g.levelNumber <= kLevelCount) {
        if ((g.levelNumber - 1) % 5 != 0)
            PlayEffect(Sfx::NextLevel);
        else
            StartSection(w);
    }
    if (g.levelNumber == kLevelCount + 1) WinGame(w);
    g.pickupDue = 1;
}

} // namespace sirelle
