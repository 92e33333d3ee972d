// What the game remembers beyond the original's 682-byte record: one
// documented text file, Settings/sirelle.cfg, of `key = value` lines. The
// keys are one table (extra_settings.cpp); adding a setting is a field here
// and one line there. Unknown keys and comments are kept when the file is
// saved, a bad value is reported once and its default used, and a file that
// cannot be read gives the defaults and is kept aside, never destroyed.
#pragma once

#include "platform/common/scaling.h"
#include "platform/common/virtual_pointer.h"
#include "platform/platform.h"

#include <string>

namespace sirelle {

struct ExtraSettings {
    int windowWidth = 800;  // the window's client size, in points
    int windowHeight = 600; //
    int scaleMode = 0;      // ScaleMode: fit, integer, stretch
    int filter = -1;        // -1: follows the scale mode; then nearest, linear
    int musicRepeat = 0;    // 1: a piece starts again when it ends
    int padSpeed = 1200;    // the controller's pointer at full tilt, points per second
    int padDeadzone = 20;   // percent of the stick's travel that does nothing
    int keySpeed = 900;     // the arrow keys' top speed, points per second
    int soundVolume = 100;  // the effects, 0..100
    int musicVolume = 100;  // the music, 0..100
    int muted = 0;          // 1: Ctrl+M silenced everything
    int pauseUnfocused = 0; // 1: the game waits while its window is away
    int keepRecordings = 1; // KeepRecordings: none, best, all
    int helpShown = 0;      // 1: the help has opened once by itself
    // The keys and buttons, as the key_* and pad_* lines name them.
    PointerBindings bindings = DefaultPointerBindings();
};

enum class KeepRecordings : uint8_t { None, Best, All };

extern ExtraSettings Extra;

constexpr const char* kExtraSettingsPath = "Settings/sirelle.cfg";

// Reads the file at `path` into Extra (the defaults first). Bad values are
// said once each on stderr.
void ExtraSettingsLoad(const char* path = kExtraSettingsPath);
// Writes Extra back, changing only the lines of values that changed since
// the load (a new file gets every key with a comment). Not written when
// nothing changed. False when it could not be written.
bool ExtraSettingsSave(const char* path = kExtraSettingsPath);

// One line per key: `name = value  # what it means`, for the README and --help.
std::string ExtraSettingsReference();

ScaleMode ExtraScaleMode(const ExtraSettings& s);
ScaleFilter ExtraScaleFilter(const ExtraSettings& s);
PointerTuning ExtraPointerTuning(const ExtraSettings& s);
KeepRecordings ExtraKeepRecordings(const ExtraSettings& s);

// A binding's list, as the file writes it ("Up, W"; "a, start"). False, with
// what is wrong, for a name that is no key or button, or one that belongs to
// a shortcut (F1, F11, Alt, left Ctrl, the system keys; a pad's Back).
bool ParseKeyList(const std::string& text, std::vector<KeyCode>& out, std::string& error);
bool ParsePadList(const std::string& text, std::vector<PadButton>& out, std::string& error);
std::string KeyListText(const std::vector<KeyCode>& keys);
std::string PadListText(const std::vector<PadButton>& buttons);

} // namespace sirelle
