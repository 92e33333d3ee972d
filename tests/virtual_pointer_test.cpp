// The pointer a controller or the keyboard moves: its response to the stick,
// the keys' acceleration, and the mouse messages it sends.
#include "platform/common/virtual_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sirelle {
namespace {

std::vector<Message> Drain(MessageQueue& q) {
    std::vector<Message> out;
    Message m;
    while (q.Pop(m)) out.push_back(m);
    return out;
}

TEST(StickResponse, DeadZoneAndCurve) {
    struct Case {
        double deflection;
        int deadzone;
        double share;
    } cases[] = {
        {0.00, 20, 0.0},  // at rest
        {0.15, 20, 0.0},  // a worn stick resting off centre
        {0.20, 20, 0.0},  // the rim of the dead zone
        {0.28, 20, 0.01}, // just out: a crawl for aiming
        {0.60, 20, 0.25}, // half way through the travel: a quarter of the speed
        {1.00, 20, 1.0},  // all the way over
        {1.50, 20, 1.0},  // beyond (a square gate's corner) is no faster
        {0.10, 0, 0.01},  // no dead zone: the curve alone
        {0.50, 0, 0.25},  //
        {0.95, 90, 0.25}, // a large dead zone keeps the curve's shape
        {0.50, 100, 0.0}, // an absurd dead zone leaves a sliver, not a division by zero
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StickResponse(c.deflection, c.deadzone), c.share, 1e-9)
            << "deflection " << c.deflection << " dead zone " << c.deadzone;
}

TEST(StickResponse, VelocityIsRoundAndCrossesTheScreenInUnderASecond) {
    const PointerTuning t; // the defaults
    double vx = 0, vy = 0;
    StickVelocity(32767, 0, t, vx, vy);
    EXPECT_NEAR(vx, t.padSpeed, 1e-6);
    EXPECT_EQ(vy, 0);
    EXPECT_LT(800.0 / vx, 1.0) << "seconds to cross the picture";
    StickVelocity(-32768, 0, t, vx, vy);
    EXPECT_NEAR(vx, -t.padSpeed, 1e-6) << "the most negative value is full speed too";

    // Round dead zone: 15 % on both axes is 21 % off centre and moves, along
    // the diagonal; 19 % on one axis alone does not.
    StickVelocity(int(0.15 * 32767), int(0.15 * 32767), t, vx, vy);
    EXPECT_GT(vx, 0);
    EXPECT_NEAR(vx, vy, 1e-9);
    StickVelocity(int(0.19 * 32767), 0, t, vx, vy);
    EXPECT_EQ(vx, 0);
    // A corner of the gate is full speed along the diagonal, not faster.
    StickVelocity(32767, 32767, t, vx, vy);
    EXPECT_NEAR(std::hypot(vx, vy), t.padSpeed, 1e-6);
}

TEST(HeldSpeed, KeysAccelerateWhileHeld) {
    struct Case {
        uint32_t ms;
        double speed;
    } cases[] = {{0, 112.5}, {350, 506.25}, {700, 900}, {5000, 900}};
    for (const auto& c : cases) EXPECT_NEAR(HeldSpeed(c.ms, 900), c.speed, 1e-9) << c.ms;
}

class VirtualPointerTest : public ::testing::Test {
  protected:
    VirtualPointer p;
    MessageQueue q;
    uint64_t now = 1000;
    // Runs `frames` frames of 32 ms and returns the moves sent.
    std::vector<Message> Frames(int frames) {
        std::vector<Message> moves;
        for (int i = 0; i < frames; ++i) {
            now += 32;
            p.Step(now, q);
            for (const Message& m : Drain(q)) moves.push_back(m);
        }
        return moves;
    }
    void SetUp() override {
        p.MouseAt(400, 300);
        p.Step(now, q); // the clock starts here
    }
};

TEST_F(VirtualPointerTest, AHeldKeyAcceleratesAndEveryFrameSendsOneMove) {
    p.Key(PointerKey::Right, true, q);
    EXPECT_TRUE(Drain(q).empty()) << "a direction key is no button";
    const std::vector<Message> moves = Frames(20);
    ASSERT_EQ(moves.size(), 20u);
    int lastX = 400, firstStep = 0, lastStep = 0;
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].kind, MsgKind::MouseMove);
        EXPECT_EQ(HighWordSigned(moves[i].lParam), 300);
        EXPECT_EQ(moves[i].wParam, 0u);
        const int x = LowWordSigned(moves[i].lParam);
        if (i == 0) firstStep = x - lastX;
        lastStep = x - lastX;
        lastX = x;
    }
    EXPECT_LE(firstStep, 5) << "a tap is fine enough to aim";
    EXPECT_GE(lastStep, 25) << "held, it crosses the picture in about a second";
    // Let go: the pointer stops; pressed again, it starts slow again.
    p.Key(PointerKey::Right, false, q);
    EXPECT_TRUE(Frames(3).empty());
    p.Key(PointerKey::D, true, q);
    const std::vector<Message> again = Frames(1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_LE(LowWordSigned(again[0].lParam) - lastX, 5);
}

TEST_F(VirtualPointerTest, ThePointerStaysOnThePictureAndStopsAtItsEdge) {
    p.Key(PointerKey::Up, true, q);
    p.Key(PointerKey::A, true, q);
    Frames(200);
    EXPECT_EQ(p.X(), 0);
    EXPECT_EQ(p.Y(), 0);
    EXPECT_TRUE(Frames(5).empty()) << "pushing against the corner sends nothing";
    p.Axis(PadAxis::LeftX, 32767);
    p.Axis(PadAxis::LeftY, 32767);
    Frames(200);
    EXPECT_EQ(p.X(), kFrameWidth - 1);
    EXPECT_EQ(p.Y(), kFrameHeight - 1);
}

