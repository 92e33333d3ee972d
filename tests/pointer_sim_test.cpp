// A controller and the keyboard through the runner: they steer the same
// pointer the mouse does and press the same buttons, so the game's own
// press-and-release rules hold for them.
#include "sim_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace sirelle {
namespace {

using nlohmann::json;
using test::ReadJson;
using test::SimDump;

class PointerSim : public ::testing::Test {
  protected:
    test::ScratchDir dir;
};

// Script lines: hold a key (or pad button) for `frames` frames.
std::string Hold(const std::string& device, const std::string& name, int frames) {
    return device + " " + name + " down\nframes " + std::to_string(frames) + "\n" + device + " " +
           name + " up\nframes 1\n";
}

TEST_F(PointerSim, TheKeyboardAloneGoesFromTheTitleIntoTheFieldAndSwims) {
    const std::string script = "set CurrentDifficulty 0\nset settings.difficulty 0\nframes 2\n" +
                               // The pointer starts in the middle; "New game" is up and right.
                               Hold("key", "right", 5) + Hold("key", "up", 3) + "dump menu.json\n" +
                               Hold("key", "space", 1) + "dump entered.json\nframes 36\n" +
                               // Down to the start button once it shows.
                               Hold("key", "s", 16) + "dump over.json\n" +
                               "key return down\nframes 1\ndump pressed.json\nkey return up\n"
                               "frames 1\ndump started.json\n" +
                               Hold("key", "a", 20) + "dump swum.json\n";
    const json d = SimDump({}, script);

    const json menu = ReadJson("menu.json");
    EXPECT_EQ(menu["title"]["hoverCode"], 3) << "the pointer rests on New game";
    EXPECT_EQ(menu["input"]["pointerX"], menu["title"]["lastMouseX"]);
    EXPECT_EQ(ReadJson("entered.json")["screen"], "game");

    const json over = ReadJson("over.json");
    ASSERT_EQ(over["game"]["hoveredButton"], 3) << over["input"].dump();
    const json pressed = ReadJson("pressed.json");
    EXPECT_EQ(pressed["game"]["pressedButton"], 3);
    EXPECT_EQ(pressed["game"]["waiting"], 1) << "a press alone does not start the level";
    const json started = ReadJson("started.json");
    EXPECT_EQ(started["game"]["waiting"], 0);

    // Swimming left: the mermaid follows the pointer, one move a frame.
    const int startX = started["game"]["mermaidX"];
    const json swum = ReadJson("swum.json");
    EXPECT_EQ(swum["game"]["mermaidX"], swum["input"]["pointerX"]);
    EXPECT_LT(swum["game"]["mermaidX"].get<int>(), startX - 60);
    EXPECT_EQ(swum["game"]["mermaidY"], started["game"]["mermaidY"]);
    EXPECT_EQ(swum["game"]["cursorShown"], 0) << "hidden while she swims, as with the mouse";
    EXPECT_EQ(d["input"]["pad"], nullptr);
}

TEST_F(PointerSim, PadButtonsFollowTheGamesPressAndReleaseRules) {
    const std::string script =
        "set CurrentDifficulty 0\nset settings.difficulty 0\npad connect\nframes 2\n"
        // Full right for two frames, full up for two: onto New game.
        "pad leftx 32767\nframes 2\npad leftx 0\npad lefty -32768\nframes 1\npad lefty 0\n"
        "frames 1\ndump over.json\n"
        // Pressed there, slid off and let go: no click.
        "pad a down\nframes 1\ndump pressed.json\npad lefty 32767\nframes 3\npad lefty 0\n"
        "pad a up\nframes 1\ndump slid.json\n"
        // Back up, and a whole click with Start.
        "pad lefty -32768\nframes 3\npad lefty 0\nframes 1\n"
        "pad start down\nframes 1\npad start up\nframes 1\ndump clicked.json\n";
    SimDump({}, script);
    const json over = ReadJson("over.json");
    ASSERT_EQ(over["title"]["hoverCode"], 3) << over["input"].dump();
    EXPECT_EQ(over["input"]["pad"], "Sirelle test pad");
    EXPECT_EQ(ReadJson("pressed.json")["title"]["pressCode"], 3);
    const json slid = ReadJson("slid.json");
    EXPECT_EQ(slid["screen"], "title");
    EXPECT_EQ(slid["title"]["pressCode"], 0);
    EXPECT_NE(slid["title"]["hoverCode"], 3);
    EXPECT_EQ(ReadJson("clicked.json")["screen"], "game");
}

TEST_F(PointerSim, AAndBSpendTheChargesInPlay) {
    const std::string script = test::NewEasyGame() +
                               "pad connect\nset game.attractCharges 2\nset game.repelCharges 1\n"
                               "frames 1\npad b down\nframes 1\ndump attract.json\npad b up\n"
                               "pad a down\nframes 1\ndump repel.json\npad a up\nframes 1\n";
    const json d = SimDump({}, script);
    const json attract = ReadJson("attract.json");
    EXPECT_EQ(attract["input"]["last"]["kind"], "rdown");
    EXPECT_EQ(attract["game"]["attractOn"], 1);
    EXPECT_EQ(attract["game"]["attractCharges"], 0);
    const json repel = ReadJson("repel.json");
    EXPECT_EQ(repel["input"]["last"]["kind"], "down");
    EXPECT_EQ(repel["game"]["repelOn"], 1);
    EXPECT_EQ(repel["game"]["repelCharges"], 0);
    EXPECT_EQ(d["game"]["waiting"], 0);
}

TEST_F(PointerSim, AControllerPluggedInAndPulledOutMidGame) {
    const std::string script =
        test::NewEasyGame() +
        // Not plugged in yet: its stick does nothing.
        "pad leftx 32767\nframes 5\ndump before.json\n"
        "pad connect\npad leftx 32767\nframes 5\npad leftx 0\nframes 1\ndump steered.json\n"
        // Pulled out with A held and the stick over: A lets go, the stick stops.
        "pad a down\npad lefty 32767\nframes 1\npad disconnect\nframes 1\ndump pulled.json\n"
        // The move of the frame before goes first, one message a frame.
        "frames 1\ndump released.json\nframes 5\ndump after.json\n"
        // The mouse is still there, and so is a controller plugged in again.
        "move 100 100\nframes 1\npad connect\npad lefty 32767\nframes 3\ndump again.json\n";
    const json d = SimDump({}, script);
    const json before = ReadJson("before.json");
    EXPECT_EQ(before["input"]["pad"], nullptr);
    EXPECT_EQ(before["game"]["mermaidX"], 400);
    const json steered = ReadJson("steered.json");
    EXPECT_EQ(steered["input"]["pad"], "Sirelle test pad");
    EXPECT_GT(steered["game"]["mermaidX"].get<int>(), 480);
    const json pulled = ReadJson("pulled.json");
    EXPECT_EQ(pulled["input"]["pad"], nullptr);
    const json released = ReadJson("released.json");
    EXPECT_EQ(released["input"]["last"]["kind"], "up");
    EXPECT_EQ(released["input"]["last"]["buttons"], 0);
    const json after = ReadJson("after.json");
    EXPECT_EQ(after["input"]["pointerY"], pulled["input"]["pointerY"]);
    const json again = ReadJson("again.json");
    EXPECT_EQ(again["input"]["pointerX"], 100);
    EXPECT_GT(again["input"]["pointerY"].get<int>(), 100);
    EXPECT_EQ(again["game"]["mermaidY"], again["input"]["pointerY"]);
}

TEST_F(PointerSim, ScriptMistakesAboutKeysAndPadsNameTheLine) {
    for (const char* line : {"key left", "key nosuchkey down", "key left sideways", "pad z down",
                             "pad a", "pad leftx", "pad leftx 40000", "pad connect now", "pad"}) {
        const auto r = test::RunSim({}, std::string("frames 1\n") + line + "\nframes 1\n");
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find("line 2"), std::string::npos) << line << ": " << r.err;
    }
    // Any key SDL names is welcome, even one the game does not use.
    const json d = SimDump({}, "key right ctrl down\nkey escape down\nkey F11 up\nframes 1\n");
    EXPECT_EQ(d["screen"], "title");
}

} // namespace
} // namespace sirelle
