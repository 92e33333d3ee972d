#include "platform/sdl/sdl_platform.h"

#include "platform/common/audio_levels.h"
#include "platform/common/help_view.h"
#include "platform/common/message_queue.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_fluid_music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>
#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace sirelle {

namespace {

constexpr int kClipSlots = 256; // one mixer channel per clip: channel == clip id
constexpr int kClipRate = 11025;

// General MIDI soundfonts looked for after the player's own SDL_SOUNDFONTS.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

std::string SdlError() {
    const char* e = SDL_GetError();
    return (e && *e) ? std::string(e) : std::string("unknown error");
}

bool EqualsNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Splits on any of `separators`, dropping empty items and surrounding blanks.
std::vector<std::string> SplitList(const char* text, const char* separators) {
    std::vector<std::string> items;
    if (!text) return items;
    std::string item;
    auto flush = [&] {
        const size_t b = item.find_first_not_of(" \t");
        const size_t e = item.find_last_not_of(" \t");
        if (b != std::string::npos) items.push_back(item.substr(b, e - b + 1));
        item.clear();
    };
    for (const char* p = text; *p; ++p) {
        if (std::strchr(separators, *p))
            flush();
        else
            item += *p;
    }
    flush();
    return items;
}

// The drivers SDL falls back to when it finds no display at all.
bool IsHeadlessVideoDriver(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// True when video runs on a driver that shows nothing, or, before video is
// up, when such a driver is the first one asked for.
bool ShowsNothing() {
    if (const char* current = SDL_GetCurrentVideoDriver()) return IsHeadlessVideoDriver(current);
    const std::vector<std::string> asked = SplitList(SDL_GetHint(SDL_HINT_VIDEODRIVER), ",");
    return !asked.empty() &&
           (EqualsNoCase(asked.front(), "dummy") || EqualsNoCase(asked.front(), "offscreen"));
}

// True when the player (or the test harness) asked for this driver by name.
bool VideoDriverRequested(const char* driver) {
    for (const std::string& name : SplitList(SDL_GetHint(SDL_HINT_VIDEODRIVER), ",")) {
        if (EqualsNoCase(name, driver)) return true;
    }
    return false;
}

bool ReadableFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), R_OK) == 0;
}

// The soundfont handed to the mixer: the player's choice first, then the
// system's General MIDI fonts; the first that can be read, since the MIDI
// synthesiser gives up on one it cannot load. Only one: each is a whole
// General MIDI set, and the synthesiser would load every font listed (for
// every piece), which with the large system font takes seconds at start-up.
std::string ChosenSoundFont() {
    std::vector<std::string> fonts = SplitList(std::getenv("SDL_SOUNDFONTS"), ";:");
    for (const char* f : kSoundFonts) fonts.emplace_back(f);
    for (const std::string& f : fonts)
        if (ReadableFile(f)) return f;
    return {};
}

// The chunks of a Standard MIDI File: a header chunk of at least six bytes
// first, then chunks that each fit in the file, one track at least.
bool IsMidiFile(const uint8_t* bytes, size_t size) {
    auto be32 = [bytes](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
               uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
    };
    if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
    const uint32_t headerLength = be32(4);
    if (headerLength < 6 || headerLength > size - 8) return false;
    size_t at = 8 + size_t(headerLength);
    int tracks = 0;
    while (size - at >= 8) {
        const uint32_t length = be32(at + 4);
        if (length > size - at - 8) return false;
        if (std::memcmp(bytes + at, "MTrk", 4) == 0) ++tracks;
        at += 8 + size_t(length);
    }
    return tracks > 0;
}

// The index of SDL's render driver of that name, or -1.
int RenderDriverIndex(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name &&
            std::strcmp(info.name, name) == 0)
            return i;
    }
    return -1;
}

// A software OpenGL (Mesa's llvmpipe, standing in for a graphics card) or a
// card's driver may bring in LLVM to compile its shaders: tens of megabytes
// of code, all of it touched while the renderer compiles the shaders of the
// first frames and none of it afterwards until it compiles another. Once the
// first frames are presented its code pages are handed back to the kernel:
// they stay in the page cache, and whatever runs that code again brings
// them back without noticing (the mapping is the file's, never written).
constexpr uint64_t kPresentsBeforeCodeRelease = 3;

void ReleaseShaderCompilerCode() {
#if defined(__linux__)
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &from, &to, perms) != 3) continue;
        if (std::strcmp(perms, "r-xp") != 0 || !std::strstr(line, "/libLLVM")) continue;
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
    std::fclose(maps);
#endif
}

// The start-up and each screen's set-up free the big buffers they decoded
// pictures into; the C library keeps such memory for the next allocation
// (it lies inside its heap once a few big blocks have come and gone), so a
// screen's set-up would leave some 5 MB resident that nothing uses. Every
// so many presents (5 s of play, 8 s of the title) what is free goes back
// to the kernel: under 1.5 ms, after a present, which the frame's wait
// absorbs.
constexpr uint64_t kPresentsBetweenHandBacks = 256;

void HandBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The pacing of the real window, measured on request (SIRELLE_FRAME_STATS=1):
// the monotonic time of every present goes into a buffer taken once at
// start, so measuring allocates nothing while frames run. The report at
// shutdown counts each interval between two presents with the nearer of the
// screens' frame lengths; a much longer one (a screen being set up, the
// pictures loading, the window being switched) is counted apart.
class FrameStats {
  public:
    static constexpr int kRatesMs[] = {18, 32}; // a game frame, a title frame
    static constexpr double kLongMs = 48;
    static constexpr size_t kCapacity = size_t(1) << 17; // 39 minutes of game frames

    FrameStats() {
        const char* on = std::getenv("SIRELLE_FRAME_STATS");
        if (!on || std::strcmp(on, "1") != 0) return;
        created_ = Now();
        // Not zeroed: only the pages the presents reach become resident,
        // so the measurement hardly adds to the memory it reports.
        ends_ = std::make_unique_for_overwrite<int64_t[]>(kCapacity);
        starts_ = std::make_unique_for_overwrite<int64_t[]>(kCapacity);
    }

    // Where the start-up's time goes: each platform step before the first
    // present adds its duration to its part. The rest of the start-up is the
    // game's own work (the archive, the pictures, the screens' set-up).
    enum Part { kVideo, kWindow, kRenderer, kAudio, kMusic, kClips, kFirstPresent, kPartCount };
    class PartTimer {
      public:
        PartTimer(FrameStats& stats, Part part)
            : stats_(stats), part_(part), start_(stats.Timing() ? Now() : 0) {}
        ~PartTimer() {
            if (start_ != 0) stats_.partNs_[part_] += Now() - start_;
        }
        PartTimer(const PartTimer&) = delete;
        PartTimer& operator=(const PartTimer&) = delete;

      private:
        FrameStats& stats_;
        Part part_;
        int64_t start_;
    };
    // Start-up steps are timed until the first frame is presented.
    bool Timing() const { return ends_ && count_ == 0; }

