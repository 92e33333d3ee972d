// The sound when its output really goes: the whole game on the real platform
// (SDL's dummy video), its sound through SDL's ALSA driver (by ALSA's
// PulseAudio plugin) or its PulseAudio driver into a PulseAudio server of the
// test's own, whose null sinks stand for the sound cards and whose monitors
// are recorded to hear what the game plays. The output is unplugged while
// another remains, then the server is ended (no output left at all) and
// started again.
#include "game/world.h"
#include "platform/common/audio_levels.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/startup.h"
#include "test_support.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sirelle {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A program of the test's own, its output into `log`.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (log.string() + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void End(pid_t& pid, int signal = SIGTERM) {
    if (pid <= 0) return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Runs a command to its end; true when it succeeded, its output in `out`.
bool RunTool(const std::vector<std::string>& args, const fs::path& log,
             std::string* out = nullptr) {
    pid_t pid = Spawn(args, log);
    if (pid <= 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) {
        std::ifstream in(log);
        *out = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto start = Clock::now();
    while (MsSince(start) < ms) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// A PulseAudio server on a socket of its own, with no sink until asked.
class SoundServer {
  public:
    explicit SoundServer(fs::path dir) : dir_(std::move(dir)) {}
    ~SoundServer() { End(pid_, SIGKILL); }
    bool Start() {
        pid_ = Spawn({"pulseaudio", "--daemonize=no", "-n", "--use-pid-file=no",
                      "--exit-idle-time=-1", "--disallow-exit",
                      "--load=module-native-protocol-unix socket=" + (dir_ / "native").string() +
                          " auth-anonymous=1"},
                     dir_ / "server.log");
        return pid_ > 0 && WaitFor([this] { return Tool({"pactl", "info"}); }, 10000);
    }
    // The output gone without a word, as a server that crashed or a card
    // that vanished.
    void Kill() { End(pid_, SIGKILL); }
    // A sound card: a null sink; its module's number, or -1.
    int AddSink(const std::string& name) {
        std::string out;
        if (!Tool({"pactl", "load-module", "module-null-sink", "sink_name=" + name, "rate=44100",
                   "channels=2"},
                  &out))
            return -1;
        return std::atoi(out.c_str());
    }
    bool Tool(const std::vector<std::string>& args, std::string* out = nullptr) {
        return RunTool(args, dir_ / "tool.log", out);
    }
    // Whether the game has a stream on `sink` (or on any, with "").
    bool Playing(const std::string& sink = "") {
        std::string inputs, sinks;
        if (!Tool({"pactl", "list", "short", "sink-inputs"}, &inputs)) return false;
        if (sink.empty()) return inputs.find_first_not_of(" \n") != std::string::npos;
        if (!Tool({"pactl", "list", "short", "sinks"}, &sinks)) return false;
        std::istringstream sinkLines(sinks);
        std::string line, index;
        while (std::getline(sinkLines, line)) {
            std::istringstream f(line);
            std::string idx, name;
            f >> idx >> name;
            if (name == sink) index = idx;
        }
        std::istringstream inputLines(inputs);
        while (std::getline(inputLines, line)) {
            std::istringstream f(line);
            std::string idx, on;
            f >> idx >> on;
            if (!index.empty() && on == index) return true;
        }
        return false;
    }

  private:
    fs::path dir_;
    pid_t pid_ = -1;
};

// What a sink's monitor heard over a while: 16-bit stereo at 44.1 kHz.
struct Heard {
    double rms = 0;
    int peak = 0;
    double seconds = 0;
};

Heard Listen(const std::string& sink, int ms, const fs::path& dir) {
    const fs::path raw = dir / ("heard-" + sink + ".raw");
    pid_t rec = Spawn({"parec", "--device=" + sink + ".monitor", "--format=s16le", "--rate=44100",
                       "--channels=2", "--latency-msec=20"},
                      raw);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    End(rec);
    std::vector<unsigned char> bytes = test::ReadBytes(raw);
    Heard h;
    const size_t n = bytes.size() / 2;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const int v = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
        sum += double(v) * v;
        h.peak = std::max(h.peak, std::abs(v));
    }
    h.rms = n ? std::sqrt(sum / double(n)) : 0;
    h.seconds = double(n) / 2 / 44100;
    return h;
}

// What the platform said at each frame's beginning.
struct FrameNote {
    double atMs = 0;
    bool open = false;
    bool muted = false;
    int64_t musicMs = -1;
    int effectVolume = -1; // the mixer's level on an effect's channel, while open
};

// Takes each frame's note on the game's thread, where the mixer may be asked.
class FrameNotes final : public MessageForwarder {
  public:
    explicit FrameNotes(SdlPlatform& sdl)
        : MessageForwarder(sdl), sdl_(sdl), platform_(sdl, sdl, *this, sdl, sdl, sdl) {}
    operator Platform&() { return platform_; }

    void FrameBegins() override {
        sdl_.FrameBegins();
        FrameNote n;
        n.atMs = MsSince(start_);
        n.open = sdl_.AudioOutputOpen();
        n.muted = sdl_.Muted();
        n.musicMs = sdl_.MusicPositionMs();
        if (n.open) n.effectVolume = Mix_Volume(0, -1);
        // Effects now and then, as the game plays them, over the music.
        if (frames_++ % 25 == 0) sdl_.PlayClip(0);
        std::lock_guard<std::mutex> lock(mutex_);
        notes_.push_back(n);
    }

    FrameNote Last() {
        std::lock_guard<std::mutex> lock(mutex_);
        return notes_.empty() ? FrameNote{} : notes_.back();
    }
    std::vector<FrameNote> All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return notes_;
    }
    double NowMs() const { return MsSince(start_); }

  private:
    SdlPlatform& sdl_;
    Platform platform_;
    Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
    std::vector<FrameNote> notes_;
    size_t frames_ = 0;
};

