/*
 * Draws small patterned surfaces onto plain ones with the keyed and plain blits, then reads the
 * pixels back to see what was written and where it came from. The fixture owns the surfaces handed
 * to it and resets the process flags around each test. Hand-worked cases cover keying, clipping,
 * scaling, the DontDraw flag and overlap. The last test runs thousands of random rectangles
 * through both the real blits and a slow reference, and compares whole surfaces after each.
 */
#include "core/process.h"
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sirelle {
namespace {

// Patterned pixels start at 0x100000 and stay far below white at the sizes used here, so neither
// this key nor kBack turns up in a pattern by accident.
constexpr uint32_t kKey = 0xFFFFFF;
constexpr uint32_t kBack = 0x000001;

// A surface whose pixel (x, y) is 0x100000 + x * 256 + y, so every copied pixel
// tells where it came from.
Surface* Patterned(int w, int h, uint32_t key = kKey) {
    Surface* s = CreateOffscreenSurface(w, h, key);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s->Row(y)[x] = 0x100000u + uint32_t(x) * 256 + uint32_t(y);
    return s;
}

// Must stay in step with the formula in Patterned. Source pixel (2, 1), for example, is 0x100201.
uint32_t From(int x, int y) {
    return 0x100000u + uint32_t(x) * 256 + uint32_t(y);
}

// The key of 0 plays no part, because these surfaces only receive pixels and keying looks at the
// source's key.
Surface* Filled(int w, int h, uint32_t colour) {
    Surface* s = CreateOffscreenSurface(w, h, 0);
    FillSurface(s, colour);
    return s;
}

// The destination as text, one character per pixel: '.' untouched, 'x' set.
std::string Touched(const Surface* s) {
    // Each row ends in a newline, so a 6x5 surface gives 35 characters. A copied pixel equal to
    // kBack would count as untouched.
    std::string out;
    for (int y = 0; y < s->height; ++y) {
        for (int x = 0; x < s->width; ++x) out += s->At(x, y) == kBack ? '.' : 'x';
        out += '\n';
    }
    return out;
}

class Blit : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessFlags(); }
    void TearDown() override {
        // The loop variable is a copy of each pointer, so the vector keeps its old values. That
        // does no harm, as the fixture ends here.
        for (Surface* s : surfaces) ReleaseSurface(s);
        ResetProcessFlags();
    }
    // Passes ownership to the fixture. A kept surface must not be released by the test as well, so
    // surfaces made inside loops skip this and are released there.
    Surface* Keep(Surface* s) {
        surfaces.push_back(s);
        return s;
    }
    std::vector<Surface*> surfaces;
};

TEST_F(Blit, KeyedLeavesTheDestinationWhereTheSourceIsTheKey) {
    Surface* src = Keep(Patterned(3, 1));
    // Only the middle pixel becomes the key, so the keyed blit has to skip column 1 while still
    // writing the columns on both sides.
    src->Row(0)[1] = kKey;
    Surface* dst = Keep(Filled(3, 1, kBack));
    EXPECT_EQ(BltKeyed(dst, {0, 0, 3, 1}, src, {0, 0, 3, 1}), 1);
    EXPECT_EQ(dst->At(0, 0), From(0, 0));
    EXPECT_EQ(dst->At(1, 0), kBack);
    EXPECT_EQ(dst->At(2, 0), From(2, 0));
    // A plain copy takes the key colour along.
    EXPECT_EQ(BltCopy(dst, {0, 0, 3, 1}, src, {0, 0, 3, 1}), 1);
    EXPECT_EQ(dst->At(1, 0), kKey);
}

