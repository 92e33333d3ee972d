// The platform contract: the only seam between the game and the machine.
// Everything the game needs from the operating system -- a window and its
// messages, message boxes, a millisecond clock, presenting a frame, the audio
// device -- goes through these small interfaces, bundled for the game as
// `Platform` (files are storage.h's). The shipped games use the SDL and the
// Win32 back ends; tests and the headless runner use the headless one.
#pragma once

#include "platform/common/scaling.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sirelle {

struct PointerBindings;

// Window messages, in the game's own vocabulary.
enum class MsgKind : uint8_t {
    None,
    MouseMove,       // lParam: client x (low 16 bits), y (high 16 bits); wParam: held buttons
    LeftDown,        // as MouseMove
    LeftUp,          // as MouseMove
    LeftDoubleClick, // as MouseMove; replaces the second LeftDown of a double click
    RightDown,       // as MouseMove
    MouseLeave,      // the pointer left the client area (a move over the frame)
    Moved,           // lParam: client-area screen position, signed 16-bit x and y
    Size,            // wParam: kSizeRestored, kSizeMinimized, kSizeMaxShow or kSizeMaxHide
    Paint,           // the window needs its picture again
    Command,         // wParam: the command in its low word (kCmdSwitchMode, kCmdVersionBox);
                     // the high word is the sender's (1 from an accelerator)
    Destroy,         // the window was closed
    Quit,            // posted by PostQuit; ends the screen loops
};

// Recordings store these values: they never change.
static_assert(uint8_t(MsgKind::None) == 0 && uint8_t(MsgKind::MouseMove) == 1 &&
              uint8_t(MsgKind::LeftDown) == 2 && uint8_t(MsgKind::LeftUp) == 3 &&
              uint8_t(MsgKind::LeftDoubleClick) == 4 && uint8_t(MsgKind::RightDown) == 5 &&
              uint8_t(MsgKind::MouseLeave) == 6 && uint8_t(MsgKind::Moved) == 7 &&
              uint8_t(MsgKind::Size) == 8 && uint8_t(MsgKind::Paint) == 9 &&
              uint8_t(MsgKind::Command) == 10 && uint8_t(MsgKind::Destroy) == 11 &&
              uint8_t(MsgKind::Quit) == 12);

struct Message {
    MsgKind kind = MsgKind::None;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

// Held-button flags in wParam of mouse messages.
constexpr uint32_t kMkLButton = 0x0001;
constexpr uint32_t kMkRButton = 0x0002;

// wParam of MsgKind::Size, numbered as the window system numbers them.
constexpr uint32_t kSizeRestored = 0;
constexpr uint32_t kSizeMinimized = 1;
constexpr uint32_t kSizeMaximized = 2;
constexpr uint32_t kSizeMaxShow = 3; // another window was restored
constexpr uint32_t kSizeMaxHide = 4; // another window was maximised over this one

// Accelerator commands.
constexpr uint32_t kCmdSwitchMode = 101;   // Alt+Enter
constexpr uint32_t kCmdVersionBox = 40004; // Ctrl+Alt+V

// The messages that carry the pointer's place in lParam and the held buttons
// in wParam.
constexpr bool IsPointerMessage(MsgKind kind) {
    return kind == MsgKind::MouseMove || kind == MsgKind::LeftDown || kind == MsgKind::LeftUp ||
           kind == MsgKind::LeftDoubleClick || kind == MsgKind::RightDown;
}

constexpr uint32_t MakeLParam(int x, int y) {
    return uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16);
}
constexpr int LowWordSigned(uint32_t v) {
    return int16_t(uint16_t(v & 0xFFFF));
}
constexpr int HighWordSigned(uint32_t v) {
    return int16_t(uint16_t(v >> 16));
}

