// The title screen's scenery: the school of fish on hand-made schools, the
// animated sea, the high-score display's lines, fades and texts, and a
// player who leaves the title screen alone, through the headless runner.
#include "core/random.h"
#include "core/tick_clock.h"
#include "data/menu_maps.h"
#include "data/settings.h"
#include "frontend/title_screen_parts.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "sim_support.h"
#include "test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace sirelle {
namespace {

using test::Picture;
using test::ReadPng;

std::array<int, 4> Edges(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

std::vector<int> Draws(uint32_t seed, int n) {
    RandomSeed(seed);
    std::vector<int> draws(static_cast<size_t>(n));
    for (int& d : draws) d = Random();
    RandomSeed(seed);
    return draws;
}

// --- The school -----------------------------------------------------------------------

// A school of our own: every fish parked far off to the right, more than
// 5000 pixels from anything on the screen so no fish counts it as a
// neighbour, swimming right at 2 pixels per frame with a quiet temperament;
// the target far off too. Each case puts the fish it needs on the screen.
School ParkedSchool() {
    School s{};
    for (int j = 0; j < kSchoolRecords; ++j) {
        SchoolFish& f = s.fish[j];
        f.x = 10000 + 100 * j;
        f.y = 10000;
        f.vx = 2;
        f.animTimer = 2;
    }
    s.target = {20000, 20000};
    return s;
}

void Place(School& s, int i, double x, double y, double vx = 2, double vy = 0) {
    s.fish[i].x = x;
    s.fish[i].y = y;
    s.fish[i].vx = vx;
    s.fish[i].vy = vy;
}

TEST(School, PolarHelpersUseTheirLiteralConstants) {
    struct Case {
        double dx, dy, angle, length;
    };
    const Case cases[] = {
        {3, 4, std::atan(4.0 / 3), 5},
        {-3, -4, std::atan(4.0 / 3) + 3.141592, 5},
        {-1, 0, 3.141592, 1}, // half a turn is 3.141592, not pi
        {0, 5, std::atan(5 / 0.00000001), 5},
        {0, -5, std::atan(-5 / 0.00000001), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const Polar p = ToPolar(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(p.angle, c.angle);
        EXPECT_DOUBLE_EQ(p.length, c.length);
        double dx = 0, dy = 0;
        FromPolar(p.angle, p.length, dx, dy);
        EXPECT_NEAR(dx, c.dx, 1e-5);
        EXPECT_NEAR(dy, c.dy, 1e-5);
    }
}

TEST(School, InitDrawsEachFishsPlaceAndTemperamentInOrder) {
    const std::vector<int> r = Draws(9, kSchoolRecords * 6 + 3);
    School s;
    std::memset(static_cast<void*>(&s), 0x5A, sizeof s);
    SchoolInit(s);
    for (int j = 0; j < kSchoolRecords; ++j) {
        SCOPED_TRACE(j);
        const SchoolFish& f = s.fish[j];
        const int* d = &r[size_t(6 * j)];
        EXPECT_EQ(f.x, 300 + d[0] % 200);
        EXPECT_EQ(f.y, 200 + d[1] % 200);
        EXPECT_EQ(f.vx, 2);
        EXPECT_EQ(f.vy, 2);
        EXPECT_EQ(f.cruise, (d[2] % 15) / 10.0);
        EXPECT_EQ(f.accel, (d[3] % 20) / 100.0);
        EXPECT_EQ(f.turnRate, (d[4] % 40) / 1000.0);
        EXPECT_EQ(f.large, d[5] % 4 == 0 ? 1 : 0);
        EXPECT_EQ(f.leader, 0);
        EXPECT_EQ(f.animFrame, 0);
        EXPECT_EQ(f.animTimer, 2);
    }
    EXPECT_EQ(s.target.tx, 200 + r[240] % 400);
    EXPECT_EQ(s.target.ty, 200 + r[241] % 200);
    EXPECT_EQ(Random(), r[242]) << "no other draw";
}

// Fish `i` at (300, 300) swimming right, with the lead fish 100 pixels below
// it (itself following a fish of its own, so the chain does not come back to
// i) and the target far down to the right: fish 2 follows the lead fish,
// fish 5 swims for the target.
TEST(School, FollowingTheLeadFishTurnsFasterAndCruisesFaster) {
    struct Case {
        int fish;
        double speed;
        int leader;
        double turn, newSpeed;
    };
    const Case cases[] = {
        // Turning: 0.07 + its own 0.01, and 0.1 more behind the lead fish.
        // Speed: below the top it gains 0.05 + 0.03; the top is 0.5 + 3,
        // and 2 more behind the lead fish; above it, it loses 5%.
        {2, 2.0, 1, 0.18, 2.08}, {5, 2.0, 0, 0.08, 2.08}, {2, 4.0, 1, 0.18, 4.08},
        {5, 4.0, 0, 0.08, 3.8},  {2, 5.5, 1, 0.18, 5.5},  {5, 3.5, 0, 0.08, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fish " << c.fish << " at speed " << c.speed);
        School s = ParkedSchool();
        Place(s, kLeadFish, 300, 400);
        Place(s, 3, 300, 420);
        s.target = {5000, 5000};
        Place(s, c.fish, 300, 300, c.speed, 0);
        SchoolFish& f = s.fish[c.fish];
        f.cruise = 0.5;
        f.accel = 0.05;
        f.turnRate = 0.01;
        SchoolMove(s);
        EXPECT_EQ(f.leader, c.leader);
        const Polar p = ToPolar(f.vx, f.vy);
        EXPECT_NEAR(p.angle, c.turn, 1e-12);
        EXPECT_NEAR(p.length, c.newSpeed, 1e-12);
        EXPECT_DOUBLE_EQ(f.x, 300 + f.vx);
        EXPECT_DOUBLE_EQ(f.y, 300 + f.vy * 0.5) << "the school swims flatter than it steers";
    }
}

TEST(School, FishTurnTheShorterWayAndHoldCloseEnoughHeadings) {
    struct Case {
        const char* what;
        double angle, towardX, towardY; // its heading and where the target lies
        double turned;
    };
    // Fish 5 swims for the target; 0.07 + 0.02 a frame. Headings grow
    // clockwise on the screen (y points down).
    const Case cases[] = {
        {"target below: clockwise", 0, 0, 100, 0.09},
        {"target above: anticlockwise", 0, 0, -100, -0.09},
        {"heading left, target right a hair below: back through down", 3.1, 100, 1, 3.01},
        {"heading left, target right a hair above: on through up", 3.1, 100, -5, 3.19},
        {"heading up, target left: the short way round", -1.5, -100, 10, -1.59},
        {"a little anticlockwise of the target: holds", -0.05, 100, 0, -0.05},
        {"a little clockwise of it: turns all the same", 0.05, 100, 0, -0.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        School s = ParkedSchool();
        Place(s, kLeadFish, 240, 240); // near, but well away from every target
        double vx = 0, vy = 0;
        FromPolar(c.angle, 3, vx, vy);
        Place(s, 5, 300, 300, vx, vy);
        s.fish[5].cruise = 0;
        s.fish[5].accel = 0;
        s.fish[5].turnRate = 0.02;
        s.target = {300 + c.towardX, 300 + c.towardY};
        SchoolMove(s);
        const double angle = ToPolar(s.fish[5].vx, s.fish[5].vy).angle;
        // Headings come back from ToPolar up to a full turn round, and
        // their half turn is 3.141592.
        EXPECT_NEAR(std::remainder(angle - c.turned, 2 * 3.141592653589793), 0, 1e-5);
    }
}

TEST(School, EachFishChoosesWhomToFollow) {
    struct Case {
        const char* what;
        int fish;
        std::function<void(School&)> setUp;
        int leader;
        double towardX, towardY; // where the wanted heading points from the fish
    };
    const Case cases[] = {
        {"the nearest fish", 4,
         [](School& s) {
             Place(s, 4, 400, 300);
             Place(s, kLeadFish, 400, 400);
             Place(s, 7, 430, 310);
             s.target = {400, 600};
         },
         7, 30, 10},
        {"the lower index of two as near", 4,
         [](School& s) {
             Place(s, 4, 400, 300);
             Place(s, kLeadFish, 400, 400);
             Place(s, 7, 430, 300);
             Place(s, 6, 370, 300);
             s.target = {400, 600};
         },
         6, -30, 0},
        {"every fifth fish swims for the target", 5,
         [](School& s) {
             Place(s, 5, 400, 300);
             Place(s, kLeadFish, 400, 400);
             Place(s, 7, 430, 310);
             s.target = {400, 600};
         },
         0, 0, 300},
        {"the tenth too", 10,
         [](School& s) {
             Place(s, 10, 400, 300);
             Place(s, kLeadFish, 400, 400);
             Place(s, 7, 430, 310);
             s.target = {100, 300};
         },
         0, -300, 0},
        {"but a fifth fish that strayed goes back to the lead fish", 5,
         [](School& s) {
             Place(s, 5, 400, 300);
             Place(s, kLeadFish, 400, 460);
             Place(s, 7, 430, 310);
             s.target = {400, 600};
         },
         1, 0, 160},
        {"so does any other, whoever is nearer", 4,
         [](School& s) {
             Place(s, 4, 400, 300);
             Place(s, kLeadFish, 560, 300);
             Place(s, 7, 410, 300);
             s.target = {400, 310};
         },
         1, 160, 0},
        {"near an edge: the target", 4,
         [](School& s) {
             Place(s, 4, 40, 300);
             Place(s, kLeadFish, 40, 400);
             Place(s, 7, 70, 300);
             s.target = {400, 300};
         },
         0, 360, 0},
        {"the target nearer than four times the neighbour", 4,
         [](School& s) {
             Place(s, 4, 400, 300);
             Place(s, kLeadFish, 300, 300);
             Place(s, 7, 450, 300);
             s.target = {400, 420};
         },
         0, 0, 120},
        {"the target not quite near enough", 4,
         [](School& s) {
             Place(s, 4, 400, 300);
             Place(s, kLeadFish, 300, 300);
             Place(s, 7, 450, 300);
             s.target = {400, 500};
         },
         7, 50, 0},
        {"the lead fish is followed however near the target", 4,
         [](School& s) {
             Place(s, 4, 400, 300);
             Place(s, kLeadFish, 400, 350);
             s.target = {400, 310};
         },
         1, 0, 50},
        {"a neighbour that follows it is passed over", 4,
         [](School& s) {
             Place(s, 4, 400, 300);
             Place(s, kLeadFish, 400, 400);
             Place(s, 7, 430, 300);
             Place(s, 8, 460, 300);
             s.fish[7].leader = 9;
             s.fish[9].leader = 4;
             s.target = {400, 600};
         },
         8, 60, 0},
        {"the lead fish alone: the target", kLeadFish,
         [](School& s) {
             Place(s, kLeadFish, 400, 300);
             s.target = {300, 300};
         },
         0, -100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        School s = ParkedSchool();
        s.fish[c.fish].leader = 33; // whatever it followed before
        c.setUp(s);
        const double wanted = SchoolChoose(s, c.fish);
        EXPECT_EQ(s.fish[c.fish].leader, c.leader);
        EXPECT_DOUBLE_EQ(wanted, ToPolar(c.towardX, c.towardY).angle);
    }
}

TEST(School, LeadsToFollowsAtMostNineLinks) {
    School s = ParkedSchool();
    // 2 follows 3, 3 follows 4, ... 12 follows 13; 13 swims for the target.
    for (int j = 2; j <= 12; ++j) s.fish[j].leader = j + 1;
    struct Case {
        int i, j;
        bool leads;
    };
    const Case cases[] = {
        {3, 2, true},   {11, 2, true},  // nine links
        {12, 2, false}, {12, 3, true},  // ten, nine
        {0, 5, true},   {0, 2, false},  // the chain's end, in nine links and not
        {2, 2, false},  {2, 13, false}, // the fish itself is not its own first link
    };
    for (const Case& c : cases) EXPECT_EQ(LeadsTo(s, c.i, c.j), c.leads) << c.i << " from " << c.j;

    // A circle is followed round and round, still nine links.
    s.fish[13].leader = 2;
    EXPECT_TRUE(LeadsTo(s, 2, 13));
    // A leader that is no fish ends the chain.
    s.fish[5].leader = 4000;
    EXPECT_FALSE(LeadsTo(s, 7, 2));

    // So fish 12 may follow fish 2, whose chain reaches it only in ten.
    School t = ParkedSchool();
    for (int j = 2; j <= 11; ++j) t.fish[j].leader = j + 1;
    Place(t, 12, 400, 300);
    Place(t, 2, 420, 300);
    Place(t, kLeadFish, 400, 420);
    t.target = {400, 700};
    SchoolChoose(t, 12);
    EXPECT_EQ(t.fish[12].leader, 2);
    t.fish[2].leader = 12; // one link
    SchoolChoose(t, 12);
    EXPECT_EQ(t.fish[12].leader, kLeadFish);
}

// Fish 2 reaches the target at (400, 300); the lead fish swims at the height
// the case gives, far to the left.
TEST(School, TheTargetJumpsAtAboutTheLeadFishsHeightWithin200To400) {
    for (const double leadY : {100.0, 450.0, 700.0}) {
        for (const uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "lead at " << leadY << ", seed " << seed);
            School s = ParkedSchool();
            Place(s, kLeadFish, 100, leadY);
            Place(s, 3, 100, leadY + 20);
            Place(s, 2, 400, 300);
            s.target = {400, 300};
            const std::vector<int> r = Draws(seed, 3);
            SchoolMove(s);
            const double y1 = s.fish[kLeadFish].y;
            EXPECT_EQ(s.target.tx, 200 + r[0] % 400);
            EXPECT_EQ(s.target.ty, std::clamp(r[1] % 100 + y1 - 200, 200.0, 400.0));
            EXPECT_GE(s.target.ty, 200);
            EXPECT_LE(s.target.ty, 400);
            EXPECT_EQ(Random(), r[2]) << "one jump, two draws";
        }
    }
    // Only inside 20 pixels each way.
    School s = ParkedSchool();
    Place(s, 2, 400, 300, 0.0001, 0);
    s.fish[2].cruise = -3; // stays nearly still
    s.target = {421, 300};
    const std::vector<int> r = Draws(4, 1);
    SchoolMove(s);
    EXPECT_EQ(s.target.tx, 421);
    EXPECT_EQ(Random(), r[0]) << "no draw without a jump";
}

TEST(School, ARealSchoolSwimsTogetherOnTheScreen) {
    RandomSeed(21);
    School s;
    SchoolInit(s);
    int jumps = 0, following = 0;
    double lastTx = s.target.tx, lastTy = s.target.ty;
    for (int frame = 0; frame < 3000; ++frame) {
        SchoolMove(s);
        if (s.target.tx != lastTx || s.target.ty != lastTy) ++jumps;
        lastTx = s.target.tx;
        lastTy = s.target.ty;
        ASSERT_GE(s.target.tx, 200);
        ASSERT_LT(s.target.tx, 600);
        ASSERT_GE(s.target.ty, 200);
        ASSERT_LE(s.target.ty, 400);
        for (int i = 1; i < kSchoolRecords; ++i) {
            const SchoolFish& f = s.fish[i];
            ASSERT_TRUE(f.x > -200 && f.x < 1000 && f.y > -200 && f.y < 800)
                << "fish " << i << " at " << f.x << "," << f.y << " in frame " << frame;
            ASSERT_GE(f.animFrame, 0);
            ASSERT_LE(f.animFrame, 2);
            following += f.leader != 0;
        }
    }
    EXPECT_GT(jumps, 10) << "the school keeps reaching its target";
    EXPECT_GT(following, 3000 * 10) << "most of the school follows someone";
}

TEST(School, SpriteClassesBySidewaysSpeed) {
    const std::pair<double, int> cases[] = {
        {2.5, 1},  {2.0, 2},  {1.5, 2},  {1.0, 4},  {0.5, 4},  {0.2, 6},  {0.0, 6},
        {-0.2, 7}, {-0.5, 7}, {-0.7, 5}, {-1.0, 5}, {-1.5, 3}, {-2.0, 3}, {-2.5, 0},
    };
    for (const auto& [vx, cls] : cases) EXPECT_EQ(SchoolSpriteClass(vx), cls) << vx;
}

TEST(School, SpritesComeFromTheirCellsAndAreNeverSqueezed) {
    struct Case {
        const char* what;
        int large, animFrame;
        double x, y, vx;
        Rect dst, src;
    };
    const Case cases[] = {
        {"large, fast left, frame 2",
         1,
         2,
         400.5,
         300.25,
         -3,
         {385, 293, 415, 307},
         {675, 180, 705, 194}},
        {"large, fast right, frame 1",
         1,
         1,
         400,
         300,
         3,
         {385, 293, 415, 307},
         {735, 180, 765, 194}},
        {"large, slowly right", 1, 2, 400, 300, 0.1, {385, 293, 415, 307}, {765, 194, 795, 208}},
        {"large, turning left", 1, 0, 400, 300, -1.5, {385, 293, 415, 307}, {675, 194, 705, 208}},
        {"small, fast right, frame 1",
         0,
         1,
         400,
         300,
         2.5,
         {390, 295, 410, 305},
         {695, 209, 715, 219}},
        {"small, fast left, frame 2",
         0,
         2,
         400,
         300,
         -2.5,
         {390, 295, 410, 305},
         {655, 209, 675, 219}},
        {"small, still image", 0, 2, 400, 300, 1.5, {390, 295, 410, 305}, {675, 219, 695, 229}},
        {"small, slowly left", 0, 0, 400, 300, -0.1, {390, 295, 410, 305}, {615, 219, 635, 229}},
        // Across the left or top edge truncation would take a pixel off.
        {"large at x 3.5", 1, 0, 3.5, 300, 1.5, {-12, 293, 18, 307}, {705, 194, 735, 208}},
        {"small at y 2.5", 0, 0, 400, 2.5, 1.5, {390, -3, 410, 7}, {675, 219, 695, 229}},
        {"wholly off the left: no change",
         1,
         0,
         -20.5,
         300,
         1.5,
         {-35, 293, -5, 307},
         {705, 194, 735, 208}},
        {"at the right edge: no change",
         1,
         0,
         797.5,
         300,
         1.5,
         {782, 293, 812, 307},
         {705, 194, 735, 208}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SchoolFish f{};
        f.large = c.large;
        f.animFrame = c.animFrame;
        f.x = c.x;
        f.y = c.y;
        f.vx = c.vx;
        const SchoolBlit b = SchoolSpritePlace(f);
        EXPECT_EQ(Edges(b.dst), Edges(c.dst));
        EXPECT_EQ(Edges(b.src), Edges(c.src));
    }
}

// --- The drawing tests' display ---------------------------------------------------------------

// Each sheet pixel's colour names its own place, so a pixel on the back
// buffer tells which sheet pixel was drawn there.
uint32_t PlaceColour(int x, int y) {
    return uint32_t(x) << 10 | uint32_t(y);
}
void PaintPlaces(Surface* sheet) {
    for (int y = 0; y < sheet->height; ++y)
        for (int x = 0; x < sheet->width; ++x) sheet->Row(y)[x] = PlaceColour(x, y);
}

class SceneryTest : public ::testing::Test {
  protected:
    test::InstalledPlatform installed;
    std::vector<uint8_t> savedMap;

    void SetUp() override {
        savedMap.assign(std::begin(HitMap), std::end(HitMap));
        std::fill(std::begin(HitMap), std::end(HitMap), 0);
        SettingsInstallDefaults(Settings);
        ASSERT_EQ(StartTickClock(), 1);
        ASSERT_EQ(InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}), 0);
        PaintPlaces(SheetB3);
        PaintPlaces(SheetB9);
        FillSurface(BackBuffer, 0);
    }
    void TearDown() override {
        ReleaseDisplay();
        std::copy(savedMap.begin(), savedMap.end(), HitMap);
    }
    std::vector<uint32_t> Screen() const {
        return {BackBuffer->pixels.begin(), BackBuffer->pixels.end()};
    }
};

// --- The background -------------------------------------------------------------------

TEST_F(SceneryTest, TheSeaIsFortyByThirtyCellsOfWaves) {
    struct Case {
        int r, k;
        double alpha, beta, gamma, delta;
        int green, blue;
    };
    const Case cases[] = {
        // Six cosines of 1: (6 + 15) * 6.5 = 136.5.
        {0, 0, 0, 0, 0, 0, 70, 136},
        // Four of -1 and cos 29 + cos 39 degrees: about 82.2.
        {29, 39, -132, -54, -52, -110, 70, 82},
        // cos 90 = 0 twice: (4 + 15) * 6.5 = 123.5, even with pi as 3.141592654.
        {0, 0, 90, 0, 0, -90, 70, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.r << " column " << c.k);
        EXPECT_EQ(TitleBackgroundColour(c.r, c.k, c.alpha, c.beta, c.gamma, c.delta),
                  MakeColour(0, c.green, c.blue));
    }

    TitleState s{};
    s.backgroundCounter = 2;
    s.backgroundAlpha = 17;
    s.backgroundBeta = -40;
    s.backgroundGamma = 3.5;
    s.backgroundDelta = 260;
    TitleBackground(s);
    std::vector<uint32_t> cells;
    for (int r = 0; r < 30; ++r) {
        for (int k = 0; k < 40; ++k) {
            const uint32_t colour = TitleBackgroundColour(r, k, 17, -40, 3.5, 260);
            ASSERT_EQ(BackBuffer->At(20 * k, 20 * r), colour) << r << "," << k;
            ASSERT_EQ(BackBuffer->At(20 * k + 19, 20 * r + 19), colour) << r << "," << k;
            cells.push_back(colour);
        }
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_GT(std::unique(cells.begin(), cells.end()) - cells.begin(), 20)
        << "waves, not a flat sea";
}

TEST_F(SceneryTest, TheSeaDriftsEverySecondFrame) {
    TitleState s{};
    s.backgroundCounter = 2;
    const std::vector<int> r = Draws(13, 9);
    TitleBackground(s);
    EXPECT_EQ(s.backgroundAlpha, 0);
    EXPECT_EQ(s.backgroundCounter, 1);
    TitleBackground(s);
    EXPECT_EQ(s.backgroundAlpha, -8 + r[0] % 4);
    EXPECT_EQ(s.backgroundBeta, r[1] % 6);
    EXPECT_EQ(s.backgroundGamma, 8 + r[2] % 4);
    EXPECT_EQ(s.backgroundDelta, -(r[3] % 6));
    EXPECT_EQ(s.backgroundCounter, 2);
    TitleBackground(s);
    EXPECT_EQ(s.backgroundBeta, r[1] % 6) << "still";
    TitleBackground(s);
    EXPECT_EQ(s.backgroundBeta, r[1] % 6 + r[5] % 6);
    EXPECT_EQ(Random(), r[8]);
}

// --- The high-score display -------------------------------------------------------------

class ScoreDisplayTest : public SceneryTest {
  protected:
    World w{};
    TitleState s{};

    void SetUp() override {
        SceneryTest::SetUp();
        s.lastActivity = TickNow();
    }
    // Every row of fades at one value.
    void FadesAll(int value) {
        for (auto& row : s.charFade) std::fill(std::begin(row), std::end(row), value);
    }
};

TEST_F(ScoreDisplayTest, ResetPutsTheLinesOutAndDrawsTheFadesRowByRow) {
    const std::vector<int> r = Draws(3, kFadeRows * kFadeColumns);
    ScoresReset(s);
    const double offsets[] = {850, 800, 750, 700, 650, 600, 550, 500, 450, 400};
    const double holds[] = {100, 105, 110, 115, 120, 125, 130, 135, 140, 145};
    for (int i = 0; i < kScoreLines; ++i) {
        EXPECT_EQ(s.lineOffset[i], offsets[i]);
        EXPECT_EQ(s.lineHold[i], holds[i]);
    }
    for (int row = 0; row < kFadeRows; ++row)
        for (int k = 0; k < kFadeColumns; ++k)
            ASSERT_EQ(s.charFade[row][k], 70 + r[size_t(row * kFadeColumns + k)] % 70)
                << row << "," << k;
}

// A difficulty is shown for 245 frames: the clean header arrives in 44, rests
// 100 and leaves in 101. The player's display cycles on; the idle one ends
// after the hard tables.
TEST_F(ScoreDisplayTest, EachDifficultyIsShownFor245Frames) {
    // The mouse rests on the difficulty button.
    HitMap[300 * 600 + 450] = 5;
    for (const int automatic : {1, 0}) {
        SCOPED_TRACE(automatic ? "the idle display" : "the player's display");
        s = TitleState{};
        s.lastMouseX = 300;
        s.lastMouseY = 450;
        TitleStartScores(s, automatic);
        std::vector<int> changes;
        int arrived = 0, endedAt = 0;
        for (int frame = 1; frame <= 1000 && s.scoresShown; ++frame) {
            const int before = s.scoreDifficulty;
            installed.platform.now += 32;
            ScoresFrame(w, s);
            if (!arrived && s.lineOffset[0] == 0) arrived = frame;
            if (s.scoreDifficulty != before) {
                changes.push_back(frame);
                // The next difficulty starts from the beginning; the lines
                // after the first already took their first step.
                EXPECT_EQ(s.lineOffset[0], 850);
                EXPECT_EQ(s.lineHold[0], 100);
                EXPECT_EQ(s.lineOffset[1], 800 - 900 / 20.0);
                EXPECT_EQ(s.lineOffset[9], 400 - 500 / 20.0);
                EXPECT_EQ(s.lineHold[9], 145);
                for (const auto& row : s.charFade)
                    for (const int fade : row) {
                        ASSERT_GE(fade, 70);
                        ASSERT_LE(fade, 139);
                    }
            }
            if (!s.scoresShown) endedAt = frame;
        }
        EXPECT_EQ(arrived, 44);
        if (automatic) {
            EXPECT_EQ(changes, (std::vector<int>{245, 490, 735}));
            EXPECT_EQ(endedAt, 735);
            EXPECT_EQ(s.scoreDifficulty, 0);
            EXPECT_EQ(s.lastActivity, TickNow());
            EXPECT_EQ(s.hoverCode, 5) << "the button under the mouse lights";
        } else {
            EXPECT_EQ(changes, (std::vector<int>{245, 490, 735, 980}));
            EXPECT_EQ(s.scoresShown, 1);
            EXPECT_EQ(s.scoreDifficulty, 1);
            EXPECT_EQ(s.hoverCode, 0);
        }
    }
    // Ending by itself with the mouse outside lights nothing.
    s = TitleState{};
    TitleStartScores(s, 1);
    s.scoreDifficulty = 2;
    for (int frame = 1; frame <= 245; ++frame) ScoresFrame(w, s);
    EXPECT_EQ(s.scoresShown, 0);
    EXPECT_EQ(s.hoverCode, 0);
}

TEST_F(ScoreDisplayTest, CharactersFadeInWhileTheHeaderMovesAndOutScattered) {
    ScoresReset(s);
    // Fading in: while the clean header moves, down by 2 to rest at r + 40
    // or r + 39.
    struct Case {
        int row, fade, after;
    };
    const Case arriving[] = {{0, 45, 43},  {0, 41, 39},    {0, 40, 40}, {10, 51, 49},
                             {10, 50, 50}, {24, 139, 137}, {24, 64, 64}};
    for (const Case& c : arriving) {
        for (int i = 0; i < kScoreLines; ++i) s.lineHold[i] = 50;
        s.lineOffset[0] = 100;
        s.charFade[c.row][3] = c.fade;
        ScoresFrame(w, s);
        EXPECT_EQ(s.charFade[c.row][3], c.after) << "row " << c.row << " from " << c.fade;
    }

    // Resting in place, nothing fades; once line 3 has left, exactly the
    // characters whose (r * r + k) mod 10 is 3 fade out.
    for (int i = 0; i < kScoreLines; ++i) {
        s.lineOffset[i] = 0;
        s.lineHold[i] = 50;
    }
    FadesAll(60);
    ScoresFrame(w, s);
    for (const auto& row : s.charFade)
        for (const int fade : row) ASSERT_EQ(fade, 60);
    s.lineHold[3] = -1;
    ScoresFrame(w, s);
    int fading = 0;
    for (int r = 0; r < kFadeRows; ++r) {
        for (int k = 0; k < kFadeColumns; ++k) {
            const bool out = (r * r + k) % 10 == 3;
            EXPECT_EQ(s.charFade[r][k], out ? 58 : 60) << r << "," << k;
            fading += out;
        }
    }
    EXPECT_EQ(fading, 63);
}

// The texts of both tables, each in its place and each from the shades its
// row of fades picks, against the same texts drawn one by one.
TEST_F(ScoreDisplayTest, BothTablesAndTheDifficultyInTheirPlaces) {
    // A shade per row: 0, 1, 2, 3, or not drawn.
    const int shades[] = {50, 68, 73, 78, 90};
    auto rowFade = [&](int row) { return shades[row % 5]; };
    const double offsets[kScoreLines] = {7.5, 3.25, 0, 12.75, 1.5, 9.5, 4.75, 0.5, 20.25, 6};

    struct Case {
        int difficulty;
        std::function<void()> tables;
        const char* word;
        const char* clean[4][2];
        const char* accumulated[4][2];
    };
    const Case cases[] = {
        {0,
         [] {},
         "EASY",
         {{"Lorelei", "00030000"},
          {"Ariel", "00025000"},
          {"Alba", "00020000"},
          {"Melusine", "00015000"}},
         {{"Lorelei", "00075000"},
          {"Ariel", "00070000"},
          {"Alba", "00065000"},
          {"Melusine", "00060000"}}},
        {2,
         [] {
             std::memcpy(Settings.cleanName[2][1], "Morgwenna", 10);
             std::memcpy(Settings.accumulatedName[2][3], "Abcdefghij", 10); // no NUL
             Settings.cleanScore[2][0] = 12345678;
             Settings.accumulatedScore[2][2] = 7;
         },
         "HARD",
         {{"Lorelei", "12345678"},
          {"Morgwenna", "00085000"},
          {"Alba", "00080000"},
          {"Melusine", "00075000"}},
         {{"Lorelei", "00225000"},
          {"Ariel", "00220000"},
          {"Alba", "00000007"},
          {"Abcdefghij", "00210000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        SettingsInstallDefaults(Settings);
        c.tables();
        s.scoreDifficulty = c.difficulty;
        std::copy(std::begin(offsets), std::end(offsets), s.lineOffset);
        std::fill(std::begin(s.lineHold), std::end(s.lineHold), 50);
        for (int r = 0; r < kFadeRows; ++r)
            std::fill(std::begin(s.charFade[r]), std::end(s.charFade[r]), rowFade(r));
        FillSurface(BackBuffer, 0);
        ScoresFrame(w, s);
        const std::vector<uint32_t> shown = Screen();

        FillSurface(BackBuffer, 0);
        std::array<std::array<int, kFadeColumns>, kFadeRows> fades;
        for (int r = 0; r < kFadeRows; ++r) fades[size_t(r)].fill(rowFade(r));
        auto draw = [&](double x, int y, const char* text, int row) {
            TextDraw(int(x), y, text, kFontLarge, 0, fades[size_t(row)].data());
        };
        draw(400 - TextWidth("CLEAN HIGH SCORES", kFontLarge) / 2 + 7.5, 100, "CLEAN HIGH SCORES",
             0);
        for (int i = 0; i < 4; ++i) {
            draw(170 + offsets[1 + i], 150 + 40 * i, c.clean[i][0], 1 + i);
            draw(481 + offsets[1 + i], 150 + 40 * i, c.clean[i][1], 5 + i);
        }
        draw(400 - TextWidth("ACCUMULATED HIGH SCORES", kFontLarge) / 2 - 9.5, 350,
             "ACCUMULATED HIGH SCORES", 9);
        for (int i = 0; i < 4; ++i) {
            draw(170 - offsets[6 + i], 400 + 40 * i, c.accumulated[i][0], 10 + i);
            draw(481 - offsets[6 + i], 400 + 40 * i, c.accumulated[i][1], 14 + i);
        }
        // 35 - 7.5 / 10 = 34.25.
        draw(400 - TextWidth(c.word, kFontLarge) / 2, 34, c.word, 18);
        EXPECT_TRUE(shown == Screen()) << "the display differs from its texts drawn one by one";
    }
}

// The difficulty word drops in with the clean header and rises out with it.
TEST_F(ScoreDisplayTest, TheDifficultyWordDropsInAndRisesOut) {
    struct Case {
        double offset, hold;
        int top;
    };
    const Case cases[] = {
        {600, 100, -25}, {200, 50, 15}, {5, 10, 34},    {0, 10, 35},
        {0, 0, 35},      {-50, -3, 30}, {-300, -20, 5},
    };
    s.scoreDifficulty = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " hold " << c.hold);
        FadesAll(90); // nothing shown
        std::fill(std::begin(s.charFade[18]), std::end(s.charFade[18]), 50);
        s.lineOffset[0] = c.offset;
        s.lineHold[0] = c.hold;
        FillSurface(BackBuffer, 0);
        ScoresFrame(w, s);
        int left = 800, bottom = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (BackBuffer->At(x, y) != 0) {
                    left = std::min(left, x);
                    bottom = y;
                }
        EXPECT_EQ(bottom + 1 - 40, c.top);
        EXPECT_EQ(left, 400 - TextWidth("MEDIUM", kFontLarge) / 2);
    }
}

// --- Left alone on the title screen -----------------------------------------------------

class TitleIdleTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
};

// After 20 seconds the easy tables come in over the school; in their rest,
// changing one name or score changes only the pixels of its own text.
TEST_F(TitleIdleTest, LeftAloneTheEasyTablesComeAndGo) {
    // The display starts in frame 627; 104 frames later every line rests in
    // place, fully faded in; by frame 1370 the hard tables have gone.
    auto script = [](const std::string& shot, const std::string& before) {
        return before + "frames 730\ndump rest.json\nshot " + shot + ".png\nframes 640\n";
    };
    using nlohmann::json;
    const json end = test::SimDump({"--seed", "5"}, script("defaults", ""));
    const json rest = test::ReadJson("rest.json");
    const json& title = rest["title"];
    EXPECT_EQ(title["scoresShown"], 1);
    EXPECT_EQ(title["scoresAuto"], 1);
    EXPECT_EQ(title["scoreDifficulty"], 0);
    EXPECT_EQ(title["lineOffset"], json(std::vector<double>(10, 0.0))) << "every line in place";
    EXPECT_EQ(rest["settings"]["cleanName"][0][0], "Lorelei");
    EXPECT_EQ(rest["settings"]["accumulatedName"][0][0], "Lorelei");
    EXPECT_EQ(rest["settings"]["cleanScore"][0][0], 30000);
    EXPECT_EQ(rest["settings"]["accumulatedScore"][0][0], 75000);
    EXPECT_EQ(title["school"]["fish"].size(), 40u);
    // After the hard tables the menu is back.
    EXPECT_EQ(end["title"]["scoresShown"], 0);
    EXPECT_EQ(end["title"]["scoreDifficulty"], 0);

    test::SimDump({"--seed", "5"}, script("changed", "set settings.cleanName.0.0 Qel\n"
                                                     "set settings.accumulatedName.0.0 Qel\n"
                                                     "set settings.cleanScore.0.0 12345678\n"));
    const Picture a = ReadPng("defaults.png"), b = ReadPng("changed.png");
    ASSERT_EQ(a.pixels.size(), 800u * 600u);
    ASSERT_EQ(b.pixels.size(), a.pixels.size());
    const int nameWidth = std::max(TextWidth("Lorelei", kFontLarge), TextWidth("Qel", kFontLarge));
    const Rect boxes[] = {
        {170, 150, 170 + nameWidth, 190},                         // the clean name
        {481, 150, 481 + TextWidth("00030000", kFontLarge), 190}, // its score
        {170, 400, 170 + nameWidth, 440},                         // the accumulated name
    };
    int inBox[3] = {0, 0, 0}, elsewhere = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (a.pixels[size_t(y * 800 + x)] == b.pixels[size_t(y * 800 + x)]) continue;
            bool found = false;
            for (int i = 0; i < 3; ++i) {
                const Rect& r = boxes[i];
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                    ++inBox[i];
                    found = true;
                }
            }
            elsewhere += !found;
        }
    }
    EXPECT_EQ(elsewhere, 0);
    for (int i = 0; i < 3; ++i) EXPECT_GT(inBox[i], 100) << "box " << i;
}

// The runner's `set` reaches the display's lines and the school; in the menu
// the lines stand still and a target no fish is near stays where it is.
TEST_F(TitleIdleTest, TheRunnerReachesTheLinesAndTheSchool) {
    const nlohmann::json d = test::SimDump({}, "frames 1\n"
                                               "set title.lineOffset.2 12.5\n"
                                               "set title.lineHold.9 -7\n"
                                               "set title.school.target.tx 1234\n"
                                               "set title.school.fish.3.large 1\n"
                                               "frames 1\n");
    const nlohmann::json& title = d["title"];
    EXPECT_EQ(title["lineOffset"][2], 12.5);
    EXPECT_EQ(title["lineHold"][9], -7);
    EXPECT_EQ(title["school"]["target"]["tx"], 1234);
    EXPECT_EQ(title["school"]["fish"][3]["large"], 1);
}

} // namespace
} // namespace sirelle
