// Process-wide state that every layer reads: the start-up switches, the
// display flags, the platform in use, and the fatal-error exit. It sits below
// all other layers so that the archive reader or the display set-up can end
// the program without knowing the shell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sirelle {

class Platform;
class PlatformBackEnd;

// Start-up outcome. All start at 0 and are never cleared once set (the
// test harness resets them between runs).
extern int NoInput;       // no input object; the mouse still comes through messages
extern int NoSound;       // no sound effects, and no music either
extern int NoMusic;       // no music
extern int QuitRequested; // the player quit, the window closed, or a display rebuild failed

// Display flags.
extern int OnTitleScreen;           // which picture variants the sheets hold
extern uint8_t DontDraw;            // the window is minimised: no blits, no present
extern uint8_t WindowedDisplay;     // 1 windowed, 0 full screen; starts at 1
extern uint8_t ModeSwitchRequested; // Alt+Enter seen, switch at the next chance
extern uint8_t SwitchingMode;       // a display rebuild is running

// The platform of this run; set by RunGame for its whole duration.
Platform& ThePlatform();
void SetPlatform(Platform* platform);
// A back end's own platform (what the tests install).
void SetPlatform(PlatformBackEnd* backEnd);
void SetPlatform(std::nullptr_t);

// Puts every flag above back to its start value.
void ResetProcessFlags();

// The folder that holds Data/, ending in '/'; empty for the working
// directory, where the game looks for it. The headless runner points it at
// the build's data.
extern std::string DataFolder;
// The path of one of the game's data files ("D001", "V001").
std::string DataPath(const char* name);

// Shows the text in a "Fatal error" box, shuts the game down in order (the
// settings are saved) and ends the run with exit code 1. Never returns.
[[noreturn]] void FatalError(const std::string& text);
// The orderly shutdown FatalError runs after its box; the shell sets it for
// each run (without one, the box and the exit only).
void SetFatalShutdown(void (*shutdown)());

// Thrown by FatalError after the orderly shutdown; RunGame turns it into its
// exit code. Nothing else may catch it.
struct FatalExit {
    int exitCode;
};

// Debug trace; prints only when SIRELLE_TRACE is set in the environment.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every trace line as formatted (with its closing newline), whether
// or not it is printed; one listener at a time, none to stop.
using TraceListener = void (*)(const char* text, void* context);
void SetTraceListener(TraceListener listener, void* context);

} // namespace sirelle
