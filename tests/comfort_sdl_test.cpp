// The real platform stepping aside for the player: the game waits while its
// window is away, and while the help is open, and takes up its frames again
// from where it was. The whole game on SDL's dummy drivers.
#include "data/pack.h"
#include "game/kinds.h"
#include "game/world.h"
#include "gfx/font.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/help_screen.h"
#include "shell/session_platforms.h"
#include "shell/startup.h"
#include "shell/state_digest.h"
#include "sim_support.h"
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
// game's state on either side; counts the frames presented.
class FrameWatch final : public MessageForwarder, public WindowForwarder {
  public:
    FrameWatch(SdlPlatform& inner, World& world)
        : MessageForwarder(inner), WindowForwarder(inner), inner_(inner), world_(world),
          platform_(inner, *this, *this, inner, inner, inner) {}
    operator Platform&() { return platform_; }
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
    SdlPlatform& inner_;
    World& world_;
    Platform platform_;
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
    EXPECT_TRUE(away.before == away.after) << "the game as it was";
    EXPECT_EQ(away.before.randomDraws, away.after.randomDraws);
    // Back, the next frame begins within a frame's time: no catching up, no
    // waiting out the pause.
    const FrameWatch::Frame& next = frames_[kLeave + 1];
    EXPECT_LT(next.startedMs - (away.startedMs + away.heldMs), 60);
    EXPECT_FALSE(next.after == away.after) << "and the game goes on";
    for (size_t i = 0; i < frames_.size(); ++i)
        if (i != kLeave) {
            EXPECT_LT(frames_[i].heldMs, 100) << "frame " << i;
        }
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

// F1 in play: the help over the game, page by page; no frame runs while it
// shows, and the game goes on from the frame it was at.
TEST_F(ComfortSdlTest, F1OpensTheHelpOverTheWaitingGame) {
    WriteConfig("help_shown = 1\n");
    constexpr size_t kAsk = 60, kQuit = 110;
    FrameWatch* watch = nullptr;
    ASSERT_EQ(Play(watch,
                   [&](FrameWatch&, size_t frame) {
                       if (frame == kAsk) {
                           PushKey(SDLK_F1, true);
                           PushKey(SDLK_F1, false);
                           // A page a press; the last press goes back to the game.
                           for (int page = 0; page < kHelpPages; ++page)
                               Later(300 + 100 * page, [] { PushKey(SDLK_SPACE, true); });
                       }
                       if (frame == kQuit) PushQuit();
                   }),
              0);
    ASSERT_GT(frames_.size(), kQuit);
    // F1 is taken in the frame it was pressed in; the help shows where the
    // next one begins.
    const FrameWatch::Frame& help = frames_[kAsk + 1];
    EXPECT_GE(help.heldMs, 450) << "the frame waited for the last page";
    EXPECT_EQ(help.presentsAfter, help.presentsBefore);
    EXPECT_TRUE(help.before == help.after);
    EXPECT_EQ(help.before.randomDraws, help.after.randomDraws);
    const FrameWatch::Frame& next = frames_[kAsk + 2];
    EXPECT_LT(next.startedMs - (help.startedMs + help.heldMs), 60);
    for (size_t i = 0; i < frames_.size(); ++i)
        if (i != kAsk + 1) {
            EXPECT_LT(frames_[i].heldMs, 100) << "frame " << i;
        }
}

// A new player's first start shows the help once the title is there, and
// only that once.
TEST_F(ComfortSdlTest, TheFirstStartOpensTheHelpOnce) {
    for (int run = 0; run < 2; ++run) {
        SdlPlatform sdl;
        auto world = std::make_unique<World>();
        FrameWatch w(sdl, *world);
        w.onFrame = [&](size_t frame) {
            if (frame == 1) Later(300, [] { PushKey(SDLK_ESCAPE, true); });
            if (frame == 20) PushQuit();
        };
        RunOptions options;
        options.dataFolder = SIRELLE_DATA_DIR;
        options.firstStartHelp = true;
        ASSERT_EQ(RunGame(w, options, *world), 0);
        ASSERT_GT(w.frames.size(), 3u);
        double longest = 0;
        for (const auto& f : w.frames) longest = std::max(longest, f.heldMs);
        if (run == 0)
            EXPECT_GE(w.frames[1].heldMs, 250) << "over the first title picture";
        else
            EXPECT_LT(longest, 100) << "not again";
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }
}

// The pick-ups on the help's pages are the build's legend: every pixel of
// each row's picture, name and effect is the preview's.
TEST(HelpPages, TheLegendIsThePreviews) {
    ASSERT_TRUE(PackOpen(SIRELLE_DATA_DIR "/Data/D001"));
    const std::vector<uint32_t> pages = DrawHelpPages(DefaultPointerBindings());
    PackClose();
    constexpr size_t kPage = size_t(kFrameWidth) * kFrameHeight;
    ASSERT_EQ(pages.size(), kPage * kHelpPages);
    const test::Picture preview = test::ReadPng(SIRELLE_PREVIEW_DIR "/pickups.png");
    ASSERT_GT(preview.width, 0);
    for (int k = 0; k < kPickupKindCount; ++k) {
        const HelpPlace at = HelpLegendPlace(k);
        ASSERT_LT(at.page, kHelpPages);
        const int px = 16 + (k / 11) * 520, py = 70 + (k % 11) * 96; // the preview's rows
        const int width = kLegendTextLeft + std::max(TextWidth(kPickups[k].name, kFontSmall),
                                                     TextWidth(kPickups[k].effect, kFontSmall));
        int drawn = 0, differ = 0;
        // From below the row above's picture to the next row.
        for (int y = 12; y < 82; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t h = pages[size_t(at.page) * kPage + size_t(at.y + y) * kFrameWidth +
                                         size_t(at.x + x)];
                if ((h >> 24) != 0xFF) continue; // the panel
                ++drawn;
                if ((h & 0xFFFFFF) !=
                    preview.pixels[size_t(py + y) * preview.width + size_t(px + x)])
                    ++differ;
            }
        EXPECT_GT(drawn, 1500) << kPickups[k].name;
        EXPECT_EQ(differ, 0) << kPickups[k].name;
        EXPECT_LE(at.x + width, 470) << kPickups[k].name << " runs into the controls";
        EXPECT_LE(at.y + kLegendSpriteTop + 88, kFrameHeight) << kPickups[k].name;
    }
    // The controls say the keys the player chose.
    PointerBindings mine = DefaultPointerBindings();
    mine.keys[size_t(PointerAction::Up)].assign(1, KeyCode(0));
    KeyFromName("I", mine.keys[size_t(PointerAction::Up)][0]);
    KeyFromName("Left Shift", mine.keys[size_t(PointerAction::LeftButton)][0]);
    const std::vector<std::string> lines = HelpControlLines(mine);
    EXPECT_EQ(lines[4], "Steer: I Left Down Right");
    EXPECT_EQ(lines[5], "Left click: Left Shift, Return, Keypad Enter");
}

} // namespace
} // namespace sirelle
