// What the game remembers beyond the original's 682-byte record: one
// documented text file, Settings/sirelle.cfg, of `key = value` lines. The
// keys are one table (extra_settings.cpp); adding a setting is a field here
// and one line there. Unknown keys and comments are kept when the file is
// saved, a bad value is reported once and its default used, and a file that
// cannot be read gives the defaults and is kept aside, never destroyed.
#pragma once

#include "platform/platform.h"
#include "platform/common/scaling.h"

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
};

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

} // namespace sirelle
