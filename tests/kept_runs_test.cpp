// The best runs kept: the player's sessions recorded into Settings/Recordings
// and kept or deleted at their end, and the listing of what was kept.
#include "data/extra_settings.h"
#include "data/settings.h"
#include "game/world.h"
#include "platform/headless/headless_platform.h"
#include "shell/kept_recordings.h"
#include "shell/startup.h"
#include "shell/state_digest.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sirelle {
namespace {

namespace fs = std::filesystem;

// Lists every name in the folder, hidden ones included, so a leftover .part file shows up in the
// counts. With the error code, a missing folder gives an empty list instead of an exception.
std::vector<std::string> Kept(const std::string& folder = kRecordingsFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec))
        names.push_back(f.path().filename().string());
    // Directory order is unspecified. Kept names start with date and time, so sorting also puts
    // the oldest first.
    std::sort(names.begin(), names.end());
    return names;
}

SettingsRecord DefaultRecord() {
    SettingsRecord r{};
    SettingsInstallDefaults(r);
    return r;
}

TEST(KeptRecordings, WhatEnteredATable) {
    const SettingsRecord before = DefaultRecord();
    EXPECT_FALSE(NewTableEntry(before, before).entered);

    SettingsRecord after = before;
    // Second place on medium's clean table: the rest moves down.
    after.cleanScore[1][3] = after.cleanScore[1][2];
    // Entries move from the bottom up, score and name together, so that each slot is copied on
    // before it is overwritten.
    std::memcpy(after.cleanName[1][3], after.cleanName[1][2], kNameSize);
    after.cleanScore[1][2] = after.cleanScore[1][1];
    std::memcpy(after.cleanName[1][2], after.cleanName[1][1], kNameSize);
    after.cleanScore[1][1] = 57000;
    // Four bytes take in the terminator; whatever the old name left behind it must not show in the
    // entry's name.
    std::memcpy(after.cleanName[1][1], "Zoe", 4);
    TableEntry e = NewTableEntry(before, after);
    EXPECT_TRUE(e.entered);
    EXPECT_EQ(e.difficulty, 1);
    EXPECT_EQ(e.score, 57000);
    EXPECT_EQ(e.name, "Zoe");

    // Both tables of easy: the higher of the two names the session.
    after = before;
    after.accumulatedScore[0][0] = 80000;
    std::memcpy(after.accumulatedName[0][0], "Ann", 4);
    after.cleanScore[0][3] = 16000;
    std::memcpy(after.cleanName[0][3], "Ann", 4);
    e = NewTableEntry(before, after);
    EXPECT_EQ(e.difficulty, 0);
    EXPECT_EQ(e.score, 80000);

    // The same score and name as an entry already there: still new, once.
    after = before;
    // The last place becomes a twin of the one above it. Looking the pair up in the old table
    // would find it there, so the comparison has to count how often an entry occurs.
    after.cleanScore[2][3] = after.cleanScore[2][2];
    std::memcpy(after.cleanName[2][3], after.cleanName[2][2], kNameSize);
    EXPECT_TRUE(NewTableEntry(before, after).entered);
    // Only what the game left unchanged: the spare slot counts for nothing.
    after = before;
    after.cleanScore[2][4] = 999999;
    EXPECT_FALSE(NewTableEntry(before, after).entered);
}

class KeptSessionTest : public ::testing::Test {
  protected:
    // Built anew for each test, so the relative recordings folder starts out absent and no test
    // sees another's files.
    test::ScratchDir dir;
    // Makes the temporary file KeepSession takes over. The path is the same each time, so a new
    // one is needed after every KeepSession call. The stream closes at the end of its statement,
    // so the bytes are written before the path is returned.
    std::string Part(const std::string& bytes = "recording") {
        fs::create_directories(kRecordingsFolder);
        const std::string part = std::string(kRecordingsFolder) + "/.session-1.part";
        std::ofstream(part, std::ios::binary) << bytes;
        return part;
    }
};

