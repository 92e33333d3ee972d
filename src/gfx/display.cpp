/*
 * Builds, rebuilds and tears down the surfaces the game draws with. InitDirectDrawMode hides the
 * window, drops the old surfaces, sets the mode, then makes the back buffer and the sheets before
 * showing the window again. The globals below are shared with the drawing code, and a rebuild
 * replaces the surfaces behind them, so a copied pointer dangles afterwards. Present hands the
 * finished back buffer to the platform.
 */
#include "gfx/display.h"

#include "core/process.h"
#include "gfx/pictures.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>

namespace sirelle {

bool PrimarySurface = false;
Surface* BackBuffer = nullptr;
Surface* SheetB8 = nullptr;
Surface* SheetB1 = nullptr;
Surface* SheetB3 = nullptr;
Surface* SheetB6 = nullptr;
Surface* SheetB9 = nullptr;
Surface* SheetB5 = nullptr;

namespace {

constexpr Rect kFrameRect{0, 0, kFrameWidth, kFrameHeight};

// `format` must take exactly one int. The platform's own detail goes to stderr only; the player
// sees just the coded text.
void GraphicsError(const char* format, int code) {
    char text[160];
    std::snprintf(text, sizeof text, format, code);
    const std::string detail = ThePlatform().PresentError();
    if (!detail.empty()) std::fprintf(stderr, "Sirelle: %s\n", detail.c_str());
    ThePlatform().MessageBox(text, "Fatal error", BoxButtons::Ok, BoxIcon::Error);
}

int Refuse(const char* text) {
    ThePlatform().MessageBox(text, "Sorry!", BoxButtons::Ok, BoxIcon::Error);
    return kSetupRefused;
}

} // namespace

int InitDirectDrawMode(WindowPlace place) {
    Platform& p = ThePlatform();
    p.ShowGameWindow(false);
    // CreateSheets overwrites the sheet pointers without freeing them, so a rebuild would leak the
    // old surfaces without this. On the first call they are null and nothing happens.
    ReleaseSheets();

    const bool fullscreen = !WindowedDisplay;
    int result = p.SetDisplayMode(fullscreen);
    if (result < 0) {
        // Tested before the mode, so a presenter failure gives code 04 both in a window and in
        // full screen.
        if (result == kPresenterFailed)
            GraphicsError("An unexpected, probably graphics related, error occured: 04-%d", result);
        else if (fullscreen)
            GraphicsError("An unexpected, probably graphics related, error occured: 03-%d", result);
        else
            GraphicsError("An unexpected, probably graphics related, error occured: 01-%d", result);
        return result;
    }
    // Present still returns 0 until BackBuffer exists, so a refusal below leaves nothing to show.
    PrimarySurface = true;

    // The game draws in 32-bit colour only. A desktop whose pixels take four
    // bytes (X11's depth 24) is that case; 15/16-bit and 8-bit desktops are
    // refused. Full screen always runs at 32 bits.
    if (!fullscreen) {
        switch (p.DesktopBytesPerPixel()) {
        case 2:
            Trace("pixel format = 5.6.5\n");
            return Refuse("Unsupported bit depth. 32 bit colour only.");
        case 1:
            Trace("InitDirectDrawMode: 6 or 24 bit colour.\n");
            return Refuse("Unsupported bit depth. 16 and 32 bit colour only.");
        default:
            break;
        }
    }
    Trace("pixel format = a.8.8.8\n");

    BackBuffer = CreateOffscreenSurface(kFrameWidth, kFrameHeight, 0);
    if (!BackBuffer) {
        GraphicsError("A reasonably unexpected, probably graphics related, error occured: 07-%d",
                      -1);
        return -1;
    }
    ClearSurface(BackBuffer, 0, nullptr);
    // Without a clipper, a blit that crosses the frame's edge is dropped whole; with it, a sprite
    // spanning x -5 to 20 is drawn from 0 to 20.
    AttachRectClipper(BackBuffer, kFrameRect);

    // CreateSheets reports failure as 0, which means success here, so it is turned into a negative
    // value.
    if (!CreateSheets()) return kSetupRefused;

    if (WindowedDisplay) p.SetClientPosition(place.left, place.top);
    p.ShowGameWindow(true);
    return 0;
}

int CreateSheets() {
    struct SheetLayout {
        Surface** sheet;
        int width, height;
        uint32_t key;
    };
    // Keyed blits compare whole 32-bit pixels, and pictures are written with a zero top byte, as
    // MakeColour gives.
    const uint32_t white = MakeColour(255, 255, 255);
    const uint32_t red = MakeColour(255, 0, 0);
    const SheetLayout layouts[] = {
        {&SheetB8, 1000, 776, red},  {&SheetB1, 800, 600, white},  {&SheetB3, 800, 600, white},
        {&SheetB6, 816, 600, white}, {&SheetB9, 1000, 700, white}, {&SheetB5, 960, 500, white},
    };
    // Counts from 1 in table order, so a failure on SheetB3 reads M03.
    int number = 1;
    for (const SheetLayout& layout : layouts) {
        *layout.sheet = CreateOffscreenSurface(layout.width, layout.height, layout.key);
        if (!*layout.sheet) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "An unexpected, possibly graphics related, error occured: M%02d", number);
            ThePlatform().MessageBox(text, "Fatal error", BoxButtons::Ok, BoxIcon::Error);
            return 0;
        }
        // A new sheet is white all over, so anything a picture leaves out is
        // transparent.
        FillSurface(*layout.sheet, white);
        ++number;
    }
    // Runs after the loop because WinDrawPict treats a null surface as fatal.
    LoadSheets(0);
    return 1;
}

void ReleaseSheets() {
    ReleaseSurface(SheetB8);
    ReleaseSurface(SheetB5);
    ReleaseSurface(SheetB9);
    ReleaseSurface(SheetB6);
    ReleaseSurface(SheetB1);
    ReleaseSurface(SheetB3);
    ReleaseSurface(BackBuffer);
    PrimarySurface = false;
}

void ReleaseDisplay() {
    ReleaseSheets();
}

int Present(bool vsync) {
    if (DontDraw || !PrimarySurface || !BackBuffer) return 0;
    return ThePlatform().Present(BackBuffer->pixels.data(), vsync) ? 1 : 0;
}

} // namespace sirelle
