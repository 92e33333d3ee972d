// The player's comfort beyond the rules: volumes and mute, keys and buttons
// of their choosing, read from Settings/sirelle.cfg and carried out by the
// platform.
#include "data/extra_settings.h"
#include "platform/common/clip_mixer.h"
#include "platform/common/key_names.h"
#include "platform/common/virtual_pointer.h"
#include "platform/headless/headless_platform.h"
#include "shell/startup.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace sirelle {
namespace {

namespace fs = std::filesystem;

// The folder is made first because an ofstream does not create one. The stream is a temporary, so
// it is flushed and closed at the end of its statement and the file is whole when a load follows.
// Binary mode keeps each "\n" as written.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, so a caller's search for a line in it fails
// instead of stopping the run.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest allows one stderr capture at a time, so f must not call Stderr itself.
template <typename F> std::string Stderr(F&& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// An unknown name fails the calling test but still takes its place in the list, so the result has
// as many entries as names were given.
std::vector<KeyCode> Keys(std::initializer_list<const char*> names) {
    std::vector<KeyCode> out;
    for (const char* n : names) {
        KeyCode k = kNoKey;
        EXPECT_TRUE(KeyFromName(n, k)) << n;
        out.push_back(k);
    }
    return out;
}

class ComfortSettingsTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
};

// Each new key: a good value read, a bad one said once with its default
// kept, and the default when the line is missing.
TEST_F(ComfortSettingsTest, NewKeysGoodBadAndMissing) {
    struct Case {
        const char* line;  // "" for a missing key
        bool bad;          // said on stderr
        const char* check; // what Extra then holds, as text (else the defaults)
    };
    // Puts the settings under test into one line of text, so a single comparison also notices a
    // setting that changed when another was meant to. Keep shows as a number: 0 for none, 1 for
    // best, 2 for all.
    auto state = [] {
        const PointerBindings& b = Extra.bindings;
        return "sound=" + std::to_string(Extra.soundVolume) +
               " music=" + std::to_string(Extra.musicVolume) +
               " muted=" + std::to_string(Extra.muted) +
               " pause=" + std::to_string(Extra.pauseUnfocused) +
               " keep=" + std::to_string(Extra.keepRecordings) +
               " up=" + KeyListText(b.keys[size_t(PointerAction::Up)]) +
               " click=" + KeyListText(b.keys[size_t(PointerAction::LeftButton)]) +
               " padleft=" + PadListText(b.padLeftButton) +
               " padright=" + PadListText(b.padRightButton);
    };
    // Spelled out here instead of taken from a load, so a changed default fails the test.
    const std::string defaults = "sound=100 music=100 muted=0 pause=0 keep=1 up=Up, W "
                                 "click=Space, Return, Keypad Enter padleft=a, start padright=b";
    // Names are matched without regard to case and come back in their listed spelling: "keypad 8"
    // is read and shown as "Keypad 8".
    const Case cases[] = {
        {"", false, ""},
        {"sound_volume = 40", false, "sound=40"},
        {"sound_volume = 0", false, "sound=0"},
        {"sound_volume = 101", true, ""},
        {"sound_volume = loud", true, ""},
        {"music_volume = 75", false, "music=75"},
        {"music_volume = -1", true, ""},
        {"muted = 1", false, "muted=1"},
        {"muted = yes", true, ""},
        {"pause_unfocused = 1", false, "pause=1"},
        {"pause_unfocused = 2", true, ""},
        {"keep_recordings = all", false, "keep=2"},
        {"keep_recordings = none", false, "keep=0"},
        {"keep_recordings = some", true, ""},
        {"key_up = I, keypad 8", false, "up=I, Keypad 8"},
        {"key_up = comma", false, "up=Comma"},
        {"key_up = Hyper", true, ""},              // no such key
        {"key_up = I,, K", true, ""},              // an empty name
        {"key_up = F1", true, ""},                 // the help
        {"key_up = I, F11", true, ""},             // full screen: the whole line refused
        {"key_left_button = Left Alt", true, ""},  // Alt+Enter's
        {"key_left_button = left ctrl", true, ""}, // Ctrl+M's, the zoom keys'
        {"key_left_button = Right Shift", false, "click=Right Shift"},
        {"pad_left_button = y, rightshoulder", false, "padleft=y, rightshoulder"},
        {"pad_right_button = back", true, ""}, // the help
        {"pad_right_button = z", true, ""},
    };
    for (const Case& c : cases) {
        // The previous case's file must go, or the case with an empty line would read it instead
        // of finding no file.
        fs::remove(kExtraSettingsPath);
        if (*c.line) WriteText(kExtraSettingsPath, std::string(c.line) + "\n");
        // Extra is shared by all the cases, so each load has to start again from the defaults.
        // After "music_volume = 75", the refused "music_volume = -1" must give 100, not the 75
        // left from before.
        const std::string err = Stderr([] { ExtraSettingsLoad(); });
        // The key is the text up to the first space, "key_up" for "key_up = I,, K".
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find(' '));
        if (c.bad) {
            EXPECT_NE(err.find(key + " = "), std::string::npos) << c.line << ": " << err;
            // Searches again from one character past the first hit. If there was no first hit,
            // npos + 1 wraps to 0 and the search covers the whole text, again finding nothing.
            EXPECT_EQ(err.find(key + " = ", err.find(key + " = ") + 1), std::string::npos)
                << c.line << " said twice";
        } else {
            EXPECT_EQ(err, "") << c.line;
        }
        // A refused line leaves every setting at its default.
        if (c.bad || !*c.check)
            EXPECT_EQ(state(), defaults) << c.line;
        else
            EXPECT_NE(state().find(c.check), std::string::npos) << c.line << ": " << state();
    }
}

