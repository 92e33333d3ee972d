// Sirelle: the executable settles where the data and the settings are, then
// hands the real platform to the game.
#include "platform/sdl_platform.h"
#include "shell/home.h"
#include "shell/startup.h"

// Where an installed game's data lies, seen from the executable's folder
// (set by the install rules when the install folders are not the usual ones).
#ifndef SIRELLE_DATA_FROM_BIN
#define SIRELLE_DATA_FROM_BIN "../share/sirelle"
#endif

int main() {
    sirelle::RunOptions options;
    options.dataFolder = sirelle::SettleHome(SIRELLE_DATA_FROM_BIN);
    sirelle::SdlPlatform platform;
    return sirelle::RunGame(platform, options);
}
