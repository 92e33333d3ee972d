// The headless runner as it is used from outside: its command line, its
// scripts, its state dump, its shots and its frame costs.
#include "gfx/surface.h"
#include "pack_writer.h"
#include "sim_support.h"
#include "test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <regex>

namespace sirelle {
namespace {

using test::Picture;
using test::ReadPng;

namespace fs = std::filesystem;
using nlohmann::json;
using test::RunSim;
using test::SimDump;

class SimTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
};

TEST_F(SimTest, SameSeedAndScriptGiveTheSameDump) {
    const std::string script = "move 100 120\nframes 3\nmove 400 300 held\nkey alt+enter\n"
                               "frames 4\nkey alt+enter\nrdown 10 10\ndown 12 12\nup 12 12\n"
                               "frames 6\n";
    for (const char* start : {"title", "new"}) {
        const auto a = RunSim({"--seed", "77", "--start", start, "--dump", "a.json"}, script);
        const auto b = RunSim({"--seed", "77", "--start", start, "--dump", "b.json"}, script);
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        const auto first = test::ReadBytes("a.json");
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, test::ReadBytes("b.json")) << start;
    }
}

// Queued messages reach the game one per frame; the dump shows what the last
// frame took and what is still queued.
TEST_F(SimTest, OneMessagePerFrame) {
    const json d = SimDump({}, "key alt+enter\nkey alt+enter\nframes 1\ndump one.json\n"
                               "frames 1\ndump two.json\nframes 1\n");
    const json one = test::ReadJson("one.json"), two = test::ReadJson("two.json");
    EXPECT_EQ(one["frame"], 1);
    EXPECT_EQ(one["input"]["pending"], 1);
    EXPECT_EQ(one["input"]["last"]["kind"], "command");
    EXPECT_EQ(one["input"]["last"]["wParam"], 101);
    EXPECT_EQ(one["WindowedDisplay"], 0);
    EXPECT_EQ(two["input"]["pending"], 0);
    EXPECT_EQ(two["WindowedDisplay"], 1);
    EXPECT_EQ(d["frame"], 3);
    EXPECT_EQ(d["input"]["last"], nullptr); // the third frame found nothing
}

TEST_F(SimTest, MovesCoalesceIntoTheLatest) {
    // Three moves leave one, at the last position.
    const json a = SimDump({}, "move 10 10\nmove 20 20\nmove 30 40\ndump queued.json\nframes 1\n");
    EXPECT_EQ(test::ReadJson("queued.json")["input"]["pending"], 1);
    EXPECT_EQ(a["input"]["last"], json::parse(R"({"kind":"move","x":30,"y":40,"buttons":0})"));
    EXPECT_EQ(a["input"]["pending"], 0);

    // A move after a press replaces the earlier move and queues behind the press.
    SimDump({}, "move 1 1\ndown 5 5\nmove 9 9\ndump q.json\nframes 1\ndump f1.json\n"
                "frames 1\ndump f2.json\n");
    EXPECT_EQ(test::ReadJson("q.json")["input"]["pending"], 2);
    EXPECT_EQ(test::ReadJson("f1.json")["input"]["last"],
              json::parse(R"({"kind":"down","x":5,"y":5,"buttons":1})"));
    EXPECT_EQ(test::ReadJson("f2.json")["input"]["last"],
              json::parse(R"({"kind":"move","x":9,"y":9,"buttons":0})"));
}

TEST_F(SimTest, MouseCommandsMakeTheirMessages) {
    struct Case {
        const char* line;
        const char* kind;
        int x, y, buttons;
    };
    const Case cases[] = {
        {"move 3 4", "move", 3, 4, 0},       {"move 3 4 held", "move", 3, 4, 1},
        {"down 5 6", "down", 5, 6, 1},       {"up 7 8", "up", 7, 8, 0},
        {"dbl 9 10", "dbl", 9, 10, 1},       {"rdown 11 12", "rdown", 11, 12, 2},
        {"move -5 700", "move", -5, 700, 0},
    };
    // On the game screen, where a press does not leave the screen.
    for (const auto& c : cases) {
        const json d = SimDump({"--start", "new"}, std::string(c.line) + "\nframes 1\n");
        const json& last = d["input"]["last"];
        EXPECT_EQ(last["kind"], c.kind) << c.line;
        EXPECT_EQ(last["x"], c.x) << c.line;
        EXPECT_EQ(last["y"], c.y) << c.line;
        EXPECT_EQ(last["buttons"], c.buttons) << c.line;
    }
    for (const auto& [line, kind] :
         {std::pair{"leave", "leave"}, {"close", "destroy"}, {"key ctrl+alt+v", "command"}}) {
        const json d = SimDump({"--start", "new"}, std::string(line) + "\nframes 1\n");
        EXPECT_EQ(d["input"]["last"]["kind"], kind) << line;
    }
}

