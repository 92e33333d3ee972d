// The display: the presentation target, the back buffer every frame is
// composed in, and the six sprite sheets.
#pragma once

#include "gfx/surface.h"

namespace sirelle {

extern bool PrimarySurface; // the window's presentation target exists
extern Surface* BackBuffer; // 800x600, clipped to the frame

// The sprite sheets, named after the picture they hold.
extern Surface* SheetB8; // 1000x776, key pure red
extern Surface* SheetB1; // 800x600
extern Surface* SheetB3; // 800x600
extern Surface* SheetB6; // 816x600
extern Surface* SheetB9; // 1000x700
extern Surface* SheetB5; // 960x500

constexpr int kSetupRefused = -666;

// Where the window's client area goes on the desktop when the display is
// built in a window: the position the player left it at.
struct WindowPlace {
    int left = 0;
    int top = 0;
};

// Builds the whole display for the current mode (WindowedDisplay): the
// presentation target, the back buffer (black, clipped), the sheets with their
// pictures, and in a window the window at `place`. Returns 0, or a negative
// value after the player has been told what failed.
int InitDirectDrawMode(WindowPlace place);
// Creates the six sheets, white, with their colour keys, and loads their
// pictures. Returns 1, or 0 after a fatal message.
int CreateSheets();
// Releases the sheets, the back buffer and the presentation target.
void ReleaseSheets();
// Shutdown: everything the display holds.
void ReleaseDisplay();
// Shows the back buffer, waiting for the vertical blank when `vsync` is set.
// 1 when the frame was shown; 0 while minimised or without a presentation
// target.
int Present(bool vsync);

} // namespace sirelle
