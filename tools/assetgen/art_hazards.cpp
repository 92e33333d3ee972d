// The dangers of the field on B008 (red is the key there, white is opaque):
// the three bad fish in four headings, the electric eels, the diver, the
// corner creature with its claws and arms, and the kelp segments; and on
// B007 the bursts a bad fish leaves when it is shot.
#include "art.h"

#include "game/bad_fish.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x = 0, y = 0;
};

Pt Add(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
Pt Scale(Pt a, double k) {
    return {a.x * k, a.y * k};
}
Pt Along(Pt from, double angle, double length) {
    return {from.x + std::cos(angle) * length, from.y + std::sin(angle) * length};
}

// Fills the current path, then outlines it with a line `width` pixels wide
// whatever the current transformation.
void FillLine(cairo_t* cr, Rgb fill, Rgb line, double width) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The same with a pattern as the fill (the pattern is fixed to the current
// user space, so gradients follow a rotated or mirrored body).
void FillPatternLine(cairo_t* cr, cairo_pattern_t* fill, Rgb line, double width) {
    cairo_set_source(cr, fill);
    cairo_pattern_destroy(fill);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Strokes the current path `width` pixels wide whatever the transformation.
void Line(cairo_t* cr, Rgb colour, double width, double alpha = 1.0) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    SetColour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<Pt> points) {
    bool first = true;
    for (Pt p : points) {
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

// A circle `r` pixels wide around the user-space point (x, y), round even
// when the user space is stretched.
void RoundDot(cairo_t* cr, double x, double y, double r) {
    cairo_user_to_device(cr, &x, &y);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------
// Bad fish

struct FloatBox {
    double x0, y0, x1, y1;
};

// The hit box of a fish cell, from the game's own insets.
FloatBox HitBox(const sirelle::Insets& in, int cell) {
    return {double(in.left), double(in.top), double(cell - in.right), double(cell - in.bottom)};
}

// The box a fish's body is drawn into. The tail beat should not make the
// small fish throb, so their body keeps to the heading's average box with a
// little pull toward the frame's own; the puffer really swells, so it
// follows each frame's box.
FloatBox BodyBox(int size, int heading, int frame) {
    constexpr int kCell = 42;
    const FloatBox own = HitBox(sirelle::BadFishInsets(size, heading, frame), kCell);
    if (size == 2) return own;
    FloatBox mean{0, 0, 0, 0};
    for (int f = 0; f < 3; ++f) {
        const FloatBox b = HitBox(sirelle::BadFishInsets(size, heading, f), kCell);
        mean.x0 += b.x0 / 3;
        mean.y0 += b.y0 / 3;
        mean.x1 += b.x1 / 3;
        mean.y1 += b.y1 / 3;
    }
    const double pull = 0.3;
    return {mean.x0 + (own.x0 - mean.x0) * pull, mean.y0 + (own.y0 - mean.y0) * pull,
            mean.x1 + (own.x1 - mean.x1) * pull, mean.y1 + (own.y1 - mean.y1) * pull};
}

// Sets the user space of a fish body: u runs along the fish from the tail
// end of the box (0) to the nose (1), v across it from the back (-0.5) to
// the belly (0.5). Heading 0 swims right, 1 left, 2 up (nose up, belly to
// the right) and 3 down (nose down, belly to the left).
void BodySpace(cairo_t* cr, int heading, FloatBox b) {
    const double w = b.x1 - b.x0, h = b.y1 - b.y0;
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    cairo_matrix_t m;
    switch (heading) {
    case 0:
        cairo_matrix_init(&m, w, 0, 0, h, b.x0, cy);
        break;
    case 1:
        cairo_matrix_init(&m, -w, 0, 0, h, b.x1, cy);
        break;
    case 2:
        cairo_matrix_init(&m, 0, -h, w, 0, cx, b.y1);
        break;
    default:
        cairo_matrix_init(&m, 0, h, -w, 0, cx, b.y0);
        break;
    }
    cairo_set_matrix(cr, &m);
}

// An angry eye: a coloured iris and pupil under a heavy lid that slants
// down toward the nose, so the fish scowls whichever way it swims. (u, v)
// is in body space; the sizes are in pixels.
void AngryEye(cairo_t* cr, double u, double v, double r, Rgb iris, Rgb lid, Rgb outline,
              bool slit) {
    double ex = u, ey = v, nx = 1, ny = 0, bx = 0, by = -1;
    cairo_user_to_device(cr, &ex, &ey);
    cairo_user_to_device_distance(cr, &nx, &ny);
    cairo_user_to_device_distance(cr, &bx, &by);
    const double nl = std::hypot(nx, ny), bl = std::hypot(bx, by);
    const Pt e{ex, ey}, nose{nx / nl, ny / nl}, back{bx / bl, by / bl};
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_arc(cr, e.x, e.y, r, 0, 2 * kPi);
    SetColour(cr, iris);
    cairo_fill(cr);
    const Pt pupil = Add(e, Scale(nose, r * 0.2));
    SetColour(cr, Rgb{12, 4, 10});
    if (slit) {
        cairo_save(cr);
        cairo_translate(cr, pupil.x, pupil.y);
        cairo_rotate(cr, std::atan2(back.y, back.x));
        Ellipse(cr, 0, 0, r * 0.85, r * 0.3);
        cairo_restore(cr);
    } else {
        cairo_arc(cr, pupil.x, pupil.y, r * 0.48, 0, 2 * kPi);
    }
    cairo_fill(cr);
    // The lid: everything of the eye above a line through its middle that
    // drops toward the nose.
    Pt d = Add(nose, Scale(back, -0.55));
    const double dl = std::hypot(d.x, d.y);
    d = Scale(d, 1 / dl);
    const Pt mid = Add(e, Scale(back, r * 0.25));
    cairo_save(cr);
    cairo_arc(cr, e.x, e.y, r, 0, 2 * kPi);
    cairo_clip(cr);
    Polygon(cr, {Add(mid, Scale(d, -3 * r)), Add(mid, Scale(d, 3 * r)),
                 Add(Add(mid, Scale(d, 3 * r)), Scale(back, 3 * r)),
                 Add(Add(mid, Scale(d, -3 * r)), Scale(back, 3 * r))});
    SetColour(cr, lid);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, e.x, e.y, r, 0, 2 * kPi);
    SetColour(cr, outline);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // The brow along the lid's edge, a little past the eye at both ends.
    const Pt b0 = Add(mid, Scale(d, -r * 1.25)), b1 = Add(mid, Scale(d, r * 1.1));
    cairo_move_to(cr, b0.x, b0.y);
    cairo_line_to(cr, b1.x, b1.y);
    cairo_set_line_width(cr, std::max(1.1, r * 0.45));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The rim round everything that bites: warm and bright, nothing harmless
// in the sea wears it.
constexpr Rgb kDangerRim{255, 124, 84};

struct FishColours {
    Rgb back, flank, belly, fin, finDark, outline, iris;
};

// Size 0: a slim dart with a long pointed head, a jutting jaw lined with
// teeth, a saw of spines on its back and crimson fins.
void DrawDart(cairo_t* cr, double beat) {
    const FishColours c{{176, 26, 62}, {238, 84, 92}, {255, 214, 196}, {255, 84, 40},
                        {170, 22, 40}, {40, 4, 16},   {255, 240, 90}};
    const double sway = 0.24 * beat;
    // Tail: a deep fork that beats.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.2, -0.08);
    cairo_curve_to(cr, 0.1, -0.2, 0.02, -0.4 + sway, -0.06, -0.6 + sway);
    cairo_curve_to(cr, -0.01, -0.25 + sway, 0.02, -0.05 + sway, 0.05, 0.0 + sway * 0.7);
    cairo_curve_to(cr, 0.02, 0.05 + sway, -0.01, 0.25 + sway, -0.06, 0.6 + sway);
    cairo_curve_to(cr, 0.02, 0.4 + sway, 0.1, 0.2, 0.2, 0.08);
    cairo_close_path(cr);
    FillPatternLine(cr, LinearGradient(-0.06, 0, 0.2, 0, {{0, c.fin}, {1, c.finDark}}), c.outline,
                    1.0);
    // The saw of spines on the back, a small rear dorsal and the fins below.
    cairo_new_path(cr);
    Polygon(cr, {{0.3, -0.36},
                 {0.35, -0.86},
                 {0.41, -0.42},
                 {0.46, -0.84},
                 {0.52, -0.45},
                 {0.57, -0.74},
                 {0.63, -0.44}});
    FillLine(cr, c.fin, c.outline, 1.0);
    Polygon(cr, {{0.22, -0.18}, {0.19, -0.5}, {0.29, -0.27}});
    FillLine(cr, c.fin, c.outline, 1.0);
    Polygon(cr, {{0.24, 0.18}, {0.2, 0.5}, {0.31, 0.26}});
    FillLine(cr, c.fin, c.outline, 1.0);
    Polygon(cr, {{0.46, 0.38}, {0.41, 0.74}, {0.54, 0.42}});
    FillLine(cr, c.fin, c.outline, 1.0);
    // The body: deepest behind the spines, then a long straight run to a
    // pointed snout, with the lower jaw jutting past it.
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.17, -0.09);
        cairo_curve_to(cr, 0.26, -0.36, 0.4, -0.5, 0.56, -0.48);
        cairo_curve_to(cr, 0.72, -0.44, 0.9, -0.22, 1.0, -0.06);
        cairo_line_to(cr, 0.78, 0.06);
        cairo_line_to(cr, 1.04, 0.14);
        cairo_curve_to(cr, 0.92, 0.28, 0.74, 0.46, 0.5, 0.48);
        cairo_curve_to(cr, 0.32, 0.46, 0.22, 0.28, 0.17, 0.09);
        cairo_close_path(cr);
    };
    body();
    UsePattern(cr, LinearGradient(0, -0.5, 0, 0.5, {{0, c.back}, {0.45, c.flank}, {1, c.belly}}));
    cairo_fill(cr);
    // Dark bars across the back.
    cairo_save(cr);
    body();
    cairo_clip(cr);
    for (double u : {0.3, 0.43, 0.56}) {
        cairo_new_path(cr);
        cairo_move_to(cr, u + 0.05, -0.6);
        cairo_line_to(cr, u - 0.02, 0.02);
        Line(cr, Rgb{112, 8, 40}, 1.6);
    }
    cairo_restore(cr);
    // The open mouth's dark inside and a fence of teeth on each jaw.
    cairo_new_path(cr);
    Polygon(cr, {{1.0, -0.06}, {0.78, 0.06}, {1.04, 0.14}});
    SetColour(cr, Rgb{96, 12, 30});
    cairo_fill(cr);
    for (double u : {0.88, 0.96}) Polygon(cr, {{u - 0.03, 0.13}, {u, -0.03}, {u + 0.02, 0.13}});
    for (double u : {0.92}) Polygon(cr, {{u - 0.03, 0.0}, {u, 0.1}, {u + 0.02, -0.02}});
    SetColour(cr, Rgb{252, 248, 238});
    cairo_fill(cr);
    body();
    Line(cr, c.outline, 1.1);
    // Gill slash.
    cairo_move_to(cr, 0.66, -0.3);
    cairo_curve_to(cr, 0.62, -0.1, 0.62, 0.1, 0.66, 0.32);
    Line(cr, Rgb{40, 24, 60}, 0.9);
    AngryEye(cr, 0.76, -0.17, 2.3, c.iris, c.back, c.outline, false);
}

// Size 1: a deep-bodied biter, slate above and blood red below, with an
// underslung jaw full of teeth.
void DrawBiter(cairo_t* cr, double beat) {
    const FishColours c{{110, 116, 156}, {196, 198, 222}, {252, 74, 60}, {236, 52, 52},
                        {140, 24, 34},   {26, 12, 30},    {255, 200, 40}};
    const double sway = 0.22 * beat;
    // A short broad tail.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.2, -0.12);
    cairo_curve_to(cr, 0.1, -0.2, 0.03, -0.32 + sway, -0.04, -0.5 + sway);
    cairo_curve_to(cr, 0.02, -0.2 + sway, 0.04, -0.05 + sway, 0.06, 0.0 + sway * 0.7);
    cairo_curve_to(cr, 0.04, 0.05 + sway, 0.02, 0.2 + sway, -0.04, 0.5 + sway);
    cairo_curve_to(cr, 0.03, 0.32 + sway, 0.1, 0.2, 0.2, 0.12);
    cairo_close_path(cr);
    FillPatternLine(cr, LinearGradient(-0.04, 0, 0.2, 0, {{0, c.finDark}, {1, c.back}}), c.outline,
                    1.0);
    // Dorsal and anal fins.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.36, -0.42);
    cairo_curve_to(cr, 0.42, -0.6, 0.46, -0.72, 0.5, -0.78);
    cairo_curve_to(cr, 0.54, -0.62, 0.6, -0.52, 0.66, -0.46);
    cairo_close_path(cr);
    FillLine(cr, c.back, c.outline, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.28, 0.34);
    cairo_curve_to(cr, 0.28, 0.5, 0.3, 0.6, 0.3, 0.66);
    cairo_curve_to(cr, 0.38, 0.58, 0.44, 0.5, 0.48, 0.44);
    cairo_close_path(cr);
    FillLine(cr, c.fin, c.outline, 1.0);
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.18, -0.12);
        cairo_curve_to(cr, 0.3, -0.5, 0.6, -0.56, 0.8, -0.44);
        cairo_curve_to(cr, 0.93, -0.36, 0.98, -0.2, 0.96, -0.08);
        cairo_line_to(cr, 0.8, 0.04);
        cairo_line_to(cr, 1.04, 0.12);
        cairo_curve_to(cr, 0.99, 0.36, 0.78, 0.52, 0.52, 0.5);
        cairo_curve_to(cr, 0.34, 0.48, 0.22, 0.32, 0.18, 0.12);
        cairo_close_path(cr);
    };
    body();
    UsePattern(cr, LinearGradient(0, -0.5, 0, 0.5,
                                  {{0, c.back}, {0.3, c.flank}, {0.68, c.belly}, {1, c.fin}}));
    cairo_fill(cr);
    // Speckles on the flank.
    cairo_save(cr);
    body();
    cairo_clip(cr);
    ArtRandom rnd(71);
    for (int i = 0; i < 9; ++i) {
        RoundDot(cr, rnd.Range(0.3, 0.68), rnd.Range(-0.36, -0.02), 0.7);
        SetColour(cr, Rgb{54, 52, 86});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The gaping mouth: a dark inside, a row of fangs down from the upper
    // jaw and a bigger row up from the jutting lower one.
    cairo_new_path(cr);
    Polygon(cr, {{0.97, -0.09}, {0.8, 0.04}, {1.04, 0.12}});
    SetColour(cr, Rgb{90, 12, 24});
    cairo_fill(cr);
    for (double u : {0.87, 0.93}) Polygon(cr, {{u - 0.03, -0.04}, {u, 0.08}, {u + 0.025, -0.06}});
    for (double u : {0.88, 0.94, 1.0})
        Polygon(cr, {{u - 0.03, 0.1}, {u, -0.06}, {u + 0.025, 0.12}});
    SetColour(cr, Rgb{250, 248, 238});
    cairo_fill(cr);
    body();
    Line(cr, c.outline, 1.1);
    // Gill arc and a small pectoral fin behind it.
    cairo_move_to(cr, 0.7, -0.3);
    cairo_curve_to(cr, 0.64, -0.1, 0.64, 0.14, 0.7, 0.34);
    Line(cr, Rgb{40, 36, 60}, 0.9);
    cairo_new_path(cr);
    Polygon(cr, {{0.62, 0.06}, {0.5, 0.12 + sway * 0.4}, {0.53, 0.24 + sway * 0.4}});
    FillLine(cr, c.finDark, c.outline, 0.8);
    AngryEye(cr, 0.79, -0.2, 2.6, c.iris, c.back, c.outline, false);
}

// Size 2: a round spiny puffer with a lionfish's striped spines. It swells
// over the three frames and its spines bristle.
// The puffer's colours, and its round body's middle and radii in the
// body space.
namespace puffer {
constexpr Rgb kBody{206, 58, 196}, kBodyDark{120, 24, 128}, kBelly{255, 176, 222};
constexpr Rgb kOutline{26, 8, 32}, kSpot{250, 204, 64};
constexpr Rgb kSpineA{206, 42, 62}, kSpineB{248, 232, 214};
constexpr double cu = 0.5, rv = 0.5, ru = 0.4;
} // namespace puffer

// Spines all round but the nose and the tail; lengths in pixels, longer as
// it puffs up (`puff` 0..1).
void PufferSpines(cairo_t* cr, double puff) {
    using namespace puffer;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double cx = cu, cy = 0;
    cairo_matrix_transform_point(&m, &cx, &cy);
    const int kSpines = 15;
    for (int i = 0; i < kSpines; ++i) {
        const double a = -kPi * 0.86 + (2 * kPi * 0.86) * i / (kSpines - 1) - kPi / 2;
        // Angles measured from the nose (u+); skip the nose and tail sectors.
        const double ang = a + kPi / 2;
        const double nose = std::remainder(ang, 2 * kPi);
        if (std::fabs(nose) < 0.55 || std::fabs(nose) > kPi - 0.45) continue;
        double sx = cu + ru * 0.7 * std::cos(ang), sy = rv * 0.7 * std::sin(ang);
        cairo_matrix_transform_point(&m, &sx, &sy);
        const double dx = sx - cx, dy = sy - cy, len = std::hypot(dx, dy);
        const Pt dir{dx / len, dy / len}, side{-dir.y, dir.x};
        const bool back = std::sin(ang) < 0;
        const double inside = len / 0.7 * 0.3; // from the base to the body's edge
        const double spine = inside + (back ? 6.0 : 4.2) + 2.2 * puff - (i % 2 ? 1.2 : 0.0);
        const Pt base{sx, sy}, tip = Add(base, Scale(dir, spine));
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        Polygon(cr, {Add(base, Scale(side, 2.6)), tip, Add(base, Scale(side, -2.6))});
        const double band = (inside + 0.55 * (spine - inside)) / spine;
        UsePattern(cr, LinearGradient(
                           base.x, base.y, tip.x, tip.y,
                           {{0, kSpineA}, {band, kSpineA}, {band + 0.04, kSpineB}, {1, kSpineB}}));
        cairo_fill_preserve(cr);
        SetColour(cr, kOutline);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// A small fan of a tail, no taller than 16 pixels however the body swells.
void PufferTail(cairo_t* cr, double sway) {
    using namespace puffer;
    double vx = 0, vy = 1;
    cairo_user_to_device_distance(cr, &vx, &vy);
    const double k = std::min(1.0, 16.0 / (0.68 * std::hypot(vx, vy)));
    cairo_new_path(cr);
    cairo_move_to(cr, 0.16, -0.08 * k);
    cairo_line_to(cr, -0.04, (-0.34 + sway) * k);
    cairo_curve_to(cr, 0.0, (-0.1 + sway) * k, 0.0, (0.1 + sway) * k, -0.04, (0.34 + sway) * k);
    cairo_line_to(cr, 0.16, 0.08 * k);
    cairo_close_path(cr);
    FillLine(cr, kSpineA, kOutline, 1.0);
    cairo_new_path(cr);
    for (double v : {-0.16, 0.0, 0.16}) {
        cairo_move_to(cr, 0.12, v * 0.3 * k);
        cairo_line_to(cr, 0.0, (v * 1.6 + sway) * k);
    }
    Line(cr, Rgb{120, 20, 40}, 0.7);
}

void PufferRound(cairo_t* cr) {
    using namespace puffer;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cu, 0);
    cairo_scale(cr, ru, rv);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// The round body, shaded from a pale belly, with yellow spots on the back.
void PufferBody(cairo_t* cr) {
    using namespace puffer;
    PufferRound(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(cu + 0.06, 0.18, 0.02, cu, 0, 0.5);
    for (auto [at, col] : {std::pair{0.0, kBelly}, {0.55, kBody}, {1.0, kBodyDark}})
        AddStop(shade, at, col);
    cairo_set_source(cr, shade);
    cairo_pattern_destroy(shade);
    cairo_fill(cr);
    for (auto [u, v] : {std::pair{0.34, -0.26},
                        {0.48, -0.36},
                        {0.62, -0.3},
                        {0.4, -0.06},
                        {0.55, -0.14},
                        {0.28, 0.06}}) {
        RoundDot(cr, u, v, 1.0);
        SetColour(cr, kSpot);
        cairo_fill(cr);
    }
    PufferRound(cr);
    Line(cr, kOutline, 1.2);
}

// A wide grimace at the nose, fangs down from its upper lip and up from
// its lower, and an angry eye.
void PufferFace(cairo_t* cr) {
    using namespace puffer;
    auto mouth = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.95, -0.06);
        cairo_curve_to(cr, 0.9, 0.06, 0.8, 0.14, 0.64, 0.16);
        cairo_curve_to(cr, 0.74, 0.34, 0.92, 0.3, 0.97, 0.1);
        cairo_close_path(cr);
    };
    mouth();
    SetColour(cr, Rgb{96, 10, 28});
    cairo_fill(cr);
    cairo_save(cr);
    mouth();
    cairo_clip(cr);
    for (auto [u, v] : {std::pair{0.9, 0.02}, {0.81, 0.1}, {0.72, 0.15}})
        Polygon(cr, {{u + 0.04, v - 0.04}, {u + 0.01, v + 0.14}, {u - 0.04, v - 0.02}});
    for (auto [u, v] : {std::pair{0.87, 0.3}, {0.78, 0.3}})
        Polygon(cr, {{u + 0.04, v}, {u + 0.01, v - 0.15}, {u - 0.03, v}});
    SetColour(cr, Rgb{252, 248, 236});
    cairo_fill(cr);
    cairo_restore(cr);
    mouth();
    Line(cr, kOutline, 0.9);
    AngryEye(cr, 0.72, -0.16, 3.1, Rgb{255, 220, 50}, kBodyDark, kOutline, true);
}

void DrawPuffer(cairo_t* cr, int frame, double beat) {
    PufferSpines(cr, frame / 2.0);
    PufferTail(cr, 0.2 * beat);
    PufferBody(cr);
    PufferFace(cr);
}

void DrawBadFish(Sheet& b008) {
    for (int size = 0; size < 3; ++size)
        for (int heading = 0; heading < 4; ++heading)
            for (int frame = 0; frame < 3; ++frame) {
                const Box cell = Cell("bad fish", 3 * size + frame, heading);
                const double beat = std::sin(2 * kPi * frame / 3);
                b008.Sprite(cell, [&](cairo_t* cr) {
                    // Keep a pixel of key round every cell: the fish swim side
                    // by side on the sheet.
                    cairo_rectangle(cr, 1, 1, cell.w - 2, cell.h - 2);
                    cairo_clip(cr);
                    BodySpace(cr, heading, BodyBox(size, heading, frame));
                    if (size == 0)
                        DrawDart(cr, beat);
                    else if (size == 1)
                        DrawBiter(cr, beat);
                    else
                        DrawPuffer(cr, frame, beat);
                });
                // A hot rim all round, so the fish stand out of the dark water.
                RimLight(b008, cell, kDangerRim);
            }
}

// ---------------------------------------------------------------------------
// Eels

// A point of the eel's backbone: where it is, which way is its belly, and
// how thick the body is there (half, in pixels).
struct EelPoint {
    Pt c, n;
    double half;
};

constexpr double kEelTail = 4, kEelNeck = 114;

// The backbone of an eel swimming right. A wave runs from the head to the
// tail, growing as it goes; the frames step it a third of a wave on.
std::vector<EelPoint> EelSpine(int frame) {
    const double phase = 2 * kPi * frame / 3;
    std::vector<EelPoint> pts;
    for (double x = kEelTail; x <= kEelNeck + 1e-9; x += 1) {
        const double t = (x - kEelTail) / (kEelNeck - kEelTail);
        const double amp = 1.0 + 5.4 * std::pow(1 - t, 1.3);
        pts.push_back({{x, 25 + amp * std::sin(2 * kPi * x / 64 + phase)},
                       {0, 0},
                       std::max(0.9, 8.2 * std::pow(t, 0.55))});
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Pt a = pts[i == 0 ? 0 : i - 1].c, b = pts[std::min(i + 1, pts.size() - 1)].c;
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        pts[i].n = {-dy / len, dx / len};
    }
    return pts;
}

// A strip along the backbone between two offsets (in halves of the body's
// thickness, negative toward the back) and between two x positions.
void EelBand(cairo_t* cr, const std::vector<EelPoint>& pts, double from, double to,
             double x0 = -1e9, double x1 = 1e9, double extraFrom = 0, double extraTo = 0) {
    std::vector<Pt> edge;
    for (const EelPoint& p : pts)
        if (p.c.x >= x0 && p.c.x <= x1)
            edge.push_back(Add(p.c, Scale(p.n, p.half * from + extraFrom)));
    std::vector<Pt> other;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it)
        if (it->c.x >= x0 && it->c.x <= x1)
            other.push_back(Add(it->c, Scale(it->n, it->half * to + extraTo)));
    cairo_new_path(cr);
    bool first = true;
    for (Pt q : edge) {
        if (first)
            cairo_move_to(cr, q.x, q.y);
        else
            cairo_line_to(cr, q.x, q.y);
        first = false;
    }
    for (Pt q : other) cairo_line_to(cr, q.x, q.y);
    cairo_close_path(cr);
}

// A fin along the back or the belly whose height swells and fades along
// its run, as a band from inside the body out past its edge.
void EelFin(cairo_t* cr, const std::vector<EelPoint>& pts, double side, double x0, double x1,
            double height) {
    std::vector<Pt> outer, inner;
    for (const EelPoint& p : pts) {
        if (p.c.x < x0 || p.c.x > x1) continue;
        const double t = (p.c.x - x0) / (x1 - x0);
        const double h = height * std::sin(kPi * std::min(1.0, t * 1.6 + 0.08)) *
                         (0.85 + 0.15 * std::sin(p.c.x * 0.9));
        outer.push_back(Add(p.c, Scale(p.n, side * (p.half + h))));
        inner.push_back(Add(p.c, Scale(p.n, side * p.half * 0.6)));
    }
    cairo_new_path(cr);
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, outer[i].x, outer[i].y);
        else
            cairo_line_to(cr, outer[i].x, outer[i].y);
    }
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
}

