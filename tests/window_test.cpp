#include "data/settings.h"
#include "gfx/display.h"
#include "shell/startup.h"
#include "shell/version_box.h"
#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace sirelle {
namespace {

namespace fs = std::filesystem;

// A run whose messages are given per peek; the window closes after the last.
struct ScriptedRun {
    HeadlessPlatform p;
    std::map<uint64_t, Message> messages;
    std::map<uint64_t, uint64_t> presentsAt; // presents counted at each peek
    // Peek at which the close is pushed; 0 leaves the choice to Go.
    uint64_t closeAt = 0;

    ScriptedRun() {
        p.quiet = true;
        // The lambda keeps this object's address, so a ScriptedRun must stay where it was built: a
        // copy's hook would still fill the original.
        p.onPeek = [this] {
            // Counted before the peek's message is pushed, so entry n holds the presents made
            // before peek n was answered.
            presentsAt[p.peeks] = p.presents;
            auto it = messages.find(p.peeks);
            if (it != messages.end()) p.Push(it->second);
            if (p.peeks == closeAt) p.Push({MsgKind::Destroy, 0, 0});
        };
    }
    int Go() {
        // The map is sorted, so its last key is the latest scripted peek: a last message at 10
        // closes at 13, an empty script at 3.
        if (closeAt == 0) closeAt = messages.empty() ? 3 : messages.rbegin()->first + 3;
        RunOptions options;
        options.seedGiven = true;
        return RunGame(p, options);
    }
    int Count(const std::string& entry) const {
        return int(std::count(p.log.begin(), p.log.end(), entry));
    }
};

SettingsRecord SavedSettings() {
    SettingsRecord r{};
    const auto bytes = test::ReadBytes("Settings/S001");
    EXPECT_EQ(bytes.size(), 682u);
    // The record follows two leading bytes. On a wrong size the zeroed record is returned and
    // would pass for windowed == 0, so it is the size expectation that fails the test.
    if (bytes.size() == 682u) std::memcpy(&r, bytes.data() + 2, 680);
    return r;
}

class WindowTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so dir already exists when the archive is written.
    WindowTest() { test::WriteMenuMapsArchive(); }
    test::ScratchDir dir;
    ScriptedRun run;
};

// The command is the low word; an accelerator puts 1 in the high word, a
// menu 0, and neither changes what the command does.
TEST_F(WindowTest, AltEnterSwitchesToFullScreenAndBackAndStoresTheMode) {
    for (const uint32_t sender : {0u, 1u, 0xFFFFu}) {
        SCOPED_TRACE(sender);
        test::ScratchDir fresh; // no mode stored by the case before
        test::WriteMenuMapsArchive();
        ScriptedRun once;
        const uint32_t command = (sender << 16) | kCmdSwitchMode;
        once.messages[2] = {MsgKind::Command, command, 0};
        once.messages[6] = {MsgKind::Command, command, 0};
        once.messages[10] = {MsgKind::Command, command, 0};
        EXPECT_EQ(once.Go(), 0);
        EXPECT_EQ(once.Count("SetDisplayMode 1"), 2);
        EXPECT_EQ(once.Count("SetDisplayMode 0"), 2); // start-up, then the switch back
        EXPECT_TRUE(once.p.fullscreen);
        EXPECT_EQ(SavedSettings().windowed, 0);
    }
}

// Commands whose low word is neither of the two do nothing, whatever their
// whole value.
TEST_F(WindowTest, OtherCommandsSwitchNothing) {
    run.messages[2] = {MsgKind::Command, kCmdSwitchMode << 16, 0};
    run.messages[3] = {MsgKind::Command, (kCmdSwitchMode + 1) | 0x10000u, 0};
    run.messages[4] = {MsgKind::Command, kCmdVersionBox << 16, 0};
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(run.Count("SetDisplayMode 1"), 0);
    for (const auto& e : run.p.log) EXPECT_EQ(e.rfind("MessageBox Version", 0), std::string::npos);
}

TEST_F(WindowTest, StoredFullScreenIsAppliedWhenTheTitleStarts) {
    // Loading first means the save changes only the field under test.
    SettingsLoad();
    Settings.windowed = 0;
    ASSERT_TRUE(SettingsSave());
    EXPECT_EQ(run.Go(), 0);
    // The display is always built windowed first, then switched.
    std::vector<std::string> modes;
    for (const auto& e : run.p.log)
        if (e.rfind("SetDisplayMode", 0) == 0) modes.push_back(e);
    EXPECT_EQ(modes, (std::vector<std::string>{"SetDisplayMode 0", "SetDisplayMode 1"}));
    EXPECT_EQ(SavedSettings().windowed, 0);
}

TEST_F(WindowTest, OnlyWindowedMovesAreRemembered) {
    run.messages[2] = {MsgKind::Moved, 0, MakeLParam(-20, 333)};
    run.messages[3] = {MsgKind::Command, kCmdSwitchMode, 0};
    run.messages[5] = {MsgKind::Moved, 0, MakeLParam(0, 0)}; // the full-screen window
    EXPECT_EQ(run.Go(), 0);
    const SettingsRecord saved = SavedSettings();
    EXPECT_EQ(saved.windowLeft, -20);
    EXPECT_EQ(saved.windowTop, 333);
}