TEST_F(Blit, AClipperCutsTheDestinationAtEachEdge) {
    // A 4x3 sprite onto a clipped 6x5 surface.
    struct Case {
        const char* what;
        Rect dst;
        const char* touched;
        int srcX, srcY; // the source pixel at the first touched destination pixel
    };
    // Clipping must advance the source by as much as it cuts off the left or top. With left at -2,
    // source columns 0 and 1 fall outside and destination column 0 shows source column 2. Cuts on
    // the right or bottom leave the starting source pixel at 0.
    const Case cases[] = {
        {"inside", {1, 1, 5, 4}, "......\n.xxxx.\n.xxxx.\n.xxxx.\n......\n", 0, 0},
        {"off the left", {-2, 1, 2, 4}, "......\nxx....\nxx....\nxx....\n......\n", 2, 0},
        {"off the right", {4, 1, 8, 4}, "......\n....xx\n....xx\n....xx\n......\n", 0, 0},
        {"off the top", {1, -2, 5, 1}, ".xxxx.\n......\n......\n......\n......\n", 0, 2},
        {"off the bottom", {1, 3, 5, 6}, "......\n......\n......\n.xxxx.\n.xxxx.\n", 0, 0},
        {"off a corner", {-3, -2, 1, 1}, "x.....\n......\n......\n......\n......\n", 3, 2},
        {"wholly outside", {6, 0, 10, 3}, "......\n......\n......\n......\n......\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface* dst = Filled(6, 5, kBack);
        AttachRectClipper(dst, {0, 0, 6, 5});
        Surface* src = Patterned(4, 3);
        BltKeyed(dst, c.dst, src, {0, 0, 4, 3});
        EXPECT_EQ(Touched(dst), c.touched);
        const int firstX = std::max(c.dst.left, 0), firstY = std::max(c.dst.top, 0);
        // The wholly outside case starts at column 6 of a 6-wide surface, so there is no pixel to
        // read back.
        if (firstX < 6 && firstY < 5) {
            EXPECT_EQ(dst->At(firstX, firstY), From(c.srcX, c.srcY));
        }
        ReleaseSurface(dst);
        ReleaseSurface(src);
    }
}

TEST_F(Blit, WithoutAClipperOnlyWhollyInsideRectanglesDraw) {
    Surface* src = Keep(Patterned(4, 3));
    Surface* dst = Keep(Filled(6, 5, kBack));
    struct Case {
        const char* what;
        Rect dst, src;
        int drawn;
    };
    // Right and bottom are exclusive: the first case ends at 6 and 5, exactly the surface's size,
    // and still draws. One pixel more and the whole blit is refused, not trimmed.
    const Case cases[] = {
        {"inside", {2, 2, 6, 5}, {0, 0, 4, 3}, 1},
        {"one pixel past the right", {3, 0, 7, 3}, {0, 0, 4, 3}, 0},
        {"one pixel past the bottom", {0, 3, 4, 6}, {0, 0, 4, 3}, 0},
        {"above the top", {0, -1, 4, 2}, {0, 0, 4, 3}, 0},
        {"source past its surface", {0, 0, 4, 3}, {1, 0, 5, 3}, 0},
        {"source left of its surface", {0, 0, 4, 3}, {-1, 0, 3, 3}, 0},
        {"empty source", {0, 0, 4, 3}, {2, 0, 2, 3}, 0},
        {"inverted destination", {4, 0, 0, 3}, {0, 0, 4, 3}, 0},
    };
    for (const Case& c : cases) {
        // The case that draws leaves pixels behind, so the surface is wiped before each case for
        // the search for 'x' to mean anything.
        FillSurface(dst, kBack);
        EXPECT_EQ(BltKeyed(dst, c.dst, src, c.src), c.drawn) << c.what;
        EXPECT_EQ(BltCopy(dst, c.dst, src, c.src), c.drawn) << c.what;
        if (!c.drawn) {
            EXPECT_EQ(Touched(dst).find('x'), std::string::npos) << c.what;
        }
    }
    // A source outside its surface draws nothing on a clipped surface either.
    AttachRectClipper(dst, {0, 0, 6, 5});
    // The source's right edge of 5 passes its width of 4. The clipper trims only the destination
    // and does not rescue a bad source.
    EXPECT_EQ(BltKeyed(dst, {0, 0, 4, 3}, src, {1, 0, 5, 3}), 0);
    EXPECT_EQ(BltKeyed(nullptr, {0, 0, 4, 3}, src, {0, 0, 4, 3}), 0);
    EXPECT_EQ(BltKeyed(dst, {0, 0, 4, 3}, nullptr, {0, 0, 4, 3}), 0);
}

TEST_F(Blit, ADifferentSizeScalesByTheNearestPixel) {
    Surface* src = Keep(Patterned(4, 2));
    Surface* dst = Keep(Filled(8, 4, kBack));
    // Doubling: every source pixel becomes a 2x2 block.
    BltCopy(dst, {0, 0, 8, 4}, src, {0, 0, 4, 2});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst->At(x, y), From(x / 2, y / 2)) << x << "," << y;
    // Halving takes the pixel under each destination pixel's centre.
    Surface* big = Keep(Patterned(8, 4));
    Surface* small = Keep(Filled(4, 2, kBack));
    // Destination column 1 covers source columns 2 and 3. Its centre lies on the boundary between
    // them, and the rule takes the right-hand one, 3.
    BltCopy(small, {0, 0, 4, 2}, big, {0, 0, 8, 4});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(small->At(x, y), From(2 * x + 1, 2 * y + 1));
    // An odd stretch: 3 source columns over 7, the key still transparent.
    src->Row(0)[1] = kKey;
    Surface* wide = Keep(Filled(7, 1, kBack));
    BltKeyed(wide, {0, 0, 7, 1}, src, {0, 0, 3, 1});
    // Column x reads source column (2x + 1) * 3 / 14, rounded down: 0, 0, 1, 1, 1, 2, 2. Source
    // column 1 is the key, so the three middle pixels stay as they were.
    const uint32_t expected[7] = {From(0, 0), From(0, 0), kBack,     kBack,
                                  kBack,      From(2, 0), From(2, 0)};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(wide->At(x, 0), expected[x]) << x;
}