void EelOutline(cairo_t* cr, const std::vector<EelPoint>& pts) {
    EelBand(cr, pts, -1, 1);
    // A rounded tip past the last point.
    const EelPoint& tip = pts.front();
    cairo_new_sub_path(cr);
    cairo_arc(cr, tip.c.x, tip.c.y, tip.half, 0, 2 * kPi);
}

// The moray's head, in a space with the neck at the origin and the snout
// toward +x.
// Left open (`closed` false), the path skips the back edge where the head
// joins the body, so its outline leaves no seam at the neck.
void EelHeadPath(cairo_t* cr, bool closed = true) {
    cairo_new_path(cr);
    cairo_move_to(cr, -4, -8.2);
    cairo_curve_to(cr, 4, -9.8, 12, -8.8, 17.5, -5.4);
    cairo_curve_to(cr, 19.5, -4.2, 21, -3.2, 21.6, -1.8);
    cairo_line_to(cr, 8, 0.6);
    cairo_line_to(cr, 20.2, 2.8);
    cairo_curve_to(cr, 17, 6.8, 9, 8.8, -4, 8.2);
    if (closed) cairo_close_path(cr);
}

// Electric blue over a lightning-yellow belly, with crackling yellow
// spots: nothing harmless in the sea wears these, and the weed is green.
struct EelLook {
    Rgb outline, body, back, belly, bellyLight, fin, finEdge, glow, glowMid;
};
constexpr EelLook kEelLook{{6, 10, 46},     {36, 96, 236},   {20, 40, 150},
                           {255, 214, 40},  {255, 246, 150}, {30, 60, 180},
                           {110, 236, 255}, {255, 255, 190}, {255, 226, 60}};

