#include "data/settings.h"
#include "gfx/display.h"
#include "shell/startup.h"
#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace sirelle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

// Drives a whole run: `script` is called at every message peek with the
// number of peeks so far, and may queue messages. The window is closed at
// `closeAt` peeks.
struct GameRun {
    HeadlessPlatform p;
    std::function<void(uint64_t peek)> script;
    uint64_t closeAt = 5;

    GameRun() {
        p.quiet = true;
        p.onPeek = [this] {
            if (script) script(p.peeks);
            if (p.peeks == closeAt) p.Push({MsgKind::Destroy, 0, 0});
        };
    }
    int Go() { return RunGame(p, RunOptions{true, 7}); }

    bool Logged(const std::string& entry) const {
        return std::find(p.log.begin(), p.log.end(), entry) != p.log.end();
    }
    size_t IndexOf(const std::string& prefix) const {
        for (size_t i = 0; i < p.log.size(); ++i)
            if (p.log[i].rfind(prefix, 0) == 0) return i;
        return p.log.size();
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& e : p.log)
            if (e.rfind("MessageBox ", 0) == 0) out.push_back(e.substr(11));
        return out;
    }
};

class StartupTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    GameRun run;
};

TEST_F(StartupTest, StartsInOrderRunsTheTitleAndShutsDownSavingTheSettings) {
    EXPECT_EQ(run.Go(), 0);
    const std::vector<std::string> expected = {
        "InitVideo",
        "InitAudioBackend",
        "CreateGameWindow Sirelle",
        "SetClientPosition 100,100",
        "ShowGameWindow 0",
        "SetDisplayMode 0",
        "SetClientPosition 100,100",
        "ShowGameWindow 1",
        "OpenAudio",
        "InitMusic",
        "ShutdownMusic",
        "Shutdown",
    };
    // Audio closes before the music shuts down, as the release order has it.
    std::vector<std::string> log = run.p.log;
    log.erase(std::remove(log.begin(), log.end(), "CloseAudio"), log.end());
    EXPECT_EQ(log, expected);
    EXPECT_LT(run.IndexOf("CloseAudio"), run.IndexOf("ShutdownMusic"));
    EXPECT_TRUE(run.Boxes().empty());

    const auto file = ReadBytes("Settings/S001");
    ASSERT_EQ(file.size(), 682u);
    EXPECT_EQ(file[0], 0xA8);
    EXPECT_EQ(file[1], 0x02);
    EXPECT_GE(run.p.presents, 3u);
    EXPECT_EQ(QuitRequested, 1);
}

TEST_F(StartupTest, TitleFramesLastThirtyTwoMilliseconds) {
    run.closeAt = 11;
    EXPECT_EQ(run.Go(), 0);
    // The close arrives at the 11th message, whose frame still runs to its
    // end; the quit it posts is taken by the 12th. The virtual clock only
    // moves while a frame waits.
    EXPECT_EQ(run.p.presents, 11u);
    EXPECT_EQ(run.p.now, 11u * 32u);
}

TEST_F(StartupTest, StoredWindowPositionIsUsedFromTheStart) {
    SettingsLoad();
    Settings.windowLeft = 321;
    Settings.windowTop = -45;
    ASSERT_TRUE(SettingsSave());
    EXPECT_EQ(run.Go(), 0);
    EXPECT_LT(run.IndexOf("SetClientPosition 321,-45"), run.IndexOf("ShowGameWindow 1"));
}

TEST_F(StartupTest, NoAudioDeviceAndYesRunsSilentWithoutTryingMusic) {
    run.p.config.audioDevice = false;
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(NoSound, 1);
    EXPECT_EQ(NoMusic, 0);
    EXPECT_FALSE(run.Logged("InitMusic"));
    EXPECT_FALSE(run.Logged("CloseAudio"));
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0], "Warning: Failed to initialize DirectSound.\nYou may still play but "
                              "sound will be deactivated.\n\nRun anyway?");
    EXPECT_TRUE(fs::exists("Settings/S001"));
}

TEST_F(StartupTest, NoAudioBackendAsksTheLibraryQuestion) {
    run.p.config.audioBackend = false;
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(NoSound, 1);
    EXPECT_FALSE(run.Logged("OpenAudio"));
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0], "Warning: Failed to locate/load DirectSound.\nYou may still play but "
                              "sound will be deactivated.\n\nRun anyway?");
}

