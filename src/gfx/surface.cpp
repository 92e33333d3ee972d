#include "gfx/surface.h"

#include <algorithm>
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

int FillRect(int left, int top, int right, int bottom, uint32_t colour, Surface* surface) {
    if (!surface) return 0;
    if (surface->clipped) {
        left = std::max(left, std::max(surface->clip.left, 0));
        top = std::max(top, std::max(surface->clip.top, 0));
        right = std::min(right, std::min(surface->clip.right, surface->width));
        bottom = std::min(bottom, std::min(surface->clip.bottom, surface->height));
        if (left >= right || top >= bottom) return 0;
    } else if (left < 0 || top < 0 || right > surface->width || bottom > surface->height ||
               left >= right || top >= bottom) {
        return 0;
    }
    for (int y = top; y < bottom; ++y)
        std::fill(surface->Row(y) + left, surface->Row(y) + right, colour);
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

} // namespace sirelle
