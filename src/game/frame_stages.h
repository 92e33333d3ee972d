// The stages of a game frame that belong to the field's hazards (the diver,
// the shots, the eels, the plants, the bad fish, the corner creature and the
// death animations).
// The game loop calls each in its fixed place in the frame.
#pragma once

#include "game/game_state.h"

namespace sirelle {

void MoveDiver(Game& g);     // steering and movement
void FireVolley(Game& g);    // the next volley of shots, when due
void DrawDiver(Game& g);     // from level 6
void SpawnEels(Game& g);     // an eel may start
void UpdateShots(Game& g);   // shots move, are drawn and hit
void UpdateEels(Game& g);    // eels swim and may kill
void DrawPlantDrag(Game& g); // a plant pulling the mermaid down
void UpdatePlants(Game& g);  // plants grow, hold and retract
void DiverKillTest(Game& g); // the diver's touch
void ClawCatchTest(Game& g); // the claws close on her
void DrawSinking(Game& g);   // her body sinks
void DrawCreature(Game& g);  // the corner creature

} // namespace sirelle
