// The hazards that need no screen: eels, plants, the corner creature, the
// bad fish's touch, the diver's touch, the death animations and the mode
// clock.
#include "core/process.h"
#include "core/random.h"
#include "data/settings.h"
#include "game/actors.h"
#include "game/bad_fish.h"
#include "game/creature.h"
#include "game/deaths.h"
#include "game/eels.h"
#include "game/floaters.h"
#include "game/game_state.h"
#include "game/modes.h"
#include "game/plants.h"

#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sirelle {
namespace {

using test::Script;

class Hazards : public ::testing::Test {
  protected:
    void SetUp() override {
        test::FreshRules(w);
        g.waiting = 0;
        PlaceHer(400, 300);
    }
    void TearDown() override { RandomScript(nullptr, 0); }

    // The mermaid at (x, y) with a box 20 pixels square round her (her two
    // boxes alike).
    void PlaceHer(double x, double y) {
        g.mermaidX = x;
        g.mermaidY = y;
        const HitRect box{int(x) - 10, int(y) - 10, int(x) + 10, int(y) + 10};
        g.mermaidBox[0] = g.mermaidBox[1] = box;
    }
    // Boxes that cover the whole field: everything touches her.
    void HerEverywhere() { g.mermaidBox[0] = g.mermaidBox[1] = {-1000, -1000, 2000, 2000}; }

    Actor& Eel(int slot, int heading, double x, double y) {
        Actor& e = test::Fresh(w.eels, slot, x, y);
        e.heading = heading;
        e.frameDelay = e.frameTimer = 7;
        return e;
    }
    Actor& Plant(int slot, double x, double length) {
        Actor& p = test::Fresh(w.plants, slot, x, 590);
        p.vy = length;
        g.plantCount = std::max(g.plantCount, slot + 1);
        return p;
    }
    Actor& Fish(int slot, double x, double y, int size) {
        Actor& f = test::StillFloater(w, slot, kBadFish, x, y, size);
        f.phase = 3.14159265358979 / 2; // no bob
        return f;
    }

