/*
 * Keeps the flags, data folder and platform pointer that the other layers share, and provides the
 * trace and the fatal exit. SetPlatform must have installed a platform before ThePlatform or
 * FatalError runs, as both dereference the pointer. FatalError shows its box, runs the installed
 * shutdown, then throws.
 */
#include "core/process.h"

#include "platform/platform.h"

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
void SetPlatform(PlatformBackEnd* backEnd) {
    gPlatform = backEnd ? &backEnd->AsPlatform() : nullptr;
}
// A bare nullptr would be ambiguous between the two pointer overloads.
void SetPlatform(std::nullptr_t) {
    gPlatform = nullptr;
}

void ResetProcessFlags() {
    NoInput = NoSound = NoMusic = QuitRequested = 0;
    OnTitleScreen = 0;
    DontDraw = 0;
    WindowedDisplay = 1;
    ModeSwitchRequested = 0;
    SwitchingMode = 0;
}

namespace {
void (*gFatalShutdown)() = nullptr;
bool gInFatalError = false;
} // namespace

void SetFatalShutdown(void (*shutdown)()) {
    gFatalShutdown = shutdown;
    // A nested fatal error thrown out of the shutdown skips the reset in FatalError, so the flag
    // is cleared here for the next run.
    gInFatalError = false;
}

void FatalError(const std::string& text) {
    // A second fatal error met during the shutdown of the first just leaves.
    if (!gInFatalError) {
        gInFatalError = true;
        ThePlatform().MessageBox(text, "Fatal error", BoxButtons::Ok, BoxIcon::Error);
        if (gFatalShutdown) gFatalShutdown();
        gInFatalError = false;
    }
    throw FatalExit{1};
}

namespace {
TraceListener gTraceListener = nullptr;
void* gTraceContext = nullptr;
} // namespace

void SetTraceListener(TraceListener listener, void* context) {
    gTraceListener = listener;
    gTraceContext = context;
}

void Trace(const char* format, ...) {
    // The environment is looked up once, at the first call; later changes go unnoticed.
    static const bool enabled = std::getenv("SIRELLE_TRACE") != nullptr;
    if (!enabled && !gTraceListener) return;
    // Longer than any line the game traces; a longer one is cut, never overrun.
    char line[512];
    va_list args;
    va_start(args, format);
    // Keeps at most 511 characters; a cut line loses its closing newline.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (enabled) std::fputs(line, stderr);
    if (gTraceListener) gTraceListener(line, gTraceContext);
}

} // namespace sirelle
