// The real platform stepping aside for the player: the game waits while its
// window is away, and while the help is open, and takes up its frames again
// from where it was. The whole game on SDL's dummy drivers.
#include "game/world.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/session_platforms.h"
#include "shell/startup.h"
#include "shell/state_digest.h"
#include "test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace sirelle {
namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    e.window.windowID = 1;
    SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Watches every frame's beginning: how long the platform held it, and the
// game's state on either side.
class FrameWatch final : public ForwardingPlatform {
  public:
    FrameWatch(Platform& inner, World& world) : ForwardingPlatform(inner), world_(world) {}
    struct Frame {
        double heldMs = 0;    // inside the platform's FrameBegins
        double startedMs = 0; // since the run began
        StateDigest before, after;
        uint64_t presentsBefore = 0, presentsAfter = 0;
    };
    std::vector<Frame> frames;
    std::function<void(size_t frame)> onFrame; // before the platform's hook
    uint64_t presents = 0;

    void FrameBegins() override {
        if (onFrame) onFrame(frames.size());
        Frame f;
        f.startedMs = MsSince(start_);
        f.before = TakeStateDigest(world_);
        f.presentsBefore = presents;
        const auto t = Clock::now();
        inner_.FrameBegins();
        f.heldMs = MsSince(t);
        f.after = TakeStateDigest(world_);
        f.presentsAfter = presents;
        frames.push_back(f);
    }
    bool Present(const uint32_t* pixels, bool vsync) override {
        ++presents;
        return inner_.Present(pixels, vsync);
    }

  private:
    World& world_;
    Clock::time_point start_ = Clock::now();
};

class ComfortSdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void WriteConfig(const std::string& text) {
        fs::create_directories("Settings");
        std::ofstream("Settings/sirelle.cfg") << text;
    }
    // A game from its start, on the real platform, watched frame by frame.
    int Play(FrameWatch*& watch, const std::function<void(FrameWatch&, size_t)>& onFrame) {
        SdlPlatform sdl;
        world_ = std::make_unique<World>();
        FrameWatch w(sdl, *world_);
        watch = &w;
        w.onFrame = [&](size_t frame) { onFrame(w, frame); };
        RunOptions options;
        options.seedGiven = true;
        options.seed = 7;
        options.firstScreen = FirstScreen::NewGame;
        options.dataFolder = SIRELLE_DATA_DIR;
        const int code = RunGame(w, options, *world_);
        frames_ = w.frames;
        watch = nullptr;
        return code;
    }
    test::ScratchDir dir;
    std::unique_ptr<World> world_;
    std::vector<FrameWatch::Frame> frames_;
    std::vector<std::thread> threads_;
    void TearDown() override {
        for (std::thread& t : threads_) t.join();
    }
    // Pushes an event from another thread a while later, as the window
    // system would while the game waits.
    void Later(int ms, std::function<void()> push) {
        threads_.emplace_back([ms, push] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            push();
        });
    }
};

TEST_F(ComfortSdlTest, AwayTheGameTakesNoFrameAndGoesOnAtOnceOnReturn) {
    WriteConfig("pause_unfocused = 1\n");
    constexpr size_t kLeave = 60, kQuit = 120;
    FrameWatch* watch = nullptr;
    ASSERT_EQ(Play(watch,
                   [&](FrameWatch&, size_t frame) {
                       if (frame == kLeave) {
                           PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                           Later(600, [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); });
                       }
                       if (frame == kQuit) PushQuit();
                   }),
              0);
    ASSERT_GT(frames_.size(), kLeave + 2);
    const FrameWatch::Frame& away = frames_[kLeave];
    EXPECT_GE(away.heldMs, 550) << "the frame waited for the window";
    EXPECT_EQ(away.presentsAfter, away.presentsBefore) << "nothing drawn meanwhile";
    EXPECT_EQ(away.before.score, away.after.score);
    EXPECT_EQ(away.before.gameHash, away.after.gameHash) << "the game as it was";
    EXPECT_EQ(away.before.randomDraws, away.after.randomDraws);
    // Back, the next frame begins within a frame's time: no catching up, no
    // waiting out the pause.
    const FrameWatch::Frame& next = frames_[kLeave + 1];
    EXPECT_LT(next.startedMs - (away.startedMs + away.heldMs), 60);
    EXPECT_NE(next.after.gameHash, away.after.gameHash) << "and the game goes on";
    for (size_t i = 0; i < frames_.size(); ++i)
        if (i != kLeave) EXPECT_LT(frames_[i].heldMs, 100) << "frame " << i;
}

TEST_F(ComfortSdlTest, ByDefaultTheGamePlaysOnWhileAway) {
    constexpr size_t kLeave = 40, kQuit = 80;
    FrameWatch* watch = nullptr;
    ASSERT_EQ(Play(watch,
                   [&](FrameWatch&, size_t frame) {
                       if (frame == kLeave) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                       if (frame == kQuit) PushQuit();
                   }),
              0);
    ASSERT_GT(frames_.size(), kQuit);
    for (const FrameWatch::Frame& f : frames_) EXPECT_LT(f.heldMs, 100);
}

} // namespace
} // namespace sirelle
