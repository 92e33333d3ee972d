// Sirelle: the executable reads its command line, settles where the data and
// the settings are, then hands the real platform to the game.
#include "platform/sdl/sdl_platform.h"
#include "shell/command_line.h"
#include "app/linux/home.h"
#include "shell/startup.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// Where an installed game's data lies, seen from the executable's folder
// (set by the install rules when the install folders are not the usual ones).
#ifndef SIRELLE_DATA_FROM_BIN
#define SIRELLE_DATA_FROM_BIN "../share/sirelle"
#endif
#ifndef SIRELLE_VERSION
#define SIRELLE_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    sirelle::RunOptions options;
    const sirelle::CommandLineResult command =
        sirelle::ParseCommandLine(argc, argv, options, SIRELLE_VERSION);
    switch (command.action) {
    case sirelle::CommandAction::Help:
    case sirelle::CommandAction::Version:
        std::printf("%s\n", command.text.c_str());
        return 0;
    case sirelle::CommandAction::Error:
        std::fprintf(stderr, "%s\n", command.text.c_str());
        return 2;
    case sirelle::CommandAction::Run:
        break;
    }
    // A recording named on the command line is where the player was.
    for (std::string* file : {&options.recordFile, &options.replayFile}) {
        std::error_code ec;
        if (!file->empty()) *file = std::filesystem::absolute(*file, ec).string();
    }
    options.gameVersion = SIRELLE_VERSION;
    options.dataFolder = sirelle::SettleHome(SIRELLE_DATA_FROM_BIN);
    sirelle::SdlPlatform platform;
    return sirelle::RunGame(platform, options);
}