TEST_F(KeptSessionTest, ThePolicyDecidesAndTheNameSaysWhenWhatAndHowMuch) {
    const TableEntry none;
    const TableEntry entered{true, 2, 91000, "Zoe"};
    const std::time_t when = 1799999999;
    const std::string name = KeptRecordingName(when, 2, 91000);
    EXPECT_NE(name.find("-hard-91000.rec"), std::string::npos) << name;
    // The date digits are checked by length alone, which leaves the test independent of the time
    // zone.
    EXPECT_EQ(name.size(), std::string("YYYYMMDD-HHMMSS-hard-91000.rec").size());

    struct Case {
        KeepRecordings policy;
        bool entered;
        bool kept;
    };
    for (const Case c :
         {Case{KeepRecordings::Best, false, false}, Case{KeepRecordings::Best, true, true},
          Case{KeepRecordings::None, true, false}, Case{KeepRecordings::All, false, true}}) {
        fs::remove_all(kRecordingsFolder);
        const std::string part = Part();
        // The 0 and 120 are the session's own difficulty and score, which name the file only when
        // no table was entered; otherwise the entry's 2 and 91000 do.
        const std::string kept = KeepSession(part, kRecordingsFolder, c.policy,
                                             c.entered ? entered : none, 0, 120, when);
        EXPECT_FALSE(fs::exists(part)) << "the session's file never stays behind";
        EXPECT_EQ(!kept.empty(), c.kept);
        EXPECT_EQ(Kept().size(), c.kept ? (c.entered ? 2u : 1u) : 0u); // names.cfg beside
        if (c.kept && !c.entered) {
            EXPECT_NE(kept.find("-easy-120.rec"), std::string::npos) << kept;
        }
    }
    // Two in the same second: both kept.
    fs::remove_all(kRecordingsFolder);
    KeepSession(Part(), kRecordingsFolder, KeepRecordings::Best, entered, 0, 0, when);
    const std::string second =
        KeepSession(Part(), kRecordingsFolder, KeepRecordings::Best, entered, 0, 0, when);
    EXPECT_NE(second.find("-hard-91000-2.rec"), std::string::npos) << second;
    // Two recordings and the one names.cfg they share.
    EXPECT_EQ(Kept().size(), 3u);
}

TEST_F(KeptSessionTest, AllKeepsTheNewestFifty) {
    // Runs are a minute apart and use i as the score, so a file name tells which run it was. Of 0
    // to 54, runs 5 to 54 remain: fifty.
    for (int i = 0; i < 55; ++i)
        KeepSession(Part(), kRecordingsFolder, KeepRecordings::All, TableEntry{}, 1, i,
                    1799999999 + i * 60);
    std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), kMostKeptRecordings);
    EXPECT_EQ(kept.front(), KeptRecordingName(1799999999 + 5 * 60, 1, 5)) << "the oldest went";
    EXPECT_EQ(kept.back(), KeptRecordingName(1799999999 + 54 * 60, 1, 54));
    // Other files in the folder are the player's: left alone, not counted.
    std::ofstream(std::string(kRecordingsFolder) + "/mine.rec") << "x";
    KeepSession(Part(), kRecordingsFolder, KeepRecordings::All, TableEntry{}, 1, 99,
                1799999999 + 99 * 60);
    kept = Kept();
    // The new run pushes out run 5, so the game's own files stay at the limit and mine.rec makes
    // one more.
    EXPECT_EQ(kept.size(), kMostKeptRecordings + 1);
    EXPECT_TRUE(fs::exists(std::string(kRecordingsFolder) + "/mine.rec"));
}

