#include "frontend/title_loop.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "core/process.h"
#include "data/settings.h"
#include "game/game_loop.h"
#include "gfx/display.h"
#include "gfx/mode_switch.h"
#include "gfx/pictures.h"
#include "gfx/surface.h"
#include "shell/frame.h"

namespace sirelle {

namespace {

// Until the title screen's animation and menu are in: its pictures in their
// places over the plain sea, the title mermaid breathing through her body
// frames. A click starts a game.
void DrawTitleScreen(int frame) {
    FillRect(0, 0, kFrameWidth, kFrameHeight, MakeColour(25, 53, 98), BackBuffer);
    BltKeyed(BackBuffer, {0, 9, 770, 249}, SheetB1, {0, 9, 770, 249});
    BltKeyed(BackBuffer, {0, 272, 397, 600}, SheetB1, {0, 272, 397, 600});
    // The main menu's buttons, each in its normal image, in drawing order.
    const Rect buttons[][2] = {
        {{341, 241, 512, 326}, {0, 0, 171, 85}},      {{248, 338, 423, 415}, {0, 85, 175, 162}},
        {{434, 287, 591, 398}, {0, 162, 157, 273}},   {{258, 423, 396, 483}, {0, 273, 138, 333}},
        {{410, 407, 545, 474}, {414, 273, 549, 340}}, {{354, 483, 491, 546}, {0, 453, 137, 516}},
        {{466, 532, 604, 592}, {0, 516, 138, 576}},
    };
    for (const auto& [dest, source] : buttons) BltKeyed(BackBuffer, dest, SheetB6, source);
    // The title mermaid at rest: body, hips, the fluttering piece, the tail.
    const int x = 552, y = 120, body = (frame / 8) % 4;
    const Rect bodySource =
        body < 3 ? Rect{252 * body, 0, 252 * body + 252, 179} : Rect{441, 288, 693, 467};
    BltKeyed(BackBuffer, {x, y, x + 252, y + 179}, SheetB3, bodySource);
    BltKeyed(BackBuffer, {x + 33, y + 179, x + 246, y + 287}, SheetB3, {342, 179, 555, 287});
    const int piece = (frame / 4) % 3;
    BltKeyed(BackBuffer, {x + 4, y + 233, x + 118, y + 349}, SheetB3,
             {114 * piece, 179, 114 * piece + 114, 295});
    BltKeyed(BackBuffer, {x + 104, y + 287, x + 251, y + 455}, SheetB3, {0, 295, 147, 463});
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
                    PlaySound(SoundHandles[0]);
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
