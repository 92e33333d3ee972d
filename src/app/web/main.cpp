// Sirelle in a browser: the page has put the data (Data/D001, Data/V001) and
// the player's stored settings into the game's folder before calling main;
// the game plays on the web platform, and the page is told when it ends.
#include "data/settings.h"
#include "platform/web/web_platform.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "shell/window.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef SIRELLE_VERSION
#define SIRELLE_VERSION "unknown"
#endif

EM_JS(void, web_game_ended, (int code), { SirellePage.gameEnded(code); });

namespace {
// From the end of start-up (the stored settings read) to the end of the run
// (when the game has saved them itself), unless the run leaves them alone.
bool gSettingsLive = false;
} // namespace

// The page calls this when it is hidden or closed, the last moment a browser
// gives: the settings as they are now are written as the game writes them at
// its end, so a high score is never lost by closing the tab. Called between
// frames, while the game's loop waits.
extern "C" EMSCRIPTEN_KEEPALIVE void sirelle_save_settings() {
    if (!gSettingsLive) return;
    sirelle::SettingsSave();
    sirelle::SaveWindowSettings();
}

int main(int argc, char** argv) {
    // The page's own option: a replay as fast as it goes, not at its pace.
    bool fast = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string(argv[i]) == "--fast")
            fast = true;
        else
            args.push_back(argv[i]);
    }
    sirelle::RunOptions options;
    const sirelle::CommandLineResult command =
        sirelle::ParseCommandLine(int(args.size()), args.data(), options, SIRELLE_VERSION);
    if (command.action != sirelle::CommandAction::Run) {
        std::printf("%s\n", command.text.c_str());
        web_game_ended(command.action == sirelle::CommandAction::Error ? 2 : 0);
        return 0;
    }
    if (fast) options.replayPaced = false;
    if (options.saveSettings) options.beforeFirstScreen = [] { gSettingsLive = true; };
    options.gameVersion = SIRELLE_VERSION;
    if (chdir("/sirelle") != 0) std::fprintf(stderr, "Sirelle: the game's folder is missing\n");
    sirelle::WebPlatform platform;
    const int code = sirelle::RunGame(platform, options);
    gSettingsLive = false;
    std::fflush(stdout);
    web_game_ended(code);
    return code;
}
