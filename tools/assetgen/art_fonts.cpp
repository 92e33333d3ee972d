// B009: the game's two bitmap fonts in their four fade shades, the little
// score pop-up digits and the letters that fall on coins for name entry.
//
// Every glyph is set from a DejaVu face into its own cell: squeezed
// sideways if it would not fit (or widened a touch to fill a roomy cell),
// centred between key columns on each side, and standing on one baseline
// per font, since the game draws both rows of a font from the same top.
// A text fades in and out by stepping through the shade blocks, and keyed
// blits have no alpha, so the fainter shades lose their dark rim, thin out
// and sink in colour toward the water instead of toward white.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace assetgen {

namespace {

constexpr int kShadeCount = 4;

// DejaVu's capitals stand this high per unit of font size.
constexpr double kCapRatio = 0.729;

// The water a fading text sinks into (a mid blue of the plasma and the
// title's background).
constexpr Rgb kFadeWater{30, 70, 130};

// The sixteen marks after z, in the order the game keeps them.
constexpr const char* kMarks[16] = {"-", "+", ".", ",", ":", ";", "<", ">",
                                    "(", ")", "[", "]", "!", "?", "'", "\""};

// How one font is set.
struct FontLook {
    Face face;
    double capHeight; // pixels from baseline to the top of the capitals
    double baseline;  // from the top of the glyph row
    double rim;       // width of the dark outline stroke (half lies outside)
    double margin;    // key columns left free at each side of a cell
    Rgb top, bottom;  // the fill, from cap height down to the baseline
    Rgb rimColour;
    double shadow;  // offset of the soft drop shadow (0: none)
    double stretch; // how far a narrow glyph may widen toward its cell
};

// The large font: warm white melting into pale gold, a navy rim and a drop
// shadow; it sets titles like "Level IV-3" and "Great score!".
const FontLook kLarge{Face::SerifBold, 25.0,           29.0,         3.0, 1.0,
                      {255, 253, 238}, {255, 208, 92}, {12, 26, 58}, 1.0, 1.12};
// The small font: near white with a hint of gold, a thinner rim. Its
// digits stand in rows 3..22 of the row so the score panel can crop them.
const FontLook kSmall{Face::SansBold,  17.6,         21.6, 2.2, 1.0, {255, 255, 246},
                      {255, 226, 150}, {12, 26, 58}, 0.0,  1.0};

// What each fade step keeps of the look.
struct ShadeLook {
    double sink;     // how far fill and rim mix toward the water
    double rimScale; // 0 drops the rim
    double erode;    // pixels shaved off every stroke
    bool shadow;
    bool stipple; // a sparse sprinkle of holes for the last step
};

constexpr ShadeLook kShades[kShadeCount] = {
    {0.00, 1.00, 0.00, true, false},
    {0.30, 0.70, 0.00, false, false},
    {0.52, 0.00, 0.00, false, false},
    {0.70, 0.00, 0.30, false, true},
};

// One glyph to set: its text (plain ASCII), the look and the fade step.
struct GlyphJob {
    std::string text;
    const FontLook* look = nullptr;
    double capHeight = 0; // overrides the look's when set (the numerals)
    double baseline = 0;  // within the cell
    double tracking = 0;  // extra pixels between the letters of a numeral
    int shade = 0;
    int clipTop = -1, clipBottom = -1; // rows of the cell the ink must keep to
};

// Adds the text's outline to the path, letter by letter with `tracking`
// pixels between them, its pen starting at the origin.
void TextPath(cairo_t* cr, const std::string& text, double tracking) {
    double pen = 0;
    for (char c : text) {
        const char letter[2] = {c, 0};
        cairo_move_to(cr, pen, 0);
        cairo_text_path(cr, letter);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, letter, &ext);
        pen += ext.x_advance + tracking;
    }
}

