/*
 * Draws pictures with cairo and encodes them as BMP or PNG. A sheet owns one RGB24 surface that
 * starts filled with its key colour and is changed both through cairo contexts and by direct
 * writes to its memory, so Sprite, Paint and CopyFrom flush cairo before touching pixels and mark
 * the surface dirty afterwards. Sprite and Paint move drawn pixels off the key, which leaves the
 * key to mean uncovered. The free functions serve the drawing callbacks with cached typefaces,
 * path and gradient helpers and a repeatable random source.
 */
#include "canvas.h"

#include <zlib.h>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace assetgen {

namespace {

// An RGB24 pixel is a native-endian 32-bit word with red in bits 16 to 23, so {10, 38, 76} packs
// to 0x0A264C. The top byte is unused and stays zero.
std::uint32_t Pack(Rgb c) {
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}
Rgb Unpack(std::uint32_t v) {
    return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// Low byte first whatever the machine's byte order, as BMP fields require; PutU32 sends its low
// half first, so 54 becomes 36 00 00 00 in hex.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

} // namespace

Sheet::Sheet(std::string name, int width, int height, Rgb key)
    : name_(std::move(name)), width_(width), height_(height), key_(key) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports failure through the surface's status, not a null pointer. The message uses
    // name_ because the parameter has already been moved from.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create the sheet " + name_);
    cairo_t* cr = cairo_create(surface_);
    SetColour(cr, key);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixel pointer is taken and read directly.
    cairo_surface_flush(surface_);
    pixels_ = cairo_image_surface_get_data(surface_);
    stride_ = cairo_image_surface_get_stride(surface_);
}

Sheet::~Sheet() {
    if (surface_) cairo_surface_destroy(surface_);
}

// Ownership of the surface passes over, and the null left behind keeps the other destructor from
// destroying it. The pixel pointer stays valid because the surface itself does not move.
Sheet::Sheet(Sheet&& other) noexcept
    : name_(std::move(other.name_)), width_(other.width_), height_(other.height_), key_(other.key_),
      surface_(std::exchange(other.surface_, nullptr)),
      pixels_(std::exchange(other.pixels_, nullptr)), stride_(other.stride_) {}

// Only the key is altered: (255, 0, 255) becomes (254, 0, 255), and (0, 0, 0) becomes (1, 0, 0).
// Raising red cannot overflow, since that branch is reached only when red is below 255.
Rgb Sheet::OffKey(Rgb c) const {
    if (c != key_) return c;
    // The nearest colour that is not the key: one step darker in the
    // strongest channel.
    if (c.r == 255)
        --c.r;
    else if (c.g == 255)
        --c.g;
    else if (c.b == 255)
        --c.b;
    else
        ++c.r;
    return c;
}

// Coordinates are not checked here or in Set, so callers must stay inside the sheet. The stride
// counts bytes, so the row is found on the byte pointer before the cast to 32-bit pixels.
Rgb Sheet::Get(int x, int y) const {
    const auto* row = pixels_ + std::ptrdiff_t(y) * stride_;
    return Unpack(reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF);
}

void Sheet::Set(int x, int y, Rgb colour) {
    auto* row = pixels_ + std::ptrdiff_t(y) * stride_;
    reinterpret_cast<std::uint32_t*>(row)[x] = Pack(colour);
}