TEST_F(VirtualPointerTest, SticksAndSlowCreepAccumulate) {
    // Just out of the dead zone the pointer creeps: less than a point a
    // frame, but it gets there.
    p.Axis(PadAxis::LeftX, int(0.25 * 32767));
    const std::vector<Message> creep = Frames(60);
    EXPECT_GT(p.X(), 400);
    EXPECT_LT(creep.size(), 60u) << "frames without a whole point send no move";
    p.Axis(PadAxis::LeftX, 0);
    // The right stick goes a quarter as fast as the left.
    const int x0 = p.X();
    p.Axis(PadAxis::RightX, -32768);
    Frames(10);
    EXPECT_NEAR(x0 - p.X(), 0.25 * 1200 * 0.32, 2);
}

TEST_F(VirtualPointerTest, ButtonsPressAndReleaseAsTheMouseButtons) {
    p.Button(PadButton::A, true, q);
    p.Key(PointerKey::Space, true, q); // a second left source changes nothing
    std::vector<Message> m = Drain(q);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, MsgKind::LeftDown);
    EXPECT_EQ(m[0].wParam, kMkLButton);
    EXPECT_EQ(m[0].lParam, MakeLParam(400, 300));

    // A move while it is held says so: the game would take it for a release.
    p.Axis(PadAxis::LeftY, 32767);
    m = Frames(1);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].wParam, kMkLButton);
    p.Axis(PadAxis::LeftY, 0);

    p.Button(PadButton::A, false, q);
    EXPECT_TRUE(Drain(q).empty()) << "Space still holds it";
    p.Key(PointerKey::Space, false, q);
    m = Drain(q);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, MsgKind::LeftUp);
    EXPECT_EQ(m[0].wParam, 0u);
    EXPECT_EQ(m[0].lParam, MakeLParam(p.X(), p.Y()));

    // Start is the left button too; B, X and Right Ctrl the right one,
    // whose release the game has no use for.
    p.Button(PadButton::Start, true, q);
    p.Button(PadButton::Start, false, q);
    p.Button(PadButton::B, true, q);
    p.Key(PointerKey::X, true, q);
    p.Button(PadButton::B, false, q);
    p.Key(PointerKey::X, false, q);
    p.Key(PointerKey::RightCtrl, true, q);
    m = Drain(q);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].kind, MsgKind::LeftDown);
    EXPECT_EQ(m[1].kind, MsgKind::LeftUp);
    EXPECT_EQ(m[2].kind, MsgKind::RightDown);
    EXPECT_EQ(m[2].wParam, kMkRButton);
    EXPECT_EQ(m[3].kind, MsgKind::RightDown);
    // Releasing what was never pressed says nothing.
    p.Key(PointerKey::Enter, false, q);
    p.Button(PadButton::Y, true, q);
    EXPECT_TRUE(Drain(q).empty());
}

TEST_F(VirtualPointerTest, TheMouseTakesOverAndAPadLeavingLetsGo) {
    p.Key(PointerKey::Left, true, q);
    Frames(3);
    p.MouseAt(100, 50); // the player touched the mouse
    p.Key(PointerKey::Left, false, q);
    p.Key(PointerKey::Down, true, q);
    const std::vector<Message> m = Frames(1);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(LowWordSigned(m[0].lParam), 100);
    EXPECT_GT(HighWordSigned(m[0].lParam), 50);
    p.Key(PointerKey::Down, false, q);

    p.PadConnected("pad one");
    EXPECT_TRUE(p.PadPresent());
    p.Button(PadButton::A, true, q);
    p.Axis(PadAxis::LeftX, 32767);
    Drain(q);
    p.PadDisconnected(q);
    const std::vector<Message> gone = Drain(q);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].kind, MsgKind::LeftUp) << "a pad pulled out mid-press lets go";
    EXPECT_FALSE(p.PadPresent());
    EXPECT_EQ(p.PadName(), "");
    EXPECT_TRUE(Frames(3).empty()) << "and its stick no longer steers";
}

TEST_F(VirtualPointerTest, AStallDoesNotFlingThePointer) {
    p.Axis(PadAxis::LeftX, 32767);
    now += 5000; // the game was held up for five seconds
    p.Step(now, q);
    EXPECT_LE(p.X() - 400, 1200 / 10 + 1);
}

TEST(PointerNames, RunnerNamesRoundTrip) {
    for (size_t i = 0; i < size_t(PadButton::Count); ++i) {
        PadButton b{};
        ASSERT_TRUE(PadButtonFromName(PadButtonName(PadButton(i)), b));
        EXPECT_EQ(b, PadButton(i));
    }
    for (size_t i = 0; i < size_t(PadAxis::Count); ++i) {
        PadAxis a{};
        ASSERT_TRUE(PadAxisFromName(PadAxisName(PadAxis(i)), a));
        EXPECT_EQ(a, PadAxis(i));
    }
    PointerKey k{};
    EXPECT_TRUE(PointerKeyFromName("Right Ctrl", k));
    EXPECT_EQ(k, PointerKey::RightCtrl);
    EXPECT_TRUE(PointerKeyFromName("RETURN", k));
    EXPECT_EQ(k, PointerKey::Enter);
    EXPECT_FALSE(PointerKeyFromName("Escape", k));
    EXPECT_TRUE(IsKeyName("escape"));
    EXPECT_FALSE(IsKeyName("no such key"));
}

} // namespace
} // namespace sirelle
