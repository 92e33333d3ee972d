// The high-score display: instead of the menu, the two tables of one
// difficulty at a time. The clean table slides in from the right in the upper
// half, the accumulated table from the left in the lower half, the
// difficulty's name drops in at the top, and every character fades in and
// out on its own schedule. Then the lines slide out and the next difficulty
// follows: easy, medium, hard, and easy again.
#pragma once

#include "frontend/title_loop.h"
#include "game/world.h"

namespace sirelle {

// Refills the per-character fades (row by row, 70 + a random 0..69 each)
// and puts every line back out of place with its full rest.
void ScoresReset(TitleState& s);
// Draws the tables of s.scoreDifficulty and moves them on by one frame. When
// the first line has left, the next difficulty starts; a display started by
// the idle time-out ends after the hard tables.
void ScoresFrame(World& w, TitleState& s);

// Where line i starts and how long it rests once in place.
constexpr double ScoreLineStart(int i) {
    return 850 - 50 * i;
}
constexpr double ScoreLineRest(int i) {
    return 100 + 5 * i;
}

} // namespace sirelle