    // Called as a present begins; the time is handed back to PresentEnded.
    int64_t PresentStarts() const { return ends_ ? Now() : 0; }

    void PresentEnded(int64_t started) {
        if (!ends_) return;
        if (count_ == 0) {
            partNs_[kFirstPresent] += Now() - started;
            // What start-up cost in processor time, whatever else the
            // machine was doing meanwhile.
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            startupCpuNs_ = int64_t(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
        }
        if (count_ < kCapacity) {
            starts_[count_] = started;
            ends_[count_++] = Now();
        } else {
            ++dropped_;
        }
    }

    // Once, at shutdown. The pacing the player sees is that of the presents'
    // ends; that of their starts is the game's own cadence, without what the
    // present itself took (which depends on the display and its driver).
    void Report() {
        if (!ends_ || reported_) return;
        reported_ = true;
        if (count_ == 0) {
            std::fprintf(stderr, "frame stats: no frame was presented\n");
            return;
        }
        std::fprintf(stderr,
                     "frame stats: startup_ms=%.1f cpu_ms=%.1f (start to the first present)\n",
                     double(ends_[0] - created_) / 1e6, double(startupCpuNs_) / 1e6);
        static constexpr const char* kPartNames[kPartCount] = {
            "video", "window", "renderer", "audio", "music", "clips", "first_present"};
        std::string parts;
        int64_t platformNs = 0;
        for (int i = 0; i < kPartCount; ++i) {
            char item[48];
            std::snprintf(item, sizeof item, " %s_ms=%.1f", kPartNames[i],
                          double(partNs_[i]) / 1e6);
            parts += item;
            platformNs += partNs_[i];
        }
        std::fprintf(stderr, "frame stats: startup_parts%s game_ms=%.1f\n", parts.c_str(),
                     double(ends_[0] - created_ - platformNs) / 1e6);
        for (const int rate : kRatesMs) {
            ReportRate("rate_ms", rate, ends_.get());
            ReportRate("start_rate_ms", rate, starts_.get());
        }
        std::vector<double> cost(count_);
        for (size_t i = 0; i < count_; ++i) cost[i] = double(ends_[i] - starts_[i]) / 1e6;
        std::sort(cost.begin(), cost.end());
        std::fprintf(stderr, "frame stats: present_ms p50=%.3f p99=%.3f max=%.3f\n",
                     cost[(count_ - 1) / 2], cost[Rank99(count_) - 1], cost.back());
        size_t longOnes = 0;
        double longest = 0;
        for (size_t i = 1; i < count_; ++i) {
            const double ms = double(ends_[i] - ends_[i - 1]) / 1e6;
            if (RateOf(ms) != 0) continue;
            ++longOnes;
            longest = std::max(longest, ms);
        }
        std::fprintf(stderr, "frame stats: long=%zu longest_ms=%.1f dropped=%zu\n", longOnes,
                     longest, dropped_);
    }

  private:
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // The frame length an interval belongs to, or 0 for a long one.
    static int RateOf(double ms) {
        if (ms > kLongMs) return 0;
        return ms < (kRatesMs[0] + kRatesMs[1]) / 2.0 ? kRatesMs[0] : kRatesMs[1];
    }
    static size_t Rank99(size_t n) {
        return std::clamp<size_t>(size_t(std::ceil(0.99 * double(n))), 1, n);
    }

    void ReportRate(const char* label, int rate, const int64_t* times) const {
        std::vector<double> deviations;
        double sum = 0;
        for (size_t i = 1; i < count_; ++i) {
            const double ms = double(times[i] - times[i - 1]) / 1e6;
            if (RateOf(ms) != rate) continue;
            sum += ms;
            deviations.push_back(std::fabs(ms - rate));
        }
        if (deviations.empty()) return;
        std::sort(deviations.begin(), deviations.end());
        const size_t n = deviations.size();
        std::fprintf(stderr,
                     "frame stats: %s=%d frames=%zu mean_ms=%.3f p99_dev_ms=%.3f "
                     "max_dev_ms=%.3f\n",
                     label, rate, n, sum / double(n), deviations[Rank99(n) - 1], deviations.back());
    }

    std::unique_ptr<int64_t[]> ends_;   // when each present returned
    std::unique_ptr<int64_t[]> starts_; // when it began
    int64_t created_ = 0;
    int64_t startupCpuNs_ = 0; // the process's processor time at the first present
    int64_t partNs_[kPartCount] = {};
    size_t count_ = 0;
    size_t dropped_ = 0;
    bool reported_ = false;
};

} // namespace

struct SdlPlatform::Impl {
    // Turning a clip into the device's rate and channels takes SDL's
    // resampler tens of milliseconds for the fifteen effects, all of it at
    // start-up. So clips are converted in the order they are loaded by one
    // thread of their own, and a clip is waited for only when it is first
    // played or released.
    struct Clip {
        bool used = false;
        Mix_Chunk* chunk = nullptr; // once converted and waited for
        // Device format; the chunk points into it. Not zeroed when made: the
        // converter fills it (away from the game's thread), and on this
        // machine's virtual memory every page first touched costs.
        std::unique_ptr<Uint8[]> samples;
        SDL_AudioCVT cvt{};     // the conversion, in place in `samples`
        bool pending = false;   // queued or being converted
        bool converted = false; // converted, its chunk not yet made
        int length = 0;         // bytes of converted samples
    };

    bool sdlStarted = false;
    bool videoUp = false;
    std::string videoError;
    std::string windowError;
    std::string presentError;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool displayReady = false; // SetDisplayMode succeeded: Present may rebuild the target
    int vsync = 0;             // as last set on the renderer
    uint64_t presents = 0;
    bool positionPending = false; // asked for while hidden: settled once shown
    // Until then, moves are the window manager's echoes of our own placing.
    uint64_t settleUntil = 0;
    int wantX = 0;
    int wantY = 0;
    // How the frame meets the window.
    ScaleMode scaleMode = ScaleMode::Fit;
    ScaleFilter scaleFilter = ScaleFilter::Auto;
    int textureNearest = -1; // the texture's filtering as last set: 1 nearest, 0 linear
    // The frame blown up by a whole multiple, for sharp scaling, and that
    // multiple; a failed attempt is not retried at the same multiple.
    SDL_Texture* blownUp = nullptr;
    int blownUpMultiple = 0;
    int blownUpFailed = 0;
    // The windowed client size in points, as asked for or last seen while
    // windowed; it outlives a stay in full screen.
    ScaleSize windowSize{kFrameWidth, kFrameHeight};
    bool repeatMusic = false;
    AudioLevels levels;
    // The output went away (headphones pulled out, a USB or Bluetooth device
    // gone, the sound server ended) and none other could be opened yet: the
    // game plays on silently, trying again now and then.
    bool deviceLost = false;
    uint64_t nextReopenMs = 0; // when to try again
    static constexpr uint64_t kReopenEveryMs = 1000;
    bool OutputOpen() const { return audioOpen && !deviceLost; }

