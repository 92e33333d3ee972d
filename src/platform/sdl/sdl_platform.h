// The shipped platform: a window, its messages and the audio device on SDL2
// and SDL2_mixer. SDL stays behind this header; nothing else includes it.
#pragma once

#include "platform/platform.h"

#include <memory>
#include <optional>

namespace sirelle {

class SdlPlatform final : public PlatformBackEnd {
  public:
    // How long after the game places, shows or switches the window its moves
    // are taken for the window manager's echoes and not reported.
    static constexpr uint32_t kMoveSettleMs = 750;
    // The smallest window the player can drag it to.
    static constexpr int kMinWindowWidth = 200;
    static constexpr int kMinWindowHeight = 150;

    // With SIRELLE_FRAME_STATS=1 in the environment, the platform notes when
    // each frame is presented and, at shutdown, prints to stderr the start-up
    // time (construction to the first present) and, per screen rate, the
    // frames, their average interval and the 99th percentile of how far an
    // interval strays from its nominal length.
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The answer a Yes/No box gives when no box can be shown (no display, or
    // the dummy video driver): Yes unless set. Ok boxes always answer Ok; Ok
    // given here counts as Yes.
    void SetHeadlessAnswer(BoxAnswer answer) { headlessAnswer_ = answer; }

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

    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override;

    uint64_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void Spin() override;
    int TimerMinPeriod() override { return 1; }

    // Closing the device also releases every clip and piece still loaded.
    bool OpenAudio() override;
    void CloseAudio() override;
    // Shutting music down releases every piece still loaded.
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
    void SetMusicRepeat(bool repeat) override;
    void SetVolumes(int sound, int music, bool muted) override;
    bool Muted() override;
    // Whether the synthesiser plays a piece, where in it it is (-1 when
    // none plays), and whether an output is open (for the tests).
    bool MusicPlaying() const;
    int64_t MusicPositionMs() const;
    bool AudioOutputOpen() const;

    void FrameBegins() override;
    void SetBindings(const PointerBindings& bindings) override;
    void SetPauseWhenAway(bool pause) override;
    void SetHelpSource(std::function<std::vector<uint32_t>()> draw) override;
    void OpenHelp() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<BoxAnswer> headlessAnswer_;
};

} // namespace sirelle
