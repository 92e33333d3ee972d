// Frames allocate nothing: the title screen and a running game are played
// with the real data while every allocation of the process is counted.
#include "core/process.h"
#include "data/settings.h"
#include "shell/startup.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void Count() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
}

void* Allocate(std::size_t size) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) noexcept {
    Count();
    const std::size_t a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

// Every form of the global allocation functions, so that whatever allocates
// is counted and every block is given back the way it was taken.
void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return OrThrow(AllocateAligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace sirelle {
namespace {

// Plays `frames` counted frames from peek `from` on, the pointer circling
// the field, then closes the window.
long AllocationsWhilePlaying(FirstScreen screen, uint64_t from, uint64_t frames) {
    test::ScratchDir dir;
    HeadlessPlatform p;
    p.quiet = true;
    p.sleeps.reserve(4 * (from + frames)); // the test platform's own record of the waits
    const uint64_t until = from + frames;
    // Into a running level: the start button is shown once the level's
    // title holds, 36 frames in.
    const Message start[] = {{MsgKind::MouseMove, 0, MakeLParam(400, 366)},
                             {MsgKind::LeftDown, kMkLButton, MakeLParam(400, 366)},
                             {MsgKind::LeftUp, 0, MakeLParam(400, 366)}};
    p.onPeek = [&] {
        const uint64_t n = p.peeks;
        if (screen == FirstScreen::NewGame && n >= 37 && n < 40) p.Push(start[n - 37]);
        if (n == from) {
            // The test platform's own record of the sounds grows as they
            // play; make room for it before counting the game's allocations.
            p.clipsPlayed.reserve(p.clipsPlayed.size() + 4 * frames);
            for (const auto& clip : p.clips) {
                p.clipStarts[clip.first];
                p.clipsSounding.insert(clip.first);
            }
            gCounting = true;
        }
        if (n > from && n < until) {
            // A square walk around the middle, 8 pixels a frame.
            const int step = int(n % 100), side = step / 25, along = 8 * (step % 25);
            const int x = side == 0 ? 200 + along : side == 1 ? 400 : side == 2 ? 400 - along : 200;
            const int y = side == 0 ? 200 : side == 1 ? 200 + along : side == 2 ? 400 : 400 - along;
            p.Push({MsgKind::MouseMove, 0, MakeLParam(x, y)});
        }
        if (n == until) {
            gCounting = false;
            p.Push({MsgKind::Destroy, 0, 0});
        }
    };
    RunOptions options;
    options.seedGiven = true;
    options.seed = 11;
    options.firstScreen = screen;
    options.dataFolder = SIRELLE_DATA_DIR;
    gAllocations = 0;
    EXPECT_EQ(RunGame(p, options), 0);
    EXPECT_FALSE(gCounting);
    EXPECT_GE(p.peeks, until);
    return gAllocations;
}

TEST(FrameAllocation, TheTitleScreenAllocatesNothingWhileItRuns) {
    EXPECT_EQ(AllocationsWhilePlaying(FirstScreen::Title, 5, 300), 0);
}

TEST(FrameAllocation, ARunningGameAllocatesNothingWhileItRuns) {
    EXPECT_EQ(AllocationsWhilePlaying(FirstScreen::NewGame, 50, 300), 0);
}

} // namespace
} // namespace sirelle
