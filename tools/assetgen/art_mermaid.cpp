// The player's mermaid, 75 × 75 in every pose: the side figure (swimming
// right, and turned, mirrored or tilted for the other directions and the
// turning poses) and the front figure (idle, the centre pose, rising and
// diving). Both are drawn from a few body measurements so every pose is the
// same character; and the sea floor of the game picture.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr Rgb kOutline{30, 32, 70};
constexpr Rgb kBlush{240, 140, 140};
constexpr Rgb kEye{30, 40, 90};
constexpr Rgb kShellDark{120, 70, 160};
// Her hair in play: the title mascot's vivid red-orange, a shade deeper
// and more saturated so it stays apart from her skin at this small size.
constexpr Rgb kPlayHair{242, 70, 30};
constexpr Rgb kPlayHairDark{150, 30, 22};
// Her head is drawn well larger than life, as the title's mascot's is, so
// her face reads at play size.
constexpr double kHeadScale = 1.28;
// In profile her body is seen at its full length, so her head is drawn a
// little less large there.
constexpr double kSideHeadScale = 1.12;

struct Point {
    double x, y;
};

Point Add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point Scale(Point a, double k) {
    return {a.x * k, a.y * k};
}

void Outline(cairo_t* cr, double width = 1.1) {
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void FillAndOutline(cairo_t* cr, Rgb fill, double width = 1.1) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    Outline(cr, width);
}

// A tapered tube along a polyline: half-width w[i] at point p[i].
void TubePath(cairo_t* cr, const std::vector<Point>& p, const std::vector<double>& w) {
    const size_t n = p.size();
    std::vector<Point> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        const Point a = p[i == 0 ? 0 : i - 1], b = p[i + 1 < n ? i + 1 : n - 1];
        double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
        const Point normal{-dy, dx};
        left[i] = Add(p[i], Scale(normal, w[i]));
        right[i] = Add(p[i], Scale(normal, -w[i]));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left[0].x, left[0].y);
    for (size_t i = 1; i < n; ++i) cairo_line_to(cr, left[i].x, left[i].y);
    // Round the far end.
    const Point end = p[n - 1];
    cairo_arc_negative(cr, end.x, end.y, w[n - 1],
                       std::atan2(left[n - 1].y - end.y, left[n - 1].x - end.x),
                       std::atan2(right[n - 1].y - end.y, right[n - 1].x - end.x));
    for (size_t i = n; i-- > 0;) cairo_line_to(cr, right[i].x, right[i].y);
    cairo_close_path(cr);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Piecewise-linear profile through (s, value) pairs.
double Profile(const std::vector<Point>& table, double s) {
    if (s <= table.front().x) return table.front().y;
    for (size_t i = 1; i < table.size(); ++i)
        if (s <= table[i].x)
            return Lerp(table[i - 1].y, table[i].y,
                        (s - table[i - 1].x) / (table[i].x - table[i - 1].x));
    return table.back().y;
}

// A forked tail fin at `base`, pointing along the unit vector `d`.
void Fin(cairo_t* cr, Point base, Point d, double length, double span, double flare) {
    const Point n{-d.y, d.x};
    const Point tipA = Add(Add(base, Scale(d, length)), Scale(n, span + flare));
    const Point tipB = Add(Add(base, Scale(d, length)), Scale(n, -span + flare));
    const Point notch = Add(base, Scale(d, length * 0.55));
    const Point sideA = Add(base, Scale(n, 1.6));
    const Point sideB = Add(base, Scale(n, -1.6));
    cairo_new_path(cr);
    cairo_move_to(cr, sideA.x, sideA.y);
    const Point cA = Add(Add(base, Scale(d, length * 0.35)), Scale(n, span * 0.9 + flare));
    cairo_curve_to(cr, cA.x, cA.y, tipA.x, tipA.y, tipA.x, tipA.y);
    const Point mA = Add(Add(base, Scale(d, length * 0.8)), Scale(n, span * 0.35 + flare * 0.5));
    cairo_curve_to(cr, mA.x, mA.y, notch.x, notch.y, notch.x, notch.y);
    const Point mB = Add(Add(base, Scale(d, length * 0.8)), Scale(n, -span * 0.35 + flare * 0.5));
    cairo_curve_to(cr, notch.x, notch.y, mB.x, mB.y, tipB.x, tipB.y);
    const Point cB = Add(Add(base, Scale(d, length * 0.35)), Scale(n, -span * 0.9 + flare));
    cairo_curve_to(cr, tipB.x, tipB.y, cB.x, cB.y, sideB.x, sideB.y);
    cairo_close_path(cr);
    FillWith(cr, LinearGradient(base.x, base.y, base.x + d.x * length, base.y + d.y * length,
                                {{0, palette::kTail}, {1, palette::kTailLight}}));
    Outline(cr, 1.0);
    // Ribs.
    SetColour(cr, palette::kTailDark, 0.8);
    cairo_set_line_width(cr, 0.7);
    for (double k : {-0.55, 0.0, 0.55}) {
        const Point from = Add(base, Scale(d, 1.0));
        const Point to =
            Add(Add(base, Scale(d, length * 0.75)), Scale(n, span * k * 0.8 + flare * 0.6));
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
    }
    cairo_stroke(cr);
}

// Scales along a tail: rows of small arcs between s0 and s1.
void TailScales(cairo_t* cr, const std::vector<Point>& spine, const std::vector<double>& w,
                size_t from, size_t to) {
    SetColour(cr, palette::kTailDark, 0.85);
    cairo_set_line_width(cr, 0.6);
    for (size_t i = from; i + 1 < to; i += 3) {
        const Point a = spine[i], b = spine[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
        for (double k : {-0.5, 0.0, 0.5}) {
            const Point c{a.x - dy * w[i] * k, a.y + dx * w[i] * k};
            const double angle = std::atan2(dy, dx);
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.x, c.y, 1.4, angle + kPi * 0.5, angle + kPi * 1.5);
        }
    }
    cairo_stroke(cr);
}

