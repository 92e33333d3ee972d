// The shell's part of every frame: the window's message with its
// accelerators and the display switch it may ask for, the present and the
// frame wait; and the overlays the game frame draws. InstallScreenServices
// hands them to the screen loops before any screen runs.
#pragma once

namespace sirelle {

void InstallScreenServices();

} // namespace sirelle
