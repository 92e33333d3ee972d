/*
 * Translates between key codes and key names through one table, where a code is an index. Lookups
 * by name ignore case and accept two extra words, and everything else here builds on them. The
 * list of names leaves out the shortcut keys but spells the rest so that each can be read back.
 */
#include "platform/common/key_names.h"

#include <cctype>
#include <iterator>

namespace sirelle {

namespace {

// A key's code is its place here: append new keys at the end, so that codes
// stay what they were.
constexpr const char* kKeyNames[] = {
    "Up",
    "Down",
    "Left",
    "Right",
    "Space",
    "Return",
    "Keypad Enter",
    "Right Ctrl",
    "Left Ctrl",
    "Left Shift",
    "Right Shift",
    "Left Alt",
    "Right Alt",
    "Left GUI",
    "Right GUI",
    "Escape",
    "Backspace",
    "Tab",
    "CapsLock",
    "Insert",
    "Delete",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "PrintScreen",
    "ScrollLock",
    "Pause",
    "Menu",
    "Numlock",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "-",
    "=",
    "[",
    "]",
    "\\",
    ";",
    "'",
    "`",
    ",",
    ".",
    "/",
    "Keypad 0",
    "Keypad 1",
    "Keypad 2",
    "Keypad 3",
    "Keypad 4",
    "Keypad 5",
    "Keypad 6",
    "Keypad 7",
    "Keypad 8",
    "Keypad 9",
    "Keypad +",
    "Keypad -",
    "Keypad *",
    "Keypad /",
    "Keypad .",
};
static_assert(std::size(kKeyNames) <= kMaxKeyCodes);

// Each entry must match a name in kKeyNames, or IsShortcutKey passes over it silently.
constexpr const char* kShortcutKeys[] = {"F1",        "F11",      "Left Ctrl", "Left Alt",
                                         "Right Alt", "Left GUI", "Right GUI"};

// tolower needs the casts, as a negative char is outside its range.
bool SameNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together: "F1" against "F10" stops at i = 2 with '0' left over, so they
    // differ.
    return i == a.size() && b[i] == '\0';
}

} // namespace

size_t KeyNameCount() {
    return std::size(kKeyNames);
}

// A code past the table gives an empty string, never null.
const char* KeyName(size_t code) {
    return code < std::size(kKeyNames) ? kKeyNames[code] : "";
}

// The aliases are swapped for table names first, so "ENTER" finds "Return". When nothing matches,
// `out` keeps its old value.
bool KeyFromName(const std::string& name, KeyCode& out) {
    const std::string wanted = SameNoCase(name, "enter")   ? std::string("Return")
                               : SameNoCase(name, "comma") ? std::string(",")
                                                           : name;
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (SameNoCase(wanted, kKeyNames[i])) {
            out = KeyCode(i);
            return true;
        }
    return false;
}

bool IsKeyName(const std::string& name) {
    KeyCode code = kNoKey;
    return KeyFromName(name, code);
}

bool IsShortcutKey(KeyCode code) {
    for (const char* name : kShortcutKeys) {
        KeyCode k = kNoKey;
        // The result is tested before k, so an unresolved name cannot match a `code` equal to
        // kNoKey.
        if (KeyFromName(name, k) && k == code) return true;
    }
    return false;
}

// The names are in table order; KeyFromName turns "Comma" back into the "," key.
std::string KeyNameList() {
    std::string out;
    for (size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (IsShortcutKey(KeyCode(i))) continue;
        if (!out.empty()) out += ", ";
        // A comma cannot stand in a comma-separated list: it has a word.
        out += std::string(kKeyNames[i]) == "," ? "Comma" : kKeyNames[i];
    }
    return out;
}

} // namespace sirelle
