// The title screen's art and the victory celebration.
//
// B001: the "Sirelle" logo and the little reef the title screen ripples.
// B003: the big title mermaid, cut into the pieces the title screen puts
// together every frame, her blinking eyes, and the school of fish.
// B002 and B004: the six victory frames, the "Victory!" banner and the
// pedestal the frames stand on.
//
// The title mermaid is drawn as one figure (DrawTitleMermaid) in her own
// coordinates, 252 wide and 455 tall, the body's top-left corner at (0, 0).
// Each piece is a crop of that figure in the pose the piece shows, so the
// seams between the pieces never show. Where two pieces overlap on screen
// only one of them is ever opaque, so it does not matter which the game
// draws first:
//   body       (0, 0)-(252, 179)     hair sway and the waving hand
//   still      (33, 179)-(246, 287)  her waist and hips, less the corner the
//                                    third piece owns
//   third      (4, 233)-(118, 349)   the fluttering hip fin
//   stroke     (104, 287)-(251, 455) the lower tail and the fin, less the
//                                    corner the third piece owns
//   blink      (25, 88)-(85, 114)    her eyes, copied without the key
#include "art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

namespace {

using namespace palette;

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Geometry helpers

struct P {
    double x = 0, y = 0;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(P a, double k) {
    return {a.x * k, a.y * k};
}
double Length(P a) {
    return std::hypot(a.x, a.y);
}
P Unit(P a) {
    const double l = Length(a);
    return l > 1e-9 ? a * (1 / l) : P{1, 0};
}
P Normal(P a) {
    return {-a.y, a.x};
}
P Rotate(P a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
P Lerp(P a, P b, double t) {
    return a + (b - a) * t;
}

double Smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A point on the Catmull-Rom curve through the points, t running 0..1 over
// the whole curve (the end points are repeated).
P CurveAt(const std::vector<P>& pts, double t) {
    const int n = int(pts.size());
    const double f = std::clamp(t, 0.0, 1.0) * (n - 1);
    const int i = std::min(int(f), n - 2);
    const double u = f - i;
    const P p0 = pts[std::max(i - 1, 0)], p1 = pts[i], p2 = pts[i + 1],
            p3 = pts[std::min(i + 2, n - 1)];
    const double u2 = u * u, u3 = u2 * u;
    auto c = [&](double a, double b, double cc, double d) {
        return 0.5 * (2 * b + (-a + cc) * u + (2 * a - 5 * b + 4 * cc - d) * u2 +
                      (-a + 3 * b - 3 * cc + d) * u3);
    };
    return {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y)};
}

std::vector<P> SampleCurve(const std::vector<P>& pts, int samples) {
    std::vector<P> out;
    for (int i = 0; i <= samples; ++i) out.push_back(CurveAt(pts, double(i) / samples));
    return out;
}

// A smooth closed path through the points.
void SmoothClosed(cairo_t* cr, const std::vector<P>& pts) {
    const int n = int(pts.size());
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (int i = 0; i < n; ++i) {
        const P p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n],
                p3 = pts[(i + 2) % n];
        const P c1 = p1 + (p2 - p0) * (1.0 / 6), c2 = p2 - (p3 - p1) * (1.0 / 6);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// A smooth open path through the points.
void SmoothOpen(cairo_t* cr, const std::vector<P>& pts) {
    const int n = int(pts.size());
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (int i = 0; i + 1 < n; ++i) {
        const P p0 = pts[std::max(i - 1, 0)], p1 = pts[i], p2 = pts[i + 1],
                p3 = pts[std::min(i + 2, n - 1)];
        const P c1 = p1 + (p2 - p0) * (1.0 / 6), c2 = p2 - (p3 - p1) * (1.0 / 6);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
}

// Directions along a sampled spine.
P TangentAt(const std::vector<P>& s, int i) {
    const int n = int(s.size());
    return Unit(s[std::min(i + 1, n - 1)] - s[std::max(i - 1, 0)]);
}

// A closed band around a sampled spine; `left` and `right` give the offsets
// (along the normal) of its two edges at each fraction of the length.
void Band(cairo_t* cr, const std::vector<P>& spine, const std::function<double(double)>& left,
          const std::function<double(double)>& right) {
    const int n = int(spine.size());
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        const P p = spine[i] + Normal(TangentAt(spine, i)) * left(t);
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    for (int i = n - 1; i >= 0; --i) {
        const double t = double(i) / (n - 1);
        const P p = spine[i] + Normal(TangentAt(spine, i)) * right(t);
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

// A band symmetric about the spine, `half` wide on each side.
void Ribbon(cairo_t* cr, const std::vector<P>& spine, const std::function<double(double)>& half) {
    Band(cr, spine, half, [&](double t) { return -half(t); });
}

void SetSource(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Strokes the current path with the outline colour, keeping the path.
void Outline(cairo_t* cr, Rgb colour, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, colour);
    cairo_stroke_preserve(cr);
}

// Fills the current path with a colour and outlines it, clearing the path.
void FillAndOutline(cairo_t* cr, Rgb fill, Rgb line, double width) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    Outline(cr, line, width);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------------------
// Local colours

constexpr Rgb kLine{52, 22, 44}; // the mermaid's outline
constexpr Rgb kHairLight{255, 150, 110};
constexpr Rgb kHairLine{112, 30, 36};
constexpr Rgb kEyeWhite{250, 250, 252};
constexpr Rgb kIrisLight{80, 200, 200};
constexpr Rgb kIrisDark{18, 74, 104};
constexpr Rgb kBlush{246, 128, 128};
constexpr Rgb kLips{214, 78, 92};
constexpr Rgb kShellLight{236, 206, 250};
constexpr Rgb kShellDark{112, 62, 158};
constexpr Rgb kFinPale{178, 246, 226};
constexpr Rgb kPearl{244, 240, 252};
constexpr Rgb kTailLine{8, 58, 66}; // the outline of her scales and fins

// ---------------------------------------------------------------------------
// The title mermaid

struct MermaidPose {
    double sway = 0;    // 0..1 around the body's four-frame sway cycle
    double flutter = 0; // 0..1 around the hip fin's flutter cycle
    double stroke = 0;  // -1 the fin swept down (end of a stroke) .. +1 curled up
};

// The skin's light: from the upper left.
cairo_pattern_t* SkinPattern() {
    return RadialLight(70, 150, 150, 40, 80, kSkin, Mix(kSkin, kSkinShade, 0.75));
}

// Her eyes, looking a little to the left (toward the menu).
struct Eye {
    P c;
    double rx, ry;
};
const Eye kEyes[2] = {{{40, 101}, 8.0, 10.0}, {{70, 101}, 10.0, 10.0}};

void EyeShape(cairo_t* cr, const Eye& e, double grow = 0) {
    // Rounder below, flatter across the top lid.
    const double rx = e.rx + grow, ry = e.ry + grow;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, e.c.x - rx, e.c.y);
    cairo_curve_to(cr, e.c.x - rx, e.c.y - ry * 1.1, e.c.x + rx, e.c.y - ry * 1.1, e.c.x + rx,
                   e.c.y);
    cairo_curve_to(cr, e.c.x + rx, e.c.y + ry * 1.32, e.c.x - rx, e.c.y + ry * 1.32, e.c.x - rx,
                   e.c.y);
    cairo_close_path(cr);
}

void DrawEye(cairo_t* cr, const Eye& e) {
    EyeShape(cr, e);
    SetColour(cr, kEyeWhite);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The iris, shifted toward the menu.
    const P ic = e.c + P{-e.rx * 0.18, e.ry * 0.12};
    cairo_pattern_t* iris = cairo_pattern_create_linear(0, ic.y - e.ry, 0, ic.y + e.ry);
    AddStop(iris, 0, kIrisDark);
    AddStop(iris, 1, kIrisLight);
    Ellipse(cr, ic.x, ic.y, e.rx * 0.78, e.ry * 0.9);
    SetSource(cr, iris);
    cairo_fill_preserve(cr);
    Outline(cr, kIrisDark, 1.0);
    cairo_new_path(cr);
    Ellipse(cr, ic.x, ic.y + 0.5, e.rx * 0.36, e.ry * 0.44);
    SetColour(cr, Rgb{12, 30, 50});
    cairo_fill(cr);
    // The shine.
    Ellipse(cr, ic.x + e.rx * 0.28, ic.y - e.ry * 0.35, e.rx * 0.3, e.ry * 0.26);
    SetColour(cr, kEyeWhite);
    cairo_fill(cr);
    Ellipse(cr, ic.x - e.rx * 0.3, ic.y + e.ry * 0.4, e.rx * 0.13, e.ry * 0.11);
    cairo_fill(cr);
    cairo_restore(cr);
    // The lower rim, thin, and the lashes along the top lid, thick.
    cairo_new_path(cr);
    cairo_move_to(cr, e.c.x - e.rx, e.c.y);
    cairo_curve_to(cr, e.c.x - e.rx, e.c.y + e.ry * 1.32, e.c.x + e.rx, e.c.y + e.ry * 1.32,
                   e.c.x + e.rx, e.c.y);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, kLine);
    cairo_stroke(cr);
    cairo_move_to(cr, e.c.x - e.rx - 1.0, e.c.y + 1.0);
    cairo_curve_to(cr, e.c.x - e.rx, e.c.y - e.ry * 1.1, e.c.x + e.rx, e.c.y - e.ry * 1.1,
                   e.c.x + e.rx + 1.0, e.c.y + 0.5);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The eyelids of a blink: 0 open, 1 half shut, 2 shut. Drawn over the
// rendered eyes, in the figure's coordinates.
void DrawLids(cairo_t* cr, int stage) {
    if (stage == 0) return;
    for (const Eye& e : kEyes) {
        if (stage == 1) {
            // The upper lid comes halfway down.
            const double lid = e.c.y + e.ry * 0.05;
            cairo_save(cr);
            EyeShape(cr, e, 3.5);
            cairo_clip(cr);
            cairo_move_to(cr, e.c.x - e.rx - 4, e.c.y - e.ry - 4);
            cairo_line_to(cr, e.c.x + e.rx + 4, e.c.y - e.ry - 4);
            cairo_line_to(cr, e.c.x + e.rx + 4, lid);
            cairo_curve_to(cr, e.c.x + e.rx * 0.5, lid + 2.5, e.c.x - e.rx * 0.5, lid + 2.5,
                           e.c.x - e.rx - 4, lid);
            cairo_close_path(cr);
            SetSource(cr, SkinPattern());
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_move_to(cr, e.c.x - e.rx - 1, lid + 0.5);
            cairo_curve_to(cr, e.c.x - e.rx * 0.5, lid + 2.8, e.c.x + e.rx * 0.5, lid + 2.8,
                           e.c.x + e.rx + 1, lid);
        } else {
            // Shut: a happy curve.
            EyeShape(cr, e, 3.5);
            SetSource(cr, SkinPattern());
            cairo_fill(cr);
            const double y = e.c.y + 2;
            cairo_move_to(cr, e.c.x - e.rx - 1, y - 1);
            cairo_curve_to(cr, e.c.x - e.rx * 0.5, y + 5, e.c.x + e.rx * 0.5, y + 5,
                           e.c.x + e.rx + 1, y - 1.5);
        }
        cairo_set_line_width(cr, 2.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, kLine);
        cairo_stroke(cr);
    }
}

// One lock of her floating hair: a tapering band through the control
// points, its far end swaying with the phase.
void HairLock(cairo_t* cr, std::vector<P> ctrl, double rootWidth, double sway, double amp,
              double lag, bool detail = true) {
    const P dir = Unit(ctrl.back() - ctrl.front());
    const P nrm = Normal(dir);
    for (std::size_t k = 1; k < ctrl.size(); ++k) {
        const double f = double(k) / (ctrl.size() - 1);
        ctrl[k] =
            ctrl[k] + nrm * (amp * std::pow(f, 1.4) * std::sin(2 * kPi * sway - lag - 1.6 * f));
    }
    const std::vector<P> spine = SampleCurve(ctrl, 48);
    Ribbon(cr, spine,
           [&](double t) { return rootWidth * 0.5 * (1 - t * t * 0.92) * (1 - t * 0.1); });
    FillWith(cr, LinearGradient(ctrl.front().x, ctrl.front().y, ctrl.back().x, ctrl.back().y,
                                {{0, kHair}, {1, Mix(kHair, kHairDark, 0.35)}}));
    Outline(cr, kHairLine, 2.2);
    cairo_new_path(cr);
    if (!detail) return;
    // A strand line and a glint along the lock.
    std::vector<P> strand, glint;
    for (int i = 4; i <= 40; i += 4) {
        const double t = i / 48.0;
        const P nn = Normal(TangentAt(spine, i));
        strand.push_back(spine[i] + nn * (rootWidth * 0.12 * (1 - t)));
        if (i <= 28) glint.push_back(spine[i] - nn * (rootWidth * 0.22 * (1 - t)));
    }
    SmoothOpen(cr, strand);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, Mix(kHairDark, kHair, 0.3));
    cairo_stroke(cr);
    SmoothOpen(cr, glint);
    cairo_set_line_width(cr, 2.0);
    SetColour(cr, kHairLight, 0.8);
    cairo_stroke(cr);
}

// Her hair floating out behind her head.
void DrawBackHair(cairo_t* cr, double sway) {
    // The hair floats out behind her head in five locks, back to front.
    HairLock(cr, {{92, 128}, {128, 150}, {168, 160}, {205, 166}, {232, 160}}, 34, sway, 4, 0.0);
    HairLock(cr, {{96, 100}, {140, 116}, {180, 132}, {215, 130}, {242, 116}}, 40, sway, 8, 0.8);
    HairLock(cr, {{92, 72}, {140, 76}, {185, 92}, {220, 86}, {244, 66}}, 42, sway, 10, 1.6);
    HairLock(cr, {{80, 50}, {125, 42}, {170, 52}, {208, 44}, {236, 26}}, 40, sway, 9, 2.4);
    HairLock(cr, {{58, 42}, {92, 22}, {132, 19}, {170, 23}, {196, 17}}, 30, sway, 5, 3.2);
    // The mass of hair about her head.
    SmoothClosed(cr, {{14, 86},
                      {16, 54},
                      {38, 30},
                      {72, 22},
                      {104, 34},
                      {118, 66},
                      {116, 110},
                      {108, 142},
                      {84, 150},
                      {60, 146},
                      {24, 130}});
    SetSource(cr, RadialLight(60, 80, 80, 50, 40, Mix(kHair, kHairLight, 0.25), kHair));
    cairo_fill_preserve(cr);
    Outline(cr, kHairLine, 2.4);
    cairo_new_path(cr);
}

// An arm: a tapering limb from the shoulder through the elbow to the wrist.
void Limb(cairo_t* cr, P shoulder, P elbow, P wrist, double w0, double w1) {
    const std::vector<P> spine = SampleCurve({shoulder, elbow, wrist}, 30);
    Ribbon(cr, spine, [&](double t) {
        // A little fuller above the elbow.
        return (w0 + (w1 - w0) * t) * 0.5 + 1.2 * std::sin(kPi * std::min(t * 2, 1.0));
    });
}

// A hand at `wrist` pointing along `angle`, the palm toward us, the thumb on
// the side `thumb` (+1 or -1).
void Hand(cairo_t* cr, P wrist, double angle, double size, double thumb) {
    cairo_save(cr);
    cairo_translate(cr, wrist.x, wrist.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, size / 20.0, size / 20.0);
    cairo_new_sub_path(cr);
    SmoothClosed(cr,
                 {{-3, -5.5}, {7, -7}, {15, -7}, {21, -4}, {22, 1}, {17, 5.5}, {8, 6.5}, {-3, 5}});
    cairo_new_sub_path(cr);
    SmoothClosed(cr, {{2, thumb * 4}, {8, thumb * 10}, {13, thumb * 10.5}, {11, thumb * 5}});
    cairo_restore(cr);
}

// Fills several shapes as one, with one outline around them all.
void FillAsOne(cairo_t* cr, const std::vector<std::function<void()>>& shapes, cairo_pattern_t* fill,
               Rgb line, double width) {
    cairo_set_line_width(cr, width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, line);
    for (const auto& shape : shapes) {
        cairo_new_path(cr);
        shape();
        cairo_stroke(cr);
    }
    cairo_set_source(cr, fill);
    for (const auto& shape : shapes) {
        cairo_new_path(cr);
        shape();
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
    cairo_pattern_destroy(fill);
}

// The finger lines of a hand drawn by Hand.
void Fingers(cairo_t* cr, P wrist, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, wrist.x, wrist.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, size / 20.0, size / 20.0);
    for (double y : {-3.2, 0.0, 3.0}) {
        cairo_move_to(cr, 15.5, y * 0.95);
        cairo_line_to(cr, 21, y * 1.05);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Mix(kSkinShade, kLine, 0.35));
    cairo_stroke(cr);
}

void SkinFill(cairo_t* cr) {
    SetSource(cr, SkinPattern());
    cairo_fill_preserve(cr);
    Outline(cr, kLine, 2.2);
    cairo_new_path(cr);
}

// The raised arm behind her, waving.
void DrawWavingArm(cairo_t* cr, double sway) {
    const double a = std::sin(2 * kPi * sway);
    const P shoulder{112, 172}, elbow{158, 146};
    const double forearm = -kPi / 2 + 0.2 + 0.24 * a;
    const P dir{std::cos(forearm), std::sin(forearm)};
    const P wrist = elbow + dir * 42;
    const P mid1 = Lerp(shoulder, elbow, 0.5) + P{0, -3};
    const P mid2 = Lerp(elbow, wrist, 0.5) + Normal(dir) * -1.5;
    const double handAngle = forearm + 0.1 * a;
    FillAsOne(cr,
              {[&] { Limb(cr, shoulder, mid1, elbow, 18, 15); },
               [&] { Limb(cr, elbow, mid2, wrist, 15, 12); },
               [&] { Ellipse(cr, elbow.x, elbow.y, 7.5, 7.5); },
               [&] { Hand(cr, wrist - dir * 3, handAngle, 24, -1); }},
              SkinPattern(), kLine, 1.2);
    Fingers(cr, wrist - dir * 3, handAngle, 24);
}

// Her torso, from the neck to the hips (the tail covers the hips).
void DrawTorso(cairo_t* cr) {
    // The neck, in shade under the chin.
    SmoothClosed(cr, {{60, 128}, {86, 124}, {88, 160}, {62, 164}});
    SetColour(cr, kSkinShade);
    cairo_fill_preserve(cr);
    Outline(cr, kLine, 2.2);
    cairo_new_path(cr);
    const std::vector<P> torso{{38, 178},  {50, 164},  {72, 159},  {96, 159},  {114, 163},
                               {124, 176}, {120, 200}, {112, 226}, {122, 262}, {90, 272},
                               {58, 266},  {60, 232},  {50, 208},  {40, 194}};
    SmoothClosed(cr, torso);
    SkinFill(cr);
    // A soft shadow down her back and under the chest.
    cairo_save(cr);
    SmoothClosed(cr, torso);
    cairo_clip(cr);
    SmoothClosed(cr, {{108, 170}, {130, 170}, {128, 262}, {104, 262}, {98, 228}, {108, 200}});
    SetColour(cr, kSkinShade, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    // The collarbone and the navel.
    cairo_move_to(cr, 62, 170);
    cairo_curve_to(cr, 70, 174, 80, 174, 88, 170);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Mix(kSkinShade, kLine, 0.3));
    cairo_stroke(cr);
    Ellipse(cr, 86, 238, 1.6, 2.4);
    SetColour(cr, Mix(kSkinShade, kLine, 0.4));
    cairo_fill(cr);
}

// One scallop shell of her top, its hinge at the bottom.
void Shell(cairo_t* cr, P c, double r, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, tilt);
    std::vector<P> pts;
    const int ribs = 7;
    for (int i = 0; i <= ribs * 2; ++i) {
        const double a = kPi + kPi * i / (ribs * 2);
        const double rr = (i % 2) ? r : r * 0.92;
        pts.push_back({std::cos(a) * rr, std::sin(a) * rr * 0.92});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 0.2, r * 0.42);
    for (const P& p : pts) cairo_line_to(cr, p.x, p.y);
    cairo_line_to(cr, r * 0.2, r * 0.42);
    cairo_close_path(cr);
    SetSource(cr, RadialLight(0, r * 0.4, r * 1.3, -r * 0.3, -r * 0.6, kShellLight, kShell));
    cairo_fill_preserve(cr);
    Outline(cr, kShellDark, 1.8);
    cairo_new_path(cr);
    for (int i = 1; i < ribs; ++i) {
        const double a = kPi + kPi * i / ribs;
        cairo_move_to(cr, 0, r * 0.36);
        cairo_line_to(cr, std::cos(a) * r * 0.85, std::sin(a) * r * 0.8);
    }
    cairo_set_line_width(cr, 1.1);
    SetColour(cr, Mix(kShell, kShellDark, 0.5));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawShellTop(cairo_t* cr) {
    // The straps over her shoulders.
    cairo_move_to(cr, 56, 186);
    cairo_curve_to(cr, 58, 176, 62, 168, 66, 162);
    cairo_move_to(cr, 96, 184);
    cairo_curve_to(cr, 100, 174, 106, 166, 112, 162);
    cairo_set_line_width(cr, 3.4);
    SetColour(cr, kShellDark);
    cairo_stroke(cr);
    Shell(cr, {60, 198}, 15, -0.15);
    Shell(cr, {96, 196}, 17, 0.08);
    // A pearl where the shells meet.
    Ellipse(cr, 78, 200, 4, 4);
    SetSource(cr, RadialLight(78, 200, 4.5, 76.5, 198.5, kPearl, Rgb{190, 180, 220}));
    cairo_fill_preserve(cr);
    Outline(cr, kShellDark, 1.2);
    cairo_new_path(cr);
}

// The tail's spine, from the hips to the fin, bent by the stroke.
std::vector<P> TailSpine(double stroke) {
    const std::vector<P> base =
        SampleCurve({{88, 236}, {96, 274}, {112, 308}, {136, 336}, {160, 358}, {180, 380}}, 60);
    // Below the hips the tail bends: each step turns a little more.
    std::vector<P> out{base[0]};
    const double bend = -0.22 * stroke;
    double acc = 0;
    for (std::size_t i = 1; i < base.size(); ++i) {
        acc += bend * Smoothstep(0.52, 1.0, double(i) / (base.size() - 1)) * 0.09;
        out.push_back(out.back() + Rotate(base[i] - base[i - 1], acc));
    }
    return out;
}

double TailHalfWidth(double t) {
    // Broad hips narrowing to the fin.
    // Broad hips just below the waist, narrowing to the fin.
    return 31 + 9 * Smoothstep(0.0, 0.14, t) - 28 * Smoothstep(0.1, 1.0, t) - 2 * t;
}

// The tail fin at the end of the spine.
void DrawFin(cairo_t* cr, const std::vector<P>& spine, double stroke) {
    const P joint = spine.back();
    const P dir = TangentAt(spine, int(spine.size()) - 1);
    const double angle = std::atan2(dir.y, dir.x) - 0.12 * stroke;
    cairo_save(cr);
    cairo_translate(cr, joint.x, joint.y);
    cairo_rotate(cr, angle);
    // Two lobes along +x, one each side.
    const std::vector<P> fin{{-4, -9},  {10, -16}, {26, -28}, {44, -38}, {52, -34},
                             {46, -20}, {38, -6},  {34, 0},   {38, 6},   {46, 20},
                             {52, 34},  {44, 38},  {26, 28},  {10, 16},  {-4, 9}};
    SmoothClosed(cr, fin);
    FillWith(cr, LinearGradient(0, 0, 52, 0, {{0, kTail}, {0.55, kTailLight}, {1, kFinPale}}));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The ribs of the fin.
    cairo_new_path(cr);
    for (int i = -4; i <= 4; ++i) {
        if (i == 0) continue;
        const double a = i * 0.2;
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 14, a * 20, 28, a * 34, 50, a * 50);
    }
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Mix(kTail, kTailDark, 0.4), 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    SmoothClosed(cr, fin);
    Outline(cr, kTailLine, 2.0);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void DrawTail(cairo_t* cr, double stroke) {
    const std::vector<P> spine = TailSpine(stroke);
    const int n = int(spine.size());
    DrawFin(cr, spine, stroke);
    Ribbon(cr, spine, TailHalfWidth);
    SetColour(cr, kTail);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Light along the front of the tail, shade along the back.
    Band(
        cr, spine, [](double t) { return TailHalfWidth(t) * 1.1; },
        [](double t) { return TailHalfWidth(t) * 0.35; });
    SetColour(cr, kTailLight, 0.45);
    cairo_fill(cr);
    Band(
        cr, spine, [](double t) { return -TailHalfWidth(t) * 0.45; },
        [](double t) { return -TailHalfWidth(t) * 1.1; });
    SetColour(cr, kTailDark, 0.45);
    cairo_fill(cr);
    // Scales in rows across the tail, following it as it bends.
    for (int row = 0; row < 18; ++row) {
        const double t = 0.06 + row * 0.05;
        const int i = std::min(n - 1, int(std::lround(t * (n - 1))));
        const P c = spine[i], d = TangentAt(spine, i), nn = Normal(d);
        const double hw = TailHalfWidth(t);
        const double size = std::max(4.0, hw * 0.26);
        for (int k = -4; k <= 4; ++k) {
            const double v = (k + (row % 2) * 0.5) * size * 1.5;
            if (std::fabs(v) > hw) continue;
            const P p = c + nn * v;
            const double a = std::atan2(d.y, d.x);
            cairo_new_path(cr);
            cairo_arc(cr, p.x, p.y, size, a - kPi / 2, a + kPi / 2);
            cairo_set_line_width(cr, 1.3);
            SetColour(cr, kTailDark, 0.7);
            cairo_stroke(cr);
            cairo_arc(cr, p.x - d.x * 1.5, p.y - d.y * 1.5, size * 0.55, a - kPi / 2.6, a);
            cairo_set_line_width(cr, 1.0);
            SetColour(cr, kTailLight, 0.7);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    Ribbon(cr, spine, TailHalfWidth);
    Outline(cr, kTailLine, 2.4);
    cairo_new_path(cr);
    // The frill where her waist meets the scales.
    std::vector<P> frill;
    for (int i = 0; i <= 8; ++i) {
        const double f = i / 8.0;
        frill.push_back({50 + 82 * f, 246 - 8 * std::sin(kPi * f) + 2 * f});
    }
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        const P a = frill[i], b = frill[i + 1];
        const P m = Lerp(a, b, 0.5) + P{0, 8};
        if (i == 0) cairo_move_to(cr, a.x, a.y - 4);
        cairo_curve_to(cr, a.x, a.y + 4, m.x - 4, m.y, m.x, m.y);
        cairo_curve_to(cr, m.x + 4, m.y, b.x, b.y + 4, b.x, b.y);
    }
    for (int i = 8; i >= 0; --i) cairo_line_to(cr, frill[i].x, frill[i].y - 5);
    cairo_close_path(cr);
    FillAndOutline(cr, kFinPale, kTailLine, 1.8);
}

// The sheer fin at her front hip, fluttering.
void DrawHipFin(cairo_t* cr, double flutter) {
    std::vector<P> ctrl{{64, 250}, {50, 268}, {38, 290}, {28, 312}, {20, 330}};
    for (std::size_t k = 1; k < ctrl.size(); ++k) {
        const double f = double(k) / (ctrl.size() - 1);
        ctrl[k].x += 5 * f * std::sin(2 * kPi * flutter + 2.4 * f);
        ctrl[k].y += 2 * f * std::cos(2 * kPi * flutter + 2.4 * f);
    }
    const std::vector<P> spine = SampleCurve(ctrl, 40);
    // Slender at the hip, widening toward its end, the trailing edge
    // scalloped and rippling.
    auto shape = [&] {
        Band(
            cr, spine, [&](double t) { return 3 + 7 * t; },
            [&](double t) {
                const double body =
                    4 + 15 * std::sin(kPi * std::min(t * 1.1, 1.0)) * (0.4 + 0.6 * t);
                return -(body + 3.5 * std::fabs(std::sin(t * 3 * kPi)) * t) -
                       2.0 * std::sin(2 * kPi * flutter + 9 * t) * t;
            });
    };
    shape();
    FillWith(cr, LinearGradient(62, 250, 12, 336, {{0, kTailLight}, {1, kFinPale}}));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int r = 1; r <= 5; ++r) {
        std::vector<P> rib;
        for (int i = 0; i <= 40; i += 5) {
            const double t = i / 40.0;
            const P nn = Normal(TangentAt(spine, i));
            const double off = 3 + 7 * t - r * (2.5 + 3.5 * t);
            rib.push_back(spine[i] + nn * off);
        }
        SmoothOpen(cr, rib);
    }
    cairo_set_line_width(cr, 1.1);
    SetColour(cr, kTeal, 0.75);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    shape();
    Outline(cr, kTailLine, 2.0);
    cairo_new_path(cr);
}

// The arm in front, the hand resting at her waist on the hip fin.
void DrawRestingArm(cairo_t* cr) {
    const P shoulder{48, 172}, elbow{44, 206}, wrist{66, 236};
    FillAsOne(cr,
              {[&] {
                   Limb(cr, shoulder, {43, 190}, elbow, 18, 15);
               },
               [&] {
                   Limb(cr, elbow, {52, 224}, wrist, 15, 12);
               },
               [&] { Ellipse(cr, elbow.x, elbow.y, 7.5, 7.5); },
               [&] {
                   Hand(cr, wrist - P{2, 0}, 0.25, 21, 1);
               }},
              SkinPattern(), kLine, 1.2);
    Fingers(cr, wrist - P{2, 0}, 0.25, 21);
}

// The face, turned a little to the left: cheeks, nose and smile, eyes and
// brows.
void DrawFace(cairo_t* cr) {
    const std::vector<P> face{{58, 50},  {86, 56},  {100, 78}, {101, 102}, {92, 124}, {74, 138},
                              {50, 144}, {32, 136}, {21, 120}, {16, 100},  {18, 76},  {32, 56}};
    SmoothClosed(cr, face);
    SkinFill(cr);
    // Cheeks.
    Ellipse(cr, 30, 119, 8, 4.5);
    Ellipse(cr, 80, 119, 9, 4.5);
    SetColour(cr, kBlush, 0.45);
    cairo_fill(cr);
    // Nose and smile.
    cairo_move_to(cr, 48, 112);
    cairo_curve_to(cr, 46, 116, 47, 118, 50, 118);
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, Mix(kSkinShade, kLine, 0.45));
    cairo_stroke(cr);
    cairo_move_to(cr, 42, 126);
    cairo_curve_to(cr, 46, 131, 56, 132, 62, 125);
    cairo_curve_to(cr, 56, 129, 47, 129, 42, 126);
    cairo_close_path(cr);
    FillAndOutline(cr, kLips, Mix(kLips, kLine, 0.5), 1.6);
    for (const Eye& e : kEyes) DrawEye(cr, e);
    // Brows.
    cairo_move_to(cr, 32, 85);
    cairo_curve_to(cr, 36, 82, 42, 81, 47, 83);
    cairo_move_to(cr, 62, 83);
    cairo_curve_to(cr, 68, 80, 75, 80, 80, 83);
    cairo_set_line_width(cr, 2.0);
    SetColour(cr, kHairLine);
    cairo_stroke(cr);
}

// The crown, and the fringe swept over her forehead in pointed locks, with
// strands down into the locks and a glint across the crown.
void DrawCrown(cairo_t* cr) {
    const std::vector<P> valleys{{112, 62}, {92, 64}, {73, 62}, {54, 64}, {36, 68}};
    const std::vector<P> tips{{103, 82}, {84, 80}, {64, 80}, {45, 83}, {24, 90}};
    cairo_new_path(cr);
    cairo_move_to(cr, valleys[0].x, valleys[0].y);
    for (std::size_t i = 0; i < tips.size(); ++i) {
        const P v = valleys[i], t = tips[i];
        cairo_curve_to(cr, v.x + 1, v.y + 10, t.x + 4, t.y - 6, t.x, t.y);
        const P next = i + 1 < valleys.size() ? valleys[i + 1] : P{14, 78};
        cairo_curve_to(cr, t.x - 2, t.y - 6, next.x + 5, next.y + 6, next.x, next.y);
    }
    cairo_curve_to(cr, 12, 62, 22, 40, 40, 34);
    cairo_curve_to(cr, 60, 26, 90, 28, 104, 40);
    cairo_curve_to(cr, 112, 46, 114, 56, 112, 62);
    cairo_close_path(cr);
    SetSource(cr, RadialLight(56, 40, 70, 44, 34, Mix(kHair, kHairLight, 0.4), kHair));
    cairo_fill_preserve(cr);
    Outline(cr, kHairLine, 2.2);
    cairo_new_path(cr);
    // Strands down into the locks.
    for (std::size_t i = 0; i < tips.size(); ++i) {
        const P t = tips[i];
        cairo_move_to(cr, 60 + (t.x - 60) * 0.4, 40);
        cairo_curve_to(cr, t.x + 6, 52, t.x + 3, 66, t.x + 1, t.y - 8);
    }
    cairo_set_line_width(cr, 1.3);
    SetColour(cr, Mix(kHairDark, kHair, 0.3));
    cairo_stroke(cr);
    // A glint across the crown.
    cairo_move_to(cr, 40, 40);
    cairo_curve_to(cr, 52, 35, 64, 33, 76, 35);
    cairo_set_line_width(cr, 3);
    SetColour(cr, kHairLight, 0.85);
    cairo_stroke(cr);
}

// A starfish clip in her hair.
void DrawHairClip(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 100, 48);
    cairo_rotate(cr, 0.3);
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + kPi * i / 5;
        const double r = (i % 2) ? 4.2 : 10;
        cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, kGold);
    cairo_fill_preserve(cr);
    Outline(cr, kGoldDark, 1.6);
    cairo_new_path(cr);
    Ellipse(cr, -1.5, -2, 2.2, 1.6);
    SetColour(cr, kGoldLight);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawHead(cairo_t* cr) {
    DrawFace(cr);
    DrawCrown(cr);
    // The locks framing her face, down to the shoulders.
    HairLock(cr, {{100, 64}, {108, 96}, {106, 128}, {112, 152}, {104, 170}}, 20, 0, 0, 0);
    HairLock(cr, {{22, 66}, {13, 98}, {15, 128}, {10, 150}, {18, 168}}, 18, 0, 0, 0);
    DrawHairClip(cr);
}

void DrawTitleMermaid(cairo_t* cr, const MermaidPose& pose) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    DrawBackHair(cr, pose.sway);
    DrawWavingArm(cr, pose.sway);
    DrawTorso(cr);
    DrawShellTop(cr);
    DrawTail(cr, pose.stroke);
    DrawHipFin(cr, pose.flutter);
    DrawRestingArm(cr);
    DrawHead(cr);
}

// The pieces of the title mermaid, in her coordinates.
constexpr Box kBodyArea{0, 0, 252, 179};
constexpr Box kStillArea{33, 179, 213, 108};
constexpr Box kThirdArea{4, 233, 114, 116};
constexpr Box kStrokeArea{104, 287, 147, 168};
constexpr Box kBlinkArea{25, 88, 60, 26};

void AddBox(cairo_t* cr, Box b) {
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
}

// Draws the region of the figure a piece owns into its cell.
void DrawPiece(Sheet& sheet, Box cell, Box area, const MermaidPose& pose) {
    sheet.Sprite(
        cell,
        [&](cairo_t* cr) {
            cairo_translate(cr, -area.x, -area.y);
            AddBox(cr, area);
            // The third piece owns its corners of the still and stroke pieces.
            if (!(area == kThirdArea) && !(area == kBodyArea)) {
                AddBox(cr, kThirdArea);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            }
            cairo_clip(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            DrawTitleMermaid(cr, pose);
        },
        SpriteStyle{kLine});
}

// ---------------------------------------------------------------------------
// The school fish

constexpr Rgb kFishTop{58, 118, 196};
constexpr Rgb kFishBelly{226, 240, 252};
constexpr Rgb kFishStripe{255, 212, 60};
constexpr Rgb kFishLine{14, 30, 66};

// A school fish in a 30 x 14 box facing left: `turn` 1 shows its side, less
// shows it turning toward us; `tail` -1..1 flicks the tail.
void DrawSchoolFish(cairo_t* cr, double turn, double tail, double line) {
    const double cx = 12 + (1 - turn) * 3, cy = 7.2;
    const double rx = 10 * turn + 4.5 * (1 - turn), ry = 4.8 + 0.5 * (1 - turn);
    // The tail, forked, behind the body.
    const double tailLen = 7 * turn + 2.5 * (1 - turn);
    const P root{cx + rx - 1.5, cy};
    const double ta = 0.26 * tail;
    const P up = root + Rotate(P{tailLen, -4.2}, ta), down = root + Rotate(P{tailLen, 4.2}, ta),
            notch = root + Rotate(P{tailLen * 0.55, 0}, ta);
    cairo_new_path(cr);
    cairo_move_to(cr, root.x - 1, root.y - 1.6);
    cairo_line_to(cr, up.x, up.y);
    cairo_line_to(cr, notch.x, notch.y);
    cairo_line_to(cr, down.x, down.y);
    cairo_line_to(cr, root.x - 1, root.y + 1.6);
    cairo_close_path(cr);
    SetColour(cr, kFishStripe);
    cairo_fill_preserve(cr);
    Outline(cr, kFishLine, line);
    cairo_new_path(cr);
    // The back fin.
    cairo_move_to(cr, cx - rx * 0.3, cy - ry + 0.8);
    cairo_line_to(cr, cx + rx * 0.2, cy - ry - 1.0);
    cairo_line_to(cr, cx + rx * 0.55, cy - ry + 1.2);
    cairo_close_path(cr);
    SetColour(cr, kFishTop);
    cairo_fill_preserve(cr);
    Outline(cr, kFishLine, line);
    cairo_new_path(cr);
    // The body: blue back, silver belly, a yellow stripe.
    Ellipse(cr, cx, cy, rx, ry);
    FillWith(cr, LinearGradient(0, cy - ry, 0, cy + ry,
                                {{0, kFishTop},
                                 {0.45, Mix(kFishTop, kFishBelly, 0.55)},
                                 {0.7, kFishBelly},
                                 {1, Mix(kFishBelly, kFishTop, 0.3)}}));
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - rx * 0.45, cy - 0.4, rx * 1.6, 1.9);
    SetColour(cr, kFishStripe);
    cairo_fill(cr);
    cairo_restore(cr);
    Ellipse(cr, cx, cy, rx, ry);
    Outline(cr, kFishLine, line);
    cairo_new_path(cr);
    // Gill and eye(s); turning toward us both eyes show.
    const double ex = cx - rx + 3.2 + (1 - turn) * 0.8;
    cairo_move_to(cr, ex + 2.6, cy - 2.4);
    cairo_curve_to(cr, ex + 3.8, cy - 0.8, ex + 3.8, cy + 1.2, ex + 2.6, cy + 2.6);
    cairo_set_line_width(cr, line * 0.8);
    SetColour(cr, Mix(kFishTop, kFishLine, 0.4));
    cairo_stroke(cr);
    auto eye = [&](double x, double r) {
        Ellipse(cr, x, cy - 1.2, r, r);
        SetColour(cr, kEyeWhite);
        cairo_fill(cr);
        Ellipse(cr, x - 0.3, cy - 1.1, r * 0.62, r * 0.62);
        SetColour(cr, kFishLine);
        cairo_fill(cr);
    };
    if (turn < 0.8) eye(ex + 3.6 + (1 - turn) * 1.5, 1.5);
    eye(ex, 1.9);
}

void DrawFishCell(Sheet& sheet, Box cell, bool right, double turn, double tail) {
    sheet.Sprite(
        cell,
        [&](cairo_t* cr) {
            const double s = cell.w / 30.0;
            if (right) {
                cairo_translate(cr, cell.w, 0);
                cairo_scale(cr, -1, 1);
            }
            cairo_translate(cr, 0, (cell.h - 14 * s) / 2);
            cairo_scale(cr, s, s);
            DrawSchoolFish(cr, turn, tail, 1.0 / s);
        },
        SpriteStyle{kFishLine});
}

void DrawSchool(Sheet& b003) {
    const double tails[3] = {-1, 0, 1};
    for (const char* size : {"large", "small"}) {
        const std::string swim = std::string("school ") + size + " swimming";
        const std::string turning = std::string("school ") + size + " turning";
        for (int k = 0; k < 3; ++k) {
            DrawFishCell(b003, Cell(swim, k), false, 1, tails[k]);
            DrawFishCell(b003, Cell(swim, k + 3), true, 1, tails[k]);
        }
        // Still: nearly frontal left, slow left, left, right, slow right,
        // nearly frontal right.
        const double turns[6] = {0.35, 0.9, 1, 1, 0.9, 0.35};
        const double still[6] = {0.3, 0.5, 0, 0, 0.5, 0.3};
        for (int k = 0; k < 6; ++k)
            DrawFishCell(b003, Cell(turning, k), k >= 3, turns[k], still[k]);
    }
}

// ---------------------------------------------------------------------------
// Shared little things: bubbles, starfish, sparkles

constexpr Rgb kBubble{150, 206, 240};
constexpr Rgb kBubbleRim{40, 92, 150};
constexpr Rgb kStarfish{250, 140, 60};
constexpr Rgb kStarfishDark{150, 60, 30};

void Bubble(cairo_t* cr, double x, double y, double r) {
    Ellipse(cr, x, y, r, r);
    SetSource(cr, RadialLight(x, y, r, x + r * 0.3, y + r * 0.35, Rgb{60, 130, 200}, kBubble));
    cairo_fill_preserve(cr);
    Outline(cr, kBubbleRim, std::max(1.0, r * 0.16));
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r * 0.62, kPi * 1.05, kPi * 1.45);
    cairo_set_line_width(cr, std::max(1.0, r * 0.22));
    SetColour(cr, kEyeWhite);
    cairo_stroke(cr);
}

