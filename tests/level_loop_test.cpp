// The rules of the level loop that need no screen: the pick-up choices, where
// floaters enter, how coins and pick-ups are caught, the treasure, the end of
// a level and of a section, the win, and the level bonuses.
#include "core/process.h"
#include "core/random.h"
#include "data/settings.h"
#include "game/actors.h"
#include "game/bad_fish.h"
#include "game/floaters.h"
#include "game/game_state.h"
#include "game/level_setup.h"
#include "game/modes.h"
#include "game/progression.h"
#include "game/scoring.h"
#include "game/tuning.h"

#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace sirelle {
namespace {

using test::Clear;
using test::PopupValues;
using test::Script;

// Gives each test its own World under fresh rules. The random script is not part of the World, so
// TearDown removes it; otherwise a test that ended early could hand its unread results to the next
// one.
class LevelLoop : public ::testing::Test {
  protected:
    void SetUp() override { test::FreshRules(w); }
    void TearDown() override { RandomScript(nullptr, 0); }

    // A mermaid whose boxes cover the whole field: everything touches her.
    void MermaidEverywhere() {
        // Catching is switched off while the game waits, so the flag has to be lowered as well as
        // the boxes widened. The boxes reach 100 pixels past an 800 by 600 field, which also takes
        // in floaters that are still just outside the edge.
        g.waiting = 0;
        g.mermaidBox[0] = {-100, -100, 900, 700};
        g.mermaidBox[1] = g.mermaidBox[0];
    }
    // A still floater of `kind` at (x, y).
    Actor& Floater(int slot, int kind, double x, double y, int size = 2) {
        return test::StillFloater(w, slot, kind, x, y, size);
    }

