// What is drawn over the field while a game runs: the start button, the
// bonus, level and mode texts, the head-up display and the score.
#pragma once

#include "game/world.h"
#include "gfx/cells.h"

namespace sirelle {

// The in-game buttons' images in SheetB6 (cells::kButton...Images) and their
// hot area: each image is kButtonWidth x kButtonHeight, the lit one beside
// the normal one, the pressed one beside that. The hot area is one pixel
// larger each way (inclusive edges), and ButtonMask gives its rounded shape.
constexpr int kButtonWidth = cells::kButtonStartImages.w;
constexpr int kButtonHeight = cells::kButtonStartImages.h;
constexpr int kButtonHotLeft = 341;
constexpr int kStartButtonTop = 340;
// The game-over menu's buttons: the tops of their hot areas, and how far End
// game and Quit move down after a victory.
constexpr int kContinueTop = 255;
constexpr int kEndGameTop = 440;
constexpr int kQuitTop = 328;
constexpr int kWonShift = 45; // End game, with the messages
constexpr int kQuitWonShift = 100;

// The texts in the middle of the field: a large line over a small one.
constexpr int kCentreX = 400;
constexpr int kUpperLineY = 200; // large font
constexpr int kLowerLineY = 250; // small font

// A text that waits for a click holds at this fade, fully visible.
constexpr int kHoldFade = 65;

// Everything over the field, once per frame after the field is drawn. Runs
// the countdowns of the texts it shows.
void DrawOverlays(World& w);

// The start button while a level (or name entry) waits for its click; works
// out hoveredButton for it.
void DrawStartButton(Game& g);

// Whether the pointer (cursorX, cursorY) is on the rounded in-game button
// whose hot area begins at (341, top): inside the area and on the mask.
bool PointerOnButton(const Game& g, int top);

// Draws the in-game button `code` with its top-left corner at (left, top),
// from its images in SheetB6 (normal, lit, pressed): lit while the pointer is
// on it and no button is pressed, pressed while it is the pressed button.
// Returns whether the pointer is on it; its hot area starts at
// (kButtonHotLeft, top) whatever `left` is.
bool DrawInGameButton(const Game& g, int code, int left, int top, const cells::Group& images);

// Draws a text centred on x, with one fade or, when `fades` is given, one
// per character.
void DrawCentred(int x, int y, const char* text, int font, int fade, const int* fades = nullptr);

// The game-over screen, while dead with the menu up or while it fades out
// (game_over.cpp).
void DrawGameOver(World& w);

// The name-entry screen; replaces every other overlay but the start button
// (game_over.cpp).
void DrawNameEntry(Game& g);

// The seven-digit score in the lower right corner.
void DrawScore(int score);

} // namespace sirelle
