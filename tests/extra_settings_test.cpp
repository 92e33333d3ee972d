// Settings/sirelle.cfg: the key = value store under it, the game's keys,
// music repeat through a whole run, and the command line that goes over them.
#include "data/config_file.h"
#include "data/extra_settings.h"
#include "data/settings.h"
#include "platform/headless/headless_platform.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sirelle {
namespace {

namespace fs = std::filesystem;

// Makes the parent folder first, because an ofstream does not create folders and would fail
// without a word. An existing file is cut to nothing and rewritten. The stream is a temporary, so
// it is flushed and closed before the function returns, and a Load or stat right after sees the
// whole text.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// alike here. Tests that care about the difference ask fs::exists. Binary mode keeps the bytes as
// they are, NULs included, which the comparisons with the .unread files depend on.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a call wrote on stderr.
template <typename F> std::string Stderr(F&& f) {
    // googletest allows one stderr capture at a time, so f must not call Stderr or CaptureStderr
    // itself. An ASSERT inside f leaves only f and not the test, so callers use EXPECT in there or
    // carry a status out and assert on it afterwards.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

class ConfigFileTest : public ::testing::Test {
  protected:
    // googletest builds a new fixture object for each TEST_F, so every test gets a ScratchDir of
    // its own and no settings file is handed from one test to the next.
    test::ScratchDir dir;
};

// Loads a file with uneven spacing, a comment behind a value, an unknown key and a line without an
// equals sign, and checks that a save alters the changed line alone.
TEST_F(ConfigFileTest, KeepsCommentsUnknownKeysAndSpacingThroughARoundTrip) {
    const std::string text = "# my settings\n"
                             "\n"
                             "window_width=1024   # a comment after the value\n"
                             "future_key = something new\n"
                             "not a setting at all\n"
                             "  scale_mode   =   integer\n";
    WriteText("Settings/sirelle.cfg", text);
    ConfigFile f;
    ASSERT_EQ(f.Load("Settings/sirelle.cfg"), ConfigFile::LoadResult::Read);
    // Get returns a pointer that is null for a key the file lacks, so this stops the test before
    // the dereference below. The value ends before the trailing comment and its spaces: "1024",
    // not the rest of the line.
    ASSERT_NE(f.Get("window_width"), nullptr);
    EXPECT_EQ(*f.Get("window_width"), "1024");
    EXPECT_EQ(*f.Get("scale_mode"), "integer");
    EXPECT_EQ(*f.Get("future_key"), "something new");
    EXPECT_EQ(f.Get("filter"), nullptr);
    EXPECT_EQ(f.Text(), text) << "read and written back unchanged";

    f.Set("scale_mode", "integer"); // unchanged: the player's spacing stays
    // A changed value has its line written anew in the standard form: "window_width=1024   # ..."
    // becomes "window_width = 1600  # ...", with the comment kept two spaces behind the value.
    f.Set("window_width", "1600");
    // A key that is not in the file yet is added as a new line at the end.
    f.Set("filter", "linear");
    ASSERT_TRUE(f.Save("Settings/sirelle.cfg"));
    EXPECT_EQ(ReadText("Settings/sirelle.cfg"), "# my settings\n"
                                                "\n"
                                                "window_width = 1600  # a comment after the value\n"
                                                "future_key = something new\n"
                                                "not a setting at all\n"
                                                "  scale_mode   =   integer\n"
                                                "filter = linear\n");
    // Save goes through this temporary name, and after a successful save nothing may be left under
    // it.
    EXPECT_FALSE(fs::exists("Settings/sirelle.cfg.tmp"));
}

TEST_F(ConfigFileTest, TheLastOfRepeatedKeysCounts) {
    ConfigFile f;
    f.Parse("a = 1\nb = 2\na = 3\n");
    EXPECT_EQ(*f.Get("a"), "3");
    // Set must change the same line that Get reads, the last one. Were the first "a" changed
    // instead, the later "a = 3" would still win at the next load and the new value would be lost.
    f.Set("a", "4");
    EXPECT_EQ(f.Text(), "a = 1\nb = 2\na = 4\n");
}

TEST_F(ConfigFileTest, SaveCreatesTheFolderAndReplacesTheFileWhole) {
    ConfigFile f;
    // A missing file is a result of its own, apart from Unreadable. The ConfigFile stays usable
    // after it, and Save has to create the Settings folder, as nothing here has made it.
    EXPECT_EQ(f.Load("Settings/sirelle.cfg"), ConfigFile::LoadResult::Missing);
    f.Set("k", "v");
    ASSERT_TRUE(f.Save("Settings/sirelle.cfg"));
    EXPECT_EQ(ReadText("Settings/sirelle.cfg"), "k = v\n");

    // The new file replaces the old one by a rename: a reader holding the
    // old file still sees it whole.
    std::ifstream old("Settings/sirelle.cfg", std::ios::binary);
    // The inode number tells a replaced file from one rewritten in place. The stream opened above
    // keeps the old inode in use, so the file system cannot give its number to the new file and
    // make the two look the same.
    struct stat before {};
    ASSERT_EQ(::stat("Settings/sirelle.cfg", &before), 0);
    f.Set("k", "w");
    ASSERT_TRUE(f.Save("Settings/sirelle.cfg"));
    struct stat after {};
    ASSERT_EQ(::stat("Settings/sirelle.cfg", &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file, not the old one rewritten";
    // Nothing has been read through the old stream until now, so this text comes from the replaced
    // file after its name has passed to the new one.
    std::stringstream s;
    s << old.rdbuf();
    EXPECT_EQ(s.str(), "k = v\n");
    EXPECT_EQ(ReadText("Settings/sirelle.cfg"), "k = w\n");
}

TEST_F(ConfigFileTest, AFailedSaveLeavesTheOldFile) {
    WriteText("Settings/sirelle.cfg", "k = v\n");
    ConfigFile f;
    f.Load("Settings/sirelle.cfg");
    f.Set("k", "w");
    // The temporary file cannot be made: a folder is in its way.
    fs::create_directory("Settings/sirelle.cfg.tmp");
    // With something inside, the folder cannot be taken away by a plain remove or replaced by a
    // rename, so the obstacle holds whichever way Save might try to clear it.
    fs::create_directory("Settings/sirelle.cfg.tmp/x");
    std::string err = Stderr([&] { EXPECT_FALSE(f.Save("Settings/sirelle.cfg")); });
    EXPECT_NE(err.find("cannot save the settings to Settings/sirelle.cfg"), std::string::npos)
        << err;
    // The failed save must not have touched the real file: it holds the value from before Set, not
    // "w".
    EXPECT_EQ(ReadText("Settings/sirelle.cfg"), "k = v\n");
}

TEST_F(ConfigFileTest, UnreadableFilesGiveNothingAndAreKeptAside) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // The length is given because the string would otherwise end at the first NUL: 19 characters
    // of setting, a newline and three further bytes make 23. Change the text and the count must
    // change with it.
    const std::string binary("window_width = 1600\n\0\x01\x02", 23);
    // The contents differ but the outcome must be the same. The large file is a single run of '#',
    // which would be a harmless comment line if it were short, so its size alone is what makes it
    // unreadable.
    const Case cases[] = {
        {"binary", [&] { WriteText("Settings/sirelle.cfg", binary); }},
        {"too large", [] { WriteText("Settings/sirelle.cfg", std::string(100000, '#')); }},
        {"a folder", [] { fs::create_directories("Settings/sirelle.cfg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the .unread copy of the case before as well. Otherwise the check that the old
        // file was kept aside could pass on a leftover.
        fs::remove_all("Settings");
        c.make();
        ConfigFile f;
        EXPECT_EQ(f.Load("Settings/sirelle.cfg"), ConfigFile::LoadResult::Unreadable);
        // The binary case begins with a well-formed window_width line, yet no key may come out of
        // it: an unreadable file is refused whole, not read up to the bad byte.
        EXPECT_EQ(f.Get("window_width"), nullptr);
        f.Set("window_width", "800");
        ASSERT_TRUE(f.Save("Settings/sirelle.cfg"));
        EXPECT_EQ(ReadText("Settings/sirelle.cfg"), "window_width = 800\n");
        EXPECT_TRUE(fs::exists("Settings/sirelle.cfg.unread")) << "the old file is kept aside";
        // The other two cases are checked for existence only, and the folder has no text to
        // compare.
        if (std::string(c.what) == "binary") {
            EXPECT_EQ(ReadText("Settings/sirelle.cfg.unread"), binary);
        }
        // Only once: the next save just replaces the file it wrote.
        f.Set("window_width", "900");
        ASSERT_TRUE(f.Save("Settings/sirelle.cfg"));
        EXPECT_TRUE(fs::exists("Settings/sirelle.cfg.unread"));
    }
}

// --- The game's keys ------------------------------------------------------------

class ExtraSettingsTest : public ::testing::Test {
  protected:
    // The folder is new for each test but Extra is a global that outlives the fixture, so each
    // test calls ExtraSettingsLoad before it looks at the values.
    test::ScratchDir dir;
};

TEST_F(ExtraSettingsTest, AMissingFileGivesTheDefaultsAndANewDocumentedFile) {
    ExtraSettingsLoad();
    EXPECT_EQ(Extra.windowWidth, 800);
    EXPECT_EQ(Extra.windowHeight, 600);
    EXPECT_EQ(ExtraScaleMode(Extra), ScaleMode::Fit);
    EXPECT_EQ(ExtraScaleFilter(Extra), ScaleFilter::Auto);
    EXPECT_EQ(Extra.musicRepeat, 0);
    ASSERT_TRUE(ExtraSettingsSave());
    const std::string text = ReadText(kExtraSettingsPath);
    for (const char* line : {"window_width = 800\n", "window_height = 600\n", "scale_mode = fit\n",
                             "music_repeat = 0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // An unset filter is written as a commented line that lists the choices. It therefore reads
    // back as unset, which is Auto, and not as a value the player chose.
    EXPECT_NE(text.find("#filter = nearest|linear"), std::string::npos) << text;

    // Read back, the same settings.
    Extra = ExtraSettings{};
    // A width that is neither the default nor in the file. If the load left Extra alone, the 800
    // expected below would not appear.
    Extra.windowWidth = 1;
    ExtraSettingsLoad();
    EXPECT_EQ(Extra.windowWidth, 800);
    EXPECT_EQ(ExtraScaleFilter(Extra), ScaleFilter::Auto);
}

TEST_F(ExtraSettingsTest, ReadsEveryKeyAndWritesOnlyWhatChanged) {
    const std::string text = "# mine\n"
                             "window_width = 1600\n"
                             "window_height=1200\n"
                             "scale_mode = integer\n"
                             "filter = linear\n"
                             "music_repeat = 1\n"
                             "future_key = 3\n";
    WriteText(kExtraSettingsPath, text);
    ExtraSettingsLoad();
    EXPECT_EQ(Extra.windowWidth, 1600);
    EXPECT_EQ(Extra.windowHeight, 1200);
    EXPECT_EQ(ExtraScaleMode(Extra), ScaleMode::Integer);
    EXPECT_EQ(ExtraScaleFilter(Extra), ScaleFilter::Linear);
    EXPECT_EQ(Extra.musicRepeat, 1);

    // A save that writes puts a new file in place by a rename and so changes the inode. The same
    // number before and after shows that no write took place, which equal text alone would not.
    struct stat before {};
    ASSERT_EQ(::stat(kExtraSettingsPath, &before), 0);
    ASSERT_TRUE(ExtraSettingsSave());
    struct stat after {};
    ASSERT_EQ(::stat(kExtraSettingsPath, &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "nothing changed, nothing written";
    EXPECT_EQ(ReadText(kExtraSettingsPath), text);

    Extra.windowWidth = 2000;
    // Extra holds the mode as an int, while the file holds its name, so the save has to turn this
    // into "stretch". The height line keeps its tight "window_height=1200" because its value did
    // not change.
    Extra.scaleMode = int(ScaleMode::Stretch);
    ASSERT_TRUE(ExtraSettingsSave());
    EXPECT_EQ(ReadText(kExtraSettingsPath), "# mine\n"
                                            "window_width = 2000\n"
                                            "window_height=1200\n"
                                            "scale_mode = stretch\n"
                                            "filter = linear\n"
                                            "music_repeat = 1\n"
                                            "future_key = 3\n");
}

TEST_F(ExtraSettingsTest, ABadValueIsSaidOnceAndItsDefaultUsed) {
    const std::string text = "window_width = wide\n"
                             "window_height = 99999\n"
                             "scale_mode = huge\n"
                             "filter = blurry\n"
                             "music_repeat = 2\n";
    WriteText(kExtraSettingsPath, text);
    // Gathers the warnings of one load. Each of the five lines is wrong in its own way: not a
    // number, above the limit of 16384, an unknown mode, an unknown filter, and just past the top
    // of 0 to 1.
    const std::string err = Stderr([] { ExtraSettingsLoad(); });
    EXPECT_EQ(Extra.windowWidth, 800);
    EXPECT_EQ(Extra.windowHeight, 600);
    EXPECT_EQ(ExtraScaleMode(Extra), ScaleMode::Fit);
    EXPECT_EQ(ExtraScaleFilter(Extra), ScaleFilter::Auto);
    EXPECT_EQ(Extra.musicRepeat, 0);
    for (const char* said :
         {"window_width = \"wide\" is not a whole number from 200 to 16384; using 800",
          "window_height = \"99999\"", "scale_mode = \"huge\" is not one of fit|integer|stretch",
          "filter = \"blurry\" is not one of nearest|linear; using unset",
          "music_repeat = \"2\" is not a whole number from 0 to 1; using 0"}) {
        // Finds the first mention, then looks for the same key once more behind it. The key is the
        // message up to its first space, "window_width" for the first entry. If the message is
        // missing, at + 1 wraps to 0 and the search covers everything, but the check on npos has
        // failed by then.
        const size_t at = err.find(said);
        EXPECT_NE(at, std::string::npos) << said << " in\n" << err;
        const std::string key = std::string(said).substr(0, std::string(said).find(' '));
        EXPECT_EQ(err.find(key + " =", at + 1), std::string::npos) << key << " said twice";
    }
    // Saving keeps the player's lines, bad ones too, unless the value changed.
    Extra.windowWidth = 1000;
    // Only the width differs from what the load gave, 1000 against 800. The height in use is 600,
    // yet "window_height = 99999" stays in the file, since a default standing in for a bad value
    // does not count as a change.
    ASSERT_TRUE(ExtraSettingsSave());
    EXPECT_EQ(ReadText(kExtraSettingsPath), "window_width = 1000\n"
                                            "window_height = 99999\n"
                                            "scale_mode = huge\n"
                                            "filter = blurry\n"
                                            "music_repeat = 2\n");
}

TEST_F(ExtraSettingsTest, AnUnreadableFileGivesTheDefaultsAndIsKeptAside) {
    // 20 characters of setting, a newline and three NULs make 24; without the count the string
    // would stop before the NULs and be an ordinary readable file.
    const std::string binary("scale_mode = integer\n\0\0\0", 24);
    WriteText(kExtraSettingsPath, binary);
    const std::string err = Stderr([] { ExtraSettingsLoad(); });
    EXPECT_NE(err.find("cannot read Settings/sirelle.cfg"), std::string::npos) << err;
    EXPECT_EQ(ExtraScaleMode(Extra), ScaleMode::Fit);
    // Nothing in Extra was changed after the load, yet this save does write: the unreadable file
    // is moved to the .unread name and a new one with the defaults takes its place.
    ASSERT_TRUE(ExtraSettingsSave());
    EXPECT_EQ(ReadText(std::string(kExtraSettingsPath) + ".unread"), binary);
    EXPECT_NE(ReadText(kExtraSettingsPath).find("scale_mode = fit\n"), std::string::npos);
}

TEST_F(ExtraSettingsTest, TheOriginalRecordIsLeftAsItIs) {
    SettingsLoad();
    ASSERT_TRUE(SettingsSave());
    // Taken before the extra settings are loaded or saved, so that the comparison below covers
    // both steps.
    const auto record = test::ReadBytes("Settings/S001");
    ExtraSettingsLoad();
    Extra.windowWidth = 1234;
    ASSERT_TRUE(ExtraSettingsSave());
    EXPECT_EQ(test::ReadBytes("Settings/S001"), record);
    // Two failed reads could also compare equal. The fixed size makes sure that there was a full
    // record to compare.
    EXPECT_EQ(record.size(), 682u);
}

// --- Through a whole run on the headless platform ------------------------------------

struct GameRun {
    HeadlessPlatform p;
    // The peek at which the window is closed. The handler reads it at each peek, so a test may
    // change it after construction, as long as it does so before Go.
    uint64_t closeAt = 40;
    RunOptions options;
    GameRun() {
        p.quiet = true;
        // Ends the run by queuing a Destroy message, without which the game would have no reason
        // to stop. The lambda holds this object's address, so a GameRun must not be copied or
        // moved. A test that sets its own onPeek replaces this one and has to push Destroy itself.
        p.onPeek = [this] {
            if (p.peeks == closeAt) p.Push({MsgKind::Destroy, 0, 0});
        };
        options.seedGiven = true;
        options.dataFolder = SIRELLE_DATA_DIR;
    }
    int Go() { return RunGame(p, options); }
};

class WindowRunTest : public ::testing::Test {
  protected:
    // Declared before run, so the folder is there before the platform is built and is destroyed
    // after it.
    test::ScratchDir dir;
    GameRun run;
};

TEST_F(WindowRunTest, MusicPlaysOnceByDefault) {
    // The piece ends long before the title does, which leaves more than a second in which an
    // unwanted second start would show.
    run.p.config.pieceLengthMs = 200; // the title's 40 frames last 1280 ms
    ASSERT_EQ(run.Go(), 0);
    EXPECT_FALSE(run.p.musicRepeat);
    EXPECT_EQ(run.p.pieceStarts, 1);
    EXPECT_EQ(run.p.piecePlaying, -1) << "the piece ended and stayed silent";
}

TEST_F(WindowRunTest, MusicRepeatStartsThePieceAgainWhenItEnds) {
    WriteText(kExtraSettingsPath, "music_repeat = 1\n");
    run.p.config.pieceLengthMs = 200;
    // Taken at the last peek before Destroy is queued, so it tells what sounded while the title
    // was still up. It starts at -1, the value for silence, so the check below fails if that peek
    // never comes.
    int playing = -1;
    run.p.onPeek = [&] {
        if (run.p.peeks == run.closeAt) {
            playing = run.p.piecePlaying;
            run.p.Push({MsgKind::Destroy, 0, 0});
        }
    };
    ASSERT_EQ(run.Go(), 0);
    EXPECT_TRUE(run.p.musicRepeat);
    EXPECT_GE(playing, 0) << "still playing at the end of the title";
    // Started again at once, a 200 ms piece would begin seven times in 1280 ms, at 0, 200 and so
    // on to 1200. If its end is noticed only on a 32 ms frame, each round takes 224 ms and six
    // starts fit, so six is the bound.
    EXPECT_GE(run.p.pieceStarts, 6);
    EXPECT_NE(
        std::find(run.p.log.begin(), run.p.log.end(), "PieceRepeats " + std::to_string(playing)),
        run.p.log.end());
}

TEST_F(WindowRunTest, PointerSpeedsComeFromTheFile) {
    WriteText(kExtraSettingsPath, "pad_speed = 2400\npad_deadzone = 10\nkey_speed = 500\n");
    ASSERT_EQ(run.Go(), 0);
    EXPECT_EQ(run.p.pointer.Tuning().padSpeed, 2400);
    EXPECT_EQ(run.p.pointer.Tuning().padDeadzone, 10);
    EXPECT_EQ(run.p.pointer.Tuning().keySpeed, 500);

    // Out of range: the defaults, as documented.
    WriteText(kExtraSettingsPath, "pad_speed = 0\npad_deadzone = 95\nkey_speed = fast\n");
    // A second platform object, so the speeds read below cannot be left over from the first run.
    GameRun second;
    int status = -1;
    // Captures the warnings about the three bad values to keep them out of the test output. The
    // status is carried out and asserted on afterwards, because an ASSERT in the lambda would not
    // end the test.
    Stderr([&] { status = second.Go(); });
    ASSERT_EQ(status, 0);
    // Compared with a default-built PointerTuning and not with written numbers, so the defaults
    // can be tuned without touching this test.
    const PointerTuning defaults;
    EXPECT_EQ(second.p.pointer.Tuning().padSpeed, defaults.padSpeed);
    EXPECT_EQ(second.p.pointer.Tuning().padDeadzone, defaults.padDeadzone);
    EXPECT_EQ(second.p.pointer.Tuning().keySpeed, defaults.keySpeed);
}

TEST_F(WindowRunTest, TheWindowSizeIsKeptAndFallsBackToAMultipleThatFits) {
    // Roomy enough for the stored 1200x800, which must therefore be used as it is, although it is
    // no whole multiple of 800x600.
    run.p.config.desktopArea = {2560, 1400};
    WriteText(kExtraSettingsPath,
              "window_width = 1200\nwindow_height = 800\nscale_mode = integer\n");
    // Peek 2 changes the size and peek 3 closes the window, so the game has a turn in which to
    // meet the new size before it ends.
    run.closeAt = 3;
    run.p.onPeek = [&] {
        if (run.p.peeks == 2) run.p.windowSize = {1300, 900}; // the player drags the edge
        if (run.p.peeks == run.closeAt) run.p.Push({MsgKind::Destroy, 0, 0});
    };
    ASSERT_EQ(run.Go(), 0);
    EXPECT_NE(std::find(run.p.log.begin(), run.p.log.end(), "SetWindowSize 1200x800"),
              run.p.log.end());
    EXPECT_EQ(run.p.scaleMode, ScaleMode::Integer);
    EXPECT_EQ(run.p.scaleFilter, ScaleFilter::Auto);
    // The dragged size has replaced the stored one. The filter was never set, and no line for it
    // is added.
    const std::string text = ReadText(kExtraSettingsPath);
    EXPECT_EQ(text, "window_width = 1300\nwindow_height = 900\nscale_mode = integer\n");

    // On a smaller desktop the stored size no longer fits: the largest
    // whole multiple that does.
    GameRun smaller;
    // This run reads the file the first one left, with 1300x900 in it, so the order of the runs
    // matters. 1300 is wider than 1280, and twice 800x600 is 1600x1200, which does not fit either,
    // so one times is left.
    smaller.p.config.desktopArea = {1280, 1000};
    smaller.closeAt = 2;
    ASSERT_EQ(smaller.Go(), 0);
    EXPECT_NE(std::find(smaller.p.log.begin(), smaller.p.log.end(), "SetWindowSize 800x600"),
              smaller.p.log.end());

    // --scale goes over the stored size.
    GameRun scaled;
    scaled.p.config.desktopArea = {2560, 1400};
    // Twice 800x600 is 1600x1200, which fits the 2560x1400 desktop and is not a size the earlier
    // runs set.
    scaled.options.startScale = 2;
    scaled.options.startWindow = StartWindow::Fullscreen;
    scaled.closeAt = 2;
    ASSERT_EQ(scaled.Go(), 0);
    EXPECT_NE(std::find(scaled.p.log.begin(), scaled.p.log.end(), "SetWindowSize 1600x1200"),
              scaled.p.log.end());
    EXPECT_NE(std::find(scaled.p.log.begin(), scaled.p.log.end(), "SetDisplayMode 1"),
              scaled.p.log.end())
        << "--fullscreen switches to full screen";
}

// --- The command line ------------------------------------------------------------------

TEST(CommandLine, OptionsAndMistakes) {
    struct Case {
        std::vector<const char*> args;
        CommandAction action;
        StartWindow window;
        int scale;
        const char* text; // found in the result's text
    };
    // For --scale, 0 and 9 lie just outside the accepted range and 8 is its upper end. "2x" shows
    // that a number with something behind it is refused, not cut to 2. Both spellings, "--scale 3"
    // and "--scale=8", are covered.
    const Case cases[] = {
        {{}, CommandAction::Run, StartWindow::AsStored, 0, ""},
        {{"--window"}, CommandAction::Run, StartWindow::Windowed, 0, ""},
        {{"--fullscreen"}, CommandAction::Run, StartWindow::Fullscreen, 0, ""},
        {{"--scale", "3"}, CommandAction::Run, StartWindow::AsStored, 3, ""},
        {{"--scale=8", "--window"}, CommandAction::Run, StartWindow::Windowed, 8, ""},
        {{"--help"}, CommandAction::Help, StartWindow::AsStored, 0, "--scale N"},
        {{"--version"}, CommandAction::Version, StartWindow::AsStored, 0, "sirelle 9.8.7"},
        {{"--scale"}, CommandAction::Error, StartWindow::AsStored, 0, "--scale needs a number"},
        {{"--scale", "0"}, CommandAction::Error, StartWindow::AsStored, 0, "--scale 0:"},
        {{"--scale", "9"}, CommandAction::Error, StartWindow::AsStored, 0, "--scale 9:"},
        {{"--scale", "2x"}, CommandAction::Error, StartWindow::AsStored, 0, "--scale 2x:"},
        {{"--fulscreen"},
         CommandAction::Error,
         StartWindow::AsStored,
         0,
         "unknown option --fulscreen"},
        {{"extra"}, CommandAction::Error, StartWindow::AsStored, 0, "unknown option extra"},
    };
    for (const Case& c : cases) {
        // The first entry stands for the program name, as in main. Unlike main's argv, this one
        // has no null pointer at its end, so the parser must go by the count.
        std::vector<const char*> argv{"sirelle"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        RunOptions options;
        // The version is passed in by the caller, which is why the --version row can expect
        // "sirelle 9.8.7" whatever the program's real version is.
        const CommandLineResult r =
            ParseCommandLine(int(argv.size()), argv.data(), options, "9.8.7");
        EXPECT_EQ(r.action, c.action);
        EXPECT_NE(r.text.find(c.text), std::string::npos) << r.text;
        if (r.action == CommandAction::Error) {
            EXPECT_EQ(r.text.find('\n'), std::string::npos) << "one line";
        }
        // The window and scale columns count only for rows that run. For help, version and error
        // rows, what is left in options is not checked.
        if (r.action != CommandAction::Run) continue;
        EXPECT_EQ(options.startWindow, c.window);
        EXPECT_EQ(options.startScale, c.scale);
    }
}

} // namespace
} // namespace sirelle