void Starfish(cairo_t* cr, double x, double y, double r, double angle, Rgb fill = kStarfish,
              Rgb line = kStarfishDark) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    std::vector<P> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + kPi * i / 5;
        const double rr = (i % 2) ? r * 0.46 : r;
        pts.push_back({std::cos(a) * rr, std::sin(a) * rr});
    }
    // Plump arms: the points rounded off.
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const P p = pts[i], q = pts[(i + 1) % 10];
        if (i == 0) cairo_move_to(cr, Lerp(p, q, 0.12).x, Lerp(p, q, 0.12).y);
        const P m = Lerp(p, q, 0.88), n = Lerp(q, pts[(i + 2) % 10], 0.12);
        cairo_line_to(cr, m.x, m.y);
        cairo_curve_to(cr, q.x, q.y, q.x, q.y, n.x, n.y);
    }
    cairo_close_path(cr);
    SetSource(cr, RadialLight(0, 0, r, -r * 0.2, -r * 0.3, Mix(fill, kGoldLight, 0.5), fill));
    cairo_fill_preserve(cr);
    Outline(cr, line, std::max(1.2, r * 0.1));
    cairo_new_path(cr);
    // Dots down the arms.
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / 5;
        for (double f : {0.3, 0.55}) {
            Ellipse(cr, std::cos(a) * r * f, std::sin(a) * r * f, r * 0.06, r * 0.06);
        }
    }
    SetColour(cr, Mix(fill, kGoldLight, 0.7));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A four-pointed twinkle.