// How fast the pointer a controller or the keyboard moves goes; whole
// numbers, as the settings file holds them.
struct PointerTuning {
    int padSpeed = 1200;  // points of the picture per second, stick all the way over
    int padDeadzone = 20; // percent of the stick's travel that does nothing
    int keySpeed = 900;   // points per second a held arrow key builds up to
};

enum class BoxButtons : uint8_t { Ok, YesNo };
enum class BoxIcon : uint8_t { Error, Warning, Information };
enum class BoxAnswer : uint8_t { Ok, Yes, No };

// Results of Platform::SetDisplayMode.
constexpr int kDisplayModeFailed = -3; // the window could not enter the requested mode
constexpr int kPresenterFailed = -4;   // no renderer or texture to present with

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// The services a back end provides, each a small interface of its own.

// Bringing the machine's services up and down, and which came up (a
// recording holds the answers).
class StartupService {
  public:
    virtual ~StartupService() = default;
    // Brings up the video back end. False when there is no usable display;
    // `VideoError()` then says why.
    virtual bool InitVideo() = 0;
    virtual std::string VideoError() = 0;
    // Version text of the graphics library, e.g. "2.26.5".
    virtual std::string GraphicsVersionText() = 0;
    // Brings up the audio back end (not yet a device).
    virtual bool InitAudioBackend() = 0;
    // Opens the audio device. False when there is none.
    virtual bool OpenAudio() = 0;
    virtual void CloseAudio() = 0;
    // Makes MIDI music playable (MIDI back end and a General MIDI soundfont).
    virtual bool InitMusic() = 0;
    virtual void ShutdownMusic() = 0;
    // The finest period of the millisecond timer (1 on every clock we have).
    virtual int TimerMinPeriod() = 0;
    // A value that differs from run to run, for seeding the random generator.
    virtual uint32_t SeedValue() = 0;
    // Releases every back end; the last call of a run.
    virtual void Shutdown() = 0;
};

// The window and presenting the frame into it.
class WindowService {
  public:
    virtual ~WindowService() = default;
    // Creates the hidden game window with an 800x600 client area.
    virtual bool CreateGameWindow(const char* title) = 0;
    virtual std::string WindowError() = 0;
    // 32x32 pixels, A8R8G8B8, row by row.
    virtual void SetWindowIcon(const uint32_t* argb, int width, int height) = 0;
    virtual void ShowGameWindow(bool show) = 0;
    // Places the window so that its client area's top-left corner is at (x, y).
    virtual void SetClientPosition(int x, int y) = 0;
    // Bytes per pixel of the desktop (4 for 24/32-bit desktops).
    virtual int DesktopBytesPerPixel() = 0;
    // Switches between windowed and full screen (desktop resolution, the
    // frame scaled and letterboxed) and (re)creates the presentation target.
    // Returns 0, or a negative error code (see PresentError()).
    virtual int SetDisplayMode(bool fullscreen) = 0;
    virtual std::string PresentError() = 0;
    // Uploads and shows an 800x600 X8R8G8B8 frame; vsync is switched at run time.
    virtual bool Present(const uint32_t* pixels, bool vsync) = 0;
    virtual void ShowCursor(bool show) = 0;

    // A window of any size (the defaults: a fixed 800x600 window). How the
    // frame is scaled into the window and the full screen, and the pointer
    // mapped back: bars count as outside the window.
    virtual void SetScaling(ScaleMode mode, ScaleFilter filter) {
        (void)mode;
        (void)filter;
    }
    // Asks for a windowed client size, in points.
    virtual void SetWindowSize(ScaleSize size) { (void)size; }
    // The windowed client size in points, as last seen while windowed.
    virtual ScaleSize WindowSize() { return {kFrameWidth, kFrameHeight}; }
    // The room a window's client area has on the desktop, in points;
    // {0, 0} when unknown.
    virtual ScaleSize DesktopArea() { return {}; }
};

