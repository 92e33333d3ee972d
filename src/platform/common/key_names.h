// The keys of the keyboard in the game's own numbering: a key's code is its
// place in one table of names (SDL's names, "Up", "Return", "Right Ctrl",
// "F11"). Each back end maps its own key codes into it; the settings file,
// the runner's scripts, --help and the README name keys from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sirelle {

using KeyCode = uint16_t;
constexpr KeyCode kNoKey = 0xFFFF;
// Room for every key of the table (checked where the table is).
constexpr size_t kMaxKeyCodes = 128;

size_t KeyNameCount();
// The name of a key code; "" for one out of the table.
const char* KeyName(size_t code);
// The code of a name, in any case; "enter" stands for "Return", "comma"
// for ",".
bool KeyFromName(const std::string& name, KeyCode& out);
bool IsKeyName(const std::string& name);
// Keys that belong to the window's shortcuts and never to the pointer: F1
// (help), F11 (full screen), and the Alt, left Ctrl and system keys that
// make Alt+Enter, Ctrl+Alt+V, Ctrl+M and the zoom keys.
bool IsShortcutKey(KeyCode code);
// Every name a binding may use (the shortcuts' keys left out, the comma
// written Comma), comma-separated, for --help and the README.
std::string KeyNameList();

} // namespace sirelle