// Draws in the head's own space: the neck at the origin, the snout toward
// +x, turned to follow the body and a little larger than it.
void InEelHead(cairo_t* cr, const std::vector<EelPoint>& pts, const std::function<void()>& draw) {
    const EelPoint& neck = pts.back();
    // The tangent at the neck is the belly normal turned back a quarter.
    const double angle = std::atan2(-neck.n.x, neck.n.y);
    cairo_save(cr);
    cairo_translate(cr, neck.c.x, neck.c.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, 1.12, 1.12);
    draw();
    cairo_restore(cr);
}

// Outline pass: every part stroked wide in the outline colour, so the
// fills laid on next leave one clean silhouette.
void EelSilhouette(cairo_t* cr, const std::vector<EelPoint>& pts, const EelLook& c) {
    auto outlineOf = [&](auto&& path) {
        path();
        Line(cr, c.outline, 2.6);
    };
    outlineOf([&] { EelFin(cr, pts, -1, 10, 110, 3.4); });
    outlineOf([&] { EelFin(cr, pts, 1, 6, 70, 2.6); });
    outlineOf([&] { EelOutline(cr, pts); });
    InEelHead(cr, pts, [&] {
        EelHeadPath(cr);
        Line(cr, c.outline, 2.6);
    });
}

// Fins: deep blue with a bright electric rim.
void EelFins(cairo_t* cr, const std::vector<EelPoint>& pts, const EelLook& c) {
    for (auto [side, x0, x1, h] : {std::array{-1.0, 10.0, 110.0, 3.4}, {1.0, 6.0, 70.0, 2.6}}) {
        EelFin(cr, pts, side, x0, x1, h);
        SetColour(cr, c.fin);
        cairo_fill(cr);
        EelFin(cr, pts, side, x0, x1, h);
        cairo_save(cr);
        cairo_clip(cr);
        EelBand(cr, pts, side, side, x0, x1, side * (h - 0.2), side * (h + 2));
        SetColour(cr, c.finEdge);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Body: a dark back, a blue flank and a yellow belly, a faint glowing line
// along the flank and glowing spots in two staggered rows.
void EelBody(cairo_t* cr, const std::vector<EelPoint>& pts, const EelLook& c) {
    EelOutline(cr, pts);
    SetColour(cr, c.body);
    cairo_fill(cr);
    EelBand(cr, pts, -1, -0.3);
    SetColour(cr, c.back);
    cairo_fill(cr);
    EelBand(cr, pts, 0.3, 1);
    SetColour(cr, c.belly);
    cairo_fill(cr);
    EelBand(cr, pts, 0.5, 0.78, 20);
    SetColour(cr, c.bellyLight);
    cairo_fill(cr);
    EelBand(cr, pts, -0.08, 0.06, 12, 120);
    SetColour(cr, c.glowMid, 0.55);
    cairo_fill(cr);
    int k = 0;
    for (double x = 16; x < kEelNeck - 4; x += 9.5, ++k) {
        const EelPoint& p = pts[std::size_t(std::lround(x - kEelTail))];
        const double off = (k % 2 ? 0.05 : -0.55) * p.half;
        const Pt centre = Add(p.c, Scale(p.n, off));
        const double r = 0.2 * p.half + 0.7;
        cairo_pattern_t* g =
            cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, r * 1.7);
        AddStop(g, 0, c.glow);
        AddStop(g, 0.45, c.glow);
        AddStop(g, 1, c.glowMid, 0);
        cairo_save(cr);
        EelOutline(cr, pts);
        cairo_clip(cr);
        cairo_set_source(cr, g);
        cairo_arc(cr, centre.x, centre.y, r * 1.7, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(g);
    }
}

// The head, in its own space: the open mouth and its fangs, the body's
// bands carried on so the neck joins without a seam, a nostril tube, a
// gill spot and a glowing eye under a heavy brow.
void EelHead(cairo_t* cr, double neckHalf, const EelLook& c) {
    cairo_new_path(cr);
    Polygon(cr, {{21.6, -1.8}, {8, 0.6}, {20.2, 2.8}});
    SetColour(cr, Rgb{110, 16, 30});
    cairo_fill(cr);
    EelHeadPath(cr);
    const double h = neckHalf / 1.12;
    UsePattern(cr, LinearGradient(0, -h, 0, h,
                                  {{0, c.back},
                                   {0.34, c.back},
                                   {0.36, c.body},
                                   {0.64, c.body},
                                   {0.66, c.belly},
                                   {0.74, c.belly},
                                   {0.76, c.bellyLight},
                                   {0.88, c.bellyLight},
                                   {0.9, c.belly},
                                   {1, c.belly}}));
    cairo_fill(cr);
    // A paler snout, so the head end reads as a head, growing out of the
    // back's blue without an edge.
    cairo_save(cr);
    EelHeadPath(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 6, -10, 18, 8.6);
    cairo_clip(cr);
    cairo_pattern_t* snout = cairo_pattern_create_linear(7, 0, 20, 0);
    AddStop(snout, 0, Rgb{120, 180, 255}, 0);
    AddStop(snout, 0.45, Rgb{140, 196, 255}, 0.6);
    AddStop(snout, 1, Rgb{186, 228, 255}, 0.85);
    UsePattern(cr, snout);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    for (double x : {12.0, 15.5, 19.0})
        Polygon(
            cr,
            {{x - 1.2, -0.6 - (x - 8) * 0.18}, {x + 0.2, 2.0}, {x + 0.9, -0.9 - (x - 8) * 0.18}});
    for (double x : {13.8, 17.4})
        Polygon(cr, {{x - 1.1, 1.2 + (x - 8) * 0.16}, {x, -1.2}, {x + 0.9, 1.3 + (x - 8) * 0.16}});
    SetColour(cr, Rgb{250, 250, 236});
    cairo_fill(cr);
    EelHeadPath(cr, false);
    Line(cr, c.outline, 1.2);
    cairo_move_to(cr, 19.6, -3.8);
    cairo_line_to(cr, 21.4, -5.4);
    Line(cr, c.outline, 1.2);
    Ellipse(cr, 1.5, 2.5, 1.6, 2.2);
    SetColour(cr, c.back);
    cairo_fill(cr);
    cairo_arc(cr, 12.5, -4.4, 2.6, 0, 2 * kPi);
    SetColour(cr, Rgb{255, 236, 90});
    cairo_fill_preserve(cr);
    Line(cr, c.outline, 1.0);
    Ellipse(cr, 12.9, -4.4, 0.7, 1.7);
    SetColour(cr, c.outline);
    cairo_fill(cr);
    // A white glint makes the eye shine.
    cairo_arc(cr, 11.7, -5.3, 0.75, 0, 2 * kPi);
    SetColour(cr, Rgb{255, 255, 255});
    cairo_fill(cr);
    Polygon(cr, {{9.2, -7.6}, {16.2, -5.6}, {15.4, -4.2}, {9.8, -5.6}});
    SetColour(cr, c.outline);
    cairo_fill(cr);
}

void DrawEel(cairo_t* cr, int frame) {
    const std::vector<EelPoint> pts = EelSpine(frame);
    EelSilhouette(cr, pts, kEelLook);
    EelFins(cr, pts, kEelLook);
    EelBody(cr, pts, kEelLook);
    InEelHead(cr, pts, [&] { EelHead(cr, pts.back().half, kEelLook); });
}

void DrawEels(Sheet& b008) {
    for (int heading = 0; heading < 2; ++heading)
        for (int frame = 0; frame < 3; ++frame) {
            const Box cell = Cell("eel", heading, frame);
            b008.Sprite(cell, [&](cairo_t* cr) {
                cairo_rectangle(cr, 1, 1, cell.w - 2, cell.h - 2);
                cairo_clip(cr);
                // Heading 1 swims left: the same eel seen in a mirror.
                if (heading == 1) {
                    cairo_translate(cr, cell.w, 0);
                    cairo_scale(cr, -1, 1);
                }
                DrawEel(cr, frame);
            });
            // A crackling bright edge all round, so it stands out on dark
            // and light water alike.
            RimLight(b008, cell, Rgb{150, 240, 255});
        }
}

// ---------------------------------------------------------------------------
// The diver

// A limb: a round-ended stroke through the points, outlined.
void Limb(cairo_t* cr, std::initializer_list<Pt> points, double width, Rgb fill, Rgb outline) {
    auto path = [&] {
        cairo_new_path(cr);
        bool first = true;
        for (Pt p : points) {
            if (first)
                cairo_move_to(cr, p.x, p.y);
            else
                cairo_line_to(cr, p.x, p.y);
            first = false;
        }
    };
    path();
    Line(cr, outline, width + 2.2);
    path();
    Line(cr, fill, width);
}

struct DiverColours {
    Rgb suit{30, 32, 42}, suitLight{70, 76, 96}, suitFar{18, 19, 26}, outline{6, 8, 14};
    Rgb accent{246, 128, 28}, yellow{252, 204, 40}, yellowDark{196, 130, 20};
    Rgb metal{150, 160, 176}, glass{112, 196, 228};
};

// One leg from the hip: thigh, shin and a flipper whose blade flexes with
// the kick. `kick` swings the whole leg (radians).
void DiverLeg(cairo_t* cr, Pt hip, double kick, bool far, const DiverColours& c) {
    const double thighAngle = kPi - 0.45 + kick * 0.55;
    const double shinAngle = kPi - 0.3 + kick;
    const double finAngle = kPi - 0.15 + kick * 1.35;
    const Pt knee = Along(hip, thighAngle, 8.2);
    const Pt ankle = Along(knee, shinAngle, 7.6);
    const Rgb suit = far ? c.suitFar : c.suit;
    // The flipper: a blade widening from the foot, with two ribs.
    cairo_save(cr);
    cairo_translate(cr, ankle.x, ankle.y);
    cairo_rotate(cr, finAngle);
    cairo_new_path(cr);
    Polygon(cr, {{-1.5, -2.6},
                 {10.4, -5.0},
                 {11.4, -1.4},
                 {10.0, 0.2},
                 {11.4, 1.9},
                 {10.4, 5.0},
                 {-1.5, 2.6}});
    FillLine(cr, far ? c.yellowDark : c.yellow, c.outline, 1.1);
    cairo_move_to(cr, 1.5, -1.3);
    cairo_line_to(cr, 9.6, -3.4);
    cairo_move_to(cr, 1.5, 1.3);
    cairo_line_to(cr, 9.6, 3.4);
    Line(cr, far ? Rgb{150, 96, 16} : c.yellowDark, 0.9);
    cairo_restore(cr);
    Limb(cr, {hip, knee, ankle}, far ? 5.4 : 6.0, suit, c.outline);
    // The orange stripe down the side of the leg.
    cairo_new_path(cr);
    const Pt a = Along(hip, thighAngle, 1.5), b = Along(knee, shinAngle, 6.0);
    cairo_move_to(cr, a.x, a.y + 1.4);
    cairo_line_to(cr, knee.x, knee.y + 1.4);
    cairo_line_to(cr, b.x, b.y + 1.3);
    Line(cr, far ? Rgb{160, 80, 20} : c.accent, 1.2);
}

// Where the diver's air tank lies: its foot and its valve end.
constexpr Pt kTankFoot{23.4, 30.2}, kTankTop{29.8, 17.6};

// The air tank on his back, with its valve and a strap.
void DiverTank(cairo_t* cr, const DiverColours& c) {
    const Pt t0 = kTankFoot, t1 = kTankTop;
    Limb(cr, {t0, t1}, 8, c.yellow, c.outline);
    cairo_new_path(cr);
    cairo_move_to(cr, t0.x - 1.8, t0.y - 1.6);
    cairo_line_to(cr, t1.x - 2.2, t1.y - 0.6);
    Line(cr, Rgb{255, 236, 150}, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, t1.x + 0.6, t1.y - 3.8);
    cairo_line_to(cr, t1.x + 1.8, t1.y - 5.8);
    Line(cr, c.outline, 3.2);
    cairo_move_to(cr, t1.x + 0.6, t1.y - 3.8);
    cairo_line_to(cr, t1.x + 1.8, t1.y - 5.8);
    Line(cr, c.metal, 1.4);
}

// The torso, with straps over the tank and the chest, an orange band and a
// light seam.
void DiverTorso(cairo_t* cr, const DiverColours& c, Pt hip, Pt shoulder) {
    Limb(cr, {hip, shoulder}, 12.5, c.suit, c.outline);
    cairo_new_path(cr);
    cairo_move_to(cr, 20.5, 25.4);
    cairo_line_to(cr, 38, 33.4);
    Line(cr, c.outline, 1.8);
    cairo_new_path(cr);
    cairo_move_to(cr, 34.2, 21.6);
    cairo_line_to(cr, 40.2, 24.6);
    Line(cr, c.accent, 2.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 27.2, 32.6);
    cairo_line_to(cr, 33.6, 21.4);
    Line(cr, c.suitLight, 1.0);
}

// The head: a black hood, a yellow-rimmed mask with a scowl behind the
// glass, and the regulator with its hose back to the tank.
void DiverHead(cairo_t* cr, const DiverColours& c, Pt head) {
    const Pt t1 = kTankTop;
    cairo_new_path(cr);
    cairo_move_to(cr, t1.x + 1.8, t1.y - 5.0);
    cairo_curve_to(cr, 34, 6, 44, 22, 48.6, 15.6);
    Line(cr, c.outline, 2.6);
    cairo_move_to(cr, t1.x + 1.8, t1.y - 5.0);
    cairo_curve_to(cr, 34, 6, 44, 22, 48.6, 15.6);
    Line(cr, Rgb{70, 74, 86}, 1.2);
    cairo_new_path(cr);
    cairo_arc(cr, head.x, head.y, 7.2, 0, 2 * kPi);
    FillLine(cr, c.suit, c.outline, 1.2);
    cairo_new_path(cr);
    cairo_arc(cr, head.x - 1.6, head.y - 2.2, 3.4, kPi * 1.05, kPi * 1.6);
    Line(cr, c.suitLight, 1.2);
    // Cheek and chin below the mask.
    cairo_new_path(cr);
    Ellipse(cr, 46.2, 13.6, 3.4, 2.6);
    FillLine(cr, palette::kSkin, c.outline, 0.9);
    RoundedRect(cr, 43.6, 4.6, 7.2, 6.8, 2.2);
    FillLine(cr, c.yellow, c.outline, 1.0);
    RoundedRect(cr, 45.0, 5.9, 4.6, 4.2, 1.2);
    SetColour(cr, c.glass);
    cairo_fill(cr);
    cairo_arc(cr, 47.6, 8.6, 1.1, 0, 2 * kPi);
    SetColour(cr, Rgb{16, 20, 30});
    cairo_fill(cr);
    cairo_move_to(cr, 45.4, 6.4);
    cairo_line_to(cr, 49.4, 8.0);
    Line(cr, Rgb{16, 20, 30}, 1.1);
    cairo_new_path(cr);
    cairo_arc(cr, 48.8, 15.4, 1.9, 0, 2 * kPi);
    FillLine(cr, Rgb{70, 74, 86}, c.outline, 0.9);
}

// The arm and the harpoon gun, held out ahead.
void DiverGun(cairo_t* cr, const DiverColours& c) {
    const Pt gunBack{39.5, 31.5}, gunFront{52.5, 27.6};
    Limb(cr, {{35.4, 22.6}, {41, 30.2}, {46.6, 29.4}}, 5.0, c.suit, c.outline);
    cairo_new_path(cr);
    cairo_move_to(cr, gunBack.x, gunBack.y);
    cairo_line_to(cr, gunFront.x, gunFront.y);
    Line(cr, c.outline, 4.6);
    cairo_move_to(cr, gunBack.x, gunBack.y);
    cairo_line_to(cr, gunFront.x, gunFront.y);
    Line(cr, Rgb{84, 90, 104}, 2.4);
    cairo_move_to(cr, 44.2, 30.4);
    cairo_line_to(cr, 43.4, 34.2);
    Line(cr, c.outline, 3.4);
    cairo_move_to(cr, 44.2, 30.4);
    cairo_line_to(cr, 43.4, 34.2);
    Line(cr, c.accent, 1.6);
    // The spear along the top of the barrel and its barbed tip.
    cairo_move_to(cr, 41, 30);
    cairo_line_to(cr, 53.6, 26.2);
    Line(cr, Rgb{200, 210, 222}, 1.2);
    cairo_new_path(cr);
    Polygon(cr, {{52.6, 24.6}, {55.8, 25.7}, {53.4, 27.6}, {53.6, 26.2}});
    FillLine(cr, Rgb{214, 222, 232}, c.outline, 0.8);
    // The glove over the grip and an orange cuff.
    cairo_new_path(cr);
    cairo_arc(cr, 46.4, 29.6, 2.3, 0, 2 * kPi);
    FillLine(cr, c.suit, c.outline, 1.0);
    cairo_move_to(cr, 43.2, 28.2);
    cairo_line_to(cr, 43.8, 31.6);
    Line(cr, c.accent, 1.4);
}

// The diver facing right: head and torso up front, slightly head-up, legs
// trailing low behind, a harpoon gun held out ahead.
void DrawDiver(cairo_t* cr, int frame) {
    const DiverColours c;
    const double kick = 0.32 * std::sin(2 * kPi * frame / 3);
    const Pt hip{28, 37}, shoulder{37, 20}, head{42, 10};
    DiverLeg(cr, {hip.x - 1.0, hip.y - 2.5}, -kick - 0.12, true, c);
    DiverTank(cr, c);
    DiverTorso(cr, c, hip, shoulder);
    DiverLeg(cr, hip, kick + 0.06, false, c);
    DiverHead(cr, c, head);
    DiverGun(cr, c);
}

void DrawDivers(Sheet& b008) {
    for (int facing = 0; facing < 2; ++facing)
        for (int frame = 0; frame < 3; ++frame) {
            const Box cell = Cell("diver", facing, frame);
            b008.Sprite(cell, [&](cairo_t* cr) {
                cairo_rectangle(cr, 1, 1, cell.w - 2, cell.h - 2);
                cairo_clip(cr);
                if (facing == 1) {
                    cairo_translate(cr, cell.w, 0);
                    cairo_scale(cr, -1, 1);
                }
                DrawDiver(cr, frame);
            });
        }
}

// ---------------------------------------------------------------------------
// The corner creature

struct Chitin {
    Rgb base{196, 54, 50}, dark{112, 20, 30}, light{252, 124, 98}, rim{255, 198, 164};
    Rgb outline{32, 6, 12}, spot{255, 214, 84}, spotDark{170, 80, 24};
    Rgb tip{64, 8, 14};
};

// The arm, lying along x with its middle on y = `mid`: a plate every 34
// pixels, each narrow where it leaves the one before (x = 34 k) and
// flaring toward the claw, so a strip of them tiles seamlessly. Draws the
// plates that start in [x0, x1).
void ArmSegments(cairo_t* cr, double mid, double x0, double x1) {
    const Chitin c;
    constexpr double kPeriod = 34;
    auto half = [](double s) { return 3.9 + 1.5 * std::pow(s, 1.6); };
    for (double u0 = std::floor(x0 / kPeriod) * kPeriod; u0 < x1; u0 += kPeriod) {
        const double end = u0 + kPeriod - 1.0; // the flared rim, just short of the next plate
        auto shape = [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, u0 - 1, mid - half(0));
            for (int i = 0; i <= 33; ++i) cairo_line_to(cr, u0 + i, mid - half(i / 33.0));
            cairo_curve_to(cr, end + 1.2, mid - half(1) + 1, end + 1.2, mid + half(1) - 1, end,
                           mid + half(1));
            for (int i = 33; i >= 0; --i) cairo_line_to(cr, u0 + i, mid + half(i / 33.0));
            cairo_line_to(cr, u0 - 1, mid + half(0));
            cairo_close_path(cr);
        };
        shape();
        UsePattern(cr, LinearGradient(0, mid - 6, 0, mid + 6,
                                      {{0, c.light}, {0.3, c.base}, {0.72, c.base}, {1, c.dark}}));
        cairo_fill_preserve(cr);
        Line(cr, c.outline, 1.3);
        // A shine along the upper side, and a darker band round the rim.
        cairo_new_path(cr);
        cairo_move_to(cr, u0 + 5, mid - 2.6);
        cairo_curve_to(cr, u0 + 13, mid - 3.2, u0 + 21, mid - 3.9, u0 + 28, mid - 4.4);
        Line(cr, c.rim, 1.1);
        cairo_new_path(cr);
        cairo_move_to(cr, end - 2.6, mid - half(0.92) + 1.2);
        cairo_line_to(cr, end - 2.6, mid + half(0.92) - 1.2);
        Line(cr, c.dark, 1.6);
        // Orange spots, one bigger, one smaller.
        for (auto [du, dv, r] : {std::array{12.0, 1.0, 1.5}, {22.0, -1.2, 1.2}}) {
            cairo_new_path(cr);
            cairo_arc(cr, u0 + du, mid + dv, r, 0, 2 * kPi);
            SetColour(cr, c.spot);
            cairo_fill(cr);
        }
    }
}

// A pincer at the end of an arm, lying along x: the arm comes in at x = 0
// and runs to `armEnd`, the palm swells, and the two fingers stand open to
// their tips at x = `length`. `half` is the palm's
// half-height; the arm's middle is on y = `mid`.
void Pincer(cairo_t* cr, double length, double mid, double half, double armEnd) {
    const Chitin c;
    const double palm0 = armEnd - 2, palm1 = armEnd + (length - armEnd) * 0.3;
    const double pc = (palm0 + palm1) / 2, prx = (palm1 - palm0) / 2 + 1.5;
    // The arm, its last plate ending with its dark band just short of the
    // palm, so the part nearest the wall reads as arm, not as claw.
    cairo_save(cr);
    cairo_rectangle(cr, -1, mid - 20, pc + 1, 40);
    cairo_clip(cr);
    const double shift = pc - prx + 1.5 - 34;
    cairo_translate(cr, shift, 0);
    ArmSegments(cr, mid, -34, 1);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, mid);
    // The fingers: the upper one fixed and heavier, the lower one hinged,
    // held wide open in a V, a few hooked teeth along each inner edge.
    auto finger = [&](double sign, double tipX, double tipY) {
        const Pt root{palm1 - 3, sign * 0.6};
        cairo_new_path(cr);
        cairo_move_to(cr, palm1 - 5, sign * half * 0.95);
        cairo_curve_to(cr, palm1 + (tipX - palm1) * 0.4, sign * half * 1.05, tipX - 3.0,
                       tipY + sign * 2.6, tipX, tipY);
        auto along = [&](double t) {
            return Pt{tipX + (root.x - tipX) * t, tipY + (root.y - tipY) * t};
        };
        for (double t : {0.22, 0.42, 0.62}) {
            const Pt a = along(t - 0.07), b = along(t + 0.07);
            cairo_line_to(cr, a.x, a.y);
            cairo_line_to(cr, a.x - 0.5, a.y - sign * 2.3);
            cairo_line_to(cr, b.x, b.y);
        }
        cairo_line_to(cr, root.x, root.y);
        cairo_close_path(cr);
    };
    const double open = half * 0.55;
    for (auto [sign, tipX, tipY] :
         {std::array{-1.0, length - 1.2, -open}, {1.0, length - 2.6, open - 0.4}}) {
        finger(sign, tipX, tipY);
        UsePattern(cr, LinearGradient(palm1, 0, tipX, 0, {{0, c.base}, {0.6, c.base}, {1, c.tip}}));
        cairo_fill_preserve(cr);
        Line(cr, c.outline, 1.2);
    }
    // The palm over the fingers' roots.
    cairo_new_path(cr);
    Ellipse(cr, pc, 0, prx, half);
    UsePattern(cr, LinearGradient(0, -half, 0, half, {{0, c.light}, {0.4, c.base}, {1, c.dark}}));
    cairo_fill_preserve(cr);
    Line(cr, c.outline, 1.3);
    cairo_new_path(cr);
    cairo_arc(cr, pc - prx * 0.3, -half * 0.35, half * 0.28, kPi * 1.1, kPi * 1.7);
    Line(cr, c.rim, 1.1);
    for (auto [du, dv, r] : {std::array{0.2, 0.25, 1.8}, {-0.35, 0.35, 1.2}, {0.5, -0.2, 1.1}}) {
        cairo_new_path(cr);
        cairo_arc(cr, pc + du * prx, dv * half, r, 0, 2 * kPi);
        SetColour(cr, c.spot);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The body: a great round shell crouched in the screen's corner, ringed
// with thorns, its face on the lower right toward the field: two glaring
// eyes under angry lids and a toothed maw on the rim between them. Lurking,
// only its lower eye, the edge of the maw and the thorny rim about them
// show past the corner; when it drags her off it slides out until the whole
// face is in view. The shell closes inside the cell, so the cell's right and bottom
// edges never cut it; what runs past the top and left stays off screen.
// The creature's shell: an oval rim ringed with thorns about `centre`, the
// plates ringing its crown, and which way its face looks.
struct CreatureShell {
    Pt centre{80, 86};
    double rx = 50, ry = 52; // the rim without its thorns
    double thorn = 6.0;      // how far the thorns stand out, in pixels
    double face = 0.6;       // the way the face looks: right and down
    // The eyes either side of the maw, set wide, so lurking its lower eye
    // glares out low on the left, clear of the mode badge and its bar.
    double eyeSpread = 0.6;
    // The shell's crown, up and back from the middle; its plates ring it.
    Pt apex{centre.x - 12, centre.y - 14};
    double plateX = rx + 12, plateY = ry + 14;

    Pt OnRim(double angle, double r) const {
        return Pt{centre.x + rx * r * std::cos(angle), centre.y + ry * r * std::sin(angle)};
    }
    // The direction out of the rim at `angle`.
    double Normal(double angle) const {
        return std::atan2(std::sin(angle) / ry, std::cos(angle) / rx);
    }
    double OffFace(double angle) const { return std::fabs(std::remainder(angle - face, 2 * kPi)); }
    // The thorned rim: thorns all round, but none across the maw.
    void RimPath(cairo_t* cr) const {
        cairo_new_path(cr);
        const int n = 960, thorns = 24;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n;
            const double k = double(i) * thorns / n, f = k - std::floor(k);
            const double tri = 1 - std::fabs(f - 0.5) * 2;
            const double calm = std::clamp((OffFace(a) - 0.2) / 0.1, 0.0, 1.0);
            const double r = 1.0 + thorn / rx * std::pow(tri, 4.0) * calm;
            const Pt p = OnRim(a, r);
            if (i == 0)
                cairo_move_to(cr, p.x, p.y);
            else
                cairo_line_to(cr, p.x, p.y);
        }
        cairo_close_path(cr);
    }
};

constexpr std::array kCreatureRidges{0.38, 0.66};

// The shell's fill, lit from the crown in rings.
void CreatureShellFill(cairo_t* cr, const CreatureShell& sh, const Chitin& c) {
    sh.RimPath(cr);
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(sh.apex.x, sh.apex.y, 4, sh.apex.x, sh.apex.y, 76);
    for (auto [at, col] : {std::pair{0.0, c.light},
                           {0.4, c.base},
                           {0.62, c.dark},
                           {0.8, c.light},
                           {0.9, c.base},
                           {1.0, c.dark}})
        AddStop(shade, at, col);
    cairo_set_source(cr, shade);
    cairo_pattern_destroy(shade);
    cairo_fill(cr);
}

void CreaturePlates(cairo_t* cr, const CreatureShell& sh, const Chitin& c) {
    constexpr auto kRidges = kCreatureRidges;
    // Plates: rings of ridges round the crown, knobbed along the outer one.
    auto ridge = [&](double k, double grow, double from, double to) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, sh.apex.x, sh.apex.y);
        cairo_scale(cr, sh.plateX * k + grow, sh.plateY * k + grow);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    for (double k : kRidges) {
        ridge(k, 0, 0, 2 * kPi);
        Line(cr, c.dark, 2.2);
        // Lit along its outer side where it faces the field.
        ridge(k, 2.2, -0.2, kPi / 2 + 0.2);
        Line(cr, c.rim, 1.0);
    }
    for (int i = 0; i < 14; ++i) {
        const double a = 2 * kPi * i / 14 + 0.1;
        const Pt k{sh.apex.x + sh.plateX * kRidges[1] * std::cos(a),
                   sh.apex.y + sh.plateY * kRidges[1] * std::sin(a)};
        cairo_new_path(cr);
        cairo_arc(cr, k.x, k.y, 3.4, 0, 2 * kPi);
        FillLine(cr, c.base, c.dark, 1.2);
        cairo_arc(cr, k.x - 1, k.y - 1, 1.2, 0, 2 * kPi);
        SetColour(cr, c.rim);
        cairo_fill(cr);
    }
}