    // Away: minimised or without the focus, as the window's events said.
    bool pauseWhenAway = false;
    bool focused = true;
    // The help: its picture (with alpha, laid over the game's), asked for by
    // F1 or Back and shown where the next frame begins.
    std::function<std::vector<uint32_t>()> helpSource;
    std::vector<uint32_t> helpPages; // drawn at the first showing
    bool helpPending = false;
    const uint32_t* lastFrame = nullptr; // the last frame presented (the game's back buffer)

    SdlEventContext events;
    MessageQueue queue;
    // The pointer a controller or the keyboard moves, and the controller:
    // the first one connected, until it goes.
    VirtualPointer pointer;
    SDL_GameController* pad = nullptr;
    SDL_JoystickID padId = -1;
    // Where the system pointer was lately put to follow it, in window
    // points: the motions that echo it, which may come a frame or two late,
    // are not the player touching the mouse.
    static constexpr size_t kWarpEchoes = 16;
    std::array<WindowPoint, kWarpEchoes> warpedTo{};
    size_t warps = 0; // how many of warpedTo hold places, up to kWarpEchoes
    size_t nextWarp = 0;
    bool IsWarpEcho(int x, int y) const {
        for (size_t i = 0; i < warps; ++i)
            if (warpedTo[i].x == x && warpedTo[i].y == y) return true;
        return false;
    }
    FrameStats stats;
    bool destroyed = false; // a Destroy was produced for the window

    bool audioOpen = false;
    int deviceRate = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    bool musicInit = false;
    // The music: one synthesiser, made once both the device and the music
    // are up (see sdl_fluid_music.h).
    std::unique_ptr<FluidMusic> music;
    std::array<Clip, kClipSlots> clips{};
    SDL_Thread* clipWorker = nullptr;
    std::mutex clipMutex;
    std::condition_variable clipWork;
    std::deque<Clip*> clipQueue;
    bool clipStop = false;

    bool ValidClip(int id) const { return id >= 0 && id < kClipSlots && clips[size_t(id)].used; }

    static void ConvertClip(Clip& c) {
        c.length = c.cvt.len;
        bool ok = true;
        if (c.cvt.needed && c.cvt.len > 0) {
            ok = SDL_ConvertAudio(&c.cvt) == 0;
            c.length = c.cvt.len_cvt;
        }
        // The conversion's room (its longest step's, up to 32 times the
        // clip's) is given up for a buffer of the clip's own length: some
        // megabytes over the game's effects.
        const size_t room = size_t(c.cvt.len) * size_t(c.cvt.len_mult);
        if (ok && size_t(c.length) < room / 2) {
            auto exact = std::make_unique_for_overwrite<Uint8[]>(size_t(c.length) + 4);
            std::memcpy(exact.get(), c.samples.get(), size_t(c.length));
            c.samples = std::move(exact);
            c.cvt.buf = c.samples.get();
        }
        c.converted = ok;
    }
    static int ClipWorkerMain(void* data) {
        Impl& s = *static_cast<Impl*>(data);
        std::unique_lock<std::mutex> lock(s.clipMutex);
        for (;;) {
            s.clipWork.wait(lock, [&s] { return s.clipStop || !s.clipQueue.empty(); });
            if (s.clipQueue.empty()) return 0;
            Clip& c = *s.clipQueue.front();
            s.clipQueue.pop_front();
            lock.unlock();
            ConvertClip(c);
            lock.lock();
            c.pending = false;
            s.clipWork.notify_all();
        }
    }
    void StartConverting(Clip& c) {
        {
            std::lock_guard<std::mutex> lock(clipMutex);
            if (!clipWorker) clipWorker = SDL_CreateThread(ClipWorkerMain, "sirelle-clips", this);
            if (clipWorker) {
                c.pending = true;
                clipQueue.push_back(&c);
                clipWork.notify_all();
                return;
            }
        }
        ConvertClip(c); // no thread to spare: here and now
    }
    // Waits for the clip's conversion, if it is still to come, and makes its
    // chunk. A conversion that failed (memory ran out) leaves the clip silent.
    void FinishConverting(Clip& c) {
        {
            std::unique_lock<std::mutex> lock(clipMutex);
            clipWork.wait(lock, [&c] { return !c.pending; });
        }
        if (!OutputOpen()) return; // the chunk is made when the clip is next played
        if (c.converted && !c.chunk) c.chunk = Mix_QuickLoad_RAW(c.samples.get(), Uint32(c.length));
        c.converted = false;
    }
    void StopClipWorker() {
        if (!clipWorker) return;
        {
            std::lock_guard<std::mutex> lock(clipMutex);
            clipStop = true;
            clipWork.notify_all();
        }
        SDL_WaitThread(clipWorker, nullptr);
        clipWorker = nullptr;
        clipStop = false;
    }
    // Makes the synthesiser once the device is open and the music wanted.
    void EnsureMusic() {
        if (music || !audioOpen || !musicInit) return;
        music = FluidMusic::Start(ChosenSoundFont(), deviceRate, deviceChannels, deviceFormat);
        ApplyVolumes();
    }
    bool ValidPiece(int id) const { return music && music->Valid(id); }

    void FreeClip(int id) {
        Clip& c = clips[size_t(id)];
        if (!c.used) return;
        MixerClosed(true);
        FinishConverting(c);
        if (OutputOpen()) Mix_HaltChannel(id); // a closed mixer has no channels
        if (c.chunk) Mix_FreeChunk(c.chunk);   // a quick-loaded chunk leaves our buffer alone
        c.chunk = nullptr;
        c.samples.reset();
        c.used = false;
    }
    void FreeAllClips() {
        for (int i = 0; i < kClipSlots; ++i) FreeClip(i);
    }
    void FreeAllPieces() { music.reset(); }

    // The player's volumes on the mixer: every effect's channel, the music.
    // While the output is lost the mixer has no channels: the synthesiser
    // keeps its level, the channels get theirs when an output opens again.
    void ApplyVolumes() {
        if (!audioOpen) return;
        const int musicLevel = LevelOnScale(levels.music, levels.muted, MIX_MAX_VOLUME);
        if (music) music->SetVolume(float(musicLevel) / float(MIX_MAX_VOLUME));
        if (deviceLost) return;
        Mix_Volume(-1, LevelOnScale(levels.sound, levels.muted, MIX_MAX_VOLUME));
        Mix_VolumeMusic(musicLevel); // the mixer's own, for any music it plays itself
    }

    // The output went: the mixer lets go of it and takes up the default
    // output there is now, if any; clips and pieces stay loaded, and the
    // synthesiser keeps its place in the piece until it is heard again.
    void LoseAudioDevice() {
        if (!audioOpen || deviceLost) return;
        Mix_HaltChannel(-1);
        deviceLost = true;
        closed = false;
        closer = SDL_CreateThread(CloserMain, "sirelle-close", this);
        if (!closer) Mix_CloseAudio(); // no thread to spare: here and now
        nextReopenMs = 0;              // the next output is looked for once it is closed
    }

