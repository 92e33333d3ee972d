/*
 * Runs the whole game through RunGame on a headless platform and checks start-up, the title and
 * shutdown from what the platform recorded. Each test breaks a device, stores settings or writes
 * an archive first, then lets GameRun play the run to its end. The evidence is the platform's call
 * log, its count of presented frames, the exit code, the files left on disk and the game's
 * globals. Setup has to come before Go(), because start-up takes in the configuration, the
 * settings file and the archive. State that shutdown releases can only be inspected from a script
 * while the run is still going.
 */
#include "audio/music.h"
#include "audio/sound.h"
#include "data/menu_maps.h"
#include "data/pack.h"
#include "data/settings.h"
#include "gfx/display.h"
#include "pack_writer.h"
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
    // Read afresh at every peek, so a test may change it after construction, as long as it does so
    // before Go().
    uint64_t closeAt = 5;

    // The callback captures `this`, so a copied or moved GameRun would still call into the old
    // object; build each one in place. The script runs before the close check, so a message it
    // pushes at peek `closeAt` goes in ahead of Destroy. Testing for equality pushes Destroy once
    // instead of at every later peek.
    GameRun() {
        p.quiet = true;
        p.onPeek = [this] {
            if (script) script(p.peeks);
            if (p.peeks == closeAt) p.Push({MsgKind::Destroy, 0, 0});
        };
    }
    // The seed is fixed so that every run starts from the same one. The result is the exit code of
    // RunGame.
    int Go() {
        RunOptions options;
        options.seedGiven = true;
        options.seed = 7;
        return RunGame(p, options);
    }

    // Matches the whole entry, arguments included; use IndexOf when only the start is known.
    bool Logged(const std::string& entry) const {
        return std::find(p.log.begin(), p.log.end(), entry) != p.log.end();
    }
    // Returns the first entry starting with `prefix`, or the log size when there is none. In
    // EXPECT_LT(IndexOf(a), IndexOf(b)) a missing `a` therefore fails, while a missing `b` counts
    // as coming last.
    size_t IndexOf(const std::string& prefix) const {
        for (size_t i = 0; i < p.log.size(); ++i)
            if (p.log[i].rfind(prefix, 0) == 0) return i;
        return p.log.size();
    }
    // Collects the message boxes in the order shown. The 11 characters cut off are "MessageBox"
    // and its space, which leaves the title and text.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& e : p.log)
            if (e.rfind("MessageBox ", 0) == 0) out.push_back(e.substr(11));
        return out;
    }
};

// Runs in a folder whose archive holds only the menu maps: no pictures, no
// sounds, no music.
class StartupTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so the scratch folder already exists when the
    // archive is written.
    StartupTest() { test::WriteMenuMapsArchive(); }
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
        "SetWindowSize 800x600",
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
    // CloseAudio is taken out of the copy so that the rest can be compared exactly; its place is
    // checked on the full log below, which also fails if it was never logged.
    log.erase(std::remove(log.begin(), log.end(), "CloseAudio"), log.end());
    EXPECT_EQ(log, expected);
    EXPECT_LT(run.IndexOf("CloseAudio"), run.IndexOf("ShutdownMusic"));
    EXPECT_TRUE(run.Boxes().empty());

    const auto file = ReadBytes("Settings/S001");
    // The size must be asserted before the bytes are indexed. Read low byte first, the two bytes
    // give 0x02A8 = 680, which is the 682 bytes of the file less these two.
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
    // 11 frames of 32 ms put the clock at 352.
    EXPECT_EQ(run.p.now, 11u * 32u);
}

TEST_F(StartupTest, StoredWindowPositionIsUsedFromTheStart) {
    // Loading first fills the other fields, so the save writes a complete set with just these two
    // changed. The negative top checks that the sign survives the trip through the file.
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
    // Stays 0 because music is never tried without sound: the flag records a failed attempt, and
    // InitMusic is not reached.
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
    // A missing back end is noticed before any device is opened, unlike the case above, where
    // opening the device is what fails. The two differ in their wording too.
    EXPECT_FALSE(run.Logged("OpenAudio"));
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0], "Warning: Failed to locate/load DirectSound.\nYou may still play but "
                              "sound will be deactivated.\n\nRun anyway?");
}

// Only music is lost here: NoSound stays 0. Music that never came up is not shut down either.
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

// Declining a warning is a normal exit, so the code is 0, but the run ends before the first frame
// and writes no settings. The platform is still shut down last.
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
        // A new folder for each case keeps files of an earlier one from deciding the check for
        // "Settings".
        test::ScratchDir fresh;
        GameRun r;
        c.breakIt(r.p.config);
        // The generic lambda accepts whatever arguments the question is asked with, since the
        // answer does not depend on them.
        r.p.answer = [](auto&&...) { return BoxAnswer::No; };
        EXPECT_EQ(r.Go(), 0);
        EXPECT_FALSE(fs::exists("Settings"));
        EXPECT_EQ(r.p.presents, 0u);
        EXPECT_EQ(r.p.log.back(), "Shutdown");
    }
}

