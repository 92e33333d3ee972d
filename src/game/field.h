// The routines every part of the field shares: the backdrop, the collision
// test, bubbles and debris, floating score numbers, short effects, and where
// a sprite lands on the screen.
#pragma once

#include "core/rules_math.h"
#include "game/actors.h"
#include "game/world.h"
#include "gfx/surface.h"

#include <cmath>

namespace sirelle {

// Whether two collision rectangles touch: a corner of one lies in the other.
// A rectangle with left and right both 0 is not there and touches nothing.
// Two bars crossing like a plus sign do not touch.
int RectsTouch(const HitRect& a, const HitRect& b);

// Bubbles trailing from a point: up to n new particles near (x, y), drifting
// a little along (vx, vy), spread over +-spread pixels; long-lived ones rise
// for 150..299 frames, short ones for 20..49. Nothing while bubbles are off.
void SpawnTrail(World& w, int n, double x, double y, double vx, double vy, int spread,
                int longLife);
// Debris from one point: up to n particles at (x, y) flying along (vx, vy).
void SpawnBurst(World& w, int n, double x, double y, double vx, double vy);

// The plasma sea (or the flat one) and the sea floor with its waves.
void DrawBackdrop(Game& g);

// The floating score numbers: drawn, risen one pixel, aged one frame.
void UpdatePopups(World& w);
// One popup's number, centred on its x and standing on its y.
void DrawNumber(World& w, int slot, int value);

// Starts a short animation of the given kind at (x, y).
void AddEffect(World& w, int kind, int x, int y, int delay);
// Draws and advances the effects whose kind is in firstKind..lastKind.
void DrawEffects(World& w, int firstKind, int lastKind);

// Draws and moves the bubbles (only while the bubbles option is on).
void UpdateParticles(World& w);

// Before a sprite is drawn: a destination that truncation toward zero has
// made a pixel narrower or shorter at the left or top edge gets that pixel
// back.
void SpritePlace(Rect& dst, const Rect& src);
// Draws the cell `src` of a sheet (the sprites' sheet unless told) onto the
// back buffer at `dst`, with that correction.
void DrawSprite(Rect dst, const Rect& src, const Surface* sheet = nullptr);

// The slow clock of the waves and sways.
void AdvanceWaveClock(Game& g);

// How far a floater bobs below its y: it is drawn, trails and bursts there.
inline double Bob(const Actor& a) {
    return 4 * RulesCos(a.phase);
}

// Whether a floater has drifted more than 50 pixels beyond the field.
inline bool OutsideField(const Actor& a) {
    return a.x > 850 || a.x < -50 || a.y > 650 || a.y < -50;
}

// The direction of a vector (dx, dy) in the game's own measure, radians:
// (sin a, cos a) is the unit vector along it. A dx of 0 counts as 1e-7.
inline double Bearing(double dx, double dy) {
    const double a = 4.712388000000001 - RulesAtan(dy / (dx == 0 ? 1e-7 : dx));
    return dx >= 0 ? a + 3.141592 : a;
}
// The same without the turn for a rightward dx: the two agree only for
// vectors pointing left.
inline double RawBearing(double dx, double dy) {
    return 4.712388000000001 - RulesAtan(dy / (dx == 0 ? 1e-7 : dx));
}

// The game's integer distance estimate: about the larger of |a| and |b| plus
// 5/16 of the smaller.
int OctDistance(int a, int b);

// Attraction and repulsion: the actor jumps 200 / distance pixels straight
// towards (x, y), or straight away from it, further the closer it is.
void JumpTowards(Actor& a, double x, double y);
void JumpAwayFrom(Actor& a, double x, double y);

// How far a sprite's collision rectangle lies inside its drawn cell on each
// side.
struct Insets {
    int left, top, right, bottom;
};
// The drawn rectangle less the insets.
inline HitRect Shrunk(const Rect& drawn, const Insets& in) {
    return {drawn.left + in.left, drawn.top + in.top, drawn.right - in.right,
            drawn.bottom - in.bottom};
}

// A rectangle of doubles, each edge truncated toward zero.
inline Rect TruncatedRect(double left, double top, double right, double bottom) {
    return Rect{int(left), int(top), int(right), int(bottom)};
}

} // namespace sirelle
