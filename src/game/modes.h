// The timed modes the mermaid can be in, and the clock they share.
#pragma once

#include "game/kinds.h"
#include "game/world.h"

namespace sirelle {

constexpr int kModeTicks = 132;

// The mode of a caught pick-up: "faster", "slower", "shielded", "hunted" or
// "peaceful". Nothing while a charged mode runs.
void StartMode(Game& g, PickupMode mode);

// A held charge spent by a mouse button: the right one starts "attractive",
// the left one "repulsive", ending every other mode.
enum class ChargeButton { Left, Right };
void StartChargedMode(Game& g, ChargeButton button);

// The mode clock, once per frame: a tick every modeTickLength frames (twice
// as long for the charged modes); the modes end when the ticks run out.
void TickModes(Game& g);

// Ends every mode; the clock keeps its count.
void EndModes(Game& g);

// The bomb: every bad fish, eel and plant goes, and the diver is thrown back.
void Bomb(World& w);

// Destroys every bad fish in the field, 5 points a level each; and removes
// the eels, 25 points a level each. The bomb does it with a bang for each,
// the last level's end silently.
void DestroyAllBadFish(World& w, bool withSound);
void RemoveAllEels(World& w, bool withSound);

} // namespace sirelle