// Builds the glyph's outline path in cell coordinates, horizontally centred
// between the margins and squeezed (or widened a little) to fill them; `dx`,
// `dy` shift it (the shadow).
void GlyphPath(cairo_t* cr, const GlyphJob& job, double cellW, double dx, double dy) {
    const FontLook& look = *job.look;
    const double cap = job.capHeight > 0 ? job.capHeight : look.capHeight;
    SetFont(cr, look.face, cap / kCapRatio);
    // Measure the ink first.
    cairo_new_path(cr);
    TextPath(cr, job.text, job.tracking);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    const double inkW = x1 - x0;
    const double spare = look.rim + look.shadow; // ink beyond the glyph's own
    const double room = cellW - 2 * look.margin - spare;
    const double squeeze = std::min(room / inkW, look.stretch);
    const double inkLeft = look.margin + (room - inkW * squeeze) / 2 + look.rim / 2;
    cairo_save(cr);
    cairo_translate(cr, inkLeft - x0 * squeeze + dx, job.baseline + dy);
    cairo_scale(cr, squeeze, 1.0);
    TextPath(cr, job.text, job.tracking);
    cairo_restore(cr);
}

// Punches a sparse, even sprinkle of holes into what is drawn so far.
void Stipple(cairo_t* cr, int w, int h, int originX, int originY) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x + originX, sy = y + originY;
            if ((sx + 3 * sy) % 8 == 0) cairo_rectangle(cr, x, y, 1, 1);
        }
    cairo_fill(cr);
    cairo_restore(cr);
}

