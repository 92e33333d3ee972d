#include "data/menu_maps.h"

#include "core/process.h"
#include "data/pack.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sirelle {

uint8_t HitMap[kHitMapBytes];
uint8_t ButtonMask[kButtonMaskBytes];

namespace {

// The whole entry, or the end of the game: without the maps no menu button
// and no in-game button could ever be pressed.
void CopyEntry(const char* name, uint8_t* map, size_t mapBytes) {
    std::memset(map, 0, mapBytes);
    uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!PackReadEntry(name, &bytes, &size)) {
        // The box's words are the game's own; the note says where and why.
        if (PackIsOpen())
            std::fprintf(stderr, "Sirelle: %s: the entry %s is missing or damaged\n",
                         DataPath("D001").c_str(), name);
        FatalError(std::string("Failed to read entry ") + name + " from the game data.");
    }
    const bool whole = size >= mapBytes;
    std::memcpy(map, bytes, std::min(size, mapBytes));
    std::free(bytes);
    if (!whole) FatalError(std::string("Entry ") + name + " of the game data is too short.");
}

} // namespace

void LoadMenuMaps() {
    CopyEntry("C001", HitMap, sizeof HitMap);
    CopyEntry("C002", ButtonMask, sizeof ButtonMask);
}

} // namespace sirelle
