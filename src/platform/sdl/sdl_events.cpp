/*
 * Turns SDL input and window events into the game's messages and maps keys, pad buttons and pad
 * axes to the pointer's own enums. TranslateSdlEvent sorts an event by type and passes mouse
 * buttons and window events to helpers, while moves and key presses are handled in place. Those
 * paths share the caller's SdlEventContext, which remembers the held buttons, whether the pointer
 * has left the picture and whether the window is minimized. Some events change that context and
 * still return false, so events should be passed in the order they arrived, including those that
 * seem to yield nothing. The key and pad lookups keep no state.
 */
#include "platform/sdl/sdl_events.h"

#include <algorithm>

namespace sirelle {

namespace {

// Buttons other than left and right are dropped here, so a drag with only the middle button counts
// as no button held.
uint32_t HeldFromSdlState(uint32_t state) {
    uint32_t held = 0;
    if (state & SDL_BUTTON_LMASK) held |= kMkLButton;
    if (state & SDL_BUTTON_RMASK) held |= kMkRButton;
    return held;
}

uint32_t MousePosition(const PointerPlace& p, const SdlEventContext& ctx) {
    int x = p.x, y = p.y;
    if (ctx.fullscreen) {
        // In full screen a drag over the bars stays on the frame's edge: x = -5 becomes 0, and x =
        // kFrameWidth + 3 becomes kFrameWidth - 1. In a window the mapped position passes through
        // unclamped.
        x = std::clamp(x, 0, kFrameWidth - 1);
        y = std::clamp(y, 0, kFrameHeight - 1);
    }
    return MakeLParam(x, y);
}

// A move over the bars, no button held: outside the window, said once.
bool LeavePicture(SdlEventContext& ctx, Message& out) {
    if (ctx.offPicture) return false;
    ctx.offPicture = true;
    out = Message{MsgKind::MouseLeave, 0, 0};
    return true;
}

// The held mask changes before the message is built, so a press carries its own bit and a release
// no longer does.
bool TranslateButton(const SDL_MouseButtonEvent& b, bool down, SdlEventContext& ctx, Message& out) {
    uint32_t bit = 0;
    if (b.button == SDL_BUTTON_LEFT)
        bit = kMkLButton;
    else if (b.button == SDL_BUTTON_RIGHT)
        bit = kMkRButton;
    else
        return false;

    const PointerPlace place = MapPointer(b.x, b.y, ctx.view);
    // A press over the bars is a press outside the window; a release there
    // ends a press the picture had.
    if (!place.onPicture && (down || !(ctx.held & bit))) return false;
    // Being back on the picture rearms LeavePicture, so the next move onto the bars reports a
    // MouseLeave again.
    if (place.onPicture) ctx.offPicture = false;
    if (down)
        ctx.held |= bit;
    else
        ctx.held &= ~bit;

    MsgKind kind;
    if (bit == kMkLButton) {
        // The second press of a double click (and the fourth, ...) arrives as
        // a double click instead of a press.
        if (down)
            kind =
                (b.clicks >= 2 && b.clicks % 2 == 0) ? MsgKind::LeftDoubleClick : MsgKind::LeftDown;
        else
            kind = MsgKind::LeftUp;
    } else {
        // The held bit is already cleared by now, so later moves don't report the right button as
        // down even though no message goes out.
        if (!down) return false; // the game has no use for the right release
        kind = MsgKind::RightDown;
    }
    out = Message{kind, ctx.held, MousePosition(place, ctx)};
    return true;
}

bool TranslateWindowEvent(const SDL_WindowEvent& w, SdlEventContext& ctx, Message& out) {
    switch (w.event) {
    case SDL_WINDOWEVENT_LEAVE:
        // Leaving the window is reported even after a leave for the bars. Setting the flag keeps a
        // later move over the bars from reporting it again.
        ctx.offPicture = true;
        out = Message{MsgKind::MouseLeave, 0, 0};
        return true;
    case SDL_WINDOWEVENT_MOVED:
        out = Message{MsgKind::Moved, 0, MakeLParam(w.data1, w.data2)};
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        ctx.minimized = true;
        out = Message{MsgKind::Size, kSizeMinimized, 0};
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // SDL also sends these when the window is first shown or is maximized from normal size;
        // only a return from minimized gives a Size message.
        if (!ctx.minimized) return false;
        ctx.minimized = false;
        out = Message{MsgKind::Size, kSizeRestored, 0};
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        out = Message{MsgKind::Paint, 0, 0};
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        out = Message{MsgKind::Destroy, 0, 0};
        return true;
    default:
        return false;
    }
}

} // namespace

uint32_t AcceleratorCommand(SDL_Keycode key, uint16_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt && !ctrl && !shift)
        return kCmdSwitchMode;
    if (key == SDLK_v && alt && ctrl && !shift) return kCmdVersionBox;
    // F11 switches like Alt+Enter, as on most desktops' full-screen key.
    if (key == SDLK_F11 && !alt && !ctrl && !shift) return kCmdSwitchMode;
    return 0;
}

