#include "shell/frame.h"

#include "core/process.h"
#include "gfx/display.h"
#include "gfx/mode_switch.h"
#include "shell/tick_clock.h"
#include "shell/window.h"

namespace sirelle {

uint64_t FrameStart() {
    ThePlatform().FrameBegins();
    return TickNow();
}

FrameInput FrameTakeMessage(Message& m) {
    if (!TakeMessage(m)) return FrameInput::None;
    if (m.kind == MsgKind::Quit) QuitRequested = 1;
    if (ScreenModePeculiars()) return FrameInput::Rebuilt;
    return FrameInput::Message;
}

void FrameFinish(uint64_t frameStart, uint32_t frameLength) {
    // The vertical-sync option rides on the present itself.
    Present();
    FrameWait(frameStart, frameLength);
}

} // namespace sirelle
