// The diver and the mermaid's shots without a screen: how the diver picks
// his target, moves, turns and is kept near the field; how a volley fills the
// shot slots for each weapon; how homing shots choose what to chase; and what
// a shot strikes.
#include "core/process.h"
#include "core/random.h"
#include "data/settings.h"
#include "game/actors.h"
#include "game/diver.h"
#include "game/field.h"
#include "game/floaters.h"
#include "game/game_state.h"
#include "game/shots.h"

#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sirelle {
namespace {

using test::Clear;
using test::PopupValues;
using test::Script;

class DiverShots : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshRules(w);
        g.waiting = 0;
        g.levelNumber = 6;
        g.prevMermaidX = g.mermaidX; // she has not moved yet
        g.prevMermaidY = g.mermaidY;
    }
    void TearDown() override { RandomScript(nullptr, 0); }

    // A still bad fish whose collision rectangle is already known.
    Actor& BadFish(int slot, double x, double y, int size = 1) {
        Actor& f = test::Fresh(w.FloaterTable, slot, x, y);
        f.kind = kBadFish;
        f.size = size;
        f.hitRect = {int(x) - 10, int(y) - 10, int(x) + 10, int(y) + 10};
        return f;
    }
    Actor& Shot(int slot, double x, double y, double vx = 0, double vy = 0, double life = 50,
                int kind = 0) {
        Actor& s = test::Fresh(w.shots, slot, x, y);
        s.vx = vx;
        s.vy = vy;
        s.life = life;
        s.kind = kind;
        return s;
    }
    Actor& Coin(int slot, double x, double y) {
        Actor& c = test::Fresh(w.treasure, slot, x, y);
        c.vy = y;
        return c;
    }
    std::vector<int> ActiveShots() {
        std::vector<int> slots;
        for (int i = 0; i < kShotSlots; ++i)
            if (w.shots[i].active) slots.push_back(i);
        return slots;
    }
    std::vector<int> EffectKinds() {
        std::vector<int> kinds;
        for (const Actor& e : w.effects)
            if (e.active) kinds.push_back(e.kind);
        return kinds;
    }
    // She has just moved by (dx, dy) and the next volley is due.
    void MovedBy(double dx, double dy) {
        g.prevMermaidX = g.mermaidX;
        g.prevMermaidY = g.mermaidY;
        g.mermaidX += dx;
        g.mermaidY += dy;
        g.fireCountdown = 1;
    }

    World w{};
    Game& g = w.game;
};

// --- Pure rules ---------------------------------------------------------------

TEST(FanGroups, SizesByShotCountAndFireRate) {
    struct Case {
        int shotsPerVolley, fireInterval, g, g2;
    };
    const Case cases[] = {
        {6, 20, 3, 0}, // slow fire: the sides only
        {6, 14, 2, 2}, // fast fire: spread over all three groups
        {1, 20, 0, 1}, // one shot: only the straight one
        {7, 20, 3, 1}, // an odd count gets the straight shot
        {7, 14, 2, 3}, // n mod 3 = 1: the extra one goes straight
        {8, 14, 3, 2}, // n mod 3 = 2: the extra one on each side
        {6, 18, 3, 0}, // 18 already counts as slow
        {6, 17, 2, 2}, {1, 10, 0, 1}, {2, 10, 1, 0}, {0, 30, 0, 0}, {20, 10, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shotsPerVolley << " shots, fire " << c.fireInterval);
        const FanGroups fan = FanGroupSizes(c.shotsPerVolley, c.fireInterval);
        EXPECT_EQ(fan.g, c.g);
        EXPECT_EQ(fan.g2, c.g2);
    }
}

TEST(FanGroups, RingGroupsByFireRate) {
    EXPECT_EQ(RingGroupCount(10), 3);
    EXPECT_EQ(RingGroupCount(11), 2);
    EXPECT_EQ(RingGroupCount(14), 2);
    EXPECT_EQ(RingGroupCount(18), 2);
    EXPECT_EQ(RingGroupCount(19), 1);
    EXPECT_EQ(RingGroupCount(30), 1);
}

