// The diver in a running game, through the headless runner: from level 6 he
// turns aside for a treasure coin much nearer to him than the mermaid, and
// takes it.
#include "sim_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace sirelle {
namespace {

using nlohmann::json;

// A new game on easy, its first level started with the mermaid at rest at
// (400, 366).
const std::string kStartedGame = "set CurrentDifficulty 0\nset settings.difficulty 0\nframes 40\n"
                                 "move 400 366\nframes 1\ndown 400 366\nframes 1\n"
                                 "up 400 366\nframes 2\n";

TEST(DiverSim, HeSwimsToANearCoinAndStealsIt) {
    test::ScratchDir dir;
    // He is at (500, 150) with a coin 50 to his right; she is down to his
    // left, about 240 away, so the coin is far inside 0.4 of her distance.
    const std::string script = kStartedGame +
                               "set game.levelNumber 6\nset game.score 1000\n"
                               "set game.diverX 500\nset game.diverY 150\n"
                               "set game.treasureCount 1\n"
                               "actor treasure 0 active=1 x=550 y=150 vy=150 frameDelay=6 "
                               "frameTimer=6\n"
                               "frames 10\ndump early.json\nframes 60\n";
    const json d = test::SimDump({"--home", "home", "--seed", "1", "--start", "new"}, script);

    const json early = test::ReadJson("early.json");
    const json& e = early["game"];
    EXPECT_EQ(e["waiting"], 0);
    EXPECT_GT(e["diverX"].get<double>(), 500.5); // towards the coin, away from her
    EXPECT_NEAR(e["diverY"].get<double>(), 150, 0.01);
    EXPECT_EQ(e["diverFacing"], 0);
    EXPECT_NE(e["diverBoxA"][2], 0); // drawn, so he can touch things
    ASSERT_EQ(early["actors"]["treasure"].size(), 1u);

    const json& g = d["game"];
    EXPECT_EQ(g["dead"], 0);
    EXPECT_TRUE(d["actors"]["treasure"].empty()); // the slot is free
    EXPECT_EQ(g["LevelStats"]["treasureLost"], 1);
    EXPECT_EQ(d["soundCounts"]["A006"], 1);
    bool lossShown = false;
    for (const json& p : d["actors"]["popups"]) lossShown |= p["size"] == -60;
    EXPECT_TRUE(lossShown);
    EXPECT_GT(g["diverMaxSpeed"].get<double>(), 1.0); // the theft spurs him on
    // With the coin gone he heads for her again.
    EXPECT_GT(g["diverY"].get<double>(), 160);
}

} // namespace
} // namespace sirelle
