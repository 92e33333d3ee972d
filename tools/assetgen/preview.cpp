/*
 * Renders finished sheets into PNGs for checking by eye. WritePreviews saves every sheet on its
 * own, measures where each goes on a contact sheet, draws them there with cairo under outlines and
 * labels from Layout(), and ends by calling WritePickUpLegend. The legend is built pixel by pixel
 * in a Canvas instead, with sprites copied from B008 and text set in the glyphs of B009. Both
 * routes hand WriteRgbPng 32-bit pixels with red in bits 16 to 23, plus the row length in bytes. A
 * failed write makes the result false but does not stop the pictures after it.
 */
#include "preview.h"

#include "layout.h"

#include "game/kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace assetgen {

namespace {

constexpr int kGap = 40;
constexpr int kColumns = 3;

// Key pixels shown as a grey checkerboard, so transparent and opaque areas
// are told apart at a glance.
void DrawSheetWithKey(cairo_t* cr, const Sheet& sheet, int left, int top) {
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.Width(), sheet.Height());
    // Cairo requires a flush before its pixels are touched directly, and cairo_surface_mark_dirty
    // afterwards so that it notices the change.
    cairo_surface_flush(copy);
    auto* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < sheet.Height(); ++y) {
        // The stride is in bytes and may exceed width × 4, so the row is found in bytes before the
        // cast to 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < sheet.Width(); ++x) {
            const Rgb c = sheet.Get(x, y);
            if (c == sheet.Key()) {
                // Squares of 8 pixels: (7, 0) gives 0 + 0 and is light, (8, 0) gives 1 + 0 and is
                // dark, (8, 8) gives 2 and is light again.
                const bool light = ((x / 8) + (y / 8)) % 2 == 0;
                row[x] = light ? 0x9A9A9A : 0x7A7A7A;
            } else {
                row[x] = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
            }
        }
    }
    cairo_surface_mark_dirty(copy);
    cairo_set_source_surface(cr, copy, left, top);
    cairo_paint(cr);
    // Drops only this function's reference; cr keeps its own for as long as the surface is its
    // source.
    cairo_surface_destroy(copy);
}

// --- The pick-up legend --------------------------------------------------------------

// A picture in memory, written as PNG at the end.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * h, 0) {}
    void Set(int x, int y, Rgb c) {
        // Pixels off the canvas are dropped, so Blit and GameText may run over an edge without
        // writing outside px_.
        if (x >= 0 && y >= 0 && x < w_ && y < h_)
            px_[std::size_t(y) * w_ + x] = (std::uint32_t(c.r) << 16) | (c.g << 8) | c.b;
    }
    // Copies the non-key pixels of a sheet's box, each `scale` times over.
    void Blit(const Sheet& s, Box from, int x, int y, int scale = 1) {
        for (int j = 0; j < from.h; ++j)
            for (int i = 0; i < from.w; ++i) {
                // Skipping key pixels lets the background show through, and lets neighbouring
                // letters overlap without erasing each other.
                if (s.IsKey(from.x + i, from.y + j)) continue;
                const Rgb c = s.Get(from.x + i, from.y + j);
                for (int b = 0; b < scale; ++b)
                    for (int a = 0; a < scale; ++a) Set(x + i * scale + a, y + j * scale + b, c);
            }
    }
    bool WritePng(const std::string& path) const {
        return WriteRgbPng(path, reinterpret_cast<const unsigned char*>(px_.data()), w_ * 4, w_,
                           h_);
    }

  private:
    int w_, h_;
    // Row by row with no padding, each pixel 0x00RRGGBB; WritePng relies on this when it passes w_
    // * 4 as the row length.
    std::vector<std::uint32_t> px_;
};

// A mark's position here picks its cell after the 26 small letters: '-' is cell 26, '+' 27, '.'
// 28. The order must match the cells in B009.
constexpr std::string_view kMarkOrder = "-+.,:;<>()[]!?'\"";

