#include "data/config_file.h"

#include "platform/storage.h"

#include <cerrno>
#include <cstdint>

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
    // Only a plain file of a sensible size is read; a pipe put where the
    // file should be must not hang us.
    std::vector<uint8_t> bytes;
    const ReadResult result = Files().ReadFile(path, bytes, kMaxFileSize);
    if (result == ReadResult::CannotOpen && errno == ENOENT) return LoadResult::Missing;
    const std::string text(bytes.begin(), bytes.end());
    // A NUL byte means a binary file (or a damaged one), not a text we wrote.
    if (result != ReadResult::Read || text.find('\0') != std::string::npos) {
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
    const std::string text = Text();
    // What could not be read may still be someone's: it goes aside, once.
    bool keptAside = false;
    const bool ok = Files().Save(path, text.data(), text.size(),
                                 unreadableFound_ ? path + ".unread" : "", &keptAside);
    if (keptAside) unreadableFound_ = false;
    return ok;
}

} // namespace sirelle
