/*
 * Checks how the global Settings record travels to and from Settings/S001, which holds a two-byte
 * little-endian length of 680 and then the 680 bytes of the record. A test puts a file, a pipe or
 * nothing in that place, calls SettingsLoad, and looks at the record and at the difficulty it
 * returns. SettingsSave then writes the record by way of S001.tmp, or fails and leaves the old
 * file intact. The load comes first because its outcome decides whether the save moves the
 * existing file to S001.unread.
 */
#include "data/settings.h"
#include "test_support.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sirelle {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// The length header is independent of how many bytes follow, so the two can disagree. It is stored
// low byte first: 680 is 0x02A8 and gives A8 02, while -680 gives 58 FD.
std::vector<unsigned char> FileWithLength(int16_t length, size_t bodyBytes, unsigned char fill) {
    std::vector<unsigned char> bytes(2 + bodyBytes, fill);
    bytes[0] = uint8_t(length & 0xFF);
    bytes[1] = uint8_t((length >> 8) & 0xFF);
    return bytes;
}

void ExpectDefaults(const SettingsRecord& s) {
    EXPECT_EQ(s.windowTop, 100);
    EXPECT_EQ(s.windowLeft, 100);
    EXPECT_EQ(s.windowed, 1);
    const int32_t mediumAccumulated[] = {150000, 145000, 140000, 135000};
    const int32_t hardClean[] = {90000, 85000, 80000, 75000};
    const char* names[] = {"Lorelei", "Ariel", "Alba", "Melusine"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.accumulatedScore[1][i], mediumAccumulated[i]);
        EXPECT_EQ(s.cleanScore[2][i], hardClean[i]);
        for (int d = 0; d < 3; ++d) {
            EXPECT_STREQ(s.accumulatedName[d][i], names[i]);
            EXPECT_STREQ(s.cleanName[d][i], names[i]);
        }
    }
    EXPECT_EQ(s.accumulatedScore[0][0], 75000);
    EXPECT_EQ(s.cleanScore[0][3], 15000);
    EXPECT_STREQ(s.playerName, "Qel");
    EXPECT_EQ(s.optWaves, 1);
    EXPECT_EQ(s.optBubbles, 1);
    EXPECT_EQ(s.optBackground, 1);
    EXPECT_EQ(s.optVsync, 0);
    EXPECT_EQ(s.spare1, 2);
    EXPECT_EQ(s.spare2, 2);
    EXPECT_EQ(s.difficulty, 1);
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(s.latest[d].levelNumber, 1);
        EXPECT_EQ(s.best[d].levelNumber, 1);
        EXPECT_EQ(s.latest[d].continues, 0);
    }
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings is a global shared by the tests in this process, so it is zeroed to keep one
        // test's values out of the next.
        Settings = SettingsRecord{};
        // No test expects -1, so a check of played can pass only after a SettingsLoad result has
        // been stored in it.
        played = -1;
    }
    ScratchDir dir;
    int32_t played; // the difficulty SettingsLoad gives to play
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    played = SettingsLoad();
    ExpectDefaults(Settings);
    EXPECT_EQ(played, 1);
}

TEST_F(SettingsTest, DefaultsLeaveFieldsTheyDoNotNameAsTheyWere) {
    // Two non-zero markers in fields the defaults do not write; a load that cleared the record
    // before filling it in would lose them.
    Settings.latest[2].score = 4321;
    Settings.accumulatedScore[0][4] = 77;
    SettingsLoad();
    EXPECT_EQ(Settings.latest[2].score, 4321);
    EXPECT_EQ(Settings.accumulatedScore[0][4], 77);
}

TEST_F(SettingsTest, SaveThenLoadRoundTripsEveryByte) {
    SettingsLoad();
    Settings.windowLeft = -40;
    Settings.windowTop = 1234;
    Settings.windowed = 0;
    Settings.cleanScore[2][1] = 987654;
    // The counts include the NUL. This copy covers 7 bytes of the default "Melusine", so its last
    // "e" stays behind the new NUL, and the byte comparisons below expect such leftovers to
    // survive too.
    std::memcpy(Settings.accumulatedName[1][3], "Ondine", 7);
    std::memcpy(Settings.playerName, "Nixie", 6);
    Settings.optVsync = 1;
    Settings.difficulty = 2;
    Settings.latest[1] = ProgressRecord{30, 3, 100, 5, 54321, 11, 2, 1, 4, 0, 2.5};
    Settings.best[0].shotSpeed = 3.25;
    const SettingsRecord saved = Settings;
    ASSERT_TRUE(SettingsSave());

    const auto file = ReadBytes("Settings/S001");
    ASSERT_EQ(file.size(), 682u);
    EXPECT_EQ(file[0], 0xA8);
    EXPECT_EQ(file[1], 0x02);
    EXPECT_EQ(std::memcmp(file.data() + 2, &saved, 680), 0);
    EXPECT_FALSE(fs::exists("Settings/S001.tmp"));

    Settings = SettingsRecord{};
    played = SettingsLoad();
    EXPECT_EQ(std::memcmp(&Settings, &saved, sizeof saved), 0);
    EXPECT_EQ(played, 2);
}