TEST_F(SimTest, SetAndActorReachTheirVariables) {
    const json d = SimDump({}, R"(set settings.optBubbles 0
frames 1
set settings.latest.0.levelNumber 11
set settings.cleanScore.1.3 4321
set settings.playerName  Ondine Z   # a comment
set settings.best.2.shotSpeed 3.25
set CurrentDifficulty 2
set settings.optVsync 1
actor FloaterTable 3 x=12.5 kind=50 hitRect.2=7 hitRect.3=-8
actor FloaterTable 3 y=-40
actor popups 14 size=250 active=0
actor particles 999 life=5
frames 1
)");
    EXPECT_EQ(d["settings"]["latest"][0]["levelNumber"], 11);
    EXPECT_EQ(d["settings"]["cleanScore"][1][3], 4321);
    EXPECT_EQ(d["settings"]["playerName"], "Ondine Z");
    EXPECT_EQ(d["settings"]["best"][2]["shotSpeed"], 3.25);
    EXPECT_EQ(d["CurrentDifficulty"], 2);
    EXPECT_EQ(d["settings"]["optVsync"], 1);
    // Only the active slots are listed, each with its index; `active`
    // becomes 1 unless given, and fields set earlier stay.
    const json& floaters = d["actors"]["FloaterTable"];
    ASSERT_EQ(floaters.size(), 1u);
    EXPECT_EQ(floaters[0]["slot"], 3);
    EXPECT_EQ(floaters[0]["x"], 12.5);
    EXPECT_EQ(floaters[0]["y"], -40);
    EXPECT_EQ(floaters[0]["kind"], 50);
    EXPECT_EQ(floaters[0]["active"], 1);
    EXPECT_EQ(floaters[0]["hitRect"], json::parse("[0, 0, 7, -8]"));
    EXPECT_TRUE(d["actors"]["popups"].empty());
    ASSERT_EQ(d["actors"]["particles"].size(), 1u);
    EXPECT_EQ(d["actors"]["particles"][0]["slot"], 999);
    for (const char* table :
         {"treasure", "plants", "FloaterTable", "eels", "shots", "effects", "particles", "popups"})
        EXPECT_TRUE(d["actors"].contains(table)) << table;
}

// A game's variables, with or without their prefix, while a game runs; a
// script that reaches them on the title screen stops there.
TEST_F(SimTest, GameVariablesAreReachedWhileAGameRuns) {
    const json d = SimDump({"--start", "new"}, "frames 1\nset game.levelNumber 16\n"
                                               "set score 1234\nset modeWord faster\nframes 1\n");
    EXPECT_EQ(d["game"]["levelNumber"], 16);
    EXPECT_EQ(d["game"]["score"], 1234);
    EXPECT_EQ(d["game"]["modeWord"], "faster");
    const auto r = RunSim({}, "frames 1\nset score 5\nframes 1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2: 'score' belongs to a screen that is not running"),
              std::string::npos)
        << r.err;
}

// A set before the first frame comes before the first screen reads the
// settings: the title screen opens in the display mode it finds there.
TEST_F(SimTest, SetBeforeTheFirstFrameShapesTheFirstScreen) {
    const json before = SimDump({}, "set settings.windowed 0\nframes 1\n");
    EXPECT_EQ(before["WindowedDisplay"], 0);
    const json after = SimDump({}, "frames 1\nset settings.windowed 0\nframes 1\n");
    EXPECT_EQ(after["WindowedDisplay"], 1);
}