void Sparkle(cairo_t* cr, double x, double y, double r, Rgb fill = kGoldLight,
             Rgb line = kGoldDark) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
    cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
    cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
    cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
    cairo_close_path(cr);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    Outline(cr, line, std::max(1.0, r * 0.12));
    cairo_new_path(cr);
}

// Text laid out as a path starting at (x, baseline).
void TextPath(cairo_t* cr, const char* text, Face face, double size, double x, double baseline) {
    SetFont(cr, face, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text);
}

// Big lettering: a dark shadow below, a thick dark outline, a light rim and
// a gold fill with a shine across its top half.
struct Lettering {
    const char* text;
    Face face;
    double size, x, baseline;
    Rgb top, middle, bottom;
    Rgb outline = kInk;
    double outlineWidth = 14;
    double depth = 7;
};

void DrawLettering(cairo_t* cr, const Lettering& l) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_text_extents_t e;
    SetFont(cr, l.face, l.size);
    cairo_text_extents(cr, l.text, &e);
    const double top = l.baseline + e.y_bearing, bottom = l.baseline + e.y_bearing + e.height;
    // The dark depth under the letters.
    for (double d = l.depth; d > 0; d -= 1) {
        TextPath(cr, l.text, l.face, l.size, l.x + d * 0.35, l.baseline + d);
        cairo_set_line_width(cr, l.outlineWidth);
        SetColour(cr, Mix(kInk, kTeal, 0.15 * (1 - d / l.depth)));
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    TextPath(cr, l.text, l.face, l.size, l.x, l.baseline);
    cairo_set_line_width(cr, l.outlineWidth);
    SetColour(cr, l.outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, l.outlineWidth * 0.38);
    SetColour(cr, Mix(l.top, kText, 0.6));
    cairo_stroke_preserve(cr);
    FillWith(cr, LinearGradient(0, top, 0, bottom, {{0, l.top}, {0.5, l.middle}, {1, l.bottom}}));
    // The shine: a wavy band of light across the upper half.
    cairo_save(cr);
    cairo_clip(cr);
    const double mid = top + (bottom - top) * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, l.x - 20, top - 20);
    cairo_line_to(cr, l.x + e.x_advance + 20, top - 20);
    cairo_line_to(cr, l.x + e.x_advance + 20, mid);
    for (double x = l.x + e.x_advance + 20; x >= l.x - 20; x -= 6)
        cairo_line_to(cr, x, mid + 4 * std::sin(x * 0.06));
    cairo_close_path(cr);
    SetColour(cr, kText, 0.32);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
}