    // Closing a lost output waits for SDL's audio thread and, on ALSA, for
    // two buffers' time: a tenth of a second, six frames. So it is closed on
    // a thread of its own, and the mixer is left alone until that is done.
    SDL_Thread* closer = nullptr;
    std::atomic<bool> closed{false};
    static int CloserMain(void* data) {
        Mix_CloseAudio();
        static_cast<Impl*>(data)->closed = true;
        return 0;
    }
    // Whether the mixer is free of the closing (waiting for it with `wait`).
    bool MixerClosed(bool wait) {
        if (!closer) return true;
        if (!wait && !closed) return false;
        SDL_WaitThread(closer, nullptr);
        closer = nullptr;
        return true;
    }

    // Neither SDL's ALSA driver nor its PulseAudio driver says when an output
    // appears again (a sound server started anew, the ALSA plugin's server
    // back): while none is open, the default output is asked for about once
    // a second. A failed attempt takes a millisecond or two.
    void RetryLostOutput() {
        if (!audioOpen || !deviceLost || !MixerClosed(false)) return;
        const uint64_t now = SDL_GetTicks64();
        if (now < nextReopenMs) return;
        nextReopenMs = now + kReopenEveryMs;
        ReopenAudioDevice();
    }

    // The same format as before, so that the clips converted for it and the
    // synthesiser made for it play on unchanged.
    void ReopenAudioDevice() {
        if (!audioOpen || !deviceLost || !MixerClosed(false)) return;
        if (Mix_OpenAudioDevice(deviceRate, deviceFormat, deviceChannels, 1024, nullptr, 0) != 0)
            return; // nothing to play on: silent until an output appears
        deviceLost = false;
        Mix_AllocateChannels(kClipSlots);
        if (music) music->Hook();
        ApplyVolumes();
    }

