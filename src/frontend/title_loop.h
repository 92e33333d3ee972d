// The title screen: the animated title picture, the main menu and the
// options menu, the high-score display on request or when the player leaves
// the mouse alone, and the games started from it.
#pragma once

#include "frontend/school.h"
#include "game/world.h"
#include "gfx/surface.h"
#include "platform/platform.h"

#include <cstdint>

namespace sirelle {

// The high-score display moves ten lines: the clean header and its four
// entries, then the accumulated header and its four entries.
constexpr int kScoreLines = 10;
// One row of per-character fades per text, one fade per character.
constexpr int kFadeRows = 25;
constexpr int kFadeColumns = 25;

// Everything the title screen keeps from frame to frame. Flags and codes are
// int32 like the rest, and the fields are ordered so that the record has no
// padding: every byte of it has a name.
struct TitleState {
    // The menu.
    int32_t hoverCode;       // button under the mouse in the shown menu, drawn lit; 0 none
    int32_t pressCode;       // button pressed and not yet released, drawn pressed; 0 none
    int32_t optionsShown;    // 1 while the options menu replaces the main menu
    int32_t scoresShown;     // 1 while the high-score display replaces the menu
    int32_t scoresAuto;      // 1 when the display was started by the idle time-out
    int32_t scoreDifficulty; // whose tables the display shows, 0..2
    uint64_t lastActivity;   // TickNow() at the last menu activity
    int32_t lastMouseX;      // the last mouse position inside the window
    int32_t lastMouseY;

    // The title mermaid.
    double x, y;
    double vy;
    double swayP, swayQ;    // the two phases of her sideways sway, radians
    double reflectionPhase; // the ripple of the reflection, 0..328
    int32_t bodyFrame;      // 0..3
    int32_t bodyTimer;      // frames until the next body frame
    int32_t pieceFrame;     // the fluttering third piece, 0..2
    int32_t pieceTimer;
    int32_t strokeStep; // 0..3; each return to 0 is a stroke of the tail
    int32_t strokeTimer;
    int32_t blinkOn;
    int32_t blinkStep; // 0..3
    int32_t blinkTimer;

    // The animated background moves every second frame.
    int32_t backgroundCounter;

    // The high-score display's per-character fades: rows 0..8 the clean
    // header, names and scores, 9..17 the accumulated ones, 18 the
    // difficulty word; the rest are counted down but never shown.
    int32_t charFade[kFadeRows][kFadeColumns];
    int32_t spare; // keeps the doubles below in step; nothing reads it

    // The background's four phases, in degrees. They start at 0 and only
    // ever drift: a game or a rebuilt display picks the sea up where it was.
    double backgroundAlpha, backgroundBeta, backgroundGamma, backgroundDelta;

    // The high-score display: how far each line is still pushed out of its
    // place, and how many frames it rests there before it leaves.
    double lineOffset[kScoreLines];
    double lineHold[kScoreLines];

    // The school of fish and the point it swims for.
    School school;
};
static_assert(sizeof(TitleState) == 6 * 4 + 8 + 2 * 4 + 6 * 8 + 10 * 4 +
                                        (kFadeRows * kFadeColumns + 1) * 4 + 4 * 8 +
                                        2 * kScoreLines * 8 + sizeof(School),
              "TitleState must have no padding");
static_assert(sizeof(School) == kSchoolRecords * sizeof(SchoolFish) + sizeof(SchoolTarget),
              "School must have no padding");

// The live state while TitleLoop runs, null otherwise.
extern TitleState* CurrentTitle;

// Runs the title screen, starting games from it, until QuitRequested.
int TitleLoop(World& w);

// --- The pieces of the loop, for the tests --------------------------------

constexpr uint64_t kTitleIdleMs = 20000;

// What the loop does after a message.
enum class TitleStep : uint8_t {
    Stay,           // go on with the frame
    NewGame,        // GameLoop(kStartNewGame), then set the screen up again
    ContinueLatest, // GameLoop(kStartLatest), then set up
    ContinueBest,   // GameLoop(kStartBest), then set up
    Quit,           // the player quit: leave the loop at once
};

// 1 <= x <= 799 and 1 <= y <= 599.
bool TitleInside(int x, int y);
// The code of the shown menu's button at a position inside: the region map's
// low nibble in the main menu, its high nibble in the options menu. A
// continue button without a start to continue from counts as no button.
int TitleRegionCode(const World& w, const TitleState& s, int x, int y);
// Whether main-menu button `code` is a continue button with nothing to
// continue on the current difficulty.
bool TitleButtonDisabled(const World& w, int code);

// Applies the menu's rules for the mouse to one message; a click completed
// on a button runs its action.
TitleStep TitleHandleMessage(World& w, TitleState& s, const Message& m);
// The action of button `code` of the shown menu.
TitleStep TitleRunAction(World& w, TitleState& s, int code);
// Starts the high-score display with the easy tables.
void TitleStartScores(TitleState& s, int automatic);
// Starts the high-score display when the main menu has been left alone for
// longer than kTitleIdleMs.
void TitleCheckIdle(TitleState& s);

// Where button `code` of the shown menu is drawn from (SheetB6 for the main
// menu, SheetB5 for the options) and to, in its present state.
struct TitleButtonBlit {
    Rect dst;
    Rect src;
};
TitleButtonBlit TitleButtonPlace(const World& w, const TitleState& s, int code);
// Draws the shown menu's buttons.
void TitleDrawButtons(const World& w, const TitleState& s);

// The title mermaid as she is after the set-up.
void TitleMermaidStart(TitleState& s);
// Moves, animates and draws the title mermaid by one frame.
void TitleMermaidFrame(TitleState& s);

// Composes one frame into the back buffer: the background, then the
// high-score display or the title with its menu.
void TitleDrawFrame(World& w, TitleState& s);

} // namespace sirelle
