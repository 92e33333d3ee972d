#include "game/game_loop.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "core/process.h"
#include "gfx/display.h"
#include "gfx/pictures.h"
#include "gfx/surface.h"
#include "platform/platform.h"
#include "shell/frame.h"

#include <cstdlib>

namespace sirelle {

namespace {

// Until the field is in: the plain sea with its floor, the mermaid swimming
// toward where the pointer went, the head-up panel with a zero score. A
// click ends the game.
void DrawGameScreen(int x, int y, int facing, int frame) {
    FillRect(0, 0, kFrameWidth, kFrameHeight, MakeColour(25, 53, 98), BackBuffer);
    BltKeyed(BackBuffer, {0, 289, 800, 600}, SheetB6, {5, 289, 805, 600});
    // The swim cycle of the facing: 0 up, 1 down, 2 left, 3 right, 4 idle.
    static const int kCycle[10] = {0, 1, 2, 2, 3, 4, 3, 2, 2, 1};
    const int t = kCycle[(frame / 5) % 10];
    static const int kColumn[5] = {0, 0, 5, 5, 4}, kRow[5] = {0, 1, 1, 0, 2};
    const int column = kColumn[facing] + t, row = kRow[facing];
    BltKeyed(BackBuffer, {x - 37, y - 37, x + 38, y + 38}, SheetB8,
             {75 * column, 375 + 75 * row, 75 * column + 75, 450 + 75 * row});
    BltKeyed(BackBuffer, {619, 515, 795, 593}, SheetB8, {0, 0, 176, 78});
    for (int digit = 0; digit < 7; ++digit)
        BltKeyed(BackBuffer, {654 + 15 * digit, 572, 670 + 15 * digit, 591}, SheetB9,
                 {547, 91, 563, 110});
}

} // namespace

int GameLoop(int /*startType*/) {
    int mouseX = kFrameWidth / 2, mouseY = kFrameHeight / 2, facing = 4, still = 0;
    while (!QuitRequested) {
        OnTitleScreen = 0;
        LoadSheets(0);
        PlayMusic(MusicHandles[1]);
        bool restart = false;
        for (int frame = 0; !QuitRequested && !restart; ++frame) {
            const uint64_t start = FrameStart();
            Message m;
            switch (FrameTakeMessage(m)) {
            case FrameInput::Rebuilt:
                restart = true;
                continue;
            case FrameInput::Message:
                if (m.kind == MsgKind::MouseMove) {
                    const int x = LowWordSigned(m.lParam), y = HighWordSigned(m.lParam);
                    const int dx = x - mouseX, dy = y - mouseY;
                    if (dx != 0 || dy != 0) {
                        facing = std::abs(dx) >= std::abs(dy) ? (dx < 0 ? 2 : 3) : (dy < 0 ? 0 : 1);
                        still = 0;
                    }
                    mouseX = x;
                    mouseY = y;
                } else if (m.kind == MsgKind::LeftDown) {
                    PlaySound(SoundHandles[0]);
                    return 1;
                }
                break;
            case FrameInput::None:
                break;
            }
            if (QuitRequested) break;
            if (++still > 10) facing = 4;
            DrawGameScreen(mouseX, mouseY, facing, frame);
            FrameFinish(start, kGameFrameMs);
        }
    }
    return 1;
}

} // namespace sirelle
