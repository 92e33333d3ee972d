/*
 * Keeps the extra settings in one table of keys that drives loading, saving and the reference text
 * alike. Loading fills Extra with the table's defaults, lays the file's valid values over them,
 * then takes a snapshot of the values and the text. Saving compares Extra with that snapshot, so a
 * load should come first and both should be given the same path. The parsed lines stay in gFile
 * between the two, which is how comments and unknown keys reach the saved file. The functions at
 * the end turn the plain ints into the types the platform code takes.
 */
#include "data/extra_settings.h"

#include "data/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sirelle {

ExtraSettings Extra{};

namespace {

// The names of a choice key's values, in the order of their numbers.
struct Choices {
    // Slots from count onwards are null, so loops stop at count and not at the array's end.
    const char* names[8] = {};
    int count = 0;
};

constexpr Choices kScaleModes{{"fit", "integer", "stretch"}, 3};
constexpr Choices kFilters{{"nearest", "linear"}, 2};
static_assert(int(ScaleMode::Fit) == 0 && int(ScaleMode::Integer) == 1 &&
              int(ScaleMode::Stretch) == 2);

// The pointer to member lets one loop read or write any setting, as Extra.*key.field, without a
// case for each key.
struct Key {
    const char* name;
    int ExtraSettings::*field;
    int fallback; // the default; for a choice, -1 means "not set"
    int min, max; // a number's range
    const Choices* choices;
    const char* help;
};

constexpr Key Number(const char* name, int ExtraSettings::*field, int fallback, int min, int max,
                     const char* help) {
    return {name, field, fallback, min, max, nullptr, help};
}
// The range follows from the list: three names give 0 to 2. The address of choices is kept, so the
// list must outlive the table, as the namespace-scope constants do.
constexpr Key Choice(const char* name, int ExtraSettings::*field, int fallback,
                     const Choices& choices, const char* help) {
    return {name, field, fallback, 0, choices.count - 1, &choices, help};
}

// Every key of the file. Adding a setting: a field in ExtraSettings and a line here.
constexpr Key kKeys[] = {
    Number("window_width", &ExtraSettings::windowWidth, 800, 200, 16384,
           "width of the window's picture area, in points (1x is 800)"),
    Number("window_height", &ExtraSettings::windowHeight, 600, 150, 16384,
           "height of the window's picture area, in points (1x is 600)"),
    Choice("scale_mode", &ExtraSettings::scaleMode, 0, kScaleModes,
           "fit (largest 4:3 picture), integer (largest whole multiple), stretch (fill)"),
    Choice("filter", &ExtraSettings::filter, -1, kFilters,
           "nearest (sharp) or linear (smooth); unset: sharp, nearest to the largest whole "
           "multiple and linear for the rest"),
    Number("music_repeat", &ExtraSettings::musicRepeat, 0, 0, 1,
           "1: a piece of music starts again when it ends; 0: it plays once"),
    Number("pad_speed", &ExtraSettings::padSpeed, 1200, 100, 10000,
           "how fast a controller's stick, all the way over, moves the pointer, in points "
           "per second"),
    Number("pad_deadzone", &ExtraSettings::padDeadzone, 20, 0, 90,
           "how far a controller's stick moves before the pointer does, in percent"),
    Number("key_speed", &ExtraSettings::keySpeed, 900, 100, 10000,
           "how fast a held arrow key moves the pointer at most, in points per second"),
};

// What the last load found, to save only what changed since.
ConfigFile gFile;
// The values as of the last load or successful save; a key is rewritten only when Extra differs
// from them.
ExtraSettings gLoaded{};
std::string gLoadedText;
bool gFileFound = false;

std::string ChoiceList(const Choices& c) {
    std::string list;
    for (int i = 0; i < c.count; ++i) {
        if (i > 0) list += '|';
        list += c.names[i];
    }
    return list;
}

// An empty result means a choice with no name for its number, such as filter at -1; callers must
// not write it as a value.
std::string ValueText(const Key& key, int value) {
    if (key.choices)
        return value >= 0 && value < key.choices->count ? key.choices->names[value] : "";
    return std::to_string(value);
}

// The value of a text, or false when it is not one of the key's.
bool ParseValue(const Key& key, const std::string& text, int& value) {
    if (key.choices) {
        for (int i = 0; i < key.choices->count; ++i) {
            if (text == key.choices->names[i]) {
                value = i;
                return true;
            }
        }
        return false;
    }
    // strtol would turn an empty text into 0 with end on the closing NUL, and a key whose range
    // includes 0 would accept it.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: "20" passes for pad_deadzone, "20%" stops at the percent
    // sign and "95" is over 90. The range is checked while n is still a long, so the cast below
    // loses nothing.
    if (errno != 0 || *end != '\0' || n < key.min || n > key.max) return false;
    value = int(n);
    return true;
}

std::string Expected(const Key& key) {
    if (key.choices) return "one of " + ChoiceList(*key.choices);
    return "a whole number from " + std::to_string(key.min) + " to " + std::to_string(key.max);
}

} // namespace

