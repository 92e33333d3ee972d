// The order of a game frame as the runner sees it between frames: a death
// takes effect, and the pointer follows the game's wants, at the opening of
// the frame after the one that caused them, before that frame takes its
// message. A dump between frames shows everything of the last frame and
// nothing of the next.
#include "sim_support.h"
#include "tagged_sheets.h"
#include "test_support.h"

#include "core/process.h"
#include "data/settings.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/world.h"
#include "gfx/display.h"
#include "gfx/surface.h"
#include "platform/headless/headless_platform.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sirelle {
namespace {

using nlohmann::json;
using test::Click;
using test::ReadJson;
using test::SimDump;

class FrameOrderSim : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    json Run(const std::string& script) {
        return SimDump({"--home", "home", "--start", "title"}, script);
    }
};

// The level runs with her at rest at (400, 366), three coins of the quota
// caught and the attractive mode on; the killer is laid on her.
TEST_F(FrameOrderSim, ADeathTakesEffectAtTheOpeningOfTheNextFrame) {
    struct Case {
        const char* killer;
        int level;
        std::string setUp;
        const char* animation;
    };
    const Case cases[] = {
        {"bad fish", 3,
         "actor FloaterTable 19 active=1 kind=60 size=2 x=412 y=366 vx=0 vy=0 frameDelay=9 "
         "frameTimer=9\n",
         "sinking"},
        {"eel", 31,
         "set eelCount 1\nactor eels 0 active=1 heading=0 x=277 y=366 frameDelay=7 frameTimer=7\n",
         "sinking"},
        {"diver", 6, "set diverX 400\nset diverY 366\n", "sinking"},
        {"plant", 26, "set plantCount 1\nactor plants 0 active=1 x=400 y=380 vy=0\n", "plantDrag"},
        {"claws", 16, "set clawX 400\nset clawY 366\n", "caught"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killer);
        const std::string level = std::to_string(c.level);
        Run(test::NewEasyGame() + "set levelNumber " + level + "\nset coinsThisLevel 3\n" +
            "set modeActive 1\nset attractOn 1\nset modeTextTimer 40\n" + c.setUp +
            "frames 1\ndump kill.json\nframes 1\ndump next.json\n");
        const json kill = ReadJson("kill.json")["game"];
        EXPECT_EQ(kill["dead"], 1);
        EXPECT_EQ(kill[c.animation], 1);
        // Nothing of the death's effect yet: the kill frame ends as it ran.
        EXPECT_EQ(kill["gameOverMenu"], 0);
        EXPECT_EQ(kill["waiting"], 0);
        EXPECT_EQ(kill["modeActive"], 1);
        EXPECT_EQ(kill["attractOn"], 1);
        EXPECT_EQ(kill["coinsThisLevel"], 3);
        EXPECT_EQ(kill["overFade"], 0);
        EXPECT_EQ(kill["cursorShown"], 0);

        const json next = ReadJson("next.json")["game"];
        EXPECT_EQ(next["gameOverMenu"], 1);
        EXPECT_EQ(next["waiting"], 1);
        EXPECT_EQ(next["modeActive"], 0);
        EXPECT_EQ(next["attractOn"], 0);
        EXPECT_EQ(next["modeTextTimer"], 0);
        EXPECT_EQ(next["coinsThisLevel"], 0);
        EXPECT_EQ(next["overFade"], 84); // 85, and the menu's first fade step
        EXPECT_EQ(next["cursorShown"], 1);
        EXPECT_EQ(next[c.animation], 1);
    }
}

// The last coin of level 50 wins: the game is over from that frame on, and
// the cleared field shows until the next frame ends every mode.
TEST_F(FrameOrderSim, TheWinningCoinsFrameEndsWithTheFieldCleared) {
    Run(test::NewEasyGame() + "set levelNumber 50\nset coinsThisLevel 9\n"
                              "actor FloaterTable 0 active=1 kind=50 size=0 x=400 y=366 vx=0 vy=0\n"
                              "frames 1\ndump win.json\nframes 1\ndump next.json\n");
    const json win = ReadJson("win.json")["game"];
    EXPECT_EQ(win["levelNumber"], 51);
    EXPECT_EQ(win["gameWon"], 1);
    EXPECT_EQ(win["dead"], 1);
    EXPECT_EQ(win["cleared"], 1);
    EXPECT_EQ(win["gameOverMenu"], 0);
    const json next = ReadJson("next.json")["game"];
    EXPECT_EQ(next["cleared"], 0);
    EXPECT_EQ(next["gameOverMenu"], 1);
    EXPECT_EQ(next["waiting"], 1);
}