// ---------------------------------------------------------------------------
// B001: the logo

void DrawLogo(Sheet& b001) {
    b001.Sprite(
        Cell("logo"),
        [&](cairo_t* cr) {
            // "Sirelle" with a starfish for the dot of the i (a dotless i).
            const char* word = "S\xC4\xB1relle";
            const double size = 150;
            SetFont(cr, Face::SerifBold, size);
            cairo_text_extents_t e, s1, s2;
            cairo_text_extents(cr, word, &e);
            cairo_text_extents(cr, "S", &s1);
            cairo_text_extents(cr, "S\xC4\xB1", &s2);
            const double scale = std::min(1.0, 500 / e.width);
            const double sz = size * scale;
            const double x = 34 - e.x_bearing * scale, baseline = 178;

            // The wave under the word, curling over at its right end.
            std::vector<P> crest;
            for (int i = 0; i <= 60; ++i) {
                const double t = i / 60.0;
                crest.push_back(
                    {14 + 520 * t, 206 - 10 * std::sin(t * 2 * kPi * 1.5) * (0.4 + t * 0.6)});
            }
            Band(
                cr, crest, [](double t) { return 3 + 11 * std::sin(kPi * std::min(t * 1.1, 1.0)); },
                [](double t) { return -(3 + 5 * std::sin(kPi * t)); });
            FillWith(cr,
                     LinearGradient(0, 190, 0, 222, {{0, kFoam}, {0.4, kTailLight}, {1, kTeal}}));
            Outline(cr, kInk, 4);
            cairo_new_path(cr);
            // The curl.
            const P end = crest.back();
            cairo_new_path(cr);
            cairo_arc(cr, end.x + 4, end.y - 12, 13, kPi * 0.5, kPi * 2.2);
            cairo_set_line_width(cr, 8);
            SetColour(cr, kInk);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 4);
            SetColour(cr, kTailLight);
            cairo_stroke(cr);
            for (int i = 0; i < 6; ++i)
                Bubble(cr, 60 + i * 86 + (i % 2) * 20, 226 + (i % 3) * 3, 3.5);

            DrawLettering(
                cr, {word, Face::SerifBold, sz, x, baseline, kGoldLight, kGold, Rgb{228, 128, 24}});
            // The starfish dot.
            const double ix = x + (s1.x_advance + (s2.x_advance - s1.x_advance) * 0.5) * scale;
            Starfish(cr, ix + 2, baseline - sz * 0.78, 19, 0.2);
            // Twinkles on the gold.
            Sparkle(cr, x + s1.x_advance * scale * 0.3, baseline - sz * 0.6, 11, kText, kGoldDark);
            Sparkle(cr, x + e.x_advance * scale - 28, baseline - sz * 0.5, 8, kText, kGoldDark);
            // Bubbles rising off the word, a trail up to the right.
            const double bubbles[][3] = {{22, 58, 9},    {44, 30, 6},  {14, 18, 4},  {548, 96, 9},
                                         {566, 68, 6.5}, {580, 44, 5}, {598, 24, 4}, {614, 8, 3},
                                         {300, 22, 5},   {318, 8, 3.2}};
            for (const auto& b : bubbles) Bubble(cr, b[0], b[1], b[2]);
        },
        SpriteStyle{kInk});
}

