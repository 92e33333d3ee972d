#include "data/settings.h"

#include "core/process.h"
#include "platform/storage.h"

#include <cstring>
#include <string>
#include <vector>

namespace sirelle {

SettingsRecord Settings{};

namespace {

constexpr const char* kDefaultNames[kTableEntries] = {"Lorelei", "Ariel", "Alba", "Melusine"};

// Set when the last load found a settings file it could not use: the save
// keeps that file aside instead of writing over it.
bool gUnreadFileFound = false;

// True when the file held a record of the right length, now copied into `out`.
// `found` tells whether there was a file at all.
bool ReadSettingsFile(SettingsRecord& out, bool& found) {
    // Only a plain file is read: a pipe or a device put where the file should
    // be must not hang the start-up. What follows the record is not looked at.
    std::vector<uint8_t> bytes;
    const ReadResult result = Files().ReadFile(kSettingsPath, bytes, kSettingsFileSize);
    found = result != ReadResult::CannotOpen;
    if (result != ReadResult::Read && result != ReadResult::TooLarge) return false;
    if (bytes.size() < 2) return false;
    const int16_t length = int16_t(bytes[0] | (bytes[1] << 8));
    // Only a record of exactly our length is ever read; any other length
    // (another version of the game, a damaged file) is ignored whole.
    if (length != kSettingsRecordSize || bytes.size() < size_t(kSettingsFileSize)) return false;
    std::memcpy(&out, bytes.data() + 2, kSettingsRecordSize);
    return true;
}

} // namespace

int32_t ClampDifficulty(int32_t difficulty) {
    return difficulty < 0 ? 0 : difficulty >= kDifficulties ? kDifficulties - 1 : difficulty;
}

void SettingsSetWindowPosition(SettingsRecord& record, int x, int y) {
    record.windowLeft = x;
    record.windowTop = y;
}

void SettingsInstallDefaults(SettingsRecord& r) {
    r.windowTop = 100;
    r.windowLeft = 100;
    r.windowed = 1;
    for (int d = 0; d < kDifficulties; ++d) {
        for (int i = 0; i < kTableEntries; ++i) {
            r.accumulatedScore[d][i] = (d + 1) * 75000 - i * 5000;
            r.cleanScore[d][i] = (d + 1) * 30000 - i * 5000;
            std::memcpy(r.accumulatedName[d][i], kDefaultNames[i],
                        std::strlen(kDefaultNames[i]) + 1);
            std::memcpy(r.cleanName[d][i], kDefaultNames[i], std::strlen(kDefaultNames[i]) + 1);
        }
    }
    std::memcpy(r.playerName, "Qel", 4);
    for (int d = 0; d < kDifficulties; ++d) {
        r.latest[d].levelNumber = 1;
        r.latest[d].continues = 0;
        r.best[d].levelNumber = 1;
        r.best[d].continues = 0;
    }
    r.optWaves = 1;
    r.optBackground = 1;
    r.optBubbles = 1;
    r.spare1 = 2;
    r.spare2 = 2;
    r.optVsync = 0;
    r.difficulty = 1;
}

int32_t SettingsLoad() {
    SettingsRecord loaded;
    bool found = false;
    gUnreadFileFound = false;
    if (ReadSettingsFile(loaded, found)) {
        Settings = loaded;
    } else {
        gUnreadFileFound = found;
        Trace("SettingsLoad: failed to read global settings. Using defaults.\n");
        SettingsInstallDefaults(Settings);
    }
    // A hand-edited or damaged file may hold any difficulty; what is stored
    // stays as it is, but play only ever uses a valid one.
    return ClampDifficulty(Settings.difficulty);
}

bool SettingsSave() {
    unsigned char file[kSettingsFileSize];
    file[0] = uint8_t(kSettingsRecordSize & 0xFF);
    file[1] = uint8_t(kSettingsRecordSize >> 8);
    std::memcpy(file + 2, &Settings, kSettingsRecordSize);
    // A file that could not be read (damaged, or from another version) may
    // still hold someone's scores: it goes aside, once, rather than away.
    bool keptAside = false;
    const bool ok = Files().Save(kSettingsPath, file, sizeof file,
                                 gUnreadFileFound ? kSettingsKeptPath : "", &keptAside);
    if (keptAside) gUnreadFileFound = false;
    return ok;
}

} // namespace sirelle