void Sheet::Sprite(Box cell, const DrawFn& draw, const SpriteStyle& style) {
    // The pixel loop below writes through the unchecked Set, so a cell that sticks out has to be
    // refused before anything is drawn.
    if (cell.x < 0 || cell.y < 0 || cell.Right() > width_ || cell.Bottom() > height_)
        throw std::runtime_error("a sprite cell lies outside the sheet " + name_);
    // A new ARGB32 surface is fully transparent, so after drawing, its alpha tells how far each
    // pixel was covered.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell.w, cell.h);
    cairo_t* cr = cairo_create(layer);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(layer);
    cairo_surface_flush(surface_);

    // The default of 0.5 gives 127.5, which rounds to 128: alpha 127 leaves the sheet's pixel
    // alone and 128 makes it opaque.
    const int threshold = int(std::lround(style.solid * 255));
    const auto* data = cairo_image_surface_get_data(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    for (int y = 0; y < cell.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < cell.w; ++x) {
            const std::uint32_t p = row[x];
            const int a = int(p >> 24);
            // The test for zero matters when style.solid is 0; without it, untouched pixels would
            // be filled with the edge colour.
            if (a == 0 || a < threshold) continue;
            // Premultiplied colour laid over the edge colour.
            auto over = [&](int premultiplied, int edge) {
                // Cairo has already multiplied the colour by alpha, so only the edge is weighted,
                // with 127 added for rounding. Half-covered white over an edge of 10 gives 128 +
                // (10 * 127 + 127) / 255 = 133.
                return std::uint8_t(std::min(255, premultiplied + (edge * (255 - a) + 127) / 255));
            };
            const Rgb c{over(int((p >> 16) & 0xFF), style.edge.r),
                        over(int((p >> 8) & 0xFF), style.edge.g),
                        over(int(p & 0xFF), style.edge.b)};
            // Art that happens to match the key would otherwise turn into a hole in the sprite.
            Set(cell.x + x, cell.y + y, OffKey(c));
        }
    }
    cairo_surface_mark_dirty(surface_);
    cairo_surface_destroy(layer);
}

// The clip is set in sheet coordinates before the origin moves to the area's corner, so the
// callback draws from (0, 0) and cannot spill outside. Key pixels that it leaves untouched inside
// the area are nudged too.
void Sheet::Paint(Box area, const DrawFn& draw) {
    cairo_t* cr = cairo_create(surface_);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    cairo_clip(cr);
    cairo_translate(cr, area.x, area.y);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    // Cairo tolerates an area that overhangs the sheet, but Get and Set do not, so the scan is cut
    // to the sheet's bounds.
    const int x1 = std::min(area.Right(), width_), y1 = std::min(area.Bottom(), height_);
    for (int y = std::max(area.y, 0); y < y1; ++y)
        for (int x = std::max(area.x, 0); x < x1; ++x)
            if (IsKey(x, y)) Set(x, y, OffKey(key_));
    cairo_surface_mark_dirty(surface_);
}

// All pixels are read into a buffer before the first is written, so overlapping areas of one sheet
// copy correctly. Key pixels are copied as the key, not nudged, and both rectangles must lie
// inside their sheets.
void Sheet::CopyFrom(const Sheet& source, Box from, int toX, int toY) {
    cairo_surface_flush(surface_);
    std::vector<Rgb> pixels;
    pixels.reserve(std::size_t(from.w) * from.h);
    for (int y = 0; y < from.h; ++y)
        for (int x = 0; x < from.w; ++x) pixels.push_back(source.Get(from.x + x, from.y + y));
    for (int y = 0; y < from.h; ++y)
        for (int x = 0; x < from.w; ++x) Set(toX + x, toY + y, pixels[std::size_t(y) * from.w + x]);
    cairo_surface_mark_dirty(surface_);
}