    World w{};
    Game& g = w.game;
};

// --- Eels --------------------------------------------------------------------------------

TEST_F(Hazards, ASecondEelSwimsAgainstTheFirst) {
    g.eelCount = 2;
    {
        // Slot 0 starts with a random heading (1: from the right), slot 1
        // then finds it on the field and takes the other way.
        Script s{0, 1, 150, 0, 20};
        SpawnEels(w);
        EXPECT_EQ(s.Left(), 0);
    }
    EXPECT_EQ(w.eels[0].heading, 1);
    EXPECT_EQ(w.eels[0].x, 800);
    EXPECT_EQ(w.eels[0].y, 250);
    EXPECT_EQ(w.eels[1].heading, 0);
    EXPECT_EQ(w.eels[1].x, -150);
    EXPECT_EQ(w.eels[1].y, 120);
    EXPECT_EQ(w.eels[1].frameTimer, 7);
    {
        // Both on the field: no draw at all. The third slot is never used.
        Script s{0};
        SpawnEels(w);
        EXPECT_EQ(s.Left(), 1);
    }
    EXPECT_EQ(w.eels[2].active, 0);
}

TEST_F(Hazards, AnEelSweepsHerRowUntilItHasPassedHer) {
    struct Case {
        int heading;
        double x, mermaidX;
        bool drifts;
    };
    // After its step an eel swimming right at 300 has its left end at 302:
    // it drifts only while 302 + 150 is short of her.
    const Case cases[] = {
        {0, 300, 453, true}, {0, 300, 452, false}, {0, 300, 450, false},
        {1, 500, 497, true}, {1, 500, 498, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " mermaidX " << c.mermaidX);
        PlaceHer(c.mermaidX, 100);
        Actor& e = Eel(0, c.heading, c.x, 400);
        g.eelCount = 1;
        UpdateEels(w);
        EXPECT_EQ(e.y, c.drifts ? 398 : 400);
        EXPECT_EQ(g.dead, 0);
    }
    // Closing in, it comes to rest within two pixels of her height.
    PlaceHer(700, 301);
    Actor& e = Eel(0, 0, 0, 304);
    for (int i = 0; i < 5; ++i) UpdateEels(w);
    EXPECT_EQ(e.y, 302);
}

TEST_F(Hazards, WhileSheRepelsAnEelFleesHerHeightButStaysNearTheField) {
    g.repelOn = 1;
    g.eelCount = 2;
    PlaceHer(700, 400);
    Actor& above = Eel(0, 0, 0, -46);
    Actor& below = Eel(1, 0, 0, 646);
    for (int i = 0; i < 5; ++i) UpdateEels(w);
    EXPECT_EQ(above.y, -50);
    EXPECT_EQ(below.y, 650);
    // When the mode ends it comes back towards her.
    g.repelOn = 0;
    UpdateEels(w);
    EXPECT_EQ(above.y, -48);
    EXPECT_EQ(below.y, 648);
}

TEST_F(Hazards, AnEelKillsAnUnshieldedMermaidAndLeavesTheField) {
    PlaceHer(470, 300);
    g.eelCount = 1;
    Actor& e = Eel(0, 0, 400, 295);
    g.shielded = 1;
    UpdateEels(w);
    EXPECT_EQ(g.dead, 0);
    EXPECT_EQ(e.active, 1); // she passes through unharmed, and it stays
    g.shielded = 0;
    UpdateEels(w);
    EXPECT_EQ(g.dead, 1);
    EXPECT_EQ(g.sinking, 1);
    EXPECT_EQ(g.deathX, 470);
    EXPECT_EQ(g.deathY, 300);
    EXPECT_EQ(e.active, 0);
    // Its killing part: the head end keeps the larger share.
    EXPECT_EQ(e.hitRect.left, 402 + 5);
    EXPECT_EQ(e.hitRect.right, 402 + 143 - 15);
    EXPECT_EQ(e.hitRect.bottom - e.hitRect.top, 30);
    // An eel that leaves the field this frame cannot kill.
    g.dead = 0;
    HerEverywhere();
    Eel(0, 0, 799, 300);
    UpdateEels(w);
    EXPECT_EQ(g.dead, 0);
    EXPECT_EQ(w.eels[0].active, 0);
}

// --- Plants ------------------------------------------------------------------------------

TEST_F(Hazards, APlantGrowsHoldsOrRetractsByHowFarSheIsToTheSide) {
    struct Case {
        const char* what;
        double offset, length;
        double after;
    };
    // On easy a plant moves 1.5 pixels a frame. She is well above its tip.
    const Case cases[] = {
        {"inside the column", 69, 20, 21.5},
        {"at 70: holds", 70, 20, 20},
        {"at -70: holds", -70, 20, 20},
        {"beyond 70: retracts", 71, 20, 18.5},
        {"at 70 with no length: nothing", 70, 0, 0},
        {"beyond with no length: nothing", 200, 0, 0},
        {"retracting stops at 0", 71, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceHer(300 + c.offset, 100);
        Actor& p = Plant(0, 300, c.length);
        UpdatePlants(w);
        EXPECT_EQ(p.vy, c.after);
    }
    // The step grows with the difficulty.
    const double steps[] = {1.5, 2.25, 3};
    for (int d = 0; d < 3; ++d) {
        w.difficulty = d;
        PlaceHer(300, 100);
        Actor& p = Plant(0, 300, 10);
        UpdatePlants(w);
        EXPECT_EQ(p.vy, 10 + steps[d]);
    }
}

TEST_F(Hazards, APlantOnlyGrowsWhileSheIsAboveItsTipAndTheLevelRuns) {
    PlaceHer(300, 590 - 30);
    g.mermaidBox[0] = g.mermaidBox[1] = {-50, -50, -40, -40}; // out of the stalk's way
    Actor& p = Plant(0, 300, 30);
    UpdatePlants(w);
    EXPECT_EQ(p.vy, 30); // level with the tip: holds
    g.waiting = 1;
    PlaceHer(300, 100);
    UpdatePlants(w);
    EXPECT_EQ(p.vy, 30); // waiting: no growth, but within reach it holds
    PlaceHer(380, 100);
    UpdatePlants(w);
    EXPECT_EQ(p.vy, 28.5); // and beyond it, it retracts
    g.waiting = 0;
    g.repelOn = 1;
    PlaceHer(300, 100);
    UpdatePlants(w);
    EXPECT_EQ(p.vy, 27); // repelled: retracts right under her
}

TEST_F(Hazards, AShieldedMermaidStopsAPlantAtHerHeight) {
    g.shielded = 1;
    PlaceHer(300, 540);
    Actor& p = Plant(0, 300, 0);
    for (int i = 0; i < 100; ++i) UpdatePlants(w);
    EXPECT_EQ(g.dead, 0);
    EXPECT_GE(p.vy, 50);
    EXPECT_LE(p.vy, 51.5);
}

TEST_F(Hazards, APlantCatchesHerAndDragsTheBodyDown) {
    // A stalk of length 0 reaches 10 pixels below its foot.
    Actor& bare = Plant(0, 300, 0);
    UpdatePlants(w);
    EXPECT_EQ(bare.hitRect.left, 291);
    EXPECT_EQ(bare.hitRect.top, 590);
    EXPECT_EQ(bare.hitRect.right, 304);
    EXPECT_EQ(bare.hitRect.bottom, 600);

    // Two grown plants; the first catches her.
    g.swimStep = 6;
    Actor& first = Plant(0, 300, 40);
    Actor& second = Plant(1, 600, 40);
    PlaceHer(295, 555);
    UpdatePlants(w);
    EXPECT_EQ(g.dead, 1);
    EXPECT_EQ(g.plantDrag, 1);
    EXPECT_EQ(g.plantSinkFree, 1); // both retract at once, and let go
    EXPECT_EQ(g.deathX, 300);
    EXPECT_EQ(g.swimStep, 0);
    // Every plant with a length retracts 10 a frame and drags her with it.
    EXPECT_EQ(first.vy, 30);
    EXPECT_EQ(second.vy, 30);
    EXPECT_EQ(g.deathY, 555 + 20);

    // Caught by a bare stalk the body is free to sink at once.
    NewGameState(g);
    g.waiting = 0;
    g.plantCount = 0;
    Plant(0, 300, 0);
    PlaceHer(300, 590);
    UpdatePlants(w);
    EXPECT_EQ(g.plantDrag, 1);
    EXPECT_EQ(g.plantSinkFree, 1);
    EXPECT_EQ(g.deathY, 590);
    // A shielded mermaid is not caught.
    NewGameState(g);
    g.waiting = 0;
    g.shielded = 1;
    PlaceHer(300, 590);
    UpdatePlants(w);
    EXPECT_EQ(g.dead, 0);
}

// --- Death animations and the diver's touch ---------------------------------------------

TEST_F(Hazards, TheBodySinksToTheSeaFloorAndStays) {
    g.sinking = 1;
    g.deathY = 400;
    for (int i = 0; i < 114; ++i) DrawSinking(g);
    EXPECT_EQ(g.deathY, 628);
    for (int i = 0; i < 50; ++i) DrawSinking(g);
    EXPECT_EQ(g.deathY, 630);
}

TEST_F(Hazards, APlantHeldBodySinksWithEveryStrokeOnceLetGo) {
    g.plantDrag = 1;
    g.deathY = 500;
    g.swimStepTimer = 5;
    for (int i = 0; i < 20; ++i) DrawPlantDrag(g);
    EXPECT_EQ(g.deathY, 500); // held
    EXPECT_EQ(g.swimStep, 4);
    g.plantSinkFree = 1;
    for (int i = 0; i < 20; ++i) DrawPlantDrag(g);
    EXPECT_EQ(g.deathY, 508); // two pixels a stroke
    g.deathY = 629;
    for (int i = 0; i < 20; ++i) DrawPlantDrag(g);
    EXPECT_EQ(g.deathY, 631);
}

TEST_F(Hazards, TheDiverKillsOnlyARunningUnshieldedLevelFromSix) {
    struct Case {
        const char* what;
        int level, waiting, shielded, nameEntry;
        bool kills;
    };
    const Case cases[] = {
        {"level 6", 6, 0, 0, 0, true},     {"level 5", 5, 0, 0, 0, false},
        {"waiting", 6, 1, 0, 0, false},    {"shielded", 6, 0, 1, 0, false},
        {"name entry", 6, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGameState(g);
        PlaceHer(400, 300);
        g.levelNumber = c.level;
        g.waiting = c.waiting;
        g.shielded = c.shielded;
        g.nameEntry = c.nameEntry;
        g.diverBoxB = {395, 295, 420, 320};
        DiverKillTest(g);
        EXPECT_EQ(g.dead, c.kills ? 1 : 0);
        EXPECT_EQ(g.sinking, c.kills ? 1 : 0);
        EXPECT_EQ(g.deathY, c.kills ? 300 : 0);
    }
}

// --- The corner creature -----------------------------------------------------------------

TEST_F(Hazards, TheClawsCatchWithinTheReachOfTheDifficulty) {
    struct Case {
        int difficulty;
        double offset;
        bool caught;
    };
    const Case cases[] = {
        {0, 0.9, true}, {0, 1, false},  {1, 4.9, true},  {1, 5, false},
        {2, 9.9, true}, {2, 10, false}, {2, -9.9, true}, {2, -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " offset " << c.offset);
        w.difficulty = c.difficulty;
        NewGameState(g);
        g.levelNumber = 16;
        PlaceHer(300, 200);
        // Both claws must be within reach; try each one out of it too.
        g.clawX = 300 + c.offset;
        g.clawY = 200;
        ClawCatchTest(w);
        EXPECT_EQ(g.caught, c.caught ? 1 : 0);
        g.caught = g.dead = 0;
        g.clawX = 300;
        g.clawY = 200 + c.offset;
        ClawCatchTest(w);
        EXPECT_EQ(g.caught, c.caught ? 1 : 0);
        EXPECT_EQ(g.dead, c.caught ? 1 : 0);
    }
}

TEST_F(Hazards, TheClawsCatchNobodyBeforeLevel16OrAfterTheBombOrThroughTheShield) {
    for (const char* what : {"level 15", "cleared", "shielded", "name entry"}) {
        SCOPED_TRACE(what);
        NewGameState(g);
        g.levelNumber = std::string(what) == "level 15" ? 15 : 16;
        g.cleared = std::string(what) == "cleared";
        g.shielded = std::string(what) == "shielded";
        g.nameEntry = std::string(what) == "name entry";
        PlaceHer(50, 50);
        ClawCatchTest(w);
        EXPECT_EQ(g.caught, 0);
    }
    // Waiting does not protect her.
    NewGameState(g);
    g.levelNumber = 16;
    g.waiting = 1;
    PlaceHer(50, 50);
    ClawCatchTest(w);
    EXPECT_EQ(g.caught, 1);
}

TEST_F(Hazards, TheCreatureDragsHerIntoItsCorner) {
    g.levelNumber = 16;
    g.waveClock = 0;
    DrawCreature(g); // lurking: the body hides round (-90, -110)
    EXPECT_EQ(g.creatureX, -90);
    EXPECT_EQ(g.creatureY, -108);
    g.caught = 1;
    g.deathX = 360;
    g.deathY = 460;
    DrawCreature(g);
    // Three pixels straight towards (60, 60), and the body slides out.
    EXPECT_NEAR(g.deathX, 360 - 1.8, 1e-5);
    EXPECT_NEAR(g.deathY, 460 - 2.4, 1e-5);
    EXPECT_EQ(g.creatureX, -89);
    EXPECT_EQ(g.creatureY, -107);
    for (int i = 0; i < 300; ++i) DrawCreature(g);
    EXPECT_NEAR(g.deathX, 60, 3);
    EXPECT_NEAR(g.deathY, 60, 3);
    EXPECT_EQ(g.creatureX, -50);
    EXPECT_EQ(g.creatureY, -70);
    // Once the catch is over the body is back in hiding at once.
    g.caught = 0;
    DrawCreature(g);
    EXPECT_EQ(g.creatureX, -90);
}

// --- Bad fish touching the mermaid and the diver ------------------------------------------

TEST_F(Hazards, ABadFishIsHitInsideItsCellByTheInsetsOfItsNextFrame) {
    struct Case {
        int size, heading, frame;
        Insets in;
    };
    const Case cases[] = {
        {0, 0, 0, {5, 11, 3, 15}}, {0, 3, 2, {21, 2, 9, 4}}, {1, 1, 2, {2, 10, 5, 12}},
        {1, 2, 0, {10, 8, 9, 4}},  {2, 2, 1, {14, 4, 7, 3}}, {2, 3, 2, {6, 8, 3, 3}},
        {3, 0, 0, {0, 0, 0, 0}},   {0, 4, 0, {0, 0, 0, 0}},  {0, 0, 3, {0, 0, 0, 0}},
        {-1, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << "/" << c.heading << "/" << c.frame);
        const Insets in = BadFishInsets(c.size, c.heading, c.frame);
        EXPECT_EQ(in.left, c.in.left);
        EXPECT_EQ(in.top, c.in.top);
        EXPECT_EQ(in.right, c.in.right);
        EXPECT_EQ(in.bottom, c.in.bottom);
    }
    // A fish about to step to frame 1 is already hit by frame 1's insets.
    PlaceHer(100, 100);
    Actor& f = Fish(0, 400, 300, 0);
    f.heading = 3;
    f.frameTimer = 1;
    UpdateBadFish(w);
    EXPECT_EQ(f.frame, 1);
    EXPECT_EQ(f.hitRect.left, 379 + 19);
    EXPECT_EQ(f.hitRect.right, 421 - 9);
}

TEST_F(Hazards, ABadFishKillsHerAndSwimsOn) {
    Fish(3, 400, 300, 1).vx = 1;
    UpdateBadFish(w);
    EXPECT_EQ(g.dead, 1);
    EXPECT_EQ(g.sinking, 1);
    EXPECT_EQ(g.deathX, 400);
    EXPECT_EQ(w.FloaterTable[3].active, 1);
    EXPECT_EQ(w.FloaterTable[3].x, 401);
}

TEST_F(Hazards, AShieldedMermaidEatsABadFish) {
    g.levelNumber = 10;
    g.shielded = 1;
    g.score = 100;
    Fish(0, 400, 300, 2);
    // The diver is there too, but a fish eaten by the shield is gone.
    g.diverBoxA = {380, 280, 420, 320};
    UpdateBadFish(w);
    EXPECT_EQ(g.dead, 0);
    EXPECT_EQ(w.FloaterTable[0].active, 0);
    EXPECT_EQ(g.score, 140);
    EXPECT_EQ(g.LevelStats.fishKilled, 1);
    EXPECT_EQ(g.diverSpeed, 0);
    EXPECT_EQ(w.effects[0].active, 1);
    EXPECT_EQ(w.effects[0].kind, 4);
    EXPECT_EQ(w.popups[0].size, 40);
}

TEST_F(Hazards, TheDiverEatsBadFishFromLevelSixEvenWhileTheLevelWaits) {
    for (int level : {5, 6}) {
        SCOPED_TRACE(level);
        NewGameState(g);
        g.levelNumber = level;
        g.waiting = 1;
        g.diverSpeed = 1;
        PlaceHer(100, 100);
        HerEverywhere(); // but the level waits: she cannot be touched
        Fish(0, 400, 300, 0);
        g.diverBoxB = {380, 280, 420, 320};
        UpdateBadFish(w);
        EXPECT_EQ(g.dead, 0);
        EXPECT_EQ(w.FloaterTable[0].active, level == 6 ? 0 : 1);
        EXPECT_EQ(g.score, level == 6 ? 18 : 0);
        EXPECT_EQ(g.diverSpeed, level == 6 ? 0.5 : 1);
    }
}

// --- The mode clock ------------------------------------------------------------------------

TEST_F(Hazards, APickupModeLastsSixHundredAndSixtyFrames) {
    g.modeTickCounter = 5;
    StartMode(g, PickupMode::Hunted);
    for (int i = 0; i < 659; ++i) TickModes(g);
    EXPECT_EQ(g.hunted, 1);
    EXPECT_EQ(g.modeTimer, 1);
    TickModes(g);
    EXPECT_EQ(g.modeActive, 0);
    EXPECT_EQ(g.hunted, 0);
    EXPECT_EQ(g.modeTickCounter, 5); // the clock keeps its place
    // A pick-up mode cannot start while a charged one runs.
    g.attractOn = 1;
    StartMode(g, PickupMode::Hunted);
    EXPECT_EQ(g.hunted, 0);
    EXPECT_EQ(g.modeActive, 0);
}

} // namespace
} // namespace sirelle