    void DestroyTexture() {
        DestroyBlownUp();
        blownUpFailed = 0;
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    void DestroyBlownUp() {
        if (blownUp) SDL_DestroyTexture(blownUp);
        blownUp = nullptr;
        blownUpMultiple = 0;
    }
    // The render target for the frame at `multiple` times, made when the
    // multiple changes; null when the renderer cannot draw into textures or
    // one that large, and the presenter then smooths in one pass.
    SDL_Texture* BlownUp(int multiple) {
        if (blownUp && blownUpMultiple == multiple) return blownUp;
        if (blownUpFailed == multiple || !SDL_RenderTargetSupported(renderer)) return nullptr;
        DestroyBlownUp();
        blownUp = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kFrameWidth * multiple, kFrameHeight * multiple);
        if (!blownUp) {
            blownUpFailed = multiple;
            return nullptr;
        }
        SDL_SetTextureBlendMode(blownUp, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(blownUp, SDL_ScaleModeLinear);
        blownUpMultiple = multiple;
        return blownUp;
    }
    // Draws the frame's texture into the window's back buffer, scaled and
    // letterboxed as planned for the window's size.
    bool DrawFrame() {
        int drawableW = 0, drawableH = 0;
        if (SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH) != 0) {
            presentError = "could not measure the window: " + SdlError();
            return false;
        }
        const ScalingPlan plan = PlanScaling(drawableW, drawableH, scaleMode, scaleFilter);
        const ScaleRect& r = plan.dest;
        const SDL_Rect dest{r.x, r.y, r.w, r.h};
        // Sharp scaling: the frame blown up by its whole multiple with nearest
        // filtering, then that smoothed into the window; in one pass when there
        // is no multiple to blow up to, or no texture to do it in.
        SDL_Texture* source = texture;
        SDL_Texture* big = plan.multiple > 1 ? BlownUp(plan.multiple) : nullptr;
        if (big && SDL_SetRenderTarget(renderer, big) == 0) {
            SetFrameFiltering(true);
            SDL_RenderSetViewport(renderer, nullptr);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            source = big;
        } else {
            SetFrameFiltering(plan.nearest);
        }
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, source, nullptr, &dest);
        return true;
    }

    // A renderer's first drawing compiles its shaders and, with Mesa's
    // software OpenGL, sets its rasterizer going: some tens of milliseconds.
    // So the frame is drawn once as the window is first shown, into the back
    // buffer and never presented, while the window manager frames the window
    // (see SettlePosition), rather than at the first present, which draws
    // over all of it.
    bool rendererWarm = false;
    void WarmRenderer() {
        if (rendererWarm || !renderer || !texture) return;
        const FrameStats::PartTimer timer(stats, FrameStats::kRenderer);
        rendererWarm = true;
        if (!DrawFrame()) return;
        // Reading a pixel back waits until that drawing is done.
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    }

    void SetFrameFiltering(bool nearest) {
        const int want = nearest ? 1 : 0;
        if (want == textureNearest) return;
        SDL_SetTextureScaleMode(texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        textureNearest = want;
    }
    void DestroyRenderer() {
        DestroyTexture();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        rendererWarm = false;
    }

    // Creates whatever is missing of renderer and frame texture.
    bool EnsureTarget() {
        if (!window) {
            presentError = "there is no game window to draw into";
            return false;
        }
        if (!renderer) {
            // OpenGL ES 2 first, unless the player named a renderer: it
            // uploads the frame as it is and turns its bytes round in the
            // shader, where the desktop OpenGL renderer has the driver turn
            // every pixel round on the processor (with Mesa a fifth of the
            // game's own processor time). Then whatever SDL picks.
            if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
                const int gles = RenderDriverIndex("opengles2");
                if (gles >= 0)
                    renderer = SDL_CreateRenderer(window, gles, SDL_RENDERER_ACCELERATED);
            }
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer) {
                presentError = "could not create a renderer: " + SdlError();
                return false;
            }
            vsync = 0;
        }
        if (!texture) {
            textureNearest = -1;
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
            if (!texture) {
                presentError = "could not create the frame texture: " + SdlError();
                return false;
            }
            // The frame's top byte is not alpha: never blend with it.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
        return true;
    }

    // The window's geometry as the pointer mapping needs it now.
    void UpdateView() {
        if (!window) return;
        ViewGeometry& v = events.view;
        SDL_GetWindowSize(window, &v.windowW, &v.windowH);
        v.drawableW = v.windowW;
        v.drawableH = v.windowH;
        if (renderer) SDL_GetRendererOutputSize(renderer, &v.drawableW, &v.drawableH);
        v.mode = scaleMode;
    }

    bool Windowed() const {
        return window && !events.fullscreen &&
               (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
    }

    // The room a window has on its desktop, in points, less its frame.
    ScaleSize DesktopArea() const {
        if (!window) return {};
        int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0) display = 0;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
            top = left = bottom = right = 0;
        return {std::max(1, usable.w - left - right), std::max(1, usable.h - top - bottom)};
    }

    void ResizeWindow(ScaleSize size) {
        if (!window) return;
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window);
        SDL_SetWindowSize(window, size.w, size.h);
        windowSize = size;
    }

    // Ctrl+= / Ctrl+- / Ctrl+0: whole multiples of the frame, in a window.
    void Zoom(int step) {
        if (!Windowed()) return;
        ScaleSize now{};
        SDL_GetWindowSize(window, &now.w, &now.h);
        const ScaleSize next = ZoomWindowSize(now, step, DesktopArea());
        if (next != now) ResizeWindow(next);
    }

    void OpenPad(int index) {
        if (pad || !SDL_IsGameController(index)) return;
        pad = SDL_GameControllerOpen(index);
        if (!pad) return;
        padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        const char* name = SDL_GameControllerName(pad);
        pointer.PadConnected(name && *name ? name : "controller");
    }
    void OpenFirstPad() {
        for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) OpenPad(i);
    }
    void ClosePad() {
        if (!pad) return;
        pointer.PadDisconnected(queue);
        SDL_GameControllerClose(pad);
        pad = nullptr;
        padId = -1;
    }

    // The system pointer follows the one the controller or keyboard moves,
    // while the window has the keyboard.
    void WarpPointer() {
        if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
        UpdateView();
        const WindowPoint to = FramePointInWindow(pointer.X(), pointer.Y(), events.view);
        warpedTo[nextWarp] = to;
        nextWarp = (nextWarp + 1) % kWarpEchoes;
        warps = std::min(warps + 1, kWarpEchoes);
        SDL_WarpMouseInWindow(window, to.x, to.y);
    }

    // The controller's and the keyboard's events: true when taken.
    bool HandlePointerEvent(const SDL_Event& e) {
        PadButton button{};
        PadAxis axis{};
        KeyCode key = kNoKey;
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad && e.cdevice.which == padId) {
                ClosePad();
                OpenFirstPad();
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (pad && e.cbutton.which == padId && e.type == SDL_CONTROLLERBUTTONDOWN &&
                e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                helpPending = true;
            if (pad && e.cbutton.which == padId && PadButtonOf(e.cbutton.button, button))
                pointer.Button(button, e.type == SDL_CONTROLLERBUTTONDOWN, queue);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (pad && e.caxis.which == padId && PadAxisOf(e.caxis.axis, axis))
                pointer.Axis(axis, e.caxis.value);
            return true;
        case SDL_KEYDOWN:
            // Taken by the pointer and still looked at for the shortcuts.
            if (!e.key.repeat && PointerKeyOf(e.key.keysym.sym, e.key.keysym.mod, true, key))
                pointer.Key(key, true, queue);
            return false;
        case SDL_KEYUP:
            if (PointerKeyOf(e.key.keysym.sym, e.key.keysym.mod, false, key))
                pointer.Key(key, false, queue);
            return true;
        default:
            return false;
        }
    }

    void MarkDestroyed() {
        destroyed = true;
        // The window disappears at once, as a destroyed window does, even if
        // the game takes a while to wind down.
        if (window) SDL_HideWindow(window);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (e.type == SDL_RENDER_DEVICE_RESET)
                DestroyRenderer();
            else
                DestroyTexture();
            if (displayReady && EnsureTarget()) queue.Push(Message{MsgKind::Paint, 0, 0});
            return;
        case SDL_QUIT:
            // Also what closing the last window and SIGINT/SIGTERM produce.
            if (destroyed) return;
            MarkDestroyed();
            queue.Push(Message{MsgKind::Destroy, 0, 0});
            return;
        case SDL_KEYDOWN:
            if (!e.key.repeat && !destroyed) {
                switch (WindowKeyOf(e.key.keysym.sym, e.key.keysym.mod)) {
                case WindowKey::Mute:
                    levels.muted = !levels.muted;
                    ApplyVolumes();
                    return;
                case WindowKey::Help:
                    helpPending = true;
                    return;
                case WindowKey::None:
                    break;
                }
                const int step = ZoomKeyStep(e.key.keysym.sym, e.key.keysym.mod);
                if (step != kNoZoom) {
                    Zoom(step);
                    return;
                }
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            HandlePointerEvent(e); // a controller comes and goes even after the window closed
            return;
        case SDL_AUDIODEVICEREMOVED:
            // Only an opened device is said to go: ours, the one output.
            if (!e.adevice.iscapture) LoseAudioDevice();
            return;
        case SDL_AUDIODEVICEADDED:
            if (!e.adevice.iscapture) ReopenAudioDevice();
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && Windowed())
                SDL_GetWindowSize(window, &windowSize.w, &windowSize.h);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focused = false;
                pointer.ReleaseKeys(queue); // their releases go to another window
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
            break;
        case SDL_MOUSEMOTION:
            // The system pointer arriving where we put it.
            if (IsWarpEcho(e.motion.x, e.motion.y)) return;
            warps = nextWarp = 0; // the player's own hand
            UpdateView();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            UpdateView();
            break;
        default:
            break;
        }
        if (!destroyed && HandlePointerEvent(e)) return;
        Message m;
        if (!TranslateSdlEvent(e, events, m)) return;
        // A destroyed window says nothing more (hiding it still stirs up
        // events), and a hidden one is not moved by anyone: the window manager
        // taking its frame off reports a bogus position.
        if (destroyed) return;
        if (m.kind == MsgKind::Destroy) MarkDestroyed();
        if (IsPointerMessage(m.kind)) {
            // The mouse takes over the pointer; the buttons held on the
            // controller or keyboard are held for the mouse too.
            pointer.SetMouseHeld(events.held);
            pointer.MouseAt(LowWordSigned(m.lParam), HighWordSigned(m.lParam));
            m.wParam |= pointer.Held();
        }
        if (m.kind == MsgKind::Moved && window &&
            ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0 ||
             SDL_GetTicks64() < settleUntil))
            return;
        queue.Push(m);
    }

    // Everything SDL has now, into our queue.
    void TakeEvents() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
        RetryLostOutput();
    }

    bool Away() const {
        return window && !destroyed && (events.minimized || !focused) &&
               (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
    }

    // Shows the texture's picture again (the window was uncovered).
    void Redraw() {
        if (!renderer || !texture) return;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
        const ScaleRect r = FrameDestination(w, h, scaleMode);
        const SDL_Rect dest{r.x, r.y, r.w, r.h};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_RenderPresent(renderer);
    }

    // While away, nothing but the window's own events: the frame waits.
    void WaitWhileAway() {
        while (Away()) {
            RetryLostOutput();
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, 100)) continue;
            Handle(e);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) Redraw();
        }
    }

    // Shows help page `page` over the last frame.
    void ShowHelpPage(size_t page) {
        std::vector<uint32_t> shown(kHelpPagePixels);
        BlendHelpPage(helpPages.data() + page * kHelpPagePixels, lastFrame, shown.data());
        SDL_UpdateTexture(texture, nullptr, shown.data(), kFrameWidth * 4);
        Redraw();
    }

    // The help over the last frame, page by page, until a key, a click or a
    // button after the last (Escape: at once); the game's frame waits
    // meanwhile. Releases, moves and the window's events go on as usual;
    // the presses are the help's alone.
    void RunHelp() {
        helpPending = false;
        if (helpPages.empty() && helpSource) helpPages = helpSource();
        HelpPager pager(helpPages.size() / kHelpPagePixels);
        if (!pager.Showing() || !lastFrame || destroyed || !EnsureTarget()) return;
        ShowHelpPage(pager.Page());
        for (;;) {
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, 100)) continue;
            const bool press =
                (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN ||
                (e.type == SDL_CONTROLLERBUTTONDOWN && pad && e.cbutton.which == padId);
            if (press) {
                pager.Press(e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE);
                if (!pager.Showing()) break;
                ShowHelpPage(pager.Page());
                continue;
            }
            Handle(e);
            helpPending = false; // F1 or Back again while it shows
            if (destroyed) break;
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                Redraw();
        }
        // The game's picture back until its next frame is presented.
        SDL_UpdateTexture(texture, nullptr, lastFrame, kFrameWidth * 4);
        Redraw();
    }

    // After the game places, shows or switches the window, the window manager
    // answers with a burst of moves while it reparents and decorates it,
    // several of them reporting the frame's corner or its border widths
    // rather than the client area. None of them is the player moving the
    // window, and storing one would make the window creep across the desktop
    // from run to run, so they are dropped for a moment.
    // Whether the window's title bar, with its client area at (x, y), would
    // show on one of the displays. Before the window manager has framed the
    // window the bar is taken to be a usual one.
    bool TitleBarReachable(int x, int y) const {
        std::vector<ScaleRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b{};
            if (SDL_GetDisplayBounds(i, &b) == 0) displays.push_back({b.x, b.y, b.w, b.h});
        }
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top <= 0) {
            top = 24;
            left = right = 0;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return TitleBarShows({x - left, y - top, w + left + right, top}, displays);
    }

    void HoldMoves() { settleUntil = SDL_GetTicks64() + SdlPlatform::kMoveSettleMs; }

    // Before a window is first shown the window manager places its frame,
    // not its client area, at the position asked for. Once shown, SDL knows
    // the frame and positions the client area itself.
    void SettlePosition() {
        const FrameStats::PartTimer timer(stats, FrameStats::kWindow);
        positionPending = false;
        for (int i = 0; i < 10; ++i) {
            SDL_PumpEvents(); // SDL learns the frame from the window manager's replies
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                (top | left | bottom | right) != 0)
                break;
            SDL_Delay(5); // no frame yet: there may be no window manager at all
        }
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        if (x == wantX && y == wantY) return;
        SDL_SetWindowPosition(window, wantX, wantY);
        // The moves reported meanwhile describe the interim placement.
        SDL_FilterEvents(
            [](void*, SDL_Event* e) -> int {
                return e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_MOVED ? 0
                                                                                              : 1;
            },
            nullptr);
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {
#if defined(__linux__)
    // The frame wait sleeps to the start of each next millisecond: asked
    // with little slack, the kernel wakes the game (this thread) on time.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
}

