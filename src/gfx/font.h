// The bitmap font: every text of the game is drawn from the glyph cells of
// picture B009 (SheetB9), in a large (40-pixel) and a small (30-pixel) font,
// each in four shades from full strength to faint.
#pragma once

namespace sirelle {

constexpr int kFontLarge = 0;
constexpr int kFontSmall = 1;

// The width of the text in pixels: the sum of the pen advances of its
// characters. 0 for a null text or an unknown font.
int TextWidth(const char* text, int font);

// Draws the text onto the BackBuffer with its top-left corner at (x, y).
// `fade` picks one shade for the whole text (a countdown from 100 fades a text
// in, holds it and fades it out); `fades`, when given, holds one value per
// character and picks each character's shade instead.
void TextDraw(int x, int y, const char* text, int font, int fade, const int* fades);

} // namespace sirelle