void PushCtrlM() {
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_m;
        e.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&e);
    }
}

// The frames' notes from `fromMs` on.
std::vector<FrameNote> Since(const std::vector<FrameNote>& notes, double fromMs, double toMs) {
    std::vector<FrameNote> out;
    for (const FrameNote& n : notes)
        if (n.atMs >= fromMs && n.atMs < toMs) out.push_back(n);
    return out;
}

constexpr double kLoudMusic = 150; // RMS: the title's music is well above, silence 0

class SoundOutputTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        for (const char* tool : {"pulseaudio", "pactl", "parec"})
            if (!RunTool({"sh", "-c", std::string("command -v ") + tool}, dir.Path() / "which.log"))
                GTEST_FAIL() << tool << " is missing (Debian's pulseaudio, pulseaudio-utils)";
        const fs::path runtime = dir.Path() / "pulse";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(dir.Path() / "home");
        std::ofstream(dir.Path() / "client.conf") << "autospawn = no\n";
        // ALSA's default device is the PulseAudio plugin, to our server.
        std::ofstream(dir.Path() / "asound.conf")
            << "pcm.!default { type pulse }\nctl.!default { type pulse }\n";
        setenv("HOME", (dir.Path() / "home").c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", runtime.c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + (runtime / "native").string()).c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (dir.Path() / "client.conf").c_str(), 1);
        setenv("ALSA_CONFIG_PATH", (dir.Path() / "asound.conf").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", GetParam(), 1);
        server = std::make_unique<SoundServer>(runtime);
        fs::create_directories("Settings");
        std::ofstream("Settings/sirelle.cfg")
            << "help_shown = 1\nsound_volume = 60\nmusic_volume = 90\n";
    }
    void TearDown() override { EndGame(); }

    // The whole game from its title (and the title's music) on a thread of
    // its own, watched from the test's.
    FrameNotes& StartGame() {
        sdl_ = std::make_unique<SdlPlatform>();
        notes_ = std::make_unique<FrameNotes>(*sdl_);
        game_ = std::thread([this] {
            auto world = std::make_unique<World>();
            RunOptions options;
            options.seedGiven = true;
            options.dataFolder = SIRELLE_DATA_DIR;
            exitCode_ = RunGame(*notes_, options, *world);
            gameOver = true;
        });
        return *notes_;
    }
    bool MusicStarts() {
        return WaitFor([this] { return notes_->Last().musicMs > 1500; }, 20000);
    }
    // Closes the window; the game's exit code.
    int EndGame() {
        if (game_.joinable()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            game_.join();
        }
        return exitCode_;
    }

    test::ScratchDir dir;
    std::unique_ptr<SoundServer> server;
    std::atomic<bool> gameOver{false};

  private:
    std::unique_ptr<SdlPlatform> sdl_;
    std::unique_ptr<FrameNotes> notes_;
    std::thread game_;
    int exitCode_ = -1;
};