TEST_F(StartupTest, NoSoundfontAndYesRunsWithoutMusic) {
    run.p.config.music = false;
    EXPECT_EQ(run.Go(), 0);
    EXPECT_EQ(NoSound, 0);
    EXPECT_EQ(NoMusic, 1);
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0], "Warning: Failed to initialize DirectMusic.\nYou may still play but "
                              "music will be deactivated.\n\nRun anyway?");
    EXPECT_FALSE(run.Logged("ShutdownMusic"));
}

TEST_F(StartupTest, AnsweringNoEndsQuietlyWithoutSaving) {
    struct Case {
        const char* what;
        std::function<void(HeadlessPlatform::Config&)> breakIt;
    };
    const Case cases[] = {
        {"no audio back end", [](auto& c) { c.audioBackend = false; }},
        {"no audio device", [](auto& c) { c.audioDevice = false; }},
        {"no soundfont", [](auto& c) { c.music = false; }},
        {"coarse timer", [](auto& c) { c.timerMinPeriod = 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir fresh;
        GameRun r;
        c.breakIt(r.p.config);
        r.p.answer = [](auto&&...) { return BoxAnswer::No; };
        EXPECT_EQ(r.Go(), 0);
        EXPECT_FALSE(fs::exists("Settings"));
        EXPECT_EQ(r.p.presents, 0u);
        EXPECT_EQ(r.p.log.back(), "Shutdown");
    }
}

TEST_F(StartupTest, FailuresBeforeTheTitleEndWithAMessageAndCodeOne) {
    struct Case {
        const char* what;
        std::function<void(HeadlessPlatform::Config&)> breakIt;
        const char* box;
    };
    const Case cases[] = {
        {"no display", [](auto& c) { c.video = false; },
         "Fatal error: Failed to locate/load DirectDraw."},
        {"no window", [](auto& c) { c.window = false; },
         "Fatal error: A very unexpected error occured: 13-0"},
        {"16-bit desktop", [](auto& c) { c.desktopBytesPerPixel = 2; },
         "Sorry!: Unsupported bit depth. 32 bit colour only."},
        {"8-bit desktop", [](auto& c) { c.desktopBytesPerPixel = 1; },
         "Sorry!: Unsupported bit depth. 16 and 32 bit colour only."},
        {"window refuses its mode", [](auto& c) { c.displayModeResult = kDisplayModeFailed; },
         "Fatal error: An unexpected, probably graphics related, error occured: 01--3"},
        {"no renderer", [](auto& c) { c.displayModeResult = kPresenterFailed; },
         "Fatal error: An unexpected, probably graphics related, error occured: 04--4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir fresh;
        GameRun r;
        c.breakIt(r.p.config);
        EXPECT_EQ(r.Go(), 1);
        ASSERT_EQ(r.Boxes().size(), 1u);
        EXPECT_EQ(r.Boxes()[0], c.box);
        EXPECT_FALSE(fs::exists("Settings"));
        EXPECT_EQ(r.p.log.back(), "Shutdown");
        EXPECT_EQ(BackBuffer, nullptr);
    }
}

TEST_F(StartupTest, TwentyFourBitDesktopStarts) {
    run.p.config.desktopBytesPerPixel = 3;
    EXPECT_EQ(run.Go(), 0);
    EXPECT_TRUE(run.Boxes().empty());
}

TEST_F(StartupTest, FatalErrorSavesTheSettingsAndExitsWithOne) {
    SettingsLoad();
    Settings.cleanScore[1][0] = 424242;
    ASSERT_TRUE(SettingsSave());
    run.script = [](uint64_t peek) {
        if (peek == 3) FatalError("Failed to load B004.\nUnsupported format.\n");
    };
    EXPECT_EQ(run.Go(), 1);
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0], "Fatal error: Failed to load B004.\nUnsupported format.\n");
    EXPECT_EQ(run.p.log.back(), "Shutdown");
    EXPECT_EQ(run.p.presents, 2u);
    const auto file = ReadBytes("Settings/S001");
    ASSERT_EQ(file.size(), 682u);
    int32_t score;
    std::memcpy(&score, file.data() + 2 + 72 + 5 * 4, 4);
    EXPECT_EQ(score, 424242);
}

} // namespace
} // namespace sirelle
