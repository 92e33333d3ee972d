// The mermaid: where the pointer puts her, which way she faces, the bubbles
// she leaves, the charges her buttons spend, her sprite and her collision
// boxes; and the two claws that track her from level 16.
#pragma once

#include "game/world.h"
#include "gfx/surface.h"

namespace sirelle {

constexpr int kFacingUp = 0;
constexpr int kFacingDown = 1;
constexpr int kFacingLeft = 2;
constexpr int kFacingRight = 3;
constexpr int kFacingIdle = 4;

// The bearing in degrees (0..360) of the point she came from, seen from
// where a move of (dx, dy) took her: 0 below her, 90 right, 180 above, 270 left.
double MoveBearing(double dx, double dy);
// The direction of a move with that bearing (up, down, left or right).
int DirectionOfBearing(double a);

// A pointer move to (x, y) inside the window.
void MermaidMouseMove(Game& g, int x, int y);
// Once per frame: the idle count and the trail of bubbles.
void MermaidFrame(World& w);
// A button press while the level runs: spends a held charge.
void MermaidRightDown(Game& g);
void MermaidLeftDown(Game& g);
// Once per frame: the claws follow (or flee) her from level 16.
void MoveClaws(World& w);

// Her swim step advances when its timer runs out (every fifth frame); true
// on a frame that steps. The body held by a plant keeps this rhythm too.
bool NextSwimStep(Game& g);
// The pose (0..4) of swim step 0..9: out and back again.
int SwimPose(int step);

// The sprite: the next swim step, the turning poses, the cell drawn at her
// position and the two boxes that come with it.
void DrawMermaid(Game& g);

// The turn rule: the cell that follows `cur` on the way from facing a to b;
// `arrived` is set when the turn is complete (the cell is then b's swim
// cell at step 2).
SpriteCell TurnStep(SpriteCell cur, int a, int b, bool& arrived);
// The swim cell of a facing at swim step `step`.
SpriteCell SteadyCell(int facing, int step);
// Her two collision boxes when `cell` is drawn at `dst`.
void MermaidBoxes(SpriteCell cell, const Rect& dst, HitRect (&box)[2]);

} // namespace sirelle