void CreatureSpots(cairo_t* cr, const CreatureShell& sh, const Chitin& c) {
    constexpr auto kRidges = kCreatureRidges;
    // Orange spots, scattered but off the face.
    ArtRandom rnd(1616);
    for (int i = 0; i < 56; ++i) {
        const double a = rnd.Range(0, 2 * kPi), r = rnd.Range(0.15, 0.95);
        const double size = rnd.Range(1.1, 2.6) * (0.6 + r * 0.5);
        if (sh.OffFace(a) < sh.eyeSpread + 0.35 && r > 0.62) continue;
        const Pt p = sh.OnRim(a, r);
        const double plate =
            std::hypot((p.x - sh.apex.x) / sh.plateX, (p.y - sh.apex.y) / sh.plateY);
        if (std::any_of(kRidges.begin(), kRidges.end(),
                        [&](double k) { return std::fabs(plate - k) * sh.plateX < 4.5; }))
            continue;
        cairo_new_path(cr);
        cairo_arc(cr, p.x, p.y, size, 0, 2 * kPi);
        SetColour(cr, c.spotDark);
        cairo_fill(cr);
        cairo_arc(cr, p.x - 0.4, p.y - 0.4, size * 0.7, 0, 2 * kPi);
        SetColour(cr, c.spot);
        cairo_fill(cr);
    }
}

