// Plants: from section 6, swaying stalks on the sea floor that grow up
// towards the mermaid while she is above them, and kill at a touch.
#pragma once

#include "game/world.h"

namespace sirelle {

// How far to either side of its foot a plant notices her.
constexpr double kPlantReach = 70;

// Each plant of the level is drawn, may kill her, and grows, holds its
// length or retracts.
void UpdatePlants(World& w);

} // namespace sirelle
