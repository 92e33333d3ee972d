// Pictures for looking at the art: each sheet as a PNG, and one contact
// sheet with every named cell outlined and labelled.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace assetgen {

// Writes <dir>/B001.png .. B009.png and <dir>/contact-sheet.png. False when
// a file can't be written.
bool WritePreviews(const std::vector<Sheet>& sheets, const std::string& dir);

} // namespace assetgen