void CreatureMaw(cairo_t* cr, const CreatureShell& sh, const Chitin& c) {
    // The maw on the rim, its long side along the rim: a dark mouth with a
    // row of fangs on each lip and a hooked mandible at each corner.
    const Pt mouth = sh.OnRim(sh.face, 1.04);
    cairo_save(cr);
    cairo_translate(cr, mouth.x, mouth.y);
    cairo_rotate(cr, sh.Normal(sh.face));
    // Here x points out of the shell and y along the rim.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, -4, side * 10);
        cairo_curve_to(cr, 3, side * 15.5, 10, side * 11, 11, side * 3);
        cairo_curve_to(cr, 8, side * 7, 4, side * 8.5, -1, side * 7);
        cairo_close_path(cr);
        FillLine(cr, c.light, c.outline, 1.3);
    }
    auto maw = [&] { Ellipse(cr, 0, 0, 6, 10.5); };
    cairo_new_path(cr);
    maw();
    FillLine(cr, Rgb{64, 6, 22}, c.outline, 1.5);
    cairo_save(cr);
    maw();
    cairo_clip(cr);
    cairo_new_path(cr);
    for (int k = 0; k < 5; ++k) {
        const double y = -9.6 + 4.8 * k;
        Polygon(cr, {{-6.5, y - 2.0}, {-0.4, y}, {-6.5, y + 2.0}});
        if (k < 4) Polygon(cr, {{6.5, y + 0.4}, {1.0, y + 2.4}, {6.5, y + 4.4}});
    }
    SetColour(cr, Rgb{246, 240, 218});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void CreatureEyes(cairo_t* cr, const CreatureShell& sh, const Chitin& c) {
    // Two glaring eyes either side of the maw.
    for (double side : {-1.0, 1.0}) {
        const double a = sh.face + side * sh.eyeSpread;
        const Pt eye = sh.OnRim(a, 0.87);
        const double r = 7.5;
        // A raised socket.
        cairo_new_path(cr);
        cairo_arc(cr, eye.x, eye.y, r + 2.4, 0, 2 * kPi);
        FillLine(cr, c.dark, c.outline, 1.4);
        cairo_new_path(cr);
        cairo_arc(cr, eye.x, eye.y, r, 0, 2 * kPi);
        cairo_pattern_t* glow = RadialLight(eye.x, eye.y, r, eye.x + 1, eye.y + 1,
                                            Rgb{255, 255, 200}, Rgb{255, 150, 30});
        cairo_set_source(cr, glow);
        cairo_pattern_destroy(glow);
        cairo_fill(cr);
        // A slit pupil turned toward the field, under a lid slanting down
        // toward the maw.
        cairo_save(cr);
        cairo_translate(cr, eye.x, eye.y);
        cairo_rotate(cr, sh.Normal(sh.face));
        Ellipse(cr, 1.2, 0, 1.7, 5.4);
        SetColour(cr, Rgb{12, 2, 8});
        cairo_fill(cr);
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        cairo_clip(cr);
        // In this turned space x points out of the shell and y along the
        // rim, the maw toward -side; the lid covers the inner part, most of
        // it on the maw's side.
        cairo_new_path(cr);
        Polygon(cr, {{-r - 2, -r - 2},
                     {-r - 2, r + 2},
                     {-2.4 - side * 3.8, r + 2},
                     {-2.4 + side * 3.8, -r - 2}});
        SetColour(cr, c.dark);
        cairo_fill(cr);
        cairo_reset_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, -2.4 + side * 3.8 + side * 0.5, -r - 1.3);
        cairo_line_to(cr, -2.4 - side * 3.8 - side * 0.5, r + 1.3);
        Line(cr, c.outline, 2.2);
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_arc(cr, eye.x, eye.y, r, 0, 2 * kPi);
        Line(cr, c.outline, 1.4);
        // A hot white glint on the open part of the eye.
        const double n = sh.Normal(sh.face);
        cairo_new_path(cr);
        cairo_arc(cr, eye.x + 3.2 * std::cos(n) + 1.6 * std::cos(n + kPi / 2) * side,
                  eye.y + 3.2 * std::sin(n) + 1.6 * std::sin(n + kPi / 2) * side, 1.4, 0, 2 * kPi);
        SetColour(cr, Rgb{255, 255, 255});
        cairo_fill(cr);
    }
}

