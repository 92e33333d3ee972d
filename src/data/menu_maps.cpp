#include "data/menu_maps.h"

#include "data/pack.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sirelle {

uint8_t HitMap[kHitMapBytes];
uint8_t ButtonMask[kButtonMaskBytes];

namespace {

bool CopyEntry(const char* name, uint8_t* map, size_t mapBytes) {
    std::memset(map, 0, mapBytes);
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!PackReadEntry(name, &bytes, &size)) {
        // A missing archive has been reported once already.
        if (PackIsOpen()) std::fprintf(stderr, "Sirelle: the game data has no entry %s\n", name);
        return false;
    }
    std::memcpy(map, bytes, std::min(size, mapBytes));
    std::free(bytes);
    if (size < mapBytes) {
        std::fprintf(stderr, "Sirelle: entry %s of the game data is too short\n", name);
        return false;
    }
    return true;
}

} // namespace

bool LoadMenuMaps() {
    const bool hitMap = CopyEntry("C001", HitMap, sizeof HitMap);
    const bool buttonMask = CopyEntry("C002", ButtonMask, sizeof ButtonMask);
    return hitMap && buttonMask;
}

} // namespace sirelle