TEST(OctDistanceTable, LargerPlusAboutFiveSixteenthsOfTheSmaller) {
    struct Case {
        int a, b, d;
    };
    const Case cases[] = {
        {0, 0, 0},      {10, 0, 10},        {0, -10, 10},   {10, 10, 13},
        {100, 16, 105}, {-100, -16, 105},   {16, 100, 105}, {-7, 5, 9},
        {3, 1, 4},      {1000, 1000, 1312}, {-1, -1, 2},    {64, 32, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.a << ", " << c.b << ")");
        EXPECT_EQ(OctDistance(c.a, c.b), c.d);
    }
}

// --- Homing ----------------------------------------------------------------------

TEST_F(DiverShots, HomeShotChasesTheNearestTarget) {
    // The shot is at (200, 200) and starts still; the fish lie on its row or
    // column, so only one axis changes.
    struct FishAt {
        int slot;
        double x, y;
    };
    struct Case {
        const char* what;
        std::vector<FishAt> fish;
        int level;
        int diverX, diverY;
        double vx, vy;
    };
    const Case cases[] = {
        {"the nearer of two fish, whatever its slot",
         {{0, 300, 200}, {5, 150, 200}},
         5,
         0,
         0,
         -0.15,
         0},
        {"a tie goes to the lower slot", {{2, 200, 260}, {7, 200, 140}}, 5, 0, 0, 0, 0.15},
        {"the diver is not there before level 6", {{0, 300, 200}}, 5, 210, 200, 0.15, 0},
        {"from level 6 a nearer diver wins", {{0, 300, 200}}, 6, 200, 150, 0, -0.15},
        {"a farther diver does not", {{0, 300, 200}}, 6, 200, 0, 0.15, 0},
        {"at the same distance the fish wins", {{0, 200, 300}}, 6, 100, 200, 0, 0.15},
        {"no fish at level 6: the diver", {}, 6, 200, 600, 0, 0.15},
        {"no fish before level 6: straight on", {}, 5, 200, 600, 0, 0},
        {"a fish half a pixel over is still to the right", {{0, 200.5, 200}}, 5, 0, 0, 0.15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear(w.FloaterTable);
        for (const FishAt& f : c.fish) BadFish(f.slot, f.x, f.y);
        double vx = 0, vy = 0;
        HomeShot(w, 200, 200, c.diverX, c.diverY, vx, vy, 2.0, c.level);
        EXPECT_DOUBLE_EQ(vx, c.vx);
        EXPECT_DOUBLE_EQ(vy, c.vy);
    }
}

TEST_F(DiverShots, HomeShotIgnoresWhatIsNoBadFish) {
    BadFish(0, 100, 200).active = 0;
    Actor& coin = BadFish(1, 120, 200);
    coin.kind = kCoin;
    BadFish(2, 400, 200);
    double vx = 0, vy = 0;
    HomeShot(w, 200, 200, 0, 0, vx, vy, 2.0, 5);
    EXPECT_DOUBLE_EQ(vx, 0.15);
    EXPECT_DOUBLE_EQ(vy, 0);
}

TEST_F(DiverShots, HomeShotTurnsOnlyWhileInsideTheSpeedCap) {
    BadFish(0, 300, 300); // down and to the right
    struct Case {
        double vx, vy, vxAfter, vyAfter;
    };
    const Case cases[] = {
        {2.0, 2.0, 2.0, 2.0},       // at the cap: no further
        {1.9, 1.95, 2.05, 2.1},     // just inside: one more step, past the cap
        {-2.0, -2.0, -1.85, -1.85}, // heading away: turns back
    };
    for (const Case& c : cases) {
        double vx = c.vx, vy = c.vy;
        HomeShot(w, 200, 200, 0, 0, vx, vy, 2.0, 5);
        EXPECT_DOUBLE_EQ(vx, c.vxAfter);
        EXPECT_DOUBLE_EQ(vy, c.vyAfter);
    }
    // And the same at the cap the other way.
    Clear(w.FloaterTable);
    BadFish(0, 100, 100);
    double vx = -2.0, vy = -1.0;
    HomeShot(w, 200, 200, 0, 0, vx, vy, 2.0, 5);
    EXPECT_DOUBLE_EQ(vx, -2.0);
    EXPECT_DOUBLE_EQ(vy, -1.15);
}

// --- Volleys ---------------------------------------------------------------------

TEST_F(DiverShots, TheFireWaitsWhileSheRestsAndWhilePeaceful) {
    g.weapon = 1;
    g.fireCountdown = 1;
    FireVolley(w); // she has not moved since the last volley
    EXPECT_EQ(g.fireCountdown, 1);
    EXPECT_TRUE(ActiveShots().empty());

    MovedBy(10, 0);
    g.peaceful = 1;
    FireVolley(w);
    EXPECT_EQ(g.fireCountdown, 1);
    EXPECT_TRUE(ActiveShots().empty());
    EXPECT_EQ(g.prevMermaidX, 400); // her movement still counts for the next volley

    g.peaceful = 0;
    FireVolley(w);
    EXPECT_EQ(ActiveShots(), std::vector<int>{0});
    EXPECT_EQ(g.fireCountdown, g.fireInterval);
    EXPECT_EQ(g.prevMermaidX, 410);
}

TEST_F(DiverShots, TheCountdownRunsAndTheShotFliesBackAlongHerMovement) {
    g.weapon = 1;
    g.shotsPerVolley = 2;
    g.fireInterval = 30;
    g.shotSpeed = 2.5;
    g.shotLife = 77;
    MovedBy(10, 0);
    g.fireCountdown = 2;
    FireVolley(w);
    EXPECT_EQ(g.fireCountdown, 1);
    EXPECT_TRUE(ActiveShots().empty());
    EXPECT_EQ(g.prevMermaidX, 400); // kept until the volley
    FireVolley(w);
    ASSERT_EQ(ActiveShots(), std::vector<int>{0});
    const Actor& s = w.shots[0];
    EXPECT_EQ(s.x, 410);
    EXPECT_EQ(s.y, 400);
    EXPECT_EQ(s.life, 77);
    EXPECT_EQ(s.kind, 0);
    EXPECT_NEAR(s.vx, -2.5, 1e-5); // she swam right, the shot goes left
    EXPECT_NEAR(s.vy, 0, 1e-5);
    EXPECT_EQ(g.fireCountdown, 30);

    // Swimming straight down sends the next one straight up.
    MovedBy(0, 10);
    FireVolley(w);
    ASSERT_EQ(ActiveShots(), (std::vector<int>{0, 1}));
    EXPECT_NEAR(w.shots[1].vx, 0, 1e-5);
    EXPECT_NEAR(w.shots[1].vy, -2.5, 1e-5);
}

TEST_F(DiverShots, SingleShotsAreLimitedToTheirSlots) {
    g.weapon = 1;
    g.shotsPerVolley = 3;
    for (int i = 0; i < 4; ++i) {
        MovedBy(5, 5);
        FireVolley(w);
    }
    EXPECT_EQ(ActiveShots(), (std::vector<int>{0, 1, 2})); // the fourth volley found none free
    EXPECT_EQ(g.prevMermaidX, 420); // the empty volley still counts her movement
    w.shots[1].active = 0;
    MovedBy(5, 5);
    FireVolley(w);
    EXPECT_EQ(ActiveShots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.shots[1].x, 425);
}

TEST_F(DiverShots, FansFillTheirGroups) {
    struct Case {
        int weapon, shotsPerVolley, fireInterval;
        std::vector<int> afterOne, afterFour;
    };
    const Case cases[] = {
        {2, 6, 20, {0, 20}, {0, 1, 2, 20, 21, 22}},
        {2, 6, 14, {0, 20, 40}, {0, 1, 20, 21, 40, 41}},
        {2, 1, 20, {40}, {40}},
        {3, 7, 14, {0, 20, 40}, {0, 1, 20, 21, 40, 41, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "weapon " << c.weapon << ", " << c.shotsPerVolley
                                          << " shots, fire " << c.fireInterval);
        Clear(w.shots);
        g.weapon = c.weapon;
        g.shotsPerVolley = c.shotsPerVolley;
        g.fireInterval = c.fireInterval;
        MovedBy(-10, 0);
        FireVolley(w);
        EXPECT_EQ(ActiveShots(), c.afterOne);
        for (int i = 0; i < 3; ++i) {
            MovedBy(-10, 0);
            FireVolley(w);
        }
        EXPECT_EQ(ActiveShots(), c.afterFour);
        for (int slot : ActiveShots()) EXPECT_EQ(w.shots[slot].kind, c.weapon == 3 ? 1 : 0);
    }
}

TEST_F(DiverShots, AFanSpreadsAroundTheStraightShot) {
    g.weapon = 2;
    g.shotsPerVolley = 3;
    g.fireInterval = 14;
    g.shotSpeed = 2;
    MovedBy(-10, 0); // she swam left: the straight shot goes right
    FireVolley(w);
    ASSERT_EQ(ActiveShots(), (std::vector<int>{0, 20, 40}));
    EXPECT_NEAR(w.shots[40].vx, 2, 1e-5);
    EXPECT_NEAR(w.shots[40].vy, 0, 1e-5);
    // Each side shot is a sixteenth of a turn off it, one each way.
    const double c = 2 * std::cos(0.392698875), s = 2 * std::sin(0.392698875);
    EXPECT_NEAR(w.shots[0].vx, c, 1e-5);
    EXPECT_NEAR(w.shots[20].vx, c, 1e-5);
    EXPECT_NEAR(std::fabs(w.shots[0].vy), s, 1e-5);
    EXPECT_NEAR(w.shots[0].vy, -w.shots[20].vy, 1e-5);
}

TEST_F(DiverShots, RingsGoToTheFirstIdleGroupWithRandomDirections) {
    g.weapon = 4;
    g.shotsPerVolley = 4;
    g.fireInterval = 30;
    g.shotSpeed = 2;
    g.ringCountdown = 1;
    {
        // She swam left: the ring's directions count from along her movement.
        Script script{0, 157, 314, 471};
        MovedBy(-10, 0);
        FireVolley(w);
        EXPECT_EQ(script.Left(), 0);
    }
    ASSERT_EQ(ActiveShots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(w.shots[0].vx, -2, 0.01);
    EXPECT_NEAR(w.shots[0].vy, 0, 0.01);
    EXPECT_NEAR(w.shots[1].vx, 0, 0.01);
    EXPECT_NEAR(w.shots[1].vy, 2, 0.01);
    EXPECT_NEAR(w.shots[2].vx, 2, 0.01);
    EXPECT_NEAR(w.shots[3].vy, -2, 0.01);
    EXPECT_EQ(g.ringCountdown, 3);

    // Every third volley is a ring, standing still or not; with a slow fire
    // only group 0 holds one, so a ring in flight blocks the next.
    {
        Script script{99};
        for (int i = 0; i < 3; ++i) {
            g.fireCountdown = 1;
            FireVolley(w);
        }
        EXPECT_EQ(ActiveShots(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(g.ringCountdown, 3);
        EXPECT_EQ(script.Left(), 1); // no ring, no draw
    }
    // A faster fire opens group 1; group 2 only at the fastest.
    g.fireInterval = 18;
    g.ringCountdown = 1;
    g.fireCountdown = 1;
    {
        Script script{1, 2, 3, 4};
        FireVolley(w);
        EXPECT_EQ(script.Left(), 0);
    }
    EXPECT_EQ(ActiveShots(), (std::vector<int>{0, 1, 2, 3, 20, 21, 22, 23}));
    g.ringCountdown = 1;
    g.fireCountdown = 1;
    FireVolley(w);
    EXPECT_EQ(ActiveShots().size(), 8u);
    g.fireInterval = 10;
    g.ringCountdown = 1;
    g.fireCountdown = 1;
    w.shots[2].active = 0; // one gap in group 0 is not enough: a shot still flies
    FireVolley(w);
    EXPECT_EQ(ActiveShots(), (std::vector<int>{0, 1, 3, 20, 21, 22, 23, 40, 41, 42, 43}));
}

TEST_F(DiverShots, ARingAfterSwimmingRightIgnoresTheBearingTurn) {
    g.weapon = 4;
    g.shotsPerVolley = 1;
    g.shotSpeed = 2;
    g.ringCountdown = 1;
    Script script{0};
    MovedBy(10, 0);
    FireVolley(w);
    ASSERT_EQ(ActiveShots(), std::vector<int>{0});
    // Without the turn a rightward movement measures as leftward.
    EXPECT_NEAR(w.shots[0].vx, -2, 1e-5);
}

// --- The diver's steering ------------------------------------------------------------

TEST_F(DiverShots, ACoinLuresHimOnlyWhenMuchNearerThanHer) {
    // He is at (400, 300) with a coin 100 to his right and her to his left.
    struct Case {
        double herDistance;
        double speed;
        double dx, dy; // his movement
    };
    const Case cases[] = {
        {250, 0, -0.03, 0}, // 0.4 x 250 = 100: the coin is not nearer
        {251, 0, 0.03, 0},  // now it is
        {400, 1, 1, 0},     // top speed 1 already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "her distance " << c.herDistance);
        g.diverX = 400;
        g.diverY = 300;
        g.diverSpeed = c.speed;
        g.mermaidX = 400 - c.herDistance;
        g.mermaidY = 300;
        Coin(4, 500, 300);
        MoveDiver(w);
        EXPECT_NEAR(g.diverX - 400, c.dx, 1e-9);
        EXPECT_NEAR(g.diverY - 300, c.dy, 1e-4);
    }
    // Of two coins both near enough, the nearer wins over the lower slot.
    g.diverX = 400;
    g.diverY = 300;
    g.diverSpeed = 1;
    g.mermaidX = 0;
    Coin(0, 400, 200); // 100 up
    Coin(9, 400, 360); // 60 down
    MoveDiver(w);
    EXPECT_NEAR(g.diverY, 301, 1e-6);
}

TEST_F(DiverShots, AfterTheBombHeDriftsBackwardsAndIgnoresCoins) {
    g.diverX = 400;
    g.diverY = 300;
    g.diverSpeed = -5;
    g.diverFacing = 1;
    g.mermaidX = 0;
    g.mermaidY = 300;
    Coin(0, 400, 200); // would lure him up, if he looked
    MoveDiver(w);
    EXPECT_DOUBLE_EQ(g.diverSpeed, -4.97);
    EXPECT_NEAR(g.diverX, 404.97, 1e-9); // pushed away from her
    EXPECT_NEAR(g.diverY, 300, 1e-4);
    // He faces the way he is carried, after five frames.
    for (int i = 0; i < 4; ++i) MoveDiver(w);
    EXPECT_EQ(g.diverFacing, 0);
    // Back to 0 he sees the coin again.
    g.diverSpeed = -0.03;
    MoveDiver(w);
    const double y = g.diverY;
    MoveDiver(w);
    EXPECT_LT(g.diverY, y);
}

TEST_F(DiverShots, WhenHeStaysStill) {
    struct Case {
        const char* what;
        int level, waiting, gameWon;
        double mermaidX;
    };
    const Case cases[] = {
        {"level 5 has no diver", 5, 0, 0, 100},
        {"the level waits for its start", 6, 1, 0, 100},
        {"she is straight above or below him", 6, 0, 0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGameState(g);
        g.levelNumber = c.level;
        g.waiting = c.waiting;
        g.gameWon = c.gameWon;
        g.diverX = 400;
        g.diverY = 300;
        g.mermaidX = c.mermaidX;
        g.mermaidY = 500;
        MoveDiver(w);
        EXPECT_EQ(g.diverX, 400);
        EXPECT_EQ(g.diverY, 300);
        EXPECT_EQ(g.diverSpeed, 0);
    }
}

TEST_F(DiverShots, OnceTheGameIsWonHeSwimsStraightUp) {
    g.waiting = 1;
    g.gameWon = 1;
    g.diverX = 400;
    g.diverY = 300;
    g.mermaidX = 100;
    g.mermaidY = 300;
    MoveDiver(w);
    EXPECT_EQ(g.diverX, 400);
    EXPECT_EQ(g.diverY, 298);
    EXPECT_DOUBLE_EQ(g.diverSpeed, 0.03);
}

TEST_F(DiverShots, RepelledHeSwimsAway) {
    g.repelOn = 1;
    g.diverX = 400;
    g.diverY = 300;
    g.diverSpeed = 1;
    g.mermaidX = 300;
    g.mermaidY = 300;
    MoveDiver(w);
    EXPECT_NEAR(g.diverX, 401, 1e-9);
}

TEST_F(DiverShots, HeTurnsAfterFiveFramesTheOtherWay) {
    g.diverX = 400;
    g.diverY = 300;
    g.diverSpeed = 1;
    g.diverFacing = 1; // facing left
    g.mermaidX = 700;
    g.mermaidY = 300;
    for (int i = 1; i <= 4; ++i) {
        MoveDiver(w);
        EXPECT_EQ(g.diverFacing, 1) << "frame " << i;
        EXPECT_EQ(g.turnRightCount, i);
    }
    MoveDiver(w);
    EXPECT_EQ(g.diverFacing, 0);
    EXPECT_EQ(g.turnRightCount, 0);

    // Four frames back left, then one right: the count starts over.
    g.mermaidX = 100;
    for (int i = 0; i < 4; ++i) MoveDiver(w);
    EXPECT_EQ(g.turnLeftCount, 4);
    g.diverFacing = 1; // as if he had turned meanwhile
    g.mermaidX = 700;
    MoveDiver(w);
    EXPECT_EQ(g.turnLeftCount, 0);
    EXPECT_EQ(g.turnRightCount, 1);
}

TEST_F(DiverShots, HeIsKeptNearTheFieldOneSideAFrame) {
    struct Case {
        const char* what;
        double x, y, mermaidX, mermaidY;
        double xAfter, yAfter; // NaN: not clamped, not checked
    };
    const double unchecked = NAN;
    // Repelled, he swims away from her at speed 1.
    const Case cases[] = {
        {"left", -99.5, 300, 400, 300, -100, unchecked},
        {"right", 899.5, 300, 400, 300, 900, unchecked},
        {"up", 400.001, -199.5, 400, 300, unchecked, -200},
        {"down", 400.001, 699.5, 400, 0, unchecked, 700},
        {"left first, the depth waits", -150, 750, 400, 300, -100, unchecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.repelOn = 1;
        g.diverSpeed = 1;
        g.diverMaxSpeed = 1;
        g.diverX = c.x;
        g.diverY = c.y;
        g.mermaidX = c.mermaidX;
        g.mermaidY = c.mermaidY;
        MoveDiver(w);
        if (!std::isnan(c.xAfter)) {
            EXPECT_EQ(g.diverX, c.xAfter);
        }
        if (!std::isnan(c.yAfter)) {
            EXPECT_EQ(g.diverY, c.yAfter);
        }
    }
    EXPECT_GT(g.diverY, 750);
    // The one left over is corrected next frame.
    g.repelOn = 0;
    MoveDiver(w);
    EXPECT_GT(g.diverX, -100);
    EXPECT_EQ(g.diverY, 700);
}

// --- His drawing ---------------------------------------------------------------------

TEST_F(DiverShots, HisRectanglesFollowHisFacing) {
    struct Case {
        double x, y;
        int facing;
        HitRect a, b;
    };
    const Case cases[] = {
        // Drawn at (73, 172)-(130, 231).
        {100.7, 200.2, 1, {78, 174, 107, 213}, {105, 206, 127, 223}},
        {100.7, 200.2, 0, {95, 174, 124, 213}, {76, 206, 98, 223}},
        // Left of the field the left edge truncates toward zero: -6.
        {20.5, 28, 0, {16, 2, 45, 41}, {-3, 34, 19, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "facing " << c.facing << " at " << c.x);
        g.diverX = c.x;
        g.diverY = c.y;
        g.diverFacing = c.facing;
        DrawDiver(g);
        const HitRect& a = g.diverBoxA;
        const HitRect& b = g.diverBoxB;
        EXPECT_EQ(std::vector<int>({a.left, a.top, a.right, a.bottom}),
                  std::vector<int>({c.a.left, c.a.top, c.a.right, c.a.bottom}));
        EXPECT_EQ(std::vector<int>({b.left, b.top, b.right, b.bottom}),
                  std::vector<int>({c.b.left, c.b.top, c.b.right, c.b.bottom}));
    }
}

TEST_F(DiverShots, HeIsNeitherDrawnNorAnimatedBeforeLevelSix) {
    g.levelNumber = 5;
    g.diverFrameTimer = 1;
    DrawDiver(g);
    EXPECT_EQ(g.diverBoxA.right, 0);
    EXPECT_EQ(g.diverFrame, 0);
    g.levelNumber = 6;
    for (int step = 1; step <= 3; ++step) {
        g.diverFrameTimer = 1;
        DrawDiver(g);
        EXPECT_EQ(g.diverFrame, step % 3);
        EXPECT_EQ(g.diverFrameTimer, 8);
    }
}

// --- What shots strike -------------------------------------------------------------

TEST_F(DiverShots, AShotIsTestedWhereItWasDrawnThenMovesAndAges) {
    Actor& s = Shot(7, 100.5, 200, 3, -1, 2);
    UpdateShots(w);
    EXPECT_EQ(std::vector<int>({s.hitRect.left, s.hitRect.top, s.hitRect.right, s.hitRect.bottom}),
              std::vector<int>({98, 198, 103, 203}));
    EXPECT_EQ(s.x, 103.5);
    EXPECT_EQ(s.y, 199);
    EXPECT_EQ(s.life, 1);
    EXPECT_EQ(s.active, 1);
    UpdateShots(w);
    EXPECT_EQ(s.active, 0);
    ASSERT_EQ(EffectKinds(), std::vector<int>{5});
    EXPECT_EQ(w.effects[0].x, 106);
    EXPECT_EQ(w.effects[0].y, 198);
}

TEST_F(DiverShots, HomingShotsSteerAfterMoving) {
    // The fish is half a pixel ahead of the shot, and behind it once it has
    // moved.
    BadFish(0, 99.5, 400);
    Shot(0, 99, 100, 1, 0, 50, 1);
    Shot(1, 99, 100, 1, 0, 50, 0);
    g.levelNumber = 5;
    UpdateShots(w);
    EXPECT_DOUBLE_EQ(w.shots[0].vx, 0.85);
    EXPECT_DOUBLE_EQ(w.shots[0].vy, 0.15);
    EXPECT_DOUBLE_EQ(w.shots[1].vx, 1);
    EXPECT_DOUBLE_EQ(w.shots[1].vy, 0);
}

TEST_F(DiverShots, AShotDestroysABadFish) {
    g.score = 100;
    Actor& fish = BadFish(3, 300, 300, 2);
    fish.phase = 0; // bobbing 4 below its y
    Shot(0, 305, 302);
    UpdateShots(w);
    EXPECT_EQ(fish.active, 0);
    EXPECT_EQ(w.shots[0].active, 0);
    EXPECT_EQ(g.score, 125);
    EXPECT_EQ(g.LevelStats.fishKilled, 1);
    EXPECT_EQ(PopupValues(w), std::vector<int>{25});
    ASSERT_EQ(EffectKinds(), (std::vector<int>{5, 4})); // the shot's puff, the big fish bursting
    EXPECT_EQ(w.effects[1].x, 300);
    EXPECT_EQ(w.effects[1].y, 304);

    // Not while the level waits for its start.
    g.waiting = 1;
    Actor& other = BadFish(4, 300, 300);
    Shot(0, 305, 302);
    UpdateShots(w);
    EXPECT_EQ(other.active, 1);
    EXPECT_EQ(w.shots[0].active, 1);
}

TEST_F(DiverShots, AShotKnocksTheDiverToACrawl) {
    struct Case {
        int level;
        bool hit;
    };
    for (const Case& c : {Case{6, true}, Case{5, false}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        Clear(w.popups);
        g.levelNumber = c.level;
        g.score = 50;
        g.diverSpeed = 3;
        g.LevelStats.diverShots = 0;
        g.diverBoxA = {0, 0, 0, 0};
        g.diverBoxB = {290, 290, 310, 310};
        Shot(0, 300, 300);
        UpdateShots(w);
        EXPECT_EQ(w.shots[0].active, c.hit ? 0 : 1);
        EXPECT_EQ(g.diverSpeed, c.hit ? 0.5 : 3);
        EXPECT_EQ(g.score, c.hit ? 55 : 50);
        EXPECT_EQ(g.LevelStats.diverShots, c.hit ? 1 : 0);
        EXPECT_EQ(PopupValues(w), c.hit ? std::vector<int>{5} : std::vector<int>{});
    }
}

TEST_F(DiverShots, AShotThatHasEndedStrikesNothingMore) {
    // Two fish and the diver all under one shot.
    g.score = 0;
    g.diverSpeed = 3;
    g.diverBoxA = {280, 280, 320, 320};
    BadFish(2, 300, 300);
    BadFish(6, 302, 298);
    Shot(0, 300, 300);
    UpdateShots(w);
    EXPECT_EQ(w.FloaterTable[2].active, 0);
    EXPECT_EQ(w.FloaterTable[6].active, 1);
    EXPECT_EQ(g.LevelStats.fishKilled, 1);
    EXPECT_EQ(g.LevelStats.diverShots, 0);
    EXPECT_EQ(g.diverSpeed, 3);
    EXPECT_EQ(g.score, 25);

    // One whose life runs out over them strikes nothing at all.
    Shot(0, 300, 300, 0, 0, 1);
    UpdateShots(w);
    EXPECT_EQ(w.FloaterTable[6].active, 1);
    EXPECT_EQ(g.LevelStats.fishKilled, 1);
    EXPECT_EQ(g.LevelStats.diverShots, 0);
    EXPECT_EQ(g.score, 25);
}

} // namespace
} // namespace sirelle
