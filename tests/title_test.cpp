// The title screen: the menu's rules for the mouse on a region map of our
// own, the buttons' images and drawing order, the idle time-out, the
// options, the title mermaid, and the whole loop on the game's real data.
#include "audio/sound.h"
#include "core/process.h"
#include "core/random.h"
#include "core/tick_clock.h"
#include "data/menu_maps.h"
#include "data/settings.h"
#include "frontend/title_loop.h"
#include "game/actors.h"
#include "gfx/display.h"
#include "gfx/surface.h"
#include "shell/startup.h"
#include "test_support.h"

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

Message Move(int x, int y, bool held = false) {
    return {MsgKind::MouseMove, held ? kMkLButton : 0u, MakeLParam(x, y)};
}
Message Down(int x, int y, MsgKind kind = MsgKind::LeftDown) {
    return {kind, kMkLButton, MakeLParam(x, y)};
}
Message Up(int x, int y) {
    return {MsgKind::LeftUp, 0, MakeLParam(x, y)};
}

struct Where {
    int x, y;
};

// A rectangle's edges, for comparing and printing.
std::array<int, 4> Edges(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// A region map of our own: main-menu code c at (40c, 100), options code c at
// (40c, 200), every code 1..15 of both halves.
Where MainAt(int code) {
    return {40 * code, 100};
}
Where OptionsAt(int code) {
    return {40 * code, 200};
}

class TitleMenuTest : public ::testing::Test {
  protected:
    test::InstalledPlatform installed;
    World w{};
    TitleState s{};
    std::vector<uint8_t> savedMap;

    void SetUp() override {
        savedMap.assign(std::begin(HitMap), std::end(HitMap));
        std::fill(std::begin(HitMap), std::end(HitMap), 0);
        for (int c = 1; c <= 15; ++c) {
            Paint(MainAt(c), uint8_t(c));
            Paint(OptionsAt(c), uint8_t(c << 4));
        }
        SettingsInstallDefaults(Settings);
        Settings.difficulty = 0;
        w.difficulty = 0;
        ASSERT_EQ(StartTickClock(), 1);
        Wait(1000);
        s.lastActivity = TickNow();
    }
    void TearDown() override { std::copy(savedMap.begin(), savedMap.end(), HitMap); }

    static void Paint(Where w, uint8_t regions) { HitMap[w.x * 600 + w.y] = regions; }
    void Wait(uint64_t ms) { installed.platform.now += ms; }
    TitleStep Send(const Message& m) { return TitleHandleMessage(w, s, m); }
    TitleStep Click(Where w) {
        Send(Move(w.x, w.y));
        Send(Down(w.x, w.y));
        return Send(Up(w.x, w.y));
    }
    static void EnableContinues() {
        for (int d = 0; d < kDifficulties; ++d) {
            Settings.best[d].levelNumber = 5;
            Settings.latest[d].levelNumber = 5;
        }
    }
};

TEST_F(TitleMenuTest, OnlyPositionsOffTheOuterPixelsCount) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{1, 1, true},    {799, 599, true},  {0, 300, false},  {800, 300, false},
                          {400, 0, false}, {400, 600, false}, {-3, 300, false}, {400, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(TitleInside(c.x, c.y), c.inside);
    }
    // A move on the outer pixel row neither lights, nor is remembered, nor
    // counts as activity.
    Paint({0, 100}, 3);
    Paint({799, 599}, 6);
    Wait(50);
    Send(Move(0, 100));
    EXPECT_EQ(s.hoverCode, 0);
    EXPECT_EQ(s.lastMouseX, 0);
    EXPECT_EQ(s.lastActivity, TickNow() - 50);
    Send(Move(799, 599));
    EXPECT_EQ(s.hoverCode, 6);
    EXPECT_EQ(s.lastMouseX, 799);
    EXPECT_EQ(s.lastMouseY, 599);
    EXPECT_EQ(s.lastActivity, TickNow());
}

TEST_F(TitleMenuTest, EachMenuReadsItsOwnHalfOfTheMap) {
    Paint({400, 400}, 0x53);
    Send(Move(400, 400));
    EXPECT_EQ(s.hoverCode, 3);
    s.optionsShown = 1;
    Send(Move(400, 400));
    EXPECT_EQ(s.hoverCode, 5);
    EXPECT_EQ(TitleRegionCode(w, s, MainAt(4).x, MainAt(4).y), 0);
}

