// The help the player opens with F1 (or a controller's Back): pages laid
// over the game, each with seven of the pick-ups at twice their size beside
// their names and effects (the same legend the build draws as its preview)
// and the controls beside them. Drawn once, from the archive's pictures,
// and handed to the platform, which shows them between two frames.
#pragma once

#include "platform/common/virtual_pointer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sirelle {

constexpr int kHelpPages = 3;
constexpr int kHelpRows = 7; // pick-ups on a page

// Where a pick-up's legend row begins: its page and the row's top left.
struct HelpPlace {
    int page = 0;
    int x = 0, y = 0;
};
HelpPlace HelpLegendPlace(int kind);

// The panel behind the pages, and how much of the game shows through it.
constexpr uint32_t kHelpPanel = 0x081E42;
constexpr uint32_t kHelpPanelAlpha = 0xE0;

// The controls' lines, as the bindings have them.
std::vector<std::string> HelpControlLines(const PointerBindings& bindings);

// kHelpPages pictures of 800x600 A8R8G8B8, one after another: the panel
// translucent, the rest opaque. Empty when the archive has not the pictures.
std::vector<uint32_t> DrawHelpPages(const PointerBindings& bindings);

} // namespace sirelle