// A band of light along a tail, on the side the light comes from (`side`
// +1 or -1 across the spine), from spine index `from` to `to`.
void TailShine(cairo_t* cr, const std::vector<Point>& spine, const std::vector<double>& w,
               size_t from, size_t to, double side) {
    cairo_new_path(cr);
    for (size_t i = from; i < to && i + 1 < spine.size(); ++i) {
        const Point a = spine[i], b = spine[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        const Point q{a.x - dy / len * w[i] * 0.5 * side, a.y + dx / len * w[i] * 0.5 * side};
        if (i == from)
            cairo_move_to(cr, q.x, q.y);
        else
            cairo_line_to(cr, q.x, q.y);
    }
    SetColour(cr, palette::kTailLight, 0.75);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Tube(cairo_t* cr, const std::vector<Point>& p, double w0, double w1, Rgb colour) {
    std::vector<double> w;
    for (size_t i = 0; i < p.size(); ++i) w.push_back(Lerp(w0, w1, double(i) / (p.size() - 1)));
    TubePath(cr, p, w);
    FillAndOutline(cr, colour, 0.9);
}

// An arm from the shoulder: upper arm and forearm at absolute angles
// (radians, 0 = +x, growing clockwise on screen), with a small hand.
void Arm(cairo_t* cr, Point shoulder, double upper, double fore, double length, Rgb skin) {
    const Point elbow =
        Add(shoulder, {std::cos(upper) * length * 0.52, std::sin(upper) * length * 0.52});
    const Point hand = Add(elbow, {std::cos(fore) * length * 0.48, std::sin(fore) * length * 0.48});
    Tube(cr, {shoulder, elbow, hand}, 2.2, 1.6, skin);
    Ellipse(cr, hand.x, hand.y, 2.0, 2.0);
    FillAndOutline(cr, skin, 0.8);
    // Light along the top of the arm so it reads as round.
    cairo_new_path(cr);
    cairo_move_to(cr, shoulder.x, shoulder.y - 0.6);
    cairo_line_to(cr, elbow.x, elbow.y - 0.6);
    SetColour(cr, Mix(skin, palette::kText, 0.5), 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// --- The side figure ---------------------------------------------------------

// Facing +x, her back toward -y. The head's centre is the origin.
struct SidePose {
    double stroke = 0;   // -1..1: where the tail is in its stroke
    double curl = 0;     // bends the tail toward her belly (turning poses)
    double armPhase = 0; // 0..1: the arm's stroke from forward to back
    double hairPhase = 0;
    double headTilt = 0; // turns her head about its middle
};

// Her backbone from the neck to the tail fin, and the body's half-width
// along it.
struct SideBody {
    std::vector<Point> spine;
    std::vector<double> width;
};

SideBody SideSpine(const SidePose& pose) {
    const double length = 48; // neck to tail fin
    const std::vector<Point> profile{{0, 2.8},  {3, 3.2},  {5, 5.7},  {9, 5.5}, {14, 4.3},
                                     {19, 5.6}, {25, 5.0}, {35, 3.2}, {46, 1.8}};
    SideBody body;
    for (int i = 0; i <= 46; ++i) {
        const double s = i * length / 46;
        const double u = std::max(0.0, (s - 12) / (length - 12));
        // The tail beats wide, the body bowing against it.
        const double lateral = pose.stroke * 9.5 * u * u - pose.stroke * 2.4 * std::sin(kPi * u) +
                               pose.curl * 13 * u * u;
        body.spine.push_back({-5 - s, 1 + lateral});
        body.width.push_back(Profile(profile, s * 46 / length));
    }
    return body;
}

// A lock of hair streaming back from the head, lit along its top; with a
// `border`, ringed in a dark band that wide first, so where it lies over
// her it stays apart from what is under it.
void SideHairLock(cairo_t* cr, double hairPhase, double startAngle, double len, double w0,
                  double yOff, double wave, double border = 0) {
    const double hp = hairPhase * 2 * kPi;
    std::vector<Point> p;
    std::vector<double> w;
    for (int i = 0; i <= 12; ++i) {
        const double u = i / 12.0;
        const Point start{6.0 * std::cos(startAngle), 6.0 * std::sin(startAngle)};
        p.push_back({start.x - u * len, start.y + yOff * u + wave * std::sin(hp + u * 5.0) * u});
        w.push_back(Lerp(w0, 0.7, u));
    }
    if (border > 0) {
        TubePath(cr, p, w);
        Outline(cr, 0.9 + 2 * border);
    }
    TubePath(cr, p, w);
    FillAndOutline(cr, kPlayHair, 0.9);
    cairo_new_path(cr);
    for (int i = 0; i <= 8; ++i) {
        const Point q{p[size_t(i)].x, p[size_t(i)].y - w[size_t(i)] * 0.35};
        if (i == 0)
            cairo_move_to(cr, q.x, q.y);
        else
            cairo_line_to(cr, q.x, q.y);
    }
    SetColour(cr, Mix(kPlayHair, Rgb{255, 184, 96}, 0.5), 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// The tail and body as one shaded tube, skin down to the hips, the frill
// at the waist, scales, shine and the tail fin.
void SideTailAndBody(cairo_t* cr, const SideBody& body, const SidePose& pose) {
    const std::vector<Point>& spine = body.spine;
    const std::vector<double>& width = body.width;
    TubePath(cr, spine, width);
    FillWith(cr, LinearGradient(
                     0, -6, 0, 8,
                     {{0, palette::kTailDark}, {0.45, palette::kTail}, {1, palette::kTailLight}}));
    Outline(cr);
    std::vector<Point> p(spine.begin(), spine.begin() + 18);
    std::vector<double> w(width.begin(), width.begin() + 18);
    w.back() = width[17] * 0.98;
    TubePath(cr, p, w);
    FillWith(cr, LinearGradient(0, -5, 0, 6, {{0, palette::kSkinShade}, {0.6, palette::kSkin}}));
    Outline(cr);
    // The waistline of the tail: a scalloped band at the hips.
    const Point hip = spine[17];
    SetColour(cr, palette::kTailDark);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, hip.x + 0.5, hip.y - width[17] + 0.5);
    cairo_curve_to(cr, hip.x - 1.5, hip.y - 1, hip.x - 1.5, hip.y + 1, hip.x + 0.5,
                   hip.y + width[17] - 0.5);
    cairo_stroke(cr);
    // A light frill round the hips, as the title's mermaid wears.
    for (int k = 0; k < 3; ++k) {
        const double fy = hip.y - width[17] * 0.62 + k * width[17] * 0.62;
        cairo_new_path(cr);
        cairo_arc(cr, hip.x - 1.2, fy, 1.5, kPi * 0.5, kPi * 1.5);
        cairo_close_path(cr);
        FillAndOutline(cr, palette::kTailLight, 0.6);
    }
    TailScales(cr, spine, width, 19, 44);
    TailShine(cr, spine, width, 20, 40, -1);
    const Point finBase = spine.back();
    Point d{finBase.x - spine[42].x, finBase.y - spine[42].y};
    d = Scale(d, 1 / std::hypot(d.x, d.y));
    Fin(cr, finBase, d, 11.5, 9, pose.stroke * 2.5 + pose.curl * 3);
}

// Her shell top, the same as she wears facing the player: a lavender band
// round her chest with a scallop shell cupped on the front.
void SideShellTop(cairo_t* cr, const SideBody& body) {
    std::vector<Point> p(body.spine.begin() + 6, body.spine.begin() + 10);
    std::vector<double> w(body.width.begin() + 6, body.width.begin() + 10);
    for (double& v : w) v += 0.3;
    TubePath(cr, p, w);
    FillWith(cr, LinearGradient(0, -5, 0, 6, {{0, kShellDark}, {0.55, palette::kShell}}));
    Outline(cr, 0.9);
    const Point c{body.spine[8].x + 0.6, body.spine[8].y + body.width[8] - 0.6};
    Ellipse(cr, c.x, c.y, 3.6, 2.9);
    FillWith(cr,
             RadialLight(c.x, c.y, 3.8, c.x + 0.8, c.y - 1.0, Rgb{236, 206, 250}, palette::kShell));
    Outline(cr, 0.9);
    SetColour(cr, kShellDark);
    cairo_set_line_width(cr, 0.6);
    for (double k : {-1.0, 0.0, 1.0}) {
        cairo_move_to(cr, c.x + k * 0.6, c.y - 2.0);
        cairo_line_to(cr, c.x + k * 1.8, c.y + 2.0);
    }
    cairo_stroke(cr);
}

// An eye seen from the side (or the front): dark, a teal iris and a glint,
// lashes over it and a brow.
void Eye(cairo_t* cr, double x, double y, double side) {
    Ellipse(cr, x, y, 1.45, 1.9);
    SetColour(cr, kEye);
    cairo_fill(cr);
    Ellipse(cr, x, y + 0.8, 0.95, 0.75);
    SetColour(cr, palette::kTeal, 0.95);
    cairo_fill(cr);
    Ellipse(cr, x + 0.4 * side, y - 0.6, 0.55, 0.55);
    SetColour(cr, palette::kText);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 1.6 * side, y - 1.5);
    cairo_curve_to(cr, x - 0.8 * side, y - 2.4, x + 0.8 * side, y - 2.4, x + 1.7 * side, y - 1.4);
    cairo_line_to(cr, x + 2.4 * side, y - 2.0);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.85);
    cairo_stroke(cr);
}

// The gold starfish clip she wears in her hair, as the title's mascot
// does.
void HairClip(cairo_t* cr, double x, double y, double r, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + turn + kPi * i / 5;
        const double k = i % 2 ? 0.45 : 1.0;
        cairo_line_to(cr, x + std::cos(a) * r * k, y + std::sin(a) * r * k);
    }
    cairo_close_path(cr);
    SetColour(cr, palette::kGold);
    cairo_fill_preserve(cr);
    SetColour(cr, palette::kGoldDark);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

// Her head in profile, a little larger than life so her face reads.
void SideHead(cairo_t* cr, const SidePose& pose) {
    cairo_save(cr);
    cairo_rotate(cr, pose.headTilt);
    cairo_scale(cr, kSideHeadScale, kSideHeadScale);
    Ellipse(cr, 0, 0, 6.3, 6.1);
    FillWith(cr, RadialLight(0.5, 0.5, 7, 2.5, -1.5, palette::kSkin, palette::kSkinShade));
    Outline(cr);
    // Hair cap over the back and top of the head.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 6.6, kPi * 0.6, kPi * 1.78);
    cairo_curve_to(cr, 2.0, -3.8, 0.0, -2.4, -1.2, -0.6);
    cairo_curve_to(cr, -2.0, 1.2, -2.2, 3.5, -3.0, 6.0);
    cairo_close_path(cr);
    FillAndOutline(cr, kPlayHair, 0.9);
    SetColour(cr, kPlayHairDark, 0.7);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, -4.5, -3.5);
    cairo_curve_to(cr, -2, -5, 1, -5.5, 3, -5);
    cairo_stroke(cr);
    HairClip(cr, 0.6, -5.6, 2.3, 0.3);
    // A second lock over the shoulder, over the first, edged in a dark
    // pixel so it never reads as a sash across her top.
    SideHairLock(cr, pose.hairPhase, kPi * 0.95, 15, 2.6, 5.0, 1.2, 0.9);
    Eye(cr, 3.1, -0.3, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, 1.8, -3.6);
    cairo_curve_to(cr, 2.6, -4.1, 3.8, -4.1, 4.6, -3.5);
    SetColour(cr, kPlayHairDark);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    Ellipse(cr, 2.6, 2.2, 1.2, 0.8);
    SetColour(cr, kBlush, 0.8);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 4.0, 2.3, 1.4, kPi * 0.2, kPi * 0.75);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawSideFigure(cairo_t* cr, const SidePose& pose) {
    const SideBody body = SideSpine(pose);
    // Hair streams behind her, over her back.
    SideHairLock(cr, pose.hairPhase, kPi * 1.1, 24, 3.8, 0.5, 2.4);
    SideHairLock(cr, pose.hairPhase, kPi * 1.3, 19, 2.8, -2.5, 2.0);
    // The arms' stroke in five steps (upper arm, forearm): the far arm stays
    // swept back along her body, paddling a little; the near one pulls
    // through from swept back to bent under her chest and back again.
    const int step = std::clamp(int(std::lround(pose.armPhase * 4)), 0, 4);
    constexpr double kFarUpper[5] = {2.62, 2.7, 2.78, 2.7, 2.62};
    constexpr double kFarFore[5] = {2.88, 2.94, 3.0, 2.94, 2.88};
    constexpr double kNearUpper[5] = {2.32, 2.05, 1.25, 1.8, 2.25};
    constexpr double kNearFore[5] = {2.72, 2.5, 0.55, 2.3, 2.66};
    Arm(cr, {-8, 3.2}, kFarUpper[step], kFarFore[step], 12, palette::kSkinShade);
    SideTailAndBody(cr, body, pose);
    SideShellTop(cr, body);
    SideHead(cr, pose);
    Arm(cr, {-8.5, 2.2}, kNearUpper[step], kNearFore[step], 12.5, palette::kSkin);
}

// --- The front figure --------------------------------------------------------

// Upright, facing the player; the head's centre is the origin.
struct FrontPose {
    double sway = 0; // -1..1: the tail's sway
    double tailLength = 30;
    double armLift = 0; // 0: hands at the hips, 1: hands above the head
    double hairPhase = 0;
    // Drawn head down (diving): the top of her head leads the way down,
    // her chin and neck on her shoulders, and her hair streams up behind
    // her.
    bool headDown = false;
    // Swings her tail round to one side (radians of bend from the hips to
    // the fin), so turning over she fits in a short space, fin and all.
    double curl = 0;
};

// Long hair behind her, falling over both shoulders and floating out.
void FrontHair(cairo_t* cr, const FrontPose& pose) {
    const double hp = pose.hairPhase * 2 * kPi;
    // Diving, it streams out further behind her.
    const double fall = pose.headDown ? 24.0 : 17.0, spread = pose.headDown ? 8.0 : 6.5;
    for (int side : {-1, 1}) {
        std::vector<Point> p;
        std::vector<double> w;
        for (int i = 0; i <= 10; ++i) {
            const double u = i / 10.0;
            p.push_back(
                {side * (4.0 + spread * u + 1.2 * std::sin(hp + u * 4 + side)), -2.0 + fall * u});
            w.push_back(Lerp(4.2, 1.0, u));
        }
        TubePath(cr, p, w);
        FillAndOutline(cr, kPlayHair, 0.9);
    }
}

void FrontTail(cairo_t* cr, const FrontPose& pose) {
    const double hipY = 21, tl = pose.tailLength;
    std::vector<Point> tail;
    std::vector<double> tw;
    Point bent{0, hipY - 2};
    for (int i = 0; i <= 24; ++i) {
        const double u = i / 24.0;
        if (pose.curl == 0) {
            tail.push_back(
                {pose.sway * (5.5 * u * u - 1.5 * std::sin(kPi * u)), hipY - 2 + tl * u});
        } else {
            // Straight from the hips, then bending ever tighter to the side.
            if (i > 0) {
                const double heading = pose.curl * std::pow(std::max(0.0, (u - 0.15) / 0.85), 1.2);
                bent = Add(bent, {std::sin(heading) * tl / 24, std::cos(heading) * tl / 24});
            }
            tail.push_back(bent);
        }
        tw.push_back(Lerp(7.2, 2.1, std::pow(u, 0.9)));
    }
    Point d{tail[24].x - tail[21].x, tail[24].y - tail[21].y};
    d = Scale(d, 1 / std::hypot(d.x, d.y));
    if (pose.curl == 0)
        Fin(cr, tail.back(), d, 9, 10.5, pose.sway * 1.5);
    else
        Fin(cr, tail.back(), d, 8.5, 8.5, 0);
    TubePath(cr, tail, tw);
    FillWith(cr, LinearGradient(
                     -6, 0, 6, 0,
                     {{0, palette::kTailDark}, {0.4, palette::kTail}, {1, palette::kTailLight}}));
    Outline(cr);
    TailScales(cr, tail, tw, 2, 22);
    TailShine(cr, tail, tw, 2, 20, -1);
}

// Neck, shoulders, waist and hips, the tail's waistline and frill, and her
// shell top.
void FrontTorso(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -2.2, 4);
    cairo_curve_to(cr, -2.4, 7.5, -6.5, 7.8, -6.8, 10);
    cairo_curve_to(cr, -6.6, 13.5, -4.2, 15, -4.4, 17.5);
    cairo_curve_to(cr, -4.6, 19.5, -6.6, 20.5, -6.4, 22.5);
    cairo_line_to(cr, 6.4, 22.5);
    cairo_curve_to(cr, 6.6, 20.5, 4.6, 19.5, 4.4, 17.5);
    cairo_curve_to(cr, 4.2, 15, 6.6, 13.5, 6.8, 10);
    cairo_curve_to(cr, 6.5, 7.8, 2.4, 7.5, 2.2, 4);
    cairo_close_path(cr);
    FillWith(cr, LinearGradient(
                     -7, 0, 7, 0,
                     {{0, palette::kSkinShade}, {0.45, palette::kSkin}, {1, palette::kSkinShade}}));
    Outline(cr);
    SetColour(cr, palette::kTailDark);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, -6.2, 21.6);
    cairo_curve_to(cr, -3, 23.2, 3, 23.2, 6.2, 21.6);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        const double fx = -4.8 + k * 3.2;
        cairo_new_path(cr);
        cairo_arc(cr, fx, 22.9, 1.7, 0, kPi);
        cairo_close_path(cr);
        FillAndOutline(cr, palette::kTailLight, 0.6);
    }
    // The shell top: a band round her chest and two scallop cups.
    cairo_new_path(cr);
    cairo_move_to(cr, -6.4, 11.2);
    cairo_curve_to(cr, -2, 12.6, 2, 12.6, 6.4, 11.2);
    SetColour(cr, kShellDark);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        const double cx = side * 2.8, cy = 12.0;
        Ellipse(cr, cx, cy, 2.8, 2.4);
        FillWith(cr,
                 RadialLight(cx, cy, 3.0, cx - 0.6, cy - 0.9, Rgb{236, 206, 250}, palette::kShell));
        Outline(cr, 0.8);
        SetColour(cr, kShellDark);
        cairo_set_line_width(cr, 0.5);
        for (double k : {-1.0, 0.0, 1.0}) {
            cairo_move_to(cr, cx + k * 0.4, cy - 1.6);
            cairo_line_to(cr, cx + k * 1.3, cy + 1.6);
        }
        cairo_stroke(cr);
    }
}