SdlPlatform::~SdlPlatform() {
    Shutdown();
}

// --- Back ends -----------------------------------------------------------------

bool SdlPlatform::InitVideo() {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kVideo);
    s.sdlStarted = true;
    const char* prefix =
        "Sirelle needs a graphical display (X11 or Wayland); none could be opened: ";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        s.videoError = prefix + SdlError();
        return false;
    }
    // With no display SDL may settle for a driver that draws nowhere; that is
    // only wanted when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsHeadlessVideoDriver(driver) && !VideoDriverRequested(driver)) {
        s.videoError = prefix + std::string("only the \"") + driver +
                       "\" video driver, which shows nothing, could be started";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s.videoUp = true;
    // Controllers are welcome, not needed: without them the mouse and the
    // keyboard play. Those already connected are announced as events.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return true;
}

std::string SdlPlatform::VideoError() {
    return impl_->videoError;
}

bool SdlPlatform::InitAudioBackend() {
    const FrameStats::PartTimer timer(impl_->stats, FrameStats::kAudio);
    impl_->sdlStarted = true;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

std::string SdlPlatform::GraphicsVersionText() {
    SDL_version v;
    SDL_GetVersion(&v);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d", v.major, v.minor, v.patch);
    return text;
}

uint32_t SdlPlatform::SeedValue() {
    const uint64_t counter = SDL_GetPerformanceCounter();
    return uint32_t(counter) ^ uint32_t(counter >> 32) ^ uint32_t(std::time(nullptr)) ^
           (uint32_t(getpid()) << 16);
}

void SdlPlatform::Shutdown() {
    Impl& s = *impl_;
    s.stats.Report();
    ShutdownMusic();
    CloseAudio();
    s.DestroyRenderer();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    if (s.pad) SDL_GameControllerClose(s.pad);
    s.pad = nullptr;
    s.padId = -1;
    s.displayReady = false;
    if (s.sdlStarted) {
        Mix_Quit();
        SDL_Quit();
        s.sdlStarted = false;
    }
    s.videoUp = false;
}

// --- Window ----------------------------------------------------------------------

bool SdlPlatform::CreateGameWindow(const char* title) {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kWindow);
    if (s.window) return true;
    // Any size the player likes; on a high-DPI desktop the drawable has the
    // screen's real pixels and the frame is drawn at that resolution.
    s.window = SDL_CreateWindow(
        title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, s.windowSize.w,
        s.windowSize.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        s.windowError = SdlError();
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, kMinWindowWidth, kMinWindowHeight);
    s.destroyed = false;
    s.positionPending = false;
    s.events = SdlEventContext{};
    return true;
}

std::string SdlPlatform::WindowError() {
    return impl_->windowError;
}

void SdlPlatform::SetWindowIcon(const uint32_t* argb, int width, int height) {
    Impl& s = *impl_;
    if (!s.window || !argb || width <= 0 || height <= 0) return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(s.window, icon);
    SDL_FreeSurface(icon);
}

void SdlPlatform::ShowGameWindow(bool show) {
    Impl& s = *impl_;
    if (!s.window) return;
    if (show) {
        SDL_ShowWindow(s.window);
        SDL_RaiseWindow(s.window);
        s.WarmRenderer();
        if (s.positionPending) s.SettlePosition();
        s.HoldMoves();
    } else {
        SDL_HideWindow(s.window);
    }
}

