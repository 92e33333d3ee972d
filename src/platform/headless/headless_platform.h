// The platform without a machine behind it: messages come from whoever drives
// it (a test, the runner's script), the clock is virtual and moves only when
// the game sleeps or spins, presented frames are kept for looking at, and
// audio only records what was loaded and started. Every back end can be made
// to fail.
#pragma once

#include "platform/common/message_queue.h"
#include "platform/platform.h"
#include "platform/common/virtual_pointer.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sirelle {

class HeadlessPlatform final : public PlatformBackEnd {
  public:
    // What works on this make-believe machine.
    struct Config {
        bool video = true;
        bool audioBackend = true;
        bool audioDevice = true;
        bool music = true;
        bool window = true;
        int displayModeResult = 0; // what SetDisplayMode returns
        int desktopBytesPerPixel = 4;
        int timerMinPeriod = 1;
        uint32_t seed = 1;
        // How long a piece of music lasts on the virtual clock; 0: for ever.
        uint64_t pieceLengthMs = 0;
        ScaleSize desktopArea{}; // what DesktopArea reports
    };
    Config config;

    // Every call that changes the machine's state, in order ("InitVideo",
    // "SetDisplayMode 0", "MessageBox Warning: ...", ...). Clock, message and
    // present calls are counted instead.
    std::vector<std::string> log;
    // Answers message boxes; by default Yes to questions. Box texts also go to
    // stderr unless quiet.
    std::function<BoxAnswer(const std::string& text, const std::string& title, BoxButtons)> answer;
    bool quiet = false;
    // Called at every PeekMessage, before a message is taken; lets a driver
    // feed the queue frame by frame.
    std::function<void()> onPeek;
    // Called where each frame of a screen loop begins, before anything of the
    // frame has run: the frame boundary a driver that dumps state sees.
    std::function<void()> onFrameBegins;
    // Called at every Present with the frame shown.
    std::function<void(const uint32_t* pixels)> onPresent;

    // Queues a message as the window system would (moves coalesce). A mouse
    // message also takes the controller's and keyboard's pointer there.
    void Push(const Message& m);
    // A controller and the keyboard, as the SDL platform has them: each
    // PeekMessage moves the pointer by the time the virtual clock moved.
    void PressKey(PointerKey key, bool down) { pointer.Key(key, down, queue_); }
    void PressPadButton(PadButton button, bool down) { pointer.Button(button, down, queue_); }
    void MovePadAxis(PadAxis axis, int value) { pointer.Axis(axis, value); }
    void ConnectPad(const std::string& name) { pointer.PadConnected(name); }
    void DisconnectPad() { pointer.PadDisconnected(queue_); }
    VirtualPointer pointer;
    size_t Pending() const { return queue_.Size(); }
    // Drops every queued message.
    void ClearMessages() { queue_.Clear(); }
    // What the last PeekMessage took, when it took one.
    bool lastPeekTook = false;
    Message lastTaken{};

    uint64_t now = 0;             // the virtual clock, ms
    std::vector<uint32_t> sleeps; // every Sleep, in order
    uint64_t spins = 0;
    uint64_t peeks = 0;
    uint64_t frames = 0; // frames begun
    uint64_t presents = 0;
    const uint32_t* lastFrame = nullptr; // the last frame presented (the back buffer)
    bool fullscreen = false;
    bool windowShown = false;
    bool cursorShown = true;
    int cursorCalls = 0; // how often the pointer was shown or hidden
    bool vsync = false;
    int clientX = 0, clientY = 0;
    // Audio. Each clip has one voice: starting a clip that is still sounding
    // restarts it, so a clip is in clipsSounding at most once, however often
    // it was started; different clips sound together.
    // Clips and pieces load only while the device is open.
    bool audioOpen = false;
    std::vector<int> clipsPlayed;              // clip ids, in the order started
    std::map<int, std::vector<int16_t>> clips; // the loaded clips and their samples
    std::set<int> clipsSounding;               // clips whose voice is sounding now
    std::map<int, int> clipStarts;             // how many times each clip was (re)started
    std::set<int> pieces;                      // the loaded pieces
    int piecePlaying = -1;
    uint64_t pieceStartedMs = 0; // when the piece playing last (re)started
    int pieceStarts = 0;         // starts of pieces, repeats included
    bool musicRepeat = false;
    // The window beyond 800x600.
    ScaleMode scaleMode = ScaleMode::Fit;
    ScaleFilter scaleFilter = ScaleFilter::Auto;
    ScaleSize windowSize{kFrameWidth, kFrameHeight};

    bool InitVideo() override;
    std::string VideoError() override { return "no display (headless)"; }
    bool InitAudioBackend() override;
    std::string GraphicsVersionText() override { return "headless"; }
    uint32_t SeedValue() override { return config.seed; }
    void Shutdown() override;

    bool CreateGameWindow(const char* title) override;
    std::string WindowError() override { return "window refused (headless)"; }
    void SetWindowIcon(const uint32_t*, int, int) override {}
    void ShowGameWindow(bool show) override;
    void SetClientPosition(int x, int y) override;
    int DesktopBytesPerPixel() override { return config.desktopBytesPerPixel; }
    int SetDisplayMode(bool fullscreen) override;
    std::string PresentError() override { return {}; }
    bool Present(const uint32_t* pixels, bool vsync) override;
    void ShowCursor(bool show) override {
        cursorShown = show;
        ++cursorCalls;
    }
    void SetScaling(ScaleMode mode, ScaleFilter filter) override {
        scaleMode = mode;
        scaleFilter = filter;
    }
    void SetWindowSize(ScaleSize size) override;
    ScaleSize WindowSize() override { return windowSize; }
    ScaleSize DesktopArea() override { return config.desktopArea; }

    void FrameBegins() override {
        ++frames;
        if (onFrameBegins) onFrameBegins();
    }
    bool PeekMessage(Message& out) override;
    void PostQuit() override { queue_.Push(Message{MsgKind::Quit, 0, 0}); }
    void SetPointerTuning(const PointerTuning& tuning) override { pointer.SetTuning(tuning); }

    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override;

    uint64_t Ticks() override { return now; }
    void Sleep(uint32_t ms) override;
    void Spin() override;
    int TimerMinPeriod() override { return config.timerMinPeriod; }

    bool OpenAudio() override;
    void CloseAudio() override;
    bool InitMusic() override;
    void ShutdownMusic() override;
    int LoadClip(const int16_t* samples, size_t count) override;
    void PlayClip(int clip) override;
    void StopClip(int clip) override;
    void ReleaseClip(int clip) override;
    int LoadPiece(const uint8_t* bytes, size_t size) override;
    void PlayPiece(int piece) override;
    void StopPiece() override;
    void ReleasePiece(int piece) override;
    void SetMusicRepeat(bool repeat) override { musicRepeat = repeat; }

  private:
    // A piece whose length has passed on the virtual clock ends, or starts
    // again when repeating.
    void AdvanceMusic();
    MessageQueue queue_;
};

} // namespace sirelle
