// The Windows platform: a Win32 window and its procedure, GDI presenting,
// message boxes, the winmm millisecond timer, wave-out sound effects and the
// MIDI pieces on the system's synthesizer. Windows headers stay behind this
// interface; only the win32_*.cpp files include them.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <memory>

namespace sirelle {

class Win32Platform final : public PlatformBackEnd {
  public:
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    bool InitVideo() override;
    std::string VideoError() override;
    bool InitAudioBackend() override;
    std::string GraphicsVersionText() override;
    uint32_t SeedValue() override;
    void Shutdown() override;

    bool CreateGameWindow(const char* title) override;
    std::string WindowError() override;
    void SetWindowIcon(const uint32_t* argb, int width, int height) override;
    void ShowGameWindow(bool show) override;
    void SetClientPosition(int x, int y) override;
    int DesktopBytesPerPixel() override;
    int SetDisplayMode(bool fullscreen) override;
    std::string PresentError() override;
    bool Present(const uint32_t* pixels, bool vsync) override;
    void ShowCursor(bool show) override;
    void SetScaling(ScaleMode mode, ScaleFilter filter) override;
    void SetWindowSize(ScaleSize size) override;
    ScaleSize WindowSize() override;
    ScaleSize DesktopArea() override;

    bool PeekMessage(Message& out) override;
    void PostQuit() override;
    void SetPointerTuning(const PointerTuning& tuning) override;
    void FrameBegins() override;
    void SetBindings(const PointerBindings& bindings) override;
    void SetPauseWhenAway(bool pause) override;
    void SetHelpSource(std::function<std::vector<uint32_t>()> draw) override;
    void OpenHelp() override;

    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override;

    uint64_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void Spin() override;
    int TimerMinPeriod() override;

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
    void SetVolumes(int sound, int music, bool muted) override;
    bool Muted() override;

    // What the run has noted so far (its stderr), added to every error box
    // so the player reads why; and whether an error box was shown.
    void SetBoxNotes(std::function<std::string()> notes);
    bool ErrorBoxShown() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sirelle