std::vector<std::uint8_t> Sheet::Bmp() const {
    cairo_surface_flush(surface_);
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const std::uint32_t rowBytes = (std::uint32_t(width_) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * std::uint32_t(height_);
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + imageBytes); // file size
    PutU32(out, 0);               // reserved
    PutU32(out, 54);              // offset of the pixels
    PutU32(out, 40);              // info header size
    PutU32(out, std::uint32_t(width_));
    PutU32(out, std::uint32_t(height_)); // positive: bottom-up rows
    PutU16(out, 1);                      // planes
    PutU16(out, 24);                     // bits per pixel
    PutU32(out, 0);                      // no compression
    PutU32(out, imageBytes);
    PutU32(out, 2835); // 72 dots per inch
    PutU32(out, 2835);
    // The last two header fields count palette colours, and a 24-bit image has no palette.
    PutU32(out, 0);
    PutU32(out, 0);
    // A positive height in the header means the bottom row comes first, and each pixel is stored
    // blue, green, red.
    for (int y = height_ - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width_; ++x) {
            const Rgb c = Get(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        // Fills the row up to rowBytes with zeros, which keeps the data in step with the sizes
        // already written in the header.
        out.resize(start + rowBytes, 0);
    }
    return out;
}

bool WriteRgbPng(const std::string& path, const unsigned char* rows, int stride, int width,
                 int height) {
    // The image data: each row a filter byte (none) and its RGB triples.
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(height) * (std::size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            raw.push_back(std::uint8_t(row[x] >> 16));
            raw.push_back(std::uint8_t(row[x] >> 8));
            raw.push_back(std::uint8_t(row[x]));
        }
    }
    // packedSize goes into compress2 as the buffer's capacity and comes back as the length used,
    // hence the resize afterwards. Level 1 is zlib's fastest compression.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 1) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto putBig = [&file](std::uint32_t v) {
        for (int i = 3; i >= 0; --i) file.push_back(std::uint8_t(v >> (8 * i)));
    };
    // A PNG chunk is its data length, a four-letter type, the data and a CRC. The CRC covers type
    // and data but not the length, so start is taken after the length is written.
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        putBig(std::uint32_t(data.size()));
        const std::size_t start = file.size();
        file.insert(file.end(), type, type + 4);
        file.insert(file.end(), data.begin(), data.end());
        putBig(std::uint32_t(crc32(0, file.data() + start, uInt(file.size() - start))));
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {std::uint32_t(width), std::uint32_t(height)})
        for (int i = 3; i >= 0; --i) header.push_back(std::uint8_t(v >> (8 * i)));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // The file is closed even after a short write, and a failing close also counts, since buffered
    // bytes may only reach the disk then.
    return std::fclose(f) == 0 && ok;
}

bool Sheet::WritePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return WriteRgbPng(path, pixels_, stride_, width_, height_);
}

// ---------------------------------------------------------------------------
// Typefaces

namespace {

const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";

// A null entry means not loaded yet. The faces are shared by all callers and kept until the
// process ends.
struct LoadedFaces {
    FT_Library library = nullptr;
    cairo_font_face_t* faces[4] = {};
};

LoadedFaces& Faces() {
    static LoadedFaces loaded;
    return loaded;
}

// Cairo identifies user data by the address of this key, so its contents do not matter.
const cairo_user_data_key_t kFaceKey{};

// Loads a typeface on first use and returns the cached one afterwards. The cache keeps the
// reference, so callers must not destroy the result. A failed load throws before the slot is
// filled, so a later call tries again.
cairo_font_face_t* LoadFace(Face face) {
    LoadedFaces& loaded = Faces();
    const int index = int(face);
    if (loaded.faces[index]) return loaded.faces[index];
    if (!loaded.library && FT_Init_FreeType(&loaded.library) != 0)
        throw std::runtime_error("cannot start FreeType");
    // The order must match the enumerators of Face, whose value is the index.
    static const char* const kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                          "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"};
    const std::string path = std::string(kFontDir) + kFiles[index];
    FT_Face ftFace = nullptr;
    if (FT_New_Face(loaded.library, path.c_str(), 0, &ftFace) != 0)
        throw std::runtime_error("cannot read the typeface " + path +
                                 " (the package fonts-dejavu-core provides it)");
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // The FreeType face lives as long as the cairo face.
    cairo_font_face_set_user_data(cairoFace, &kFaceKey, ftFace,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    loaded.faces[index] = cairoFace;
    return cairoFace;
}

} // namespace