TEST_F(KeptSessionTest, TheListingReadsEachAndSaysWhatItCannot) {
    EXPECT_NE(KeptRecordingsText(kRecordingsFolder).find("No kept recordings"), std::string::npos);
    // Part() creates the folder and a file at the target path, so the copy must be allowed to
    // overwrite.
    fs::copy_file(fs::path(SIRELLE_SOURCE_DIR) / "tests/recordings/easy-game.rec", fs::path(Part()),
                  fs::copy_options::overwrite_existing);
    KeepSession(std::string(kRecordingsFolder) + "/.session-1.part", kRecordingsFolder,
                KeepRecordings::Best, TableEntry{true, 0, 4321, "Zoe"}, 0, 0, 1799999999);
    KeepSession(Part("damaged"), kRecordingsFolder, KeepRecordings::All, TableEntry{}, 2, 7,
                1799999999 + 60);
    const std::vector<KeptRecording> list = ListKeptRecordings(kRecordingsFolder);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].difficulty, "easy");
    EXPECT_EQ(list[0].score, 4321);
    EXPECT_EQ(list[0].name, "Zoe");
    EXPECT_GT(list[0].frames, 1000u);
    EXPECT_GT(list[0].lengthMs, 20000u);
    EXPECT_EQ(list[0].problem, "");
    // The contents cannot be read, yet the difficulty is still reported.
    EXPECT_EQ(list[1].difficulty, "hard");
    EXPECT_NE(list[1].problem, "");
    const std::string text = KeptRecordingsText(kRecordingsFolder);
    EXPECT_NE(text.find("Zoe"), std::string::npos) << text;
    EXPECT_NE(text.find("unreadable"), std::string::npos) << text;
}

// --- Whole sessions ------------------------------------------------------------------

// A player at the headless platform: starts a game on easy, chases coins
// until she is killed, ends the game, and, when asked, enters the name by
// catching the letter that finishes it; then closes the window once the
// title is back. It only looks at the game: all it does is move and click.
class Player {
  public:
    // Both are held by reference and must outlive the player; the world has to be the one RunGame
    // plays.
    Player(HeadlessPlatform& p, const World& w) : p_(p), w_(w) {}
    uint64_t limit = 40000; // frames
    bool sawNameEntry = false;

    // Runs at every peek of the platform and decides from the game's state what input to push
    // next. The checks go from the outside in: limit, unread input, screen, menus, then steering.
    void Frame() {
        const uint64_t f = p_.peeks;
        // Ends the session even if she is never killed or the title never returns.
        if (f >= limit || closed_) return Close();
        // Input already pushed must be read first, so that decisions are not based on a state it
        // is about to change.
        if (p_.Pending() > 0) return;
        const Game& g = w_.game;
        const int screen = ScreenNow();
        if (screen == 1) {
            // The title shows both before and after the game; playedOnce_ tells the two apart.
            if (playedOnce_) return Close();
            if (f % 60 == 5) Click(426, 283); // a new game
            return;
        }
        if (screen != 2) return;
        playedOnce_ = true;
        if (g.thankYouTimer > 0) return;
        if (g.gameOverMenu) {
            if (f % 60 == 0) Click(400, 466); // end the game
            return;
        }
        // Noted before the check for waiting, so the name prompt counts even while its start click
        // is still due.
        if (g.nameEntry) sawNameEntry = true;
        if (g.waiting) {
            if (f % 40 == 0) Click(400, 366);
            return;
        }
        if (g.dead || f % 4 != 0) return;
        // Towards the nearest coin, or during name entry the finishing letter.
        const int want = g.nameEntry ? 5 : 50;
        const Actor* best = nullptr;
        double bestD = 1e18;
        for (const Actor& a : w_.FloaterTable) {
            if (!a.active || a.kind != want) continue;
            const double d = std::hypot(a.x - g.mermaidX, a.y - g.mermaidY);
            if (d < bestD) {
                bestD = d;
                best = &a;
            }
        }
        // With nothing to chase, the pointer wanders around the middle: x from 150 to 650, y from
        // 100 to 500.
        if (best)
            Move(int(best->x), int(best->y));
        else
            Move(400 + int(250 * std::cos(f * 0.01)), 300 + int(200 * std::sin(f * 0.013)));
    }

  private:
    void Move(int x, int y) {
        // A target may lie partly outside the 800 by 600 field; the pointer may not.
        x = std::clamp(x, 0, 799);
        y = std::clamp(y, 0, 599);
        p_.Push({MsgKind::MouseMove, 0, MakeLParam(x, y)});
    }
    void Click(int x, int y) {
        Move(x, y);
        p_.Push({MsgKind::LeftDown, kMkLButton, MakeLParam(x, y)});
        p_.Push({MsgKind::LeftUp, 0, MakeLParam(x, y)});
    }
    void Close() {
        if (closed_) return;
        closed_ = true;
        p_.Push({MsgKind::Destroy, 0, 0});
    }
    HeadlessPlatform& p_;
    const World& w_;
    bool playedOnce_ = false;
    bool closed_ = false;
};

