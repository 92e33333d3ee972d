#include "data/settings.h"

#include "core/process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sirelle {

SettingsRecord Settings{};

namespace {

constexpr const char* kDefaultNames[kTableEntries] = {"Lorelei", "Ariel", "Alba", "Melusine"};

// Set when the last load found a settings file it could not use: the save
// keeps that file aside instead of writing over it.
bool gUnreadFileFound = false;

// Reads exactly n bytes unless the file ends first; returns the count read.
size_t ReadFully(int fd, void* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += size_t(got);
    }
    return done;
}

bool WriteFully(int fd, const void* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

// True when the file held a record of the right length, now copied into `out`.
// `found` tells whether there was a file at all.
bool ReadSettingsFile(SettingsRecord& out, bool& found) {
    // Not blocking: a pipe or a device put where the file should be must
    // not hang the start-up. Only a plain file is read.
    int fd = ::open(kSettingsPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    found = fd >= 0;
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    unsigned char lengthBytes[2];
    bool ok = false;
    if (ReadFully(fd, lengthBytes, 2) == 2) {
        int16_t length = int16_t(lengthBytes[0] | (lengthBytes[1] << 8));
        // Only a record of exactly our length is ever read; any other length
        // (another version of the game, a damaged file) is ignored whole.
        if (length == kSettingsRecordSize) {
            unsigned char buffer[kSettingsRecordSize];
            if (ReadFully(fd, buffer, sizeof buffer) == sizeof buffer) {
                std::memcpy(&out, buffer, sizeof buffer);
                ok = true;
            }
        }
    }
    ::close(fd);
    return ok;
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
    if (::mkdir(kSettingsFolder, 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "Sirelle: cannot create the folder %s: %s\n", kSettingsFolder,
                     std::strerror(errno));
        return false;
    }
    // Write a complete new file beside the old one, then swap it in: a crash
    // or a full disk mid-save leaves the old scores intact.
    const std::string tempPath = std::string(kSettingsPath) + ".tmp";
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "Sirelle: cannot save the settings to %s: %s\n", kSettingsPath,
                     std::strerror(errno));
        return false;
    }
    unsigned char file[kSettingsFileSize];
    file[0] = uint8_t(kSettingsRecordSize & 0xFF);
    file[1] = uint8_t(kSettingsRecordSize >> 8);
    std::memcpy(file + 2, &Settings, kSettingsRecordSize);
    bool ok = WriteFully(fd, file, sizeof file) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // A file that could not be read (damaged, or from another version) may
    // still hold someone's scores: it goes aside, once, rather than away.
    if (ok && gUnreadFileFound) {
        if (::rename(kSettingsPath, kSettingsKeptPath) == 0 || errno == ENOENT) {
            gUnreadFileFound = false;
        } else {
            std::fprintf(stderr, "Sirelle: cannot keep the unreadable %s aside as %s: %s\n",
                         kSettingsPath, kSettingsKeptPath, std::strerror(errno));
            ok = false;
        }
    }
    if (ok) ok = ::rename(tempPath.c_str(), kSettingsPath) == 0;
    if (!ok) {
        std::fprintf(stderr, "Sirelle: cannot save the settings to %s: %s\n", kSettingsPath,
                     std::strerror(errno));
        ::unlink(tempPath.c_str());
    }
    return ok;
}

} // namespace sirelle
