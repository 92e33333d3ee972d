// The game-over screen with its menu buttons and the high-score messages, the
// victory screen, and the name-entry screen with its thanks and farewell.
#include "core/process.h"
#include "data/settings.h"
#include "frontend/overlays.h"
#include "game/name_entry.h"
#include "gfx/cells.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "platform/platform.h"

#include <cstdio>

namespace sirelle {

namespace {

// What the player hears from the screen, by deaths so far; the count wraps.
constexpr int kExclamationCount = 17;
constexpr const char* kExclamations[kExclamationCount] = {
    "OOPS!",
    "OUCH!",
    "ARGH!",
    "OWIE!",
    "NGFH!",
    "OW!!!",
    "UNGH!",
    "OUFF!",
    "THAT HURT!",
    "DAMMIT!",
    "THERE YOU GO AGAIN!",
    "ANOTHER ONE BITES THE DUST!",
    "THE HORROR!",
    "OOPS, YOU DID IT AGAIN!",
    "OH, THE MERMAIDITY!",
    "WAKE UP!",
    "RUNNING OUT OF MERMAIDS!",
};

constexpr const char* kDifficultyWords[kDifficulties] = {"easy", "medium", "hard"};
constexpr int kSections = 10;
constexpr const char* kSectionNumerals[kSections] = {"I",  "II",  "III",  "IV", "V",
                                                     "VI", "VII", "VIII", "IX", "X"};

// The place each best score would take, by place 1..4.
constexpr const char* kCleanMessages[kTableEntries] = {
    "You have the best clean score yet: %07d",
    "You have the second best clean score: %07d",
    "You have the third best clean score: %07d",
    "You have the fourth best clean score: %07d",
};
constexpr const char* kAccumulatedMessages[kTableEntries] = {
    "You have the best accumulated score yet: %07d",
    "You have the second best accumulated score: %07d",
    "You have the third best accumulated score: %07d",
    "You have the fourth best accumulated score: %07d",
};

// The game-over screen.
constexpr int kExclamationY = 70;
constexpr int kLabelRight = 400; // the labels end here
constexpr int kValueLeft = 410;  // the values start here
constexpr int kLineY[4] = {120, 150, 180, 210};
constexpr const char* kLabels[4] = {"Difficulty:", "Level:", "Score:", "Deaths:"};
constexpr int kMessageX = 390;
constexpr int kMessageY = 395; // the accumulated message; the clean one above it
constexpr int kMessageGap = 30;

// The menu buttons (their hot areas are in overlays.h). Buttons 2 and 4 are
// drawn one pixel left of their hot area, which starts at kButtonHotLeft like
// every in-game button's.
constexpr int kMenuButtonLeft = 340;

// The victory screen, all from SheetB3 and SheetB1.
constexpr Rect kWonTitleSource = cells::kVictoryTitle.Cell();
constexpr Rect kWonTitleDest{170, 23, 554, 75};
constexpr Rect kWonSceneSource = cells::kVictoryText.Cell();
constexpr Rect kWonSceneDest{170, 142, 609, 400};
constexpr Rect kWonFrameDest{190, 72, 590, 354};
constexpr int kWonFrames = 6;
constexpr int kWonFrameFrames = 10; // frames each picture stays
struct WonFrame {
    Surface** sheet;
    Rect source;
};
const WonFrame kWonFrameCells[kWonFrames] = {
    {&SheetB1, cells::kVictoryFrames0To3.Cell(0, 0)},
    {&SheetB1, cells::kVictoryFrames0To3.Cell(1, 0)},
    {&SheetB1, cells::kVictoryFrames0To3.Cell(0, 1)},
    {&SheetB1, cells::kVictoryFrames0To3.Cell(1, 1)},
    {&SheetB3, cells::kVictoryFrames4To5.Cell(0)},
    {&SheetB3, cells::kVictoryFrames4To5.Cell(1)},
};

// The name-entry screen.
constexpr int kNameLineX = 690;
constexpr int kNameLineY = 555;
constexpr int kNameLineFades = 10;
constexpr int kNamePlaceFade = 50;
constexpr int kCursorFadeStep = 2;
constexpr int kCursorFadeLow = 20; // at or below this the pulse starts again
constexpr int kCursorFadeHigh = 80;
constexpr int kCloseFrames = 40;

// n modulo m, never negative.
int Wrap(long long n, int m) {
    const int r = int(n % m);
    return r < 0 ? r + m : r;
}

void DrawValues(const World& w) {
    const Game& g = w.game;
    const int fade = g.overFade;
    for (int i = 0; i < 4; ++i)
        TextDraw(kLabelRight - TextWidth(kLabels[i], kFontSmall), kLineY[i], kLabels[i], kFontSmall,
                 fade, nullptr);

    // The deaths so far: the one on screen counts until the menu is left.
    // (Counted wide: a stored count may be anything.)
    const long long deaths = g.dead ? g.continues : g.continues - 1LL;
    DrawCentred(kCentreX, kExclamationY, kExclamations[Wrap(deaths, kExclamationCount)], kFontLarge,
                fade);

    char text[32];
    const int d = w.difficulty;
    if (d >= 0 && d < kDifficulties)
        TextDraw(kValueLeft, kLineY[0], kDifficultyWords[d], kFontSmall, fade, nullptr);
    const int section = SectionOf(g.startSnapshot.levelNumber);
    if (section >= 1 && section <= kSections)
        TextDraw(kValueLeft, kLineY[1], kSectionNumerals[section - 1], kFontSmall, fade, nullptr);
    std::snprintf(text, sizeof text, "%07d", g.startSnapshot.score);
    TextDraw(kValueLeft, kLineY[2], text, kFontSmall, fade, nullptr);
    std::snprintf(text, sizeof text, "%lld", g.dead ? g.continues + 1LL : g.continues);
    TextDraw(kValueLeft, kLineY[3], text, kFontSmall, fade, nullptr);
}

void DrawVictory(Game& g) {
    BltKeyed(BackBuffer, kWonTitleDest, SheetB3, kWonTitleSource);
    BltKeyed(BackBuffer, kWonSceneDest, SheetB3, kWonSceneSource);
    const WonFrame& frame = kWonFrameCells[Wrap(g.wonFrame, kWonFrames)];
    BltKeyed(BackBuffer, kWonFrameDest, *frame.sheet, frame.source);
    if (--g.wonFrameTimer <= 0) {
        g.wonFrameTimer = kWonFrameFrames;
        g.wonFrame = Wrap(g.wonFrame + 1LL, kWonFrames);
    }
}

void DrawPlaces(const Game& g, int shift) {
    char text[64];
    if (g.cleanRank >= 1 && g.cleanRank <= kTableEntries) {
        const int y = kMessageY - (g.accumulatedRank ? kMessageGap : 0) + shift;
        std::snprintf(text, sizeof text, kCleanMessages[g.cleanRank - 1], g.bestCleanScore);
        DrawCentred(kMessageX, y, text, kFontSmall, g.overFade);
    }
    if (g.accumulatedRank >= 1 && g.accumulatedRank <= kTableEntries) {
        std::snprintf(text, sizeof text, kAccumulatedMessages[g.accumulatedRank - 1],
                      g.bestAccumulatedScore);
        DrawCentred(kMessageX, kMessageY + shift, text, kFontSmall, g.overFade);
    }
}

// A menu button; the one under the pointer becomes the hovered button.
void MenuButton(Game& g, int code, int left, int top, const cells::Group& images) {
    if (DrawInGameButton(g, code, left, top, images)) g.hoveredButton = code;
}

} // namespace

void DrawGameOver(World& w) {
    Game& g = w.game;
    PlaceBestScores(w);
    const bool won = g.gameWon != 0;
    // The buttons are shown while dead; the one under the pointer is found
    // afresh each frame.
    if (g.dead) g.hoveredButton = kButtonNone;
    if (!won) {
        DrawValues(w);
        if (g.dead)
            MenuButton(g, kButtonContinue, kButtonHotLeft, kContinueTop,
                       cells::kButtonContinueImages);
    } else {
        DrawVictory(g);
    }

    const int shift = won ? 1 : 0;
    if (g.cleanRank || g.accumulatedRank) {
        DrawPlaces(g, kWonShift * shift);
        if (g.dead)
            MenuButton(g, kButtonEndGame, kMenuButtonLeft, kEndGameTop + kWonShift * shift,
                       cells::kButtonEnterNameImages);
    } else if (g.dead) {
        // After a victory, the golden button.
        MenuButton(g, kButtonQuit, kMenuButtonLeft, kQuitTop + kQuitWonShift * shift,
                   won ? cells::kButtonEndGameWonImages : cells::kButtonEndGameImages);
    }

    if (!(g.gameOverMenu && g.overFade <= kHoldFade)) --g.overFade;
}

void DrawNameEntry(Game& g) {
    // The name line, the place at the cursor pulsing.
    int fades[kNameLineFades];
    for (int& f : fades) f = kNamePlaceFade;
    if (g.nameLength >= 0 && g.nameLength < kNameLineFades) fades[g.nameLength] = g.nameCursorFade;
    g.nameCursorFade -= kCursorFadeStep;
    if (g.nameCursorFade <= kCursorFadeLow) g.nameCursorFade = kCursorFadeHigh;
    char name[kNamePlaces + 1];
    std::snprintf(name, sizeof name, "%.*s", kNamePlaces, g.nameBuffer);
    DrawCentred(kNameLineX, kNameLineY, name, kFontSmall, 0, fades);

    if (g.nameTextTimer > 0) {
        DrawCentred(kCentreX, kUpperLineY, "Great score!", kFontLarge, g.nameTextTimer);
        DrawCentred(kCentreX, kLowerLineY, "Enter your name", kFontSmall, g.nameTextTimer);
        // The prompt waits for the start click, then fades while the glyphs
        // fall.
        if (!(g.waiting && g.nameTextTimer <= kHoldFade && g.thankYouTimer == 0)) --g.nameTextTimer;
    } else if (g.thankYouTimer > 0) {
        char player[kNameSize + 1];
        std::snprintf(player, sizeof player, "%.*s", int(StoredNameLength(Settings.playerName)),
                      Settings.playerName);
        DrawCentred(kCentreX, kUpperLineY, "Thank you,", kFontLarge, g.thankYouTimer);
        DrawCentred(kCentreX, kLowerLineY, player, kFontSmall, g.thankYouTimer);
        if (--g.thankYouTimer == 0) g.closeTimer = kCloseFrames;
    } else if (g.closeTimer > 0) {
        // The game ends when this reaches 0; the pointer must be back by then.
        if (--g.closeTimer == 0 && !g.cursorShown) {
            ThePlatform().ShowCursor(true);
            g.cursorShown = 1;
        }
    }
}

} // namespace sirelle
