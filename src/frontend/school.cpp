#include "frontend/school.h"

#include "core/random.h"
#include "core/rules_math.h"
#include "game/field.h"
#include "gfx/cells.h"
#include "gfx/display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sirelle {

namespace {

constexpr double kHalfTurn = 3.141592;

// A pixel difference as the integer the distance estimate takes, truncated
// toward zero. Far beyond the screen it is held at a million, so even a fish
// sent absurdly far away by hand still counts as far away.
int Pixels(double d) {
    constexpr double kFar = 1e6;
    return int(std::clamp(d, -kFar, kFar));
}

int Distance(double dx, double dy) {
    return std::abs(OctDistance(Pixels(dx), Pixels(dy)));
}

// A fish near an edge of the screen swims for the target.
bool NearEdge(const SchoolFish& f) {
    return f.x < 50 || f.x > 750 || f.y < 50 || f.y > 550;
}

// The leader a chain goes on to; a leader that is no fish ends the chain
// like record 0.
int LeaderOf(const School& s, int j) {
    const int next = s.fish[j].leader;
    return next >= 0 && next < kSchoolRecords ? next : 0;
}

// The cell of sprite class k: the top-left corner for animation frame 0 and
// how far each frame moves along the row (0 for still images). Classes 0
// and 1 swim, three frames each from the swimming row; classes 2..7 turn, a
// still cell each of the turning row.
struct Cell {
    int x, y, frameStep;
};
constexpr int kTurningColumn[8] = {0, 0, 3, 2, 4, 1, 5, 0};
constexpr Cell ClassCell(const cells::Group& swimming, const cells::Group& turning, int k) {
    if (k < 2) return {swimming.Left(3 * k), swimming.y, swimming.dx};
    return {turning.Left(kTurningColumn[k]), turning.y, 0};
}

} // namespace

Polar ToPolar(double dx, double dy) {
    if (dx == 0) dx = 0.00000001;
    double angle = RulesAtan(dy / dx);
    if (dx < 0) angle += kHalfTurn;
    return {angle, std::sqrt(dx * dx + dy * dy)};
}

void FromPolar(double angle, double length, double& dx, double& dy) {
    dx = RulesCos(angle) * length;
    dy = RulesSin(angle) * length;
}

void SchoolInit(School& s) {
    for (SchoolFish& f : s.fish) {
        f.x = 300 + Random() % 200;
        f.y = 200 + Random() % 200;
        f.vx = 2;
        f.vy = 2;
        f.cruise = (Random() % 15) / 10.0;
        f.accel = (Random() % 20) / 100.0;
        f.turnRate = (Random() % 40) / 1000.0;
        f.leader = 0;
        f.large = Random() % 4 == 0 ? 1 : 0;
        f.animFrame = 0;
        f.animTimer = 2;
    }
    s.target.tx = 200 + Random() % 400;
    s.target.ty = 200 + Random() % 200;
}

bool LeadsTo(const School& s, int i, int j) {
    for (int link = 0; link < kLeaderLinks; ++link) {
        j = LeaderOf(s, j);
        if (j == i) return true;
    }
    return false;
}

double SchoolChoose(School& s, int i) {
    SchoolFish& f = s.fish[i];
    const SchoolTarget& t = s.target;

    // The nearest fish it may follow.
    int b = 0, d = 5000;
    for (int j = 1; j < kSchoolRecords; ++j) {
        if (j == i || LeadsTo(s, i, j)) continue;
        const int dj = Distance(f.x - s.fish[j].x, f.y - s.fish[j].y);
        if (dj < d) {
            b = j;
            d = dj;
        }
    }

    const SchoolFish& lead = s.fish[kLeadFish];
    bool forTarget;
    if (Distance(f.x - lead.x, f.y - lead.y) > 150) {
        // Strayed from the school: back to the lead fish, whatever else.
        b = kLeadFish;
        forTarget = false;
    } else if (NearEdge(f) || i % 5 == 0) {
        forTarget = true;
    } else {
        // A fish closer to the target than four times its neighbour's
        // distance goes for the target itself.
        forTarget = b == 0 || (b >= 2 && Distance(f.x - t.tx, f.y - t.ty) < 4 * d);
    }

    if (forTarget) {
        f.leader = 0;
        return ToPolar(t.tx - f.x, t.ty - f.y).angle;
    }
    f.leader = b;
    return ToPolar(s.fish[b].x - f.x, s.fish[b].y - f.y).angle;
}

void SchoolMove(School& s) {
    for (int i = 1; i < kSchoolRecords; ++i) {
        SchoolFish& f = s.fish[i];
        if (--f.animTimer == 0) {
            f.animTimer = 3;
            f.animFrame = (f.animFrame + 1) % 3;
        }

        Polar p = ToPolar(f.vx, f.vy);
        const double wanted = SchoolChoose(s, i);
        // Whoever follows the lead fish turns and swims faster to keep up.
        const bool followsLead = f.leader == kLeadFish;
        const double turn = 0.07 + f.turnRate + (followsLead ? 0.1 : 0);
        if ((p.angle < wanted && wanted - p.angle > kHalfTurn) ||
            (p.angle > wanted && p.angle - wanted < kHalfTurn))
            p.angle -= turn;
        else if (std::fabs(wanted - p.angle) > 0.075)
            p.angle += turn;

        const double top = f.cruise + 3 + (followsLead ? 2 : 0);
        if (p.length < top)
            p.length += f.accel + 0.03;
        else if (p.length > top)
            p.length *= 0.95;

        FromPolar(p.angle, p.length, f.vx, f.vy);
        f.x += f.vx;
        f.y += f.vy * 0.5; // the school swims flatter than it steers

        // A fish at the target sends it elsewhere, at about the height of
        // the lead fish (but never above 200 or below 400).
        SchoolTarget& t = s.target;
        if (t.tx - 20 < f.x && f.x < t.tx + 20 && t.ty - 20 < f.y && f.y < t.ty + 20) {
            t.tx = 200 + Random() % 400;
            const int r = Random() % 100;
            t.ty = std::clamp(r + s.fish[kLeadFish].y - 200, 200.0, 400.0);
        }
    }
}

int SchoolSpriteClass(double vx) {
    if (vx > 2) return 1;
    if (vx > 1) return 2;
    if (vx < -2) return 0;
    if (vx < -1) return 3;
    if (vx >= 0.5) return 4;
    if (vx < -0.5) return 5;
    if (vx >= 0) return 6;
    return 7;
}

SchoolBlit SchoolSpritePlace(const SchoolFish& f) {
    const bool large = f.large != 0;
    const cells::Group& swimming =
        large ? cells::kSchoolLargeSwimming : cells::kSchoolSmallSwimming;
    const cells::Group& turning = large ? cells::kSchoolLargeTurning : cells::kSchoolSmallTurning;
    const Cell c = ClassCell(swimming, turning, SchoolSpriteClass(f.vx));
    const int w = swimming.w, h = swimming.h;
    const int left = c.x + c.frameStep * f.animFrame;
    SchoolBlit b;
    b.src = {left, c.y, left + w, c.y + h};
    b.dst = TruncatedRect(f.x - w / 2, f.y - h / 2, f.x + w / 2, f.y + h / 2);
    SpritePlace(b.dst, b.src);
    return b;
}

void SchoolDraw(const School& s) {
    for (int i = 1; i < kSchoolRecords; ++i) {
        const SchoolBlit b = SchoolSpritePlace(s.fish[i]);
        BltKeyed(BackBuffer, b.dst, SheetB3, b.src);
    }
}

} // namespace sirelle
