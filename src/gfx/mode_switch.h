// Switching between window and full screen.
#pragma once

namespace sirelle {

// Rebuilds the display, first inverting WindowedDisplay when toggle is set.
// A failed rebuild (already reported) requests the end of the program.
// Returns the display set-up's result (0 or negative).
int DDrawSwitchMode(int toggle);

// Called after each message a screen loop takes: performs a pending
// Alt+Enter switch and stores the new mode in the settings. Returns 1 when the
// display was rebuilt (the caller sets its screen up again), else 0.
int ScreenModePeculiars();

} // namespace sirelle