// The window's messages, and where one frame ends and the next begins.
class MessageService {
  public:
    virtual ~MessageService() = default;
    // Called by both screen loops first thing in every frame, before the
    // frame's start is read from the clock: where one frame ends and the next
    // begins, for whoever drives or watches the game.
    virtual void FrameBegins() {}
    // Takes at most one message. Mouse moves are coalesced: at most one is
    // pending, carrying the latest position.
    virtual bool PeekMessage(Message& out) = 0;
    // Queues the Quit message.
    virtual void PostQuit() = 0;
    // How fast a controller or the keyboard moves the pointer (where they
    // can; the default has neither).
    virtual void SetPointerTuning(const PointerTuning& tuning) { (void)tuning; }
    // The player's comfort (the defaults: none of it).
    // Which keys and controller buttons steer and click (where there are any).
    virtual void SetBindings(const PointerBindings& bindings) { (void)bindings; }
    // With true, while the window is minimised or has lost the focus,
    // FrameBegins waits for it to come back: the picture stays as it is and
    // the game sees one long frame.
    virtual void SetPauseWhenAway(bool pause) { (void)pause; }
    // Where the help's pages come from: 800x600 A8R8G8B8 pictures one after
    // another, drawn when first needed. F1 or a controller's Back shows them
    // over the game at the next frame's beginning: any key, click or button
    // turns to the next page, after the last back to the game (Escape at
    // once); meanwhile no frame runs.
    virtual void SetHelpSource(std::function<std::vector<uint32_t>()> draw) { (void)draw; }
    // Shows the help at the next frame's beginning, as F1 does.
    virtual void OpenHelp() {}
};

// A service that passes every call on to another one. Whoever stands in
// between the game and its platform (a recording, a replay, a test's watch)
// derives from these and overrides only what it changes, so a call added to
// a service is passed on everywhere at once.
class WindowForwarder : public WindowService {
  public:
    explicit WindowForwarder(WindowService& to) : to_(to) {}
    bool CreateGameWindow(const char* title) override { return to_.CreateGameWindow(title); }
    std::string WindowError() override { return to_.WindowError(); }
    void SetWindowIcon(const uint32_t* argb, int width, int height) override {
        to_.SetWindowIcon(argb, width, height);
    }
    void ShowGameWindow(bool show) override { to_.ShowGameWindow(show); }
    void SetClientPosition(int x, int y) override { to_.SetClientPosition(x, y); }
    int DesktopBytesPerPixel() override { return to_.DesktopBytesPerPixel(); }
    int SetDisplayMode(bool fullscreen) override { return to_.SetDisplayMode(fullscreen); }
    std::string PresentError() override { return to_.PresentError(); }
    bool Present(const uint32_t* pixels, bool vsync) override { return to_.Present(pixels, vsync); }
    void ShowCursor(bool show) override { to_.ShowCursor(show); }
    void SetScaling(ScaleMode mode, ScaleFilter filter) override { to_.SetScaling(mode, filter); }
    void SetWindowSize(ScaleSize size) override { to_.SetWindowSize(size); }
    ScaleSize WindowSize() override { return to_.WindowSize(); }
    ScaleSize DesktopArea() override { return to_.DesktopArea(); }

  private:
    WindowService& to_;
};

class MessageForwarder : public MessageService {
  public:
    explicit MessageForwarder(MessageService& to) : to_(to) {}
    void FrameBegins() override { to_.FrameBegins(); }
    bool PeekMessage(Message& out) override { return to_.PeekMessage(out); }
    void PostQuit() override { to_.PostQuit(); }
    void SetPointerTuning(const PointerTuning& tuning) override { to_.SetPointerTuning(tuning); }
    void SetBindings(const PointerBindings& bindings) override { to_.SetBindings(bindings); }
    void SetPauseWhenAway(bool pause) override { to_.SetPauseWhenAway(pause); }
    void SetHelpSource(std::function<std::vector<uint32_t>()> draw) override {
        to_.SetHelpSource(std::move(draw));
    }
    void OpenHelp() override { to_.OpenHelp(); }