TEST_F(SimTest, BadScriptLinesFailWithTheirLineNumber) {
    const char* bad[] = {
        "set levelNumbr 3",                   // no such variable
        "set settings.latest 3",              // a record, not one variable
        "set settings.latest.3.score 1",      // past the end of the list
        "set settings.optBubbles 256",        // does not fit a byte
        "set settings.difficulty two",        // not a number
        "set settings.difficulty 1.5",        // not a whole number
        "set settings.best.0.shotSpeed fast", // not a number
        "set settings.playerName TenLetters", // longer than the field
        "set",                                // no name
        "actor sharks 0 x=1",                 // no such table
        "actor eels 3 x=1",                   // slot past the end
        "actor eels 0 colour=1",              // no such field
        "actor eels 0 x",                     // not FIELD=VALUE
        "actor eels 0 kind=2147483648",       // does not fit
        "actor eels",                         // no slot
        "frames",                             // no count
        "frames -1",                          // negative
        "frames 2x",                          // not a number
        "move 10",                            // no Y
        "move 10 20 pressed",                 // only "held" may follow
        "down 1 2 3",                         // too much
        "move 40000 1",                       // outside 16 bits
        "key alt+f4",                         // no such accelerator
        "jump 3",                             // no such command
        "dump",                               // no file
        "dump d.json everything",             // no such dump option
    };
    for (const char* line : bad) {
        const auto r = RunSim({"--dump", "never.json"},
                              "frames 1\n# a comment line\n" + std::string(line) + "\nframes 1\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find("line 3"), std::string::npos) << line << ": " << r.err;
        // The script is refused before the game starts.
        EXPECT_FALSE(fs::exists("never.json")) << line;
    }
}

TEST_F(SimTest, BadCommandLinesExitWith2) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},      {"--frames"},
        {"--frames", "-3"},    {"--seed", "x"},
        {"--seed", "-1"},      {"--start", "middle"},
        {"--shot", "0:a.png"}, {"--shot", "a.png"},
        {"--shot", "3:"},      {"--script", "missing.sim"},
    };
    for (const auto& args : bad) {
        const auto r = RunSim(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
    EXPECT_EQ(RunSim({"--help"}).status, 0);
}

// The virtual clock moves by exactly one frame's length per frame: 32 ms on
// the title screen, 18 ms in a game.
TEST_F(SimTest, FramesAdvanceTheVirtualClockByTheirLength) {
    for (const auto& [start, length] : {std::pair{"title", 32}, {"new", 18}}) {
        SimDump({"--start", start}, "frames 5\ndump a.json\nframes 10\ndump b.json\n");
        const json a = test::ReadJson("a.json"), b = test::ReadJson("b.json");
        EXPECT_EQ(b["frame"], 15);
        EXPECT_EQ(b["clockMs"].get<int>() - a["clockMs"].get<int>(), 10 * length) << start;
    }
}

TEST_F(SimTest, StartChoosesTheScreenAndItsMusic) {
    const json title = SimDump({"--frames", "2"});
    EXPECT_EQ(title["screen"], "title");
    EXPECT_EQ(title["music"], "D001");
    EXPECT_EQ(title["OnTitleScreen"], 1);
    for (const char* start : {"new", "latest", "best"}) {
        const json game = SimDump({"--start", start, "--frames", "2"});
        EXPECT_EQ(game["screen"], "game") << start;
        EXPECT_EQ(game["music"], "D002") << start;
        EXPECT_EQ(game["frame"], 2) << start;
    }
}

// Closing the window ends the run when the game has quit, not when the
// script runs out; the exit status is still 0.
TEST_F(SimTest, ClosingTheWindowEndsTheRun) {
    const json d = SimDump({"--frames", "50"}, "frames 2\nclose\nframes 20\n");
    EXPECT_EQ(d["screen"], "quit");
    EXPECT_EQ(d["QuitRequested"], 1);
    EXPECT_EQ(d["frame"], 4); // the close, then the quit it posts, one frame each
}

// The level's title holds at 65 after 35 frames; the start button then shows.
constexpr const char* kPressStart = "frames 36\nmove 400 366\nframes 1\ndown 400 366\nframes 1\n";

TEST_F(SimTest, SoundsOfTheLastFrameAndTheirTotals) {
    const json d = SimDump({"--start", "new"}, kPressStart);
    EXPECT_EQ(d["sounds"], json::parse(R"(["A001"])"));
    EXPECT_EQ(d["soundCounts"]["A001"], 1);
    ASSERT_EQ(d["soundCounts"].size(), 15u);
    EXPECT_EQ(d["soundCounts"]["A015"], 0);
}

TEST_F(SimTest, ShotsArePngsOfThePresentedFrame) {
    const auto r = RunSim({"--shot", "3:three.png", "--shot", "1:one.png"},
                          "frames 3\nshot after-three.png\nframes 2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture three = ReadPng("three.png"), after = ReadPng("after-three.png"),
                  one = ReadPng("one.png");
    EXPECT_EQ(three.width, 800);
    EXPECT_EQ(three.height, 600);
    ASSERT_EQ(three.pixels.size(), 800u * 600u);
    EXPECT_EQ(three.pixels, after.pixels);
    // A real picture: many colours, and the title screen's art on it.
    std::vector<uint32_t> colours = three.pixels;
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 1000);
    EXPECT_EQ(one.width, 800);

    // A frame the run never reaches is an error, not a missing file.
    const auto late = RunSim({"--shot", "9:late.png", "--frames", "4"});
    EXPECT_EQ(late.status, 1);
    EXPECT_FALSE(fs::exists("late.png"));

    // Nothing has been shown before the first frame.
    const auto early = RunSim({}, "shot early.png\nframes 1\n");
    EXPECT_EQ(early.status, 1);
    EXPECT_NE(early.err.find("no frame"), std::string::npos) << early.err;
}

TEST_F(SimTest, AGivenHomeKeepsItsSettingsAndATemporaryOneGoes) {
    SimDump({"--home", "player"}, "set settings.difficulty 2\nset settings.optWaves 0\n"
                                  "set settings.playerName Nerissa\nframes 1\n");
    ASSERT_TRUE(fs::exists("player/Settings/S001"));
    const json again = SimDump({"--home", "player", "--frames", "1"});
    EXPECT_EQ(again["settings"]["difficulty"], 2);
    EXPECT_EQ(again["settings"]["optWaves"], 0);
    EXPECT_EQ(again["settings"]["playerName"], "Nerissa");

    SimDump({"--frames", "1"}, "set settings.difficulty 2\n");
    EXPECT_TRUE(fs::is_empty("tmp")); // the temporary home was removed
    EXPECT_FALSE(fs::exists("Settings"));
}

// Data with a damaged picture stops the game with its fatal error.
TEST_F(SimTest, AFatalErrorExitsWith1) {
    fs::create_directories("broken/Data");
    const auto archive = pack::Build({{"B001", std::vector<uint8_t>(10, 7), false}});
    test::WriteBytes("broken/Data/D001", archive);
    const auto r = RunSim({"--data", "broken", "--frames", "5", "--dump", "d.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Fatal error"), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadJson("d.json")["screen"], "quit");
}

TEST_F(SimTest, BenchPrintsTheStartUpAndOneLinePerScreen) {
    const std::regex line(R"(bench startup first=(title|game) ms=[\d.]+\n)"
                          R"(bench screen=(title|game) frames=(\d+) mean_us=[\d.]+ p50_us=[\d.]+ )"
                          R"(p99_us=[\d.]+ max_us=[\d.]+\n)");
    for (const auto& [start, screen] : {std::pair{"title", "title"}, {"new", "game"}}) {
        const auto r = RunSim({"--start", start, "--frames", "20", "--bench"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.out, m, line)) << r.out;
        EXPECT_EQ(m[1], screen);
        EXPECT_EQ(m[2], screen);
        EXPECT_EQ(m[3], "20");
    }
}

// From the menu into a live field: New game, the first level's title, the
// start button, and the mermaid swimming where the pointer goes.
// Script lines that free every slot of an actor table.
std::string EmptyTable(const std::string& table, int slots) {
    std::string lines;
    for (int i = 0; i < slots; ++i)
        lines += "actor " + table + " " + std::to_string(i) + " active=0\n";
    return lines;
}

TEST_F(SimTest, FromTheMenuIntoTheFieldTheMermaidSwims) {
    const std::string script = std::string("set settings.optBackground 0\n"
                                           "set settings.optBubbles 0\n"
                                           "frames 2\n"
                                           "move 426 283\nframes 1\n"
                                           "down 426 283\nframes 1\n"
                                           "up 426 283\nframes 1\n"
                                           "dump entered.json\n") +
                               kPressStart + "dump pressed.json\n" +
                               "up 400 366\nframes 1\n"
                               "dump started.json\n"
                               "move 420 300\nframes 1\nmove 440 250\nframes 1\n"
                               "move 460 200\nframes 1\nmove 480 150\nframes 69\n" +
                               EmptyTable("FloaterTable", 20) + EmptyTable("popups", 15) +
                               EmptyTable("effects", 50) + "frames 1\nshot field.png\n";
    const json d = SimDump({}, script);

    const json entered = test::ReadJson("entered.json");
    EXPECT_EQ(entered["screen"], "game");
    EXPECT_EQ(entered["music"], "D002");
    EXPECT_EQ(entered["game"]["waiting"], 1);
    EXPECT_EQ(entered["game"]["levelNumber"], 1);
    EXPECT_EQ(entered["settings"]["latest"][0]["levelNumber"], 1);

    const json pressed = test::ReadJson("pressed.json");
    EXPECT_EQ(pressed["game"]["levelTitleTimer"], 65); // holding for the click
    EXPECT_EQ(pressed["game"]["hoveredButton"], 3);
    EXPECT_EQ(pressed["game"]["pressedButton"], 3);
    EXPECT_EQ(pressed["game"]["waiting"], 1);

    const json started = test::ReadJson("started.json");
    EXPECT_EQ(started["game"]["waiting"], 0);
    EXPECT_EQ(started["game"]["mermaidX"], 400);
    EXPECT_EQ(started["game"]["mermaidY"], 366);

    const json& g = d["game"];
    EXPECT_EQ(g["mermaidX"], 480);
    EXPECT_EQ(g["mermaidY"], 150);
    EXPECT_EQ(g["prevMermaidX"], 480);  // a volley since has caught up with her
    EXPECT_EQ(g["levelTitleTimer"], 0); // faded out once the level ran
    const json& box = g["mermaidBox"][0];
    EXPECT_LT(box[0].get<int>(), 480);
    EXPECT_GT(box[2].get<int>(), 480);
    EXPECT_LT(box[1].get<int>(), 150);
    EXPECT_GT(box[3].get<int>(), 150);
    EXPECT_EQ(d["settings"]["optBackground"], 0);

    // The frame: the flat sea (the floaters taken away for the last frame),
    // the mermaid on it where the pointer is, the head-up panel in its
    // corner.
    const Picture field = ReadPng("field.png");
    ASSERT_EQ(field.pixels.size(), 800u * 600u);
    const uint32_t sea = kFlatSea;
    auto count = [&](int left, int top, int right, int bottom) {
        int other = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) other += field.pixels[size_t(y) * 800 + x] != sea;
        return other;
    };
    EXPECT_GT(count(443, 113, 518, 188), 300);
    EXPECT_EQ(count(50, 20, 350, 150), 0);
    EXPECT_GT(count(619, 515, 795, 593), 5000);
}

