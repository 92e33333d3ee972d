// Translation of SDL events into the game's window messages. Pure functions:
// the only state is the small context below, owned by the caller, so every
// rule can be checked with hand-built SDL_Event values.
//
// Only the SDL platform and its tests include this header.
#pragma once

#include "platform/platform.h"

#include <SDL.h>

namespace sirelle {

struct SdlEventContext {
    // Set by the platform: in full screen the frame is letterboxed and the
    // bars map to coordinates outside 0..799 x 0..599, which are clamped.
    bool fullscreen = false;
    // Tracked by TranslateSdlEvent.
    bool minimized = false; // a restore/show then reports Size kSizeRestored
    uint32_t held = 0;      // kMkLButton | kMkRButton currently down
};

// Fills `out` and returns true when the event means something to the game;
// returns false (and leaves `out` alone) for everything else.
bool TranslateSdlEvent(const SDL_Event& e, SdlEventContext& ctx, Message& out);

// The accelerator command of a key press (kCmdSwitchMode, kCmdVersionBox),
// or 0. Modifiers must match exactly as far as Ctrl, Alt and Shift go.
uint32_t AcceleratorCommand(SDL_Keycode key, uint16_t mod);

} // namespace sirelle
