// The platforms a recorded or replayed session runs on: each wraps the real
// one (the window, or the headless runner's) and stands between it and the
// rules. The recording one writes down everything the rules receive; the
// replaying one hands the rules what was written down and passes only the
// game's output (pictures, sounds) on to the real platform. The rules never
// know which one they run on.
#pragma once

#include "platform/platform.h"
#include "shell/recording.h"

#include <functional>
#include <string>

namespace sirelle {

// Passes every call on to the platform it wraps.
class ForwardingPlatform : public Platform {
  public:
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}
    Platform& Inner() { return inner_; }

    bool InitVideo() override { return inner_.InitVideo(); }
    std::string VideoError() override { return inner_.VideoError(); }
    bool InitAudioBackend() override { return inner_.InitAudioBackend(); }
    std::string GraphicsVersionText() override { return inner_.GraphicsVersionText(); }
    uint32_t SeedValue() override { return inner_.SeedValue(); }
    void Shutdown() override { inner_.Shutdown(); }
    bool CreateGameWindow(const char* title) override { return inner_.CreateGameWindow(title); }
    std::string WindowError() override { return inner_.WindowError(); }
    void SetWindowIcon(const uint32_t* argb, int width, int height) override {
        inner_.SetWindowIcon(argb, width, height);
    }
    void ShowGameWindow(bool show) override { inner_.ShowGameWindow(show); }
    void SetClientPosition(int x, int y) override { inner_.SetClientPosition(x, y); }
    int DesktopBytesPerPixel() override { return inner_.DesktopBytesPerPixel(); }
    int SetDisplayMode(bool fullscreen) override { return inner_.SetDisplayMode(fullscreen); }
    std::string PresentError() override { return inner_.PresentError(); }
    bool Present(const uint32_t* pixels, bool vsync) override {
        return inner_.Present(pixels, vsync);
    }
    void ShowCursor(bool show) override { inner_.ShowCursor(show); }
    void FrameBegins() override { inner_.FrameBegins(); }
    void SetScaling(ScaleMode mode, ScaleFilter filter) override {
        inner_.SetScaling(mode, filter);
    }
    void SetWindowSize(ScaleSize size) override { inner_.SetWindowSize(size); }
    ScaleSize WindowSize() override { return inner_.WindowSize(); }
    ScaleSize DesktopArea() override { return inner_.DesktopArea(); }
    void SetPointerTuning(const PointerTuning& tuning) override {
        inner_.SetPointerTuning(tuning);
    }
    bool PeekMessage(Message& out) override { return inner_.PeekMessage(out); }
    void PostQuit() override { inner_.PostQuit(); }
    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override {
        return inner_.MessageBox(text, title, buttons, icon);
    }
    uint64_t Ticks() override { return inner_.Ticks(); }
    void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
    void Spin() override { inner_.Spin(); }
    int TimerMinPeriod() override { return inner_.TimerMinPeriod(); }
    bool OpenAudio() override { return inner_.OpenAudio(); }
    void CloseAudio() override { inner_.CloseAudio(); }
    bool InitMusic() override { return inner_.InitMusic(); }
    void ShutdownMusic() override { inner_.ShutdownMusic(); }
    int LoadClip(const int16_t* samples, size_t count) override {
        return inner_.LoadClip(samples, count);
    }
    void PlayClip(int clip) override { inner_.PlayClip(clip); }
    void StopClip(int clip) override { inner_.StopClip(clip); }
    void ReleaseClip(int clip) override { inner_.ReleaseClip(clip); }
    int LoadPiece(const uint8_t* bytes, size_t size) override {
        return inner_.LoadPiece(bytes, size);
    }
    void PlayPiece(int piece) override { inner_.PlayPiece(piece); }
    void StopPiece() override { inner_.StopPiece(); }
    void ReleasePiece(int piece) override { inner_.ReleasePiece(piece); }
    void SetMusicRepeat(bool repeat) override { inner_.SetMusicRepeat(repeat); }
    void SetVolumes(int sound, int music, bool muted) override {
        inner_.SetVolumes(sound, music, muted);
    }
    bool Muted() override { return inner_.Muted(); }
    void SetBindings(const PointerBindings& bindings) override { inner_.SetBindings(bindings); }
    void SetPauseWhenAway(bool pause) override { inner_.SetPauseWhenAway(pause); }
    void SetHelpSource(std::function<std::vector<uint32_t>()> draw) override {
        inner_.SetHelpSource(std::move(draw));
    }
    void OpenHelp() override { inner_.OpenHelp(); }