// Text in the game's own bitmap font (shade 0 of B009), set with the game's
// own advances; returns the pen's end.
int GameText(Canvas& canvas, const Sheet& b009, int x, int y, std::string_view text, bool large) {
    const CellGroup& caps = Group(large ? "large capitals" : "small capitals");
    const CellGroup& digits = Group(large ? "large digits" : "small digits");
    const CellGroup& lower =
        Group(large ? "large small letters and marks" : "small small letters and marks");
    for (char c : text) {
        Box glyph{};
        // These defaults serve the space and any character without a glyph: the empty box draws
        // nothing and the pen moves on 12 or 7 pixels.
        int advance = large ? 12 : 7, shift = 0;
        if (c >= 'A' && c <= 'Z') {
            glyph = caps.CellAt(c - 'A', 0);
            // The advance is less than the cell's width, so cells overlap: a large capital 20 wide
            // moves the pen 18.
            advance = glyph.w - (large ? 2 : 3);
        } else if (c >= '0' && c <= '9') {
            glyph = digits.CellAt(c - '0', 0);
            advance = glyph.w;
        } else if (c >= 'a' && c <= 'z') {
            glyph = lower.CellAt(c - 'a', 0);
            advance = glyph.w - (large ? 1 : 3);
        } else if (const std::size_t m = kMarkOrder.find(c); m != std::string_view::npos) {
            glyph = lower.CellAt(26 + int(m), 0);
            if (c == '-') {
                advance = glyph.w + (large ? 6 : 5);
                // Moves only the drawn dash, not the pen; the wider advance above leaves room for
                // it on both sides.
                shift = 3;
            } else {
                advance = glyph.w - (large ? 0 : 1);
            }
        }
        if (glyph.w > 0) canvas.Blit(b009, glyph, x + shift, y);
        x += advance;
    }
    return x;
}

// The pointer leads into the caller's vector, so it holds only while that vector is unchanged;
// null when no sheet has the name.
const Sheet* FindSheet(const std::vector<Sheet>& sheets, std::string_view name) {
    for (const Sheet& s : sheets)
        if (s.Name() == name) return &s;
    return nullptr;
}

} // namespace

bool WritePickUpLegend(const std::vector<Sheet>& sheets, const std::string& path) {
    const Sheet* b008 = FindSheet(sheets, "B008");
    const Sheet* b009 = FindSheet(sheets, "B009");
    if (!b008 || !b009) return false;
    const CellGroup& pickUps = Group("pick-up");
    // Two columns of 11 rows make room for 22 pick-ups on a canvas of 1060 × 1142.
    constexpr int kScale = sirelle::kLegendScale, kRowH = 96, kColW = 520, kTop = 70, kRows = 11;
    Canvas canvas(2 * kColW + 20, kTop + kRows * kRowH + 16);
    // Open water behind, darker towards the bottom.
    for (int y = 0; y < kTop + kRows * kRowH + 16; ++y)
        for (int x = 0; x < 2 * kColW + 20; ++x)
            canvas.Set(x, y,
                       Mix(Rgb{26, 84, 146}, Rgb{8, 30, 66}, double(y) / (kTop + kRows * kRowH)));
    GameText(canvas, *b009, 24, 14, "Pick-ups", true);
    GameText(canvas, *b009, 250, 22, "green helps, red harms: catch them or let them go", false);
    for (int k = 0; k < pickUps.cols; ++k) {
        // Fills the first column downwards, then the second: k = 13 gives column 1, row 2, so x =
        // 536 and y = 262.
        const int x = 16 + (k / kRows) * kColW, y = kTop + (k % kRows) * kRowH;
        canvas.Blit(*b008, pickUps.CellAt(k, 0), x, y + sirelle::kLegendSpriteTop, kScale);
        const int tx = x + sirelle::kLegendTextLeft;
        // The same k picks the sprite and the text, so kPickups must follow the order of the
        // "pick-up" cells and have an entry for each.
        GameText(canvas, *b009, tx, y + sirelle::kLegendNameTop,
                 sirelle::kPickups[std::size_t(k)].name, false);
        GameText(canvas, *b009, tx, y + sirelle::kLegendEffectTop,
                 sirelle::kPickups[std::size_t(k)].effect, false);
    }
    return canvas.WritePng(path);
}

