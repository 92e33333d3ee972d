// A polled controller (Windows' XInput) read state by state: a recorded run
// of states goes in, the pointer's messages and movement come out.
#include "platform/common/pad_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sirelle {
namespace {

std::string Said(MessageQueue& q) {
    std::string out;
    Message m;
    while (q.Pop(m)) {
        if (!out.empty()) out += " ";
        switch (m.kind) {
        case MsgKind::LeftDown:
            out += "LeftDown";
            break;
        case MsgKind::LeftUp:
            out += "LeftUp";
            break;
        case MsgKind::RightDown:
            out += "RightDown";
            break;
        case MsgKind::MouseMove:
            out += "Move";
            break;
        default:
            out += "other";
            break;
        }
    }
    return out;
}

// One poll every 32 ms: the state read, then what the game was told and
// which way the pointer went since the poll before (-1, 0, 1 on each axis).
struct Poll {
    PolledPad pad;
    const char* said;
    int dx, dy;
    bool present;
};

TEST(PolledPad, ARecordedRunOfStates) {
    constexpr int16_t kFull = 32767, kFullUp = 32767, kFullDown = -32768;
    const Poll run[] = {
        {{false}, "", 0, 0, false},
        // Plugged in with A already held: a press.
        {{true, kPadBitA}, "LeftDown", 0, 0, true},
        {{true, kPadBitA}, "", 0, 0, true},
        {{true, 0}, "LeftUp", 0, 0, true},
        // The left stick all the way up: up the picture.
        {{true, 0, 0, kFullUp}, "", 0, -1, true},
        // All the way down (the far end of the range) goes the other way.
        {{true, 0, 0, kFullDown}, "", 0, 1, true},
        // Resting a touch off centre, inside the dead zone: nowhere.
        {{true, 0, 2000, -1500}, "", 0, 0, true},
        {{true, 0, kFull, 0}, "", 1, 0, true},
        {{true, 0}, "", 0, 0, true},
        // B is the right button; Start the left one, Back nothing.
        {{true, kPadBitB}, "RightDown", 0, 0, true},
        {{true, kPadBitStart}, "LeftDown", 0, 0, true},
        {{true, kPadBitStart | kPadBitBack}, "", 0, 0, true},
        // The D-pad steers, down and left.
        {{true, kPadBitStart | kPadBitDpadDown | kPadBitDpadLeft}, "", -1, 1, true},
        // Pulled out mid-press: it lets go, and steers no more.
        {{false}, "LeftUp", 0, 0, false},
        {{false}, "", 0, 0, false},
        // Back again, nothing held: nothing said.
        {{true, 0}, "", 0, 0, true},
    };
    VirtualPointer pointer;
    MessageQueue queue;
    uint64_t now = 1000;
    pointer.MouseAt(400, 300);
    pointer.Step(now, queue);
    PolledPad before;
    for (size_t i = 0; i < std::size(run); ++i) {
        SCOPED_TRACE(i);
        const int x = pointer.X(), y = pointer.Y();
        ApplyPolledPad(before, run[i].pad, "pad", pointer, queue);
        before = run[i].pad;
        const std::string said = Said(queue); // before the step's move
        pointer.Step(now += 32, queue);
        Said(queue);
        EXPECT_EQ(said, run[i].said);
        EXPECT_EQ((pointer.X() > x) - (pointer.X() < x), run[i].dx);
        EXPECT_EQ((pointer.Y() > y) - (pointer.Y() < y), run[i].dy);
        EXPECT_EQ(pointer.PadPresent(), run[i].present);
    }
    EXPECT_EQ(pointer.PadName(), "pad");
}

} // namespace
} // namespace sirelle