TEST_P(SoundOutputTest, TheSoundOutlivesItsOutputAndComesBackWithTheMusicInItsPlace) {
    ASSERT_TRUE(server->Start()) << "the PulseAudio server did not start";
    const int first = server->AddSink("first");
    ASSERT_GE(first, 0);
    ASSERT_GE(server->AddSink("second"), 0);
    ASSERT_TRUE(server->Tool({"pactl", "set-default-sink", "first"}));

    FrameNotes& notes = StartGame();
    // A new sink's first stream may wait a second or so before the server
    // takes its samples: the music is heard once it has moved on.
    auto MusicGoesOn = [&](int64_t from) {
        return WaitFor([&] { return notes.Last().musicMs > from + 800; }, 8000);
    };
    ASSERT_TRUE(MusicStarts()) << "the music never started";
    ASSERT_TRUE(WaitFor([&] { return server->Playing("first"); }, 3000));
    const Heard onFirst = Listen("first", 1000, dir.Path());
    EXPECT_GT(onFirst.rms, kLoudMusic) << "the music on the first card";
    const FrameNote before = notes.Last();
    EXPECT_TRUE(before.open);
    EXPECT_EQ(before.effectVolume, LevelOnScale(60, false, MIX_MAX_VOLUME))
        << "the player's effects volume";

    // Unplugged while another card remains: the sound goes on there, moved
    // by the server or reopened by the game.
    const int64_t musicAtUnplug = notes.Last().musicMs;
    ASSERT_TRUE(server->Tool({"pactl", "unload-module", std::to_string(first)}));
    EXPECT_TRUE(WaitFor([&] { return server->Playing("second"); }, 4000))
        << "no stream on the card that remains";
    EXPECT_TRUE(MusicGoesOn(musicAtUnplug)) << "the music stopped when its card went";
    const Heard onSecond = Listen("second", 1000, dir.Path());
    EXPECT_GT(onSecond.rms, kLoudMusic) << "the music on the second card";

    // No output left: the game plays on silently, its frames as before,
    // taking the player's keys.
    const double killedAt = notes.NowMs();
    const int64_t musicAtKill = notes.Last().musicMs;
    server->Kill();
    ASSERT_TRUE(WaitFor([&] { return !notes.Last().open; }, 5000))
        << "SDL never said the output went";
    const double lostAt = notes.NowMs();
    // Until SDL's audio thread has been let go of (on a thread of the
    // platform's own) it may still render a buffer or two into nothing.
    constexpr double kClosing = 500;
    std::this_thread::sleep_for(std::chrono::milliseconds(int(kClosing)));
    const int64_t musicWhenLost = notes.Last().musicMs;
    EXPECT_GE(musicWhenLost, musicAtKill);
    PushCtrlM(); // muted while nothing plays
    EXPECT_TRUE(WaitFor([&] { return notes.Last().muted; }, 1000)) << "Ctrl+M taken while silent";
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const double restartAt = notes.NowMs();
    EXPECT_FALSE(gameOver);

    // A server again, and a card: the sound is taken up within a few
    // seconds, still muted, the music where it was.
    ASSERT_TRUE(server->Start()) << "the PulseAudio server did not start again";
    ASSERT_GE(server->AddSink("third"), 0);
    EXPECT_TRUE(WaitFor([&] { return notes.Last().open; }, 5000)) << "the output never came back";
    const double backAt = notes.NowMs();
    EXPECT_TRUE(WaitFor([&] { return server->Playing("third"); }, 3000));
    PushCtrlM();
    EXPECT_TRUE(WaitFor([&] { return !notes.Last().muted; }, 1000));
    EXPECT_TRUE(MusicGoesOn(musicWhenLost)) << "the music stood still on the new server";
    const Heard onThird = Listen("third", 1000, dir.Path());
    EXPECT_GT(onThird.rms, kLoudMusic) << "the music on the new server";
    const FrameNote after = notes.Last();

    std::vector<FrameNote> all = notes.All();
    // While lost: frames at the game's pace, the music standing still.
    const std::vector<FrameNote> lost = Since(all, lostAt + kClosing, restartAt);
    const double lostSpan = restartAt - lostAt - kClosing;
    EXPECT_GT(double(lost.size()), lostSpan / 32 * 0.5) << "frames ran while silent";
    for (const FrameNote& n : lost) {
        EXPECT_FALSE(n.open);
        EXPECT_EQ(n.musicMs, musicWhenLost) << "at " << n.atMs << " ms";
    }
    // Taken up again: first muted (the player's choice kept), then at the
    // player's volume; the music went on from where it stood.
    const std::vector<FrameNote> back = Since(all, restartAt, after.atMs + 1);
    auto reopened =
        std::find_if(back.begin(), back.end(), [](const FrameNote& n) { return n.open; });
    ASSERT_NE(reopened, back.end());
    EXPECT_TRUE(reopened->muted);
    EXPECT_EQ(reopened->effectVolume, 0) << "muted on the new output";
    EXPECT_GE(reopened->musicMs, musicWhenLost);
    EXPECT_LT(reopened->musicMs, musicWhenLost + 300) << "no jump ahead";
    EXPECT_EQ(after.effectVolume, LevelOnScale(60, false, MIX_MAX_VOLUME));
    // No frame stalled: not when the output went, nor while it was looked
    // for every second, nor when it came back.
    double longest = 0, longestAt = 0;
    for (size_t i = 1; i < all.size(); ++i) {
        if (all[i].atMs < killedAt - 500) continue;
        const double gap = all[i].atMs - all[i - 1].atMs;
        if (gap > longest) longest = gap, longestAt = all[i].atMs;
    }
    EXPECT_LT(longest, 250) << "a frame held up at " << longestAt << " ms";
    std::printf("sound: lost %.0f ms after the kill, back %.0f ms after the restart, music at "
                "%lld ms when lost, %lld ms when back; longest frame %.0f ms at %.0f ms\n",
                lostAt - killedAt, backAt - restartAt, (long long)musicWhenLost,
                (long long)reopened->musicMs, longest, longestAt - killedAt);
    std::printf("heard rms: first %.0f, second %.0f, third %.0f\n", onFirst.rms, onSecond.rms,
                onThird.rms);
    EXPECT_FALSE(gameOver) << "the game ran all along";
    EXPECT_EQ(EndGame(), 0) << "and ended as asked";
}

// The player quits while no output is left: the game winds down as usual.
TEST_P(SoundOutputTest, TheGameEndsAsUsualWithNoOutputLeft) {
    ASSERT_TRUE(server->Start()) << "the PulseAudio server did not start";
    ASSERT_GE(server->AddSink("only"), 0);
    FrameNotes& notes = StartGame();
    ASSERT_TRUE(MusicStarts()) << "the music never started";
    server->Kill();
    ASSERT_TRUE(WaitFor([&] { return !notes.Last().open; }, 5000))
        << "SDL never said the output went";
    EXPECT_EQ(EndGame(), 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundOutputTest, ::testing::Values("alsa", "pulseaudio"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace sirelle