// ---------------------------------------------------------------------------
// B001: the reef the title screen ripples

constexpr Rgb kSand{236, 206, 146};
constexpr Rgb kSandDark{184, 146, 92};
constexpr Rgb kRockLight{156, 160, 200};
constexpr Rgb kRockDark{52, 54, 96};
constexpr Rgb kReefLine{26, 28, 58};
constexpr Rgb kWeed{70, 184, 96};
constexpr Rgb kWeedDark{20, 92, 58};
constexpr Rgb kCoral{250, 110, 120};
constexpr Rgb kCoralDark{150, 40, 70};
constexpr Rgb kFan{176, 96, 214};
constexpr Rgb kWood{150, 88, 44};
constexpr Rgb kWoodDark{84, 44, 22};

void Rock(cairo_t* cr, const std::vector<P>& pts, P light) {
    SmoothClosed(cr, pts);
    SetSource(cr,
              RadialLight(light.x, light.y, 90, light.x - 10, light.y - 10, kRockLight, kRockDark));
    cairo_fill_preserve(cr);
    Outline(cr, kReefLine, 2.4);
    cairo_new_path(cr);
}

// A frond of seaweed from its root, swaying to one side.
void Seaweed(cairo_t* cr, P root, double height, double lean, double width, Rgb colour) {
    std::vector<P> ctrl;
    for (int i = 0; i <= 5; ++i) {
        const double f = i / 5.0;
        ctrl.push_back({root.x + lean * f * f + 5 * std::sin(f * 7 + root.x), root.y - height * f});
    }
    const std::vector<P> spine = SampleCurve(ctrl, 50);
    Ribbon(cr, spine, [&](double t) {
        return width * (0.6 + 0.4 * std::sin(t * 22 + root.x) * 0.5) * (1 - t * 0.85);
    });
    FillWith(
        cr, LinearGradient(0, root.y, 0, root.y - height,
                           {{0, Mix(colour, kWeedDark, 0.4)}, {1, Mix(colour, kGoldLight, 0.25)}}));
    Outline(cr, kWeedDark, 1.8);
    cairo_new_path(cr);
    SmoothOpen(cr, std::vector<P>(spine.begin(), spine.end() - 6));
    cairo_set_line_width(cr, 1.1);
    SetColour(cr, kWeedDark, 0.6);
    cairo_stroke(cr);
}

