#include "game/game_loop.h"

#include "audio/music.h"
#include "core/process.h"
#include "gfx/display.h"
#include "gfx/pictures.h"
#include "platform/platform.h"
#include "shell/frame.h"

namespace sirelle {

namespace {

// Until the field is in: open water with a gold marker where the mermaid
// will be. A click ends the game.
void DrawGameScreen(int x, int y) {
    for (int row = 0; row < kFrameHeight; ++row) {
        const int depth = row * 255 / kFrameHeight;
        FillRect(0, row, kFrameWidth, row + 1, MakeColour(10, 110 - depth / 3, 140 - depth / 4),
                 BackBuffer);
    }
    FillRect(x - 8, y - 8, x + 8, y + 8, MakeColour(240, 190, 60), BackBuffer);
}

} // namespace

int GameLoop(int /*startType*/) {
    int mouseX = kFrameWidth / 2, mouseY = kFrameHeight / 2;
    while (!QuitRequested) {
        OnTitleScreen = 0;
        LoadSheets(0);
        PlayMusic(MusicHandles[1]);
        bool restart = false;
        while (!QuitRequested && !restart) {
            const uint64_t start = FrameStart();
            Message m;
            switch (FrameTakeMessage(m)) {
            case FrameInput::Rebuilt:
                restart = true;
                continue;
            case FrameInput::Message:
                if (m.kind == MsgKind::MouseMove) {
                    mouseX = LowWordSigned(m.lParam);
                    mouseY = HighWordSigned(m.lParam);
                } else if (m.kind == MsgKind::LeftDown) {
                    return 1;
                }
                break;
            case FrameInput::None:
                break;
            }
            if (QuitRequested) break;
            DrawGameScreen(mouseX, mouseY);
            FrameFinish(start, kGameFrameMs);
        }
    }
    return 1;
}

} // namespace sirelle
