// Switching between window and full screen.
#pragma once

#include "gfx/display.h"

namespace sirelle {

// Rebuilds the display, first inverting WindowedDisplay when toggle is set; a
// window goes to `place`. A failed rebuild (already reported) requests the
// end of the program. Returns the display set-up's result (0 or negative).
int DDrawSwitchMode(int toggle, WindowPlace place);

// Called after each message a screen loop takes: performs a pending
// Alt+Enter switch, a window going to `place`. Returns 1 when the display was
// rebuilt (the caller stores the new mode, WindowedDisplay, in the settings
// and sets its screen up again), else 0.
int ScreenModePeculiars(WindowPlace place);

} // namespace sirelle