void ExtraSettingsLoad(const char* path) {
    Extra = ExtraSettings{};
    // The table's fallbacks overwrite the struct's own initial values, so the table decides where
    // the two differ.
    for (const Key& key : kKeys) Extra.*key.field = key.fallback;
    const ConfigFile::LoadResult result = gFile.Load(path);
    gFileFound = result == ConfigFile::LoadResult::Read;
    if (result == ConfigFile::LoadResult::Unreadable)
        std::fprintf(stderr,
                     "Sirelle: cannot read %s; using the default settings (the file is kept "
                     "aside as %s.unread when the game saves)\n",
                     path, path);
    for (const Key& key : kKeys) {
        const std::string* text = gFile.Get(key.name);
        if (!text) continue;
        int value = 0;
        if (ParseValue(key, *text, value)) {
            Extra.*key.field = value;
        } else {
            // A negative fallback has no name to print, so the message says "unset" instead.
            const std::string fallback =
                key.fallback < 0 ? std::string("unset") : ValueText(key, key.fallback);
            std::fprintf(stderr, "Sirelle: %s: %s = \"%s\" is not %s; using %s\n", path, key.name,
                         text->c_str(), Expected(key).c_str(), fallback.c_str());
        }
    }
    // Taken after bad values fell back to defaults, so a bad line counts as unchanged and survives
    // saving until its setting is changed.
    gLoaded = Extra;
    gLoadedText = gFile.Text();
}

bool ExtraSettingsSave(const char* path) {
    // If writing a new file failed, its lines are still in gFile; the Keys test sends the next
    // attempt to the other branch, so they aren't appended twice.
    if (!gFileFound && gFile.Keys().empty()) {
        // A new file: every key, each with what it means.
        gFile.AppendLine("# Sirelle's settings beyond Settings/S001 (see the README).");
        gFile.AppendLine("# Lines of `key = value`; `#` starts a comment. Unknown keys are kept.");
        for (const Key& key : kKeys) {
            gFile.AppendLine("");
            gFile.AppendLine(std::string("# ") + key.help);
            const int value = Extra.*key.field;
            // An unset choice becomes a commented line listing its names, such as "#filter =
            // nearest|linear", which loads as unset again.
            if (key.choices && value < 0)
                gFile.AppendLine(std::string("#") + key.name + " = " + ChoiceList(*key.choices));
            else
                gFile.AppendLine(std::string(key.name) + " = " + ValueText(key, value));
        }
    } else {
        // Only what changed: the player's own lines, even bad ones, stay.
        for (const Key& key : kKeys) {
            const int value = Extra.*key.field;
            if (value == gLoaded.*key.field) continue;
            const std::string text = ValueText(key, value);
            if (!text.empty()) gFile.Set(key.name, text);
        }
    }
    const std::string text = gFile.Text();
    if (gFileFound && text == gLoadedText) return true;
    // On failure the snapshot stays as it was, so a later call still sees the changes and tries
    // again.
    if (!gFile.Save(path)) return false;
    gFileFound = true;
    gLoaded = Extra;
    gLoadedText = text;
    return true;
}

std::string ExtraSettingsReference() {
    std::string out;
    for (const Key& key : kKeys) {
        // A number shows its range, as in "pad_deadzone = 0..90", and a choice its names joined by
        // bars.
        const std::string value = key.choices
                                      ? ChoiceList(*key.choices)
                                      : std::to_string(key.min) + ".." + std::to_string(key.max);
        out += std::string(key.name) + " = " + value + "  # " + key.help + "\n";
    }
    return out;
}

ScaleMode ExtraScaleMode(const ExtraSettings& s) {
    return s.scaleMode == 1   ? ScaleMode::Integer
           : s.scaleMode == 2 ? ScaleMode::Stretch
                              : ScaleMode::Fit;
}

// Any number but 0 and 1, including the unset -1, gives Auto.
ScaleFilter ExtraScaleFilter(const ExtraSettings& s) {
    return s.filter == 0   ? ScaleFilter::Nearest
           : s.filter == 1 ? ScaleFilter::Linear
                           : ScaleFilter::Auto;
}

PointerTuning ExtraPointerTuning(const ExtraSettings& s) {
    return {s.padSpeed, s.padDeadzone, s.keySpeed};
}

} // namespace sirelle
