// Whole games through the headless runner: a level's quota caught, a section
// completed and continued from, the last level won, and a name entered that
// the next run still knows.
#include "sim_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace sirelle {
namespace {

using nlohmann::json;
using test::Click;
using test::RunSim;
using test::SimDump;

// A coin of size 2 laid just beside her: its corner is inside her box.
std::string CoinBesideHer(int slot = 19) {
    return "actor FloaterTable " + std::to_string(slot) +
           " active=1 kind=50 size=2 x=412 y=366 vx=0 vy=0 frameDelay=9 frameTimer=9\n"
           "frames 2\n";
}

// A letter of name entry caught beside her: its index in the glyph string.
std::string GlyphBesideHer(int index) {
    return "actor FloaterTable 19 active=1 kind=" + std::to_string(index) +
           " size=1 x=420 y=366 vx=0 vy=0 frameDelay=9 frameTimer=9\nframes 2\n";
}

class LevelLoopSim : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    json Run(const std::string& script, const std::string& home = "home") {
        return SimDump({"--home", home, "--start", "title"}, script);
    }
};

TEST_F(LevelLoopSim, CatchingTheQuotaOfLevelOneOnEasy) {
    std::string script = test::NewEasyGame();
    for (int i = 0; i < 4; ++i) script += CoinBesideHer();
    script += "dump four.json\n" + CoinBesideHer() + "frames 1\n";
    const json d = Run(script);
    const json four = test::ReadJson("four.json");
    EXPECT_EQ(four["game"]["levelNumber"], 1);
    EXPECT_EQ(four["game"]["coinsThisLevel"], 4);
    EXPECT_EQ(four["game"]["score"], 40);

    const json& g = d["game"];
    EXPECT_EQ(g["levelNumber"], 2);
    EXPECT_EQ(g["coinsThisLevel"], 0);
    EXPECT_EQ(g["waiting"], 0);     // the next level runs on without a click
    EXPECT_EQ(g["bonusIndex"], 13); // only one size of coin: "Picky!"
    EXPECT_EQ(g["bonusAmount"], 7500);
    EXPECT_EQ(g["score"], 40 + 200 + 7500);
    EXPECT_EQ(d["soundCounts"]["A002"], 5);
    EXPECT_EQ(d["soundCounts"]["A007"], 1);
    EXPECT_EQ(d["soundCounts"]["A008"], 0);
}

TEST_F(LevelLoopSim, ASectionEndsAndTheMenuContinuesFromTheNext) {
    std::string script = test::NewEasyGame() +
                         "set levelNumber 5\nset coinsThisLevel 4\nset score 1234\n" +
                         "set weapon 2\n" + CoinBesideHer() + "dump section.json\n" + "frames 5\n";
    const json d = Run(script);
    const json s = test::ReadJson("section.json");
    EXPECT_EQ(s["game"]["levelNumber"], 6);
    EXPECT_EQ(s["game"]["waiting"], 1);
    EXPECT_EQ(s["game"]["levelTitleTimer"], 100); // shown once the bonus has been
    EXPECT_EQ(s["game"]["treasureCount"], 3);
    EXPECT_EQ(s["soundCounts"]["A008"], 1);
    EXPECT_EQ(s["soundCounts"]["A004"], 0); // the coin is no pick-up, slot cleared or not
    const int score = s["game"]["score"];
    EXPECT_GT(score, 1234 + 1000);
    for (const char* record : {"latest", "best"}) {
        EXPECT_EQ(s["settings"][record][0]["levelNumber"], 6) << record;
        EXPECT_EQ(s["settings"][record][0]["score"], score) << record;
        EXPECT_EQ(s["settings"][record][0]["weapon"], 2) << record;
    }
    EXPECT_EQ(d["game"]["waiting"], 1); // still waiting for the start click

    // The stored start is there for the next run's "continue".
    const json next = SimDump({"--home", "home", "--start", "latest"}, "frames 3\n");
    EXPECT_EQ(next["CurrentDifficulty"], 0);
    EXPECT_EQ(next["game"]["levelNumber"], 6);
    EXPECT_EQ(next["game"]["score"], score);
    EXPECT_EQ(next["game"]["weapon"], 2);
}

