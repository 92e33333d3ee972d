/*
 * Creates the game window, carries its settings between the settings file and the platform, reacts
 * to its messages and paints its icon. LoadWindowSettings has to run before SizeGameWindow, which
 * takes the stored size from Extra. Messages come in through TakeMessage, which runs WindowProc on
 * them; that mostly leaves flags such as DontDraw and ModeSwitchRequested for code elsewhere to
 * act on.
 */
#include "shell/window.h"

#include "core/process.h"
#include "data/extra_settings.h"
#include "data/settings.h"
#include "gfx/display.h"
#include "shell/startup.h"
#include "shell/version_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sirelle {

int CreateGameWindow() {
    Platform& p = ThePlatform();
    if (!p.CreateGameWindow("Sirelle")) {
        const std::string detail = p.WindowError();
        if (!detail.empty()) std::fprintf(stderr, "Sirelle: %s\n", detail.c_str());
        p.MessageBox("A very unexpected error occured: 13-0", "Fatal error", BoxButtons::Ok,
                     BoxIcon::Error);
        return 0;
    }
    uint32_t icon[kIconSize * kIconSize]; // the platform copies it
    DrawGameIcon(icon);
    p.SetWindowIcon(icon, kIconSize, kIconSize);
    if (WindowedDisplay) p.SetClientPosition(Settings.windowLeft, Settings.windowTop);
    return 1;
}

void LoadWindowSettings(const RunOptions& options) {
    // Loading comes first because everything handed to the platform below is taken from Extra. A
    // start option that names neither mode leaves Settings.windowed alone.
    ExtraSettingsLoad();
    if (options.startWindow == StartWindow::Windowed) Settings.windowed = 1;
    if (options.startWindow == StartWindow::Fullscreen) Settings.windowed = 0;
    Platform& p = ThePlatform();
    p.SetScaling(ExtraScaleMode(Extra), ExtraScaleFilter(Extra));
    p.SetMusicRepeat(Extra.musicRepeat != 0);
    p.SetPointerTuning(ExtraPointerTuning(Extra));
    p.SetBindings(Extra.bindings);
    p.SetVolumes(Extra.soundVolume, Extra.musicVolume, Extra.muted != 0);
    p.SetPauseWhenAway(Extra.pauseUnfocused != 0);
}

void SizeGameWindow(int scale) {
    Platform& p = ThePlatform();
    ScaleSize wanted{Extra.windowWidth, Extra.windowHeight};
    // A scale of 2 asks for 1600x1200 in place of the stored size; StartWindowSize then fits
    // either wish to the desktop.
    if (scale > 0) wanted = {kFrameWidth * scale, kFrameHeight * scale};
    p.SetWindowSize(StartWindowSize(wanted, p.DesktopArea()));
}

void SaveWindowSettings() {
    const ScaleSize size = ThePlatform().WindowSize();
    // Whatever the window system did, the file only ever holds a size it
    // reads back.
    if (size.w > 0 && size.h > 0) {
        // A reported 120x90 is stored as 200x150. A zero width or height skips this, so the
        // earlier size stays.
        Extra.windowWidth = std::clamp(size.w, 200, 16384);
        Extra.windowHeight = std::clamp(size.h, 150, 16384);
    }
    Extra.muted = ThePlatform().Muted() ? 1 : 0; // Ctrl+M, remembered
    ExtraSettingsSave();
}

void WindowProc(const Message& m) {
    switch (m.kind) {
    case MsgKind::Destroy:
        ThePlatform().PostQuit();
        break;
    // The position is packed in lParam, x in the low word and y in the high one. Both are signed:
    // a low word of 0xFFF6 is -10, a window partly left of the main screen.
    case MsgKind::Moved:
        // Only a windowed position is kept: the full-screen window, and the
        // window while the display is being rebuilt, never overwrite it.
        if (WindowedDisplay && !SwitchingMode)
            SettingsSetWindowPosition(Settings, LowWordSigned(m.lParam), HighWordSigned(m.lParam));
        break;
    case MsgKind::Size:
        // Every other size message clears the flag, so restoring the window lets drawing resume.
        DontDraw = m.wParam == kSizeMinimized || m.wParam == kSizeMaxHide ? 1 : 0;
        break;
    case MsgKind::Paint:
        if (!SwitchingMode) Present(Settings.optVsync != 0);
        break;
    case MsgKind::Command:
        // The high word says who sent it (1 from an accelerator).
        if ((m.wParam & 0xFFFF) == kCmdSwitchMode)
            ModeSwitchRequested = 1;
        else if ((m.wParam & 0xFFFF) == kCmdVersionBox)
            ShowVersionBox();
        break;
    default:
        break;
    }
}

bool TakeMessage(Message& m) {
    if (!ThePlatform().PeekMessage(m)) return false;
    WindowProc(m);
    return true;
}

void DrawGameIcon(uint32_t (&pixels)[kIconSize * kIconSize]) {
    DrawGameIconAt(kIconSize, pixels);
}

// Paints layer over layer: water, coin, rim, shine. The caller supplies room for size * size
// pixels, written row by row from the top.
void DrawGameIconAt(int size, uint32_t* pixels) {
    // A gold coin in a bubble of deep water.
    // Drawn in the 32-pixel icon's units; the edges stay a pixel soft at
    // every size.
    const double scale = size / double(kIconSize);
    // Turns a signed distance from an edge, negative inside, into a share from 0 to 1. At scale 1,
    // -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    auto coverage = [scale](double distance) {
        return std::clamp(0.5 - distance * scale, 0.0, 1.0);
    };
    // Square roots are exact everywhere; the icon is the same on every platform.
    auto length = [](double a, double b) { return std::sqrt(a * a + b * b); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the pixel's centre, measured from the icon's middle: at size 32, x = 0 gives
            // -15.5.
            const double fx = (x + 0.5) / scale - 16.0, fy = (y + 0.5) / scale - 16.0;
            const double r = std::sqrt(fx * fx + fy * fy);
            const double disc = coverage(r - 15.5);
            const double coin = coverage(length(fx + 1.5, fy + 1.0) - 8.5);
            // A ring 0.7 to either side of radius 6.8, so from 6.1 to 7.5, inside the coin's 8.5.
            const double rim = coverage(std::fabs(length(fx + 1.5, fy + 1.0) - 6.8) - 0.7);
            const double shine = coverage(length(fx - 5.0, fy + 8.5) - 2.2);
            const double depth = (fy + 16.0) / 32.0;
            double red = 20 + 20 * (1 - depth), green = 90 + 60 * (1 - depth),
                   blue = 150 + 60 * (1 - depth);
            red = red * (1 - coin) + 245 * coin;
            green = green * (1 - coin) + 190 * coin;
            blue = blue * (1 - coin) + 60 * coin;
            red = red * (1 - rim) + 190 * rim;
            green = green * (1 - rim) + 130 * rim;
            blue = blue * (1 - rim) + 30 * rim;
            red = red * (1 - shine) + 235 * shine;
            green = green * (1 - shine) + 250 * shine;
            blue = blue * (1 - shine) + 255 * shine;
            const uint32_t alpha = uint32_t(std::lround(255 * disc));
            // Colours are not multiplied by alpha. Each is a blend of values within 0 to 255, so
            // none spills into its neighbour's bits.
            pixels[y * size + x] = (alpha << 24) | (uint32_t(std::lround(red)) << 16) |
                                   (uint32_t(std::lround(green)) << 8) |
                                   uint32_t(std::lround(blue));
        }
    }
}

} // namespace sirelle
