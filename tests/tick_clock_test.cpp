/*
 * Checks frame timing on a hand-driven clock: tests set the headless platform's now, start the
 * tick clock, add time to stand for work, then compare the recorded sleeps and the tick reached.
 * StartTickClock has to come before TickNow, since ticks count from it. Each loop pass installs a
 * new platform, so one case's sleeps and log do not reach the next.
 */
#include "core/tick_clock.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace sirelle {
namespace {

struct FrameCase {
    const char* what;
    uint64_t work;   // ms the frame's work took
    uint32_t length; // frame length
    std::vector<uint32_t> sleeps;
    // Ticks from the frame's start to the return of FrameWait; more than length when the work
    // overran.
    uint64_t endsAt;
};

TEST(FrameWait, SleepsByHowMuchIsUsedThenSpinsToTheFrameEnd) {
    // Work times sit on both sides of a step: of 18 ms, 8 used still sleeps 5 but 9 sleeps 2, and
    // 14 sleeps 2 but 15 not at all.
    const FrameCase cases[] = {
        {"title frame of 3 ms", 3, 32, {10}, 32},
        {"game frame of 0 ms", 0, 18, {10}, 18},
        {"game frame of 5 ms", 5, 18, {5}, 18},
        {"game frame of 8 ms", 8, 18, {5}, 18},
        {"game frame of 9 ms", 9, 18, {2}, 18},
        {"game frame of 14 ms", 14, 18, {2}, 18},
        {"game frame of 15 ms", 15, 18, {}, 18},
        {"game frame of 20 ms: no wait, no debt", 20, 18, {}, 20},
        {"title frame of 31 ms", 31, 32, {}, 32},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::InstalledPlatform installed;
        HeadlessPlatform& p = installed.platform;
        p.now = 5000;
        ASSERT_EQ(StartTickClock(), 1);
        const uint64_t start = TickNow();
        EXPECT_EQ(start, 0u);
        p.now += c.work;
        FrameWait(start, c.length);
        EXPECT_EQ(p.sleeps, c.sleeps);
        EXPECT_EQ(TickNow() - start, c.endsAt);
    }
}

TEST(FrameWait, AClockAlreadyFarAlongStillMeasuresFrames) {
    test::InstalledPlatform installed;
    HeadlessPlatform& p = installed.platform;
    p.now = 4'000'000'000ull; // past 32 bits of milliseconds
    ASSERT_EQ(StartTickClock(), 1);
    p.now += 123456;
    const uint64_t start = TickNow();
    EXPECT_EQ(start, 123456u);
    // The wait runs from start, not from tick 0, so it ends at 123474.
    FrameWait(start, 18);
    EXPECT_EQ(TickNow(), 123456u + 18u);
}

TEST(StartTickClock, CoarseTimersAskBeforeRunning) {
    struct Case {
        int minPeriod;
        bool asked;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.minPeriod);
        test::InstalledPlatform installed;
        installed.platform.config.timerMinPeriod = c.minPeriod;
        // Answering No makes StartTickClock give up and return 0; where nothing is asked, the
        // answer plays no part.
        installed.platform.answer = [](auto&&...) { return BoxAnswer::No; };
        EXPECT_EQ(StartTickClock(), c.asked ? 0 : 1);
        EXPECT_EQ(installed.platform.log.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(
                installed.platform.log[0].find("Requested resolution: 1\nActual resolution: 2"),
                std::string::npos);
        } else {
            // A minimum period of 0 also ends up as a resolution of 1.
            EXPECT_EQ(TimerResolution, 1);
        }
    }
}

} // namespace
} // namespace sirelle
