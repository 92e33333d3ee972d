// What the tests of the game's rules share: a clean world on easy (a new game,
// every actor table empty), and a scripted random generator.
#pragma once

#include "core/process.h"
#include "core/random.h"
#include "data/settings.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/world.h"

#include <initializer_list>
#include <vector>

namespace sirelle::test {

// The random results a rule is to draw, in order; Left() tells how many of
// them were not drawn.
class Script {
  public:
    Script(std::initializer_list<int> values) : values_(values) {
        RandomScript(values_.data(), int(values_.size()));
    }
    ~Script() { RandomScript(nullptr, 0); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    int Left() const { return RandomScriptLeft(); }

  private:
    std::vector<int> values_;
};

template <int N> void Clear(Actor (&table)[N]) {
    for (Actor& a : table) a = Actor{};
}

// Slot `slot` of an actor table made afresh: active at (x, y), every other
// field zero, for the test to fill in.
template <int N> Actor& Fresh(Actor (&table)[N], int slot, double x, double y) {
    Actor& a = table[slot];
    a = Actor{};
    a.active = 1;
    a.x = x;
    a.y = y;
    return a;
}

// A still floater of `kind` at (x, y), its animation at the start.
inline Actor& StillFloater(World& w, int slot, int kind, double x, double y, int size) {
    Actor& f = Fresh(w.FloaterTable, slot, x, y);
    f.kind = kind;
    f.size = size;
    f.frameDelay = f.frameTimer = 9;
    return f;
}

// Default settings on easy without bubbles (trails would draw from the
// generator), a seeded generator, a new game and every actor table empty.
inline void FreshRules(World& w) {
    ResetProcessFlags();
    SettingsInstallDefaults(Settings);
    Settings.optBubbles = 0;
    w.difficulty = 0;
    RandomSeed(1);
    NewGameState(w.game);
    Clear(w.treasure);
    Clear(w.plants);
    Clear(w.FloaterTable);
    Clear(w.eels);
    Clear(w.shots);
    Clear(w.effects);
    Clear(w.particles);
    Clear(w.popups);
}

// The numbers of the popups on screen, in slot order.
inline std::vector<int> PopupValues(const World& w) {
    std::vector<int> values;
    for (const Actor& p : w.popups)
        if (p.active) values.push_back(p.size);
    return values;
}

} // namespace sirelle::test