void SetGlyph(Sheet& sheet, Box cell, const GlyphJob& job) {
    const FontLook& look = *job.look;
    const ShadeLook& shade = kShades[job.shade];
    const Rgb top = Mix(look.top, kFadeWater, shade.sink);
    const Rgb bottom = Mix(look.bottom, kFadeWater, shade.sink);
    const Rgb rimColour = Mix(look.rimColour, kFadeWater, shade.sink * 0.6);
    const double rim = look.rim * shade.rimScale;
    const double cap = job.capHeight > 0 ? job.capHeight : look.capHeight;

    SpriteStyle style;
    style.edge = rim > 0 ? Mix(rimColour, palette::kDeepWater, 0.4)
                         : Mix(kFadeWater, palette::kDeepWater, 0.35);

    sheet.Sprite(
        cell,
        [&](cairo_t* cr) {
            if (job.clipTop >= 0) {
                cairo_rectangle(cr, 0, job.clipTop, cell.w, job.clipBottom - job.clipTop);
                cairo_clip(cr);
            }
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (shade.shadow && look.shadow > 0) {
                GlyphPath(cr, job, cell.w, look.shadow, look.shadow);
                SetColour(cr, Mix(look.rimColour, palette::kDeepWater, 0.5));
                cairo_set_line_width(cr, rim);
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
            }
            GlyphPath(cr, job, cell.w, 0, 0);
            if (rim > 0) {
                SetColour(cr, rimColour);
                cairo_set_line_width(cr, rim);
                cairo_stroke_preserve(cr);
            }
            cairo_pattern_t* fill = VerticalGradient(job.baseline - cap, top, job.baseline, bottom);
            cairo_set_source(cr, fill);
            if (shade.erode > 0) {
                cairo_fill_preserve(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
                cairo_set_source_rgba(cr, 0, 0, 0, 1);
                cairo_set_line_width(cr, 2 * shade.erode);
                cairo_stroke(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            } else {
                cairo_fill(cr);
            }
            cairo_pattern_destroy(fill);
            if (shade.stipple) Stipple(cr, cell.w, cell.h, cell.x, cell.y);
        },
        style);
}

// One row of the fonts in all four shade blocks: the glyph for column k is
// `text(k)`.
template <typename TextOf>
void SetRow(Sheet& sheet, const char* group, const FontLook& look, TextOf text, int clipTop = -1,
            int clipBottom = -1) {
    const CellGroup& g = Group(group);
    for (int shade = 0; shade < kShadeCount; ++shade)
        for (int k = 0; k < g.cols; ++k) {
            GlyphJob job;
            job.text = text(k);
            job.look = &look;
            job.baseline = look.baseline;
            job.shade = shade;
            job.clipTop = clipTop;
            job.clipBottom = clipBottom;
            SetGlyph(sheet, g.CellAt(k, shade), job);
        }
}

std::string Letter(char first, int k) {
    return std::string(1, char(first + k));
}

std::string LetterOrMark(int k) {
    return k < 26 ? Letter('a', k) : kMarks[k - 26];
}

void DrawFontRows(Sheet& sheet) {
    SetRow(sheet, "large capitals", kLarge, [](int k) { return Letter('A', k); });
    SetRow(sheet, "large digits", kLarge, [](int k) { return Letter('0', k); });
    SetRow(sheet, "large small letters and marks", kLarge, LetterOrMark);
    SetRow(sheet, "small capitals", kSmall, [](int k) { return Letter('A', k); });
    // The score panel crops the digits to rows 3..22: keep them there.
    SetRow(
        sheet, "small digits", kSmall, [](int k) { return Letter('0', k); }, 3, 23);
    SetRow(sheet, "small small letters and marks", kSmall, LetterOrMark);
}

// The roman numerals I..X for level names, as tall as the capitals beside
// them (the cell's 27 rows leave room for no more than the rim above). The
// game draws them 3 pixels lower, so their baseline sits 3 pixels higher in
// the cell than the text's (one more for the rim).
void DrawNumerals(Sheet& sheet) {
    static const char* const kNumerals[10] = {"I",  "II",  "III",  "IV", "V",
                                              "VI", "VII", "VIII", "IX", "X"};
    // Neighbours share a column, so both keep it as the key: a margin of at
    // least one column on each side.
    static const FontLook kNumeralLook = [] {
        FontLook l = kLarge;
        l.margin = 1.5;
        return l;
    }();
    for (int k = 0; k < 10; ++k) {
        const CellGroup& g = Group("numeral " + std::to_string(k + 1));
        for (int shade = 0; shade < kShadeCount; ++shade) {
            GlyphJob job;
            job.text = kNumerals[k];
            job.look = &kNumeralLook;
            job.capHeight = 23.5;
            job.tracking = 1.5;
            job.baseline = kLarge.baseline - 3 - 1;
            job.shade = shade;
            SetGlyph(sheet, g.CellAt(0, shade), job);
        }
    }
}

// The score pop-ups that rise from caught coins: row 0 gold for points
// won, row 1 coral for points lost (no minus sign: the colour tells).
void DrawPopupDigits(Sheet& sheet) {
    struct PopupLook {
        Rgb top, bottom, rim;
    };
    static const PopupLook kRows[2] = {
        {{255, 250, 196}, {255, 196, 40}, {70, 36, 8}},
        {{255, 196, 184}, {240, 72, 72}, {72, 10, 22}},
    };
    for (int row = 0; row < 2; ++row) {
        const PopupLook& pop = kRows[row];
        const FontLook look{Face::SansBold, 9.0,        11.0,    1.7, 0.8,
                            pop.top,        pop.bottom, pop.rim, 0.0, 1.0};
        for (int d = 0; d < 10; ++d) {
            GlyphJob job;
            job.text = Letter('0', d);
            job.look = &look;
            job.baseline = look.baseline;
            SetGlyph(sheet, Cell("popup digits", d, row), job);
        }
    }
}

// The name-entry letters ride on falling gold coins, so they must read on
// gold and on water alike: navy ink inside a pale cream rim.
constexpr Rgb kNameRim{255, 247, 222};
constexpr double kNameRimWidth = 2.8;

void DrawNameLetter(Sheet& sheet, Box cell, const std::string& text) {
    SpriteStyle style;
    style.edge = palette::kInk;
    sheet.Sprite(
        cell,
        [&](cairo_t* cr) {
            SetFont(cr, Face::SansBold, 15.0 / kCapRatio);
            cairo_text_extents_t ext;
            cairo_text_extents(cr, text.c_str(), &ext);
            const double room = cell.w - 2.0 - kNameRimWidth;
            const double squeeze = std::min(1.0, room / ext.width);
            cairo_translate(cr, cell.w / 2.0 - (ext.x_bearing + ext.width / 2) * squeeze,
                            cell.h / 2.0 - (ext.y_bearing + ext.height / 2));
            cairo_scale(cr, squeeze, 1.0);
            cairo_move_to(cr, 0, 0);
            cairo_text_path(cr, text.c_str());
            cairo_identity_matrix(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetColour(cr, kNameRim);
            cairo_set_line_width(cr, kNameRimWidth);
            cairo_stroke_preserve(cr);
            SetColour(cr, palette::kInk);
            cairo_fill(cr);
        },
        style);
}

// The four command glyphs wear their own colours so they never pass for a
// letter: a red cross clears the name, a blue open box is a space, a green
// tick finishes, a violet back-arrow rubs out the last letter.
void DrawNameCommand(Sheet& sheet, const char* group, Rgb ink,
                     const std::function<void(cairo_t*)>& shape, bool filled,
                     const std::function<void(cairo_t*)>& detail = {}) {
    const Box cell = Cell(group);
    SpriteStyle style;
    style.edge = Mix(ink, palette::kInk, 0.6);
    sheet.Sprite(
        cell,
        [&](cairo_t* cr) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            shape(cr);
            SetColour(cr, kNameRim);
            cairo_set_line_width(cr, filled ? kNameRimWidth : 4.0 + kNameRimWidth);
            cairo_stroke_preserve(cr);
            SetColour(cr, ink);
            if (filled) {
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, 4.0);
                cairo_stroke(cr);
            }
            if (detail) detail(cr);
        },
        style);
}

void DrawNameGlyphs(Sheet& sheet) {
    for (int k = 0; k < 26; ++k) {
        DrawNameLetter(sheet, Cell("name glyph capitals", k), Letter('A', k));
        DrawNameLetter(sheet, Cell("name glyph small letters", k), Letter('a', k));
    }
    DrawNameCommand(
        sheet, "name glyph clear", {214, 44, 60},
        [](cairo_t* cr) {
            cairo_move_to(cr, 8, 8);
            cairo_line_to(cr, 18, 18);
            cairo_move_to(cr, 18, 8);
            cairo_line_to(cr, 8, 18);
        },
        false);
    DrawNameCommand(
        sheet, "name glyph blank", {26, 96, 196},
        [](cairo_t* cr) {
            cairo_move_to(cr, 6.5, 11);
            cairo_line_to(cr, 6.5, 17.5);
            cairo_line_to(cr, 19.5, 17.5);
            cairo_line_to(cr, 19.5, 11);
        },
        false);
    DrawNameCommand(
        sheet, "name glyph done", {30, 150, 70},
        [](cairo_t* cr) {
            cairo_move_to(cr, 7, 13.5);
            cairo_line_to(cr, 11, 17.5);
            cairo_line_to(cr, 19, 8);
        },
        false);
    DrawNameCommand(
        sheet, "name glyph rub out", {128, 62, 190},
        [](cairo_t* cr) {
            cairo_move_to(cr, 4.5, 13);
            cairo_line_to(cr, 10, 7);
            cairo_line_to(cr, 21.5, 7);
            cairo_line_to(cr, 21.5, 19);
            cairo_line_to(cr, 10, 19);
            cairo_close_path(cr);
        },
        true,
        [](cairo_t* cr) { // a small cream cross inside the back-arrow
            SetColour(cr, kNameRim);
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, 13, 10.5);
            cairo_line_to(cr, 18, 15.5);
            cairo_move_to(cr, 18, 10.5);
            cairo_line_to(cr, 13, 15.5);
            cairo_stroke(cr);
        });
}

} // namespace

void DrawFonts(Sheet& b009) {
    DrawFontRows(b009);
    DrawNumerals(b009);
    DrawPopupDigits(b009);
    DrawNameGlyphs(b009);
}

} // namespace assetgen
