// The stages of a game frame that belong to the field's inhabitants (the
// diver, the shots, the floaters, the treasure, the eels, the plants, the bad
// fish, the corner creature, the death animations and the level statistics).
// The game loop calls each in its fixed place in the frame.
#pragma once

#include "game/game_state.h"

namespace sirelle {

void MoveDiver(Game& g);       // steering and movement
void FireVolley(Game& g);      // the next volley of shots, when due
void DrawDiver(Game& g);       // from level 6
void SpawnGlyph(Game& g);      // name entry: the next letter may fall
void SpawnEels(Game& g);       // an eel may start
void SpawnFloaters(Game& g);   // a coin, a bad fish or a pick-up may enter
void UpdateShots(Game& g);     // shots move, are drawn and hit
void UpdateTreasure(Game& g);  // the treasure sinks, glints, may be stolen
void UpdateEels(Game& g);      // eels swim and may kill
void DrawPlantDrag(Game& g);   // a plant pulling the mermaid down
void UpdatePlants(Game& g);    // plants grow, hold and retract
void UpdateFloaters(Game& g);  // coins, pick-ups and glyphs move and are caught
void DiverKillTest(Game& g);   // the diver's touch
void UpdateBadFish(Game& g);   // bad fish move and may kill
void ClawCatchTest(Game& g);   // the claws close on her
void DrawSinking(Game& g);     // her body sinks
void DrawCreature(Game& g);    // the corner creature
void CountFrameStats(Game& g); // the per-frame counters of the level bonuses

} // namespace sirelle
