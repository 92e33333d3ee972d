// Writing the game's pictures into the sprite sheets.
#pragma once

namespace sirelle {

// Writes the pictures of the current screen (OnTitleScreen chooses the title
// or the game variants) into the six sheets.
int LoadSheets(int restore);

} // namespace sirelle