  private:
    MessageService& to_;
};

class DialogService {
  public:
    virtual ~DialogService() = default;
    // Without a display the text goes to stderr and the answer follows the
    // policy the caller set.
    virtual BoxAnswer MessageBox(const std::string& text, const std::string& title,
                                 BoxButtons buttons, BoxIcon icon) = 0;
};

class ClockService {
  public:
    virtual ~ClockService() = default;
    // Monotonic milliseconds.
    virtual uint64_t Ticks() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // One step of a busy wait for the clock to move: the real platforms
    // sleep to the start of the clock's next millisecond, the virtual clock
    // moves by a millisecond.
    virtual void Spin() = 0;
};

// Sounds and music, once the device is open (StartupService).
class AudioService {
  public:
    virtual ~AudioService() = default;
    // A clip of 16-bit mono samples at 11025 Hz, converted once for the
    // device. Returns a clip id (>= 0) or -1.
    virtual int LoadClip(const int16_t* samples, size_t count) = 0;
    // Plays the clip from its start; playing a clip that is still playing
    // restarts it, different clips overlap.
    virtual void PlayClip(int clip) = 0;
    virtual void StopClip(int clip) = 0;
    virtual void ReleaseClip(int clip) = 0;
    // A piece from Standard MIDI File bytes. The platform keeps its own copy
    // for as long as the piece exists, so the caller may free the bytes as soon
    // as this returns. Returns a piece id (>= 0) or -1.
    virtual int LoadPiece(const uint8_t* bytes, size_t size) = 0;
    // Stops the current piece and plays this one, once unless repeating.
    virtual void PlayPiece(int piece) = 0;
    virtual void StopPiece() = 0;
    virtual void ReleasePiece(int piece) = 0;
    // Whether a piece starts again when it ends (the default: it plays once).
    virtual void SetMusicRepeat(bool repeat) { (void)repeat; }
    // The effects' and the music's volumes (0..100) and whether all of it is
    // muted, applied to the effects' mix and to the synthesizer's output.
    // Ctrl+M mutes and unmutes where there is a keyboard; Muted() says how
    // it stands now.
    virtual void SetVolumes(int sound, int music, bool muted) {
        (void)sound;
        (void)music;
        (void)muted;
    }
    virtual bool Muted() { return false; }
};

// The platform as the game sees it: the services bundled, each call handed
// to the service that serves it. A back end serves them all
// (PlatformBackEnd); a recorded or replayed session puts its own in place of
// the few it records.
class Platform {
  public:
    Platform(StartupService& startup, WindowService& window, MessageService& messages,
             DialogService& dialogs, ClockService& clock, AudioService& audio)
        : startup_(&startup), window_(&window), messages_(&messages), dialogs_(&dialogs),
          clock_(&clock), audio_(&audio) {}
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    StartupService& Startup() const { return *startup_; }
    WindowService& Window() const { return *window_; }
    MessageService& Messages() const { return *messages_; }
    DialogService& Dialogs() const { return *dialogs_; }
    ClockService& Clock() const { return *clock_; }
    AudioService& Audio() const { return *audio_; }

    bool InitVideo() { return startup_->InitVideo(); }
    std::string VideoError() { return startup_->VideoError(); }
    std::string GraphicsVersionText() { return startup_->GraphicsVersionText(); }
    bool InitAudioBackend() { return startup_->InitAudioBackend(); }
    bool OpenAudio() { return startup_->OpenAudio(); }
    void CloseAudio() { startup_->CloseAudio(); }
    bool InitMusic() { return startup_->InitMusic(); }
    void ShutdownMusic() { startup_->ShutdownMusic(); }
    int TimerMinPeriod() { return startup_->TimerMinPeriod(); }
    uint32_t SeedValue() { return startup_->SeedValue(); }
    void Shutdown() { startup_->Shutdown(); }

