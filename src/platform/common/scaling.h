// How the 800x600 frame meets a window of any size: where it is drawn, where
// the pointer lands in it, and which window sizes the zoom keys step through.
// Plain arithmetic, no window system: every platform shares it, and the
// tests check it as tables.
#pragma once

#include <cstdint>
#include <vector>

namespace sirelle {

enum class ScaleMode : uint8_t {
    Fit,     // the largest size that fits, 4:3 kept, black bars
    Integer, // the largest whole multiple that fits, black bars around
    Stretch, // the whole drawable, shape not kept
};

enum class ScaleFilter : uint8_t {
    Auto,    // sharp: nearest to the largest whole multiple, linear for the rest
    Nearest, // sharp pixels, uneven at sizes between whole multiples
    Linear,  // smooth
};

struct ScaleRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ScaleRect&, const ScaleRect&) = default;
};

struct ScaleSize {
    int w = 0, h = 0;
    friend bool operator==(const ScaleSize&, const ScaleSize&) = default;
};

// The window as it is shown: its client size in points (what the window
// system and the pointer speak in) and its drawable in pixels (larger on a
// high-DPI desktop), with the mode the frame is scaled in.
struct ViewGeometry {
    int windowW = 800, windowH = 600;
    int drawableW = 800, drawableH = 600;
    ScaleMode mode = ScaleMode::Fit;
};

// Where in the drawable (pixels) the frame is drawn. Integer scaling in a
// drawable smaller than the frame falls back to fitting it.
ScaleRect FrameDestination(int drawableW, int drawableH, ScaleMode mode);

// Whether the filter is nearest, once Auto is settled for the mode, for a
// presenter that draws the frame in one pass (ScalingPlan gives the sharp
// two-pass plan).
bool NearestFiltering(ScaleFilter filter, ScaleMode mode);

// How a presenter draws the frame into the drawable: first blown up by a
// whole `multiple` with nearest filtering into a picture of 800 × multiple
// by 600 × multiple (skipped when `multiple` is 1), then from that picture
// into `dest`, filtered nearest or linearly as `nearest` says. With Auto,
// a destination that is a whole multiple of the frame is drawn nearest in
// one pass, and any other larger than the frame is blown up to the largest
// whole multiple it holds (twice the frame between 1x and 2x, smoothed
// down from there) and smoothed only for the rest, so pixels stay square
// and crisp at every size; one smaller than the frame is smoothed down in
// one pass. Nearest and Linear force their filter in one pass.
struct ScalingPlan {
    ScaleRect dest;
    int multiple = 1;
    bool nearest = false;
    friend bool operator==(const ScalingPlan&, const ScalingPlan&) = default;
};
ScalingPlan PlanScaling(int drawableW, int drawableH, ScaleMode mode, ScaleFilter filter);

// A pointer position in window points, in the frame's 800x600 coordinates.
// `onPicture` is false over the bars and beyond the window; x and y then
// still give the position the frame's scaling puts it at (outside 0..799,
// 0..599).
struct PointerPlace {
    bool onPicture = false;
    int x = 0, y = 0;
};
PointerPlace MapPointer(int x, int y, const ViewGeometry& view);

// The other way: the window point (in points) at the centre of the frame's
// point (x, y), for putting the system's pointer where the game's is.
struct WindowPoint {
    int x = 0, y = 0;
};
WindowPoint FramePointInWindow(int x, int y, const ViewGeometry& view);

// The largest whole multiple of 800x600 that fits in an area, at least 1.
int LargestMultiple(int areaW, int areaH);

// The window size to open with: the wanted one when it fits the desktop
// area, otherwise the largest whole multiple of 800x600 that fits. An area
// of 0 is unknown and fits everything.
ScaleSize StartWindowSize(ScaleSize wanted, ScaleSize area);

// The zoom keys: +1 goes to the next whole multiple above the window's size
// (the window stays as it is when that does not fit the area), -1 to the next one below (never
// below 1x), 0 back to 1x. A window between two multiples counts as the one below it.
ScaleSize ZoomWindowSize(ScaleSize window, int step, ScaleSize area);

// Desktop sizes in points and pixels: a point is a pixel at 96 dots per
// inch, so a 150 % desktop (144 dpi) has 3 pixels for every 2 points.
// Rounded to the nearest pixel or point; a dpi of 0 or less counts as 96.
constexpr int kBaseDpi = 96;
int PointsToPixels(int points, int dpi);
int PixelsToPoints(int pixels, int dpi);

// Whether a window's title bar (the band of the outer rectangle above the
// client area) shows at least one pixel on one of the monitors: a window
// that would be wholly out of reach opens at the default place instead.
// Rectangles in screen coordinates; no monitors known counts as showing.
bool TitleBarShows(const ScaleRect& titleBar, const std::vector<ScaleRect>& monitors);

// The default place of a window of `outer` size on a monitor's work area:
// centred, its top-left corner never above or left of the area.
ScaleRect CentredOn(ScaleSize outer, const ScaleRect& area);

} // namespace sirelle
