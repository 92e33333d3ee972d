#include "core/tick_clock.h"

#include "core/process.h"
#include "platform/platform.h"

#include <cstdio>

namespace sirelle {

int TimerResolution = 0;

namespace {
// Added to the platform's clock so that the game's clock starts at about 0.
int64_t gTickOffset = 0;
} // namespace

int StartTickClock() {
    Platform& p = ThePlatform();
    int minPeriod = p.TimerMinPeriod();
    if (minPeriod < 0) {
        BoxAnswer a = p.MessageBox("Failed to create a high resolution timer.\nGame speed will be "
                                   "approximated.\n\nRun anyway?",
                                   "Warning", BoxButtons::YesNo, BoxIcon::Warning);
        if (a == BoxAnswer::No) return 0;
        gTickOffset = 0;
        return 1;
    }
    TimerResolution = minPeriod == 0 ? 1 : minPeriod;
    if (TimerResolution != 1) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Error when creating timer.\nGame speed will be approximated.\n\n"
                      "Requested resolution: %d\nActual resolution: %d\n\nRun anyway?",
                      1, TimerResolution);
        if (p.MessageBox(text, "Warning", BoxButtons::YesNo, BoxIcon::Warning) == BoxAnswer::No)
            return 0;
    }
    gTickOffset = -int64_t(p.Ticks());
    return 1;
}

// The clock is read from the platform on demand: there is no timer thread to
// stop, and TickNow goes on answering.
void StopTickClock() {}

uint64_t TickNow() {
    return uint64_t(int64_t(ThePlatform().Ticks()) + gTickOffset);
}

void FrameWait(uint64_t frameStart, uint32_t frameLength) {
    Platform& p = ThePlatform();
    uint64_t elapsed = TickNow() - frameStart;
    if (elapsed < 5)
        p.Sleep(10);
    else if (elapsed < 9)
        p.Sleep(5);
    else if (elapsed < 15)
        p.Sleep(2);
    while (TickNow() - frameStart < frameLength) p.Spin();
}

} // namespace sirelle