int ZoomKeyStep(SDL_Keycode key, uint16_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    // Shift is not checked, so layouts that need it to type a plus work too.
    if (!ctrl || alt) return kNoZoom;
    switch (key) {
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
        return 1;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return -1;
    case SDLK_0:
    case SDLK_KP_0:
        return 0;
    default:
        return kNoZoom;
    }
}

bool PointerKeyOf(SDL_Keycode key, uint16_t mod, bool down, PointerKey& out) {
    // Releases skip this test: if W goes down, then Alt, then W comes up, the release must still
    // get through or W would stay held. The right Ctrl is left out of the mask because it is a
    // pointer key itself.
    if (down && (mod & (KMOD_ALT | KMOD_LCTRL | KMOD_GUI))) return false;
    switch (key) {
    case SDLK_UP:
        out = PointerKey::Up;
        return true;
    case SDLK_DOWN:
        out = PointerKey::Down;
        return true;
    case SDLK_LEFT:
        out = PointerKey::Left;
        return true;
    case SDLK_RIGHT:
        out = PointerKey::Right;
        return true;
    case SDLK_w:
        out = PointerKey::W;
        return true;
    case SDLK_a:
        out = PointerKey::A;
        return true;
    case SDLK_s:
        out = PointerKey::S;
        return true;
    case SDLK_d:
        out = PointerKey::D;
        return true;
    case SDLK_SPACE:
        out = PointerKey::Space;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out = PointerKey::Enter;
        return true;
    case SDLK_RCTRL:
        out = PointerKey::RightCtrl;
        return true;
    case SDLK_x:
        out = PointerKey::X;
        return true;
    default:
        return false;
    }
}

// Buttons not listed, such as the stick clicks and the guide button, return false and leave `out`
// untouched.
bool PadButtonOf(int controllerButton, PadButton& out) {
    switch (controllerButton) {
    case SDL_CONTROLLER_BUTTON_A:
        out = PadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = PadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = PadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = PadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = PadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = PadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = PadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = PadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = PadButton::DpadRight;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = PadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = PadButton::RightShoulder;
        return true;
    default:
        return false;
    }
}

// Only the two sticks are mapped; the triggers, which SDL also reports as axes, fall to the
// default.
bool PadAxisOf(int controllerAxis, PadAxis& out) {
    switch (controllerAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        out = PadAxis::LeftX;
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        out = PadAxis::LeftY;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        out = PadAxis::RightX;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        out = PadAxis::RightY;
        return true;
    default:
        return false;
    }
}

bool TranslateSdlEvent(const SDL_Event& e, SdlEventContext& ctx, Message& out) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        // Taken afresh from each move, which corrects the mask if a release was missed. It has to
        // come before the test below, which lets a drag go on over the bars.
        ctx.held = HeldFromSdlState(e.motion.state);
        const PointerPlace place = MapPointer(e.motion.x, e.motion.y, ctx.view);
        if (!place.onPicture && ctx.held == 0) return LeavePicture(ctx, out);
        ctx.offPicture = false;
        out = Message{MsgKind::MouseMove, ctx.held, MousePosition(place, ctx)};
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
        return TranslateButton(e.button, true, ctx, out);
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(e.button, false, ctx, out);
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(e.window, ctx, out);
    case SDL_KEYDOWN: {
        // Without this, holding Alt+Enter would switch the mode again with every key repeat.
        if (e.key.repeat) return false;
        const uint32_t cmd = AcceleratorCommand(e.key.keysym.sym, e.key.keysym.mod);
        if (cmd == 0) return false;
        out = Message{MsgKind::Command, cmd, 0};
        return true;
    }
    default:
        return false;
    }
}

} // namespace sirelle