// The trace lines since the last dump, each with the frame it came in and
// its text as the game formats it (without the closing newline).
TEST_F(SimTest, TracesSinceTheLastDumpWithTheirFrames) {
    SimDump({"--home", "home"},
            test::NewEasyGame() +
                "dump started.json\n"
                "set levelNumber 10\nset coinsThisLevel 5\n"
                "actor FloaterTable 0 active=1 kind=50 size=0 x=400 y=366 vx=0 vy=0\n"
                "frames 1\ndump section.json\nframes 1\ndump quiet.json\n");
    auto texts = [](const json& d) {
        std::vector<std::string> lines;
        for (const auto& t : d["traces"]) lines.push_back(t["text"]);
        return lines;
    };
    const auto started = texts(test::ReadJson("started.json"));
    EXPECT_NE(std::find(started.begin(), started.end(), "Generating 0 coins"), started.end());

    const json section = test::ReadJson("section.json");
    const int frame = section["frame"];
    const std::vector<std::string> want = {"Level 10 complete!", "Section 2 complete!",
                                           "Initing level: 11", "Generating 4 coins"};
    std::vector<std::string> got;
    for (const auto& t : section["traces"]) {
        EXPECT_EQ(t["frame"], frame) << t["text"];
        const std::string text = t["text"];
        if (std::find(want.begin(), want.end(), text) != want.end()) got.push_back(text);
    }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(texts(test::ReadJson("quiet.json")).empty()); // each line is told once
}

