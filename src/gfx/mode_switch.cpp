#include "gfx/mode_switch.h"

#include "core/process.h"
#include "gfx/display.h"

namespace sirelle {

int DDrawSwitchMode(int toggle, WindowPlace place) {
    SwitchingMode = 1;
    if (toggle) WindowedDisplay = WindowedDisplay ? 0 : 1;
    Trace("DDrawSwitchMode: reinitializing screen\n");
    int result = InitDirectDrawMode(place);
    SwitchingMode = 0;
    if (result < 0) QuitRequested = 1;
    return result;
}

int ScreenModePeculiars(WindowPlace place) {
    // In-memory surfaces are never lost and no other program can take the
    // screen from us, so all that is left to do here is a requested switch.
    if (!ModeSwitchRequested) return 0;
    DDrawSwitchMode(1, place);
    ModeSwitchRequested = 0;
    return 1;
}

} // namespace sirelle
