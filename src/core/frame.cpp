/*
 * Forwards a frame's input and finish to the one installed skeleton; SetFrameSkeleton must come
 * before FrameTakeMessage or FrameFinish, while FrameStart needs only the platform.
 */
#include "core/frame.h"

#include "core/process.h"
#include "core/tick_clock.h"

namespace sirelle {

namespace {
FrameSkeleton* gSkeleton = nullptr;
} // namespace

void SetFrameSkeleton(FrameSkeleton* skeleton) {
    gSkeleton = skeleton;
}

uint64_t FrameStart() {
    ThePlatform().FrameBegins();
    return TickNow();
}

FrameInput FrameTakeMessage(Message& m) {
    return gSkeleton->TakeMessage(m);
}

void FrameFinish(uint64_t frameStart, uint32_t frameLength) {
    gSkeleton->Finish(frameStart, frameLength);
}

} // namespace sirelle