    World w{};
    // Refers into w, so it must stay declared after it. Tests change the game through g and pass w
    // to the rules, and both see the same state.
    Game& g = w.game;
};

// The two false values at the end mean that neither an attract nor a repel charge is held. Tests
// that need a held charge set attractHeld or repelHeld afterwards.
Upgrades Weapon(int weapon, int shotsPerVolley, double shotSpeed, int fireInterval, int level) {
    return {weapon, shotsPerVolley, shotSpeed, fireInterval, level, false, false};
}

// --- The pick-up offered after a level ---------------------------------------

TEST_F(LevelLoop, ChooseUpgradeOffersWhatTheWeaponMayStillTake) {
    // The candidate k (0 weapon, 1 shot speed, 2 fire rate, 3 volley) is drawn
    // first; a refused one is followed by `next`; the last draw (1) keeps the
    // offer.
    struct Case {
        const char* what;
        Upgrades u;
        int k;
        bool allowed;
    };
    // Most limits come in pairs, one row on either side. A single shot needs 4 shots before the
    // next weapon is offered, so 3 is refused and 4 allowed; its fire interval may still drop at
    // 22 but not at 18, while a fan may still go on at 18 and stops at 14.
    const Case cases[] = {
        {"single shot, 3 shots: no next weapon", Weapon(1, 3, 2, 30, 8), 0, false},
        {"single shot, 4 shots: next weapon", Weapon(1, 4, 2, 30, 8), 0, true},
        {"fan before level 10", Weapon(2, 1, 2, 30, 9), 0, false},
        {"fan at level 10", Weapon(2, 1, 2, 30, 10), 0, true},
        {"homing fan, 9 shots", Weapon(3, 9, 2, 30, 25), 0, false},
        {"homing fan before level 20", Weapon(3, 12, 2, 30, 19), 0, false},
        {"homing fan, 10 shots at 20", Weapon(3, 10, 2, 30, 20), 0, true},
        {"ring: no weapon beyond", Weapon(4, 20, 2, 30, 40), 0, false},
        {"shot speed at 4.5", Weapon(3, 5, 4.5, 30, 20), 1, false},
        {"single shot at 3.5", Weapon(1, 1, 3.5, 30, 20), 1, false},
        {"single shot at 3.0", Weapon(1, 1, 3.0, 30, 20), 1, true},
        {"fire interval 10", Weapon(3, 5, 2, 10, 20), 2, false},
        {"single shot at 18", Weapon(1, 1, 2, 18, 20), 2, false},
        {"single shot at 22", Weapon(1, 1, 2, 22, 20), 2, true},
        {"fan at 14", Weapon(2, 1, 2, 14, 20), 2, false},
        {"fan at 18", Weapon(2, 1, 2, 18, 20), 2, true},
        {"20 shots", Weapon(3, 20, 2, 30, 20), 3, false},
        {"single shot, 5 shots", Weapon(1, 5, 2, 30, 20), 3, false},
        {"fan, 18 shots", Weapon(2, 18, 2, 10, 20), 3, false},
        {"fan, slow fire, 10 shots", Weapon(2, 10, 2, 19, 20), 3, false},
        {"fan, fire 15, 12 shots", Weapon(2, 12, 2, 15, 20), 3, false},
        {"fan, fire 15, 11 shots", Weapon(2, 11, 2, 15, 20), 3, true},
        {"fan, fire 14, 12 shots", Weapon(2, 12, 2, 14, 20), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An alternative that every case allows: a faster fire for a fire
        // interval of 30 is not in every case, so pick one the case allows.
        const int next = c.k == 1 ? 3 : 1;
        // An allowed candidate uses exactly two results: the candidate itself, then the 1 that
        // keeps the offer. Nothing may be left over, which shows that no further candidate was
        // tried.
        if (c.allowed) {
            Script script{c.k, 1};
            EXPECT_EQ(ChooseUpgrade(c.u), c.k);
            EXPECT_EQ(script.Left(), 0);
        } else {
            // The 99 is a spare. When `next` is accepted the draws are candidate, `next` and the
            // closing 1, so one result stays unread. If `next` was not the one offered, the spare
            // has to have been used too.
            Script script{c.k, next, 1, 99};
            const int offered = ChooseUpgrade(c.u);
            EXPECT_NE(offered, c.k);
            EXPECT_EQ(script.Left(), offered == next ? 1 : 0);
        }
    }
}

TEST_F(LevelLoop, ChooseUpgradeBeforeTheWeaponsAndAtTheLimits) {
    {
        SCOPED_TRACE("no weapon at level 5: points, no draw");
        Script script{};
        EXPECT_EQ(ChooseUpgrade(Weapon(0, 1, 2, 30, 5)), 4);
    }
    {
        SCOPED_TRACE("no weapon at level 6: the first weapon, no draw");
        Script script{};
        EXPECT_EQ(ChooseUpgrade(Weapon(0, 1, 2, 30, 6)), 0);
    }
    {
        // The last draw can turn down an upgrade that was allowed. Candidate 1 passes for a fan at
        // shot speed 2, but the 0 after it changes the offer to kind 4, the points.
        SCOPED_TRACE("an allowed upgrade and a last draw of 0: points");
        Script script{1, 0};
        EXPECT_EQ(ChooseUpgrade(Weapon(2, 1, 2, 30, 12)), 4);
        EXPECT_EQ(script.Left(), 0);
    }
    {
        SCOPED_TRACE("nothing allowed in 499 draws: points after the 500th");
        // Candidate 0 is refused 499 times because weapon 4 is the last one. The 500th result
        // would name shot speed, which is still below its limit, yet the search ends there with
        // points. The 77 must stay unread, which pins the search to 500 draws and shows that it
        // cannot run forever.
        std::vector<int> draws(499, 0); // the ring has no next weapon
        draws.push_back(1);
        draws.push_back(77);
        RandomScript(draws.data(), int(draws.size()));
        EXPECT_EQ(ChooseUpgrade(Weapon(4, 5, 2, 30, 40)), 4);
        EXPECT_EQ(RandomScriptLeft(), 1);
        RandomScript(nullptr, 0);
    }
    // Everything at its limit: a charge, or points.
    Upgrades full = Weapon(4, 20, 4.5, 10, 40);
    {
        // With no upgrade possible no candidate is drawn at all. The first result decides on the
        // attract charge, kind 13, and a 0 takes it.
        Script script{0};
        EXPECT_EQ(ChooseUpgrade(full), 13);
    }
    {
        // A 1 passes over the attract charge, and a second result then decides on the repel
        // charge, kind 14, in the same way.
        Script script{1, 0};
        EXPECT_EQ(ChooseUpgrade(full), 14);
    }
    {
        Script script{1, 1};
        EXPECT_EQ(ChooseUpgrade(full), 4);
    }
    // A charge already held is skipped without using a draw. The single 0 that gave kind 13 above
    // therefore gives kind 14 now, and once both are held the answer is points with no draw at
    // all.
    full.attractHeld = true;
    {
        Script script{0};
        EXPECT_EQ(ChooseUpgrade(full), 14);
    }
    full.repelHeld = true;
    {
        Script script{};
        EXPECT_EQ(ChooseUpgrade(full), 4);
    }
}

// --- A random pick-up -------------------------------------------------------------

TEST_F(LevelLoop, ChoosePickupRowByRow) {
    // One call of ChoosePickup. The first result picks a row and some rows draw again, so `draws`
    // has to hold exactly as many results as the row uses at that level.
    struct Case {
        std::vector<int> draws; // the row, then the row's own draws
        int level;
        bool modeBusy;
        Upgrades u; // level is taken from `level`
        bool cleared;
        int kind;
        bool modeOut; // raises modePickupOut
    };
    // The three loadouts sit on different sides of the limits for pick-ups that take something
    // away. `single` has 11 shots, speed 2.5 and interval 29, all of which can still get worse;
    // `weak` has no weapon, 10 shots, speed 2 and interval 30, which cannot.
    const Upgrades plain = Weapon(2, 5, 3, 20, 0);
    const Upgrades single = Weapon(1, 11, 2.5, 29, 0);
    const Upgrades weak = Weapon(0, 10, 2, 30, 0);
    // Many rows are paired around the level where they open: row 0 gives kind 4 at level 14 and
    // kind 3 at 15. The rows that start a mode give something else while one is busy, so row 5
    // yields 8 or 4. Where a loss has nothing left to take, as in rows 14 to 17 with `weak`, kind
    // 7 takes its place.
    const Case cases[] = {
        {{0}, 14, false, plain, false, 4, false},    {{0}, 15, false, plain, false, 3, false},
        {{1}, 5, false, plain, false, 4, false}, // no draw before level 6
        {{2, 0}, 6, false, plain, false, 5, false},  {{1, 1}, 6, false, plain, false, 4, false},
        {{3}, 20, false, plain, false, 6, false},    {{4, 0}, 21, false, plain, false, 7, false},
        {{3, 2}, 21, false, plain, false, 6, false}, {{5}, 1, false, plain, false, 8, true},
        {{5}, 1, true, plain, false, 4, false},      {{6}, 1, false, plain, false, 9, true},
        {{7}, 1, false, plain, false, 10, true},     {{7}, 1, true, plain, false, 4, false},
        {{8}, 9, false, plain, false, 6, false},     {{8}, 20, true, plain, false, 6, false},
        {{8}, 35, false, plain, false, 11, true},    {{8}, 36, false, plain, false, 7, false},
        {{9}, 14, false, plain, false, 4, false},    {{9, 0}, 15, false, plain, false, 12, false},
        {{9, 0}, 15, false, plain, true, 4, false},  {{9, 1}, 15, false, plain, false, 4, false},
        {{10}, 19, false, plain, false, 4, false},   {{10}, 20, false, plain, false, 13, false},
        {{11}, 20, false, plain, false, 14, false},  {{12}, 10, false, single, false, 6, false},
        {{12}, 10, false, plain, false, 15, true},   {{12}, 10, true, plain, false, 6, false},
        {{13}, 12, false, plain, false, 6, false},   {{13}, 13, false, plain, false, 16, false},
        {{14}, 24, false, plain, false, 6, false},   {{14}, 25, false, single, false, 17, false},
        {{14}, 25, false, weak, false, 7, false},    {{15}, 29, false, plain, false, 6, false},
        {{15}, 30, false, single, false, 18, false}, {{15}, 30, false, weak, false, 7, false},
        {{16}, 30, false, single, false, 19, false}, {{16}, 30, false, weak, false, 7, false},
        {{17}, 34, false, plain, false, 6, false},   {{17}, 35, false, plain, false, 20, false},
        {{17}, 35, false, weak, false, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.draws[0] << " at level " << c.level);
        // The loadouts are shared between rows, so the level goes into a copy and not into the
        // constant.
        Upgrades u = c.u;
        u.levelNumber = c.level;
        RandomScript(c.draws.data(), int(c.draws.size()));
        // Starts at 0 for each case, because ChoosePickup is expected to raise it for a mode
        // pick-up and leave it alone otherwise. A value kept from an earlier row would hide a
        // missing or a needless write.
        int32_t out = 0;
        EXPECT_EQ(ChoosePickup(c.modeBusy, out, u, c.cleared), c.kind);
        EXPECT_EQ(out, c.modeOut ? 1 : 0);
        EXPECT_EQ(RandomScriptLeft(), 0);
    }
    RandomScript(nullptr, 0);

    // Rows 10 and 11 give points instead of a charge already held.
    Upgrades held = Weapon(2, 5, 3, 20, 20);
    held.attractHeld = held.repelHeld = true;
    int32_t out = 0;
    for (int row : {10, 11}) {
        Script script{row};
        EXPECT_EQ(ChoosePickup(false, out, held, false), 5);
    }
}

// --- Floaters entering ----------------------------------------------------------------

class Entering : public LevelLoop {
  protected:
    // Only slot 0 is free, so one spawn draws exactly the scripted results.
    Actor& SpawnOne(int level, const std::vector<int>& draws) {
        // An occupied slot uses no draw, so filling slots 1 and up keeps the script in step with
        // the one spawn under test. Callers must empty slot 0 before calling again, or nothing
        // would be spawned and the whole script would be left over.
        for (int i = 1; i < kFloaterSlots; ++i) w.FloaterTable[i].active = 1;
        g.levelNumber = level;
        RandomScript(draws.data(), int(draws.size()));
        SpawnFloaters(w);
        EXPECT_EQ(RandomScriptLeft(), 0);
        RandomScript(nullptr, 0);
        // A reference into the table, not a copy: it shows slot 0 as it is now, so results have to
        // be checked before the slot is cleared for the next spawn.
        return w.FloaterTable[0];
    }
};

TEST_F(Entering, EdgesSpeedsHeadingsAndBadFishSizes) {
    w.difficulty = 2;
    const int level = 45;
    // Speed is (base + r) / 10 pixels a frame. Writing r as 30 - base gives exactly 3.0 whatever
    // the tuning table holds, so the size limits at 2 and 3 can be hit precisely.
    const int base = floaterBaseSpeed[2][level];
    // The result asked for must lie within the range the game draws from at this level; otherwise
    // the rows at 3.0 would test a speed that cannot occur.
    ASSERT_LE(30 - base, floaterSpeedRange[2][level]);
    struct Case {
        int edge, size, fish, along, r; // draws; fish 0 = bad fish, 1 = coin
        double x, y, vx, vy;
        int heading, sizeAfter;
    };
    // The drift draw is centred on twice the level. At level 50 a 0 gives -1.0 and 199 gives 0.99,
    // so there the centre is 100; at level 45 it is 90, which leaves the speed across the edge at
    // 0.
    const int q = 2 * level; // no drift
    // Floaters start 50 pixels outside the field, and `along` is counted from 50: a draw of 10
    // gives y = 60 and 699 gives x = 749. The heading swap looks at the final size. A bad fish
    // drawn as size 4 but made size 1 by its speed gets heading 2 from the top, while one made
    // size 0 gets heading 3.
    const Case cases[] = {
        // From the left: a bad fish at exactly 3 px a frame is of the middle
        // size, at 2 of the largest, faster than 3 the smallest.
        {0, 4, 0, 10, 30 - base, -50, 60, 3.0, 0, 0, 1},
        {0, 4, 0, 10, 20 - base, -50, 60, 2.0, 0, 0, 2},
        {0, 4, 0, 10, 31 - base, -50, 60, 3.1, 0, 0, 0},
        {0, 3, 1, 499, 31 - base, -50, 549, 3.1, 0, 0, 3}, // a coin keeps its size
        {1, 4, 0, 0, 30 - base, 850, 50, -3.0, 0, 1, 1},
        {1, 4, 0, 0, 21 - base, 850, 50, -2.1, 0, 1, 1},
        // From the top and the bottom a size-1 floater's heading is swapped,
        // whatever it is.
        {2, 4, 0, 699, 25 - base, 749, -50, 0, 2.5, 2, 1},
        {2, 4, 0, 0, 35 - base, 50, -50, 0, 3.5, 3, 0},
        {2, 1, 1, 0, 35 - base, 50, -50, 0, 3.5, 2, 1},
        {2, 0, 1, 0, 35 - base, 50, -50, 0, 3.5, 3, 0},
        {3, 4, 0, 100, 25 - base, 150, 650, 0, -2.5, 3, 1},
        {3, 2, 1, 100, 25 - base, 150, 650, 0, -2.5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "edge " << c.edge << " speed " << base + c.r);
        // The results are used in this order: the gate that lets the slot spawn, the size, the
        // pick-up test (0 would make it a pick-up), bad fish or coin, the edge, the place along
        // it, the drift and the speed. Changing the order of draws in SpawnFloaters breaks these
        // scripts even if the odds stay the same.
        const Actor& f = SpawnOne(level, {0, c.size, 1, c.fish, c.edge, c.along, q, c.r});
        EXPECT_EQ(f.kind, c.fish ? kCoin : kBadFish);
        EXPECT_DOUBLE_EQ(f.x, c.x);
        EXPECT_DOUBLE_EQ(f.y, c.y);
        // Speeds are compared with a small tolerance because tenths such as 3.1 have no exact
        // binary form and may be reached by different arithmetic.
        EXPECT_NEAR(f.vx, c.vx, 1e-12);
        EXPECT_NEAR(f.vy, c.vy, 1e-12);
        EXPECT_EQ(f.heading, c.heading);
        EXPECT_EQ(f.size, c.sizeAfter);
        EXPECT_EQ(f.frameDelay, c.fish ? 9 : 10);
        w.FloaterTable[0] = Actor{};
    }
}

// The two levels differ in the length of the script: seven results at level 10 and eight at 50.
// SpawnOne checks that none is left, so a drift draw made too early or left out is noticed even
// where the speed would still be right.
TEST_F(Entering, DriftAlongTheEdgeOnlyAfterLevelTen) {
    {
        // Level 10: no drift draw at all.
        const Actor& f = SpawnOne(10, {0, 0, 1, 1, 0, 0, 0});
        EXPECT_EQ(f.vy, 0);
    }
    w.FloaterTable[0] = Actor{};
    {
        // Level 50: from -1 up to just under +1 pixel a frame.
        const Actor& f = SpawnOne(50, {0, 0, 1, 1, 0, 0, 0, 0});
        EXPECT_DOUBLE_EQ(f.vy, -1.0);
    }
    w.FloaterTable[0] = Actor{};
    {
        // Edge 2 is the top, so the drift shows in vx here and not in vy as it did for the left
        // edge.
        const Actor& f = SpawnOne(50, {0, 0, 1, 1, 2, 0, 199, 0});
        EXPECT_DOUBLE_EQ(f.vx, 0.99);
    }
}

TEST_F(Entering, APickupAfterALevelEndIsTheUpgradeChoice) {
    g.pickupDue = 1;
    // With no weapon at level 6 the upgrade choice is settled without a draw and gives kind 0, the
    // first weapon. That keeps the script short: the gate and the size, then edge, place and
    // speed.
    g.weapon = 0;
    // The gate, the size, then ChooseUpgrade's (none for the first weapon),
    // then the edge.
    const Actor& f = SpawnOne(6, {0, 2, 0, 0, 0});
    EXPECT_EQ(f.kind, 0);
    // The debt is paid by the first floater that enters. If the flag stayed up, later floaters
    // would become upgrades too.
    EXPECT_EQ(g.pickupDue, 0);
    w.FloaterTable[0] = Actor{};
    // One floater in ten is a random pick-up; its mode pick-up is flagged.
    const Actor& p = SpawnOne(6, {0, 2, 0, 5, 0, 0, 0});
    EXPECT_EQ(p.kind, 8);
    EXPECT_EQ(g.modePickupOut, 1);
}

TEST_F(Entering, OnlyTheLevelsNumberOfSlotsIsUsed) {
    g.levelNumber = 1; // five floaters at most on easy
    ASSERT_EQ(floaterMax[0][1], 5);
    // A fixed seed keeps the run repeatable. No script is used, since what counts is which slots
    // fill over many frames and not one particular result.
    RandomSeed(7);
    int highest = -1;
    for (int frame = 0; frame < 2000; ++frame) {
        SpawnFloaters(w);
        for (int i = 0; i < kFloaterSlots; ++i)
            if (w.FloaterTable[i].active) highest = std::max(highest, i);
        // Nothing moves or leaves in this loop, so the table would fill once and then stay full.
        // Emptying it every 50 frames makes the slots compete again, some 40 times.
        if (frame % 50 == 0) Clear(w.FloaterTable);
    }
    // Equality checks both sides: no slot past the fifth is used, and the fifth really is.
    EXPECT_EQ(highest, 4);
}

// --- Name entry's letters -------------------------------------------------------------

TEST_F(LevelLoop, BeforeTheStartClickOnlyClearAndDoneFallInTurn) {
    g.nameEntry = 1;
    g.waiting = 1;
    // The cycle counts down by one a call. The first call goes from 21 to 20 and drops "done" into
    // slot 0. Nineteen quiet calls bring it to 1, and the next one reaches the end, wraps to 40
    // and drops "clear" into slot 1.
    g.glyphCycle = 21;
    Script none{};
    SpawnGlyph(w); // 20: "done" on the right
    EXPECT_EQ(w.FloaterTable[0].kind, 5);
    EXPECT_EQ(w.FloaterTable[0].x, 550);
    EXPECT_EQ(w.FloaterTable[0].vy, 4);
    for (int i = 0; i < 19; ++i) SpawnGlyph(w);
    EXPECT_EQ(w.FloaterTable[1].active, 0);
    SpawnGlyph(w); // 40: "clear" on the left
    EXPECT_EQ(g.glyphCycle, 40);
    EXPECT_EQ(w.FloaterTable[1].kind, 145);
    EXPECT_EQ(w.FloaterTable[1].x, 250);
    // A letter's kind is its index in kGlyphString, so these two lines tie the numbers 5 and 145
    // to the characters that stand for "done" and "clear". Reordering the string would break that
    // link.
    EXPECT_EQ(kGlyphString[5], '1');
    EXPECT_EQ(kGlyphString[145], '3');
}

TEST_F(LevelLoop, LettersFallInTheStringsOrderAndAFullNameGetsOnlyDoneOrRubOut) {
    g.nameEntry = 1;
    g.waiting = 0;
    // The last index of the normal round. After 144 the round goes back to 0, so 145, the "clear"
    // glyph, is not reached by letters falling in turn.
    g.glyphIndex = 144;
    {
        // Slot 0 passes, slot 1 starts: x by slot, speed 2 + r/10.
        Script script{1, 0, 15};
        // Each free slot draws a gate, where 1 means not now and 0 means start. The 15 then gives
        // a fall speed of 2 + 15 / 10 = 3.5.
        SpawnGlyph(w);
        EXPECT_EQ(w.FloaterTable[1].kind, 144);
        EXPECT_EQ(w.FloaterTable[1].x, 60);
        EXPECT_DOUBLE_EQ(w.FloaterTable[1].vy, 3.5);
        EXPECT_EQ(g.glyphIndex, 0);
    }
    // Seven characters count as a full name. The script is now gate, choice and speed: a choice of
    // 0 gives glyph 5, "done", and 1 gives glyph 11, the rub-out. glyphIndex no longer decides
    // what falls.
    g.nameLength = 7;
    for (int pick : {0, 1}) {
        Script script{0, pick, 0};
        Clear(w.FloaterTable);
        SpawnGlyph(w);
        EXPECT_EQ(w.FloaterTable[0].kind, pick == 0 ? 5 : 11);
        EXPECT_EQ(kGlyphString[w.FloaterTable[0].kind], pick == 0 ? '1' : '2');
    }
    // While the thanks show nothing falls, and nothing is drawn.
    g.thankYouTimer = 50;
    Clear(w.FloaterTable);
    Script none{};
    SpawnGlyph(w);
    for (const Actor& f : w.FloaterTable) EXPECT_EQ(f.active, 0);
}

// --- Coins and pick-ups moving and caught -----------------------------------------

TEST_F(LevelLoop, CatchRectanglesAreTheDrawnCellLessTheInsets) {
    struct Case {
        int kind, size;
        HitRect rect; // for a floater at (100, 200) with phase 0: drawn at (78, 182)
    };
    // The insets are measured from the drawn corner. Coin size 0 runs from 78 + 13 to 78 + 32, a
    // box 19 pixels wide, and size 4 from 78 + 4 to 78 + 40, which is 36. Kinds 1 and 19 share a
    // box of 27, and kinds 0 and 12 a larger one of 38.
    const Case cases[] = {
        {kCoin, 0, {91, 195, 110, 214}}, {kCoin, 1, {89, 193, 111, 215}},
        {kCoin, 2, {87, 191, 113, 217}}, {kCoin, 3, {84, 188, 116, 220}},
        {kCoin, 4, {82, 186, 118, 222}}, {1, 0, {86, 191, 113, 218}},
        {19, 0, {86, 191, 113, 218}},    {0, 0, {81, 185, 119, 223}},
        {12, 0, {81, 185, 119, 223}},
    };
    g.waiting = 1; // nothing is caught
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " size " << c.size);
        Floater(0, c.kind, 100, 200, c.size);
        UpdateFloaters(w);
        const HitRect& r = w.FloaterTable[0].hitRect;
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
}

TEST_F(LevelLoop, EarlyAndLateCoinsByTheirHeading) {
    struct Case {
        int heading;
        double x, y;
        int early, late;
    };
    // The limits lie at 150 and 650 across and at 150 and 450 down, and standing exactly on one
    // counts as neither early nor late. Which side is early depends on the heading: x = 149 is
    // early for heading 0 and late for heading 1.
    const Case cases[] = {
        {0, 149, 300, 1, 0}, {0, 150, 300, 0, 0}, {0, 650, 300, 0, 0}, {0, 651, 300, 0, 1},
        {1, 651, 300, 1, 0}, {1, 149, 300, 0, 1}, {2, 400, 451, 1, 0}, {2, 400, 149, 0, 1},
        {3, 400, 149, 1, 0}, {3, 400, 451, 0, 1}, {3, 400, 450, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "heading " << c.heading << " at " << c.x << "," << c.y);
        g.LevelStats = LevelStatistics{};
        // Level one on easy ends with the fifth coin, and ending a level clears the statistics
        // checked below. Resetting the count keeps these eleven catches from getting that far.
        g.coinsThisLevel = 0;
        MermaidEverywhere();
        Floater(0, kCoin, c.x, c.y, 1).heading = c.heading;
        UpdateFloaters(w);
        EXPECT_EQ(g.LevelStats.coinsBySize[1], 1);
        EXPECT_EQ(g.LevelStats.coinsEarly, c.early);
        EXPECT_EQ(g.LevelStats.coinsLate, c.late);
        EXPECT_EQ(w.FloaterTable[0].active, 0);
    }
}

TEST_F(LevelLoop, WhatEachPickupDoes) {
    // `before` sets the state the pick-up will meet and `check` looks at the result. Both are
    // plain function pointers, so the lambdas in the table cannot capture anything and get the
    // game as an argument.
    struct Case {
        int kind;
        void (*before)(Game&);
        void (*check)(const Game&);
        int popup; // 0: none
    };
    // Gains and losses are tried at their limits as well as before them. A weapon stops at 4, shot
    // speed moves by 0.5 between 2.0 and 4.5, and the fire interval by 4 between 10 and 30, so 26
    // becomes 30 and 30 stays. A loss of points is cut to what is there: with 30 points, kind 6
    // takes 30 and its popup shows -30.
    const Case cases[] = {
        {0, [](Game& g) { g.weapon = 4; }, [](const Game& g) { EXPECT_EQ(g.weapon, 4); }, 0},
        {0, [](Game& g) { g.weapon = 2; }, [](const Game& g) { EXPECT_EQ(g.weapon, 3); }, 0},
        {1, [](Game& g) { g.shotSpeed = 4.5; }, [](const Game& g) { EXPECT_EQ(g.shotSpeed, 4.5); },
         0},
        {1, [](Game& g) { g.shotSpeed = 4.0; }, [](const Game& g) { EXPECT_EQ(g.shotSpeed, 4.5); },
         0},
        {2, [](Game& g) { g.fireInterval = 14; },
         [](const Game& g) { EXPECT_EQ(g.fireInterval, 10); }, 0},
        {2, [](Game& g) { g.fireInterval = 10; },
         [](const Game& g) { EXPECT_EQ(g.fireInterval, 10); }, 0},
        {3, [](Game& g) { g.shotsPerVolley = 20; },
         [](const Game& g) { EXPECT_EQ(g.shotsPerVolley, 20); }, 0},
        {4, [](Game& g) { g.score = 7; }, [](const Game& g) { EXPECT_EQ(g.score, 207); }, 200},
        {5, [](Game& g) { g.score = 0; }, [](const Game& g) { EXPECT_EQ(g.score, 1000); }, 1000},
        {6, [](Game& g) { g.score = 30; }, [](const Game& g) { EXPECT_EQ(g.score, 0); }, -30},
        {7, [](Game& g) { g.score = 1000; }, [](const Game& g) { EXPECT_EQ(g.score, 500); }, -500},
        {8, [](Game&) {}, [](const Game& g) { EXPECT_EQ(g.speedFactor, 1.5); }, 0},
        {9, [](Game&) {}, [](const Game& g) { EXPECT_EQ(g.speedFactor, 0.5); }, 0},
        {10, [](Game&) {}, [](const Game& g) { EXPECT_EQ(g.shielded, 1); }, 0},
        {11, [](Game& g) { g.attractOn = 1; }, [](const Game& g) { EXPECT_EQ(g.hunted, 0); },
         0}, // not while attracting
        {15, [](Game&) {}, [](const Game& g) { EXPECT_EQ(g.peaceful, 1); }, 0},
        {12, [](Game&) {}, [](const Game& g) { EXPECT_EQ(g.cleared, 1); }, 0},
        {13, [](Game&) {}, [](const Game& g) { EXPECT_EQ(g.attractCharges, 1); }, 0},
        {13, [](Game& g) { g.attractOn = 1; },
         [](const Game& g) { EXPECT_EQ(g.attractCharges, 0); }, 0},
        {14, [](Game&) {}, [](const Game& g) { EXPECT_EQ(g.repelCharges, 1); }, 0},
        {14, [](Game& g) { g.repelOn = 1; }, [](const Game& g) { EXPECT_EQ(g.repelCharges, 0); },
         0},
        {17, [](Game& g) { g.shotsPerVolley = 0; },
         [](const Game& g) { EXPECT_EQ(g.shotsPerVolley, 0); }, 0},
        {18, [](Game& g) { g.shotSpeed = 2.5; }, [](const Game& g) { EXPECT_EQ(g.shotSpeed, 2.0); },
         0},
        {18, [](Game& g) { g.shotSpeed = 2.0; }, [](const Game& g) { EXPECT_EQ(g.shotSpeed, 2.0); },
         0},
        {19, [](Game& g) { g.fireInterval = 26; },
         [](const Game& g) { EXPECT_EQ(g.fireInterval, 30); }, 0},
        {19, [](Game& g) { g.fireInterval = 30; },
         [](const Game& g) { EXPECT_EQ(g.fireInterval, 30); }, 0},
        {20, [](Game& g) { g.weapon = 0; }, [](const Game& g) { EXPECT_EQ(g.weapon, 0); }, 0},
        {20, [](Game& g) { g.weapon = 3; }, [](const Game& g) { EXPECT_EQ(g.weapon, 2); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pick-up " << c.kind);
        // Modes, charges and statistics from the previous case would spoil this one. The level,
        // the boxes and the case's own values are set after this call so that the reset cannot
        // undo them.
        NewGameState(g);
        // Point pick-ups are worth more at higher levels, so the amounts in the table hold for
        // level 2.
        g.levelNumber = 2;
        MermaidEverywhere();
        // Popups and effects live outside the Game and are not touched by its reset. They must be
        // emptied so that PopupValues lists just this catch and the sparkle lands in slot 0.
        Clear(w.popups);
        Clear(w.effects);
        c.before(g);
        Floater(0, c.kind, 300, 300);
        UpdateFloaters(w);
        c.check(g);
        EXPECT_EQ(w.FloaterTable[0].active, 0);
        EXPECT_EQ(g.LevelStats.pickupsTaken, 1);
        EXPECT_EQ(g.LevelStats.badPickupsTaken, IsBadPickup(c.kind) ? 1 : 0);
        EXPECT_EQ(PopupValues(w), c.popup ? std::vector<int>{c.popup} : std::vector<int>{});
        EXPECT_EQ(w.effects[0].active, 1); // the pick-up's sparkle
        EXPECT_EQ(w.effects[0].kind, 0);
    }
}

TEST_F(LevelLoop, TheTreasurePickupRefillsByDifficulty) {
    w.difficulty = 2;
    MermaidEverywhere();
    g.treasureCount = 0;
    Floater(0, 16, 300, 300);
    // r = 1: (1 + 1) x (2 + 1) coins, each placed with three draws.
    std::vector<int> draws{1};
    // The places are 100 pixels apart across, more than the 80 that coins must keep from each
    // other, so each coin is accepted at its first try and uses exactly three results. A closer
    // pair would be drawn again and upset the script.
    for (int i = 0; i < 6; ++i) draws.insert(draws.end(), {i * 100, (i % 3) * 100, 0});
    RandomScript(draws.data(), int(draws.size()));
    UpdateFloaters(w);
    EXPECT_EQ(RandomScriptLeft(), 0);
    RandomScript(nullptr, 0);
    int active = 0;
    for (const Actor& t : w.treasure) active += t.active;
    EXPECT_EQ(active, 6);
    // treasureCount tells how many slots are in use by the level, not how many coins lie there.
    // After a refill it covers the whole table although six coins are active.
    EXPECT_EQ(g.treasureCount, 20);
}

TEST_F(LevelLoop, LeavingTheFieldCountsWhatWasMissed) {
    struct Case {
        int kind;
        int coinsMissed, pickupsMissed, goodMissed;
    };
    // Kind 6 and kind 8 are missed pick-ups but not good ones, so they raise one counter and not
    // the other. A coin has a counter of its own and touches neither.
    const Case cases[] = {{kCoin, 1, 0, 0}, {4, 0, 1, 1}, {6, 0, 1, 0}, {9, 0, 1, 1}, {8, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        g.LevelStats = LevelStatistics{};
        // Raised for each case to show which kinds lower it again. Kinds 8 and 9 start a mode, and
        // when one of them leaves the field uncaught the way must be free for another; the coin
        // and the other kinds leave the flag alone.
        g.modePickupOut = 1;
        Floater(0, c.kind, 851, 300);
        UpdateFloaters(w);
        EXPECT_EQ(w.FloaterTable[0].active, 0);
        EXPECT_EQ(g.LevelStats.coinsMissed, c.coinsMissed);
        EXPECT_EQ(g.LevelStats.pickupsMissed, c.pickupsMissed);
        EXPECT_EQ(g.LevelStats.goodPickupsMissed, c.goodMissed);
        EXPECT_EQ(g.modePickupOut, c.kind == 8 || c.kind == 9 ? 0 : 1);
    }
    // During name entry a letter just goes.
    g.nameEntry = 1;
    g.LevelStats = LevelStatistics{};
    Floater(0, kCoin, 400, 651);
    UpdateFloaters(w);
    EXPECT_EQ(w.FloaterTable[0].active, 0);
    EXPECT_EQ(g.LevelStats.coinsMissed, 0);
}

TEST_F(LevelLoop, FloatersMoveBySpeedFactorAndCoinsJumpTowardsAnAttractingMermaid) {
    g.waiting = 0;
    // The factor scales the movement per frame, not the stored speed: 100 + 3 x 0.5 = 101.5 across
    // and 100 - 2 x 0.5 = 99 down.
    g.speedFactor = 0.5;
    Floater(0, kCoin, 100, 100).vx = 3;
    w.FloaterTable[0].vy = -2;
    Floater(1, kBadFish, 100, 100).vx = 3; // bad fish are not moved here
    UpdateFloaters(w);
    EXPECT_DOUBLE_EQ(w.FloaterTable[0].x, 101.5);
    EXPECT_DOUBLE_EQ(w.FloaterTable[0].y, 99);
    EXPECT_DOUBLE_EQ(w.FloaterTable[0].phase, 0.05);
    EXPECT_DOUBLE_EQ(w.FloaterTable[1].x, 100);

    // 100 pixels to her right: 2 pixels closer. Straight above her: the
    // same distance, straight down.
    g.speedFactor = 1;
    // The floaters below have no speed of their own, so any change in place comes from the
    // attraction alone. The normal speed factor is restored first because the distances are worked
    // out for a factor of 1.
    g.attractOn = 1;
    g.mermaidX = 400;
    g.mermaidY = 300;
    Floater(0, kCoin, 500, 300);
    Floater(1, kCoin, 400, 200);
    Floater(2, 4, 500, 300); // pick-ups are not attracted
    UpdateFloaters(w);
    EXPECT_NEAR(w.FloaterTable[0].x, 498, 1e-5);
    EXPECT_NEAR(w.FloaterTable[0].y, 300, 1e-5);
    EXPECT_NEAR(w.FloaterTable[1].x, 400, 1e-5);
    EXPECT_NEAR(w.FloaterTable[1].y, 202, 1e-5);
    EXPECT_DOUBLE_EQ(w.FloaterTable[2].x, 500);
}

TEST_F(LevelLoop, NothingIsCaughtWhileWaitingOrWhileTheThanksShow) {
    MermaidEverywhere();
    g.waiting = 1;
    Floater(0, kCoin, 300, 300);
    UpdateFloaters(w);
    EXPECT_EQ(w.FloaterTable[0].active, 1);
    g.waiting = 0;
    // The same coin still lies in slot 0 and would be caught now that waiting is over. Name entry
    // with its closing timer running has to hold it back.
    g.nameEntry = 1;
    g.closeTimer = 10;
    UpdateFloaters(w);
    EXPECT_EQ(w.FloaterTable[0].active, 1);
}

// --- Treasure -------------------------------------------------------------------------------

TEST_F(LevelLoop, TreasureAndPlantsKeepTheirDistance) {
    w.difficulty = 2;
    // Placement is random, so one layout proves little. Forty seeds are tried at the highest
    // difficulty, and the seed appears in the message so that a bad layout can be made again.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomSeed(seed);
        SetUpLevel(w, 45);
        // Stops the test at once on a wrong count, since the loops below use the count to index
        // the treasure table.
        ASSERT_EQ(g.treasureCount, treasureCountTable[45]);
        for (int i = 0; i < g.treasureCount; ++i) {
            const Actor& a = w.treasure[i];
            EXPECT_EQ(a.active, 1);
            EXPECT_GE(a.x, 100);
            EXPECT_LE(a.x, 699);
            // For treasure, vy holds the height where the coin will come to rest, while y is where
            // it is now. Distances between coins are therefore measured with vy: in y they are all
            // still on their way down.
            EXPECT_GE(a.vy, 100);
            EXPECT_LE(a.vy, 499);
            EXPECT_LT(a.y, -50); // it drops in from above the field
            for (int j = 0; j < i; ++j) {
                // Two coins are too close only if they are within 80 pixels both across and down.
                // Coins may share a column as long as they lie more than 80 apart in height.
                const bool near = std::fabs(a.x - w.treasure[j].x) <= 80 &&
                                  std::fabs(a.vy - w.treasure[j].vy) <= 80;
                EXPECT_FALSE(near) << "seed " << seed << " coins " << j << " and " << i;
            }
        }
        for (int i = 0; i < g.plantCount; ++i) {
            // A plant slot inside the count may be empty, so it is skipped here and in the inner
            // loop; its stored place means nothing.
            if (!w.plants[i].active) continue;
            EXPECT_EQ(w.plants[i].y, 590);
            for (int j = 0; j < i; ++j) {
                if (w.plants[j].active) {
                    EXPECT_GT(std::fabs(w.plants[i].x - w.plants[j].x), 30) << "seed " << seed;
                }
            }
        }
    }
}

TEST_F(LevelLoop, ASetUpClearsTheStatisticsAndTheTables) {
    // Set by hand because this counter outlives the end of a level: AwardLevelBonus clears the
    // other statistics but keeps treasureLost. Setting up a level is what returns it to 0.
    g.LevelStats.treasureLost = 3;
    g.LevelStats.coinsMissed = 2;
    Floater(4, kCoin, 1, 1);
    w.popups[3].active = 1;
    SetUpLevel(w, 1);
    EXPECT_EQ(g.LevelStats.treasureLost, 0);
    EXPECT_EQ(g.LevelStats.coinsMissed, 0);
    EXPECT_EQ(w.FloaterTable[4].active, 0);
    EXPECT_EQ(w.popups[3].active, 0);
}

TEST_F(LevelLoop, ARefillFillsOnlyFreeSlotsAndStops) {
    g.treasureCount = 7;
    for (int i = 0; i < 15; ++i) w.treasure[i].active = 1;
    // Eight coins are asked for but only five slots are free, so five are added and the rest of
    // the request is dropped. The fifteen coins already there are not replaced.
    RefillTreasure(w, 8);
    int active = 0;
    for (const Actor& t : w.treasure) active += t.active;
    EXPECT_EQ(active, 20);
    EXPECT_EQ(g.treasureCount, 20);

    // A new coin keeps away from the coins below it: (350, 250) is refused
    // next to (300, 300), (600, 300) is taken.
    Clear(w.treasure);
    // The slots are marked as taken so that slot 1 is the only place for the new coin. Apart from
    // coin 0 they lie at the corner (0, 0), too far from both tried spots to have a say.
    for (Actor& t : w.treasure) t.active = 1;
    w.treasure[0].x = 300;
    w.treasure[0].vy = 300;
    w.treasure[1].active = 0;
    // Two tries of three results each, with 100 added to the first two: (350, 250), then (600,
    // 300). The first is 50 away from coin 0 in both directions and is refused; the second is 300
    // away across, which is enough although the height is the same.
    const int draws[] = {250, 150, 0, 500, 200, 0};
    RandomScript(draws, 6);
    RefillTreasure(w, 1);
    EXPECT_EQ(RandomScriptLeft(), 0);
    RandomScript(nullptr, 0);
    EXPECT_EQ(w.treasure[1].active, 1);
    EXPECT_EQ(w.treasure[1].x, 600);
    EXPECT_EQ(w.treasure[1].vy, 300);
}

TEST_F(LevelLoop, ACoinThatFindsNoRoomStaysOut) {
    // Twelve coins 160 apart leave no spot that is not within 80 of one of
    // them, both across and down.
    int slot = 0;
    // Coins at 170 and 330 cover 90 to 250 and 250 to 410, and so on up to 730. The heights cover
    // 100 to 580 in the same way, so the whole range of places from 100 to 699 across and 100 to
    // 499 down is closed.
    for (int x : {170, 330, 490, 650}) {
        for (int rest : {180, 340, 500}) {
            w.treasure[slot].active = 1;
            w.treasure[slot].x = x;
            w.treasure[slot].vy = rest;
            ++slot;
        }
    }
    // Copies of the first coin use up the remaining slots without closing any new space, and leave
    // the last slot as the one the refill must try.
    for (; slot < kTreasureSlots - 1; ++slot) w.treasure[slot] = w.treasure[0];
    // Real random draws are used here, as no draw could succeed. That the call returns at all
    // shows the search for a place is limited.
    RefillTreasure(w, 1);
    EXPECT_EQ(w.treasure[kTreasureSlots - 1].active, 0);
    EXPECT_EQ(g.treasureCount, kTreasureSlots);
}

TEST_F(LevelLoop, TreasureSinksToRestAndGlints) {
    g.treasureCount = 1;
    Actor& coin = w.treasure[0];
    coin.active = 1;
    coin.x = 300;
    coin.y = 0;
    // The half pixel makes sure that the coin ends exactly at its resting height and does not step
    // over it.
    coin.vy = 100.5;
    coin.frameTimer = coin.frameDelay = 6;
    std::vector<double> heights;
    // The limit of 200 frames keeps the loop from hanging if the coin never settled; the check
    // after the loop would then fail.
    for (int frame = 0; frame < 200 && coin.y != coin.vy; ++frame) {
        const double before = coin.y;
        UpdateTreasure(w);
        // A coin covers a thirtieth of the remaining way each frame, here 100.5 / 30 = 3.35 at
        // first, but no less than one pixel. Without that minimum it would slow down for ever and
        // not arrive. The last step is just what is left, hence the smaller of the two values.
        EXPECT_GE(coin.y - before, std::min(1.0, coin.vy - before));
        heights.push_back(coin.y);
    }
    EXPECT_EQ(coin.y, 100.5);
    EXPECT_DOUBLE_EQ(heights[0], 100.5 / 30);
    // It glints: a new frame every six.
    coin.frame = 0;
    // The timer runs down from six, so the sixth call moves to frame 1 and the five before it
    // change nothing.
    coin.frameTimer = 6;
    for (int i = 0; i < 6; ++i) UpdateTreasure(w);
    EXPECT_EQ(coin.frame, 1);
    EXPECT_EQ(coin.hitRect.left, 291);
    EXPECT_EQ(coin.hitRect.bottom, 109);
}

TEST_F(LevelLoop, TheDiverTakesTreasureFromLevelSix) {
    struct Case {
        int level, score, waiting;
        bool taken;
        int scoreAfter, popup;
    };
    // A stolen coin costs 10 points times the level: 70 at level 7. With 25 points the loss stops
    // at 0 and the popup shows the 25 really taken. The last two rows break one condition each, a
    // level before the sixth and a game that is waiting.
    const Case cases[] = {
        {7, 25, 0, true, 0, -25},
        {7, 1000, 0, true, 930, -70},
        {5, 1000, 0, false, 1000, 0},
        {7, 1000, 1, false, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " score " << c.score);
        NewGameState(g);
        Clear(w.popups);
        g.levelNumber = c.level;
        g.score = c.score;
        g.waiting = c.waiting;
        // Close enough to the top speed of 15 that the gain from one stolen coin would pass it, so
        // 15.0 in the check below shows that it is capped.
        g.diverMaxSpeed = 14.9;
        // UpdateTreasure compares the coin's box with this one, which is put around (300, 300) by
        // hand because no diver is moved in this test.
        g.diverBoxB = {290, 290, 310, 310};
        g.treasureCount = 1;
        w.treasure[0] = {};
        w.treasure[0].active = 1;
        // With the resting height equal to the present height the coin is already at rest and does
        // not sink out of the box during the call.
        w.treasure[0].x = w.treasure[0].y = w.treasure[0].vy = 300;
        UpdateTreasure(w);
        EXPECT_EQ(w.treasure[0].active, c.taken ? 0 : 1);
        EXPECT_EQ(g.score, c.scoreAfter);
        EXPECT_EQ(g.LevelStats.treasureLost, c.taken ? 1 : 0);
        EXPECT_EQ(PopupValues(w), c.taken ? std::vector<int>{c.popup} : std::vector<int>{});
        EXPECT_EQ(g.diverMaxSpeed, c.taken ? 15.0 : 14.9); // the gain stops at 15
    }
}

// --- Levels, sections and the win ------------------------------------------------------

TEST_F(LevelLoop, OnEasyTheFifthCoinEndsLevelOne) {
    Actor coin{};
    coin.x = 120;
    coin.y = 80;
    g.waiting = 0;
    for (int i = 1; i <= 4; ++i) {
        CoinCaught(w, coin);
        EXPECT_EQ(g.score, 10 * i);
        EXPECT_EQ(g.levelNumber, 1);
    }
    // CoinCaught is called directly here, without UpdateFloaters, so the statistics a real catch
    // would gather are filled in by hand. They are chosen so that no bonus rule holds: two sizes,
    // one coin missed, some rest and time on every side.
    g.LevelStats.coinsBySize[0] = 3;
    g.LevelStats.coinsBySize[1] = 2;
    g.LevelStats.coinsMissed = 1;
    g.LevelStats.framesIdle = 25;
    g.LevelStats.framesPlayed = 300;
    g.LevelStats.framesTop = g.LevelStats.framesBottom = 150;
    g.LevelStats.framesLeft = g.LevelStats.framesRight = 150;
    CoinCaught(w, coin);
    EXPECT_EQ(g.levelNumber, 2);
    EXPECT_EQ(g.coinsThisLevel, 0);
    EXPECT_EQ(g.levelTitleTimer, 100);
    EXPECT_EQ(g.pickupDue, 1);
    EXPECT_EQ(g.waiting, 0);    // the next level of the section follows at once
    EXPECT_EQ(g.bonusIndex, 0); // nothing earned: only the coins
    // The coin that meets the quota is worth 200 times the level in place of the usual 10. The
    // four before it gave 40, so the total is 240 and the popups read 10 four times and then 200.
    EXPECT_EQ(g.score, 40 + 200);
    EXPECT_EQ(PopupValues(w), (std::vector<int>{10, 10, 10, 10, 200}));
    EXPECT_EQ(g.perfectSection, 0); // a coin got away
}

TEST_F(LevelLoop, TheEndOfASectionSetsUpTheNextAndStoresItsStart) {
    g.levelNumber = 5;
    // One short of the quota, so that the single catch below ends the level. Taking it from the
    // table keeps the test right if the quota is tuned.
    g.coinsThisLevel = coinQuota[0][5] - 1;
    g.score = 4000;
    g.weapon = 2;
    g.continues = 3;
    // Different from the count in the start snapshot below, so that the records show which of the
    // two was stored.
    g.startSnapshot.continues = 2;
    g.startSnapshot.reserved = 0;
    g.clawX = 300;
    g.diverMaxSpeed = 9;
    g.modeActive = g.shielded = g.cleared = 1;
    g.speedFactor = 1.5;
    g.waiting = 0;
    Floater(3, kCoin, 10, 10);
    Actor coin{};
    CoinCaught(w, coin);
    EXPECT_EQ(g.levelNumber, 6);
    EXPECT_EQ(g.waiting, 1);
    // The next section begins with a clean slate, whatever happened in the one before.
    EXPECT_EQ(g.perfectSection, 1);
    EXPECT_EQ(g.clawX, 50);
    EXPECT_EQ(g.diverMaxSpeed, 1.0);
    EXPECT_EQ(g.modeActive, 0);
    EXPECT_EQ(g.shielded, 0);
    EXPECT_EQ(g.cleared, 0);
    EXPECT_EQ(g.speedFactor, 1);
    EXPECT_EQ(g.treasureCount, treasureCountTable[6]);
    EXPECT_EQ(w.FloaterTable[3].active, 0);
    // Read after the catch, so it includes the coin's reward and a possible level bonus. The
    // stored records must hold this total, not the 4000 from before.
    const int score = g.score;
    for (const ProgressRecord* r : {&g.startSnapshot, &Settings.latest[0], &Settings.best[0]}) {
        EXPECT_EQ(r->levelNumber, 6);
        EXPECT_EQ(r->score, score);
        EXPECT_EQ(r->weapon, 2);
        EXPECT_EQ(r->continues, 2); // the start's own count, not the game's
    }
    EXPECT_EQ(Settings.latest[1].levelNumber, 1); // other difficulties untouched
}

TEST_F(LevelLoop, TheBestStartIsOnlyReplacedByAFurtherOrRicherOne) {
    struct Case {
        int level, score;
        bool replaces;
    };
    // The level is compared first and the score only decides between equal levels. Level 6 with
    // 90000 points does not replace level 11, while level 16 with none does. At the same level an
    // equal score is not enough: 5000 keeps the old record and 5001 replaces it.
    const Case cases[] = {{11, 5000, false}, {11, 5001, true}, {6, 90000, false}, {16, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " score " << c.score);
        Settings.best[0] = {};
        Settings.best[0].levelNumber = 11;
        Settings.best[0].score = 5000;
        g.levelNumber = c.level;
        g.score = c.score;
        WriteSectionStart(w);
        EXPECT_EQ(Settings.best[0].score, c.replaces ? c.score : 5000);
        EXPECT_EQ(Settings.latest[0].levelNumber, c.level); // always the latest
        EXPECT_EQ(Settings.latest[0].score, c.score);
    }
}

TEST_F(LevelLoop, CompletingLevelFiftyWinsAndSweepsTheField) {
    g.levelNumber = 50;
    g.coinsThisLevel = coinQuota[0][50] - 1;
    g.waiting = 0;
    // Stands for progress from the last section. Winning has to set it back to level 1, so that
    // continuing does not start near the end of a finished game.
    Settings.latest[0].levelNumber = 46;
    Floater(2, kBadFish, 100, 100);
    Floater(5, kBadFish, 200, 100);
    Floater(6, 4, 300, 100); // a pick-up stays
    w.eels[1].active = 1;
    w.eels[1].x = 30;
    w.eels[1].y = 40;
    for (Actor& p : w.plants) p.active = 1;
    Actor coin{};
    CoinCaught(w, coin);
    EXPECT_EQ(g.levelNumber, 51);
    EXPECT_EQ(g.dead, 1);
    EXPECT_EQ(g.gameWon, 1);
    EXPECT_EQ(g.cleared, 1);
    EXPECT_EQ(g.pickupDue, 1);
    EXPECT_EQ(Settings.latest[0].levelNumber, 1);
    EXPECT_EQ(w.FloaterTable[2].active, 0);
    EXPECT_EQ(w.FloaterTable[5].active, 0);
    EXPECT_EQ(w.FloaterTable[6].active, 1);
    EXPECT_EQ(w.eels[1].active, 0);
    for (const Actor& p : w.plants) EXPECT_EQ(p.active, 0);
    // The eel and the plants are swept away too but do not count as fish killed.
    EXPECT_EQ(g.LevelStats.fishKilled, 2);
    // The coin's 200 x 50, then the sweep at 51.
    EXPECT_EQ(PopupValues(w), (std::vector<int>{10000, 255, 255, 1275}));
    EXPECT_EQ(w.popups[3].x, 100);

    // A second coin caught in the same frame finds no quota past the last
    // level: it only scores.
    const int score = g.score;
    CoinCaught(w, coin);
    EXPECT_EQ(g.levelNumber, 51);
    // An ordinary coin's 10 times the level, 51. The quota table must not be asked for this level,
    // since its last entry belongs to level 50.
    EXPECT_EQ(g.score, score + 510);
}

// --- The level bonus ---------------------------------------------------------------------

TEST_F(LevelLoop, TheFirstBonusRuleThatHoldsIsPaid) {
    // A level that earns nothing: two coin sizes, early and late mixed,
    // enough of every side, a coin missed, not resting, treasure lost.
    LevelStatistics plain{};
    plain.coinsBySize[0] = 1;
    plain.coinsBySize[1] = 1;
    plain.coinsEarly = 1;
    plain.coinsMissed = 1;
    plain.framesPlayed = 300;
    plain.framesCentral = 200;
    plain.framesIdle = 100;
    plain.framesTop = plain.framesBottom = plain.framesLeft = plain.framesRight = 150;
    plain.treasureLost = 1;
    // `change` turns the plain level into one that meets, or just misses, a rule. The bonus is
    // `factor` times the level, and index 0 means that nothing is paid.
    struct Case {
        const char* what;
        int level;
        bool perfectSection;
        void (*change)(LevelStatistics&);
        int index, factor;
    };
    // The rules are tried from the rarest down and the first that holds wins. The genocidal row is
    // also picky and is paid as 14, not 13; the perfect row also meets the rule for a clear level,
    // which pays at level 9 because no section ends there. Rows that pay nothing change a value to
    // the wrong side of a limit, such as 3 escaped fish where 2 would do.
    const Case cases[] = {
        {"nothing", 7, true, [](LevelStatistics&) {}, 0, 0},
        {"genocidal", 7, true,
         [](LevelStatistics& s) {
             s.fishKilled = 11;
             s.coinsBySize[1] = 0; // even when picky
         },
         14, 9000},
        {"no fish, no killing bonus", 7, true, [](LevelStatistics& s) { s.badFishEscaped = 0; }, 0,
         0},
        {"picky", 7, true, [](LevelStatistics& s) { s.coinsBySize[0] = 0; }, 13, 7500},
        {"masochist", 7, true, [](LevelStatistics& s) { s.badPickupsTaken = 4; }, 9, 6000},
        {"masochist missed a good one", 7, true,
         [](LevelStatistics& s) {
             s.badPickupsTaken = 4;
             s.goodPickupsMissed = 1;
         },
         0, 0},
        {"perfect needs no coin missed", 10, true, [](LevelStatistics&) {}, 0, 0},
        {"perfect", 10, true, [](LevelStatistics& s) { s.coinsMissed = 0; }, 8, 8000},
        {"perfect only at a section's end", 9, true, [](LevelStatistics& s) { s.coinsMissed = 0; },
         1, 500},
        {"personal", 7, true, [](LevelStatistics& s) { s.diverShots = 50; }, 7, 4000},
        {"12 killed, 3 escaped: not vicious", 7, true,
         [](LevelStatistics& s) {
             s.fishKilled = 12;
             s.badFishEscaped = 3;
         },
         0, 0},
        {"12 killed, 2 escaped: vicious", 7, true,
         [](LevelStatistics& s) {
             s.fishKilled = 12;
             s.badFishEscaped = 2;
         },
         6, 2500},
        {"patient", 7, true,
         [](LevelStatistics& s) {
             s.coinsEarly = 0;
             s.coinsLate = 2;
         },
         10, 2250},
        {"impatient", 7, true, [](LevelStatistics& s) { s.coinsEarly = 2; }, 11, 2000},
        {"minimalist", 7, true,
         [](LevelStatistics& s) {
             s.framesPlayed = 299;
             s.framesIdle = 199;
         },
         5, 1750},
        {"not minimalist at level 3", 3, true,
         [](LevelStatistics& s) {
             s.framesPlayed = 299;
             s.framesIdle = 199;
         },
         0, 0},
        {"lopsided", 7, true, [](LevelStatistics& s) { s.framesTop = s.framesLeft = 49; }, 12,
         1500},
        {"up and down is enough", 7, true, [](LevelStatistics& s) { s.framesLeft = 49; }, 0, 0},
        {"playing it safe, coin missed or not", 7, true,
         [](LevelStatistics& s) { s.framesCentral = 300; }, 3, 1000},
        {"collector", 7, true, [](LevelStatistics& s) { s.pickupsTaken = 5; }, 2, 750},
        {"clear", 7, true, [](LevelStatistics& s) { s.coinsMissed = 0; }, 1, 500},
        {"tightwad", 7, true, [](LevelStatistics& s) { s.treasureLost = 0; }, 4, 250},
        {"no tightwad in the first section", 5, false,
         [](LevelStatistics& s) { s.treasureLost = 0; }, 0, 0},
        {"restless", 7, true, [](LevelStatistics& s) { s.framesIdle = 19; }, 15, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGameState(g);
        g.levelNumber = c.level;
        g.perfectSection = c.perfectSection;
        // An amount no rule pays, so that an untouched field can be told from one that was
        // written.
        g.bonusAmount = 123;
        g.score = 1000;
        g.LevelStats = plain;
        c.change(g.LevelStats);
        // Saved before the award, which changes the statistics it has judged.
        const int32_t treasureLost = g.LevelStats.treasureLost;
        AwardLevelBonus(g);
        EXPECT_EQ(g.bonusIndex, c.index);
        if (c.index) {
            EXPECT_EQ(g.bonusAmount, c.factor * c.level);
            EXPECT_EQ(g.bonusTextTimer, 100);
            EXPECT_EQ(g.score, 1000 + c.factor * c.level);
        } else {
            EXPECT_EQ(g.bonusAmount, 123); // the old amount stays
            EXPECT_EQ(g.score, 1000);
        }
        // What the award must leave behind: every statistic back at zero for the next level,
        // except treasureLost. That one runs on through the section until SetUpLevel clears it, so
        // the tightwad rule can look further back than one level.
        LevelStatistics cleared{};
        cleared.treasureLost = treasureLost;
        // Comparing the raw bytes includes fields added later without a change here. It also means
        // that LevelStatistics must have no padding, since such bytes have no fixed value.
        EXPECT_EQ(std::memcmp(&g.LevelStats, &cleared, sizeof cleared), 0);
    }
}

TEST_F(LevelLoop, FramesAreCountedOnlyInLivePlay) {
    struct Case {
        double x, y;
        int facing;
        int left, top, central, idle;
    };
    // The field is split at x = 400 and y = 300, and the split itself counts as right and bottom.
    // The central part leaves out x = 100 and y = 500 but takes in 699 and 499. The first row,
    // with facing 4, is the one that counts as resting.
    const Case cases[] = {
        {399, 299, 4, 1, 1, 1, 1}, {400, 300, 0, 0, 0, 1, 0}, {100, 300, 0, 1, 0, 0, 0},
        {699, 499, 0, 0, 0, 1, 0}, {699, 500, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        g.LevelStats = LevelStatistics{};
        g.waiting = 0;
        g.mermaidX = c.x;
        g.mermaidY = c.y;
        g.shownFacing = c.facing;
        CountFrame(g);
        const LevelStatistics& s = g.LevelStats;
        EXPECT_EQ(s.framesPlayed, 1);
        EXPECT_EQ(s.framesLeft, c.left);
        EXPECT_EQ(s.framesRight, 1 - c.left);
        EXPECT_EQ(s.framesTop, c.top);
        EXPECT_EQ(s.framesBottom, 1 - c.top);
        EXPECT_EQ(s.framesCentral, c.central);
        EXPECT_EQ(s.framesIdle, c.idle);
    }
    // Each flag alone has to stop the counting. The state is renewed every time so that the flag
    // of the previous round is gone, and waiting is lowered before the chosen flag is raised,
    // because the chosen flag may be waiting itself.
    for (int Game::*flag : {&Game::waiting, &Game::nameEntry, &Game::dead}) {
        NewGameState(g);
        g.waiting = 0;
        g.*flag = 1;
        CountFrame(g);
        EXPECT_EQ(g.LevelStats.framesPlayed, 0);
    }
}

TEST_F(LevelLoop, PopupsTakeTheFirstFreeSlotAndAreLostWhenAllAreInUse) {
    w.popups[0].active = 1;
    // A popup keeps its number in `size`, and a loss is stored with its sign. The place is taken
    // as given, even when it is outside the field.
    AddPopup(w, -3, 7, -25);
    EXPECT_EQ(w.popups[1].active, 1);
    EXPECT_EQ(w.popups[1].size, -25);
    EXPECT_EQ(w.popups[1].life, 40);
    EXPECT_EQ(w.popups[1].x, -3);
    for (Actor& p : w.popups) p.active = 1;
    // A mark in one of the busy slots: it would be overwritten if a full table made AddPopup reuse
    // an older popup instead of dropping the new one.
    w.popups[7].size = 9;
    AddPopup(w, 0, 0, 5);
    EXPECT_EQ(w.popups[7].size, 9);
}

// --- The bomb and the modes the pick-ups start --------------------------------------

TEST_F(LevelLoop, TheBombClearsTheFieldAndThrowsTheDiverBack) {
    g.levelNumber = 10;
    // Smaller than the number of active plants on purpose: the bomb works through plantCount
    // slots, so plants 0 to 2 go and plant 3 stays. The count is then 0.
    g.plantCount = 3;
    for (int i = 0; i < 5; ++i) w.plants[i].active = 1;
    Floater(0, kBadFish, 100, 100, 2);
    Floater(1, kCoin, 100, 100);
    w.eels[0].active = 1;
    Bomb(w);
    EXPECT_EQ(g.cleared, 1);
    EXPECT_EQ(w.FloaterTable[0].active, 0);
    EXPECT_EQ(w.FloaterTable[1].active, 1);
    EXPECT_EQ(w.eels[0].active, 0);
    EXPECT_EQ(w.plants[2].active, 0);
    EXPECT_EQ(w.plants[3].active, 1); // beyond the count
    EXPECT_EQ(g.plantCount, 0);
    EXPECT_EQ(g.diverSpeed, -5);
    EXPECT_EQ(g.diverMaxSpeed, 1);
    // At level 10 the large bad fish gives 5 x 10 and the eel 25 x 10. The coin stays on the field
    // and adds nothing.
    EXPECT_EQ(g.score, 50 + 250);
    EXPECT_EQ(w.effects[0].kind, 4); // a large fish's burst
    // With an empty field it still clears and throws the diver back.
    NewGameState(g);
    Clear(w.FloaterTable);
    Bomb(w);
    EXPECT_EQ(g.cleared, 1);
    EXPECT_EQ(g.diverSpeed, -5);
    EXPECT_EQ(g.score, 0);
}

TEST_F(LevelLoop, APickupModeRestartsTheClockAndKeepsTheOtherModes) {
    StartMode(g, PickupMode::Shielded);
    // Makes the clock look partly used, so that kModeTicks in the check below can only come from a
    // restart.
    g.modeTimer = 40;
    StartMode(g, PickupMode::Faster);
    EXPECT_EQ(g.shielded, 1);
    EXPECT_EQ(g.speedFactor, 1.5);
    EXPECT_EQ(g.modeTimer, kModeTicks);
    EXPECT_STREQ(g.modeWord, "faster");
    EXPECT_EQ(g.modeTextTimer, 80);
    // Faster and slower share one speed factor, so the later one replaces the earlier. The shield
    // has a flag of its own and was kept when the speed changed.
    StartMode(g, PickupMode::Slower);
    EXPECT_EQ(g.speedFactor, 0.5);
}

// --- Bad fish crossing -----------------------------------------------------------------

TEST_F(LevelLoop, BadFishSwimAcrossAndEscape) {
    g.levelNumber = 34;
    g.mermaidX = 400;
    g.mermaidY = 100;
    // One step of 2 takes it from 849 to 851, just past the limit of 850, so it leaves and counts
    // as escaped.
    Floater(0, kBadFish, 849, 300, 1).vx = 2;
    w.FloaterTable[0].frameDelay = w.FloaterTable[0].frameTimer = 10;
    Floater(1, kBadFish, 100, 300, 1).vx = 2;
    UpdateBadFish(w);
    EXPECT_EQ(w.FloaterTable[0].active, 0);
    EXPECT_EQ(g.LevelStats.badFishEscaped, 1);
    EXPECT_EQ(w.FloaterTable[1].y, 300); // no homing before level 35
    // Homing begins here. She is above the fish, at 100 against 300, so it rises by half its speed
    // of 2, from 300 to 299; at level 34 the same call left its height alone.
    g.levelNumber = 35;
    UpdateBadFish(w);
    EXPECT_EQ(w.FloaterTable[1].y, 299); // half its speed towards her line
    const Insets in = BadFishInsets(0, 3, 2);
    EXPECT_EQ(in.left, 21);
    EXPECT_EQ(in.bottom, 4);
}

} // namespace
} // namespace sirelle
