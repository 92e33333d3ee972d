#include "gfx/font.h"

#include "gfx/cells.h"
#include "gfx/display.h"
#include "gfx/surface.h"

#include <cstring>

namespace sirelle {

namespace {

constexpr char kMarks[] = "-+.,:;<>()[]!?'\"";
constexpr int kMarkCount = 16;
static_assert(sizeof kMarks - 1 == kMarkCount);

// Where each font's glyphs lie (the marks follow the small letters in their
// row) and how far the pen advances past them.
struct FontMetrics {
    const cells::Group* capitals;
    const cells::Group* digits;
    const cells::Group* smallLetters; // a..z, then the marks
    int capitalTrim;                  // advance = width - trim
    int smallTrim;
    int dashExtra;
    int markTrim;
    int otherAdvance;
};

constexpr FontMetrics kFonts[2] = {
    {&cells::kLargeCapitals, &cells::kLargeDigits, &cells::kLargeSmallLettersAndMarks, 2, 1, 6, 0,
     12},
    {&cells::kSmallCapitals, &cells::kSmallDigits, &cells::kSmallSmallLettersAndMarks, 3, 3, 5, 1,
     7},
};
static_assert(cells::kLargeSmallLettersAndMarks.cols == 26 + kMarkCount);
static_assert(cells::kSmallSmallLettersAndMarks.cols == 26 + kMarkCount);

enum class GlyphKind { None, Capital, Digit, Small, Dash, Mark, Symbol };

struct Glyph {
    GlyphKind kind = GlyphKind::None;
    int left = 0, right = 0; // x span in the sheet
    int top = 0, bottom = 0; // y span within a shade block
    int advance = 0;
    int shift = 0; // drawn this far right of the pen
};

// The glyph's span in cell k of the group's first shade block.
void Span(Glyph& g, const cells::Group& group, int k) {
    const Rect r = group.Cell(k);
    g.left = r.left;
    g.right = r.right;
    g.top = r.top;
    g.bottom = r.bottom;
}

Glyph FindGlyph(unsigned char c, int font) {
    const FontMetrics& m = kFonts[font];
    Glyph g;
    g.advance = m.otherAdvance;
    if (c >= 'A' && c <= 'Z') {
        g.kind = GlyphKind::Capital;
        Span(g, *m.capitals, c - 'A');
        g.advance = g.right - g.left - m.capitalTrim;
    } else if (c >= '0' && c <= '9') {
        g.kind = GlyphKind::Digit;
        Span(g, *m.digits, c - '0');
        g.advance = m.digits->w;
    } else if (c >= 'a' && c <= 'z') {
        g.kind = GlyphKind::Small;
        Span(g, *m.smallLetters, c - 'a');
        g.advance = g.right - g.left - m.smallTrim;
    } else if (const char* mark = c ? std::strchr(kMarks, c) : nullptr) {
        Span(g, *m.smallLetters, 26 + int(mark - kMarks));
        if (c == '-') {
            g.kind = GlyphKind::Dash;
            g.advance = g.right - g.left + m.dashExtra;
            g.shift = 3;
        } else {
            g.kind = GlyphKind::Mark;
            g.advance = g.right - g.left - m.markTrim;
        }
    } else if (font == kFontLarge && c >= 1 && c <= cells::kNumeralCount) {
        // The roman numerals I..X for the character codes 1..10.
        g.kind = GlyphKind::Symbol;
        Span(g, cells::Numeral(c - 1), 0);
        g.advance = g.right - g.left;
    }
    return g;
}

// The shade of one character by its own value, the same in both fonts, and
// of a whole small-font text. -1: not drawn (its advance still counts).
int CharacterShade(int value) {
    if (value < 20 || value > 80) return -1;
    if (value <= 24 || value >= 76) return 3;
    if (value <= 29 || value >= 71) return 2;
    if (value <= 34 || value >= 66) return 1;
    return 0;
}

// The shade of a whole text: the large font never vanishes, the small one
// does outside 20..80.
int WholeTextShade(int fade, int font) {
    if (font == kFontSmall) return CharacterShade(fade);
    if (fade >= 15 && fade <= 85) return 0;
    if ((fade >= 10 && fade <= 14) || (fade >= 86 && fade <= 90)) return 1;
    if ((fade >= 5 && fade <= 9) || (fade >= 91 && fade <= 95)) return 2;
    return 3;
}

} // namespace

int TextWidth(const char* text, int font) {
    if (!text || (font != kFontLarge && font != kFontSmall)) return 0;
    int width = 0;
    for (const char* p = text; *p; ++p)
        width += FindGlyph(static_cast<unsigned char>(*p), font).advance;
    return width;
}

void TextDraw(int x, int y, const char* text, int font, int fade, const int* fades) {
    if (!text || (font != kFontLarge && font != kFontSmall)) return;
    const int wholeShade = fades ? 0 : WholeTextShade(fade, font);
    if (wholeShade < 0) return;
    int pen = x;
    for (size_t i = 0; text[i]; ++i) {
        const Glyph g = FindGlyph(static_cast<unsigned char>(text[i]), font);
        const int shade = fades ? CharacterShade(fades[i]) : wholeShade;
        if (g.kind != GlyphKind::None && shade >= 0) {
            const int blockTop = cells::kShadeBlockHeight * shade;
            const Rect source{g.left, blockTop + g.top, g.right, blockTop + g.bottom};
            // The numerals are shorter than the letters and sit 3 pixels lower.
            const int top = g.kind == GlyphKind::Symbol ? y + 3 : y;
            const Rect dest{pen + g.shift, top, pen + g.shift + (g.right - g.left),
                            top + (g.bottom - g.top)};
            BltKeyed(BackBuffer, dest, SheetB9, source);
        }
        pen += g.advance;
    }
}

} // namespace sirelle
