// The school of small fish behind the title menu and the high-score tables.
// Every fish steers for the nearest fish it may follow, or for the lead fish
// when it has strayed, or for a wandering target point, each turning and
// speeding up by its own temperament; the target jumps elsewhere whenever a
// fish reaches it.
#pragma once

#include "gfx/surface.h"

#include <cstdint>

namespace sirelle {

// One fish. All doubles first, so the record has no padding.
struct SchoolFish {
    double x, y;     // the centre of the sprite, screen pixels
    double vx, vy;   // pixels per frame
    double cruise;   // extra cruising speed, 0.0..1.4
    double accel;    // extra acceleration, 0.00..0.19
    double turnRate; // extra turning rate, 0.000..0.039 radians per frame
    int32_t leader;  // the fish it follows; 0: it swims for the target
    int32_t large;   // 1: drawn 30x14, 0: drawn 20x10
    int32_t animTimer;
    int32_t animFrame; // 0..2
};
static_assert(sizeof(SchoolFish) == 7 * 8 + 4 * 4, "SchoolFish must have no padding");

struct SchoolTarget {
    double tx, ty;
};

// Record 0 is never moved or drawn: it only ends every chain of leaders.
// Record 1 is the lead fish.
constexpr int kSchoolRecords = 40;
constexpr int kLeadFish = 1;
// How far a chain of leaders is followed when a fish looks for one to follow.
constexpr int kLeaderLinks = 9;

struct School {
    SchoolFish fish[kSchoolRecords];
    SchoolTarget target;
};

// A direction and a length. The angle is that of atan, turned half round
// (by 3.141592) for a negative dx, so it lies between about -pi/2 and 3pi/2.
struct Polar {
    double angle;
    double length;
};
Polar ToPolar(double dx, double dy);
// (cos(angle) * length, sin(angle) * length).
void FromPolar(double angle, double length, double& dx, double& dy);

// Every record in its starting place with a fresh temperament, then the
// target; the order of the random draws is fixed.
void SchoolInit(School& s);
// One frame of swimming for fish 1..39, in order.
void SchoolMove(School& s);
// The angle fish i wants to swim at; sets its leader (0 for the target).
double SchoolChoose(School& s, int i);
// Whether fish i is reached within nine links of the chain of leaders that
// starts at fish j: j must not follow a fish that is following it.
bool LeadsTo(const School& s, int i, int j);
// Draws fish 1..39 from SheetB3 onto the back buffer.
void SchoolDraw(const School& s);

// The sprite class of a fish swimming with horizontal speed vx: 0 and 1
// fast to the left and right (animated), then ever slower and turning.
int SchoolSpriteClass(double vx);
// Where a fish is drawn from and to: its cell in SheetB3 and the rectangle
// of the cell's size centred on the fish, which is never squeezed at the
// screen's left or top edge.
struct SchoolBlit {
    Rect dst;
    Rect src;
};
SchoolBlit SchoolSpritePlace(const SchoolFish& f);

} // namespace sirelle
