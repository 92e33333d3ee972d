/*
 * Pushes mouse and close messages into a MessageQueue and checks what comes out. Buttons keep
 * their order, while moves merge into a single one that comes out after them. Other tests cover a
 * full queue and the signed coordinates packed into lParam.
 */
#include "platform/common/message_queue.h"

#include <gtest/gtest.h>
#include <vector>

namespace sirelle {
namespace {

Message Move(int x, int y) {
    return {MsgKind::MouseMove, 0, MakeLParam(x, y)};
}
Message Down(int x, int y) {
    return {MsgKind::LeftDown, kMkLButton, MakeLParam(x, y)};
}
Message Up(int x, int y) {
    return {MsgKind::LeftUp, 0, MakeLParam(x, y)};
}

std::vector<Message> Drain(MessageQueue& q) {
    std::vector<Message> out;
    Message m;
    while (q.Pop(m)) out.push_back(m);
    return out;
}

TEST(MessageQueue, MovesCoalesceToTheLatestPositionBehindButtons) {
    MessageQueue q;
    q.Push(Move(1, 1));
    q.Push(Move(2, 2));
    q.Push(Down(3, 3));
    q.Push(Move(4, 4));
    q.Push(Up(5, 5));
    q.Push(Move(6, 6));
    const auto got = Drain(q);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, MsgKind::LeftDown);
    EXPECT_EQ(got[0].lParam, MakeLParam(3, 3));
    EXPECT_EQ(got[1].kind, MsgKind::LeftUp);
    EXPECT_EQ(got[2].kind, MsgKind::MouseMove);
    EXPECT_EQ(got[2].lParam, MakeLParam(6, 6));
}

TEST(MessageQueue, AThousandMovesLeaveOneMessage) {
    MessageQueue q;
    for (int i = 0; i < 1000; ++i) q.Push(Move(i % 800, i % 600));
    EXPECT_EQ(q.Size(), 1u);
    Message m;
    ASSERT_TRUE(q.Pop(m));
    // The last push has i = 999, so the move left is at (199, 399).
    EXPECT_EQ(LowWordSigned(m.lParam), 999 % 800);
    EXPECT_EQ(HighWordSigned(m.lParam), 999 % 600);
}

TEST(MessageQueue, FullQueueDropsInputButNeverTheClose) {
    MessageQueue q;
    // The ten pushes too many are dropped, leaving 0 to kCapacity - 1; Destroy then displaces
    // message 0, so 1 comes out first.
    for (size_t i = 0; i < MessageQueue::kCapacity + 10; ++i) q.Push(Down(int(i), 0));
    EXPECT_EQ(q.Size(), MessageQueue::kCapacity);
    q.Push({MsgKind::Destroy, 0, 0});
    EXPECT_EQ(q.Size(), MessageQueue::kCapacity);
    const auto got = Drain(q);
    EXPECT_EQ(got.front().lParam, MakeLParam(1, 0)); // the oldest made room
    EXPECT_EQ(got.back().kind, MsgKind::Destroy);
}

TEST(MessageQueue, PositionsKeepTheirSign) {
    EXPECT_EQ(LowWordSigned(MakeLParam(-5, 7)), -5);
    // -32768 is the lowest signed 16-bit value, and the negative low half must not disturb it.
    EXPECT_EQ(HighWordSigned(MakeLParam(-5, -32768)), -32768);
    EXPECT_EQ(HighWordSigned(MakeLParam(12, 599)), 599);
}

} // namespace
} // namespace sirelle