// The tuning of the difficulty and the level being played, by name.
TEST_F(SimTest, TuningShowsTheTablesForTheDifficultyAndLevel) {
    struct Case {
        int difficulty, level;
        json want;
    };
    const Case cases[] = {
        {0,
         1,
         {{"coinQuota", 5},
          {"floaterMax", 5},
          {"floaterBaseSpeed", 5},
          {"floaterSpeedRange", 10},
          {"treasureCount", 0},
          {"plantCount", 0},
          {"eelCount", 0},
          {"diverSpeedGain", 0.2},
          {"clawSpeed", 0.5},
          {"clawReach", 1.0}}},
        {2,
         44,
         {{"coinQuota", 20},
          {"floaterMax", 20},
          {"floaterBaseSpeed", 5},
          {"floaterSpeedRange", 55},
          {"treasureCount", 10},
          {"plantCount", 14},
          {"eelCount", 2},
          {"diverSpeedGain", 0.5},
          {"clawSpeed", 1.0},
          {"clawReach", 10.0}}},
        {1,
         36,
         {{"coinQuota", 8},
          {"floaterMax", 16},
          {"floaterBaseSpeed", 7},
          {"floaterSpeedRange", 31},
          {"treasureCount", 9},
          {"plantCount", 9},
          {"eelCount", 1},
          {"diverSpeedGain", 0.35},
          {"clawSpeed", 0.75},
          {"clawReach", 5.0}}},
    };
    for (const Case& c : cases) {
        const std::string d = std::to_string(c.difficulty);
        const json tuning =
            SimDump({"--start", "new", "--frames", "1"},
                    "set CurrentDifficulty " + d + "\nset settings.difficulty " + d +
                        "\nframes 1\nset levelNumber " + std::to_string(c.level) + "\n")["tuning"];
        SCOPED_TRACE(tuning.dump());
        EXPECT_EQ(tuning["difficulty"], c.difficulty);
        EXPECT_EQ(tuning["levelNumber"], c.level);
        for (const auto& [name, value] : c.want.items()) EXPECT_EQ(tuning[name], value) << name;
    }
    // No level is played on the title screen.
    const json title = SimDump({"--frames", "1"})["tuning"];
    EXPECT_EQ(title["levelNumber"], nullptr);
    EXPECT_EQ(title["coinQuota"], nullptr);
    EXPECT_EQ(title["clawSpeed"], 0.75);
}