void DrawCreatureBody(cairo_t* cr) {
    const Chitin c;
    const CreatureShell sh;
    CreatureShellFill(cr, sh, c);
    cairo_save(cr);
    sh.RimPath(cr);
    cairo_clip(cr);
    CreaturePlates(cr, sh, c);
    CreatureSpots(cr, sh, c);
    cairo_restore(cr);
    sh.RimPath(cr);
    Line(cr, c.outline, 2.0);
    CreatureMaw(cr, sh, c);
    CreatureEyes(cr, sh, c);
}

void DrawCreature(Sheet& b008) {
    const Box body = Cell("creature body");
    b008.Sprite(body, [&](cairo_t* cr) {
        // Flush with the screen's top and left edges; a pixel of key on the
        // right and below.
        cairo_rectangle(cr, 0, 0, body.w - 1, body.h - 1);
        cairo_clip(cr);
        DrawCreatureBody(cr);
    });
    // The arm pieces: the horizontal one as drawn, the vertical one turned
    // by swapping x and y.
    const Box hArm = Cell("creature horizontal arm");
    b008.Sprite(hArm, [&](cairo_t* cr) { ArmSegments(cr, hArm.h / 2.0, -34, 70); });
    const Box vArm = Cell("creature vertical arm");
    b008.Sprite(vArm, [&](cairo_t* cr) {
        cairo_matrix_t swap;
        cairo_matrix_init(&swap, 0, 1, 1, 0, 0, 0);
        cairo_transform(cr, &swap);
        ArmSegments(cr, vArm.w / 2.0, -34, 70);
    });
    // The claws: the left one points right, its arm from the left edge; the
    // top one points down, its arm from the top edge.
    const Box left = Cell("creature left claw");
    b008.Sprite(left, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 1, left.w - 1, left.h - 2);
        cairo_clip(cr);
        Pincer(cr, left.w - 1.5, left.h / 2.0, 10.5, 38);
    });
    RimLight(b008, left, kDangerRim);
    const Box top = Cell("creature top claw");
    b008.Sprite(top, [&](cairo_t* cr) {
        cairo_rectangle(cr, 1, 0, top.w - 2, top.h - 1);
        cairo_clip(cr);
        cairo_matrix_t swap;
        cairo_matrix_init(&swap, 0, 1, 1, 0, 0, 0);
        cairo_transform(cr, &swap);
        Pincer(cr, top.h - 1.5, top.w / 2.0, 7.8, 28);
    });
    RimLight(b008, top, kDangerRim);
}