void SdlPlatform::SetClientPosition(int x, int y) {
    // SDL's window position is the client area's, at least once the window
    // is on screen; see SettlePosition for a window not shown yet.
    Impl& s = *impl_;
    if (!s.window) return;
    if (!s.TitleBarReachable(x, y)) x = y = int(SDL_WINDOWPOS_CENTERED);
    SDL_SetWindowPosition(s.window, x, y);
    s.positionPending = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_SHOWN) == 0;
    s.wantX = x;
    s.wantY = y;
    s.HoldMoves();
}

int SdlPlatform::DesktopBytesPerPixel() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        // Unknown: SDL converts for any depth anyway, so do not hold the game up.
        return 4;
    }
    return SDL_BYTESPERPIXEL(mode.format);
}

int SdlPlatform::SetDisplayMode(bool fullscreen) {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kRenderer);
    if (!s.window) {
        s.presentError = "there is no game window to switch";
        return -3;
    }
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        s.presentError = std::string("could not switch to ") +
                         (fullscreen ? "full screen" : "a window") + ": " + SdlError();
        return -3;
    }
    s.events.fullscreen = fullscreen;
    s.HoldMoves();
    if (!s.EnsureTarget()) return -4;
    s.displayReady = true;
    return 0;
}

std::string SdlPlatform::PresentError() {
    return impl_->presentError;
}

bool SdlPlatform::Present(const uint32_t* pixels, bool vsync) {
    Impl& s = *impl_;
    if (!pixels) return false;
    if (!s.renderer || !s.texture) {
        if (!s.displayReady || !s.EnsureTarget()) return false;
    }
    const int64_t started = s.stats.PresentStarts();
    const int want = vsync ? 1 : 0;
    if (want != s.vsync) {
        // Remembered even when the renderer refuses, so as not to ask every frame.
        SDL_RenderSetVSync(s.renderer, want);
        s.vsync = want;
    }
    if (SDL_UpdateTexture(s.texture, nullptr, pixels, kFrameWidth * 4) != 0) {
        s.presentError = "could not upload the frame: " + SdlError();
        return false;
    }
    if (!s.DrawFrame()) return false;
    SDL_RenderPresent(s.renderer);
    s.stats.PresentEnded(started);
    s.lastFrame = pixels;
    if (++s.presents == kPresentsBeforeCodeRelease) ReleaseShaderCompilerCode();
    if (s.presents % kPresentsBetweenHandBacks == 0) HandBackFreedMemory();
    return true;
}

void SdlPlatform::SetScaling(ScaleMode mode, ScaleFilter filter) {
    impl_->scaleMode = mode;
    impl_->scaleFilter = filter;
}

void SdlPlatform::SetWindowSize(ScaleSize size) {
    Impl& s = *impl_;
    size.w = std::max(size.w, kMinWindowWidth);
    size.h = std::max(size.h, kMinWindowHeight);
    s.windowSize = size;
    if (s.window && s.Windowed()) s.ResizeWindow(size);
}

ScaleSize SdlPlatform::WindowSize() {
    Impl& s = *impl_;
    if (s.Windowed()) SDL_GetWindowSize(s.window, &s.windowSize.w, &s.windowSize.h);
    return s.windowSize;
}

ScaleSize SdlPlatform::DesktopArea() {
    return impl_->DesktopArea();
}

void SdlPlatform::ShowCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// --- Messages --------------------------------------------------------------------

bool SdlPlatform::PeekMessage(Message& out) {
    Impl& s = *impl_;
    // Take everything SDL has now (and only that: a steady stream of motion
    // cannot keep us here), coalescing moves in our queue.
    s.TakeEvents();
    if (!s.destroyed && s.pointer.Step(SDL_GetTicks64(), s.queue)) s.WarpPointer();
    return s.queue.Pop(out);
}

void SdlPlatform::SetPointerTuning(const PointerTuning& tuning) {
    impl_->pointer.SetTuning(tuning);
}

void SdlPlatform::PostQuit() {
    impl_->queue.Push(Message{MsgKind::Quit, 0, 0});
}

// --- Message boxes -----------------------------------------------------------------

BoxAnswer SdlPlatform::MessageBox(const std::string& text, const std::string& title,
                                  BoxButtons buttons, BoxIcon icon) {
    Impl& s = *impl_;
    const bool yesNo = buttons == BoxButtons::YesNo;

    // With a driver that shows nothing, SDL would still try to open a box on
    // whatever display it can find; a headless run must not wait on one.
    if (!ShowsNothing()) {
        Uint32 flags = icon == BoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                       : icon == BoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
        flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        const SDL_MessageBoxButtonData yesNoButtons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(BoxAnswer::Yes), "Yes"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, int(BoxAnswer::No), "No"},
        };
        const SDL_MessageBoxButtonData okButton[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
             int(BoxAnswer::Ok), "OK"},
        };
        SDL_Window* parent = nullptr;
        if (s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_SHOWN)) parent = s.window;

        SDL_MessageBoxData box{};
        box.flags = flags;
        box.window = parent;
        box.title = title.c_str();
        box.message = text.c_str();
        box.numbuttons = yesNo ? 2 : 1;
        box.buttons = yesNo ? yesNoButtons : okButton;

        // The player must be able to reach the box with the pointer.
        int cursorWas = SDL_ENABLE;
        if (s.videoUp) {
            SDL_CaptureMouse(SDL_FALSE);
            if (parent) SDL_SetWindowGrab(parent, SDL_FALSE);
            cursorWas = SDL_ShowCursor(SDL_QUERY);
            SDL_ShowCursor(SDL_ENABLE);
        }
        int hit = -1;
        const int rc = SDL_ShowMessageBox(&box, &hit);
        if (s.videoUp) SDL_ShowCursor(cursorWas);
        if (rc == 0) {
            if (!yesNo) return BoxAnswer::Ok;
            return hit == int(BoxAnswer::Yes) ? BoxAnswer::Yes : BoxAnswer::No;
        }
    }

    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (!yesNo) return BoxAnswer::Ok;
    const BoxAnswer a = headlessAnswer_.value_or(BoxAnswer::Yes);
    return a == BoxAnswer::No ? BoxAnswer::No : BoxAnswer::Yes;
}

// --- Clock ---------------------------------------------------------------------------

#if defined(__linux__)
namespace {
// The game's clock: CLOCK_MONOTONIC in whole milliseconds from the first
// reading, the clock a sleep can also be given its deadline on.
int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}
const int64_t kClockOriginNs = MonotonicNs();
} // namespace

uint64_t SdlPlatform::Ticks() {
    return uint64_t((MonotonicNs() - kClockOriginNs) / 1000000);
}
#else
uint64_t SdlPlatform::Ticks() {
    return SDL_GetTicks64();
}
#endif

void SdlPlatform::Sleep(uint32_t ms) {
    SDL_Delay(ms);
}