namespace {} // namespace

bool WritePreviews(const std::vector<Sheet>& sheets, const std::string& dir) {
    bool ok = true;
    // The write stands left of && so that it still runs after an earlier sheet has failed.
    for (const Sheet& s : sheets) ok = s.WritePng(dir + "/" + s.Name() + ".png") && ok;

    // The contact sheet: the sheets in rows of three, each cell outlined.
    int width = kGap, height = kGap, rowHeight = 0, col = 0;
    // Corners are worked out before drawing because the surface needs its full size when it is
    // created.
    std::vector<std::pair<int, int>> corners;
    int x = kGap, y = kGap;
    for (const Sheet& s : sheets) {
        corners.emplace_back(x, y);
        rowHeight = std::max(rowHeight, s.Height());
        x += s.Width() + kGap;
        // x already includes the gap after the sheet, so the widest row brings its own right
        // margin.
        width = std::max(width, x);
        if (++col == kColumns) {
            col = 0;
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
    }
    // Adds a last row that the loop left unfilled; after a full row rowHeight is 0.
    height = y + rowHeight + kGap;

    cairo_surface_t* contact = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(contact);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const Sheet& s = sheets[i];
        const auto [left, top] = corners[i];
        DrawSheetWithKey(cr, s, left, top);
        SetFont(cr, Face::SansBold, 22);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_move_to(cr, left, top - 10);
        cairo_show_text(cr, s.Name().c_str());

        int hue = 0;
        for (const CellGroup& g : Layout()) {
            if (g.sheet != s.Name()) continue;
            const double colours[4][3] = {{1, 0.2, 0.9}, {0.1, 1, 1}, {1, 1, 0.1}, {0.3, 1, 0.3}};
            // Colours restart with every sheet and repeat from its fifth group on.
            const double* c = colours[hue++ % 4];
            cairo_set_source_rgb(cr, c[0], c[1], c[2]);
            cairo_set_line_width(cr, 1);
            if (g.alias) {
                const double dash[] = {3, 3};
                cairo_set_dash(cr, dash, 2, 0);
            }
            for (int r = 0; r < g.rows; ++r)
                for (int k = 0; k < g.cols; ++k) {
                    const Box b = g.CellAt(k, r);
                    // Half-pixel offsets centre the 1-pixel line on whole pixels, keeping it sharp
                    // and inside the cell: a box 10 wide at 0 is stroked at 0.5 and 9.5, covering
                    // columns 0 and 9.
                    cairo_rectangle(cr, left + b.x + 0.5, top + b.y + 0.5, b.w - 1, b.h - 1);
                    cairo_stroke(cr);
                }
            // Back to solid lines, or the dashes of an alias would carry over to the next group.
            cairo_set_dash(cr, nullptr, 0, 0);
            const Box first = g.CellAt(0, 0);
            SetFont(cr, Face::Sans, 10);
            // The label on a dark strip so it reads over any art.
            cairo_text_extents_t ext;
            // Measured after SetFont, since the extents depend on the current font; the strip is
            // the text's advance plus 4 pixels.
            cairo_text_extents(cr, g.name.c_str(), &ext);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
            cairo_rectangle(cr, left + first.x + 1, top + first.y + 1, ext.x_advance + 4, 12);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, c[0], c[1], c[2]);
            cairo_move_to(cr, left + first.x + 3, top + first.y + 10);
            cairo_show_text(cr, g.name.c_str());
        }
    }
    cairo_destroy(cr);
    // Finishes any pending drawing before the raw pixels are read.
    cairo_surface_flush(contact);
    ok = WriteRgbPng(dir + "/contact-sheet.png", cairo_image_surface_get_data(contact),
                     cairo_image_surface_get_stride(contact), width, height) &&
         ok;
    cairo_surface_destroy(contact);
    return WritePickUpLegend(sheets, dir + "/pickups.png") && ok;
}

} // namespace assetgen
