/*
 * Holds a settings file in memory as a list of lines, each with its raw text beside the key and
 * value parsed from it. Loading reads the whole file and splits it at newlines; loaded, edited and
 * appended lines all pass through one line parser, so text, key and value agree. Saving joins the
 * raw texts again, writes them to a temporary file and renames that over the target. An unreadable
 * file sets a flag at load, which makes the next successful write move that file aside first.
 */
#include "data/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sirelle {

namespace {

// Far more than any settings file needs; anything larger is not ours.
constexpr size_t kMaxFileSize = 64 * 1024;

// The carriage return is in the set so that a file with Windows line ends still gives clean keys
// and values.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    // Without this, a blank string would pass npos to substr, which throws.
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A space inside the name fails too, so "pad speed = 900" is kept as text but names no key.
bool ValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The whole file, when it is a plain readable text file of a sensible size.
bool ReadTextFile(int fd, std::string& text) {
    struct stat info {};
    // The size is tested here to refuse a large file unread, and again in the loop because the
    // file may grow meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > kMaxFileSize)
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        text.append(buffer, size_t(got));
        if (text.size() > kMaxFileSize) return false;
    }
    // A NUL byte means a binary file (or a damaged one), not a text we wrote.
    return text.find('\0') == std::string::npos;
}

bool WriteFully(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text; the next round goes on from `done`.
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

} // namespace

// Each early return keeps the raw text with an empty key, so the line survives a save. "pad_speed
// = 900 # slow" gives the key "pad_speed" and the value "900".
ConfigFile::Line ConfigFile::ParseLine(const std::string& text) {
    Line line;
    line.text = text;
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == '#') return line;
    const size_t eq = trimmed.find('=');
    if (eq == std::string::npos) return line; // kept as it is, and ignored
    const std::string key = Trim(trimmed.substr(0, eq));
    if (!ValidKey(key)) return line;
    std::string value = trimmed.substr(eq + 1);
    // The first '#' ends the value, so a value cannot contain one.
    const size_t hash = value.find('#');
    if (hash != std::string::npos) value.resize(hash);
    line.key = key;
    line.value = Trim(value);
    return line;
}

ConfigFile::LoadResult ConfigFile::Load(const std::string& path) {
    lines_.clear();
    unreadableFound_ = false;
    // Not blocking: a pipe put where the file should be must not hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Only a file that does not exist counts as missing; another failure to open, such as no
    // permission, falls through to unreadable.
    if (fd < 0 && errno == ENOENT) return LoadResult::Missing;
    std::string text;
    const bool ok = fd >= 0 && ReadTextFile(fd, text);
    if (fd >= 0) ::close(fd);
    if (!ok) {
        unreadableFound_ = true;
        return LoadResult::Unreadable;
    }
    Parse(text);
    return LoadResult::Read;
}

void ConfigFile::Parse(const std::string& text) {
    lines_.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines_.push_back(ParseLine(text.substr(at, end - at)));
        // Steps over the newline, so "x\ny\n" gives two lines and no empty third.
        at = end + 1;
    }
}

// The key must not be empty, since comments and blank lines are stored with an empty one. The
// pointer leads into the list of lines: use it before the next Load, Parse, Set or AppendLine.
const std::string* ConfigFile::Get(const std::string& key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->key == key) return &it->value;
    return nullptr;
}

void ConfigFile::Set(const std::string& key, const std::string& value) {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->key != key) continue;
        if (it->value == value) return; // the player's spacing stays as it was
        std::string text = key + " = " + value;
        // A comment after the value stays with it.
        const size_t eq = it->text.find('=');
        // A valid key holds no '#', so the first one after the '=' starts the comment. Setting
        // "key_speed = 900 # slow" to 700 gives "key_speed = 700  # slow".
        const size_t hash = it->text.find('#', eq);
        if (hash != std::string::npos) text += "  " + it->text.substr(hash);
        *it = ParseLine(text);
        return;
    }
    lines_.push_back(ParseLine(key + " = " + value));
}

void ConfigFile::AppendLine(const std::string& line) {
    lines_.push_back(ParseLine(line));
}

std::vector<std::string> ConfigFile::Keys() const {
    std::vector<std::string> keys;
    for (const Line& line : lines_)
        if (!line.key.empty()) keys.push_back(line.key);
    return keys;
}

std::string ConfigFile::Text() const {
    std::string text;
    for (const Line& line : lines_) text += line.text + "\n";
    return text;
}

bool ConfigFile::Save(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        // Creates only the last folder of the path; its parents must exist. A folder already there
        // is fine.
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "Sirelle: cannot create the folder %s: %s\n", folder.c_str(),
                         std::strerror(errno));
            return false;
        }
    }
    const std::string tempPath = path + ".tmp";
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "Sirelle: cannot save the settings to %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    // The data is flushed to disk before the rename gives it the real name.
    bool ok = WriteFully(fd, Text()) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write; its own failure counts as
    // well.
    ok = (::close(fd) == 0) && ok;
    // What could not be read may still be someone's: it goes aside, once.
    if (ok && unreadableFound_) {
        const std::string keptPath = path + ".unread";
        // Done only once the new text is fully written, so a failed write leaves the old file in
        // place. ENOENT means there is nothing left to keep.
        if (::rename(path.c_str(), keptPath.c_str()) == 0 || errno == ENOENT) {
            // Cleared so that the next save does not move our own new file over the one kept
            // aside.
            unreadableFound_ = false;
        } else {
            std::fprintf(stderr, "Sirelle: cannot keep the unreadable %s aside as %s: %s\n",
                         path.c_str(), keptPath.c_str(), std::strerror(errno));
            ok = false;
        }
    }
    if (ok) ok = ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "Sirelle: cannot save the settings to %s: %s\n", path.c_str(),
                     std::strerror(errno));
        ::unlink(tempPath.c_str());
    }
    return ok;
}

} // namespace sirelle
