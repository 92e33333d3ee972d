// Everything the game reads from Data/: the nine pictures, the fifteen
// effects, the two pieces, the menu map and mask, and the version record.
#pragma once

#include "canvas.h"
#include "pack_writer.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

// The nine sheets B001..B009, drawn.
std::vector<Sheet> DrawSheets();
const Sheet& FindSheet(const std::vector<Sheet>& sheets, std::string_view name);

// The archive's entries in their order: A001..A015, B001..B009, C001, C002,
// D001, D002, all as zlib streams.
std::vector<sirelle::pack::Source> ArchiveEntries(const std::vector<Sheet>& sheets);

// Data/V001: the 72-byte version record.
std::vector<std::uint8_t> VersionRecord();

} // namespace assetgen
