// A settings file of the right length may hold anything in its start
// records. The game plays a continued game from bounded values (no count runs
// past an int, no shot flies at NaN) and leaves the stored record as it was.
#include "data/settings.h"
#include "game/actors.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/shots.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace sirelle {
namespace {

class WildStartRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsInstallDefaults(Settings);
        w.difficulty = 1;
        for (Actor& s : w.shots) s = Actor{};
    }
    void TearDown() override {
        w.difficulty = 0;
        for (Actor& s : w.shots) s = Actor{};
    }
    test::InstalledPlatform installed;
    World w{};
    Game& g = w.game;
};

// A sound record as a game writes it.
ProgressRecord Sound() {
    return ProgressRecord{18, 2, 100, 6, 250000, 12, 3, 1, 0, 0, 3.5};
}

TEST_F(WildStartRecord, PlaysFromBoundedValuesAndKeepsTheStoredOnes) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(ProgressRecord&)> damage;
        std::function<bool(const Game&)> played; // what the game plays with
    };
    const Case cases[] = {
        {"continues at the top of an int", [](ProgressRecord& r) { r.continues = INT_MAX; },
         [](const Game& g) { return g.continues == 999999; }},
        {"negative continues", [](ProgressRecord& r) { r.continues = INT_MIN; },
         [](const Game& g) { return g.continues == 0; }},
        {"score at the top of an int", [](ProgressRecord& r) { r.score = INT_MAX; },
         [](const Game& g) { return g.score == 99999999; }},
        {"negative score", [](ProgressRecord& r) { r.score = -5; },
         [](const Game& g) { return g.score == 0; }},
        {"fire interval at the bottom of an int",
         [](ProgressRecord& r) { r.fireInterval = INT_MIN; },
         [](const Game& g) { return g.fireInterval == 10; }},
        {"fire interval of 0", [](ProgressRecord& r) { r.fireInterval = 0; },
         [](const Game& g) { return g.fireInterval == 10; }},
        {"fire interval huge", [](ProgressRecord& r) { r.fireInterval = INT_MAX; },
         [](const Game& g) { return g.fireInterval == 30; }},
        {"shot speed NaN", [kNaN](ProgressRecord& r) { r.shotSpeed = kNaN; },
         [](const Game& g) { return g.shotSpeed == 2.0; }},
        {"shot speed -inf", [kInf](ProgressRecord& r) { r.shotSpeed = -kInf; },
         [](const Game& g) { return g.shotSpeed == 2.0; }},
        {"shot speed huge", [](ProgressRecord& r) { r.shotSpeed = 1e300; },
         [](const Game& g) { return g.shotSpeed == 4.5; }},
        {"shot life negative", [](ProgressRecord& r) { r.shotLife = INT_MIN; },
         [](const Game& g) { return g.shotLife == 1; }},
        {"shot life huge", [](ProgressRecord& r) { r.shotLife = INT_MAX; },
         [](const Game& g) { return g.shotLife == 1000; }},
        {"charges other than 0 and 1",
         [](ProgressRecord& r) {
             r.attractCharges = INT_MIN;
             r.repelCharges = 7;
         },
         [](const Game& g) { return g.attractCharges == 1 && g.repelCharges == 1; }},
    };
    for (const Case& c : cases) {
        for (int type : {kStartLatest, kStartBest}) {
            SCOPED_TRACE(std::string(c.what) + (type == kStartLatest ? ", latest" : ", best"));
            ProgressRecord stored = Sound();
            c.damage(stored);
            (type == kStartLatest ? Settings.latest : Settings.best)[1] = stored;
            StartGame(w, type);
            EXPECT_TRUE(c.played(g));
            // The snapshot a continue goes back to is the bounded one too.
            EXPECT_EQ(g.startSnapshot.fireInterval, g.fireInterval);
            EXPECT_EQ(g.startSnapshot.score, g.score);
            EXPECT_EQ(g.startSnapshot.continues, g.continues);
            // Byte for byte as it was, NaN and all.
            const ProgressRecord& now = (type == kStartLatest ? Settings.latest : Settings.best)[1];
            EXPECT_EQ(std::memcmp(&now, &stored, sizeof stored), 0);
        }
    }
}

TEST_F(WildStartRecord, ASoundRecordIsPlayedExactlyAsStored) {
    const ProgressRecord stored = Sound();
    Settings.latest[1] = stored;
    StartGame(w, kStartLatest);
    EXPECT_EQ(g.fireInterval, stored.fireInterval);
    EXPECT_EQ(g.shotLife, stored.shotLife);
    EXPECT_EQ(g.shotSpeed, stored.shotSpeed);
    EXPECT_EQ(g.score, stored.score);
    EXPECT_EQ(g.continues, stored.continues);
    EXPECT_EQ(g.attractCharges, 1);
    EXPECT_EQ(g.repelCharges, 0);
}

// What the bounds are for: the continue after a death counts on from the
// stored count, and the first volley flies at a real speed.
TEST_F(WildStartRecord, ContinuingAndFiringStayInRange) {
    ProgressRecord stored = Sound();
    stored.continues = INT_MAX;
    stored.shotSpeed = std::numeric_limits<double>::quiet_NaN();
    stored.weapon = 1; // single shots
    Settings.latest[1] = stored;
    StartGame(w, kStartLatest);

    g.waiting = 0;
    g.fireCountdown = 1;
    g.prevMermaidX = g.mermaidX - 3;
    FireVolley(w);
    ASSERT_TRUE(w.shots[0].active);
    EXPECT_TRUE(std::isfinite(w.shots[0].vx) && std::isfinite(w.shots[0].vy));
    EXPECT_LE(std::hypot(w.shots[0].vx, w.shots[0].vy), 2.0 + 1e-9);

    g.dead = 1;
    DeathTakesEffect(g);
    g.hoveredButton = g.pressedButton = kButtonContinue;
    GameHandleMessage(w, Message{MsgKind::LeftUp, 0, MakeLParam(400, 281)});
    EXPECT_EQ(g.dead, 0);
    EXPECT_EQ(g.continues, 1000000);
    EXPECT_EQ(Settings.latest[1].continues, 1000000);
}

} // namespace
} // namespace sirelle
