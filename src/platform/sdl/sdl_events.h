// Translation of SDL events into the game's window messages. Pure functions:
// the only state is the small context below, owned by the caller, so every
// rule can be checked with hand-built SDL_Event values.
//
// Only the SDL platform and its tests include this header.
#pragma once

#include "platform/platform.h"
#include "platform/common/virtual_pointer.h"

#include <SDL.h>

namespace sirelle {

struct SdlEventContext {
    // Set by the platform: the window's size, its drawable and how the frame
    // is scaled into it. The pointer is mapped through it; over the bars it
    // counts as outside the window (a MouseLeave, then nothing until it is
    // back on the picture), unless a button is held: a drag goes on, clamped
    // into the frame in full screen.
    bool fullscreen = false;
    ViewGeometry view;
    // Tracked by TranslateSdlEvent.
    bool minimized = false;  // a restore/show then reports Size kSizeRestored
    uint32_t held = 0;       // kMkLButton | kMkRButton currently down
    bool offPicture = false; // a MouseLeave was given for the bars
};

// Fills `out` and returns true when the event means something to the game;
// returns false (and leaves `out` alone) for everything else.
bool TranslateSdlEvent(const SDL_Event& e, SdlEventContext& ctx, Message& out);

// The accelerator command of a key press (kCmdSwitchMode, kCmdVersionBox),
// or 0. Modifiers must match exactly as far as Ctrl, Alt and Shift go.
uint32_t AcceleratorCommand(SDL_Keycode key, uint16_t mod);

// The window zoom keys: Ctrl+= (or +) steps up (+1), Ctrl+- down (-1),
// Ctrl+0 back to 1x (0). kNoZoom for every other key.
constexpr int kNoZoom = 99;
int ZoomKeyStep(SDL_Keycode key, uint16_t mod);

// The key of the pointer a key stands for, if any. A press with Alt, the
// left Ctrl or the system key held belongs to a shortcut (Alt+Enter,
// Ctrl+Alt+V, the zoom keys), not to the pointer; a release always counts.
bool PointerKeyOf(SDL_Keycode key, uint16_t mod, bool down, PointerKey& out);

// The pad's button and axis for the controller API's, if the pointer uses it.
bool PadButtonOf(int controllerButton, PadButton& out);
bool PadAxisOf(int controllerAxis, PadAxis& out);

} // namespace sirelle