void SetFont(cairo_t* cr, Face face, double size) {
    cairo_set_font_face(cr, LoadFace(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // With metric hinting off, glyph advances are not rounded to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    // The context has taken its own copy of the options.
    cairo_font_options_destroy(options);
}

// ---------------------------------------------------------------------------
// Helpers

void SetColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Rounds to the nearest value, so 10 to 20 at t = 0.25 gives 12.5 and then 13. The clamp keeps a t
// outside 0 to 1 from wrapping: 200 to 250 at 1.5 gives 275, stored as 255.
Rgb Mix(Rgb a, Rgb b, double t) {
    auto lerp = [t](int x, int y) {
        return std::uint8_t(std::clamp(int(std::lround(x + (y - x) * t)), 0, 255));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap; a 10 by 4 box gets
    // at most 2.
    r = std::min({r, w / 2, h / 2});
    const double kPi = 3.14159265358979323846;
    // Starts a separate subpath, so no line joins an earlier current point to the first arc. Cairo
    // then links the four arcs with the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the transformation impossible to invert and put the context into an
    // error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    // The path survives the restore, which undoes only the scaling, so a later stroke has an even
    // line width.
    cairo_restore(cr);
}

void AddStop(cairo_pattern_t* pattern, double at, Rgb colour, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, at, colour.r / 255.0, colour.g / 255.0,
                                      colour.b / 255.0, alpha);
}

// The caller owns the returned pattern and normally hands it to UsePattern or FillWith, which
// release it; it must not be used through the same pointer after that.
cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1,
                                std::initializer_list<std::pair<double, Rgb>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [at, colour] : stops) AddStop(p, at, colour);
    return p;
}

void UsePattern(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void FillWith(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    // Keeping the path lets the caller stroke the outline of the same shape next.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

cairo_pattern_t* VerticalGradient(double y0, Rgb top, double y1, Rgb bottom) {
    return LinearGradient(0, y0, 0, y1, {{0, top}, {1, bottom}});
}

cairo_pattern_t* RadialLight(double cx, double cy, double r, double fx, double fy, Rgb inner,
                             Rgb outer) {
    // The inner circle is a point of radius zero at the focus, so the inner colour sits at (fx,
    // fy) and the outer one on the circle about (cx, cy).
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, 0, cx, cy, r);
    AddStop(p, 0, inner);
    AddStop(p, 1, outer);
    return p;
}

// A state of zero would stay zero for good, which is why the constructor replaces a zero seed with
// 1. Seed 1 yields 270369 first.
std::uint32_t ArtRandom::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the top 24 bits, so the largest result is (2^24 - 1) / 2^24, just below 1. A double holds
// each of these values exactly.
double ArtRandom::Unit() {
    return (Next() >> 8) / double(1u << 24);
}

// Uses up one number even when lo equals hi, so adding or removing a call shifts all later values
// of the sequence.
double ArtRandom::Range(double lo, double hi) {
    return lo + (hi - lo) * Unit();
}

void RimLight(Sheet& sheet, Box cell, Rgb colour) {
    // Works from a snapshot of the cell, since rim pixels written during the scan would otherwise
    // count as sprite and grow further rims.
    std::vector<char> solid(std::size_t(cell.w) * cell.h);
    for (int y = 0; y < cell.h; ++y)
        for (int x = 0; x < cell.w; ++x)
            solid[std::size_t(y) * cell.w + x] = !sheet.IsKey(cell.x + x, cell.y + y);
    auto at = [&](int x, int y) { return solid[std::size_t(y) * cell.w + x] != 0; };
    // Skipping the outermost pixels also keeps the four neighbour lookups inside the snapshot. A
    // cell under three pixels wide or high gets no rim.
    for (int y = 1; y < cell.h - 1; ++y)
        for (int x = 1; x < cell.w - 1; ++x)
            if (!at(x, y) && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1)))
                sheet.Set(cell.x + x, cell.y + y, colour);
}

} // namespace assetgen
