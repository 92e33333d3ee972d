// The soak's player: writes a random script for sirelle-sim from a seed. It
// plays open-loop (the script is written before the run), so its mix keeps
// trying every screen's controls: the title menu and the options, the start
// button, the game-over menu, name entry, free swimming with every kind of
// click, the two accelerators and the pointer leaving the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sirelle::soak {

struct Point {
    int x, y;
};

// Where the controls are, read from the game's data: the pixels of each
// title-menu button (by code) and of the in-game buttons' rounded mask.
struct Places {
    std::vector<Point> main[8];    // main menu codes 1..7
    std::vector<Point> options[7]; // options menu codes 1..6
    std::vector<Point> mask;       // offsets inside an in-game button's hot area
};

// Reads the menu map and the button mask from Data/D001 under `dataDir`.
// False, with a message, when they cannot be read or a button has no pixel.
bool LoadPlaces(const std::string& dataDir, Places& places, std::string& error);

// What the previous runs left in the settings file that the script may use:
// the lowest table scores and whether the continue buttons are enabled.
struct Known {
    int32_t lowestClean = 15000;
    int32_t lowestAccumulated = 60000;
    int32_t latestLevel = 1;
    int32_t bestLevel = 1;
};

// Reads them for difficulty `d` from a settings file; a missing or odd file
// leaves the defaults.
Known ReadKnown(const std::string& settingsFile, int d);

struct BotOptions {
    uint64_t seed = 1;
    int difficulty = 0;
    int64_t frames = 10000;        // frames the script runs, roughly (never fewer)
    std::string dumpDir = "dumps"; // where the script's dumps go (relative to the runner's start)
};

struct Script {
    std::string start; // the runner's --start
    std::string text;
    int64_t frames = 0;
    int dumps = 0;
};

Script WriteScript(const BotOptions& o, const Places& places, const Known& known);

} // namespace sirelle::soak
