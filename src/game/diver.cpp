#include "game/frame_stages.h"

namespace sirelle {

// The diver and the shots are not in the field yet.
void MoveDiver(Game&) {}
void DrawDiver(Game&) {}
void FireVolley(Game&) {}
void UpdateShots(Game&) {}

} // namespace sirelle
