#include "gfx/surface.h"

#include "core/process.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sirelle {

Surface* CreateOffscreenSurface(int width, int height, uint32_t colourKey) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* s = new (std::nothrow) Surface;
    if (!s) return nullptr;
    try {
        s->pixels.assign(size_t(width) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        delete s;
        return nullptr;
    }
    s->width = width;
    s->height = height;
    s->colourKey = colourKey;
    return s;
}

void ReleaseSurface(Surface*& surface) {
    delete surface;
    surface = nullptr;
}

bool AttachRectClipper(Surface* surface, const Rect& rect) {
    if (!surface) return false;
    surface->clipped = true;
    surface->clip = rect;
    return true;
}

namespace {

// Where a fill or blit to `d` lands: on a surface with a clipper, `d` cut to
// the clip rectangle and the surface; elsewhere `d` itself, but only when it
// lies wholly inside the surface. False when nothing is to be drawn.
bool PlaceDestination(const Surface* dst, const Rect& d, Rect& out) {
    if (d.left >= d.right || d.top >= d.bottom) return false;
    out = d;
    if (dst->clipped) {
        out.left = std::max({out.left, dst->clip.left, 0});
        out.top = std::max({out.top, dst->clip.top, 0});
        out.right = std::min({out.right, dst->clip.right, dst->width});
        out.bottom = std::min({out.bottom, dst->clip.bottom, dst->height});
        return out.left < out.right && out.top < out.bottom;
    }
    return d.left >= 0 && d.top >= 0 && d.right <= dst->width && d.bottom <= dst->height;
}

} // namespace

int FillRect(int left, int top, int right, int bottom, uint32_t colour, Surface* surface) {
    if (!surface) return 0;
    Rect r;
    if (!PlaceDestination(surface, {left, top, right, bottom}, r)) return 0;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(surface->Row(y) + r.left, surface->Row(y) + r.right, colour);
    return 1;
}

void FillSurface(Surface* surface, uint32_t colour) {
    if (surface) std::fill(surface->pixels.begin(), surface->pixels.end(), colour);
}

void ClearSurface(Surface* surface, uint32_t colour, const Rect* rect) {
    if (!surface) return;
    if (rect)
        FillRect(rect->left, rect->top, rect->right, rect->bottom, colour & 0xFFFF, surface);
    else
        std::fill(surface->pixels.begin(), surface->pixels.end(), colour & 0xFFFF);
}

namespace {

// Nothing is drawn from a source rectangle that is empty or not wholly inside
// its surface.
bool SourceInside(const Surface* src, const Rect& s) {
    return s.left >= 0 && s.top >= 0 && s.right <= src->width && s.bottom <= src->height &&
           s.left < s.right && s.top < s.bottom;
}

template <bool Keyed> void CopyRow(uint32_t* to, const uint32_t* from, int count, uint32_t key) {
    if constexpr (Keyed) {
        for (int i = 0; i < count; ++i) {
            const uint32_t p = from[i];
            to[i] = p == key ? to[i] : p;
        }
    } else {
        std::memmove(to, from, size_t(count) * sizeof(uint32_t));
    }
}

// A keyed row onto itself shifted right must be walked backwards.
void CopyRowKeyedBackwards(uint32_t* to, const uint32_t* from, int count, uint32_t key) {
    for (int i = count - 1; i >= 0; --i)
        if (from[i] != key) to[i] = from[i];
}

template <bool Keyed>
void BlitSameSize(Surface* dst, const Rect& d, const Rect& c, const Surface* src, const Rect& s) {
    const int count = c.right - c.left;
    const int sx = s.left + (c.left - d.left);
    const int sy = s.top + (c.top - d.top);
    const int rows = c.bottom - c.top;
    const uint32_t key = src->colourKey;
    // Within one surface the rows are walked so that none is overwritten
    // before it is read.
    const bool sameSurface = dst == src;
    const bool upward = sameSurface && c.top > sy;
    const bool backward = Keyed && sameSurface && c.left > sx;
    for (int i = 0; i < rows; ++i) {
        const int r = upward ? rows - 1 - i : i;
        uint32_t* to = dst->Row(c.top + r) + c.left;
        const uint32_t* from = src->Row(sy + r) + sx;
        if (backward)
            CopyRowKeyedBackwards(to, from, count, key);
        else
            CopyRow<Keyed>(to, from, count, key);
    }
}

// Nearest pixel: destination pixel i of n samples source pixel
// floor((2i + 1) * m / 2n) of m, the source pixel under its centre. Worked out
// from the whole destination rectangle, so a clipped part keeps its scale.
template <bool Keyed>
void BlitScaled(Surface* dst, const Rect& d, const Rect& c, const Surface* src, const Rect& s) {
    const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
    const int64_t dw = int64_t(d.right) - d.left, dh = int64_t(d.bottom) - d.top;
    const uint32_t key = src->colourKey;
    const int64_t firstColumn = int64_t(c.left) - d.left;
    for (int y = c.top; y < c.bottom; ++y) {
        const int64_t sy = s.top + (2 * (int64_t(y) - d.top) + 1) * sh / (2 * dh);
        const uint32_t* from = src->Row(int(sy)) + s.left;
        uint32_t* to = dst->Row(y);
        // Stepping the column without a division per pixel.
        int64_t numerator = (2 * firstColumn + 1) * sw;
        int64_t column = numerator / (2 * dw);
        int64_t remainder = numerator % (2 * dw);
        const int64_t stepWhole = (2 * sw) / (2 * dw);
        const int64_t stepRest = (2 * sw) % (2 * dw);
        for (int x = c.left; x < c.right; ++x) {
            const uint32_t p = from[column];
            if (!Keyed || p != key) to[x] = p;
            column += stepWhole;
            remainder += stepRest;
            if (remainder >= 2 * dw) {
                remainder -= 2 * dw;
                ++column;
            }
        }
    }
}

template <bool Keyed> int Blit(Surface* dst, const Rect& d, const Surface* src, const Rect& s) {
    if (DontDraw || !dst || !src) return 0;
    Rect c;
    if (!SourceInside(src, s) || !PlaceDestination(dst, d, c)) return 0;
    if (int64_t(d.right) - d.left == s.right - s.left &&
        int64_t(d.bottom) - d.top == s.bottom - s.top)
        BlitSameSize<Keyed>(dst, d, c, src, s);
    else
        BlitScaled<Keyed>(dst, d, c, src, s);
    return 1;
}

} // namespace

int BltKeyed(Surface* dst, const Rect& dstRect, const Surface* src, const Rect& srcRect) {
    return Blit<true>(dst, dstRect, src, srcRect);
}

int BltCopy(Surface* dst, const Rect& dstRect, const Surface* src, const Rect& srcRect) {
    return Blit<false>(dst, dstRect, src, srcRect);
}

} // namespace sirelle