TEST_F(TitleMenuTest, PressAndReleaseOnOneButtonRunsItsAction) {
    const Where d = MainAt(5);
    Send(Move(d.x, d.y));
    EXPECT_EQ(s.hoverCode, 5);
    EXPECT_EQ(s.pressCode, 0);
    for (MsgKind down : {MsgKind::LeftDown, MsgKind::LeftDoubleClick}) {
        SCOPED_TRACE(int(down));
        const int before = w.difficulty;
        Wait(40);
        EXPECT_EQ(Send(Down(d.x, d.y, down)), TitleStep::Stay);
        EXPECT_EQ(s.pressCode, 5);
        EXPECT_EQ(s.lastActivity, TickNow());
        EXPECT_EQ(w.difficulty, before) << "nothing happens before the release";
        Wait(40);
        EXPECT_EQ(Send(Up(d.x, d.y)), TitleStep::Stay);
        EXPECT_EQ(s.pressCode, 0);
        EXPECT_EQ(s.hoverCode, 5);
        EXPECT_EQ(s.lastActivity, TickNow());
        EXPECT_EQ(w.difficulty, (before + 1) % 3);
    }
}

TEST_F(TitleMenuTest, ReleaseOnAnotherButtonOnlyClearsThePress) {
    const Where d = MainAt(5), q = MainAt(7);
    Send(Move(d.x, d.y));
    Send(Down(d.x, d.y));
    // Dragging over the quit button lights nothing while the press holds.
    Send(Move(q.x, q.y, true));
    EXPECT_EQ(s.pressCode, 5);
    EXPECT_EQ(TitleButtonPlace(w, s, 7).src.left, 0) << "quit drawn normal";
    EXPECT_EQ(TitleButtonPlace(w, s, 5).src.left, 2 * 138) << "difficulty drawn pressed";
    // A second press while one is pending changes nothing.
    Send(Down(q.x, q.y));
    EXPECT_EQ(s.pressCode, 5);
    EXPECT_EQ(Send(Up(q.x, q.y)), TitleStep::Stay);
    EXPECT_EQ(QuitRequested, 0);
    EXPECT_EQ(w.difficulty, 0);
    EXPECT_EQ(s.pressCode, 0);
    EXPECT_EQ(s.hoverCode, 7);
    EXPECT_EQ(TitleButtonPlace(w, s, 7).src.left, 138) << "quit now lit";
    // Released on no button at all.
    Send(Move(d.x, d.y));
    Send(Down(d.x, d.y));
    Send(Up(300, 300));
    EXPECT_EQ(s.pressCode, 0);
    EXPECT_EQ(s.hoverCode, 0);
    EXPECT_EQ(w.difficulty, 0);
}

TEST_F(TitleMenuTest, APressNeedsALitButton) {
    Send(Move(300, 300));
    Send(Down(300, 300));
    EXPECT_EQ(s.pressCode, 0);
    // The press takes the lit button, wherever the down itself is.
    const Where d = MainAt(5);
    Send(Move(d.x, d.y));
    Send(Down(300, 300));
    EXPECT_EQ(s.pressCode, 5);
}

TEST_F(TitleMenuTest, ReleaseOutsideTheWindowWaitsForTheMouseToComeBack) {
    const Where d = MainAt(5), q = MainAt(7);
    Send(Move(d.x, d.y));
    Send(Down(d.x, d.y));
    Wait(100);
    Send(Up(-20, 300));
    Send(Move(850, 300));
    EXPECT_EQ(s.pressCode, 5);
    EXPECT_EQ(s.lastActivity, TickNow() - 100);
    // Back in with the button still held: still pressed.
    Send(Move(d.x, d.y, true));
    EXPECT_EQ(s.pressCode, 5);
    // Back in with the button up: that is the release, on the button.
    Send(Move(d.x, d.y));
    EXPECT_EQ(s.pressCode, 0);
    EXPECT_EQ(w.difficulty, 1);

    // Coming back over another button only clears the press.
    Send(Down(d.x, d.y));
    Send(Up(805, 10));
    Send(Move(q.x, q.y));
    EXPECT_EQ(s.pressCode, 0);
    EXPECT_EQ(s.hoverCode, 7);
    EXPECT_EQ(QuitRequested, 0);
    EXPECT_EQ(w.difficulty, 1);
}