    bool CreateGameWindow(const char* title) { return window_->CreateGameWindow(title); }
    std::string WindowError() { return window_->WindowError(); }
    void SetWindowIcon(const uint32_t* argb, int width, int height) {
        window_->SetWindowIcon(argb, width, height);
    }
    void ShowGameWindow(bool show) { window_->ShowGameWindow(show); }
    void SetClientPosition(int x, int y) { window_->SetClientPosition(x, y); }
    int DesktopBytesPerPixel() { return window_->DesktopBytesPerPixel(); }
    int SetDisplayMode(bool fullscreen) { return window_->SetDisplayMode(fullscreen); }
    std::string PresentError() { return window_->PresentError(); }
    bool Present(const uint32_t* pixels, bool vsync) { return window_->Present(pixels, vsync); }
    void ShowCursor(bool show) { window_->ShowCursor(show); }
    void SetScaling(ScaleMode mode, ScaleFilter filter) { window_->SetScaling(mode, filter); }
    void SetWindowSize(ScaleSize size) { window_->SetWindowSize(size); }
    ScaleSize WindowSize() { return window_->WindowSize(); }
    ScaleSize DesktopArea() { return window_->DesktopArea(); }

    void FrameBegins() { messages_->FrameBegins(); }
    bool PeekMessage(Message& out) { return messages_->PeekMessage(out); }
    void PostQuit() { messages_->PostQuit(); }
    void SetPointerTuning(const PointerTuning& tuning) { messages_->SetPointerTuning(tuning); }
    void SetBindings(const PointerBindings& bindings) { messages_->SetBindings(bindings); }
    void SetPauseWhenAway(bool pause) { messages_->SetPauseWhenAway(pause); }
    void SetHelpSource(std::function<std::vector<uint32_t>()> draw) {
        messages_->SetHelpSource(std::move(draw));
    }
    void OpenHelp() { messages_->OpenHelp(); }

    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) {
        return dialogs_->MessageBox(text, title, buttons, icon);
    }

    uint64_t Ticks() { return clock_->Ticks(); }
    void Sleep(uint32_t ms) { clock_->Sleep(ms); }
    void Spin() { clock_->Spin(); }

    int LoadClip(const int16_t* samples, size_t count) { return audio_->LoadClip(samples, count); }
    void PlayClip(int clip) { audio_->PlayClip(clip); }
    void StopClip(int clip) { audio_->StopClip(clip); }
    void ReleaseClip(int clip) { audio_->ReleaseClip(clip); }
    int LoadPiece(const uint8_t* bytes, size_t size) { return audio_->LoadPiece(bytes, size); }
    void PlayPiece(int piece) { audio_->PlayPiece(piece); }
    void StopPiece() { audio_->StopPiece(); }
    void ReleasePiece(int piece) { audio_->ReleasePiece(piece); }
    void SetMusicRepeat(bool repeat) { audio_->SetMusicRepeat(repeat); }
    void SetVolumes(int sound, int music, bool muted) { audio_->SetVolumes(sound, music, muted); }
    bool Muted() { return audio_->Muted(); }

  private:
    StartupService* startup_;
    WindowService* window_;
    MessageService* messages_;
    DialogService* dialogs_;
    ClockService* clock_;
    AudioService* audio_;
};

// A back end: every service at once, and the game's platform over them.
// `RunGame(backEnd, ...)` takes it as it is.
class PlatformBackEnd : public StartupService,
                        public WindowService,
                        public MessageService,
                        public DialogService,
                        public ClockService,
                        public AudioService {
  public:
    PlatformBackEnd() : platform_(*this, *this, *this, *this, *this, *this) {}
    PlatformBackEnd(const PlatformBackEnd&) = delete;
    PlatformBackEnd& operator=(const PlatformBackEnd&) = delete;
    Platform& AsPlatform() { return platform_; }
    operator Platform&() { return platform_; }

  private:
    Platform platform_;
};

} // namespace sirelle