// Arms: from the hips (0) to above the head (1).
void FrontArms(cairo_t* cr, double lift) {
    for (int side : {-1, 1}) {
        const double upper = kPi / 2 - side * Lerp(0.55, 2.55, lift);
        const double fore = kPi / 2 - side * Lerp(0.25, 2.85, lift);
        const Point shoulder{side * 6.0, 9.6};
        Arm(cr, shoulder, upper, fore, 13, palette::kSkin);
    }
}

// Head and face, a little larger than life so her face reads.
void FrontHead(cairo_t* cr) {
    cairo_save(cr);
    cairo_scale(cr, kHeadScale, kHeadScale);
    Ellipse(cr, 0, 0, 6.2, 6.4);
    FillWith(cr, RadialLight(0, 0.5, 7, -1.5, -1.5, palette::kSkin, palette::kSkinShade));
    Outline(cr);
    // Fringe: a cap over the top of the head with a parting.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 6.7, kPi * 0.95, kPi * 2.05);
    cairo_curve_to(cr, 5.0, -2.0, 3.0, -3.4, 0.6, -2.6);
    cairo_curve_to(cr, -1.5, -3.6, -4.5, -2.2, -6.6, 0.6);
    cairo_close_path(cr);
    FillAndOutline(cr, kPlayHair, 0.9);
    HairClip(cr, 4.4, -4.6, 2.3, 0.3);
    for (int side : {-1, 1}) {
        Eye(cr, side * 2.4, 0.9, side);
        Ellipse(cr, side * 3.6, 3.0, 1.1, 0.7);
        SetColour(cr, kBlush, 0.75);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 0, 2.6, 1.6, kPi * 0.2, kPi * 0.8);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawFrontFigure(cairo_t* cr, const FrontPose& pose) {
    FrontHair(cr, pose);
    FrontTail(cr, pose);
    FrontTorso(cr);
    FrontArms(cr, pose.armLift);
    FrontHead(cr);
}

// Every sprite of hers is framed in the same dark outline tone.
const SpriteStyle kMermaidStyle{{26, 30, 66}, 0.5};

// The swim cycle's five steps run the stroke from one side to the other.
double Stroke(int t) {
    return (t - 2) / 2.0;
}

// Rising: seen from the front, reaching up for the surface with both arms,
// her tail beating below and her hair streaming down behind her.
void DrawRising(Sheet& b008, int t) {
    b008.Sprite(
        Cell("mermaid swim", t, 0),
        [&](cairo_t* cr) {
            cairo_translate(cr, 36.5, 12.5);
            cairo_scale(cr, 0.95, 0.95);
            const double reach = 0.82 + 0.18 * std::cos(kPi * t / 2.0);
            DrawFrontFigure(cr, {Stroke(t), 30, reach, t / 5.0});
        },
        kMermaidStyle);
}

// Diving: head first toward the bottom, arms swept back along her sides,
// her tail beating above and her hair streaming up behind her. She keeps
// to the middle so a plant's grip (a narrower crop of these frames) holds
// all of her.
void DrawDiving(Sheet& b008, int t) {
    b008.Sprite(
        Cell("mermaid swim", t, 1),
        [&](cairo_t* cr) {
            cairo_translate(cr, 36.5, 64.0);
            cairo_rotate(cr, kPi);
            cairo_scale(cr, 0.93, 0.93);
            const double sweep = 0.1 + 0.05 * std::cos(kPi * t / 2.0);
            FrontPose pose{-Stroke(t), 30, sweep, t / 5.0};
            pose.headDown = true;
            DrawFrontFigure(cr, pose);
        },
        kMermaidStyle);
}

// Swimming right in profile, and left as its mirror image.
void DrawSwimmingSideways(Sheet& b008, int t) {
    const SidePose swim{Stroke(t), 0, t / 4.0, t / 5.0};
    b008.Sprite(
        Cell("mermaid swim", t + 5, 0),
        [&](cairo_t* cr) {
            cairo_translate(cr, 65.5, 33.5);
            DrawSideFigure(cr, swim);
        },
        kMermaidStyle);
    b008.Sprite(
        Cell("mermaid swim", t + 5, 1),
        [&](cairo_t* cr) {
            cairo_translate(cr, 9.5, 33.5);
            cairo_scale(cr, -1, 1);
            DrawSideFigure(cr, swim);
        },
        kMermaidStyle);
}

// The turning poses: from the left and the right her head raised, the
// tail curling; upward facing the player, reaching up; downward diving
// head first, her tail curled over. The downward pose is also her sinking
// body, cropped to 39 × 47 at (16, 19) of the cell.
void DrawTurns(Sheet& b008) {
    for (int side : {0, 1})
        b008.Sprite(
            Cell("mermaid turn and idle", side),
            [&](cairo_t* cr) {
                cairo_translate(cr, side ? 56.5 : 18.5, 27.5);
                cairo_scale(cr, side ? 0.86 : -0.86, 0.86);
                cairo_rotate(cr, -0.25);
                DrawSideFigure(cr, {0.1, 1.35, 0.5, 0.2});
            },
            kMermaidStyle);
    b008.Sprite(
        Cell("mermaid turn and idle", 2),
        [&](cairo_t* cr) {
            cairo_translate(cr, 36.5, 15.5);
            DrawFrontFigure(cr, {0.3, 29, 1.0, 0.4});
        },
        kMermaidStyle);
    b008.Sprite(
        Cell("mermaid turn and idle", 3),
        [&](cairo_t* cr) {
            // The head-down counterpart of her rising pose, head and body at
            // full size like her diving frames, her tail swinging round to
            // one side as she turns over, so the sinking crop holds all of
            // her, fin included.
            cairo_translate(cr, 36.5, 57.0);
            cairo_rotate(cr, kPi + 0.06);
            cairo_scale(cr, 0.9, 0.9);
            FrontPose pose{-0.5, 30, 0.14, 0.6};
            pose.headDown = true;
            pose.curl = 3.45;
            DrawFrontFigure(cr, pose);
        },
        kMermaidStyle);
}

} // namespace

