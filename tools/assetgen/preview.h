// Pictures for looking at the art: each sheet as a PNG, and one contact
// sheet with every named cell outlined and labelled.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace assetgen {

// Writes <dir>/B001.png .. B009.png, <dir>/contact-sheet.png and the pick-up
// legend <dir>/pickups.png. False when a file can't be written.
// Every pick-up at twice its size beside its name and what it does, in the
// game's own font.
bool WritePickUpLegend(const std::vector<Sheet>& sheets, const std::string& path);

bool WritePreviews(const std::vector<Sheet>& sheets, const std::string& dir);

} // namespace assetgen
