// Little-endian integers read from the bytes of a file, whatever the
// machine's own order: the archive, pictures, sounds and the version record
// all store theirs this way.
#pragma once

#include <cstdint>

namespace sirelle {

constexpr uint16_t LoadLE16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace sirelle