// The display is handed the stored window position and the vertical-sync
// option: the window opens where it was left and comes back there from full
// screen, and every present follows the option.
TEST_F(WindowTest, TheStoredPlaceAndVsyncReachTheDisplay) {
    for (const int vsync : {0, 1}) {
        SCOPED_TRACE(vsync);
        // A fresh run for each option value, since log and peek count carry on within one
        // platform.
        ScriptedRun once;
        SettingsLoad();
        Settings.windowLeft = -20;
        Settings.windowTop = 333;
        Settings.optVsync = uint8_t(vsync);
        ASSERT_TRUE(SettingsSave());
        once.messages[2] = {MsgKind::Command, kCmdSwitchMode, 0};
        once.messages[4] = {MsgKind::Command, kCmdSwitchMode, 0};
        EXPECT_EQ(once.Go(), 0);
        // Every placing is the stored one, the last after the return to the
        // window.
        const std::vector<std::string>& log = once.p.log;
        std::vector<std::string> placings;
        for (const std::string& e : log)
            if (e.rfind("SetClientPosition", 0) == 0) placings.push_back(e);
        EXPECT_GE(placings.size(), 2u);
        for (const std::string& e : placings) EXPECT_EQ(e, "SetClientPosition -20,333");
        const auto back = std::find(log.rbegin(), log.rend(), "SetDisplayMode 0");
        // Both iterators run backwards, so this range holds just the entries logged after the last
        // switch to the window; reaching back means none matched.
        EXPECT_NE(std::find(log.rbegin(), back, "SetClientPosition -20,333"), back)
            << "placed again when back from full screen";
        EXPECT_EQ(once.p.vsync, vsync == 1);
    }
}

// Minimised, or hidden behind another window maximised: nothing is drawn
// until the window is back (restored, or the other window no longer
// maximised).
TEST_F(WindowTest, NothingIsPresentedWhileMinimisedOrHidden) {
    const struct {
        uint32_t gone, back;
    } cases[] = {{kSizeMinimized, kSizeRestored},
                 {kSizeMaxHide, kSizeMaxShow},
                 {kSizeMaxHide, kSizeRestored}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gone << " then " << c.back);
        ScriptedRun once;
        once.messages[3] = {MsgKind::Size, c.gone, 0};
        once.messages[8] = {MsgKind::Size, c.back, 0};
        once.closeAt = 11;
        EXPECT_EQ(once.Go(), 0);
        // Peeks 1 and 2 ended in presents; 3..7 were hidden; 8..10 drew again.
        EXPECT_EQ(once.presentsAt[3], 2u);
        EXPECT_EQ(once.presentsAt[8], 2u);
        EXPECT_EQ(once.presentsAt[11], 5u);
    }
}

TEST_F(WindowTest, PaintPresentsTheBackBuffer) {
    run.messages[2] = {MsgKind::Paint, 0, 0};
    // Left to Go, the close would come at peek 5 and later frames would add to the total.
    run.closeAt = 3;
    EXPECT_EQ(run.Go(), 0);
    // One present for frame 1, two for frame 2 (the repaint and the frame),
    // one for frame 3, where the close arrives.
    EXPECT_EQ(run.p.presents, 4u);
}

TEST_F(WindowTest, CtrlAltVShowsTheVersionBox) {
    run.messages[2] = {MsgKind::Command, kCmdVersionBox, 0};
    run.messages[4] = {MsgKind::Command, 0x10000u | kCmdVersionBox,
                       0}; // as the accelerator sends it
    EXPECT_EQ(run.Go(), 0);
    int boxes = 0;
    for (const auto& e : run.p.log)
        if (e.rfind("MessageBox Version and build information: Sirelle v1.1.1, ", 0) == 0) ++boxes;
    EXPECT_EQ(boxes, 2);
}

TEST(VersionBox, DefaultsWhenTheRecordIsMissingOrShort) {
    test::ScratchDir dir;
    const std::string expected = "Sirelle v1.1.1, Thu Apr  6 12:09:10 2006    \n"
                                 "Kivo v1.1, Sat Jun 10 23:02:02 2006    \n"
                                 "Oyl v1.0 ((unknown)) (unknown)   \n"
                                 "MSC v14.00, DXSDK 9.6 168.0, DX v9.0c    ";
    EXPECT_EQ(VersionBoxText(ReadVersionRecord(), "9.0c"), expected);
    // One byte short of the 72-byte record; the filler 'A's would show in the text if a partial
    // record were used.
    test::WriteBytes("Data/V001", std::vector<unsigned char>(71, 0x41));
    EXPECT_EQ(VersionBoxText(ReadVersionRecord(), "9.0c"), expected);
}

TEST(VersionBox, ReadsTheRecordAndBoundsItsTexts) {
    test::ScratchDir dir;
    std::vector<unsigned char> bytes(72, 0);
    // The first two numbers become "Oyl v2.7", the third the last part of "Sirelle v1.1.42".
    const int32_t numbers[] = {2, 7, 42};
    std::memcpy(bytes.data(), numbers, 12);
    std::memcpy(bytes.data() + 12, "tidal", 5);
    // This text fills bytes 42 to 71, the end of the record, so only the field's width can stop
    // the reader after 30 characters.
    std::memset(bytes.data() + 42, 'z', 30); // no NUL in the field
    test::WriteBytes("Data/V001", bytes);
    const std::string text = VersionBoxText(ReadVersionRecord(), "2.26.5");
    EXPECT_EQ(text, "Sirelle v1.1.42, Thu Apr  6 12:09:10 2006    \n"
                    "Kivo v1.1, Sat Jun 10 23:02:02 2006    \n"
                    "Oyl v2.7 (tidal) " +
                        std::string(30, 'z') +
                        "   \n"
                        "MSC v14.00, DXSDK 9.6 168.0, DX v2.26.5    ");
}

} // namespace
} // namespace sirelle
