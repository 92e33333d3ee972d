// The arithmetic between the 800x600 frame and a window of any size: where
// the frame is drawn, where the pointer lands, which sizes the window takes.
#include "platform/common/scaling.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace sirelle {
namespace {

// Runs tables of sizes and points through plain scaling functions, with no window opened and no
// state carried from one test to the next. The frame's destination rectangle comes first, and the
// pointer tests rest on the same rectangles: 2000x1000 in Fit mode puts the picture's left edge at
// 333 in both. MapPointer takes window points to frame points, FramePointInWindow goes the other
// way, and a round trip holds the two together. The last tests cover the window's own size, at
// start and when zooming, against the desktop area. Show only supplies the text of a failed
// rectangle comparison.
std::string Show(const ScaleRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// Fit takes the tighter side and drops fractions: 2000x1000 allows 1000 * 800 / 600 = 1333 across,
// leaving (2000 - 1333) / 2 = 333 on the left. Integer takes the smaller whole quotient: 2000 /
// 800 = 2 but 1000 / 600 = 1, so 800x600 at 600,200. When that quotient is 0, as for 640x600, the
// Fit result of 640x480 is expected. A drawable of no size gives an empty rectangle.
TEST(Scaling, FrameDestinationForEachDrawableAndMode) {
    struct Case {
        int w, h;
        ScaleMode mode;
        ScaleRect dest;
    };
    const Case cases[] = {
        {800, 600, ScaleMode::Fit, {0, 0, 800, 600}},
        {800, 600, ScaleMode::Integer, {0, 0, 800, 600}},
        {800, 600, ScaleMode::Stretch, {0, 0, 800, 600}},
        {1600, 1200, ScaleMode::Fit, {0, 0, 1600, 1200}},
        {1600, 1200, ScaleMode::Integer, {0, 0, 1600, 1200}},
        // Wider than 4:3: bars left and right.
        {2000, 1000, ScaleMode::Fit, {333, 0, 1333, 1000}},
        {2000, 1000, ScaleMode::Integer, {600, 200, 800, 600}},
        {2000, 1000, ScaleMode::Stretch, {0, 0, 2000, 1000}},
        // Taller: bars above and below.
        {1000, 1000, ScaleMode::Fit, {0, 125, 1000, 750}},
        {1000, 1000, ScaleMode::Integer, {100, 200, 800, 600}},
        // A 1440p full screen.
        {2560, 1440, ScaleMode::Fit, {320, 0, 1920, 1440}},
        {2560, 1440, ScaleMode::Integer, {480, 120, 1600, 1200}},
        // A 4K one: three whole times.
        {3840, 2160, ScaleMode::Integer, {720, 180, 2400, 1800}},
        // Smaller than the frame: integer scaling cannot, so it fits.
        {400, 300, ScaleMode::Integer, {0, 0, 400, 300}},
        {640, 600, ScaleMode::Integer, {0, 60, 640, 480}},
        {801, 601, ScaleMode::Fit, {0, 0, 801, 600}},
        {0, 0, ScaleMode::Fit, {}},
    };
    for (const Case& c : cases) {
        const ScaleRect got = FrameDestination(c.w, c.h, c.mode);
        EXPECT_EQ(got, c.dest) << c.w << "x" << c.h << " mode " << int(c.mode) << ": " << Show(got);
    }
}

// Auto means nearest only for Integer, where a frame pixel covers a whole number of drawable
// pixels. The last two checks cross an explicit filter with the mode that would have picked the
// opposite, so the choice must win over the mode.
TEST(Scaling, FilterFollowsTheModeUnlessChosen) {
    EXPECT_TRUE(NearestFiltering(ScaleFilter::Auto, ScaleMode::Integer));
    EXPECT_FALSE(NearestFiltering(ScaleFilter::Auto, ScaleMode::Fit));
    EXPECT_FALSE(NearestFiltering(ScaleFilter::Auto, ScaleMode::Stretch));
    EXPECT_TRUE(NearestFiltering(ScaleFilter::Nearest, ScaleMode::Fit));
    EXPECT_FALSE(NearestFiltering(ScaleFilter::Linear, ScaleMode::Integer));
}

// The sharp plan: nearest to the largest whole multiple, linear for the
// rest; a chosen filter draws in one pass.
TEST(Scaling, PlanForEachDrawableModeAndFilter) {
    using F = ScaleFilter;
    using M = ScaleMode;
    struct Case {
        int w, h;
        M mode;
        F filter;
        int multiple;
        bool nearest;
    };
    const Case cases[] = {
        // Whole multiples: nearest, one pass.
        {800, 600, M::Fit, F::Auto, 1, true},
        {1600, 1200, M::Fit, F::Auto, 1, true},
        {2000, 1000, M::Integer, F::Auto, 1, true},
        {2400, 1800, M::Stretch, F::Auto, 1, true},
        // Between 1x and 2x (1.5x, and a 1080p full screen): blown up to
        // twice, smoothed down from there.
        {1200, 900, M::Fit, F::Auto, 2, false},
        {1920, 1080, M::Fit, F::Auto, 2, false},
        {801, 601, M::Fit, F::Auto, 2, false},
        // Between 2x and 3x, and past 3x: the multiple first, then smoothed.
        {2000, 1500, M::Fit, F::Auto, 2, false},
        {2560, 1440, M::Fit, F::Auto, 2, false},
        {3840, 2160, M::Fit, F::Auto, 3, false},
        {2000, 1000, M::Stretch, F::Auto, 2, false}, // 2.5 by 1.67: the smaller counts
        {3300, 1500, M::Stretch, F::Auto, 2, false},
        {3300, 1900, M::Stretch, F::Auto, 3, false},
        // Smaller than the frame: smoothed down; integer scaling keeps nearest.
        {400, 300, M::Fit, F::Auto, 1, false},
        {400, 300, M::Integer, F::Auto, 1, true},
        // A chosen filter is used as it is, in one pass.
        {2560, 1440, M::Fit, F::Linear, 1, false},
        {1600, 1200, M::Fit, F::Linear, 1, false},
        {2560, 1440, M::Fit, F::Nearest, 1, true},
        {1200, 900, M::Stretch, F::Nearest, 1, true},
        {2560, 1440, M::Integer, F::Linear, 1, false},
    };
    for (const Case& c : cases) {
        const ScalingPlan plan = PlanScaling(c.w, c.h, c.mode, c.filter);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " mode " +
                                 std::to_string(int(c.mode)) + " filter " +
                                 std::to_string(int(c.filter));
        EXPECT_EQ(plan.dest, FrameDestination(c.w, c.h, c.mode)) << what;
        EXPECT_EQ(plan.multiple, c.multiple) << what;
        EXPECT_EQ(plan.nearest, c.nearest) << what;
    }
    // At any size the blown-up picture is no larger than the destination,
    // but for twice the frame, which is smoothed down; never for a
    // destination smaller than the frame.
    for (int w = 100; w <= 4000; w += 37)
        for (const M mode : {M::Fit, M::Stretch}) {
            const ScalingPlan plan = PlanScaling(w, w * 2 / 3, mode, F::Auto);
            const int most =
                std::max(2, std::min(plan.dest.w / kFrameWidth, plan.dest.h / kFrameHeight));
            EXPECT_LE(plan.multiple, most) << w;
            if (plan.dest.w < kFrameWidth || plan.dest.h < kFrameHeight) {
                EXPECT_EQ(plan.multiple, 1) << w;
            }
            if (plan.multiple > 1) {
                EXPECT_FALSE(plan.nearest) << w;
            }
        }
}

// Pointer positions are in window points, while the picture lies in drawable pixels, and the two
// differ on a high-DPI screen.
TEST(Scaling, PointerAtTheCornersAndOnTheBars) {
    struct Case {
        const char* what;
        ViewGeometry view;
        int x, y;
        bool onPicture;
        int fx, fy; // checked only on the picture
    };
    // The first pair is the window's size in points, the second the drawable's in pixels; only the
    // high-DPI views have them differ.
    const ViewGeometry one{800, 600, 800, 600, ScaleMode::Fit};
    const ViewGeometry twice{1600, 1200, 1600, 1200, ScaleMode::Fit};
    const ViewGeometry hiDpi{800, 600, 1600, 1200, ScaleMode::Fit};
    const ViewGeometry wide{2000, 1000, 2000, 1000, ScaleMode::Fit};
    const ViewGeometry sharp{2560, 1440, 2560, 1440, ScaleMode::Integer};
    // The picture starts at pixel 333, an odd number, with two pixels to a point. The expected
    // edge fits taking a point's centre: point 166 is at 166.5 * 2 = 333, on the picture, and
    // point 165 at 331, on the bar. Taking a point's left edge would put 166 at 332 and lose the
    // picture's first column.
    const ViewGeometry wideHiDpi{1000, 500, 2000, 1000, ScaleMode::Fit};
    const ViewGeometry stretch{1000, 1000, 1000, 1000, ScaleMode::Stretch};
    const Case cases[] = {
        {"1x top left", one, 0, 0, true, 0, 0},
        {"1x bottom right", one, 799, 599, true, 799, 599},
        {"1x right of the window", one, 800, 0, false, 0, 0},
        {"1x left of the window", one, -1, 10, false, 0, 0},
        {"2x top left", twice, 0, 0, true, 0, 0},
        {"2x bottom right", twice, 1599, 1199, true, 799, 599},
        {"2x centre", twice, 800, 600, true, 400, 300},
        {"high-DPI top left", hiDpi, 0, 0, true, 0, 0},
        {"high-DPI bottom right", hiDpi, 799, 599, true, 799, 599},
        {"high-DPI centre", hiDpi, 400, 300, true, 400, 300},
        {"wide, left bar", wide, 100, 500, false, 0, 0},
        {"wide, last point of the left bar", wide, 332, 500, false, 0, 0},
        {"wide, picture's left edge", wide, 333, 500, true, 0, 300},
        {"wide, centre", wide, 999, 500, true, 400, 300},
        {"wide, picture's bottom right", wide, 1665, 999, true, 799, 599},
        {"wide, right bar", wide, 1666, 500, false, 0, 0},
        {"integer, top bar", sharp, 1280, 100, false, 0, 0},
        {"integer, left bar", sharp, 479, 720, false, 0, 0},
        {"integer, top left", sharp, 480, 120, true, 0, 0},
        {"integer, bottom right", sharp, 2079, 1319, true, 799, 599},
        {"integer, right bar", sharp, 2080, 1319, false, 0, 0},
        {"integer, bottom bar", sharp, 1280, 1320, false, 0, 0},
        {"wide high-DPI, left bar", wideHiDpi, 165, 250, false, 0, 0},
        {"wide high-DPI, picture's left edge", wideHiDpi, 166, 250, true, 0, 300},
        {"wide high-DPI, bottom right", wideHiDpi, 832, 499, true, 799, 599},
        {"stretch, bottom right", stretch, 999, 999, true, 799, 599},
        {"stretch, centre", stretch, 500, 500, true, 400, 300},
    };
    for (const Case& c : cases) {
        const PointerPlace p = MapPointer(c.x, c.y, c.view);
        EXPECT_EQ(p.onPicture, c.onPicture) << c.what << " -> " << p.x << "," << p.y;
        // The zeros in the rows for bars are fillers, not expected positions; where a bar maps to
        // is checked in BarsMapBeyondTheFrameOnTheirSide.
        if (c.onPicture) {
            EXPECT_EQ(p.x, c.fx) << c.what;
            EXPECT_EQ(p.y, c.fy) << c.what;
        }
    }
}

// Putting the system's pointer where the game's is: every frame point goes to
// a window point that maps back onto it, whatever the window, when the
// picture is at least 800x600 points; a smaller one comes back within a
// point.
TEST(Scaling, FramePointsGoToWindowPointsThatMapBack) {
    // The tolerance follows from the picture's size in window points, not drawable pixels: 1333
    // pixels at two to a point are about 667 points for 800 frame columns, so some columns must
    // share a point and cannot all come back exactly.
    const struct {
        const char* what;
        ViewGeometry view;
        int tolerance;
    } views[] = {
        {"1x", {800, 600, 800, 600, ScaleMode::Fit}, 0},
        {"2x", {1600, 1200, 1600, 1200, ScaleMode::Fit}, 0},
        {"high-DPI", {800, 600, 1600, 1200, ScaleMode::Fit}, 0},
        {"wide", {2000, 1000, 2000, 1000, ScaleMode::Fit}, 0},
        {"integer", {2560, 1440, 2560, 1440, ScaleMode::Integer}, 0},
        {"wide high-DPI", {1000, 500, 2000, 1000, ScaleMode::Fit}, 1}, // 667 points wide
        {"stretch", {1000, 1000, 1000, 1000, ScaleMode::Stretch}, 0},
        {"odd fit", {1366, 768, 1366, 768, ScaleMode::Fit}, 0},
        {"small", {400, 300, 400, 300, ScaleMode::Fit}, 1},
    };
    for (const auto& v : views) {
        for (int y = 0; y < kFrameHeight; y += 7) {
            for (int x = 0; x < kFrameWidth; x += 7) {
                // Steps of 7 end at 798 and 595, so the bottom right corner is added by hand; it
                // is where rounding up would leave the picture.
                for (const auto& [fx, fy] : {std::pair{x, y}, std::pair{799, 599}}) {
                    const WindowPoint w = FramePointInWindow(fx, fy, v.view);
                    const PointerPlace back = MapPointer(w.x, w.y, v.view);
                    ASSERT_TRUE(back.onPicture) << v.what << " " << fx << "," << fy;
                    ASSERT_LE(std::abs(back.x - fx), v.tolerance) << v.what << " " << fx;
                    ASSERT_LE(std::abs(back.y - fy), v.tolerance) << v.what << " " << fy;
                }
            }
        }
    }
    // Frame column 0 must land on the picture's first point; 332, one less, is still the left bar.
    EXPECT_EQ(FramePointInWindow(0, 0, {2000, 1000, 2000, 1000, ScaleMode::Fit}).x, 333)
        << "beside the bar";
}

// A pointer on a bar is not clamped to the picture's edge: the scale runs on past it, below 0 on
// the left and to 800 or more on the right. The other axis is mapped as usual, so height 500 of
// 1000 still gives row 300.
TEST(Scaling, BarsMapBeyondTheFrameOnTheirSide) {
    const ViewGeometry wide{2000, 1000, 2000, 1000, ScaleMode::Fit};
    EXPECT_LT(MapPointer(0, 500, wide).x, 0);
    EXPECT_GE(MapPointer(1999, 500, wide).x, 800);
    EXPECT_EQ(MapPointer(1999, 500, wide).y, 300);
}

// A wanted size that fits is kept even if it is no multiple, as 1000x700 is. One too large in
// either direction is replaced, not trimmed: 3000x900 is only too wide, yet becomes 1600x1200. A
// wanted size of 0x0 gives 800x600, not the largest multiple that fits.
TEST(Scaling, StartSizeKeepsWhatFitsAndFallsBackToAWholeMultiple) {
    struct Case {
        ScaleSize wanted, area, expect;
    };
    const Case cases[] = {
        {{1600, 1200}, {2560, 1400}, {1600, 1200}},
        {{1000, 700}, {2560, 1400}, {1000, 700}},
        {{2400, 1800}, {2560, 1400}, {1600, 1200}},
        {{3000, 900}, {2560, 1400}, {1600, 1200}},
        {{1600, 1200}, {1280, 1000}, {800, 600}},
        {{1600, 1200}, {500, 400}, {800, 600}}, // 1x at least, even on a tiny desktop
        {{1600, 1200}, {0, 0}, {1600, 1200}},   // an unknown desktop takes anything
        {{0, 0}, {2560, 1400}, {800, 600}},
    };
    for (const Case& c : cases) {
        const ScaleSize got = StartWindowSize(c.wanted, c.area);
        EXPECT_EQ(got, c.expect) << c.wanted.w << "x" << c.wanted.h << " in " << c.area.w << "x"
                                 << c.area.h << " -> " << got.w << "x" << got.h;
    }
    // The tighter side decides: 3840 / 800 gives 4 but 2100 / 600 gives 3. The result is at least
    // 1, even where 800x600 does not fit.
    EXPECT_EQ(LargestMultiple(3840, 2100), 3);
    EXPECT_EQ(LargestMultiple(2560, 1400), 2);
    EXPECT_EQ(LargestMultiple(100, 100), 1);
}

// The step counts from the multiple the window holds, the smaller of its two quotients. From
// 1000x700, which holds 1x, up gives 2x and down gives 1x; 1700x1300 going down gives 1600x1200,
// not 800x600. Step 0 snaps to the multiple held, so 2000x1000 becomes 800x600.
TEST(Scaling, ZoomStepsThroughWholeMultiplesThatFit) {
    struct Case {
        ScaleSize window;
        int step;
        ScaleSize expect;
    };
    // At most 2x fits here: 3x needs 2400x1800, and the area is only 1400 high.
    const ScaleSize area{2560, 1400};
    const Case cases[] = {
        {{800, 600}, 1, {1600, 1200}},    {{1600, 1200}, 1, {1600, 1200}}, // 3x does not fit
        {{1600, 1200}, -1, {800, 600}},   {{800, 600}, -1, {800, 600}},    // never below 1x
        {{1000, 700}, 1, {1600, 1200}},   {{1000, 700}, -1, {800, 600}},
        {{1700, 1300}, -1, {1600, 1200}}, {{2000, 1000}, 0, {800, 600}},
        {{500, 400}, 1, {1600, 1200}}, // below 1x counts as 1x
        {{500, 400}, -1, {800, 600}},
    };
    for (const Case& c : cases) {
        const ScaleSize got = ZoomWindowSize(c.window, c.step, area);
        EXPECT_EQ(got, c.expect) << c.window.w << "x" << c.window.h << " step " << c.step << " -> "
                                 << got.w << "x" << got.h;
    }
    // A window between multiples whose next one does not fit stays as it is.
    EXPECT_EQ(ZoomWindowSize({1000, 700}, 1, {1000, 800}), (ScaleSize{1000, 700}));
}

// Points and pixels both ways at the usual desktop scales; a window sized
// in points comes back to the same points, and nonsense dpi counts as 96.
TEST(Scaling, PointsAndPixelsAtEachDesktopScale) {
    struct Case {
        int dpi, points, pixels;
    };
    const Case cases[] = {
        {96, 800, 800},   {120, 800, 1000}, {144, 800, 1200}, {168, 800, 1400},
        {192, 800, 1600}, {288, 600, 1800}, {144, 201, 302}, // 301.5 rounds up
        {120, -5, -6},                                       // left of the primary monitor
        {0, 640, 640},    {-7, 480, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.points << " points");
        EXPECT_EQ(PointsToPixels(c.points, c.dpi), c.pixels);
        EXPECT_EQ(PixelsToPoints(c.pixels, c.dpi), c.points);
    }
}

// A window whose title bar misses every monitor (a monitor unplugged, a
// laptop undocked) is out of reach; one pixel on any monitor is enough.
TEST(Scaling, TitleBarOnSomeMonitorOrNone) {
    const std::vector<ScaleRect> one{{0, 0, 1920, 1080}};
    const std::vector<ScaleRect> two{{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}};
    struct Case {
        ScaleRect bar;
        const std::vector<ScaleRect>* monitors;
        bool shows;
    };
    const Case cases[] = {
        {{100, 100, 816, 31}, &one, true},
        {{2500, 1500, 816, 31}, &one, false}, // off the bottom right
        {{1919, 1079, 816, 31}, &one, true},  // its corner pixel shows
        {{1920, 500, 816, 31}, &one, false},  // just right of it
        {{100, -31, 816, 31}, &one, false},   // the bar just above the top
        {{100, -30, 816, 31}, &one, true},
        {{-1000, 300, 816, 31}, &one, false}, // where the left monitor was
        {{-1000, 300, 816, 31}, &two, true},  // and is
        {{-1000, 100, 816, 31}, &two, false}, // above the left monitor's top
        {{100, 100, 0, 31}, &one, false},     // no bar at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleBarShows(c.bar, *c.monitors), c.shows) << Show(c.bar);
    EXPECT_TRUE(TitleBarShows({99999, 99999, 816, 31}, {})) << "no monitors known";
}

TEST(Scaling, DefaultPlaceIsCentredOnTheWorkArea) {
    EXPECT_EQ(CentredOn({816, 639}, {0, 0, 1920, 1040}), (ScaleRect{552, 200, 816, 639}));
    EXPECT_EQ(CentredOn({816, 639}, {-1280, 200, 1280, 1024}), (ScaleRect{-1048, 392, 816, 639}));
    // Larger than the area: its top-left corner stays on it.
    EXPECT_EQ(CentredOn({1616, 1239}, {0, 40, 1280, 984}), (ScaleRect{0, 40, 1616, 1239}));
}

} // namespace
} // namespace sirelle
