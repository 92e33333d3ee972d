// The title screen's scenery and its high-score display: the animated sea
// behind the menu, the school of fish (frontend/school.h) and the tables
// shown instead of the menu (frontend/score_display.h).
#pragma once

#include "frontend/school.h"
#include "frontend/score_display.h"
#include "frontend/title_loop.h"

namespace sirelle {

// The animated sea behind the title, drawn while the background option is
// on: 40 x 30 cells of 20 x 20 pixels whose blues and greens come from six
// waves over the rows and columns. Every second frame its phases drift.
void TitleBackground(TitleState& s);

// The colour of the background's cell in row r, column k for the given
// phases (degrees).
uint32_t TitleBackgroundColour(int r, int k, double alpha, double beta, double gamma, double delta);

} // namespace sirelle