TEST_F(SettingsTest, StoredLayoutMatchesTheFieldOffsets) {
    SettingsLoad();
    Settings.difficulty = 0x01020304;
    Settings.latest[0].levelNumber = 26;
    Settings.best[2].shotSpeed = 2.0;
    ASSERT_TRUE(SettingsSave());
    const auto file = ReadBytes("Settings/S001");
    ASSERT_EQ(file.size(), 682u);
    const unsigned char* r = file.data() + 2;
    EXPECT_EQ(r[388], 0x04); // difficulty, little-endian
    EXPECT_EQ(r[391], 0x01);
    EXPECT_EQ(r[392 + 20], 26);                       // latest[0].levelNumber
    EXPECT_EQ(std::memcmp(r + 132, "Lorelei", 8), 0); // accumulatedName[0][0]
    EXPECT_EQ(std::memcmp(r + 372, "Qel", 4), 0);     // playerName
    double speed;
    // The three latest records run from 392 to 536 at 48 bytes each, and best follows. This field
    // is at 536 + 96 + 40 = 672, the last 8 bytes of the record. It is copied out because nothing
    // aligns that address for a double.
    std::memcpy(&speed, r + 536 + 2 * 48 + 40, 8); // best[2].shotSpeed
    EXPECT_EQ(speed, 2.0);
}

