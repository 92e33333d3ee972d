// Drawing surfaces for the asset generator: one Sheet per picture of the
// game, drawn with cairo and written as the 24-bit BMP the game reads.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};

// A rectangle on a sheet: left, top, width, height.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    friend bool operator==(const Box&, const Box&) = default;
};

using DrawFn = std::function<void(cairo_t*)>;

// How a sprite's transparent layer is laid onto its sheet. Keyed blits have
// no alpha, so a pixel is either the key or opaque: pixels covered at least
// `solid` become opaque, and their anti-aliased edge is blended toward
// `edge`, the water the sprite is usually seen against, so edges stay soft
// without a pale halo.
struct SpriteStyle {
    Rgb edge{10, 38, 76};
    double solid = 0.5;
};

// Writes a PNG of `width` × `height` pixels from rows of cairo RGB24 pixels
// (`stride` bytes apart). Compressed for speed, not size: these pictures are
// for looking at and are not shipped. False when the file can't be written.
bool WriteRgbPng(const std::string& path, const unsigned char* rows, int stride, int width,
                 int height);

class Sheet {
  public:
    Sheet(std::string name, int width, int height, Rgb key);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    Sheet(Sheet&& other) noexcept;
    Sheet& operator=(Sheet&&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb Key() const { return key_; }

    // Draws a sprite: `draw` paints on a transparent layer the size of the
    // cell, its origin at the cell's top-left corner; the layer is then laid
    // onto the cell by `style`. Pixels left uncovered stay the key.
    void Sprite(Box cell, const DrawFn& draw, const SpriteStyle& style = {});

    // Draws opaque art straight onto the sheet (backgrounds, cells the game
    // copies without the key). The area starts as it is; any pixel that ends
    // up equal to the key is nudged off it.
    void Paint(Box area, const DrawFn& draw);

    Rgb Get(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    bool IsKey(int x, int y) const { return Get(x, y) == key_; }

    // Copies pixels from another sheet (or this one) exactly.
    void CopyFrom(const Sheet& source, Box from, int toX, int toY);

    // The 24-bit bottom-up BMP of the whole sheet.
    std::vector<std::uint8_t> Bmp() const;
    bool WritePng(const std::string& path) const;
    cairo_surface_t* Surface() const { return surface_; }

  private:
    Rgb OffKey(Rgb colour) const;

    std::string name_;
    int width_ = 0, height_ = 0;
    Rgb key_;
    cairo_surface_t* surface_ = nullptr;
    // The surface's pixels, kept at hand: they stay put for its lifetime.
    unsigned char* pixels_ = nullptr;
    int stride_ = 0;
};

// Rings a drawn sprite with a one-pixel rim of `colour`: every key pixel
// inside the cell (never on its border, so the cell keeps its keyed edge)
// that touches the sprite side-on. Makes a dark shape stand out on dark
// water.
void RimLight(Sheet& sheet, Box cell, Rgb colour);

// Typefaces, loaded from the font files themselves so the output does not
// depend on the machine's font configuration.
enum class Face { Sans, SansBold, Serif, SerifBold };

// Selects the face and size with fixed rendering options (grey anti-aliasing,
// no hinting), so text renders the same on every machine.
void SetFont(cairo_t* cr, Face face, double size);

// Small drawing helpers shared by the artists.
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
Rgb Mix(Rgb a, Rgb b, double t); // t = 0 gives a, 1 gives b
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A colour stop of a gradient.
void AddStop(cairo_pattern_t* pattern, double at, Rgb colour, double alpha = 1.0);
// A linear gradient from (x0, y0) to (x1, y1) through the stops (offset, colour).
cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1,
                                std::initializer_list<std::pair<double, Rgb>> stops);
// Fills the current path with a pattern, keeping the path, and lets the
// pattern go.
void FillWith(cairo_t* cr, cairo_pattern_t* pattern);
// Makes the pattern the source and lets go of it (the context keeps it as
// long as it is the source).
void UsePattern(cairo_t* cr, cairo_pattern_t* pattern);
// A vertical linear gradient from `top` to `bottom` between the two heights.
cairo_pattern_t* VerticalGradient(double y0, Rgb top, double y1, Rgb bottom);
// A radial gradient with a lit spot at (fx, fy) fading to `outer` at radius r about (cx, cy).
cairo_pattern_t* RadialLight(double cx, double cy, double r, double fx, double fy, Rgb inner,
                             Rgb outer);

// A small deterministic random source for the art (the same on every
// machine and library).
class ArtRandom {
  public:
    explicit ArtRandom(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    std::uint32_t Next();
    double Unit();                      // 0 <= value < 1
    double Range(double lo, double hi); // lo <= value < hi
  private:
    std::uint32_t state_;
};

} // namespace assetgen