// ---------------------------------------------------------------------------
// The kelp

// The deadly thorn vine. The game stacks its two segments every 5 pixels,
// alternately, A four pixels left of B, so one A and one B make a period of
// 10 pixels. Both are cut from one winding stalk: its middle swings from
// side to side once a period, and each segment carries a long barbed thorn
// where the stalk swings out to its side (A to the left, B to the right),
// so the vine writhes and bristles on both sides. No harmless thing in the
// sea is this colour: the backdrop's weed stays green and soft.
namespace vine {
// The stalk's middle, in pixels right of the plant's x, at phase p (pixels
// up the period from an A segment's bottom).
double Middle(double p) {
    return -2.5 - 1.4 * std::sin(2 * kPi * p / 10);
}
} // namespace vine

constexpr Rgb kVineLine{44, 0, 40};

// A thick stalk, dark wine-purple with a magenta heart and a dark line
// down each edge, so the bright thorns stand out against it.
void VineStalk(cairo_t* cr, const std::function<double(double, double)>& x) {
    const Rgb core{206, 40, 150}, mid{104, 8, 78};
    const double half = 2.7;
    auto edge = [&](double off, bool down) {
        for (int i = 0; i <= 32; ++i) {
            const double y = down ? -0.6 + 8.2 * i / 32 : 7.6 - 8.2 * i / 32;
            cairo_line_to(cr, x(y, off), y);
        }
    };
    cairo_new_path(cr);
    edge(-half, true);
    edge(half, false);
    cairo_close_path(cr);
    const double mx = x(3.5, 0);
    UsePattern(cr, LinearGradient(mx - half, 0, mx + half, 0,
                                  {{0, mid}, {0.4, core}, {0.6, core}, {1, mid}}));
    cairo_fill(cr);
    // The edges alone, never the cut ends, so stacked segments join
    // without a seam.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        edge(side * (half - 0.45), true);
        SetColour(cr, kVineLine);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

// A slim barb at the stalk's outer swing, angled up and out, hot magenta
// at the root and a bright poison-yellow point; its point stays low enough
// in the segment that the next one up never covers it.
void VineThorn(cairo_t* cr, double root, double side) {
    const Rgb base{255, 60, 200}, tip{255, 255, 170};
    const double ty = 4.5;
    cairo_new_path(cr);
    cairo_move_to(cr, root + side * 0.4, ty + 1.3);
    cairo_line_to(cr, root + side * 6.6, ty - 2.9);
    cairo_line_to(cr, root + side * 0.4, ty - 1.1);
    cairo_close_path(cr);
    SetColour(cr, kVineLine);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke_preserve(cr);
    UsePattern(cr, LinearGradient(root, 0, root + side * 6.0, 0,
                                  {{0, base}, {0.35, Rgb{255, 150, 230}}, {0.7, tip}, {1, tip}}));
    cairo_fill(cr);
}

// A small leaf from the stalk at (x, y), pointing along `angle`: hot
// magenta with a dark edge, half of the pair A carries.
void VineLeaf(cairo_t* cr, double x, double y, double angle, double length) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -1.6, length * 0.75, -1.4, length, 0);
    cairo_curve_to(cr, length * 0.75, 1.4, length * 0.3, 1.6, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    SetColour(cr, kVineLine);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke_preserve(cr);
    SetColour(cr, Rgb{255, 70, 196});
    cairo_fill(cr);
}

