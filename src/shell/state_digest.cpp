#include "shell/state_digest.h"

#include "core/process.h"
#include "core/random.h"
#include "game/game_state.h"
#include "game/world.h"

namespace sirelle {

namespace {

// The draws made before the session started (by an earlier run in the same
// process) are not the session's.
uint64_t gDrawsBefore = 0;

template <int N> uint32_t ActiveSlots(const Actor (&table)[N]) {
    uint32_t n = 0;
    for (const Actor& a : table) n += a.active ? 1 : 0;
    return n;
}

} // namespace

// Everything this reads of the game's state is here, in one place.
StateDigest TakeStateDigest(const World& w) {
    StateDigest d;
    d.randomDraws = RandomDraws() - gDrawsBefore;
    d.actors = ActiveSlots(w.treasure) + ActiveSlots(w.plants) + ActiveSlots(w.FloaterTable) +
               ActiveSlots(w.eels) + ActiveSlots(w.shots) + ActiveSlots(w.effects) +
               ActiveSlots(w.particles) + ActiveSlots(w.popups);
    if (const Game* g = CurrentGame) {
        d.score = g->score;
        d.level = g->levelNumber;
        d.gameHash = Crc32(reinterpret_cast<const uint8_t*>(g), sizeof(Game));
    }
    return d;
}

void StartStateDigests() {
    gDrawsBefore = RandomDraws();
}

int ScreenNow() {
    if (CurrentGame) return 2;
    return OnTitleScreen ? 1 : 0;
}

} // namespace sirelle