TEST_F(Blit, AClippedScaledBlitKeepsTheScaleOfTheWholeRectangle) {
    Surface* src = Keep(Patterned(5, 3));
    // The same stretch drawn whole on a large surface and half off a small one.
    Surface* whole = Keep(Filled(20, 12, kBack));
    BltCopy(whole, {0, 0, 13, 7}, src, {0, 0, 5, 3});
    Surface* part = Keep(Filled(8, 5, kBack));
    AttachRectClipper(part, {0, 0, 8, 5});
    // This rectangle is also 13x7, shifted by (-5, -2), so pixel (0, 0) here matches (5, 2) on the
    // whole one and shows source pixel (2, 1). Scaling the visible 8x5 part afresh would show
    // source pixel (0, 0) instead.
    BltCopy(part, {-5, -2, 8, 5}, src, {0, 0, 5, 3});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(part->At(x, y), whole->At(x + 5, y + 2)) << x << "," << y;
}

TEST_F(Blit, DontDrawHoldsBackBlitsButNotFills) {
    Surface* src = Keep(Patterned(2, 2));
    Surface* dst = Keep(Filled(2, 2, kBack));
    // While the flag is set both blits return 0 and leave the pixels alone, yet the fill still
    // reports 1. Clearing it lets the same copy draw again.
    DontDraw = 1;
    EXPECT_EQ(BltKeyed(dst, {0, 0, 2, 2}, src, {0, 0, 2, 2}), 0);
    EXPECT_EQ(BltCopy(dst, {0, 0, 2, 2}, src, {0, 0, 2, 2}), 0);
    EXPECT_EQ(dst->At(0, 0), kBack);
    EXPECT_EQ(FillRect(0, 0, 2, 2, 0x123456, dst), 1);
    EXPECT_EQ(dst->At(1, 1), 0x123456u);
    DontDraw = 0;
    EXPECT_EQ(BltCopy(dst, {0, 0, 2, 2}, src, {0, 0, 2, 2}), 1);
    EXPECT_EQ(FillRect(0, 0, 2, 2, 0, nullptr), 0);
}

TEST_F(Blit, OverlappingCopiesWithinOneSurfaceReadBeforeTheyWrite) {
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed" : "plain");
        // Source and destination are one surface. A plain top-down, left-to-right copy would write
        // pixel (0, 0) to (1, 1) and then read it back for (2, 2), smearing it down the diagonal.
        Surface* s = Patterned(6, 6);
        // Down and to the right by one: the source's own pixels must arrive.
        if (keyed)
            BltKeyed(s, {1, 1, 6, 6}, s, {0, 0, 5, 5});
        else
            BltCopy(s, {1, 1, 6, 6}, s, {0, 0, 5, 5});
        for (int y = 1; y < 6; ++y)
            for (int x = 1; x < 6; ++x) EXPECT_EQ(s->At(x, y), From(x - 1, y - 1));
        ReleaseSurface(s);
    }
}

