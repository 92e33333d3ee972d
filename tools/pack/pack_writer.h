// Builds resource archives in the game's format: the asset generator packs the
// game's data with it, and the tests build small archives, sound or damaged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sirelle::pack {

struct Source {
    std::string name;           // at most 31 bytes; NUL-terminated when shorter
    std::vector<uint8_t> bytes; // the entry's content
    bool compress = true;       // store as one zlib stream
};

// The whole archive file. Throws std::runtime_error on a name longer than 31
// bytes or a zlib failure.
std::vector<uint8_t> Build(const std::vector<Source>& entries);

// Writes Build's result to the path. False when the file cannot be written.
bool Write(const std::string& path, const std::vector<Source>& entries);

// zlib's compress of the bytes.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes);

// Appends a 32-bit little-endian value.
void PutU32(std::vector<uint8_t>& out, uint32_t value);

} // namespace sirelle::pack