class KeptRunsSim : public ::testing::Test {
  protected:
    test::ScratchDir dir;
    // The stored record: on easy, and (when `lowTables`) with tables any
    // score of a few coins beats.
    void StoredRecord(bool lowTables) {
        Settings = DefaultRecord();
        Settings.difficulty = 0;
        if (lowTables)
            for (int d = 0; d < kDifficulties; ++d)
                for (int i = 0; i < kTableEntries; ++i) {
                    // Places fall by tens from 40, so the table stays in descending order.
                    Settings.cleanScore[d][i] = 40 - 10 * i;
                    Settings.accumulatedScore[d][i] = 40 - 10 * i;
                }
        ASSERT_TRUE(SettingsSave());
    }
    // One session as the game plays it; whether the player entered a name.
    bool Play(const std::string& cfg = "") {
        // An empty cfg writes nothing, so a settings file from an earlier Play in the same test
        // still applies.
        if (!cfg.empty()) {
            fs::create_directories("Settings");
            std::ofstream(kExtraSettingsPath) << cfg;
        }
        HeadlessPlatform p;
        p.quiet = true;
        auto world = std::make_unique<World>();
        Player player(p, *world);
        // The callback refers to the local player, so the platform must not be peeked at after
        // this function returns.
        p.onPeek = [&] { player.Frame(); };
        RunOptions options;
        options.dataFolder = SIRELLE_DATA_DIR;
        options.keepRuns = true;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(RunGame(p, options, *world), 0);
        return player.sawNameEntry;
    }
    std::vector<std::string> Recordings() {
        std::vector<std::string> out;
        for (const std::string& f : Kept())
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".rec") == 0) out.push_back(f);
        return out;
    }
    std::string ReplayResult(const std::string& file) {
        HeadlessPlatform p;
        p.quiet = true;
        RunOptions options;
        options.dataFolder = SIRELLE_DATA_DIR;
        options.replayFile = std::string(kRecordingsFolder) + "/" + file;
        // The replay must not alter the stored record the session left.
        options.saveSettings = false;
        testing::internal::CaptureStdout();
        const int code = RunGame(p, options);
        const std::string out = testing::internal::GetCapturedStdout();
        return std::to_string(code) + " " + out;
    }
};

TEST_F(KeptRunsSim, AScoreInATableKeepsTheSessionAndItReplays) {
    StoredRecord(true);
    ASSERT_TRUE(Play()) << "the player got to enter a name";
    const std::vector<std::string> kept = Recordings();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find("-easy-"), std::string::npos) << kept[0];
    EXPECT_NE(ReplayResult(kept[0]).find("result=ok"), std::string::npos);
    const std::vector<KeptRecording> list = ListKeptRecordings(kRecordingsFolder);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Qel") << "the name entered";
    EXPECT_GT(list[0].score, 10);
}

TEST_F(KeptRunsSim, ASessionThatPlacesNowhereLeavesNothing) {
    StoredRecord(false); // tables no few coins can reach
    EXPECT_FALSE(Play());
    EXPECT_EQ(Recordings().size(), 0u);
    // Kept() also sees hidden files and names.cfg, which Recordings() filters out.
    EXPECT_EQ(Kept().size(), 0u) << "nor its temporary file";
    // With `all` it stays.
    Play("keep_recordings = all\n");
    EXPECT_EQ(Recordings().size(), 1u);
    // With `none`, nothing, a good score or not.
    fs::remove_all(kRecordingsFolder);
    // Low tables make a table entry likely, so that the policy, not a poor score, is what discards
    // the session.
    StoredRecord(true);
    Play("keep_recordings = none\n");
    EXPECT_EQ(Kept().size(), 0u);
}

} // namespace
} // namespace sirelle
