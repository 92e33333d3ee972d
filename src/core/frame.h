// The frame both screen loops run: note the start, take one message (a
// pending display switch is carried out after it), compose, present, wait.
// The loops live above; what a frame does with the window, the display and
// the clock is the shell's, which fills in the skeleton at start-up.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace sirelle {

constexpr uint32_t kTitleFrameMs = 32;
constexpr uint32_t kGameFrameMs = 18;

enum class FrameInput : uint8_t {
    None,    // no message this frame
    Message, // `m` holds the frame's message
    Rebuilt, // the display was rebuilt: the screen sets itself up again
};

// What the shell does in a frame on the loops' behalf.
class FrameSkeleton {
  public:
    virtual ~FrameSkeleton() = default;
    // Takes at most one message; a Quit message sets QuitRequested. After a
    // message, a pending Alt+Enter switch is carried out.
    virtual FrameInput TakeMessage(Message& m) = 0;
    // Presents the composed back buffer (after the vertical blank when the
    // player asked for it) and waits out the frame.
    virtual void Finish(uint64_t frameStart, uint32_t frameLength) = 0;
};

// The skeleton the loops use; set by the shell before any screen runs.
void SetFrameSkeleton(FrameSkeleton* skeleton);

// The frame's start on the tick clock, after the platform has been told a
// frame begins.
uint64_t FrameStart();
FrameInput FrameTakeMessage(Message& m);
void FrameFinish(uint64_t frameStart, uint32_t frameLength);

} // namespace sirelle
