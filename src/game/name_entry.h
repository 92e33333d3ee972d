// Name entry: what each glyph the mermaid catches does to the name, and the
// name's entry into the high-score tables.
#pragma once

#include "game/game_state.h"

namespace sirelle {

// The mermaid has caught the glyph `ch` of the glyph string: "1" ends the
// entry and writes the name into the tables, "2" rubs out the last letter,
// "3" clears the name, anything else is written at the cursor.
void GlyphCaught(Game& g, char ch);

} // namespace sirelle
