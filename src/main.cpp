// Sirelle: the executable only hands the real platform to the game.
#include "platform/sdl_platform.h"
#include "shell/startup.h"

int main() {
    sirelle::SdlPlatform platform;
    return sirelle::RunGame(platform, sirelle::RunOptions{});
}
