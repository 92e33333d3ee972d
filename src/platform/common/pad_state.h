// A controller read by polling: its whole state each time (as Windows'
// XInput gives it), turned into the virtual pointer's presses, releases and
// stick positions by comparing it with the state read before. Plain data, no
// window system: the Win32 platform polls, the tests feed recorded states.
#pragma once

#include "platform/common/message_queue.h"
#include "platform/common/virtual_pointer.h"

#include <cstdint>

namespace sirelle {

// The button bits of a polled state, numbered as XInput numbers them.
constexpr uint16_t kPadBitDpadUp = 0x0001;
constexpr uint16_t kPadBitDpadDown = 0x0002;
constexpr uint16_t kPadBitDpadLeft = 0x0004;
constexpr uint16_t kPadBitDpadRight = 0x0008;
constexpr uint16_t kPadBitStart = 0x0010;
constexpr uint16_t kPadBitBack = 0x0020;
constexpr uint16_t kPadBitLeftShoulder = 0x0100;
constexpr uint16_t kPadBitRightShoulder = 0x0200;
constexpr uint16_t kPadBitA = 0x1000;
constexpr uint16_t kPadBitB = 0x2000;
constexpr uint16_t kPadBitX = 0x4000;
constexpr uint16_t kPadBitY = 0x8000;

struct PolledPad {
    bool connected = false;
    uint16_t buttons = 0;
    // The sticks, -32768..32767, up and right positive (as XInput has them).
    int16_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    friend bool operator==(const PolledPad&, const PolledPad&) = default;
};

// Tells the pointer what changed from `before` to `now`: a controller
// plugged in or pulled out (`name` names it), each button that went down or
// up, and the sticks, turned to the pointer's down-is-positive.
void ApplyPolledPad(const PolledPad& before, const PolledPad& now, const char* name,
                    VirtualPointer& pointer, MessageQueue& queue);

} // namespace sirelle
