#include "platform/common/scaling.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstdint>

namespace sirelle {

namespace {

// Division rounding towards minus infinity, for positions left of or above
// the picture.
int FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return int(q);
}

bool Fits(ScaleSize size, ScaleSize area) {
    return (area.w <= 0 || size.w <= area.w) && (area.h <= 0 || size.h <= area.h);
}

ScaleSize Multiple(int k) {
    return {kFrameWidth * k, kFrameHeight * k};
}

} // namespace

ScaleRect FrameDestination(int dw, int dh, ScaleMode mode) {
    if (dw <= 0 || dh <= 0) return {};
    if (mode == ScaleMode::Stretch) return {0, 0, dw, dh};
    int w, h;
    const int k = std::min(dw / kFrameWidth, dh / kFrameHeight);
    if (mode == ScaleMode::Integer && k >= 1) {
        w = kFrameWidth * k;
        h = kFrameHeight * k;
    } else if (int64_t(dw) * kFrameHeight <= int64_t(dh) * kFrameWidth) {
        // Narrower than 4:3: the width is filled, bars above and below.
        w = dw;
        h = int(int64_t(dw) * kFrameHeight / kFrameWidth);
    } else {
        h = dh;
        w = int(int64_t(dh) * kFrameWidth / kFrameHeight);
    }
    return {(dw - w) / 2, (dh - h) / 2, w, h};
}

bool NearestFiltering(ScaleFilter filter, ScaleMode mode) {
    if (filter == ScaleFilter::Auto) return mode == ScaleMode::Integer;
    return filter == ScaleFilter::Nearest;
}

ScalingPlan PlanScaling(int dw, int dh, ScaleMode mode, ScaleFilter filter) {
    ScalingPlan plan;
    plan.dest = FrameDestination(dw, dh, mode);
    if (filter != ScaleFilter::Auto || mode == ScaleMode::Integer) {
        plan.nearest = NearestFiltering(filter, mode);
        return plan;
    }
    const int k = std::min(plan.dest.w / kFrameWidth, plan.dest.h / kFrameHeight);
    if (k >= 1 && plan.dest.w == kFrameWidth * k && plan.dest.h == kFrameHeight * k) {
        plan.nearest = true; // a whole multiple already
    } else if (k >= 1) {
        // Then smoothed the rest of the way. Between 1x and 2x that is done
        // from twice the frame, down: smoothing the frame itself up by as
        // much as half again would blur every edge over more than a pixel.
        plan.multiple = std::max(k, 2);
    }
    // Smaller than the frame, it is smoothed down from the frame itself.
    return plan;
}

PointerPlace MapPointer(int x, int y, const ViewGeometry& v) {
    PointerPlace p;
    if (v.windowW <= 0 || v.windowH <= 0 || v.drawableW <= 0 || v.drawableH <= 0) return p;
    const ScaleRect dest = FrameDestination(v.drawableW, v.drawableH, v.mode);
    if (dest.w <= 0 || dest.h <= 0) return p;
    // Points to pixels (the drawable may be larger on a high-DPI desktop),
    // then pixels of the picture to frame coordinates. Each point is taken
    // at its centre, so a 1:1 view maps every point onto itself.
    const int64_t px2 = (2 * int64_t(x) + 1) * v.drawableW; // twice the pixel, times windowW
    const int64_t py2 = (2 * int64_t(y) + 1) * v.drawableH;
    p.x = FloorDiv((px2 - 2 * int64_t(dest.x) * v.windowW) * kFrameWidth,
                   2 * int64_t(v.windowW) * dest.w);
    p.y = FloorDiv((py2 - 2 * int64_t(dest.y) * v.windowH) * kFrameHeight,
                   2 * int64_t(v.windowH) * dest.h);
    p.onPicture = x >= 0 && y >= 0 && x < v.windowW && y < v.windowH && p.x >= 0 &&
                  p.x < kFrameWidth && p.y >= 0 && p.y < kFrameHeight;
    return p;
}

WindowPoint FramePointInWindow(int x, int y, const ViewGeometry& v) {
    if (v.windowW <= 0 || v.windowH <= 0 || v.drawableW <= 0 || v.drawableH <= 0) return {x, y};
    const ScaleRect dest = FrameDestination(v.drawableW, v.drawableH, v.mode);
    if (dest.w <= 0 || dest.h <= 0) return {x, y};
    // The frame point's centre in drawable pixels, then in window points.
    const int64_t px2 = (2 * int64_t(x) + 1) * dest.w + 2 * int64_t(dest.x) * kFrameWidth;
    const int64_t py2 = (2 * int64_t(y) + 1) * dest.h + 2 * int64_t(dest.y) * kFrameHeight;
    return {FloorDiv(px2 * v.windowW, 2 * int64_t(kFrameWidth) * v.drawableW),
            FloorDiv(py2 * v.windowH, 2 * int64_t(kFrameHeight) * v.drawableH)};
}

int LargestMultiple(int areaW, int areaH) {
    return std::max(1, std::min(areaW / kFrameWidth, areaH / kFrameHeight));
}

ScaleSize StartWindowSize(ScaleSize wanted, ScaleSize area) {
    if (wanted.w <= 0 || wanted.h <= 0) wanted = Multiple(1);
    if (Fits(wanted, area)) return wanted;
    const int wk = area.w > 0 ? area.w : wanted.w;
    const int hk = area.h > 0 ? area.h : wanted.h;
    return Multiple(LargestMultiple(wk, hk));
}

ScaleSize ZoomWindowSize(ScaleSize window, int step, ScaleSize area) {
    if (step == 0) return Multiple(1);
    const int below = std::max(1, std::min(window.w / kFrameWidth, window.h / kFrameHeight));
    const bool exact = window == Multiple(below);
    if (step > 0) {
        const ScaleSize next = Multiple(below + 1);
        return Fits(next, area) ? next : window; // already as large as fits
    }
    if (exact) return Multiple(std::max(1, below - 1));
    return Multiple(below);
}

int PointsToPixels(int points, int dpi) {
    if (dpi <= 0) dpi = kBaseDpi;
    const int64_t twice = 2 * int64_t(points) * dpi;
    return FloorDiv(twice + kBaseDpi, 2 * kBaseDpi);
}

int PixelsToPoints(int pixels, int dpi) {
    if (dpi <= 0) dpi = kBaseDpi;
    const int64_t twice = 2 * int64_t(pixels) * kBaseDpi;
    return FloorDiv(twice + dpi, 2 * int64_t(dpi));
}

bool TitleBarShows(const ScaleRect& bar, const std::vector<ScaleRect>& monitors) {
    if (monitors.empty()) return true;
    if (bar.w <= 0 || bar.h <= 0) return false;
    for (const ScaleRect& m : monitors) {
        const int64_t left = std::max<int64_t>(bar.x, m.x);
        const int64_t right = std::min<int64_t>(int64_t(bar.x) + bar.w, int64_t(m.x) + m.w);
        const int64_t top = std::max<int64_t>(bar.y, m.y);
        const int64_t bottom = std::min<int64_t>(int64_t(bar.y) + bar.h, int64_t(m.y) + m.h);
        if (left < right && top < bottom) return true;
    }
    return false;
}

ScaleRect CentredOn(ScaleSize outer, const ScaleRect& area) {
    return {area.x + std::max(0, (area.w - outer.w) / 2),
            area.y + std::max(0, (area.h - outer.h) / 2), outer.w, outer.h};
}

} // namespace sirelle
