#include "frontend/title_loop.h"

#include "audio/music.h"
#include "core/process.h"
#include "data/settings.h"
#include "game/game_loop.h"
#include "gfx/display.h"
#include "gfx/mode_switch.h"
#include "gfx/pictures.h"
#include "shell/frame.h"

namespace sirelle {

namespace {

// Until the title screen's pictures and menu are in: a sea that brightens
// towards the surface, with a slow band of light drifting down it. A click
// starts a game.
void DrawTitleScreen(int frame) {
    const int band = (frame * 2) % (kFrameHeight + 120) - 60;
    for (int y = 0; y < kFrameHeight; ++y) {
        const int depth = y * 255 / kFrameHeight;
        int light = 60 - (y > band ? y - band : band - y);
        if (light < 0) light = 0;
        FillRect(0, y, kFrameWidth, y + 1,
                 MakeColour(8 + light / 3, 60 - depth / 6 + light / 2, 120 - depth / 4 + light / 2),
                 BackBuffer);
    }
}

} // namespace

int TitleLoop() {
    while (!QuitRequested) {
        // Set-up, again after every game and every display rebuild.
        OnTitleScreen = 1;
        LoadSheets(0);
        PlayMusic(MusicHandles[0]);
        if (WindowedDisplay != (Settings.windowed ? 1 : 0)) {
            DDrawSwitchMode(1);
            if (QuitRequested) break;
        }
        bool restart = false;
        for (int frame = 0; !QuitRequested && !restart; ++frame) {
            const uint64_t start = FrameStart();
            Message m;
            switch (FrameTakeMessage(m)) {
            case FrameInput::Rebuilt:
                restart = true;
                continue;
            case FrameInput::Message:
                if (m.kind == MsgKind::LeftDown) {
                    GameLoop(kStartNewGame);
                    restart = true;
                    continue;
                }
                break;
            case FrameInput::None:
                break;
            }
            if (QuitRequested) break;
            DrawTitleScreen(frame);
            FrameFinish(start, kTitleFrameMs);
        }
    }
    return 1;
}

} // namespace sirelle
