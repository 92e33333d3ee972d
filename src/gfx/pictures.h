// Writing the game's pictures from the archive into the sprite sheets.
#pragma once

#include "gfx/surface.h"

namespace sirelle {

// Writes the picture `name` into the surface with its top-left corner at
// (x, y), at the picture's own size (width and height are not used). Parts
// that fall outside the surface are cut off. A picture missing from the archive
// leaves the surface as it was. Returns 1; a null surface or an undecodable
// picture is a fatal error.
int WinDrawPict(const char* name, int x, int y, int width, int height, Surface* surface);

// Writes the six pictures of the current screen into the sheets: the title
// variants of B1, B3 and B6 while OnTitleScreen is set, the game ones
// otherwise. Returns the result of the last picture.
int LoadSheets(int restore);

} // namespace sirelle
