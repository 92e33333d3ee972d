// The game's variables by name: what the state dump shows and what the
// script's `set` and `actor` commands reach. Whatever adds state to
// the game lists it here, in the Describe function of its record.
#pragma once

#include "fields.h"

#include "data/settings.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/world.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sirelle {

void Describe(sim::Visitor& v, ProgressRecord& r);
void Describe(sim::Visitor& v, SettingsRecord& r);
void Describe(sim::Visitor& v, HitRect& r);
void Describe(sim::Visitor& v, Actor& r);
void Describe(sim::Visitor& v, SpriteCell& r);
void Describe(sim::Visitor& v, LevelStatistics& s);
void Describe(sim::Visitor& v, Game& g);
struct TitleState;
void Describe(sim::Visitor& v, TitleState& t);

template <> inline constexpr bool sim::kDescribedAsList<HitRect> = true;

namespace sim {

// Every variable `set` reaches, at the top level of the dump: the process
// flags, CurrentDifficulty, `settings`, and the game's state.
void DescribeVariables(World& w, Visitor& v);

// Finds a variable for `set`. A game-state variable may be named with or
// without its "game." prefix. Only the running screens' variables are found,
// unless the script is only being checked (Screens::Every).
enum class Screens { Running, Every };
bool FindVariable(World& w, std::string_view path, Leaf& out, std::string& error,
                  Screens screens = Screens::Running);

struct ActorTableInfo {
    const char* name;
    Actor* slots;
    int count;
};
// The actor tables, by their names in the rules.
std::vector<ActorTableInfo> ActorTables(World& w);
std::optional<ActorTableInfo> FindActorTable(World& w, std::string_view name);
// Finds a field of one actor ("x", "hitRect.2").
bool FindActorField(Actor& actor, std::string_view path, Leaf& out, std::string& error);

// Writes each table's active slots (every slot with `all`), each with its
// `slot` index, as the record "actors".
void DescribeActors(World& w, Visitor& v, bool all = false);

} // namespace sim
} // namespace sirelle