TEST_F(TitleMenuTest, ContinueButtonsWithNothingToContinueAreDead) {
    struct Case {
        int code;
        Rect disabled; // the fourth image
    };
    const Case cases[] = {{1, {471, 162, 628, 273}}, {2, {525, 85, 700, 162}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (int level : {1, 4}) {
            Settings.best[0].levelNumber = level;
            Settings.latest[0].levelNumber = level;
            s = TitleState{};
            const Where w = MainAt(c.code);
            Send(Move(w.x, w.y));
            EXPECT_EQ(s.hoverCode, 0) << "hover lights nothing";
            Send(Down(w.x, w.y));
            EXPECT_EQ(s.pressCode, 0) << "a click presses nothing";
            EXPECT_EQ(Send(Up(w.x, w.y)), TitleStep::Stay);
            // Drawn with the fourth image whatever the state says.
            for (int hover : {0, c.code}) {
                for (int press : {0, c.code}) {
                    s.hoverCode = hover;
                    s.pressCode = press;
                    EXPECT_EQ(Edges(TitleButtonPlace(this->w, s, c.code).src), Edges(c.disabled));
                }
            }
            // A press elsewhere released over it lights nothing either.
            s = TitleState{};
            const Where d = MainAt(5);
            Send(Move(d.x, d.y));
            Send(Down(d.x, d.y));
            Send(Up(w.x, w.y));
            EXPECT_EQ(s.hoverCode, 0);
            Send(Down(w.x, w.y));
            EXPECT_EQ(s.pressCode, 0);
        }
    }
    // From level 5 on they work.
    EnableContinues();
    s = TitleState{};
    EXPECT_EQ(Click(MainAt(1)), TitleStep::ContinueBest);
    EXPECT_EQ(s.hoverCode, 1);
    EXPECT_EQ(Edges(TitleButtonPlace(w, s, 1).src), Edges(Rect{157, 162, 314, 273}));
    EXPECT_EQ(Click(MainAt(2)), TitleStep::ContinueLatest);
    // The options menu's codes 1 and 2 are never held back.
    Settings.best[0].levelNumber = 1;
    Settings.latest[0].levelNumber = 1;
    s.optionsShown = 1;
    for (int code : {1, 2}) {
        Send(Move(OptionsAt(code).x, OptionsAt(code).y));
        EXPECT_EQ(s.hoverCode, code);
    }
}

TEST_F(TitleMenuTest, DifficultyButtonCyclesAndTheContinuesFollow) {
    // Something to continue from only on medium (best) and hard (latest).
    Settings.best[1].levelNumber = 10;
    Settings.latest[2].levelNumber = 7;
    struct After {
        int difficulty;
        bool bestOn, latestOn;
    };
    const After steps[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    EXPECT_TRUE(TitleButtonDisabled(w, 1));
    EXPECT_TRUE(TitleButtonDisabled(w, 2));
    for (const After& a : steps) {
        SCOPED_TRACE(a.difficulty);
        EXPECT_EQ(Click(MainAt(5)), TitleStep::Stay);
        EXPECT_EQ(w.difficulty, a.difficulty);
        EXPECT_EQ(Settings.difficulty, a.difficulty);
        EXPECT_EQ(TitleButtonPlace(w, s, 5).src.top, 273 + 60 * a.difficulty);
        EXPECT_EQ(TitleButtonDisabled(w, 1), !a.bestOn);
        EXPECT_EQ(TitleButtonDisabled(w, 2), !a.latestOn);
        const Where b = MainAt(1), l = MainAt(2);
        Send(Move(b.x, b.y));
        EXPECT_EQ(s.hoverCode, a.bestOn ? 1 : 0);
        Send(Move(l.x, l.y));
        EXPECT_EQ(s.hoverCode, a.latestOn ? 2 : 0);
    }
}

TEST_F(TitleMenuTest, MainMenuActions) {
    EnableContinues();
    struct Case {
        int code;
        TitleStep step;
    };
    const Case games[] = {
        {1, TitleStep::ContinueBest}, {2, TitleStep::ContinueLatest}, {3, TitleStep::NewGame}};
    for (const Case& c : games) EXPECT_EQ(Click(MainAt(c.code)), c.step) << c.code;
    EXPECT_EQ(QuitRequested, 0);

    // Options.
    EXPECT_EQ(Click(MainAt(4)), TitleStep::Stay);
    EXPECT_EQ(s.optionsShown, 1);
    EXPECT_EQ(Click(OptionsAt(6)), TitleStep::Stay);
    EXPECT_EQ(s.optionsShown, 0);
    EXPECT_EQ(s.hoverCode, 6);

    // High scores, by the player: from the easy tables.
    s.scoreDifficulty = 2;
    s.scoresAuto = 1;
    EXPECT_EQ(Click(MainAt(6)), TitleStep::Stay);
    EXPECT_EQ(s.scoresShown, 1);
    EXPECT_EQ(s.scoresAuto, 0);
    EXPECT_EQ(s.scoreDifficulty, 0);
    EXPECT_EQ(s.hoverCode, 0);
    Send(Down(10, 10));
    ASSERT_EQ(s.scoresShown, 0);

    // Codes the menu does not have do nothing, in either menu.
    for (int options : {0, 1}) {
        for (int code = options ? 7 : 8; code <= 15; ++code) {
            s.optionsShown = options;
            const SettingsRecord before = Settings;
            EXPECT_EQ(Click(options ? OptionsAt(code) : MainAt(code)), TitleStep::Stay);
            EXPECT_EQ(s.optionsShown, options);
            EXPECT_EQ(s.scoresShown, 0);
            EXPECT_EQ(std::memcmp(&before, &Settings, sizeof Settings), 0);
        }
    }
    s.optionsShown = 0;

    // Quit.
    EXPECT_EQ(Click(MainAt(7)), TitleStep::Quit);
    EXPECT_EQ(QuitRequested, 1);
}

TEST_F(TitleMenuTest, OptionsToggleAtOnceAndShowTheirState) {
    struct Case {
        int code;
        uint8_t SettingsRecord::*option;
        int offRow, onRow;
    };
    const Case cases[] = {{1, &SettingsRecord::optBackground, 324, 411},
                          {2, &SettingsRecord::optWaves, 170, 247},
                          {3, &SettingsRecord::optVsync, 0, 85},
                          {5, &SettingsRecord::optBubbles, 339, 419}};
    s.optionsShown = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Settings.*c.option = 1;
        EXPECT_EQ(TitleButtonPlace(w, s, c.code).src.top, c.onRow);
        EXPECT_EQ(Click(OptionsAt(c.code)), TitleStep::Stay);
        EXPECT_EQ(Settings.*c.option, 0);
        EXPECT_EQ(TitleButtonPlace(w, s, c.code).src.top, c.offRow);
        EXPECT_EQ(Click(OptionsAt(c.code)), TitleStep::Stay);
        EXPECT_EQ(Settings.*c.option, 1);
        EXPECT_EQ(s.optionsShown, 1);
    }
    // A stored value other than 0 or 1 counts as on, and turns off.
    Settings.optWaves = 7;
    Click(OptionsAt(2));
    EXPECT_EQ(Settings.optWaves, 0);
}

TEST_F(TitleMenuTest, DisplayModeButtonSwitchesTheDisplay) {
    ASSERT_EQ(InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}), 0);
    auto& log = installed.platform.log;
    s.optionsShown = 1;
    ASSERT_EQ(WindowedDisplay, 1);
    ASSERT_EQ(Settings.windowed, 1);
    EXPECT_EQ(Edges(TitleButtonPlace(w, s, 4).src), Edges(Rect{489, 169, 643, 254}));

    log.clear();
    Click(OptionsAt(4));
    EXPECT_EQ(Settings.windowed, 0);
    EXPECT_EQ(WindowedDisplay, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetDisplayMode 1"), 1);
    EXPECT_EQ(TitleButtonPlace(w, s, 4).src.top, 254);

    log.clear();
    Click(OptionsAt(4));
    EXPECT_EQ(Settings.windowed, 1);
    EXPECT_EQ(WindowedDisplay, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetDisplayMode 0"), 1);

    // When the display already is what the setting now says, nothing switches.
    WindowedDisplay = 0;
    log.clear();
    Click(OptionsAt(4));
    EXPECT_EQ(Settings.windowed, 0);
    EXPECT_EQ(WindowedDisplay, 0);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& e) {
        return e.rfind("SetDisplayMode", 0) == 0;
    }));
    ReleaseDisplay();
}