// The pointer is set at a frame's opening from what the game wants then, so
// a message that changes the wish shows in the frame after it.
TEST_F(FrameOrderSim, ThePointerFollowsInTheFrameAfterItsMessage) {
    struct Step {
        std::string lines; // one frame, after these
        int shownAfter;    // game.cursorShown in the dump after that frame
        bool outsideAfter; // game.mouseOutside
    };
    const Step steps[] = {
        {"move 400 366\n", 1, false},
        {"down 400 366\n", 1, false},
        {"up 400 366\n", 1, false}, // the level starts: hidden only at the next opening
        {"", 0, false},
        {"leave\n", 0, true}, // over the frame: shown at the next opening
        {"", 1, true},
        {"move 300 300\n", 1, false},
        {"", 0, false},
    };
    std::string script = "set CurrentDifficulty 0\nset settings.difficulty 0\nframes 2\n" +
                         Click(426, 283) + "frames 40\n";
    for (size_t i = 0; i < std::size(steps); ++i)
        script += steps[i].lines + "frames 1\ndump step" + std::to_string(i) + ".json\n";
    Run(script);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const json g = ReadJson("step" + std::to_string(i) + ".json")["game"];
        EXPECT_EQ(g["cursorShown"], steps[i].shownAfter);
        EXPECT_EQ(g["mouseOutside"], steps[i].outsideAfter ? 1 : 0);
    }
}

// The title screen's idle time-out is the opening of a frame too: the frame
// whose opening finds 20 s without input ends with the tables shown.
TEST_F(FrameOrderSim, TheTitlesIdleTimeOutOpensTheFrame) {
    // A title frame lasts 32 ms: after 626 of them the clock has passed the
    // 20 s, and the next frame's opening sees it.
    Run("frames 626\ndump before.json\nframes 1\ndump after.json\n");
    const json before = ReadJson("before.json");
    EXPECT_GT(before["clockMs"].get<int64_t>(),
              before["title"]["lastActivity"].get<int64_t>() + 20000);
    EXPECT_EQ(before["title"]["scoresShown"], 0);
    EXPECT_EQ(ReadJson("after.json")["title"]["scoresShown"], 1);
}

// The kill frame's picture: she is drawn (the level still runs when her
// sprite's turn comes) and, once the bad fish has killed her, her sinking
// body over her; from the next frame on only the body shows. Every pixel of
// the sprite sheet is tagged with its place, so the picture tells which cell
// a pixel came from.
TEST(GameFramePicture, TheKillFrameShowsHerAndHerBodyTheNextOnlyTheBody) {
    test::ScratchDir dir;
    HeadlessPlatform p;
    p.quiet = true;
    const auto world = std::make_unique<World>();
    World& w = *world;
    constexpr uint64_t kKillFrame = 5;
    struct Seen {
        bool mermaid = false;
        bool body = false;
    };
    Seen seen[kKillFrame + 2] = {};
    int bodyY = 0; // where the body is drawn this frame
    p.onFrameBegins = [&] {
        Game* g = CurrentGame;
        if (!g) return;
        if (p.frames == kKillFrame) {
            for (int y = 0; y < SheetB8->height; ++y)
                for (int x = 0; x < SheetB8->width; ++x)
                    SheetB8->Row(y)[x] = test::From(test::kTagB8, x, y);
            Settings.optBubbles = 0;
            g->waiting = 0;
            g->levelNumber = 3;
            g->mermaidX = 400;
            g->mermaidY = 366;
            Actor& fish = w.FloaterTable[19];
            fish = Actor{};
            fish.active = 1;
            fish.kind = 60;
            fish.size = 2;
            fish.x = 412;
            fish.y = 366;
            fish.frameDelay = fish.frameTimer = 9;
        }
        bodyY = int(g->deathY);
        if (p.frames == kKillFrame + 2) p.PostQuit();
    };
    // Whether some pixel of the w x h rectangle at (x, y) on the back buffer
    // came from the same place of the sheet's rectangle at (sx, sy): the
    // overlays may cover part of it, never all.
    auto drawn = [](int x, int y, int w, int h, int sx, int sy) {
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx)
                if (BackBuffer->At(x + dx, y + dy) == test::From(test::kTagB8, sx + dx, sy + dy))
                    return true;
        return false;
    };
    p.onPresent = [&](const uint32_t*) {
        const Game* g = CurrentGame;
        if (!g || p.frames < kKillFrame || p.frames > kKillFrame + 1) return;
        Seen& s = seen[p.frames];
        // Her 75 x 75 cell with its top-left corner at (400 - 37, 366 - 37).
        const SpriteCell cell = g->swimCell;
        s.mermaid = drawn(363, 329, 75, 75, 75 * cell.column, 375 + 75 * cell.row);
        // The 39 x 47 body at (deathX - 20, deathY - 23).
        const int y = p.frames == kKillFrame ? 366 : bodyY;
        s.body = g->sinking && drawn(380, y - 23, 39, 47, 241, 544);
    };
    RunOptions options;
    options.seedGiven = true;
    options.firstScreen = FirstScreen::NewGame;
    options.dataFolder = SIRELLE_DATA_DIR;
    ASSERT_EQ(RunGame(p, options, w), 0);
    EXPECT_TRUE(seen[kKillFrame].mermaid);
    EXPECT_TRUE(seen[kKillFrame].body);
    EXPECT_FALSE(seen[kKillFrame + 1].mermaid);
    EXPECT_TRUE(seen[kKillFrame + 1].body);
}

} // namespace
} // namespace sirelle