  protected:
    Platform& inner_;
};

// What the game's state looks like to a recording: its digest, and which
// screen runs (a change of screen flushes the file). Filled in by the shell.
struct SessionProbe {
    std::function<StateDigest()> digest;
    std::function<int()> screen;
};

class RecordingPlatform final : public ForwardingPlatform {
  public:
    RecordingPlatform(Platform& inner, RecordingWriter& writer, SessionProbe probe)
        : ForwardingPlatform(inner), writer_(writer), probe_(std::move(probe)) {}

    // Writes the header once the session's starting point is known.
    void Start(const RecordingHeader& header) {
        writer_.WriteHeader(header);
        started_ = true;
    }
    bool Started() const { return started_; }
    // Ends the file: a clean exit adds the closing record with the final state.
    void Finish(bool clean);
    uint64_t Frames() const { return frames_; }

    void FrameBegins() override;
    bool PeekMessage(Message& out) override;
    uint64_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void Spin() override;
    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override;
    bool InitAudioBackend() override;
    bool OpenAudio() override;
    bool InitMusic() override;
    int TimerMinPeriod() override;

  private:
    void Add(RecordingEvent e) { writer_.Add(e); }
    bool Service(RecordedService which, int value);
    RecordingWriter& writer_;
    SessionProbe probe_;
    bool started_ = false;
    uint64_t frames_ = 0;
    bool waited_ = false; // a sleep or spin since the last clock reading
    uint64_t lastFlush_ = 0;
    int lastScreen_ = -1;
};

// How a replay ended.
struct ReplayOutcome {
    enum class Result : uint8_t { Ok, Diverged, Truncated, Closed };
    Result result = Result::Ok;
    uint64_t frame = 0; // the frame it ended or first differed at
    std::string why;    // for a divergence: what differed
};

class ReplayPlatform final : public ForwardingPlatform {
  public:
    // `paced`: the frames follow the recorded clock in real time (in the
    // window); otherwise they run as fast as they can.
    ReplayPlatform(Platform& inner, const Recording& recording, SessionProbe probe, bool paced)
        : ForwardingPlatform(inner), rec_(recording), probe_(std::move(probe)), paced_(paced) {}

    // The game has ended: checks the closing record. Returns how it went.
    const ReplayOutcome& Finish();
    const ReplayOutcome& Outcome() const { return outcome_; }
    uint64_t Frames() const { return frames_; }
    // No frame of the recording follows the one that began last (of a
    // truncated recording: no whole one).
    bool AtLastFrame() const;
    // Leaves the recording: the game is told to quit and the real platform
    // serves it from now on (the runner's --frames, a closed window).
    void Stop() { Detach(); }
    // What the last peek handed the rules.
    bool lastPeekTook = false;
    Message lastTaken{};
    // Told every clock reading served (the raw platform value).
    std::function<void(uint64_t)> onClock;

    void FrameBegins() override;
    bool PeekMessage(Message& out) override;
    void PostQuit() override;
    uint64_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void Spin() override;
    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override;
    bool InitAudioBackend() override;
    bool OpenAudio() override;
    bool InitMusic() override;
    int TimerMinPeriod() override;
    int SetDisplayMode(bool fullscreen) override;
    uint32_t SeedValue() override { return rec_.header.seed; }

  private:
    const RecordingEvent* Next(RecordingEvent::Kind kind, const char* asking);
    void CheckDigest();
    void Diverge(const std::string& why);
    void Detach();
    void Pace(uint64_t recorded);
    void PumpWindow();
    int Service(RecordedService which, const char* asking);

    const Recording& rec_;
    SessionProbe probe_;
    bool paced_;
    size_t next_ = 0;
    uint64_t frames_ = 0;
    bool detached_ = false;
    bool waited_ = false;
    uint64_t lastTick_ = 0;
    uint64_t innerAtDetach_ = 0;
    bool paceStarted_ = false;
    uint64_t paceReal_ = 0, paceRecorded_ = 0;
    bool viewFullscreen_ = false;
    ReplayOutcome outcome_;
};

} // namespace sirelle