// One step of a busy wait: asleep until the clock's next millisecond begins,
// so that a wait for the clock to move costs no processor time and ends as
// soon as the reading changes.
void SdlPlatform::Spin() {
#if defined(__linux__)
    const int64_t next =
        ((MonotonicNs() - kClockOriginNs) / 1000000 + 1) * 1000000 + kClockOriginNs;
    const timespec deadline{time_t(next / 1000000000), long(next % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
#elif defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// --- Audio ---------------------------------------------------------------------------

bool SdlPlatform::OpenAudio() {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kAudio);
    if (s.audioOpen) return true;
    s.sdlStarted = true;

    struct Attempt {
        int rate;
        int channels;
    };
    constexpr Attempt kAttempts[] = {{44100, 2}, {22050, 1}};
    for (const Attempt& a : kAttempts) {
        if (Mix_OpenAudio(a.rate, AUDIO_S16SYS, a.channels, 1024) == 0) {
            s.audioOpen = true;
            break;
        }
    }
    if (!s.audioOpen) return false;
    // The device may differ from what was asked for; clips follow the device.
    if (Mix_QuerySpec(&s.deviceRate, &s.deviceFormat, &s.deviceChannels) == 0) {
        Mix_CloseAudio();
        s.audioOpen = false;
        return false;
    }
    Mix_AllocateChannels(kClipSlots);
    s.EnsureMusic();
    s.ApplyVolumes();
    return true;
}

void SdlPlatform::CloseAudio() {
    Impl& s = *impl_;
    if (!s.audioOpen) return;
    s.MixerClosed(true);
    s.FreeAllClips();
    s.StopClipWorker();
    s.FreeAllPieces();
    if (!s.deviceLost) Mix_CloseAudio(); // a lost output was closed when it went
    s.audioOpen = false;
    s.deviceLost = false;
}

bool SdlPlatform::InitMusic() {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kMusic);
    s.sdlStarted = true;
    if (ChosenSoundFont().empty()) return false;
    s.musicInit = true;
    // With the device open, the soundfont starts being read now, beside the
    // rest of the start-up.
    s.EnsureMusic();
    return !s.audioOpen || s.music != nullptr;
}

void SdlPlatform::ShutdownMusic() {
    Impl& s = *impl_;
    s.MixerClosed(true); // the synthesiser unhooks itself from the mixer
    s.FreeAllPieces();
    s.musicInit = false;
}

int SdlPlatform::LoadClip(const int16_t* samples, size_t count) {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kClips);
    if (!s.audioOpen || (!samples && count > 0)) return -1;
    int id = -1;
    for (int i = 0; i < kClipSlots; ++i) {
        if (!s.clips[size_t(i)].used) {
            id = i;
            break;
        }
    }
    if (id < 0) return -1;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kClipRate, s.deviceFormat, Uint8(s.deviceChannels),
                          s.deviceRate) < 0)
        return -1;
    if (count > size_t(INT_MAX / 2 / cvt.len_mult)) return -1;
    cvt.len = int(count * 2);

    auto buffer =
        std::make_unique_for_overwrite<Uint8[]>(size_t(cvt.len) * size_t(cvt.len_mult) + 4);
    if (count > 0) std::memcpy(buffer.get(), samples, count * 2);
    Impl::Clip& c = s.clips[size_t(id)];
    c.samples = std::move(buffer); // the heap block, and so chunk->abuf, stays put
    c.cvt = cvt;
    c.cvt.buf = c.samples.get();
    c.used = true;
    s.StartConverting(c);
    return id;
}

void SdlPlatform::PlayClip(int clip) {
    Impl& s = *impl_;
    if (!s.audioOpen || s.deviceLost || !s.ValidClip(clip)) return;
    Impl::Clip& c = s.clips[size_t(clip)];
    s.FinishConverting(c);
    // Each clip owns its channel: playing it again restarts it, and
    // different clips sound together.
    if (c.chunk) Mix_PlayChannel(clip, c.chunk, 0);
}

void SdlPlatform::StopClip(int clip) {
    Impl& s = *impl_;
    if (s.audioOpen && !s.deviceLost && s.ValidClip(clip)) Mix_HaltChannel(clip);
}

void SdlPlatform::ReleaseClip(int clip) {
    Impl& s = *impl_;
    if (s.ValidClip(clip)) s.FreeClip(clip);
}

int SdlPlatform::LoadPiece(const uint8_t* bytes, size_t size) {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kMusic);
    if (!s.audioOpen || !bytes || size == 0 || size > size_t(INT_MAX)) return -1;
    // The file's shape is checked here (a file the sequence cannot read
    // stays silent).
    if (!IsMidiFile(bytes, size)) return -1;
    s.EnsureMusic();
    return s.music ? s.music->Load(bytes, size) : -1;
}

void SdlPlatform::PlayPiece(int piece) {
    Impl& s = *impl_;
    const FrameStats::PartTimer timer(s.stats, FrameStats::kMusic);
    if (!s.audioOpen || !s.ValidPiece(piece)) return;
    s.music->Play(piece, s.repeatMusic);
}

void SdlPlatform::StopPiece() {
    if (impl_->music) impl_->music->Stop();
}

void SdlPlatform::SetMusicRepeat(bool repeat) {
    impl_->repeatMusic = repeat;
}

void SdlPlatform::SetVolumes(int sound, int music, bool muted) {
    Impl& s = *impl_;
    s.levels = AudioLevels{std::clamp(sound, 0, 100), std::clamp(music, 0, 100), muted};
    s.ApplyVolumes();
}

bool SdlPlatform::Muted() {
    return impl_->levels.muted;
}

bool SdlPlatform::MusicPlaying() const {
    return impl_->music && impl_->music->Playing();
}

int64_t SdlPlatform::MusicPositionMs() const {
    return impl_->music ? impl_->music->PositionMs() : -1;
}

bool SdlPlatform::AudioOutputOpen() const {
    return impl_->OutputOpen();
}

// --- Comfort -------------------------------------------------------------------------

void SdlPlatform::FrameBegins() {
    Impl& s = *impl_;
    // The player's way of stopping the game's clock: the frame that
    // follows simply comes late.
    if (s.pauseWhenAway) {
        s.TakeEvents(); // the focus may have gone since the last message
        s.WaitWhileAway();
    }
    // Asked for before anything was shown (the first start's help): once
    // the first picture is there.
    if (s.helpPending && s.lastFrame) s.RunHelp();
}

void SdlPlatform::SetBindings(const PointerBindings& bindings) {
    impl_->pointer.SetBindings(bindings, impl_->queue);
}

void SdlPlatform::SetPauseWhenAway(bool pause) {
    impl_->pauseWhenAway = pause;
}

void SdlPlatform::SetHelpSource(std::function<std::vector<uint32_t>()> draw) {
    Impl& s = *impl_;
    s.helpSource = std::move(draw);
    s.helpPages.clear();
}

void SdlPlatform::OpenHelp() {
    impl_->helpPending = true;
}

void SdlPlatform::ReleasePiece(int piece) {
    Impl& s = *impl_;
    if (s.ValidPiece(piece)) s.music->Release(piece);
}

} // namespace sirelle
