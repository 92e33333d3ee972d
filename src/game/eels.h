// Eels: from section 7 they cross the field at two pixels a frame, sweeping
// the mermaid's row until they have passed her.
#pragma once

#include "game/world.h"

namespace sirelle {

// Each free eel slot of the level starts an eel one frame in a hundred.
void SpawnEels(World& w);
// Eels are drawn, swim, drift towards her height and may kill her.
void UpdateEels(World& w);

} // namespace sirelle
