// The frame skeleton both screen loops share: note the start, take one
// message (handing a pending display switch on), compose, present, wait.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace sirelle {

constexpr uint32_t kTitleFrameMs = 32;
constexpr uint32_t kGameFrameMs = 18;

// The frame's start on the tick clock.
uint64_t FrameStart();

enum class FrameInput : uint8_t {
    None,    // no message this frame
    Message, // `m` holds the frame's message
    Rebuilt, // the display was rebuilt: the screen sets itself up again
};

// Takes at most one message; a Quit message sets QuitRequested. After a
// message, a pending Alt+Enter switch is carried out.
FrameInput FrameTakeMessage(Message& m);

// Presents the composed back buffer (after the vertical blank when the
// player asked for it) and waits out the frame.
void FrameFinish(uint64_t frameStart, uint32_t frameLength);

} // namespace sirelle