// Branching coral: two stems, each forking twice.
void Coral(cairo_t* cr, P root, double length, Rgb fill, Rgb line) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        SetColour(cr, pass ? fill : line);
        const double extra = pass ? 0 : 3.2;
        cairo_save(cr);
        cairo_translate(cr, root.x, root.y);
        auto branch = [&](double angle, double len, double w) {
            std::function<void(P, double, double, double, int)> go = [&](P f, double a, double l,
                                                                         double ww, int d) {
                const P t = f + P{std::cos(a), std::sin(a)} * l;
                cairo_move_to(cr, f.x, f.y);
                cairo_line_to(cr, t.x, t.y);
                cairo_set_line_width(cr, ww + extra);
                cairo_stroke(cr);
                if (d == 0) return;
                go(t, a - 0.5, l * 0.7, ww * 0.8, d - 1);
                go(t, a + 0.42, l * 0.66, ww * 0.8, d - 1);
            };
            go({0, 0}, angle, len, w, 2);
        };
        branch(-kPi / 2 - 0.35, length, 9);
        branch(-kPi / 2 + 0.3, length * 0.85, 8);
        cairo_restore(cr);
    }
}

void FanCoral(cairo_t* cr, P root, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, root.x, root.y);
    cairo_arc(cr, root.x, root.y - 4, r, -kPi * 0.92, -kPi * 0.08);
    cairo_close_path(cr);
    SetSource(cr, RadialLight(root.x, root.y, r, root.x - 5, root.y - r * 0.6,
                              Mix(kFan, kText, 0.3), kFan));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i <= 10; ++i) {
        const double a = -kPi * 0.92 + kPi * 0.84 * i / 10;
        cairo_move_to(cr, root.x, root.y);
        cairo_line_to(cr, root.x + std::cos(a) * r, root.y - 4 + std::sin(a) * r);
    }
    for (double f : {0.45, 0.72}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, root.x, root.y - 4, r * f, -kPi * 0.92, -kPi * 0.08);
    }
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Mix(kFan, kReefLine, 0.5));
    cairo_stroke(cr);
    cairo_restore(cr);
    Outline(cr, Mix(kFan, kReefLine, 0.7), 2);
    cairo_new_path(cr);
}

void BrainCoral(cairo_t* cr, P c, double rx, double ry) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, 1, kPi, 0);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
    const Rgb fill{246, 168, 80};
    SetSource(cr, RadialLight(c.x, c.y, rx, c.x - rx * 0.3, c.y - ry * 0.7, kGoldLight, fill));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        const double f = 0.3 + i * 0.22;
        cairo_move_to(cr, c.x - rx * f, c.y);
        for (double a = kPi; a <= 2 * kPi + 0.01; a += 0.1) {
            const double w = 1 + 0.07 * std::sin(a * 14 + i);
            cairo_line_to(cr, c.x + std::cos(a) * rx * f * w, c.y + std::sin(a) * ry * f * w);
        }
    }
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Rgb{190, 100, 40});
    cairo_stroke(cr);
    cairo_restore(cr);
    Outline(cr, Rgb{120, 56, 30}, 2);
    cairo_new_path(cr);
}

// A scallop shell lying on the sand.
void SandShell(cairo_t* cr, P c, double r, double tilt, Rgb fill) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, tilt);
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 0.25, 0);
    for (int i = 0; i <= 12; ++i) {
        const double a = kPi + kPi * i / 12;
        const double rr = (i % 2) ? r : r * 0.9;
        cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr * 0.85 - r * 0.1);
    }
    cairo_line_to(cr, r * 0.25, 0);
    cairo_line_to(cr, r * 0.2, r * 0.25);
    cairo_line_to(cr, -r * 0.2, r * 0.25);
    cairo_close_path(cr);
    SetSource(cr, RadialLight(0, 0, r, -r * 0.3, -r * 0.6, Mix(fill, kText, 0.6), fill));
    cairo_fill_preserve(cr);
    Outline(cr, Mix(fill, kReefLine, 0.6), 1.5);
    cairo_new_path(cr);
    for (int i = 1; i < 6; ++i) {
        const double a = kPi + kPi * i / 6;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * r * 0.85, std::sin(a) * r * 0.72);
    }
    cairo_set_line_width(cr, 1);
    SetColour(cr, Mix(fill, kReefLine, 0.35));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A treasure chest with its lid thrown open, brimming with gold.
void Chest(cairo_t* cr, double x, double y, double w, double h, double glint) {
    const double lidH = h * 0.55;
    // The lid, open behind the box.
    cairo_new_path(cr);
    cairo_move_to(cr, x + 2, y);
    cairo_line_to(cr, x - 4, y - lidH);
    cairo_curve_to(cr, x + w * 0.2, y - lidH - h * 0.28, x + w * 0.8, y - lidH - h * 0.28,
                   x + w + 4, y - lidH);
    cairo_line_to(cr, x + w - 2, y);
    cairo_close_path(cr);
    SetSource(cr, VerticalGradient(y - lidH - h * 0.3, Mix(kWood, kGoldLight, 0.2), y, kWoodDark));
    cairo_fill_preserve(cr);
    Outline(cr, kWoodDark, 2.2);
    cairo_new_path(cr);
    for (double f : {0.22, 0.78}) {
        cairo_move_to(cr, x + w * f, y);
        cairo_line_to(cr, x + w * f + (f < 0.5 ? -5 : 5), y - lidH - h * 0.2);
    }
    cairo_set_line_width(cr, 5);
    SetColour(cr, kGoldDark);
    cairo_stroke(cr);
    // The heap of coins.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + 4);
    cairo_curve_to(cr, x + w * 0.1, y - h * 0.5, x + w * 0.9, y - h * 0.55, x + w, y + 4);
    cairo_close_path(cr);
    SetSource(cr, VerticalGradient(y - h * 0.45, kGoldLight, y + 4, kGoldDark));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb{130, 70, 10}, 2);
    cairo_new_path(cr);
    ArtRandom rnd(77);
    for (int i = 0; i < 9; ++i) {
        const double cx = x + w * (0.15 + 0.7 * rnd.Unit());
        const double cy = y - h * 0.05 - h * 0.28 * rnd.Unit() * std::sin(kPi * (cx - x) / w);
        Ellipse(cr, cx, cy, 4.5, 3);
        SetColour(cr, kGold);
        cairo_fill_preserve(cr);
        Outline(cr, kGoldDark, 1.1);
        cairo_new_path(cr);
    }
    // A string of pearls hanging over the front.
    // The box.
    RoundedRect(cr, x, y, w, h, 3);
    SetSource(cr, VerticalGradient(y, kWood, y + h, kWoodDark));
    cairo_fill_preserve(cr);
    Outline(cr, kWoodDark, 2.2);
    cairo_new_path(cr);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x + 2, y + h * i / 3.0);
        cairo_line_to(cr, x + w - 2, y + h * i / 3.0);
    }
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, kWoodDark, 0.7);
    cairo_stroke(cr);
    for (double f : {0.22, 0.78}) {
        cairo_rectangle(cr, x + w * f - 3.5, y, 7, h);
        SetColour(cr, kGold);
        cairo_fill_preserve(cr);
        Outline(cr, kGoldDark, 1.2);
        cairo_new_path(cr);
    }
    RoundedRect(cr, x + w / 2 - 6, y + 3, 12, 13, 2);
    SetColour(cr, kGold);
    cairo_fill_preserve(cr);
    Outline(cr, kGoldDark, 1.4);
    cairo_new_path(cr);
    Ellipse(cr, x + w / 2, y + 9, 1.8, 2.4);
    SetColour(cr, kWoodDark);
    cairo_fill(cr);
    // A pearl necklace spilling over the rim.
    for (int i = 0; i < 8; ++i) {
        const double t = i / 7.0;
        Ellipse(cr, x + w * 0.55 + t * w * 0.5, y + 2 + std::sin(t * kPi) * 10 + t * 6, 2.6, 2.6);
        SetColour(cr, kPearl);
        cairo_fill_preserve(cr);
        Outline(cr, Rgb{120, 110, 150}, 0.9);
        cairo_new_path(cr);
    }
    if (glint > 0) Sparkle(cr, x + w * 0.3, y - h * 0.3, 7 * glint, kText, kGoldDark);
}

