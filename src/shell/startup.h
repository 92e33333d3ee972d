// The program from start to end: start-up in its fixed order, the title
// screen, and the orderly or fatal way out.
#pragma once

#include <cstdint>

namespace sirelle {

class Platform;

struct RunOptions {
    bool seedGiven = false; // seed the random generator with `seed`, not the clock
    uint32_t seed = 1;
};

// Runs the whole game on the platform. Returns the exit code: 0 after the
// player quit (or declined to run without a feature), 1 after a fatal error.
int RunGame(Platform& platform, const RunOptions& options);

// The steps, exposed for the tests of the start-up order.
int LoadLibraries();
int InitDevices(const RunOptions& options);
int InitStuff();
void ShutdownStuff();
int ReleaseAll();
void FreeLibraries();

} // namespace sirelle
