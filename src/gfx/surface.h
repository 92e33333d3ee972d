// In-memory X8R8G8B8 surfaces and the drawing operations every screen uses.
#pragma once

#include "core/big_pages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sirelle {

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Surface {
    int width = 0;
    int height = 0;
    // Row by row, no padding; a sheet is a few megabytes filled at once.
    std::vector<uint32_t, BigPageAllocator<uint32_t>> pixels;
    uint32_t colourKey = 0; // source pixels equal to it are not copied by keyed blits
    bool clipped = false;   // a clipper is attached: destinations are clipped to `clip`
    Rect clip;

    uint32_t* Row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// The pixel value of a colour: r in bits 16-23, g in 8-15, b in 0-7.
constexpr uint32_t MakeColour(int r, int g, int b) {
    return (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
}

// The flat sea behind the title and the field when the animated background
// is off.
constexpr uint32_t kFlatSea = MakeColour(25, 53, 98);

// A new surface of the given size with the colour key set; null when memory
// runs out.
Surface* CreateOffscreenSurface(int width, int height, uint32_t colourKey);
void ReleaseSurface(Surface*& surface);

// Gives the surface a one-rectangle clipper. Returns false for a null surface.
bool AttachRectClipper(Surface* surface, const Rect& rect);

// Fills the rectangle with a pixel value. On a surface with a clipper the
// rectangle is clipped; elsewhere a rectangle not wholly inside the surface
// fills nothing. Not held back by DontDraw. Returns 1 when it filled.
int FillRect(int left, int top, int right, int bottom, uint32_t colour, Surface* surface);
// Copies srcRect of src into dstRect of dst, leaving the destination alone
// where the source pixel equals src's colour key. The ordinary way every
// sprite, glyph and button reaches the screen.
//
// The rules of both blits: nothing is drawn while DontDraw is set, or when
// the source rectangle is empty or not wholly inside its surface. On a
// destination with a clipper the destination is clipped; elsewhere a
// destination not wholly inside its surface draws nothing. A destination of
// another size than the source scales it (nearest pixel), and clipping keeps
// the scale of the whole rectangle. Returns 1 when something was drawn.
int BltKeyed(Surface* dst, const Rect& dstRect, const Surface* src, const Rect& srcRect);
// The same, copying every source pixel.
int BltCopy(Surface* dst, const Rect& dstRect, const Surface* src, const Rect& srcRect);

// Fills the whole surface with a pixel value.
void FillSurface(Surface* surface, uint32_t colour);
// Fills the whole surface, or `rect` of it, with the low 16 bits of colour
// (only ever black).
void ClearSurface(Surface* surface, uint32_t colour, const Rect* rect);

} // namespace sirelle