TEST_F(TitleMenuTest, HighScoreDisplayIgnoresTheMenuUntilAClick) {
    TitleStartScores(s, 1);
    const uint64_t started = s.lastActivity;
    const Where d = MainAt(5);
    Wait(300);
    Send(Move(d.x, d.y));
    EXPECT_EQ(s.hoverCode, 0);
    EXPECT_EQ(s.lastActivity, started) << "moves during the display are no activity";
    EXPECT_EQ(s.lastMouseX, d.x) << "but the position is remembered";
    Send(Up(d.x, d.y));
    EXPECT_EQ(w.difficulty, 0);
    // The click ends the display, lights the button under the mouse, and
    // presses nothing.
    Send(Down(d.x, d.y));
    EXPECT_EQ(s.scoresShown, 0);
    EXPECT_EQ(s.pressCode, 0);
    EXPECT_EQ(s.hoverCode, 5);
    EXPECT_EQ(s.lastActivity, TickNow());
    EXPECT_EQ(w.difficulty, 0);

    // Without a position inside, nothing is lit afterwards.
    s = TitleState{};
    TitleStartScores(s, 0);
    Send(Down(d.x, d.y));
    EXPECT_EQ(s.scoresShown, 0);
    EXPECT_EQ(s.hoverCode, 0);
}

