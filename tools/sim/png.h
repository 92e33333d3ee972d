// PNG files of presented frames.
#pragma once

#include <cstdint>
#include <string>

namespace sirelle::sim {

// Writes X8R8G8B8 pixels (row by row, `width` per row) as an 8-bit RGB PNG.
// False, with the reason, when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error);

} // namespace sirelle::sim