// The reef behind the sand: far seaweed, the big rock on the left with its
// corals, the little rock on the right, the chest and the nearer seaweed.
void ReflectionReef(cairo_t* cr) {
    // Far seaweed behind everything.
    Seaweed(cr, {150, 280}, 160, -18, 13, Mix(kWeed, kTeal, 0.4));
    Seaweed(cr, {232, 280}, 130, 14, 12, Mix(kWeed, kTeal, 0.4));
    Seaweed(cr, {330, 280}, 170, -20, 13, Mix(kWeed, kTeal, 0.4));
    // The big rock on the left with its corals.
    Coral(cr, {64, 150}, 36, kCoral, kCoralDark);
    FanCoral(cr, {26, 146}, 34);
    Rock(cr, {{-10, 150}, {20, 136}, {60, 144}, {96, 168}, {122, 214}, {128, 270}, {-10, 280}},
         {40, 160});
    Rock(cr, {{88, 236}, {110, 214}, {140, 222}, {150, 262}, {90, 270}}, {110, 224});
    Starfish(cr, 54, 200, 13, 0.4);
    BrainCoral(cr, {104, 232}, 20, 16);
    // The little rock on the right.
    Coral(cr, {346, 236}, 22, Rgb{255, 170, 90}, Rgb{150, 80, 30});
    Rock(cr, {{290, 270}, {304, 242}, {336, 228}, {368, 234}, {384, 262}, {380, 284}}, {330, 238});
    // The chest, sunk into the sand.
    Chest(cr, 164, 242, 74, 44, 1);
    // Nearer seaweed.
    Seaweed(cr, {136, 300}, 120, 16, 11, kWeed);
    Seaweed(cr, {262, 300}, 96, -12, 10, kWeed);
    Seaweed(cr, {300, 300}, 136, 10, 11, kWeed);
}

// The sand, with ripples and pebbles on it.
void ReflectionSand(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -4, 272);
    cairo_curve_to(cr, 60, 258, 110, 276, 170, 272);
    cairo_curve_to(cr, 230, 266, 300, 282, 340, 276);
    // The bank runs down into the sea floor before the scene's
    // right edge, so nothing ends in a cut where the picture does.
    cairo_curve_to(cr, 362, 273, 374, 286, 380, 300);
    cairo_curve_to(cr, 385, 312, 387, 322, 389, 334);
    cairo_line_to(cr, -4, 334);
    cairo_close_path(cr);
    SetSource(cr, VerticalGradient(262, kSand, 328, kSandDark));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb{120, 90, 50}, 2.2);
    cairo_new_path(cr);
    // Ripples and pebbles, on the sand only.
    cairo_save(cr);
    cairo_move_to(cr, -4, 274);
    cairo_line_to(cr, 340, 278);
    cairo_curve_to(cr, 362, 275, 372, 288, 378, 302);
    cairo_curve_to(cr, 383, 314, 385, 322, 387, 334);
    cairo_line_to(cr, -4, 334);
    cairo_close_path(cr);
    cairo_clip(cr);
    ArtRandom rnd(4242);
    for (int i = 0; i < 14; ++i) {
        const double px = rnd.Range(0, 397), py = rnd.Range(288, 322);
        cairo_move_to(cr, px - 12, py);
        cairo_curve_to(cr, px - 4, py - 3, px + 4, py - 3, px + 12, py);
    }
    cairo_set_line_width(cr, 1.4);
    SetColour(cr, kSandDark);
    cairo_stroke(cr);
    for (int i = 0; i < 22; ++i) {
        const double px = rnd.Range(0, 397), py = rnd.Range(282, 324);
        Ellipse(cr, px, py, rnd.Range(1.5, 3.5), rnd.Range(1.2, 2.4));
        SetColour(cr, Mix(kSandDark, kRockDark, rnd.Unit() * 0.6));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Shells, a starfish and coins spilled on the sand, and bubbles rising
// from the chest.
void ReflectionSandDetails(cairo_t* cr) {
    SandShell(cr, {252, 292}, 11, 0.2, Rgb{250, 170, 190});
    SandShell(cr, {40, 300}, 9, -0.3, kShell);
    Starfish(cr, 330, 298, 12, 0.9, kCoral, kCoralDark);
    // Coins spilled from the chest.
    for (const P c : {P{160, 290}, P{246, 288}, P{238, 300}}) {
        Ellipse(cr, c.x, c.y, 5, 3.2);
        SetColour(cr, kGold);
        cairo_fill_preserve(cr);
        Outline(cr, kGoldDark, 1.2);
        cairo_new_path(cr);
    }
    // Bubbles rising from the chest.
    Bubble(cr, 214, 190, 5);
    Bubble(cr, 206, 160, 3.5);
    Bubble(cr, 218, 128, 2.5);
}

void DrawReflectionScene(Sheet& b001) {
    b001.Sprite(
        Cell("reflection scene"),
        [&](cairo_t* cr) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            ReflectionReef(cr);
            ReflectionSand(cr);
            ReflectionSandDetails(cr);
        },
        SpriteStyle{kReefLine});
}

// ---------------------------------------------------------------------------
// B002 and B004: the victory

constexpr Rgb kRibbon{214, 58, 74};
constexpr Rgb kRibbonDark{120, 24, 44};
constexpr Rgb kPillar{246, 196, 178};
constexpr Rgb kPillarDark{176, 104, 96};

// The arched window the celebration plays in, 400 x 282.
void ArchPath(cairo_t* cr, double inset) {
    const double l = 3 + inset, r = 397 - inset, top = 4 + inset, bottom = 282;
    cairo_new_path(cr);
    cairo_move_to(cr, l, bottom);
    cairo_line_to(cr, l, 120);
    cairo_curve_to(cr, l, 40 + inset * 0.5, 110, top, 200, top);
    cairo_curve_to(cr, 290, top, r, 40 + inset * 0.5, r, 120);
    cairo_line_to(cr, r, bottom);
    cairo_close_path(cr);
}

// One coin in flight, turning: `spin` 0..1 around a turn.
void FlyingCoin(cairo_t* cr, double x, double y, double r, double spin) {
    const double w = std::max(0.18, std::fabs(std::cos(spin * 2 * kPi)));
    Ellipse(cr, x, y, r * w, r);
    SetSource(cr, RadialLight(x, y, r, x - r * 0.3 * w, y - r * 0.4, kGoldLight, kGold));
    cairo_fill_preserve(cr);
    Outline(cr, kGoldDark, 1.3);
    cairo_new_path(cr);
    if (w > 0.5) {
        Ellipse(cr, x, y, r * w * 0.6, r * 0.6);
        cairo_set_line_width(cr, 1);
        SetColour(cr, kGoldDark, 0.8);
        cairo_stroke(cr);
    }
}

// Water, brighter toward the surface, and rays of light.
void VictoryWater(cairo_t* cr, double phase) {
    SetSource(cr, VerticalGradient(0, Rgb{40, 150, 200}, 282, Rgb{12, 58, 112}));
    cairo_paint(cr);
    for (int i = 0; i < 5; ++i) {
        const double x = 60 + i * 78 + 10 * std::sin(2 * kPi * phase + i);
        cairo_move_to(cr, x - 14, 0);
        cairo_line_to(cr, x + 16, 0);
        cairo_line_to(cr, x - 30, 282);
        cairo_line_to(cr, x - 80, 282);
        cairo_close_path(cr);
        SetColour(cr, kFoam, 0.08 + 0.04 * std::sin(2 * kPi * phase + i * 2));
        cairo_fill(cr);
    }
}

// A fish of the school circling the scene, drawn only on its own side of
// the scene (`front`: the near half of the circle).
void VictorySchoolFish(cairo_t* cr, double angle, bool front) {
    const double x = 200 + 150 * std::cos(angle), y = 150 + 70 * std::sin(angle);
    const bool near = std::sin(angle) > 0;
    if (near != front) return;
    const double sc = near ? 1.1 : 0.75;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Moving clockwise on screen: right along the bottom, left along the top.
    if (std::sin(angle) < 0) cairo_scale(cr, -1, 1);
    cairo_scale(cr, sc, sc);
    cairo_rotate(cr, -0.35 * std::cos(angle));
    cairo_translate(cr, -15, -7);
    DrawSchoolFish(cr, 1, std::sin(angle * 5), 1.0 / sc);
    cairo_restore(cr);
}

void VictorySchool(cairo_t* cr, double phase, bool front) {
    for (int i = 0; i < 5; ++i) VictorySchoolFish(cr, 2 * kPi * (phase / 5 + i / 5.0) - 1, front);
}

// Sand and rocks, weed, coral, a shell and a starfish.
void VictorySeabed(cairo_t* cr, double phase) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 236);
    cairo_curve_to(cr, 90, 222, 200, 240, 400, 226);
    cairo_line_to(cr, 400, 290);
    cairo_line_to(cr, 0, 290);
    cairo_close_path(cr);
    SetSource(cr, VerticalGradient(222, kSand, 282, kSandDark));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb{120, 90, 50}, 2);
    cairo_new_path(cr);
    Seaweed(cr, {34, 250}, 110, 14, 10, kWeed);
    Seaweed(cr, {366, 250}, 130, -16, 10, kWeed);
    Coral(cr, {60, 236}, 26, kCoral, kCoralDark);
    Coral(cr, {346, 232}, 22, Rgb{255, 170, 90}, Rgb{150, 80, 30});
    SandShell(cr, {92, 256}, 10, 0.2, Rgb{250, 170, 190});
    Starfish(cr, 316, 258, 11, 0.5 + phase, kCoral, kCoralDark);
}

// Gold pouring out of the chest in arcs, and sparkles twinkling around it.
void VictoryGold(cairo_t* cr, double phase) {
    const P mouth{128, 196};
    for (int i = 0; i < 9; ++i) {
        const double t = std::fmod(phase + i / 9.0, 1.0);
        const double side = (i % 3) - 1;
        const double vx = side * 70 + (i % 2 ? 18 : -10), vy = 230 + 20 * (i % 4);
        const double x = mouth.x + vx * t, y = mouth.y - vy * t + 260 * t * t;
        if (y > mouth.y + 8) continue;
        FlyingCoin(cr, x, y, 6.5, t * 2 + i * 0.3);
    }
    Chest(cr, 92, 200, 76, 44, 0);
    const P spots[6] = {{100, 150}, {170, 120}, {86, 96}, {150, 70}, {190, 168}, {60, 180}};
    for (int i = 0; i < 6; ++i) {
        const double tw = 0.5 + 0.5 * std::sin(2 * kPi * phase + i * 2.1);
        if (tw > 0.25) Sparkle(cr, spots[i].x, spots[i].y, 3 + 7 * tw, kText, kGoldDark);
    }
}

