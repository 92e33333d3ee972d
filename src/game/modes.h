// The timed modes the mermaid can be in, and the clock they share.
#pragma once

#include "game/game_state.h"

namespace sirelle {

constexpr int kModeTicks = 132;

// A held charge spent by a mouse button: the right one starts "attractive",
// the left one "repulsive", ending every other mode.
enum class ChargeButton { Left, Right };
void StartChargedMode(Game& g, ChargeButton button);

// The mode clock, once per frame: a tick every modeTickLength frames (twice
// as long for the charged modes); the modes end when the ticks run out.
void TickModes(Game& g);

// Ends every mode; the clock keeps its count.
void EndModes(Game& g);

} // namespace sirelle