void DrawMermaid(Sheet& b008) {
    for (int t = 0; t < 5; ++t) {
        DrawRising(b008, t);
        DrawDiving(b008, t);
        DrawSwimmingSideways(b008, t);
        // Idle: upright, facing the player; t = 2 is the centre pose.
        b008.Sprite(
            Cell("mermaid turn and idle", t + 4),
            [&](cairo_t* cr) {
                cairo_translate(cr, 36.5, 14.5);
                DrawFrontFigure(cr, {Stroke(t) * 0.8, 30, 0.1 + 0.05 * std::abs(t - 2), t / 5.0});
            },
            kMermaidStyle);
    }
    DrawTurns(b008);
}

// --- The sea floor -----------------------------------------------------------

namespace {
namespace seabed {

// Distant rock ridges, bluish, then nearer brown-green rocks. Heights are
// from the band's bottom.
void Ridge(cairo_t* cr, double w, double h, ArtRandom& random, double base, double amplitude,
           double seedPhase, Rgb top, Rgb bottom, double jag) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 4) {
        const double u = x / w * 2 * kPi;
        const double y = h - base -
                         amplitude * (0.55 + 0.45 * std::sin(u * 1.3 + seedPhase)) *
                             (0.6 + 0.4 * std::sin(u * 3.1 + seedPhase * 2)) -
                         jag * random.Unit();
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    FillWith(cr, VerticalGradient(h - base - amplitude, top, h, bottom));
    SetColour(cr, Mix(top, {0, 0, 0}, 0.45));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Rock boulders with lit tops.
void Boulders(cairo_t* cr, double h, ArtRandom& random) {
    for (int i = 0; i < 9; ++i) {
        const double cx = 40 + i * 92 + random.Range(-20, 20);
        const double rx = random.Range(30, 55), ry = random.Range(22, 40);
        const double cy = h - 40 - random.Range(0, 15);
        cairo_new_path(cr);
        for (int k = 0; k <= 16; ++k) {
            const double a = k / 16.0 * 2 * kPi;
            const double r = 1 + 0.12 * std::sin(a * 3 + i) + 0.06 * random.Unit();
            const double x = cx + std::cos(a) * rx * r,
                         y = cy + std::sin(a) * ry * r * (a > kPi ? 1.0 : 0.7);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        FillWith(cr, RadialLight(cx, cy, std::max(rx, ry), cx - rx * 0.3, cy - ry * 0.6,
                                 {150, 140, 120}, {62, 66, 78}));
        SetColour(cr, {34, 36, 56});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// Branching corals on and between the rocks, in reef colours that keep
// clear of the thorn vine's magenta.
void Corals(cairo_t* cr, double h, ArtRandom& random) {
    const Rgb coralColours[] = {{242, 130, 92}, {246, 150, 70}, {110, 196, 214}, {250, 196, 90}};
    std::function<void(double, double, double, double, int, Rgb)> branch =
        [&](double x, double y, double angle, double len, int depth, Rgb colour) {
            const double x2 = x + std::cos(angle) * len, y2 = y + std::sin(angle) * len;
            SetColour(cr, Mix(colour, {0, 0, 0}, 0.5));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, depth * 1.3 + 2.2);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x2, y2);
            cairo_stroke(cr);
            SetColour(cr, colour);
            cairo_set_line_width(cr, depth * 1.3 + 0.6);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x2, y2);
            cairo_stroke(cr);
            if (depth == 0) return;
            const double spread = random.Range(0.35, 0.6);
            branch(x2, y2, angle - spread, len * random.Range(0.65, 0.8), depth - 1, colour);
            branch(x2, y2, angle + spread, len * random.Range(0.65, 0.8), depth - 1, colour);
        };
    for (int i = 0; i < 7; ++i) {
        const double x = 70 + i * 112 + random.Range(-25, 25);
        const double y = h - 30 - random.Range(0, 20);
        const Rgb colour = coralColours[i % 4];
        branch(x, y, -kPi / 2 + random.Range(-0.2, 0.2), random.Range(12, 18), 3, colour);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Sponges: stubby tubes with dark mouths.
void Sponges(cairo_t* cr, double h, ArtRandom& random) {
    for (int i = 0; i < 5; ++i) {
        const double x = 130 + i * 150 + random.Range(-30, 30), y = h - 28;
        const Rgb colour = i % 2 ? Rgb{230, 170, 60} : Rgb{92, 140, 206};
        for (int k = 0; k < 3; ++k) {
            const double tx = x + (k - 1) * 9, th = random.Range(14, 26);
            RoundedRect(cr, tx - 4, y - th, 8, th, 3.5);
            FillAndOutline(cr, colour, 1.0);
            Ellipse(cr, tx, y - th + 2.5, 2.5, 1.3);
            SetColour(cr, Mix(colour, {0, 0, 0}, 0.6));
            cairo_fill(cr);
        }
    }
}

// Seaweed swaying up from the floor: green and soft, plainly scenery.
void Seaweed(cairo_t* cr, double h, ArtRandom& random) {
    for (int i = 0; i < 14; ++i) {
        const double x0 = 20 + i * 57 + random.Range(-15, 15);
        const double height = random.Range(50, 130);
        const double lean = random.Range(-12, 12);
        const Rgb colour =
            i % 3 == 0 ? Rgb{60, 150, 80} : (i % 3 == 1 ? Rgb{40, 120, 90} : Rgb{110, 160, 60});
        std::vector<Point> p;
        std::vector<double> ww;
        for (int k = 0; k <= 12; ++k) {
            const double u = k / 12.0;
            p.push_back({x0 + lean * u + 5 * std::sin(u * 6 + i), h - 20 - height * u});
            ww.push_back(Lerp(3.2, 0.8, u));
        }
        TubePath(cr, p, ww);
        SetColour(cr, colour);
        cairo_fill_preserve(cr);
        SetColour(cr, Mix(colour, {0, 0, 0}, 0.55));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// The sand's rippled top edge.
void SandPath(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 3)
        cairo_line_to(cr, x, h - 26 - 5 * std::sin(x / 37.0) - 3 * std::sin(x / 11.0 + 1));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
}

// Caustics: the sunlight's rippling net laid over the sand.
void Caustics(cairo_t* cr, double w, double h, ArtRandom& random) {
    cairo_save(cr);
    SandPath(cr, w, h);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (double y = h - 30; y < h + 4; y += 7)
        for (double x = random.Range(-10, 0); x < w + 12; x += random.Range(14, 22)) {
            const double rx = random.Range(6, 10), ry = random.Range(2.2, 3.4);
            cairo_new_path(cr);
            for (int k = 0; k <= 10; ++k) {
                const double a = k / 10.0 * 2 * kPi;
                const double r = 1 + 0.18 * std::sin(a * 3 + x * 0.1);
                const double px = x + std::cos(a) * rx * r, py = y + std::sin(a) * ry * r;
                if (k == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            SetColour(cr, {255, 250, 214}, random.Range(0.25, 0.45));
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
}

// Sand along the bottom with pebbles, a few shells and starfish.
void Sand(cairo_t* cr, double w, double h, ArtRandom& random) {
    SandPath(cr, w, h);
    FillWith(cr, VerticalGradient(h - 36, {226, 200, 140}, h, {170, 140, 96}));
    SetColour(cr, {120, 96, 70});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int i = 0; i < 90; ++i) {
        const double x = random.Range(4, w - 4), y = h - random.Range(3, 20);
        Ellipse(cr, x, y, random.Range(1, 3), random.Range(0.8, 2));
        SetColour(cr, Mix({150, 120, 90}, {240, 220, 180}, random.Unit()));
        cairo_fill(cr);
    }
    Caustics(cr, w, h, random);
    for (int i = 0; i < 6; ++i) {
        const double x = 60 + i * 135 + random.Range(-25, 25), y = h - random.Range(8, 16);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (i % 2 == 0) {
            cairo_new_path(cr);
            for (int k = 0; k < 10; ++k) {
                const double a = -kPi / 2 + k * kPi / 5;
                const double r = k % 2 == 0 ? 7 : 3;
                cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
            }
            cairo_close_path(cr);
            // Bleached pale by the sun, so nothing lying on the sand wears
            // the red of harm.
            FillAndOutline(cr, {240, 206, 150}, 0.9);
        } else {
            cairo_new_path(cr);
            cairo_move_to(cr, -6, 2);
            cairo_curve_to(cr, -6, -6, 6, -6, 6, 2);
            cairo_close_path(cr);
            FillAndOutline(cr, {248, 240, 224}, 0.9);
        }
        cairo_restore(cr);
    }
}

// The sun's shafts, slanting down from the upper left as on the title:
// how much light falls at (x, y) of the band, 0 to 1. They fade in from
// nothing at the band's top edge, so the open water above meets them
// without a seam, and fade out toward the floor.
struct Shaft {
    double x, width, strength;
};
constexpr Shaft kShafts[] = {{70, 26, 0.8},  {150, 14, 0.55}, {250, 34, 0.9}, {390, 18, 0.6},
                             {470, 40, 1.0}, {600, 16, 0.55}, {690, 30, 0.8}, {790, 20, 0.6}};
constexpr double kShaftSlant = 0.32;

double ShaftLight(double x, double y) {
    // Each shaft is a band with a lit core and straight edges that thin
    // out evenly to nothing; where two meet, the brighter one wins, so no
    // bright blob forms between them.
    double light = 0;
    for (const Shaft& s : kShafts) {
        const double d = std::abs(x - s.x - kShaftSlant * y) / s.width;
        light = std::max(light, s.strength * std::clamp((1.2 - d) / 0.9, 0.0, 1.0));
    }
    // The top 80 rows fade in from no light at all, so a shaft comes down
    // out of the water above rather than starting in mid-water.
    const double in = std::clamp(y / 80.0, 0.0, 1.0);
    const double fadeIn = in * in * (3 - 2 * in);
    const double fadeOut = std::clamp((230 - y) / 140.0, 0.0, 1.0);
    return std::min(1.0, light) * fadeIn * fadeOut;
}

// The shafts over the drawn rocks and weed: a soft wash of light where the
// art is, leaving the open water clear.
// A flat slab of dark slate lying in the sand at the lower right, where
// the head-up display covers it in play: in name entry the name is written
// over it (small letters centred on screen x 690, y 553 to 578), and its
// light letters read on the dark stone as they never did on pale sand.
void NameSlab(cairo_t* cr, double h) {
    const double cx = 695, top = h - 54, bottom = h - 14, half = 92;
    const auto outline = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - half, bottom);
        cairo_curve_to(cr, cx - half - 6, bottom - 14, cx - half + 4, top + 4, cx - half + 22,
                       top + 1);
        cairo_curve_to(cr, cx - 30, top - 3, cx + 40, top - 1, cx + half - 18, top + 3);
        cairo_curve_to(cr, cx + half + 2, top + 7, cx + half + 6, bottom - 12, cx + half, bottom);
        cairo_curve_to(cr, cx + 30, bottom + 3, cx - 30, bottom + 3, cx - half, bottom);
        cairo_close_path(cr);
    };
    outline();
    FillWith(cr, VerticalGradient(top, {70, 78, 92}, bottom, {40, 44, 56}));
    // The lit top edge and a few cracks and pits in the stone.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half + 14, top + 3.5);
    cairo_curve_to(cr, cx - 30, top - 0.5, cx + 40, top + 1.5, cx + half - 22, top + 5.5);
    SetColour(cr, {120, 132, 148});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half + 10, bottom - 8);
    cairo_line_to(cr, cx - half + 26, bottom - 14);
    cairo_line_to(cr, cx - half + 34, bottom - 10);
    cairo_move_to(cr, cx + half - 12, top + 12);
    cairo_line_to(cr, cx + half - 26, top + 18);
    SetColour(cr, {30, 32, 42});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    outline();
    SetColour(cr, {22, 26, 36});
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Sand drifted against its foot.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half - 8, bottom + 2);
    cairo_curve_to(cr, cx - half + 10, bottom - 6, cx - 20, bottom - 3, cx, bottom - 1);
    cairo_curve_to(cr, cx + 30, bottom - 4, cx + half - 10, bottom - 7, cx + half + 8, bottom + 2);
    cairo_line_to(cr, cx + half + 8, bottom + 6);
    cairo_line_to(cr, cx - half - 8, bottom + 6);
    cairo_close_path(cr);
    SetColour(cr, {196, 168, 118});
    cairo_fill(cr);
}

void ShaftsOverArt(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    for (const Shaft& s : kShafts) {
        cairo_new_path(cr);
        cairo_move_to(cr, s.x - s.width, 0);
        cairo_line_to(cr, s.x + s.width, 0);
        cairo_line_to(cr, s.x + s.width + kShaftSlant * h, h);
        cairo_line_to(cr, s.x - s.width + kShaftSlant * h, h);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        AddStop(p, 0, {200, 240, 250}, 0.0);
        AddStop(p, 0.35, {200, 240, 250}, 0.16 * s.strength);
        AddStop(p, 0.8, {200, 240, 250}, 0.05 * s.strength);
        AddStop(p, 1, {200, 240, 250}, 0.0);
        UsePattern(cr, p);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    (void)w;
}

// The shafts in the open water: the sea floor is laid with a key, so the
// light can only be there or not; it is laid as a sparse scatter of lit
// pixels whose density follows the shaft's strength, so at 1x it reads as
// a faint veil of lighter water and fades out to nothing at its top
// without a hard row. The scatter comes from a hash of the position, so
// it is the same on every run.
void ShaftsInWater(Sheet& sheet, Box band) {
    const Rgb dim{36, 94, 152}, bright{74, 136, 190};
    for (int y = 1; y < band.h; ++y)
        for (int x = 1; x < band.w - 1; ++x) {
            if (!sheet.IsKey(band.x + x, band.y + y)) continue;
            const double light = ShaftLight(x, y);
            std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            if ((h & 0xffff) / 65536.0 >= light * 0.24) continue;
            sheet.Set(band.x + x, band.y + y, Mix(dim, bright, light));
        }
}

} // namespace seabed
} // namespace

void DrawSeaFloor(Sheet& b007) {
    const Box band = Cell("sea floor");
    b007.Sprite(
        band,
        [&](cairo_t* cr) {
            const double w = band.w, h = band.h;
            ArtRandom random(2718);
            seabed::Ridge(cr, w, h, random, 70, 150, 0.7, {58, 96, 140}, {34, 62, 100}, 5);
            seabed::Ridge(cr, w, h, random, 45, 110, 2.1, {92, 104, 112}, {52, 62, 80}, 4);
            seabed::Boulders(cr, h, random);
            seabed::Corals(cr, h, random);
            seabed::Sponges(cr, h, random);
            seabed::Seaweed(cr, h, random);
            seabed::Sand(cr, w, h, random);
            seabed::NameSlab(cr, h);
            seabed::ShaftsOverArt(cr, w, h);
        },
        SpriteStyle{{30, 46, 80}, 0.5});
    seabed::ShaftsInWater(b007, band);
}

} // namespace assetgen
