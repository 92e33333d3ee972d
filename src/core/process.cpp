#include "core/process.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sirelle {

int NoInput = 0;
int NoSound = 0;
int NoMusic = 0;
int QuitRequested = 0;
int OnTitleScreen = 0;
uint8_t DontDraw = 0;
uint8_t WindowedDisplay = 1;
uint8_t ModeSwitchRequested = 0;
uint8_t SwitchingMode = 0;

std::string DataFolder;

std::string DataPath(const char* name) {
    return DataFolder + "Data/" + name;
}

namespace {
Platform* gPlatform = nullptr;
}

Platform& ThePlatform() {
    return *gPlatform;
}
void SetPlatform(Platform* platform) {
    gPlatform = platform;
}

void ResetProcessFlags() {
    NoInput = NoSound = NoMusic = QuitRequested = 0;
    OnTitleScreen = 0;
    DontDraw = 0;
    WindowedDisplay = 1;
    ModeSwitchRequested = 0;
    SwitchingMode = 0;
}

void Trace(const char* format, ...) {
    static const bool enabled = std::getenv("SIRELLE_TRACE") != nullptr;
    if (!enabled) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

} // namespace sirelle
