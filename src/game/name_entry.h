// Name entry: what each glyph the mermaid catches does to the name, and the
// name's entry into the high-score tables; and the places the game's best
// scores would take in those tables.
#pragma once

#include "game/world.h"

namespace sirelle {

// The places of the name line: eight characters, the last of which takes
// every character caught once the line is full.
constexpr int kNamePlaces = 8;
// A place of the name line that holds nothing yet.
constexpr char kEmptyPlace = '-';

// The mermaid has caught the glyph `ch` of the glyph string: "1" ends the
// entry and writes the name into the tables, "2" rubs out the last letter,
// "3" clears the name, anything else is written at the cursor. Plays no
// sound: the catch already has.
void GlyphCaught(World& w, char ch);

// Once per frame of the game-over screen: keeps the game's best clean score
// (reached before the first continue) and best accumulated score, and finds
// the place each would take in its table of the current difficulty. A score
// must beat an entry to take its place; a place once found stays for the
// rest of the game.
void PlaceBestScores(World& w);

} // namespace sirelle
