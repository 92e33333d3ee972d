#include "platform/common/pad_state.h"

#include <algorithm>

namespace sirelle {

namespace {

struct BitButton {
    uint16_t bit;
    PadButton button;
};

constexpr BitButton kButtons[] = {
    {kPadBitA, PadButton::A},
    {kPadBitB, PadButton::B},
    {kPadBitX, PadButton::X},
    {kPadBitY, PadButton::Y},
    {kPadBitStart, PadButton::Start},
    {kPadBitBack, PadButton::Back},
    {kPadBitDpadUp, PadButton::DpadUp},
    {kPadBitDpadDown, PadButton::DpadDown},
    {kPadBitDpadLeft, PadButton::DpadLeft},
    {kPadBitDpadRight, PadButton::DpadRight},
    {kPadBitLeftShoulder, PadButton::LeftShoulder},
    {kPadBitRightShoulder, PadButton::RightShoulder},
};

// Up is positive on the stick, down is positive for the pointer; all the way
// up (-32768 turned over) is as far as all the way down.
int Downwards(int16_t up) {
    return std::min(32767, -int(up));
}

} // namespace

void ApplyPolledPad(const PolledPad& before, const PolledPad& now, const char* name,
                    VirtualPointer& pointer, MessageQueue& queue) {
    if (before.connected && !now.connected) {
        pointer.PadDisconnected(queue); // lets go of all it held
        return;
    }
    if (!now.connected) return;
    // Plugged in: what it holds at once counts from nothing held.
    const PolledPad was = before.connected ? before : PolledPad{};
    if (!before.connected) pointer.PadConnected(name && *name ? name : "controller");
    for (const BitButton& b : kButtons) {
        const bool down = (now.buttons & b.bit) != 0;
        if (down != ((was.buttons & b.bit) != 0)) pointer.Button(b.button, down, queue);
    }
    if (now.leftX != was.leftX) pointer.Axis(PadAxis::LeftX, now.leftX);
    if (now.leftY != was.leftY) pointer.Axis(PadAxis::LeftY, Downwards(now.leftY));
    if (now.rightX != was.rightX) pointer.Axis(PadAxis::RightX, now.rightX);
    if (now.rightY != was.rightY) pointer.Axis(PadAxis::RightY, Downwards(now.rightY));
}

} // namespace sirelle