// Bubbles rising.
void VictoryBubbles(cairo_t* cr, double phase) {
    for (int i = 0; i < 7; ++i) {
        const double t = std::fmod(phase + i / 7.0, 1.0);
        const double x = 40 + i * 52 + 6 * std::sin(t * 9 + i);
        Bubble(cr, x, 250 - t * 240, 2.5 + (i % 3) * 1.5);
    }
}

// The mermaid, dancing for joy; she blinks in frames 2 and 3.
void VictoryMermaid(cairo_t* cr, double phase, int k) {
    cairo_save(cr);
    const double bob = 8 * std::sin(2 * kPi * phase);
    cairo_translate(cr, 266, 142 + bob);
    cairo_rotate(cr, 0.12 * std::sin(2 * kPi * phase + 0.6));
    cairo_scale(cr, 0.48, 0.48);
    cairo_translate(cr, -120, -226);
    DrawTitleMermaid(cr, {phase * 2, phase * 2, std::sin(2 * kPi * phase)});
    if (k == 2 || k == 3) DrawLids(cr, 2);
    cairo_restore(cr);
}

// The gilded rim with pearls, and a shell at the top of the arch.
void VictoryRim(cairo_t* cr, double phase) {
    ArchPath(cr, 6);
    cairo_set_line_width(cr, 10);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 400, 282);
    AddStop(rim, 0, kGoldLight);
    AddStop(rim, 0.5, kGold);
    AddStop(rim, 1, kGoldDark);
    SetSource(cr, rim);
    cairo_stroke(cr);
    ArchPath(cr, 12);
    cairo_set_line_width(cr, 2);
    SetColour(cr, kInk);
    cairo_stroke(cr);
    ArchPath(cr, 1.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        // Pearls along the curve of the arch, on the gold.
        const double inset = 6, l = 3 + inset, r = 397 - inset, top = 4 + inset;
        const double t = (i % 8 + 0.5) / 8.0, u = 1 - t;
        const P p0 = i < 8 ? P{l, 120} : P{200, top}, p3 = i < 8 ? P{200, top} : P{r, 120};
        const P c1 = i < 8 ? P{l, 40 + inset * 0.5} : P{290, top};
        const P c2 = i < 8 ? P{110, top} : P{r, 40 + inset * 0.5};
        const P q =
            p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
        const double x = q.x, y = q.y;
        if (i == 7 || i == 8) continue; // the shell sits there
        Ellipse(cr, x, y, 3, 3);
        SetSource(cr, RadialLight(x, y, 3.2, x - 1, y - 1, kPearl, Rgb{180, 170, 210}));
        cairo_fill_preserve(cr);
        Outline(cr, kShellDark, 1);
        cairo_new_path(cr);
    }
    Shell(cr, {200, 22}, 20, 0);
    const double tw = 0.5 + 0.5 * std::sin(2 * kPi * phase);
    Sparkle(cr, 228, 12, 3 + 4 * tw, kText, kGoldDark);
}

void DrawVictoryFrame(Sheet& sheet, Box cell, int k) {
    const double phase = k / 6.0;
    sheet.Sprite(
        cell,
        [&](cairo_t* cr) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            ArchPath(cr, 0);
            SetColour(cr, kInk);
            cairo_fill(cr);
            cairo_save(cr);
            ArchPath(cr, 12);
            cairo_clip(cr);
            VictoryWater(cr, phase);
            VictorySchool(cr, phase, false);
            VictorySeabed(cr, phase);
            VictoryGold(cr, phase);
            VictoryBubbles(cr, phase);
            VictoryMermaid(cr, phase, k);
            VictorySchool(cr, phase, true);
            cairo_restore(cr);
            VictoryRim(cr, phase);
        },
        SpriteStyle{kInk});
}

void DrawVictoryTitle(Sheet& b004) {
    b004.Sprite(
        Cell("victory title"),
        [&](cairo_t* cr) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // A ribbon with swallow-tailed ends folded behind.
            for (int side = -1; side <= 1; side += 2) {
                const double x0 = 192 + side * 150, x1 = 192 + side * 188;
                cairo_new_path(cr);
                cairo_move_to(cr, x0, 12);
                cairo_line_to(cr, x1, 12);
                cairo_line_to(cr, x1 - side * 14, 29);
                cairo_line_to(cr, x1, 46);
                cairo_line_to(cr, x0, 46);
                cairo_close_path(cr);
                FillAndOutline(cr, Mix(kRibbon, kRibbonDark, 0.45), kRibbonDark, 2.2);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, 40, 8);
            cairo_curve_to(cr, 130, 2, 254, 2, 344, 8);
            cairo_line_to(cr, 344, 42);
            cairo_curve_to(cr, 254, 36, 130, 36, 40, 42);
            cairo_close_path(cr);
            SetSource(cr, VerticalGradient(4, Mix(kRibbon, kText, 0.25), 42, kRibbon));
            cairo_fill_preserve(cr);
            Outline(cr, kRibbonDark, 2.4);
            cairo_new_path(cr);
            SetFont(cr, Face::SerifBold, 40);
            cairo_text_extents_t e;
            cairo_text_extents(cr, "Victory!", &e);
            DrawLettering(cr, {"Victory!", Face::SerifBold, 40, 192 - e.x_advance / 2, 35,
                               kGoldLight, kGold, Rgb{228, 128, 24}, kInk, 6, 2});
            Sparkle(cr, 26, 14, 8, kText, kGoldDark);
            Sparkle(cr, 360, 40, 7, kText, kGoldDark);
        },
        SpriteStyle{kInk});
}

void DrawVictoryText(Sheet& b004) {
    // Only the side strips and the bottom band show: the frames cover the rest.
    b004.Sprite(
        Cell("victory text"),
        [&](cairo_t* cr) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // Two pillars flanking the window.
            for (double x : {2.0, 421.0}) {
                RoundedRect(cr, x, 10, 16, 206, 3);
                FillWith(cr,
                         LinearGradient(
                             x, 0, x + 16, 0,
                             {{0, kPillar}, {0.4, Mix(kPillar, kText, 0.5)}, {1, kPillarDark}}));
                Outline(cr, kInk, 2);
                cairo_new_path(cr);
                for (int i = 0; i < 3; ++i) {
                    cairo_move_to(cr, x + 4 + i * 4, 18);
                    cairo_line_to(cr, x + 4 + i * 4, 208);
                }
                cairo_set_line_width(cr, 1);
                SetColour(cr, kPillarDark, 0.7);
                cairo_stroke(cr);
                // A gold capital and a pearl on top.
                RoundedRect(cr, x - 0.5, 8, 17, 8, 2);
                FillAndOutline(cr, kGold, kInk, 1.6);
                Ellipse(cr, x + 8, 5, 4, 4);
                SetSource(cr, RadialLight(x + 8, 5, 4.5, x + 6.5, 3.5, kPearl, Rgb{180, 170, 210}));
                cairo_fill_preserve(cr);
                Outline(cr, kInk, 1.4);
                cairo_new_path(cr);
            }
            // The plaque with the caption.
            RoundedRect(cr, 2, 212, 435, 44, 10);
            SetSource(cr, VerticalGradient(212, Rgb{30, 84, 150}, 256, Rgb{12, 40, 86}));
            cairo_fill_preserve(cr);
            Outline(cr, kInk, 2);
            cairo_new_path(cr);
            RoundedRect(cr, 6, 215, 427, 38, 8);
            cairo_set_line_width(cr, 3);
            SetColour(cr, kGold);
            cairo_stroke(cr);
            const char* caption = "All fifty levels cleared!";
            SetFont(cr, Face::SansBold, 22);
            cairo_text_extents_t e;
            cairo_text_extents(cr, caption, &e);
            TextPath(cr, caption, Face::SansBold, 22, 219.5 - e.x_advance / 2, 242);
            cairo_set_line_width(cr, 4);
            SetColour(cr, kInk);
            cairo_stroke_preserve(cr);
            SetColour(cr, kGoldLight);
            cairo_fill(cr);
            Starfish(cr, 30, 234, 12, 0.2);
            Starfish(cr, 409, 234, 12, -0.3);
        },
        SpriteStyle{kInk});
}

} // namespace

void DrawTitleArt(Sheet& b001, Sheet& b003) {
    DrawLogo(b001);
    DrawReflectionScene(b001);
    // The strokes go 0, 1, 2, 1: pose 0 ends the stroke with the fin swept
    // down, pose 2 has it curled up for the next.
    const double strokes[3] = {-1, 0, 1};
    for (int f = 0; f < 4; ++f) {
        const Box cell = f < 3 ? Cell("title body", f) : Cell("title body 3");
        DrawPiece(b003, cell, kBodyArea, {f / 4.0, 0, 0});
    }
    DrawPiece(b003, Cell("title still piece"), kStillArea, {0, 0, 0});
    for (int a = 0; a < 3; ++a)
        DrawPiece(b003, Cell("title third piece", a), kThirdArea, {0, a / 3.0, 0});
    for (int t = 0; t < 3; ++t)
        DrawPiece(b003, Cell("title stroke", t), kStrokeArea, {0, 0, strokes[t]});
    DrawSchool(b003);
    // The blink: her eyes as drawn in the body, the lids closing over them.
    const Box body0 = Cell("title body", 0);
    for (int e = 0; e < 3; ++e) {
        const Box cell = Cell("title blink", 0, e);
        b003.CopyFrom(b003,
                      {body0.x + kBlinkArea.x, body0.y + kBlinkArea.y, kBlinkArea.w, kBlinkArea.h},
                      cell.x, cell.y);
        b003.Paint(cell, [&](cairo_t* cr) {
            cairo_translate(cr, -kBlinkArea.x, -kBlinkArea.y);
            DrawLids(cr, e);
        });
    }
}

void DrawVictoryArt(Sheet& b002, Sheet& b004) {
    for (int k = 0; k < 4; ++k) DrawVictoryFrame(b002, Cell("victory frames 0-3", k % 2, k / 2), k);
    for (int k = 0; k < 2; ++k) DrawVictoryFrame(b004, Cell("victory frames 4-5", k), k + 4);
    DrawVictoryTitle(b004);
    DrawVictoryText(b004);
}

} // namespace assetgen