TEST_F(LevelLoopSim, WinningTheLastLevel) {
    std::string script = test::NewEasyGame() + "set levelNumber 50\nset coinsThisLevel 9\n" +
                         "actor FloaterTable 3 active=1 kind=60 size=1 x=100 y=100 vx=0 vy=0 "
                         "frameDelay=10 frameTimer=10\n" +
                         CoinBesideHer() + "dump won.json\nframes 60\n";
    const json d = Run(script);
    const json w = test::ReadJson("won.json");
    EXPECT_EQ(w["game"]["levelNumber"], 51);
    EXPECT_EQ(w["game"]["gameWon"], 1);
    EXPECT_EQ(w["game"]["dead"], 1);
    EXPECT_EQ(w["soundCounts"]["A012"], 1);
    EXPECT_EQ(w["settings"]["latest"][0]["levelNumber"], 1);
    bool sweptFish = false;
    for (const json& p : w["actors"]["popups"]) sweptFish |= p["size"] == 255;
    EXPECT_TRUE(sweptFish);
    // The game-over screen follows: the menu waits.
    EXPECT_EQ(d["game"]["gameOverMenu"], 1);
    EXPECT_EQ(d["game"]["overFade"], 65);
}

TEST_F(LevelLoopSim, AGreatScoreIsEnteredByNameAndKeptForTheNextRun) {
    // Killed with a score no easy table has seen.
    std::string script = test::NewEasyGame() + "set score 90000\nset dead 1\nframes 25\n" +
                         "dump over.json\n" + Click(400, 466) + // end the game, enter a name
                         "frames 75\ndump prompt.json\n" + Click(400, 366) + "frames 2\n";
    // Clear the stored name, then "Zoe", then done.
    for (int glyph : {145, 49, 36, 27}) script += GlyphBesideHer(glyph);
    script += "dump named.json\n" + GlyphBesideHer(5) + "dump thanks.json\nframes 150\n";
    const json d = Run(script);

    const json over = test::ReadJson("over.json");
    EXPECT_EQ(over["game"]["gameOverMenu"], 1);
    EXPECT_EQ(over["game"]["cleanRank"], 1);
    EXPECT_EQ(over["game"]["accumulatedRank"], 1);
    const json prompt = test::ReadJson("prompt.json");
    EXPECT_EQ(prompt["game"]["nameEntry"], 1);
    EXPECT_EQ(prompt["game"]["nameTextTimer"], 65);
    EXPECT_EQ(prompt["game"]["nameBuffer"], "Qel-----"); // the last name entered
    EXPECT_EQ(test::ReadJson("named.json")["game"]["nameBuffer"], "Zoe-----");
    const json thanks = test::ReadJson("thanks.json");
    EXPECT_GT(thanks["game"]["thankYouTimer"], 90);
    EXPECT_EQ(thanks["soundCounts"]["A004"], 0); // letters only click

    // The game is over and the title screen is back.
    EXPECT_EQ(d["screen"], "title");
    const json& tables = d["settings"];
    EXPECT_EQ(tables["cleanName"][0][0], "Zoe");
    EXPECT_EQ(tables["cleanScore"][0][0], 90000);
    EXPECT_EQ(tables["cleanName"][0][1], "Lorelei");
    EXPECT_EQ(tables["cleanScore"][0][3], 20000); // the old fourth dropped out
    EXPECT_EQ(tables["accumulatedName"][0][0], "Zoe");
    EXPECT_EQ(tables["accumulatedScore"][0][0], 90000);
    EXPECT_EQ(tables["playerName"], "Zoe");
    EXPECT_EQ(tables["cleanName"][1][0], "Lorelei"); // medium's tables untouched

    // The next run reads them back.
    const json next = Run("frames 2\n");
    EXPECT_EQ(next["settings"]["cleanName"][0][0], "Zoe");
    EXPECT_EQ(next["settings"]["accumulatedScore"][0][0], 90000);
}

} // namespace
} // namespace sirelle
