#include "preview.h"

#include "layout.h"

#include <algorithm>

namespace assetgen {

namespace {

constexpr int kGap = 40;
constexpr int kColumns = 3;

// Key pixels shown as a grey checkerboard, so transparent and opaque areas
// are told apart at a glance.
void DrawSheetWithKey(cairo_t* cr, const Sheet& sheet, int left, int top) {
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.Width(), sheet.Height());
    cairo_surface_flush(copy);
    auto* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < sheet.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < sheet.Width(); ++x) {
            const Rgb c = sheet.Get(x, y);
            if (c == sheet.Key()) {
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
    cairo_surface_destroy(copy);
}

} // namespace

bool WritePreviews(const std::vector<Sheet>& sheets, const std::string& dir) {
    bool ok = true;
    for (const Sheet& s : sheets) ok = s.WritePng(dir + "/" + s.Name() + ".png") && ok;

    // The contact sheet: the sheets in rows of three, each cell outlined.
    int width = kGap, height = kGap, rowHeight = 0, col = 0;
    std::vector<std::pair<int, int>> corners;
    int x = kGap, y = kGap;
    for (const Sheet& s : sheets) {
        corners.emplace_back(x, y);
        rowHeight = std::max(rowHeight, s.Height());
        x += s.Width() + kGap;
        width = std::max(width, x);
        if (++col == kColumns) {
            col = 0;
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
    }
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
                    cairo_rectangle(cr, left + b.x + 0.5, top + b.y + 0.5, b.w - 1, b.h - 1);
                    cairo_stroke(cr);
                }
            cairo_set_dash(cr, nullptr, 0, 0);
            const Box first = g.CellAt(0, 0);
            SetFont(cr, Face::Sans, 10);
            // The label on a dark strip so it reads over any art.
            cairo_text_extents_t ext;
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
    ok = cairo_surface_write_to_png(contact, (dir + "/contact-sheet.png").c_str()) ==
             CAIRO_STATUS_SUCCESS &&
         ok;
    cairo_surface_destroy(contact);
    return ok;
}

} // namespace assetgen
