#include "gfx/font.h"

#include "gfx/display.h"
#include "gfx/surface.h"

#include <cstring>

namespace sirelle {

namespace {

constexpr int kShadeBlockHeight = 150;
constexpr char kMarks[] = "-+.,:;<>()[]!?'\"";
constexpr int kMarkCount = 16;
static_assert(sizeof kMarks - 1 == kMarkCount);

// Left edges of the glyphs in each row; glyph k spans edge k to edge k + 1.
constexpr int kLargeCapitals[27] = {0,   30,  58,  87,  118, 146, 173, 204, 237,
                                    253, 277, 307, 333, 370, 403, 433, 460, 491,
                                    520, 544, 572, 602, 631, 669, 696, 727, 751};
constexpr int kLargeSmallLetters[43] = {
    0,   22,  45,  64,  86,  105, 123, 145, 169, 183, 196, 220, 235, 270, 294, 315,
    338, 361, 380, 398, 415, 440, 462, 493, 515, 538,                               // a..z
    557, 572, 596, 608, 621, 634, 646, 671, 695, 711, 726, 740, 755, 767, 788, 796, // marks
    813};
constexpr int kSmallCapitals[27] = {0,   21,  42,  62,  84,  105, 126, 147, 171,
                                    184, 201, 223, 243, 269, 293, 315, 335, 356,
                                    378, 396, 415, 438, 460, 486, 507, 528, 547};
constexpr int kSmallSmallLetters[43] = {
    0,   16,  34,  48,  66,  80,  94,  110, 126, 136, 148, 166, 178, 203, 221, 237,
    254, 270, 286, 299, 313, 331, 347, 370, 386, 403,                               // a..z
    417, 428, 447, 456, 468, 477, 488, 506, 524, 535, 547, 559, 571, 580, 595, 604, // marks
    617};
// The roman numerals I..X for the character codes 1..10 (large font only).
constexpr int kSymbolLeft[10] = {626, 641, 666, 701, 737, 765, 800, 844, 897, 933};
constexpr int kSymbolRight[10] = {642, 667, 702, 738, 766, 801, 845, 898, 934, 961};
constexpr int kSymbolTop = 120;
constexpr int kSymbolBottom = 147;

struct FontMetrics {
    int height;
    int capitalsRow; // within a shade block
    int smallRow;
    const int* capitals;     // 27 edges
    const int* smallLetters; // 43 edges
    int digitLeft;
    int digitWidth;
    int capitalTrim; // advance = width - trim
    int smallTrim;
    int dashExtra;
    int markTrim;
    int otherAdvance;
};

constexpr FontMetrics kFonts[2] = {
    {40, 0, 40, kLargeCapitals, kLargeSmallLetters, 751, 21, 2, 1, 6, 0, 12},
    {30, 88, 118, kSmallCapitals, kSmallSmallLetters, 547, 16, 3, 3, 5, 1, 7},
};

enum class GlyphKind { None, Capital, Digit, Small, Dash, Mark, Symbol };

struct Glyph {
    GlyphKind kind = GlyphKind::None;
    int left = 0, right = 0; // x span in the sheet
    int top = 0, bottom = 0; // y span within a shade block
    int advance = 0;
    int shift = 0; // drawn this far right of the pen
};

Glyph FindGlyph(unsigned char c, int font) {
    const FontMetrics& m = kFonts[font];
    Glyph g;
    g.advance = m.otherAdvance;
    if (c >= 'A' && c <= 'Z') {
        g.kind = GlyphKind::Capital;
        g.left = m.capitals[c - 'A'];
        g.right = m.capitals[c - 'A' + 1];
        g.advance = g.right - g.left - m.capitalTrim;
    } else if (c >= '0' && c <= '9') {
        g.kind = GlyphKind::Digit;
        g.left = m.digitLeft + m.digitWidth * (c - '0');
        g.right = g.left + m.digitWidth;
        g.advance = m.digitWidth;
    } else if (c >= 'a' && c <= 'z') {
        g.kind = GlyphKind::Small;
        g.left = m.smallLetters[c - 'a'];
        g.right = m.smallLetters[c - 'a' + 1];
        g.advance = g.right - g.left - m.smallTrim;
    } else if (const char* mark = c ? std::strchr(kMarks, c) : nullptr) {
        const int k = 26 + int(mark - kMarks);
        g.left = m.smallLetters[k];
        g.right = m.smallLetters[k + 1];
        if (c == '-') {
            g.kind = GlyphKind::Dash;
            g.advance = g.right - g.left + m.dashExtra;
            g.shift = 3;
        } else {
            g.kind = GlyphKind::Mark;
            g.advance = g.right - g.left - m.markTrim;
        }
    } else if (font == kFontLarge && c >= 1 && c <= 10) {
        g.kind = GlyphKind::Symbol;
        g.left = kSymbolLeft[c - 1];
        g.right = kSymbolRight[c - 1];
        g.top = kSymbolTop;
        g.bottom = kSymbolBottom;
        g.advance = g.right - g.left;
        return g;
    } else {
        return g;
    }
    const bool capitalsRow = g.kind == GlyphKind::Capital || g.kind == GlyphKind::Digit;
    g.top = capitalsRow ? m.capitalsRow : m.smallRow;
    g.bottom = g.top + m.height;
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
            const int blockTop = kShadeBlockHeight * shade;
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
