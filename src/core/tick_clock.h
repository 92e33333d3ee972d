// The millisecond clock the game paces itself by, and the frame wait.
#pragma once

#include <cstdint>

namespace sirelle {

// Starts the clock at about 0. Returns 0 when the player declined to run with
// a coarse timer, else 1.
int StartTickClock();
// Stops the clock at shutdown; TickNow keeps answering from the platform.
void StopTickClock();
// Milliseconds since the clock started.
uint64_t TickNow();
// Returns once at least frameLength ms have passed since frameStart: sleeps
// first in steps chosen by how much of the frame is used (10, 5 or 2 ms, or
// none after 15 ms), then waits out the rest in the platform's busy-wait
// steps, reading the clock after each. A late frame carries no debt.
void FrameWait(uint64_t frameStart, uint32_t frameLength);

// The timer resolution chosen at start (1 ms wherever the platform allows).
extern int TimerResolution;

} // namespace sirelle
