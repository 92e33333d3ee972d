// Whole games through the headless runner: each hazard kills the mermaid,
// the game-over menu follows, and a continue puts the game back at the start
// of its section; a shielded mermaid eats a bad fish; two killers in one
// frame.
#include "sim_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace sirelle {
namespace {

using nlohmann::json;
using test::Click;
using test::SimDump;

// The game as if the section had started at `level` with 4321 points. The
// new game on easy leaves her at rest at (400, 366), her box there
// (389, 331)-(409, 394), and the hazards below are laid on that.
std::string AtLevel(int level) {
    const std::string l = std::to_string(level);
    return "set levelNumber " + l + "\nset startSnapshot.levelNumber " + l +
           "\nset startSnapshot.score 4321\n";
}

class HazardsSim : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    json Run(const std::string& script) {
        return SimDump({"--home", "home", "--start", "title"}, script);
    }
};

TEST_F(HazardsSim, EachHazardKillsAndAContinueRestoresTheSectionStart) {
    struct Case {
        const char* killer;
        int level;
        std::string setUp;
        const char* animation; // the death animation's flag
        const char* sound;
    };
    const Case cases[] = {
        {"eel", 31,
         "set eelCount 1\nactor eels 0 active=1 heading=0 x=277 y=366 frameDelay=7 frameTimer=7\n",
         "sinking", "A010"},
        {"plant", 26, "set plantCount 1\nactor plants 0 active=1 x=400 y=380 vy=0\n", "plantDrag",
         "A014"},
        {"bad fish", 3,
         "actor FloaterTable 19 active=1 kind=60 size=2 x=412 y=366 vx=0 vy=0 frameDelay=9 "
         "frameTimer=9\n",
         "sinking", "A010"},
        {"diver", 6, "set diverX 400\nset diverY 366\n", "sinking", "A013"},
        {"claws", 16, "set clawX 400\nset clawY 366\n", "caught", "A005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killer);
        const std::string script = test::NewEasyGame() + AtLevel(c.level) + c.setUp +
                                   "frames 1\ndump kill.json\nframes 30\ndump over.json\n" +
                                   Click(400, 281) + "frames 2\n";
        const json d = Run(script);
        const json kill = test::ReadJson("kill.json");
        EXPECT_EQ(kill["game"]["dead"], 1);
        EXPECT_EQ(kill["game"][c.animation], 1);
        EXPECT_EQ(kill["soundCounts"][c.sound], 1);
        EXPECT_NEAR(kill["game"]["deathY"].get<double>(), 366, 3); // sinking or dragged already
        const json over = test::ReadJson("over.json");
        EXPECT_EQ(over["game"]["gameOverMenu"], 1);
        EXPECT_EQ(over["game"][c.animation], 1); // the body is still shown

        const json& g = d["game"];
        EXPECT_EQ(g["dead"], 0);
        EXPECT_EQ(g["gameOverMenu"], 0);
        EXPECT_EQ(g["waiting"], 1); // the level starts with the next click
        EXPECT_EQ(g["levelNumber"], c.level);
        EXPECT_EQ(g["score"], 4321);
        EXPECT_EQ(g["continues"], 1);
        EXPECT_EQ(d["settings"]["latest"][0]["continues"], 1);
        EXPECT_EQ(g[c.animation], 0);
        EXPECT_EQ(g["diverY"], -50);
        EXPECT_EQ(g["clawX"], 50);
    }
}

TEST_F(HazardsSim, AShieldedMermaidEatsABadFish) {
    const std::string script =
        test::NewEasyGame() + AtLevel(10) + "set score 100\nset shielded 1\n" +
        "actor FloaterTable 19 active=1 kind=60 size=2 x=412 y=366 vx=0 vy=0 frameDelay=9 "
        "frameTimer=9\nframes 1\n";
    const json d = Run(script);
    const json& g = d["game"];
    EXPECT_EQ(g["dead"], 0);
    EXPECT_EQ(g["score"], 100 + 4 * 10);
    EXPECT_EQ(g["LevelStats"]["fishKilled"], 1);
    for (const json& f : d["actors"]["FloaterTable"]) EXPECT_NE(f["slot"], 19); // gone
    EXPECT_EQ(d["soundCounts"]["A003"], 1);
}

TEST_F(HazardsSim, OfTwoKillersInOneFrameTheFirstInFrameOrderWins) {
    // The eels come before the plants: she sinks, and no plant holds her.
    const std::string script =
        test::NewEasyGame() + AtLevel(31) +
        "set eelCount 1\nactor eels 0 active=1 heading=0 x=277 y=366 frameDelay=7 frameTimer=7\n"
        "set plantCount 1\nactor plants 0 active=1 x=400 y=380 vy=0\nframes 1\n";
    const json d = Run(script);
    const json& g = d["game"];
    EXPECT_EQ(g["dead"], 1);
    EXPECT_EQ(g["sinking"], 1);
    EXPECT_EQ(g["plantDrag"], 0);
    EXPECT_EQ(d["soundCounts"]["A010"], 1);
    EXPECT_EQ(d["soundCounts"]["A014"], 0);
}

} // namespace
} // namespace sirelle