// The count of random values drawn. On the title screen without the
// animated background and bubbles, a frame draws a bubble's three values
// (drawn even when bubbles are off) and, while no blink runs, the one that
// may start a blink; the school's target draws two values when a fish
// reaches it.
TEST_F(SimTest, RandomDrawsCountEveryValueTaken) {
    std::string script = "set settings.optBubbles 0\nset settings.optBackground 0\nframes 2\n"
                         "dump f0.json\n";
    constexpr int kFrames = 40;
    for (int i = 1; i <= kFrames; ++i) script += "frames 1\ndump f" + std::to_string(i) + ".json\n";
    SimDump({"--seed", "3"}, script);
    json before = test::ReadJson("f0.json");
    EXPECT_GT(before["randomDraws"].get<int64_t>(), 282); // the school's set-up at least
    bool blinked = false;
    for (int i = 1; i <= kFrames; ++i) {
        const json after = test::ReadJson("f" + std::to_string(i) + ".json");
        const int blinking = before["title"]["blinkOn"];
        blinked |= blinking != 0;
        const bool targetMoved =
            before["title"]["school"]["target"] != after["title"]["school"]["target"];
        EXPECT_EQ(after["randomDraws"].get<int64_t>() - before["randomDraws"].get<int64_t>(),
                  3 + (blinking ? 0 : 1) + (targetMoved ? 2 : 0))
            << "frame " << i;
        before = after;
    }
    EXPECT_TRUE(blinked); // both kinds of frame were seen
}

// `dump FILE all` and --dump-all list every slot, active or not.
TEST_F(SimTest, DumpAllListsEverySlot) {
    SimDump({"--start", "new"}, "frames 1\ndump some.json\ndump every.json all\nframes 1\n");
    const json some = test::ReadJson("some.json")["actors"];
    const json every = test::ReadJson("every.json")["actors"];
    const std::pair<const char*, size_t> sizes[] = {
        {"treasure", 20}, {"plants", 20},  {"FloaterTable", 20}, {"eels", 3},
        {"shots", 60},    {"effects", 50}, {"particles", 1000},  {"popups", 15}};
    for (const auto& [table, size] : sizes) {
        ASSERT_EQ(every[table].size(), size) << table;
        for (size_t i = 0; i < size; ++i) EXPECT_EQ(every[table][i]["slot"], i);
        for (const auto& a : some[table]) EXPECT_EQ(a["active"], 1) << table;
    }
    EXPECT_EQ(every["FloaterTable"][7]["active"], 0);
    const json final = SimDump({"--start", "new", "--dump-all", "--frames", "1"});
    EXPECT_EQ(final["actors"]["particles"].size(), 1000u);
}

} // namespace
} // namespace sirelle