void DrawVineSegment(cairo_t* cr, bool b) {
    // A's cell starts 9 pixels left of the plant's x, B's 5; a local row y
    // is at phase 7 - y in A and 12 - y in B.
    const double left = b ? -5 : -9, phase0 = b ? 12 : 7;
    auto x = [&](double y, double off) { return vine::Middle(phase0 - y) + off - left; };
    if (!b) {
        // A's leaf pair, springing up and out from the top of the stalk,
        // behind it.
        VineLeaf(cr, x(2.2, -0.5), 2.2, -2.5, 4.2);
        VineLeaf(cr, x(2.2, 0.5), 2.2, -0.55, 3.6);
    }
    VineStalk(cr, x);
    VineThorn(cr, x(4.5, 0), b ? 1 : -1);
}

void DrawKelp(Sheet& b008) {
    for (int k = 0; k < 2; ++k) {
        const Box cell = Cell("plant segment", k);
        b008.Sprite(
            cell,
            [&](cairo_t* cr) {
                cairo_rectangle(cr, 0, 0, cell.w, cell.h);
                cairo_clip(cr);
                DrawVineSegment(cr, k == 1);
            },
            SpriteStyle{Rgb{26, 2, 20}, 0.5});
    }
}

// ---------------------------------------------------------------------------
// The fish bursts

struct BurstColours {
    Rgb body, bodyDark, accent;
};

// A popped bad fish: frame 0 a flash with scales flying, frame 1 a ring of
// bubbles round the bare bones, frame 2 the last small bubbles drifting
// apart. `bones` leaves a skeleton in the middle (the bigger fish).
namespace burst {
constexpr Rgb kOutline{14, 12, 30}, kBubble{186, 232, 248}, kBone{238, 230, 204};

// The cell's size, its middle and how far a burst reaches from it.
struct Space {
    double w, h, cx, cy, reach;
};

void Bubble(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    Line(cr, kOutline, 2.4);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    Line(cr, kBubble, 1.1);
    cairo_arc(cr, x - r * 0.35, y - r * 0.35, std::max(0.7, r * 0.3), 0, 2 * kPi);
    SetColour(cr, Rgb{250, 252, 254});
    cairo_fill(cr);
}

void FlyingScale(cairo_t* cr, double x, double y, double size, double angle, Rgb fill) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    Polygon(cr, {{-size, -size * 0.7}, {size, 0}, {-size, size * 0.7}});
    FillLine(cr, fill, kOutline, 0.9);
    cairo_restore(cr);
}

// The flash: a jagged star in the fish's colours with a pale heart.
void Flash(cairo_t* cr, const Space& sp, const BurstColours& colours) {
    const double cx = sp.cx, cy = sp.cy, reach = sp.reach, w = sp.w, h = sp.h;
    const Rgb outline = kOutline;
    const int points = 8;
    const double outer = reach * 0.78, inner = reach * 0.38;
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = kPi * i / points + 0.2;
        const double r = (i % 2 ? inner : outer) * (i % 4 == 0 ? 1.0 : 0.85);
        const Pt p{cx + r * std::cos(a), cy + r * std::sin(a) * h / w * 1.1};
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    FillLine(cr, colours.accent, outline, 1.0);
    cairo_new_path(cr);
    Ellipse(cr, cx, cy, inner * 0.9, inner * 0.9 * h / w * 1.1);
    SetColour(cr, Rgb{255, 246, 200});
    cairo_fill(cr);
}

// The bones, left in the middle after the flash.
void Bones(cairo_t* cr, const Space& sp, int frame) {
    const double cx = sp.cx, cy = sp.cy, reach = sp.reach;
    const Rgb outline = kOutline, bone = kBone;
    const double len = reach * (frame == 1 ? 0.95 : 0.8);
    const double x0 = cx - len * 0.6, x1 = cx + len * 0.45;
    auto bonePath = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, cy);
        cairo_line_to(cr, x1, cy);
        for (int k = 1; k <= 2; ++k) {
            const double x = x0 + (x1 - x0) * k / 3.0;
            const double rib = len * 0.28 * (1 - 0.15 * k);
            cairo_move_to(cr, x + 1, cy - rib);
            cairo_curve_to(cr, x - 1, cy - rib * 0.4, x - 1, cy + rib * 0.4, x + 1, cy + rib);
        }
        // The tail's fork.
        cairo_move_to(cr, x0 - len * 0.18, cy - len * 0.22);
        cairo_line_to(cr, x0, cy);
        cairo_line_to(cr, x0 - len * 0.18, cy + len * 0.22);
    };
    bonePath();
    Line(cr, outline, 2.7);
    bonePath();
    Line(cr, bone, 1.2);
    // The skull.
    cairo_new_path(cr);
    Polygon(cr, {{x1 - 1, cy - len * 0.2}, {x1 + len * 0.3, cy}, {x1 - 1, cy + len * 0.2}});
    FillLine(cr, bone, outline, 1.0);
    cairo_new_path(cr);
    cairo_arc(cr, x1 + len * 0.06, cy - len * 0.04, std::max(0.8, len * 0.06), 0, 2 * kPi);
    SetColour(cr, outline);
    cairo_fill(cr);
}

// Scales flying outward, fewer and further each frame.
void Scales(cairo_t* cr, const Space& sp, int frame, const BurstColours& colours, ArtRandom& rnd) {
    const double cx = sp.cx, cy = sp.cy, reach = sp.reach, w = sp.w, h = sp.h;
    const double t = (frame + 1) / 3.0;
    const int scales = frame == 2 ? 3 : 5;
    for (int i = 0; i < scales; ++i) {
        const double a = 2 * kPi * (i + 0.5 + rnd.Range(-0.12, 0.12)) / scales + 0.4 * frame;
        const double r = reach * (0.45 + 0.4 * t) * rnd.Range(0.8, 1.0);
        const double size = std::max(1.8, reach * (0.3 - 0.06 * frame));
        FlyingScale(cr, cx + r * std::cos(a), cy + r * std::sin(a) * h / w, size,
                    a + rnd.Range(-1, 1), i % 2 ? colours.body : colours.accent);
    }
}

void Bubbles(cairo_t* cr, const Space& sp, int frame, ArtRandom& rnd) {
    const double cx = sp.cx, cy = sp.cy, reach = sp.reach, w = sp.w, h = sp.h;
    const double t = (frame + 1) / 3.0;
    const int count = frame == 0 ? 3 : frame == 1 ? 5 : 4;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * kPi * (i + rnd.Range(-0.15, 0.15)) / count + 0.9 + 0.5 * frame;
        const double r = reach * (frame == 0 ? 0.85 : 0.5 + 0.35 * t) * rnd.Range(0.75, 1.0);
        const double size = std::max(1.3, reach * rnd.Range(0.1, 0.18) * (frame == 2 ? 0.7 : 1.0));
        const double x = std::clamp(cx + r * std::cos(a), size + 1.5, w - size - 1.5);
        const double y = std::clamp(cy + r * std::sin(a) * h / w, size + 1.5, h - size - 1.5);
        Bubble(cr, x, y, size);
    }
}
} // namespace burst

void DrawBurst(cairo_t* cr, double w, double h, int frame, const BurstColours& colours, bool bones,
               std::uint32_t seed) {
    const burst::Space sp{w, h, w / 2, h / 2, std::min(w, h) / 2 - 1.5};
    ArtRandom rnd(seed);
    if (frame == 0) burst::Flash(cr, sp, colours);
    if (bones && frame > 0) burst::Bones(cr, sp, frame);
    burst::Scales(cr, sp, frame, colours, rnd);
    burst::Bubbles(cr, sp, frame, rnd);
}

void DrawBursts(Sheet& b007) {
    const char* const names[3] = {"fish burst small", "fish burst medium", "fish burst large"};
    // The colours of the dart, the biter and the puffer.
    const BurstColours colours[3] = {{{118, 96, 150}, {52, 36, 86}, {210, 38, 70}},
                                     {{132, 128, 150}, {214, 56, 52}, {214, 56, 52}},
                                     {{150, 70, 160}, {96, 34, 112}, {250, 204, 64}}};
    for (int size = 0; size < 3; ++size)
        for (int frame = 0; frame < 3; ++frame) {
            const Box cell = Cell(names[size], frame);
            b007.Sprite(cell, [&](cairo_t* cr) {
                cairo_rectangle(cr, 1, 1, cell.w - 2, cell.h - 2);
                cairo_clip(cr);
                DrawBurst(cr, cell.w, cell.h, frame, colours[size], size > 0,
                          std::uint32_t(101 + 17 * size + 5 * frame));
            });
        }
}

} // namespace

void DrawHazards(Sheet& b008, Sheet& b007) {
    DrawBadFish(b008);
    DrawEels(b008);
    DrawDivers(b008);
    DrawCreature(b008);
    DrawKelp(b008);
    DrawBursts(b007);
}

} // namespace assetgen