TEST_F(ComfortSettingsTest, ANewFileListsTheBindingsAndReadsThemBack) {
    // With no file yet, this load puts the defaults into the global Extra, which the save then
    // writes out.
    ExtraSettingsLoad();
    ASSERT_TRUE(ExtraSettingsSave());
    const std::string text = ReadText(kExtraSettingsPath);
    for (const char* line :
         {"sound_volume = 100\n", "music_volume = 100\n", "keep_recordings = best\n",
          "key_up = Up, W\n", "key_right_button = Right Ctrl, X\n", "pad_left_button = a, start\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // A silent second load shows that the reader accepts every name and value the save wrote.
    const std::string err = Stderr([] { ExtraSettingsLoad(); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(Extra.bindings.keys[size_t(PointerAction::Down)], Keys({"Down", "S"}));
}

// --- The mix at a volume -----------------------------------------------------------

TEST(ClipMixerGain, TheVolumeScalesTheSumBeforeItIsClipped) {
    ClipMixer m;
    const std::vector<int16_t> loud(4, 30000), soft(4, 1000);
    const int a = m.Load(loud.data(), loud.size());
    const int b = m.Load(soft.data(), soft.size());
    struct Case {
        double gain;
        int16_t want;
    };
    // The sum is 30000 + 1000 = 31000, and half of it is 15500. A gain of 2.0 gives 31000 too, so
    // gains above 1 count as 1: a doubled sum would have been clipped at 32767 instead.
    for (const Case c : {Case{1.0, 31000}, Case{0.5, 15500}, Case{0.0, 0}, Case{2.0, 31000}}) {
        m.SetGain(c.gain);
        m.Play(a);
        m.Play(b);
        int16_t out[4] = {};
        // Both clips are four samples long, so this uses them up and the next round starts with
        // nothing still playing.
        m.Mix(out, 4);
        EXPECT_EQ(out[0], c.want) << c.gain;
    }
    // Two loud clips at half volume: the sum is halved, not clipped first.
    m.SetGain(0.5);
    const int c2 = m.Load(loud.data(), loud.size());
    m.Play(a);
    m.Play(c2);
    int16_t out[4] = {};
    m.Mix(out, 4);
    // 30000 + 30000 = 60000, halved to 30000. Clipping first would have left about 16383.
    EXPECT_EQ(out[0], 30000);
}

// --- Through a whole run -------------------------------------------------------------

struct Session {
    HeadlessPlatform p;
    RunOptions options;
    std::function<void()> onPeek;
    // The peek at which the window is closed. It must lie beyond the last peek a test acts on.
    uint64_t closeAt = 40;
    Session() {
        p.quiet = true;
        p.onPeek = [this] {
            // The test's step runs before the close is pushed. The check is needed because calling
            // an empty std::function throws.
            if (onPeek) onPeek();
            if (p.peeks == closeAt) p.Push({MsgKind::Destroy, 0, 0});
        };
        options.seedGiven = true;
        options.dataFolder = SIRELLE_DATA_DIR;
    }
    int Go() { return RunGame(p, options); }
};

class ComfortRunTest : public ::testing::Test {
  protected:
    test::ScratchDir dir;
};

TEST_F(ComfortRunTest, VolumesReachThePlatformAndCtrlMIsRemembered) {
    WriteText(kExtraSettingsPath, "sound_volume = 30\nmusic_volume = 80\n");
    {
        Session run;
        // No gain is negative, so these values fail the checks below if peek 10 never comes.
        double soundDuring = -1, musicDuring = -1;
        run.onPeek = [&] {
            if (run.p.peeks == 10) {
                soundDuring = run.p.soundGain;
                musicDuring = run.p.musicGain;
                run.p.ToggleMute(); // Ctrl+M
            }
        };
        ASSERT_EQ(run.Go(), 0);
        EXPECT_DOUBLE_EQ(soundDuring, 0.3);
        EXPECT_DOUBLE_EQ(musicDuring, 0.8);
        EXPECT_EQ(run.p.soundGain, 0.0);
        EXPECT_EQ(run.p.musicGain, 0.0);
    }
    const std::string text = ReadText(kExtraSettingsPath);
    EXPECT_NE(text.find("muted = 1"), std::string::npos) << text;
    // The level is saved beside the mute, not as the 0 that was sounding, which is what lets the
    // next run return to 0.3.
    EXPECT_NE(text.find("sound_volume = 30"), std::string::npos) << text;
    {
        // The next start is muted; Ctrl+M again brings the levels back.
        Session run;
        bool mutedAtStart = false;
        run.onPeek = [&] {
            if (run.p.peeks == 10) {
                // Taken before the toggle, so it shows the state the file brought in.
                mutedAtStart = run.p.Muted() && run.p.soundGain == 0.0;
                run.p.ToggleMute();
            }
        };
        ASSERT_EQ(run.Go(), 0);
        EXPECT_TRUE(mutedAtStart);
        EXPECT_DOUBLE_EQ(run.p.soundGain, 0.3);
        EXPECT_DOUBLE_EQ(run.p.musicGain, 0.8);
    }
    EXPECT_NE(ReadText(kExtraSettingsPath).find("muted = 0"), std::string::npos);
}

// A rebound key moves the pointer; the key it replaced no longer does.
TEST_F(ComfortRunTest, AReboundKeyMovesThePointerAndTheOldOneNoLonger) {
    // A line replaces the action's whole key list, so naming only L takes the right arrow away.
    WriteText(kExtraSettingsPath, "key_right = L\nkey_left_button = K\n");
    Session run;
    KeyCode l = kNoKey, k = kNoKey, right = kNoKey;
    ASSERT_TRUE(KeyFromName("L", l) && KeyFromName("K", k) && KeyFromName("Right", right));
    std::vector<Message> seen;
    int rightMoved = -1, lMoved = -1;
    // The default of 40 would end the run before L and K are pressed.
    run.closeAt = 120;
    int startX = 0;
    // Right is held from peek 20 to 50 and L from 50 to 80, then K goes down. Each distance is
    // measured from a fresh startX, so movement under one key is not counted for the other.
    run.onPeek = [&] {
        HeadlessPlatform& p = run.p;
        if (p.peeks == 20) {
            startX = p.pointer.X();
            p.PressKey(right, true);
        }
        if (p.peeks == 50) {
            p.PressKey(right, false);
            rightMoved = p.pointer.X() - startX;
            startX = p.pointer.X();
            p.PressKey(l, true);
        }
        if (p.peeks == 80) {
            p.PressKey(l, false);
            lMoved = p.pointer.X() - startX;
            p.PressKey(k, true);
        }
        // Clearing comes before the push_back below, so a message reported at peek 81 itself is
        // kept while those gathered earlier are dropped. A LeftDown found afterwards was therefore
        // seen after K went down.
        if (p.peeks == 81) seen.clear();
        if (p.lastPeekTook) seen.push_back(p.lastTaken);
    };
    ASSERT_EQ(run.Go(), 0);
    // Exactly 0 is wanted: the starting -1 would mean that peek 50 was never reached.
    EXPECT_EQ(rightMoved, 0) << "the arrow no longer steers";
    EXPECT_GT(lMoved, 20) << "L steers right now";
    bool clicked = false;
    for (const Message& m : seen) clicked = clicked || m.kind == MsgKind::LeftDown;
    EXPECT_TRUE(clicked) << "K is the left button";
}

} // namespace
} // namespace sirelle
