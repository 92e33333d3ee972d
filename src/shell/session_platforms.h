// The platforms a recorded or replayed session runs on: each stands between
// the real one (the window, or the headless runner's) and the rules, in place
// of the services it records -- which services came up, the messages, the
// message boxes' answers, the clock -- while the window and the sounds are
// the real platform's own. The recording one writes down everything the
// rules receive; the replaying one hands the rules what was written down.
// The rules never know which one they run on.
#pragma once

#include "platform/platform.h"
#include "shell/recording.h"

#include <functional>
#include <string>

namespace sirelle {

// What the game's state looks like to a recording: its digest, and which
// screen runs (a change of screen flushes the file). Filled in by the shell.
struct SessionProbe {
    std::function<StateDigest()> digest;
    std::function<int()> screen;
};

class RecordingPlatform final : public StartupService,
                                public MessageForwarder,
                                public DialogService,
                                public ClockService {
  public:
    RecordingPlatform(Platform& inner, RecordingWriter& writer, SessionProbe probe)
        : MessageForwarder(inner.Messages()), inner_(inner), writer_(writer),
          probe_(std::move(probe)),
          platform_(*this, inner.Window(), *this, *this, *this, inner.Audio()) {}
    // The game's platform: the real window and sounds, the recorded rest.
    operator Platform&() { return platform_; }

    // Writes the header once the session's starting point is known.
    void Start(const RecordingHeader& header) {
        writer_.WriteHeader(header);
        started_ = true;
    }
    bool Started() const { return started_; }
    // Ends the file: a clean exit adds the closing record with the final state.
    void Finish(bool clean);
    uint64_t Frames() const { return frames_; }

    // Recorded.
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
    // Passed on as they are (the forwarders pass on the rest).
    bool InitVideo() override { return inner_.InitVideo(); }
    std::string VideoError() override { return inner_.VideoError(); }
    std::string GraphicsVersionText() override { return inner_.GraphicsVersionText(); }
    void CloseAudio() override { inner_.CloseAudio(); }
    void ShutdownMusic() override { inner_.ShutdownMusic(); }
    uint32_t SeedValue() override { return inner_.SeedValue(); }
    void Shutdown() override { inner_.Shutdown(); }

  private:
    void Add(RecordingEvent e) { writer_.Add(e); }
    bool Service(RecordedService which, int value);
    Platform& inner_;
    RecordingWriter& writer_;
    SessionProbe probe_;
    Platform platform_;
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

class ReplayPlatform final : public StartupService,
                             public MessageForwarder,
                             public DialogService,
                             public ClockService,
                             public WindowForwarder {
  public:
    // `paced`: the frames follow the recorded clock in real time (in the
    // window); otherwise they run as fast as they can.
    ReplayPlatform(Platform& inner, const Recording& recording, SessionProbe probe, bool paced)
        : MessageForwarder(inner.Messages()), WindowForwarder(inner.Window()), inner_(inner),
          rec_(recording), probe_(std::move(probe)), paced_(paced),
          platform_(*this, *this, *this, *this, *this, inner.Audio()) {}
    // The game's platform: the real sounds, the replayed rest, and the real
    // window watched for the view's mode.
    operator Platform&() { return platform_; }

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

    // Replayed.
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
    uint32_t SeedValue() override { return rec_.header.seed; }
    // The view's mode follows the game's, and the viewer's Alt+Enter.
    int SetDisplayMode(bool fullscreen) override;
    // Passed on as they are (the forwarders pass on the rest).
    bool InitVideo() override { return inner_.InitVideo(); }
    std::string VideoError() override { return inner_.VideoError(); }
    std::string GraphicsVersionText() override { return inner_.GraphicsVersionText(); }
    void CloseAudio() override { inner_.CloseAudio(); }
    void ShutdownMusic() override { inner_.ShutdownMusic(); }
    void Shutdown() override { inner_.Shutdown(); }

  private:
    const RecordingEvent* Next(RecordingEvent::Kind kind, const char* asking);
    void CheckDigest();
    void Diverge(const std::string& why);
    void Detach();
    void Pace(uint64_t recorded);
    void PumpWindow();
    int Service(RecordedService which, const char* asking);

    Platform& inner_;
    const Recording& rec_;
    SessionProbe probe_;
    bool paced_;
    Platform platform_;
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
