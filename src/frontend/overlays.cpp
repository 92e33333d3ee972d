#include "frontend/overlays.h"

#include "data/menu_maps.h"
#include "game/tuning.h"
#include "gfx/cells.h"
#include "gfx/display.h"
#include "gfx/font.h"
#include "gfx/surface.h"

#include <cstdio>

namespace sirelle {

namespace {

constexpr int kBonusCount = 15;
constexpr const char* kBonusNames[kBonusCount] = {
    "Clear!",     "Collector!", "Playing it safe!", "Tightwad!",  "Minimalist!",
    "Vicious!",   "Personal!",  "Perfect!",         "Masochist!", "Patient!",
    "Impatient!", "Lopsided!",  "Picky!",           "Genocidal!", "Restless!",
};

constexpr int kModeWordX = 65;
constexpr int kModeWordY = 45;

// The bonus countdown ends here, and the pause after it starts here.
constexpr int kBonusTextEnd = -20;
constexpr int kBonusPauseFrames = 20;
// The mode word rests here while its mode runs.
constexpr int kModeWordRest = 40;

// The head-up display, all from SheetB8. Gauges are placed relative to this.
constexpr int kGaugeX = 619;
constexpr int kGaugeY = 497;

constexpr Rect kPanelSource = cells::kHudPanel.Cell();
constexpr Rect kPanelDest{619, 515, 795, 593};

struct Cell {
    Rect source;
    Rect dest;
};
// Weapons 1..4.
constexpr Cell kWeaponIcons[4] = {
    {cells::kWeaponSingle.Cell(), {633, 520, 675, 551}},
    {cells::kWeaponFan.Cell(), {665, 515, 707, 538}},
    {cells::kWeaponHomingFan.Cell(), {706, 515, 747, 538}},
    {cells::kWeaponRing.Cell(), {737, 520, 781, 552}},
};
constexpr Cell kRepelIcon{cells::kRepelCharge.Cell(), {623, 548, 640, 565}};
constexpr Cell kAttractIcon{cells::kAttractCharge.Cell(), {774, 547, 788, 564}};

struct Offset {
    int x, y;
};

constexpr Rect kPipSource = cells::kPip.Cell();
constexpr int kPipCount = 5;
// Fire-rate pip k lights at fireInterval <= the limit; shot-speed pip k at
// shotSpeed >= its limit.
constexpr int kFireLimits[kPipCount] = {26, 22, 18, 14, 10};
constexpr Offset kFirePips[kPipCount] = {{23, 59}, {30, 56}, {37, 53}, {44, 50}, {51, 47}};
constexpr double kSpeedLimits[kPipCount] = {4.5, 4.0, 3.5, 3.0, 2.5};
constexpr Offset kSpeedPips[kPipCount] = {{117, 47}, {124, 50}, {131, 53}, {138, 56}, {145, 59}};

// One dot per shot of a volley, in four rows of five from the middle out.
constexpr Rect kDotSource = cells::kVolleyDot.Cell();
constexpr int kDotCount = 20;
constexpr Offset kDots[kDotCount] = {
    {85, 41}, {78, 41}, {92, 41}, {71, 41}, {99, 41},  //
    {85, 48}, {77, 48}, {93, 48}, {69, 48}, {101, 48}, //
    {85, 55}, {76, 55}, {94, 55}, {67, 55}, {103, 55}, //
    {85, 62}, {75, 62}, {95, 62}, {65, 62}, {105, 62},
};

constexpr Rect kModeBadgeSource = cells::kModeBadge.Cell();
constexpr Rect kModeBadgeDest{15, 15, 69, 56};

// Where the score's first digit goes.
constexpr int kScoreLeft = 654;
constexpr int kScoreTop = 572;
constexpr int kScoreStep = 15; // one pixel less than a cell: they overlap
constexpr int kScoreDigits = 7;

// A gauge cell of the given size at an offset from the gauge origin.
void BlitGauge(const Rect& source, const Offset& at) {
    const int left = kGaugeX + at.x, top = kGaugeY + at.y;
    BltKeyed(BackBuffer,
             {left, top, left + source.right - source.left, top + source.bottom - source.top},
             SheetB8, source);
}

void DrawBonus(Game& g) {
    char text[32];
    if (g.bonusTextTimer > 0 && g.bonusIndex >= 1 && g.bonusIndex <= kBonusCount)
        DrawCentred(kCentreX, kUpperLineY, kBonusNames[g.bonusIndex - 1], kFontLarge,
                    g.bonusTextTimer);
    std::snprintf(text, sizeof text, "Bonus: %d", g.bonusAmount);
    DrawCentred(kCentreX, kLowerLineY, text, kFontSmall, g.bonusTextTimer + 20);
    --g.bonusTextTimer; // never below the end: only shown while above it
    g.bonusPause = kBonusPauseFrames;
}

void DrawLevelTitle(Game& g) {
    const int n = g.levelNumber;
    const int section = SectionOf(n);
    const int within = LevelInSection(n);
    char text[32];
    // Codes 1..10 are the large font's roman numerals.
    std::snprintf(text, sizeof text, "Level %c-%d", static_cast<char>(section), within);
    DrawCentred(kCentreX, kUpperLineY, text, kFontLarge, g.levelTitleTimer);
    if (within == 1 && section >= 1 && section <= kSectionCount) {
        std::snprintf(text, sizeof text, "\"%s\"", kSectionNames[section - 1]);
        DrawCentred(kCentreX, kLowerLineY, text, kFontSmall, g.levelTitleTimer);
    }
    if (!(g.waiting && g.levelTitleTimer <= kHoldFade)) --g.levelTitleTimer;
}

void DrawModeWord(Game& g) {
    if (g.modeTextTimer == 0) return;
    TextDraw(kModeWordX, kModeWordY, g.modeWord, kFontSmall, g.modeTextTimer, nullptr);
    const bool resting = g.modeActive && (g.modeTimer == 0 || g.modeTextTimer <= kModeWordRest);
    if (!resting) --g.modeTextTimer;
}

void DrawHud(const Game& g) {
    BltKeyed(BackBuffer, kPanelDest, SheetB8, kPanelSource);
    if (g.weapon >= 1 && g.weapon <= 4) {
        const Cell& icon = kWeaponIcons[g.weapon - 1];
        BltKeyed(BackBuffer, icon.dest, SheetB8, icon.source);
    }
    // A charge icon blinks while its mode runs and no charge is left.
    const bool oddTick = g.modeTimer % 2 != 0;
    if (g.repelCharges != 0 || (g.repelOn && oddTick))
        BltCopy(BackBuffer, kRepelIcon.dest, SheetB8, kRepelIcon.source);
    if (g.attractCharges != 0 || (g.attractOn && oddTick))
        BltCopy(BackBuffer, kAttractIcon.dest, SheetB8, kAttractIcon.source);
    for (int k = 0; k < kPipCount; ++k)
        if (g.fireInterval <= kFireLimits[k]) BlitGauge(kPipSource, kFirePips[k]);
    for (int k = 0; k < kPipCount; ++k)
        if (g.shotSpeed >= kSpeedLimits[k]) BlitGauge(kPipSource, kSpeedPips[k]);
    if (g.weapon != 0) {
        const int dots = g.shotsPerVolley < kDotCount ? g.shotsPerVolley : kDotCount;
        for (int p = 0; p < dots; ++p) BlitGauge(kDotSource, kDots[p]);
    }
    if (g.modeActive) {
        // The bar shortens as the mode runs out and shimmers through three
        // strips; it is the right end of its strip.
        const int t = g.modeTimer;
        const Rect strip = cells::kModeBar.Cell(t % 3);
        BltKeyed(BackBuffer, {57, 15, 75 + t, 45}, SheetB8,
                 {strip.right - 18 - t, strip.top, strip.right, strip.bottom});
        BltKeyed(BackBuffer, kModeBadgeDest, SheetB8, kModeBadgeSource);
    }
}

} // namespace

void DrawOverlays(World& w) {
    Game& g = w.game;
    DrawStartButton(g);
    if (g.nameEntry && g.overFade == 0) {
        DrawNameEntry(g);
        return;
    }
    if (g.bonusTextTimer > kBonusTextEnd && !g.dead && !g.overFade) {
        DrawBonus(g);
    } else if (g.bonusPause > 0 && g.overFade == 0) {
        --g.bonusPause;
    } else if (g.levelTitleTimer > 0 && !g.dead && !g.overFade) {
        DrawLevelTitle(g);
    } else if ((g.dead && g.gameOverMenu) || g.overFade != 0) {
        DrawGameOver(w);
    }
    DrawModeWord(g);
    DrawHud(g);
    DrawScore(g.score);
}

void DrawStartButton(Game& g) {
    if (!g.waiting || g.overFade != 0) return;
    if (g.nameTextTimer != kHoldFade && g.levelTitleTimer != kHoldFade) return;
    const bool under = DrawInGameButton(g, kButtonStart, kButtonHotLeft, kStartButtonTop,
                                        cells::kButtonStartImages);
    g.hoveredButton = under ? kButtonStart : kButtonNone;
}

bool DrawInGameButton(const Game& g, int code, int left, int top, const cells::Group& images) {
    const bool under = PointerOnButton(g, top);
    int image = 0; // normal
    if (under && g.pressedButton == kButtonNone)
        image = 1; // lit
    else if (g.pressedButton == code)
        image = 2; // pressed
    BltKeyed(BackBuffer, {left, top, left + images.w, top + images.h}, SheetB6, images.Cell(image));
    return under;
}

void DrawCentred(int x, int y, const char* text, int font, int fade, const int* fades) {
    TextDraw(x - TextWidth(text, font) / 2, y, text, font, fade, fades);
}

bool PointerOnButton(const Game& g, int top) {
    const int column = g.cursorX - kButtonHotLeft;
    const int row = g.cursorY - top;
    if (column < 0 || column >= kButtonMaskColumns || row < 0 || row >= kButtonMaskRows)
        return false;
    return ButtonMask[column * kButtonMaskRows + row] != 0;
}

void DrawScore(int score) {
    int rest = score;
    int divisor = 1000000;
    for (int i = 0; i < kScoreDigits; ++i, divisor /= 10) {
        const int digit = rest / divisor;
        rest %= divisor;
        // From ten million on the first digit has no cell of its own; it
        // and any negative digit are left out rather than drawn from beyond
        // the digit row.
        if (digit < 0 || digit > 9) continue;
        const int left = kScoreLeft + kScoreStep * i;
        const cells::Group& digits = cells::kScoreDigits;
        BltKeyed(BackBuffer, {left, kScoreTop, left + digits.w, kScoreTop + digits.h}, SheetB9,
                 digits.Cell(digit));
    }
}

} // namespace sirelle
