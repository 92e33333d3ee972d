// Everything the game remembers between runs: one 680-byte record, read from
// Settings/S001 at start-up and written back at shutdown.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace sirelle {

static_assert(std::endian::native == std::endian::little,
              "the settings record is stored byte for byte, little-endian");

// The start state of a section, from which a game can be continued.
struct ProgressRecord {
    int32_t fireInterval;
    int32_t weapon;
    int32_t shotLife;
    int32_t shotsPerVolley;
    int32_t score;
    int32_t levelNumber;
    int32_t continues;
    int32_t attractCharges;
    int32_t repelCharges;
    int32_t reserved;
    double shotSpeed;
};

constexpr int kDifficulties = 3;
constexpr int kTableSlots = 5;   // slots 0..3 are the table; slot 4 is spare
constexpr int kTableEntries = 4; // entries shown and named
constexpr int kNameSize = 10;    // a name and its NUL

struct SettingsRecord {
    int32_t windowTop;
    int32_t windowLeft;
    int32_t windowed;
    int32_t accumulatedScore[kDifficulties][kTableSlots];
    int32_t cleanScore[kDifficulties][kTableSlots];
    char accumulatedName[kDifficulties][kTableEntries][kNameSize];
    char cleanName[kDifficulties][kTableEntries][kNameSize];
    char playerName[kNameSize];
    uint8_t optWaves;
    uint8_t optBubbles;
    uint8_t optBackground;
    uint8_t optVsync;
    uint8_t spare1;
    uint8_t spare2;
    int32_t difficulty;
    ProgressRecord latest[kDifficulties];
    ProgressRecord best[kDifficulties];
};

// The stored layout, checked field by field.
static_assert(sizeof(ProgressRecord) == 48);
static_assert(offsetof(ProgressRecord, fireInterval) == 0);
static_assert(offsetof(ProgressRecord, weapon) == 4);
static_assert(offsetof(ProgressRecord, shotLife) == 8);
static_assert(offsetof(ProgressRecord, shotsPerVolley) == 12);
static_assert(offsetof(ProgressRecord, score) == 16);
static_assert(offsetof(ProgressRecord, levelNumber) == 20);
static_assert(offsetof(ProgressRecord, continues) == 24);
static_assert(offsetof(ProgressRecord, attractCharges) == 28);
static_assert(offsetof(ProgressRecord, repelCharges) == 32);
static_assert(offsetof(ProgressRecord, reserved) == 36);
static_assert(offsetof(ProgressRecord, shotSpeed) == 40);
static_assert(sizeof(SettingsRecord) == 680);
static_assert(offsetof(SettingsRecord, windowTop) == 0);
static_assert(offsetof(SettingsRecord, windowLeft) == 4);
static_assert(offsetof(SettingsRecord, windowed) == 8);
static_assert(offsetof(SettingsRecord, accumulatedScore) == 12);
static_assert(offsetof(SettingsRecord, cleanScore) == 72);
static_assert(offsetof(SettingsRecord, accumulatedName) == 132);
static_assert(offsetof(SettingsRecord, cleanName) == 252);
static_assert(offsetof(SettingsRecord, playerName) == 372);
static_assert(offsetof(SettingsRecord, optWaves) == 382);
static_assert(offsetof(SettingsRecord, optBubbles) == 383);
static_assert(offsetof(SettingsRecord, optBackground) == 384);
static_assert(offsetof(SettingsRecord, optVsync) == 385);
static_assert(offsetof(SettingsRecord, spare1) == 386);
static_assert(offsetof(SettingsRecord, spare2) == 387);
static_assert(offsetof(SettingsRecord, difficulty) == 388);
static_assert(offsetof(SettingsRecord, latest) == 392);
static_assert(offsetof(SettingsRecord, best) == 536);

constexpr int kSettingsRecordSize = 680;
constexpr int kSettingsFileSize = 2 + kSettingsRecordSize;

extern SettingsRecord Settings;

constexpr const char* kSettingsFolder = "Settings";
constexpr const char* kSettingsPath = "Settings/S001";
// Where a settings file the game could not read is kept when it saves, so a
// damaged file, or one from another version, is never simply overwritten.
constexpr const char* kSettingsKeptPath = "Settings/S001.unread";

// Reads Settings/S001 (relative to the working directory) or installs the
// defaults. Never fails; a file of the wrong length is ignored whole.
// Returns the difficulty to play: the stored one, always 0..2 whatever the
// file holds in `difficulty`.
int32_t SettingsLoad();
// Writes Settings/S001, creating the folder when missing and replacing the
// file atomically, so a failed save never destroys the scores already stored.
// A file the last load found but could not read is first moved aside to
// Settings/S001.unread. Returns false when the file could not be written.
bool SettingsSave();

// The defaults, over whatever the record holds (fields they don't name keep
// their value).
void SettingsInstallDefaults(SettingsRecord& record);

// Clamps a stored difficulty into the tables' range.
int32_t ClampDifficulty(int32_t difficulty);

// Stores the window position reported while windowed.
void SettingsSetWindowPosition(SettingsRecord& record, int x, int y);

// The name in a stored 10-byte field, never reading past the field even when
// its NUL is missing.
inline size_t StoredNameLength(const char (&name)[kNameSize]) {
    size_t n = 0;
    while (n < kNameSize && name[n] != '\0') ++n;
    return n;
}

} // namespace sirelle