TEST_F(SettingsTest, DamagedFilesAreIgnoredWhole) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Each row breaks at least one of two rules: the header must say exactly 680, and at least 680
    // bytes must follow it. The last two rows are too short to hold even the header.
    const Case cases[] = {
        {"length 680 but only 500 bytes follow", FileWithLength(680, 500, 0x11)},
        {"length of another version", FileWithLength(700, 700, 0x11)},
        {"length one short", FileWithLength(679, 679, 0x11)},
        {"negative length", FileWithLength(-680, 680, 0x11)},
        {"zero length", FileWithLength(0, 0, 0)},
        {"empty file", {}},
        {"one byte", {0xA8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("Settings/S001", c.bytes);
        Settings = SettingsRecord{};
        SettingsLoad();
        ExpectDefaults(Settings);
    }
}

TEST_F(SettingsTest, AFileThatCouldNotBeReadIsKeptAsideNotOverwritten) {
    const auto otherVersion = FileWithLength(700, 700, 0x5A);
    WriteBytes("Settings/S001", otherVersion);
    SettingsLoad();
    ExpectDefaults(Settings);
    Settings.accumulatedScore[0][0] = 123456;
    // The load above rejected the file, so this save moves it to S001.unread before the new file
    // takes its name.
    ASSERT_TRUE(SettingsSave());
    EXPECT_EQ(ReadBytes("Settings/S001.unread"), otherVersion);
    EXPECT_EQ(ReadBytes("Settings/S001").size(), size_t(kSettingsFileSize));

    // The saved file reads back; the next save replaces it and leaves the
    // kept file alone.
    SettingsLoad();
    EXPECT_EQ(Settings.accumulatedScore[0][0], 123456);
    Settings.accumulatedScore[0][0] = 7;
    ASSERT_TRUE(SettingsSave());
    EXPECT_EQ(ReadBytes("Settings/S001.unread"), otherVersion);
    SettingsLoad();
    EXPECT_EQ(Settings.accumulatedScore[0][0], 7);
}

TEST_F(SettingsTest, OnlyAnUnreadableFileIsKeptAside) {
    SettingsLoad(); // no file at all
    ASSERT_TRUE(SettingsSave());
    SettingsLoad(); // a good file
    ASSERT_TRUE(SettingsSave());
    EXPECT_FALSE(fs::exists("Settings/S001.unread"));
}

TEST_F(SettingsTest, AFailedSaveKeepsTheUnreadableFileWhereItWas) {
    const auto damaged = FileWithLength(680, 100, 0x33);
    WriteBytes("Settings/S001", damaged);
    SettingsLoad();
    fs::create_directory("Settings/S001.tmp"); // the new file cannot be written
    EXPECT_FALSE(SettingsSave());
    // The unreadable file may be moved only once the new one has been written; otherwise a failed
    // save would leave no S001 at all.
    EXPECT_EQ(ReadBytes("Settings/S001"), damaged);
    EXPECT_FALSE(fs::exists("Settings/S001.unread"));
}

TEST_F(SettingsTest, APipeWhereTheFileShouldBeGivesTheDefaultsWithoutWaiting) {
    fs::create_directory("Settings");
    ASSERT_EQ(::mkfifo("Settings/S001", 0600), 0);
    SettingsLoad(); // would wait for a writer forever if it opened the pipe for reading
    ExpectDefaults(Settings);
    ASSERT_TRUE(SettingsSave());
    EXPECT_TRUE(fs::is_fifo("Settings/S001.unread"));
    EXPECT_EQ(ReadBytes("Settings/S001").size(), size_t(kSettingsFileSize));
}

TEST_F(SettingsTest, AllZeroRecordIsTakenUnchanged) {
    // Zeros are accepted because the length is right; the contents are not judged. The returned 0
    // tells this result from the defaults, whose difficulty is 1.
    WriteBytes("Settings/S001", FileWithLength(680, 680, 0));
    played = SettingsLoad();
    const SettingsRecord zero{};
    EXPECT_EQ(std::memcmp(&Settings, &zero, sizeof zero), 0);
    EXPECT_EQ(played, 0);
}

TEST_F(SettingsTest, LongerFileWithTheRightLengthIsReadUpToTheRecord) {
    auto bytes = FileWithLength(680, 780, 0xEE); // 100 bytes more than the record
    // Only the record part is cleared, up to index 2 + 680 = 682; the 100 bytes after it stay
    // 0xEE. Setting the low byte of difficulty is then enough to make its value 2.
    std::fill(bytes.begin() + 2, bytes.begin() + 682, 0);
    bytes[2 + 388] = 2; // difficulty hard
    WriteBytes("Settings/S001", bytes);
    played = SettingsLoad();
    EXPECT_EQ(Settings.difficulty, 2);
    EXPECT_EQ(played, 2);
}

TEST_F(SettingsTest, OutOfRangeValuesAreBoundedForUseButStoredAsTheyWere) {
    auto bytes = FileWithLength(680, 680, 'x'); // no name has its NUL
    // 3 is the first value above the valid 0 to 2, and INT32_MIN is the extreme on the other side.
    // The record keeps each value as stored, while the returned difficulty is brought into range.
    for (int32_t difficulty : {7, -3, 3, INT32_MIN}) {
        SCOPED_TRACE(difficulty);
        std::memcpy(bytes.data() + 2 + 388, &difficulty, 4);
        WriteBytes("Settings/S001", bytes);
        played = SettingsLoad();
        EXPECT_EQ(Settings.difficulty, difficulty);
        EXPECT_GE(played, 0);
        EXPECT_LE(played, 2);
    }
    // With no NUL in the field, the length stops at the field's 10 bytes instead of running on
    // into what follows.
    EXPECT_EQ(StoredNameLength(Settings.playerName), 10u);
    EXPECT_EQ(StoredNameLength(Settings.cleanName[2][3]), 10u);

    ASSERT_TRUE(SettingsSave());
    // bytes still holds INT32_MIN from the last pass, so the file must carry the unbounded
    // difficulty and the unterminated names back out.
    EXPECT_EQ(ReadBytes("Settings/S001"), bytes);
}

TEST_F(SettingsTest, SaveCreatesAMissingSettingsFolder) {
    ASSERT_FALSE(fs::exists("Settings"));
    SettingsLoad();
    EXPECT_TRUE(SettingsSave());
    EXPECT_EQ(fs::file_size("Settings/S001"), 682u);
}

TEST_F(SettingsTest, FailedSaveLeavesTheStoredScoresAlone) {
    SettingsLoad();
    Settings.accumulatedScore[0][0] = 999999;
    ASSERT_TRUE(SettingsSave());
    const auto before = ReadBytes("Settings/S001");

    // Something in the way of the new file: the save fails, the old file stays.
    fs::create_directory("Settings/S001.tmp");
    Settings.accumulatedScore[0][0] = 1;
    EXPECT_FALSE(SettingsSave());
    EXPECT_EQ(ReadBytes("Settings/S001"), before);
}

TEST_F(SettingsTest, SaveFailsCleanlyWhenTheFolderCannotBeMade) {
    WriteBytes("Settings", {1, 2, 3}); // a file where the folder should be
    SettingsLoad();
    EXPECT_FALSE(SettingsSave());
    EXPECT_EQ(ReadBytes("Settings"), (std::vector<unsigned char>{1, 2, 3}));
}

} // namespace
} // namespace sirelle