// The rules written out pixel by pixel, the slow way.
void ReferenceBlit(Surface* dst, const Rect& d, const Surface* src, const Rect& s, bool keyed) {
    // The source is never trimmed: a rectangle that leaves its surface, or is empty or inverted on
    // either side, draws nothing.
    if (s.left < 0 || s.top < 0 || s.right > src->width || s.bottom > src->height ||
        s.left >= s.right || s.top >= s.bottom || d.left >= d.right || d.top >= d.bottom)
        return;
    const bool inside =
        d.left >= 0 && d.top >= 0 && d.right <= dst->width && d.bottom <= dst->height;
    if (!dst->clipped && !inside) return;
    const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
    const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x) {
            // The clip rectangle may reach beyond the surface, so the surface's own bounds are
            // tested as well.
            if (x < 0 || y < 0 || x >= dst->width || y >= dst->height) continue;
            if (dst->clipped && (x < dst->clip.left || x >= dst->clip.right || y < dst->clip.top ||
                                 y >= dst->clip.bottom))
                continue;
            // Samples under the pixel's centre, with everything doubled to stay in whole numbers.
            // Offsets run from 0 to dw - 1, so the result stays below s.right, and equal sizes map
            // each offset to itself. The scale comes from the whole rectangle, not its visible
            // part.
            const int sx = int(s.left + (2 * int64_t(x - d.left) + 1) * sw / (2 * dw));
            const int sy = int(s.top + (2 * int64_t(y - d.top) + 1) * sh / (2 * dh));
            const uint32_t p = src->At(sx, sy);
            if (!keyed || p != src->colourKey) dst->Row(y)[x] = p;
        }
}

TEST_F(Blit, RandomRectanglesDrawExactlyWhatThePixelRulesSay) {
    // A fixed seed repeats the same rounds on every run with a given standard library, so a
    // reported round number can be reproduced.
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Surface* src = Keep(Patterned(23, 17));
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            if ((x * 7 + y * 3) % 5 == 0) src->Row(y)[x] = kKey;
    Surface* fast = Keep(Filled(31, 19, kBack));
    Surface* slow = Keep(Filled(31, 19, kBack));
    for (int round = 0; round < 3000; ++round) {
        const bool clipped = round % 2 == 0;
        // Both surfaces need the same clip state. They are never wiped between rounds, so drawing
        // builds up and the comparison also covers pixels that should have been left alone.
        fast->clipped = slow->clipped = clipped;
        fast->clip = slow->clip = {pick(-3, 8), pick(-3, 6), pick(20, 35), pick(12, 22)};
        // The ranges reach past the 23x17 source and allow left beyond right, so refused
        // rectangles are exercised too.
        const Rect s{pick(-2, 22), pick(-2, 16), pick(0, 25), pick(0, 19)};
        // Clipping, size and keying follow the round number modulo 2, 3 and 5, so every
        // combination of the three comes up within any 30 rounds.
        const bool sameSize = round % 3 != 0;
        const int left = pick(-30, 35), top = pick(-20, 22);
        const Rect d = sameSize
                           ? Rect{left, top, left + (s.right - s.left), top + (s.bottom - s.top)}
                           : Rect{left, top, left + pick(-2, 40), top + pick(-2, 30)};
        const bool keyed = round % 5 != 0;
        if (keyed)
            BltKeyed(fast, d, src, s);
        else
            BltCopy(fast, d, src, s);
        ReferenceBlit(slow, d, src, s, keyed);
        ASSERT_EQ(fast->pixels, slow->pixels)
            << "round " << round << " dst " << d.left << "," << d.top << "," << d.right << ","
            << d.bottom << " src " << s.left << "," << s.top << "," << s.right << "," << s.bottom;
    }
}

} // namespace
} // namespace sirelle
