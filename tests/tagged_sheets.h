// Sheets whose pixels tell where they came from, for the tests of what is
// drawn onto the back buffer.
#pragma once

#include "gfx/display.h"
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sirelle::test {

// Each sheet's pixel (x, y) is tag << 20 | x << 10 | y, so every pixel that
// lands on the back buffer tells which sheet and which place it came from.
// No such value is a colour key (pure red or white), and the back buffer's
// background (kBack) has no tag.
constexpr uint32_t kTagB8 = 1, kTagB9 = 2, kTagB6 = 3, kTagB1 = 4, kTagB3 = 5;
constexpr uint32_t kBack = 0;

inline uint32_t From(uint32_t tag, int x, int y) {
    return tag << 20 | uint32_t(x) << 10 | uint32_t(y);
}

inline Surface* Patterned(int w, int h, uint32_t key, uint32_t tag) {
    Surface* s = CreateOffscreenSurface(w, h, key);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s->Row(y)[x] = From(tag, x, y);
    return s;
}

// Whether every pixel of dst came from the same-sized rectangle of the
// tagged sheet whose top-left is (sx, sy).
inline ::testing::AssertionResult Shows(const Rect& dst, uint32_t tag, int sx, int sy) {
    for (int y = dst.top; y < dst.bottom; ++y)
        for (int x = dst.left; x < dst.right; ++x) {
            const uint32_t want = From(tag, sx + x - dst.left, sy + y - dst.top);
            if (BackBuffer->At(x, y) != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << BackBuffer->At(x, y)
                       << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

} // namespace sirelle::test
