#include "game/frame_stages.h"

namespace sirelle {

// The field has no hazards yet: these stages have nothing to move or draw.
void MoveDiver(Game&) {}
void FireVolley(Game&) {}
void DrawDiver(Game&) {}
void SpawnEels(Game&) {}
void UpdateShots(Game&) {}
void UpdateEels(Game&) {}
void DrawPlantDrag(Game&) {}
void UpdatePlants(Game&) {}
void DiverKillTest(Game&) {}
void ClawCatchTest(Game&) {}
void DrawSinking(Game&) {}
void DrawCreature(Game&) {}

} // namespace sirelle