TEST_F(TitleMenuTest, IdleTimeOutStartsTheHighScoresWithTheEasyTables) {
    struct Case {
        const char* what;
        uint64_t idle;
        std::function<void(TitleState&)> before;
        bool fires;
    };
    const Case cases[] = {
        {"20000 ms is not yet too long", 20000, {}, false},
        {"one more millisecond is", 20001, {}, true},
        {"the options menu keeps it off", 60000, [](TitleState& t) { t.optionsShown = 1; }, false},
        {"a pending press keeps it off", 60000, [](TitleState& t) { t.pressCode = 5; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s = TitleState{};
        s.hoverCode = 3;
        s.scoreDifficulty = 2;
        if (c.before) c.before(s);
        s.lastActivity = TickNow();
        Wait(c.idle);
        TitleCheckIdle(s);
        EXPECT_EQ(s.scoresShown, c.fires ? 1 : 0);
        if (c.fires) {
            EXPECT_EQ(s.scoresAuto, 1);
            EXPECT_EQ(s.scoreDifficulty, 0);
            EXPECT_EQ(s.hoverCode, 0);
        }
    }
    // Showing already: it stays the player's display.
    s = TitleState{};
    TitleStartScores(s, 0);
    Wait(90000);
    TitleCheckIdle(s);
    EXPECT_EQ(s.scoresAuto, 0);

    // A move inside and a release start the count again (a press holds it
    // off by itself).
    s = TitleState{};
    s.lastActivity = TickNow();
    const Where d = MainAt(5);
    for (const Message& m : {Move(d.x, d.y), Up(d.x, d.y)}) {
        if (m.kind == MsgKind::LeftUp) Send(Down(d.x, d.y));
        Wait(15000);
        Send(m);
        Wait(15000);
        TitleCheckIdle(s);
        EXPECT_EQ(s.scoresShown, 0) << int(m.kind);
    }
    // A move outside does not.
    Send(Move(0, 0));
    Wait(5001);
    TitleCheckIdle(s);
    EXPECT_EQ(s.scoresShown, 1);
}

// --- Drawing -------------------------------------------------------------------------

// Each sheet pixel's colour names its own place, so a pixel on the back
// buffer tells which sheet pixel was drawn there.
uint32_t PlaceColour(int x, int y) {
    return uint32_t(x) << 10 | uint32_t(y);
}
void PaintPlaces(Surface* sheet) {
    for (int y = 0; y < sheet->height; ++y)
        for (int x = 0; x < sheet->width; ++x) sheet->Row(y)[x] = PlaceColour(x, y);
}

class TitleDrawTest : public TitleMenuTest {
  protected:
    void SetUp() override {
        TitleMenuTest::SetUp();
        ASSERT_EQ(InitDirectDrawMode({Settings.windowLeft, Settings.windowTop}), 0);
        for (Surface* sheet : {SheetB1, SheetB3, SheetB5, SheetB6}) PaintPlaces(sheet);
        FillSurface(BackBuffer, 0);
    }
    void TearDown() override {
        ReleaseDisplay();
        TitleMenuTest::TearDown();
    }
    // The sheet pixel that button `code` shows at screen point p.
    uint32_t Expected(int code, int px, int py) const {
        const TitleButtonBlit b = TitleButtonPlace(w, s, code);
        return PlaceColour(b.src.left + px - b.dst.left, b.src.top + py - b.dst.top);
    }
};

TEST_F(TitleDrawTest, ButtonImagesForEachState) {
    EnableContinues();
    struct Case {
        int code, hover, press;
        Rect dst, src;
    };
    const Case cases[] = {
        {3, 0, 0, {341, 241, 512, 326}, {0, 0, 171, 85}},
        {3, 3, 0, {341, 241, 512, 326}, {171, 0, 342, 85}},
        {3, 3, 3, {341, 241, 512, 326}, {342, 0, 513, 85}},
        {3, 3, 6, {341, 241, 512, 326}, {0, 0, 171, 85}}, // another's press: not lit
        {1, 1, 0, {434, 287, 591, 398}, {157, 162, 314, 273}},
        {2, 0, 2, {248, 338, 423, 415}, {350, 85, 525, 162}},
        {4, 0, 0, {410, 407, 545, 474}, {414, 273, 549, 340}},
        {4, 4, 0, {410, 407, 545, 474}, {549, 273, 684, 340}},
        {4, 4, 4, {410, 407, 545, 474}, {414, 340, 549, 407}},
        {5, 5, 0, {258, 423, 396, 483}, {138, 273, 276, 333}},
        {6, 6, 0, {354, 483, 491, 546}, {137, 453, 274, 516}},
        {7, 0, 7, {466, 532, 604, 592}, {276, 516, 414, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " hover " << c.hover << " press " << c.press);
        s.hoverCode = c.hover;
        s.pressCode = c.press;
        const TitleButtonBlit b = TitleButtonPlace(w, s, c.code);
        EXPECT_EQ(Edges(b.dst), Edges(c.dst));
        EXPECT_EQ(Edges(b.src), Edges(c.src));
    }
    s.optionsShown = 1;
    Settings.optBubbles = 0;
    s.hoverCode = 5;
    s.pressCode = 0;
    EXPECT_EQ(Edges(TitleButtonPlace(w, s, 5).src), Edges(Rect{634, 339, 791, 419}));
    EXPECT_EQ(Edges(TitleButtonPlace(w, s, 5).dst), Edges(Rect{251, 417, 408, 497}));
    EXPECT_EQ(Edges(TitleButtonPlace(w, s, 6).src), Edges(Rect{515, 98, 631, 169}));
    EXPECT_EQ(Edges(TitleButtonPlace(w, s, 6).dst), Edges(Rect{358, 485, 474, 556}));
}

TEST_F(TitleDrawTest, ButtonsOverlapInTheirDrawingOrder) {
    // Where two buttons overlap, the later one is on top: in the main menu
    // best over new game and quit over high scores; the disabled continue
    // shows its fourth image there.
    TitleDrawButtons(w, s);
    EXPECT_EQ(BackBuffer->At(450, 300), Expected(1, 450, 300));
    EXPECT_EQ(BackBuffer->At(450, 300), PlaceColour(3 * 157 + 16, 162 + 13));
    EXPECT_EQ(BackBuffer->At(480, 540), Expected(7, 480, 540));
    EXPECT_EQ(BackBuffer->At(300, 250), 0u) << "nothing drawn off the buttons";

    // Options: background over vsync, display mode over waves, bubbles over
    // display mode, back over bubbles.
    FillSurface(BackBuffer, 0);
    s.optionsShown = 1;
    TitleDrawButtons(w, s);
    const struct {
        int code, x, y;
    } tops[] = {{1, 430, 300}, {4, 404, 380}, {5, 405, 420}, {6, 380, 490}};
    for (const auto& t : tops)
        EXPECT_EQ(BackBuffer->At(t.x, t.y), Expected(t.code, t.x, t.y)) << t.code;
}

TEST_F(TitleDrawTest, TheMermaidStrokesRisesAndSinksBackTo120) {
    TitleMermaidStart(s);
    EXPECT_EQ(s.x, 553);
    EXPECT_EQ(s.y, 115);
    TitleMermaidFrame(s);
    EXPECT_EQ(s.x, 555) << "552 + 3 cos 0 cos 0";
    EXPECT_EQ(s.y, 115);
    EXPECT_EQ(s.strokeStep, 0) << "the first frame ends with a stroke";
    EXPECT_EQ(s.vy, -0.5);
    double lowest = s.y;
    for (int frame = 2; frame <= 400; ++frame) {
        const int stepBefore = s.strokeStep;
        TitleMermaidFrame(s);
        ASSERT_LE(s.y, 120.0) << frame;
        ASSERT_GE(s.x, 549.0);
        ASSERT_LE(s.x, 555.0);
        ASSERT_LE(s.swayP, 6.283);
        ASSERT_LE(s.swayQ, 6.283);
        lowest = std::min(lowest, s.y);
        const bool stroke = stepBefore == 3 && s.strokeStep == 0;
        EXPECT_EQ(stroke, frame % 36 == 1) << frame;
        if (stroke) {
            EXPECT_EQ(s.vy, -0.5);
            // By now every stroke starts from her resting depth.
            if (frame > 300) {
                EXPECT_EQ(s.y, 120.0);
            }
        }
    }
    EXPECT_LT(lowest, 112.0) << "the strokes lift her";
}

TEST_F(TitleDrawTest, TheMermaidsPiecesAnimateOnTheirOwnTimers) {
    TitleMermaidStart(s);
    for (int frame = 1; frame <= 24; ++frame) TitleMermaidFrame(s);
    EXPECT_EQ(s.bodyFrame, 3);
    EXPECT_EQ(s.pieceFrame, 0);
    EXPECT_EQ(s.strokeStep, 2);
    FillSurface(BackBuffer, 0);
    TitleMermaidFrame(s); // the 25th frame
    const int x = int(s.x), y = int(s.y);
    ASSERT_NE(double(x), s.x) << "the test wants a position with a fraction";
    // The body's fourth frame has its own place; the position is truncated.
    EXPECT_EQ(BackBuffer->At(x, y), PlaceColour(441, 288));
    EXPECT_EQ(BackBuffer->At(x - 1, y), 0u);
    // The still piece, the fluttering piece (frame 0) and the tail (step 2:
    // its third image).
    EXPECT_EQ(BackBuffer->At(x + 200, y + 200), PlaceColour(342 + 167, 179 + 21));
    EXPECT_EQ(BackBuffer->At(x + 10, y + 340), PlaceColour(6, 179 + 107));
    EXPECT_EQ(BackBuffer->At(x + 150, y + 300), PlaceColour(294 + 46, 295 + 13));
}

TEST_F(TitleDrawTest, TheBlinkCopiesItsImageWholeAndRunsTwelveFrames) {
    TitleMermaidStart(s);
    // The eyelids' image (step 1 shows its second row) in the sheet's key
    // colour: a keyed blit would leave the body showing through.
    for (int y = 207; y < 233; ++y)
        for (int x = 555; x < 615; ++x) SheetB3->Row(y)[x] = SheetB3->colourKey;
    s.blinkOn = 1;
    s.blinkStep = 1;
    s.blinkTimer = 3;
    TitleMermaidFrame(s);
    const int x = int(s.x), y = int(s.y);
    EXPECT_EQ(BackBuffer->At(x + 25, y + 88), SheetB3->colourKey);
    EXPECT_EQ(BackBuffer->At(x + 84, y + 113), SheetB3->colourKey);
    EXPECT_EQ(BackBuffer->At(x + 24, y + 88), PlaceColour(252 * 0 + 24, 88));

    // A whole blink, without a draw of the generator.
    s.blinkOn = 1;
    s.blinkStep = 0;
    s.blinkTimer = 3;
    RandomSeed(5);
    const int next = Random();
    RandomSeed(5);
    for (int frame = 1; frame <= 12; ++frame) {
        EXPECT_EQ(s.blinkOn, 1) << frame;
        TitleMermaidFrame(s);
    }
    EXPECT_EQ(s.blinkOn, 0);
    EXPECT_EQ(s.blinkStep, 0);
    EXPECT_EQ(Random(), next);

    // Without a blink, one draw per frame; a 0 in 0..99 starts one.
    uint32_t seed = 1;
    for (;; ++seed) {
        RandomSeed(seed);
        if (Random() % 100 == 0) break;
    }
    RandomSeed(seed);
    TitleMermaidFrame(s);
    EXPECT_EQ(s.blinkOn, 1);
    RandomSeed(seed + 1);
    Random();
    const int second = Random();
    RandomSeed(seed + 1);
    s.blinkOn = 0;
    TitleMermaidFrame(s);
    EXPECT_EQ(Random(), second);
}

// --- The loop on the real game data -------------------------------------------------

// A whole run on the headless platform with the built game data. `title` is
// called at every message peek while the title screen is up, `game` while a
// game runs; both may queue messages.
struct TitleRun {
    HeadlessPlatform p;
    std::function<void(TitleState&, uint64_t peek)> title;
    std::function<void(uint64_t peek)> game;
    std::function<void()> before;
    uint64_t limit = 2000; // peeks; then the window is closed

    TitleRun() {
        p.quiet = true;
        p.onPeek = [this] {
            if (p.peeks >= limit) {
                p.Push({MsgKind::Destroy, 0, 0});
                return;
            }
            if (OnTitleScreen && CurrentTitle) {
                if (title) title(*CurrentTitle, p.peeks);
            } else if (game) {
                game(p.peeks);
            }
        };
    }
    int Go() {
        RunOptions options;
        options.seedGiven = true;
        options.seed = 11;
        options.dataFolder = SIRELLE_DATA_DIR;
        options.beforeFirstScreen = before;
        return RunGame(p, options);
    }
    void Click(Where w) {
        p.Push(Move(w.x, w.y));
        p.Push(Down(w.x, w.y));
        p.Push(Up(w.x, w.y));
    }
};

// A pixel of the real map's main-menu button `code`: the one nearest the
// middle of its region.
Where FindButton(int code) {
    auto isCode = [code](int x, int y) { return (HitMap[x * 600 + y] & 0x0F) == code; };
    long sumX = 0, sumY = 0, count = 0;
    for (int x = 1; x < 800; ++x) {
        for (int y = 1; y < 600; ++y) {
            if (!isCode(x, y)) continue;
            sumX += x;
            sumY += y;
            ++count;
        }
    }
    if (count == 0) return {-1, -1};
    const int cx = int(sumX / count), cy = int(sumY / count);
    Where best{-1, -1};
    long bestDistance = -1;
    for (int x = 1; x < 800; ++x) {
        for (int y = 1; y < 600; ++y) {
            const long distance = long(x - cx) * (x - cx) + long(y - cy) * (y - cy);
            if (isCode(x, y) && (bestDistance < 0 || distance < bestDistance)) {
                best = {x, y};
                bestDistance = distance;
            }
        }
    }
    return best;
}

class TitleLoopTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    TitleRun run;
};

TEST_F(TitleLoopTest, ANewGameStartsFromTheMenuWithTheClickSound) {
    bool clicked = false, inGame = false;
    int clip = -1, startsBefore = -1;
    run.title = [&](TitleState&, uint64_t peek) {
        if (peek == 3 && !clicked) {
            clicked = true;
            const Where w = FindButton(3);
            ASSERT_TRUE(TitleInside(w.x, w.y));
            clip = GetSoundSlot(SoundHandles[0]).clip;
            run.Click(w);
        }
    };
    run.game = [&](uint64_t) {
        if (inGame) return;
        inGame = true;
        startsBefore = run.p.clipStarts[clip];
        run.p.Push({MsgKind::Destroy, 0, 0});
    };
    EXPECT_EQ(run.Go(), 0);
    EXPECT_TRUE(inGame);
    ASSERT_GE(clip, 0);
    EXPECT_EQ(startsBefore, 1) << "A001 on the press";
    EXPECT_EQ(CurrentTitle, nullptr);
}

TEST_F(TitleLoopTest, IdleShowsTheScoresAClickEndsThemAndQuitQuits) {
    uint64_t shownAt = 0, endedAt = 0;
    int auto_ = -1;
    run.title = [&](TitleState& t, uint64_t peek) {
        if (t.scoresShown && !shownAt) {
            shownAt = peek;
            auto_ = t.scoresAuto;
            run.p.Push(Down(400, 300));
        } else if (shownAt && !t.scoresShown && !endedAt) {
            endedAt = peek;
            run.Click(FindButton(7));
        }
    };
    EXPECT_EQ(run.Go(), 0);
    // Frame n starts 32 (n - 1) ms after the set-up: frame 626 starts at
    // exactly 20000 ms, which is not yet longer; frame 627 is the first.
    EXPECT_EQ(shownAt, 627u);
    EXPECT_EQ(auto_, 1);
    EXPECT_EQ(endedAt, shownAt + 1);
    EXPECT_EQ(QuitRequested, 1);
    // The move and the press each take a frame; the release on quit ends
    // the loop in its own frame, before anything is shown.
    EXPECT_EQ(run.p.presents, endedAt + 1);
}

TEST_F(TitleLoopTest, ARebuiltDisplaySetsTheScreenUpAgainAndKeepsTheMenu) {
    bool switched = false;
    double xAfter = 0;
    int hoverAfter = -1;
    run.title = [&](TitleState& t, uint64_t peek) {
        if (peek == 2) run.p.Push(Move(FindButton(6).x, FindButton(6).y));
        if (peek == 6) run.p.Push({MsgKind::Command, kCmdSwitchMode, 0});
        if (peek == 7) {
            switched = WindowedDisplay == 0;
            xAfter = t.x;
            hoverAfter = t.hoverCode;
            run.p.Push({MsgKind::Destroy, 0, 0});
        }
    };
    EXPECT_EQ(run.Go(), 0);
    EXPECT_TRUE(switched);
    EXPECT_EQ(xAfter, 553) << "the mermaid starts anew";
    EXPECT_EQ(hoverAfter, 6) << "the menu state survives";
    // Frames 1..5 and 7 are shown; the rebuilding frame goes straight back
    // to the set-up, and the quit that the close posts ends the eighth.
    EXPECT_EQ(run.p.presents, 6u);
}

} // namespace
} // namespace sirelle
