// The mermaid's shots: how a volley fills the three groups of shot slots for
// each weapon, and how a homing shot picks its target.
#pragma once

#include "game/world.h"

namespace sirelle {

// The next volley of shots, when it is due.
void FireVolley(World& w);
// Shots are drawn, move, age and strike bad fish and the diver.
void UpdateShots(World& w);

// The slots a fan may use: the first g slots of groups 0 and 1 (its two side
// shots) and the first g2 of group 2 (its straight shot). A faster fire
// spreads the volley over the three groups, a slower one puts it in the
// sides, with the straight shot only for an odd count.
struct FanGroups {
    int g;
    int g2;
};
FanGroups FanGroupSizes(int shotsPerVolley, int fireInterval);

// How many groups, from group 0 on, may hold a ring: 3 at the fastest fire
// (10), 2 up to 18, else 1.
int RingGroupCount(int fireInterval);

// A homing shot at (sx, sy) turns a little towards the nearest bad fish, or
// towards the diver at (tx, ty) when he is nearer and the level has him
// (beyond level 5). Each axis changes by 0.15 at most and only while its
// speed is inside +-maxSpeed. With nothing to chase the shot flies straight.
void HomeShot(World& w, int sx, int sy, int tx, int ty, double& vx, double& vy, double maxSpeed,
              int level);

} // namespace sirelle