// Unlike a declined warning, these give code 1 and a single box with no question. They too leave
// no settings behind, and the back buffer must be null afterwards.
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
        // ASSERT, since indexing an empty list would be undefined; it leaves the whole test, so
        // later cases are then not run.
        ASSERT_EQ(r.Boxes().size(), 1u);
        EXPECT_EQ(r.Boxes()[0], c.box);
        EXPECT_FALSE(fs::exists("Settings"));
        EXPECT_EQ(r.p.log.back(), "Shutdown");
        EXPECT_EQ(BackBuffer, nullptr);
    }
}

// Three bytes per pixel is accepted without a box, although the refusals above speak of 16 and 32
// bit only.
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
        // Raised inside the third peek, before that peek's frame is shown, which is why two frames
        // are counted below.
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
    // cleanScore[1][0] comes five 4-byte scores after the start of the table, so it sits at 2 + 72
    // + 20 = 94. That offset is not a multiple of 4, so the value is copied out instead of read
    // through a pointer.
    std::memcpy(&score, file.data() + 2 + 72 + 5 * 4, 4);
    EXPECT_EQ(score, 424242);
}

// A run with a whole archive: everything start-up reads from it arrives, the
// title plays its piece, and shutdown hands every archive buffer back.
TEST_F(StartupTest, StartUpReadsTheArchiveAndShutdownHandsItBack) {
    std::vector<pack::Source> entries;
    const std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                                      96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
    entries.push_back({"D001", smf, true});
    entries.push_back({"D002", smf, false});
    for (int i = 1; i <= 15; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "A%03d", i);
        // Effect 4 is damaged; the others hold i samples of value i.
        std::vector<uint8_t> wav;
        auto put = [&](const char* text) { wav.insert(wav.end(), text, text + 4); };
        put("RIFF");
        // The RIFF size leaves out its own 8-byte header: 4 for the form type, 24 for the format
        // chunk, 8 for the data header, then the samples. For i = 3 that is 36 + 6 = 42.
        pack::PutU32(wav, uint32_t(36 + 2 * i));
        // Only the form type is wrong; the sizes still agree, so the effect is refused for what it
        // claims to be.
        put(i == 4 ? "AVI " : "WAVE");
        put("fmt ");
        pack::PutU32(wav, 16);
        const uint8_t format[16] = {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x22, 0x56, 0, 0, 2, 0, 16, 0};
        wav.insert(wav.end(), format, format + 16);
        put("data");
        pack::PutU32(wav, uint32_t(2 * i));
        // Each sample is 16 bits, low byte first, so the pair {i, 0} has the value i.
        for (int k = 0; k < i; ++k) wav.insert(wav.end(), {uint8_t(i), 0});
        entries.push_back({name, wav, true});
    }
    std::vector<uint8_t> hitMap(kHitMapBytes, 0);
    // A single non-zero byte in a zeroed map tells loaded data from a blank buffer; the mask below
    // uses the same trick.
    hitMap[400 * 600 + 300] = 0x21;
    entries.push_back({"C001", hitMap, true});
    std::vector<uint8_t> mask(kButtonMaskBytes, 0);
    mask[99] = 1;
    entries.push_back({"C002", mask, true});
    entries.push_back(
        {"B001", test::MakeBmp({2, 2, 24}, [](int, int) { return 0x0A0B0Cu; }), true});
    fs::create_directories("Data");
    // Replaces the archive the fixture wrote, so the menu maps have to be among these entries as
    // well.
    ASSERT_TRUE(pack::Write("Data/D001", entries));

    // Set by the script, so the test fails if the run never reaches peek 2 and the checks inside
    // are skipped.
    bool checked = false;
    run.script = [&](uint64_t peek) {
        if (peek != 2) return;
        checked = true;
        EXPECT_EQ(MusicHandles[0], 0);
        EXPECT_EQ(MusicHandles[1], 1);
        EXPECT_EQ(CurrentMusic, MusicHandles[0]); // the title's piece
        EXPECT_EQ(run.p.piecePlaying, GetMusicSlot(MusicHandles[0]).piece);
        // A failed effect gets -1 and uses up no slot, so the numbering closes up behind it:
        // effect 5 gets handle 3 and effect 15 gets 13.
        const int expected[15] = {0, 1, 2, -1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        for (int i = 0; i < 15; ++i) EXPECT_EQ(SoundHandles[i], expected[i]) << i;
        const SoundSlot& fifteenth = GetSoundSlot(SoundHandles[14]);
        // Parentheses matter: this is 15 samples of value 15, whereas braces would make a list of
        // two.
        EXPECT_EQ(run.p.clips.at(fifteenth.clip), std::vector<int16_t>(15, 15));
        EXPECT_EQ(HitMap[400 * 600 + 300], 0x21);
        EXPECT_EQ(ButtonMask[99], 1);
        EXPECT_EQ(SheetB1->At(1, 1), 0x0A0B0Cu);
        // The buffers of the effects, maps and picture have been given back by now; D001 and D002
        // stay until shutdown.
        EXPECT_EQ(PackBufferCount(), 2); // only the music is kept
    };
    EXPECT_EQ(run.Go(), 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(PackIsOpen());
    EXPECT_EQ(PackBufferCount(), 0);
    EXPECT_TRUE(run.p.clips.empty());
    EXPECT_TRUE(run.p.pieces.empty());
}

// An archive with only the menu maps still runs: no sounds, no music, blank
// sheets.
TEST_F(StartupTest, AnArchiveWithoutPicturesSoundsOrMusicRuns) {
    EXPECT_EQ(run.Go(), 0);
    EXPECT_TRUE(run.Boxes().empty());
    for (int h : SoundHandles) EXPECT_EQ(h, -1);
    EXPECT_EQ(MusicHandles[0], -1);
    EXPECT_EQ(HitMap[0], 0);
}

// The pictures are read ahead while the devices come up, but a damaged one
// still stops the game where the sheets are loaded with it: the game's
// pictures when the display is built (before the sound starts), the title's
// when the title screen is set up (after it).
TEST_F(StartupTest, ADamagedPictureStopsTheGameWhereItsSheetsAreLoaded) {
    struct Case {
        const char* picture;
        bool beforeAudio;
    };
    // The cases share the fixture's folder, and each overwrites the archive. B001 is a good 24-bit
    // picture, so the 8-bit one is the only one that can be refused.
    for (const Case& c : {Case{"B002", true}, Case{"B009", true}, Case{"B003", false}}) {
        GameRun one;
        std::vector<pack::Source> entries = {
            {"C001", std::vector<uint8_t>(kHitMapBytes, 0), true},
            {"C002", std::vector<uint8_t>(kButtonMaskBytes, 0), true},
            {"B001", test::MakeBmp({2, 2, 24}), true},
            {c.picture, test::MakeBmp({2, 2, 8}), true},
        };
        ASSERT_TRUE(pack::Write("Data/D001", entries));
        EXPECT_EQ(one.Go(), 1) << c.picture;
        ASSERT_EQ(one.Boxes().size(), 1u) << c.picture;
        EXPECT_EQ(one.Boxes()[0], std::string("Fatal error: Failed to load ") + c.picture +
                                      ".\nUnsupported format.\n");
        // If OpenAudio was never logged its index is the log size, so a box shown before the sound
        // starts still compares as earlier.
        EXPECT_EQ(one.IndexOf("MessageBox") < one.IndexOf("OpenAudio"), c.beforeAudio) << c.picture;
        EXPECT_EQ(one.p.presents, 0u) << c.picture;
        EXPECT_FALSE(PackIsOpen());
    }
}

// Without its menu maps the game could not be played: a missing archive, a
// missing entry or a short one ends it with a message naming the entry.
TEST_F(StartupTest, AMissingOrShortMenuMapIsAFatalErrorNamingTheEntry) {
    struct Case {
        const char* what;
        bool archive;
        size_t hitMapBytes, maskBytes;
        const char* message;
    };
    const Case cases[] = {
        {"no archive", false, 0, 0, "Failed to read entry C001 from the game data."},
        {"no mask", true, kHitMapBytes, 0, "Failed to read entry C002 from the game data."},
        {"short map", true, kHitMapBytes - 1, kButtonMaskBytes,
         "Entry C001 of the game data is too short."},
        {"short mask", true, kHitMapBytes, 52, "Entry C002 of the game data is too short."},
    };
    for (const Case& c : cases) {
        // The fixture and each earlier case leave an archive behind, which would spoil the case
        // that needs none.
        fs::remove("Data/D001");
        if (c.archive) {
            std::vector<pack::Source> entries = {
                {"C001", std::vector<uint8_t>(c.hitMapBytes, 0), true}};
            // Zero means the entry is left out altogether, which gives a different message from
            // one that is present but short.
            if (c.maskBytes)
                entries.push_back({"C002", std::vector<uint8_t>(c.maskBytes, 0), true});
            ASSERT_TRUE(pack::Write("Data/D001", entries));
        }
        GameRun failing;
        EXPECT_EQ(failing.Go(), 1) << c.what;
        // Comparing the whole list also checks that there is just one box. With no archive at all,
        // C001 is the entry named, not C002.
        EXPECT_EQ(failing.Boxes(),
                  std::vector<std::string>{"Fatal error: " + std::string(c.message)})
            << c.what;
        EXPECT_EQ(failing.p.presents, 0u) << c.what;
        EXPECT_TRUE(fs::exists("Settings/S001")) << c.what; // the orderly way out
    }
}

} // namespace
} // namespace sirelle
