#include "game/frame_stages.h"

namespace sirelle {

// The field is still empty of everything but the mermaid: these stages have
// nothing to move or draw yet.
void MoveDiver(Game&) {}
void FireVolley(Game&) {}
void DrawDiver(Game&) {}
void SpawnGlyph(Game&) {}
void SpawnEels(Game&) {}
void SpawnFloaters(Game&) {}
void UpdateShots(Game&) {}
void UpdateTreasure(Game&) {}
void UpdateEels(Game&) {}
void DrawPlantDrag(Game&) {}
void UpdatePlants(Game&) {}
void UpdateFloaters(Game&) {}
void DiverKillTest(Game&) {}
void UpdateBadFish(Game&) {}
void ClawCatchTest(Game&) {}
void DrawSinking(Game&) {}
void DrawCreature(Game&) {}
void CountFrameStats(Game&) {}

} // namespace sirelle
