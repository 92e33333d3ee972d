// The browser's platform: the page's one canvas, its input events, the Web
// Audio clock and voices, a General MIDI synthesizer in the page, in-page
// dialogs and the browser's storage. Emscripten stays behind this header;
// the page's side lives in tools/web/site/page.js.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <memory>
#include <vector>

namespace sirelle {

// Answers the game's PlatformBackEnd calls for the browser, with the state behind them held in one
// Impl object. Apart from two constants returned inline, the bodies are defined elsewhere, so a
// change to the browser side does not touch the code that includes this header.
class WebPlatform final : public PlatformBackEnd {
  public:
    WebPlatform();
    // Must be defined where Impl is complete: unique_ptr cannot delete an incomplete type, so a
    // default written here would not compile for the files that include this header.
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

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
    // Four bytes match the uint32_t pixels Present takes; no display is asked.
    int DesktopBytesPerPixel() override { return 4; }
    int SetDisplayMode(bool fullscreen) override;
    std::string PresentError() override;
    // No size comes with the pointer, so the buffer must hold a whole frame of the size both sides
    // agree on.
    bool Present(const uint32_t* pixels, bool vsync) override;
    void ShowCursor(bool show) override;
    void FrameBegins() override;
    void SetScaling(ScaleMode mode, ScaleFilter filter) override;
    ScaleSize WindowSize() override;
    ScaleSize DesktopArea() override;

    bool PeekMessage(Message& out) override;
    void PostQuit() override;
    void SetPointerTuning(const PointerTuning& tuning) override;
    void SetBindings(const PointerBindings& bindings) override;
    void SetPauseWhenAway(bool pause) override;
    // Taken by value, so the function can be kept and called after this returns; whatever it
    // captures by reference must live that long.
    void SetHelpSource(std::function<std::vector<uint32_t>()> draw) override;
    void OpenHelp() override;

    BoxAnswer MessageBox(const std::string& text, const std::string& title, BoxButtons buttons,
                         BoxIcon icon) override;

    uint64_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void Spin() override;
    int TimerMinPeriod() override { return 1; }

    bool OpenAudio() override;
    void CloseAudio() override;
    bool InitMusic() override;
    void ShutdownMusic() override;
    // The count is in 16-bit samples, where LoadPiece takes bytes: 256 samples are 512 bytes.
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

  private:
    // Only declared here, so new state added to it leaves the size of WebPlatform unchanged.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sirelle
