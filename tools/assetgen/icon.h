// The game's icon for the desktop: the very picture the window shows (drawn
// by the game itself), written as PNG files at its own size and, scaled up
// smoothly, at the larger sizes a desktop asks for.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Writes <dir>/<N>x<N>/apps/sirelle.png for every size N, the folders of an
// icon theme. False, with the reason in `problem`, when a file can't be
// written or a size is out of range.
bool WriteIcons(const std::string& dir, const std::vector<int>& sizes, std::string& problem);

} // namespace assetgen
