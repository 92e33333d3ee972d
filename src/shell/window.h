// The game window, its message handling and its icon.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace sirelle {

// Creates the (hidden) game window titled "Sirelle" with its icon and, while
// windowed, places its client area at the stored position. 1, or 0 after a
// fatal message.
int CreateGameWindow();

struct RunOptions;

// Reads Settings/sirelle.cfg and hands the platform what it says about the
// window, the scaling and the music; the command line's choice of window or
// full screen goes over the stored one.
void LoadWindowSettings(const RunOptions& options);
// Gives the new window its size: `scale` times 800x600 when not 0, otherwise
// the stored size; a size that does not fit the desktop becomes the largest
// whole multiple that does.
void SizeGameWindow(int scale);
// Keeps the window's size in Settings/sirelle.cfg.
void SaveWindowSettings();

// The window procedure: what the window itself does with a message (keeps the
// stored position, notices minimising, repaints, turns the accelerators into
// the mode switch and the version box, ends the game on close).
void WindowProc(const Message& m);

// Takes at most one message and lets the window procedure see it first.
// False when none was pending.
bool TakeMessage(Message& m);

// The 32x32 window icon, A8R8G8B8.
constexpr int kIconSize = 32;
void DrawGameIcon(uint32_t (&pixels)[kIconSize * kIconSize]);
// The same drawing at `size` x `size` pixels (the executable's icon has
// several sizes); at 32 it is the window icon exactly.
void DrawGameIconAt(int size, uint32_t* pixels);

} // namespace sirelle
