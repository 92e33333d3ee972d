// The best runs kept: every session is recorded as it plays into a file of
// its own in Settings/Recordings; at its end the file is kept under a name
// that says when, on which difficulty and with which score it was played, or
// deleted, as keep_recordings in Settings/sirelle.cfg says.
#pragma once

#include "data/extra_settings.h"
#include "data/settings.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace sirelle {

constexpr const char* kRecordingsFolder = "Settings/Recordings";
// What `all` keeps at most: the newest.
constexpr size_t kMostKeptRecordings = 50;

// What entered a high-score table in a session: the highest new entry of
// either table on any difficulty, found by comparing the tables before and
// after it.
struct TableEntry {
    bool entered = false;
    int difficulty = 0;
    int32_t score = 0;
    std::string name;
};
TableEntry NewTableEntry(const SettingsRecord& before, const SettingsRecord& after);

// "easy", "medium", "hard"; the number for any other.
std::string DifficultyWord(int difficulty);

// "20270104-193012-medium-41250.rec", the time in local time.
std::string KeptRecordingName(std::time_t when, int difficulty, int32_t score);

// The session's file at `part` becomes `folder`/name or is deleted, as the
// policy says: `best` keeps it when a score entered a table, `all` always
// (then the oldest beyond the newest kMostKeptRecordings go), `none` never.
// `score` and `difficulty` name a session that entered nothing. The name
// the player entered is noted beside it (names.cfg) for the listing.
// Returns the kept file's path, or "" when it was deleted.
std::string KeepSession(const std::string& part, const std::string& folder, KeepRecordings policy,
                        const TableEntry& entry, int difficulty, int32_t score, std::time_t when);

// One kept recording, as --list-recordings shows it.
struct KeptRecording {
    std::string file; // its name in the folder
    std::string when; // "2027-01-04 19:30:12"
    std::string difficulty;
    int32_t score = 0;
    std::string name; // the name entered, or the player's name at the start
    uint64_t frames = 0;
    uint64_t lengthMs = 0;
    std::string problem; // not empty: the file could not be read, and why
};
// The kept recordings, oldest first.
std::vector<KeptRecording> ListKeptRecordings(const std::string& folder);
// The listing, one line a recording, with a heading; says so when there
// are none.
std::string KeptRecordingsText(const std::string& folder);

} // namespace sirelle
