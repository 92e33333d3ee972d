// The field's items on B008 (pure red is the key there, white is opaque):
// the head-up display, the mode badge and its timer bar, the coins, the
// treasure, the pick-ups, the mermaid's shot and the little flashes.
#include "art.h"

#include "game/kinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Local colours, picked to sit with the shared palette.
constexpr Rgb kOutline{8, 22, 40};      // the dark line around everything
constexpr Rgb kGlassTop{32, 96, 118};   // the HUD's glass, top ...
constexpr Rgb kGlassBottom{12, 40, 70}; // ... and bottom
constexpr Rgb kGlassEdge{16, 56, 82};   // fringe tone of sprites over the glass
constexpr Rgb kRecess{5, 17, 34};       // sockets and windows in the glass
constexpr Rgb kRecessLip{70, 130, 150}; // the lit lower lip of a socket
constexpr Rgb kGoldLine{120, 70, 10};   // dark edge of gold work
constexpr Rgb kBadBright{255, 62, 86};  // frames of harmful pick-ups
constexpr Rgb kShotLight{244, 254, 255};
constexpr Rgb kShotMid{150, 232, 246};
constexpr Rgb kShotDark{34, 130, 176};
constexpr Rgb kPearlLight{255, 253, 250};
constexpr Rgb kPearlMid{236, 226, 238};
constexpr Rgb kPearlDark{166, 154, 196};
constexpr Rgb kRepelBlue{64, 150, 250};
constexpr Rgb kRepelDeep{20, 70, 170};
constexpr Rgb kMagnetRed{226, 62, 58};
constexpr Rgb kMagnetDark{130, 24, 30};
constexpr Rgb kSteel{214, 224, 234};
constexpr Rgb kWood{160, 96, 44};
constexpr Rgb kWoodDark{96, 52, 22};
constexpr Rgb kNearWhite{244, 247, 250};
// The heart of a sparkle on gold and on the badges: warm, so the only white
// crosses on the field are her shots.
constexpr Rgb kSparkCore{255, 238, 160};

// ---------------------------------------------------------------------------
// Small drawing helpers

void Fill(cairo_t* cr, Rgb c, double alpha = 1.0) {
    SetColour(cr, c, alpha);
    cairo_fill(cr);
}

void FillKeep(cairo_t* cr, Rgb c) {
    SetColour(cr, c);
    cairo_fill_preserve(cr);
}

void Stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0) {
    SetColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void FillPattern(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

cairo_pattern_t* Linear(double x0, double y0, Rgb a, double x1, double y1, Rgb b) {
    return LinearGradient(x0, y0, x1, y1, {{0, a}, {1, b}});
}

// A ball lit from the upper left: `hi` at the lit spot, `mid` across, `lo`
// at the shadowed edge.
cairo_pattern_t* BallLight(double cx, double cy, double r, Rgb hi, Rgb mid, Rgb lo) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.4 * r, 0, cx, cy, r);
    AddStop(p, 0, hi);
    AddStop(p, 0.45, mid);
    AddStop(p, 1, lo);
    return p;
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    Ellipse(cr, cx, cy, r, r);
}

// A lit ball with a dark line round it (line width 0: no line).
void Ball(cairo_t* cr, double cx, double cy, double r, Rgb hi, Rgb mid, Rgb lo, Rgb line,
          double lineWidth) {
    cairo_new_path(cr);
    Circle(cr, cx, cy, r);
    FillWith(cr, BallLight(cx, cy, r, hi, mid, lo));
    if (lineWidth > 0)
        Stroke(cr, line, lineWidth);
    else
        cairo_new_path(cr);
}

// A star path with `n` points.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int n, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        const double a = turn - kPi / 2 + i * kPi / n;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A four-pointed twinkle: a soft coloured star with a bright core.
void Twinkle(cairo_t* cr, double cx, double cy, double size, Rgb glow, Rgb core, double turn = 0,
             double waist = 0.3) {
    if (size <= 0.2) return;
    cairo_new_path(cr);
    StarPath(cr, cx, cy, size, size * waist, 4, turn);
    Fill(cr, glow);
    cairo_new_path(cr);
    StarPath(cr, cx, cy, size * 0.62, size * waist * 0.55, 4, turn);
    Fill(cr, core);
}

// Strokes a chain of points as one thick line with a dark line round it.
void ThickLine(cairo_t* cr, const std::vector<std::array<double, 2>>& points, double width,
               Rgb colour, Rgb line, double lineWidth) {
    auto path = [&] {
        cairo_new_path(cr);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
                cairo_move_to(cr, points[i][0], points[i][1]);
            else
                cairo_line_to(cr, points[i][0], points[i][1]);
        }
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path();
    Stroke(cr, line, width + 2 * lineWidth);
    path();
    Stroke(cr, colour, width);
}

// A shot's trail: a tapering streak along a cubic curve from the tail to the
// head, its colour warming from `tail` to `head`, outlined.
void Streak(cairo_t* cr, std::array<double, 8> curve, double w0, double w1, Rgb tail, Rgb head,
            double lineWidth) {
    auto at = [&](double t) {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return std::array<double, 2>{a * curve[0] + b * curve[2] + c * curve[4] + d * curve[6],
                                     a * curve[1] + b * curve[3] + c * curve[5] + d * curve[7]};
    };
    const int steps = 14;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < steps; ++i) {
            const double t0 = double(i) / steps, t1 = double(i + 1) / steps;
            const auto p0 = at(t0), p1 = at(t1);
            const double w = w0 + (w1 - w0) * t1;
            cairo_new_path(cr);
            cairo_move_to(cr, p0[0], p0[1]);
            cairo_line_to(cr, p1[0], p1[1]);
            if (pass == 0)
                Stroke(cr, kOutline, w + 2 * lineWidth);
            else
                Stroke(cr, Mix(tail, head, t1), w);
        }
    }
}

// A glowing shot pearl.
// `px` is one pixel in the caller's units.
void ShotPearl(cairo_t* cr, double cx, double cy, double r, double lineWidth, double px = 1.0) {
    Ball(cr, cx, cy, r, kShotLight, kShotMid, kShotDark, kOutline, lineWidth);
    cairo_new_path(cr);
    Circle(cr, cx - r * 0.35, cy - r * 0.38, std::max(0.6 * px, r * 0.28));
    Fill(cr, kShotLight);
}

// ---------------------------------------------------------------------------
// The head-up display. The game lays it at screen (619, 515); its parts are
// placed by screen position, so everything here is in panel coordinates.

constexpr int kPanelLeft = 619, kPanelTop = 515;

struct Spot {
    int x, y;
};

constexpr Spot Local(int screenX, int screenY) {
    return {screenX - kPanelLeft, screenY - kPanelTop};
}

constexpr std::array<Spot, 5> kFirePips{Local(642, 556), Local(649, 553), Local(656, 550),
                                        Local(663, 547), Local(670, 544)};
constexpr std::array<Spot, 5> kSpeedPips{Local(736, 544), Local(743, 547), Local(750, 550),
                                         Local(757, 553), Local(764, 556)};
constexpr Spot kRepelAt = Local(623, 548);
constexpr Spot kAttractAt = Local(774, 547);
// The volley dots' window (rows from 538, columns 684..724, dots 5 × 6).
constexpr Box kVolleyWindow{Local(684, 538).x - 3, Local(684, 538).y - 3, 45 + 6, 27 + 6};
// The score: seven digits 16 × 19, 15 apart, from (654, 572).
constexpr Box kScoreWindow{Local(654, 572).x - 2, Local(654, 572).y - 2, 106 + 4, 21};

struct WeaponIcon {
    const char* cell;
    Spot at;               // where the game draws it
    double cx, cy, rx, ry; // the cradle under its art, icon coordinates
};
constexpr std::array<WeaponIcon, 4> kWeapons{{
    {"weapon single", Local(633, 520), 20, 12, 13, 6.5},
    {"weapon fan", Local(665, 515), 21, 14.5, 12, 6},
    {"weapon homing fan", Local(706, 515), 20, 14.5, 12, 6},
    {"weapon ring", Local(737, 520), 22, 15, 13, 6.5},
}};

// The pip and charge sockets, the volley and score windows: weapon icons
// keep off them (the game may lay them in any order).
std::vector<Box> HudKeepOut() {
    std::vector<Box> boxes;
    for (const Spot& s : kFirePips) boxes.push_back({s.x, s.y, 6, 12});
    for (const Spot& s : kSpeedPips) boxes.push_back({s.x, s.y, 6, 12});
    boxes.push_back({kRepelAt.x, kRepelAt.y, 17, 17});
    boxes.push_back({kAttractAt.x, kAttractAt.y, 14, 17});
    boxes.push_back(kVolleyWindow);
    boxes.push_back(kScoreWindow);
    return boxes;
}

void RoundedSocket(cairo_t* cr, double x, double y, double w, double h, double r) {
    auto shape = [&] {
        cairo_new_path(cr);
        RoundedRect(cr, x, y, w, h, r);
    };
    cairo_save(cr);
    cairo_translate(cr, 0, 0.8);
    shape();
    cairo_restore(cr);
    Fill(cr, kRecessLip);
    shape();
    FillPattern(cr, VerticalGradient(y, Mix(kRecess, kOutline, 0.6), y + h, kRecess));
    // A faint shine along the bottom inside edge.
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    cairo_new_path(cr);
    RoundedRect(cr, x + 1, y + h - 1.4, w - 2, 3, 1);
    Fill(cr, kRecessLip, 0.35);
    cairo_restore(cr);
}

void EllipseSocket(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    Ellipse(cr, cx, cy + 0.8, rx, ry);
    Fill(cr, kRecessLip);
    cairo_new_path(cr);
    Ellipse(cr, cx, cy, rx, ry);
    FillPattern(cr, VerticalGradient(cy - ry, Mix(kRecess, kOutline, 0.6), cy + ry, kRecess));
}

// A little scallop shell, hinge at (x, y), fanning toward `turn`.
void Scallop(cairo_t* cr, double x, double y, double size, double turn, Rgb colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, size, size);
    const double px = 1.0 / size;
    auto fan = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        const int lobes = 5;
        for (int i = 0; i <= lobes; ++i) {
            const double a = -kPi / 2 - 0.95 + i * 1.9 / lobes;
            const double x1 = std::cos(a), y1 = std::sin(a);
            if (i == 0)
                cairo_line_to(cr, x1, y1);
            else {
                const double am = a - 0.95 / lobes;
                cairo_curve_to(cr, 1.18 * std::cos(am - 0.08), 1.18 * std::sin(am - 0.08),
                               1.18 * std::cos(am + 0.08), 1.18 * std::sin(am + 0.08), x1, y1);
            }
        }
        cairo_close_path(cr);
    };
    fan();
    FillWith(cr, Linear(0, -1.1, Mix(colour, kNearWhite, 0.45), 0, 0, Mix(colour, kOutline, 0.2)));
    Stroke(cr, kOutline, 1.0 * px);
    // The ribs.
    for (int i = 1; i < 5; ++i) {
        const double a = -kPi / 2 - 0.95 + i * 1.9 / 5;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -0.1);
        cairo_line_to(cr, 0.92 * std::cos(a), 0.92 * std::sin(a));
        Stroke(cr, Mix(colour, kOutline, 0.5), 0.8 * px);
    }
    // The hinge.
    cairo_new_path(cr);
    RoundedRect(cr, -0.34, -0.14, 0.68, 0.3, 0.1);
    FillKeep(cr, Mix(colour, kOutline, 0.15));
    Stroke(cr, kOutline, 0.8 * px);
    cairo_restore(cr);
}

constexpr double kPanelW = 176, kPanelH = 78;

// The panel's silhouette, gold rim and glass, with a sheen, a cool glow in
// the lower corners and a few tiny bubbles caught in it.
void PanelGlass(cairo_t* cr) {
    const double w = kPanelW, h = kPanelH;
    cairo_new_path(cr);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 13);
    Fill(cr, kOutline);
    cairo_new_path(cr);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 12);
    FillPattern(cr, Linear(0, 0, palette::kGoldLight, 0, h, palette::kGoldDark));
    cairo_new_path(cr);
    RoundedRect(cr, 3.5, 3.5, w - 7, h - 7, 10);
    Fill(cr, kGoldLine);
    // The glass.
    cairo_new_path(cr);
    RoundedRect(cr, 4.2, 4.2, w - 8.4, h - 8.4, 9.5);
    FillWith(cr, VerticalGradient(4, kGlassTop, h - 4, kGlassBottom));
    cairo_save(cr);
    cairo_clip(cr);
    // A sheen across the upper glass, and a cool glow in the lower corners,
    // so it reads as glass over the water.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, w, 4);
    cairo_line_to(cr, w, 14);
    cairo_curve_to(cr, w * 0.66, 22, w * 0.33, 10, 0, 20);
    cairo_close_path(cr);
    Fill(cr, Rgb{150, 220, 230}, 0.10);
    cairo_new_path(cr);
    Ellipse(cr, 4, h, 40, 22);
    Fill(cr, Rgb{60, 170, 190}, 0.12);
    cairo_new_path(cr);
    Ellipse(cr, w - 4, h, 40, 22);
    Fill(cr, Rgb{60, 170, 190}, 0.12);
    // A few tiny bubbles caught in the glass.
    ArtRandom rnd(515);
    for (int i = 0; i < 9; ++i) {
        const double bx = rnd.Range(8, w - 8), by = rnd.Range(8, h - 8), br = rnd.Range(0.8, 1.6);
        cairo_new_path(cr);
        Circle(cr, bx, by, br);
        Stroke(cr, Rgb{150, 220, 230}, 0.6, 0.22);
    }
    cairo_restore(cr);
    // The glass's lit top edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 5.2);
    cairo_line_to(cr, w - 14, 5.2);
    Stroke(cr, Rgb{120, 190, 205}, 1.0, 0.7);
}

// The weapon cradles along the top: shallow dishes the icons rest in.
void PanelCradles(cairo_t* cr) {
    for (const WeaponIcon& wpn : kWeapons) {
        const double cx = wpn.at.x + wpn.cx, cy = wpn.at.y + wpn.cy;
        cairo_new_path(cr);
        Ellipse(cr, cx, cy + 0.7, wpn.rx + 0.6, wpn.ry + 0.4);
        Fill(cr, Rgb{84, 150, 160}, 0.55);
        cairo_new_path(cr);
        Ellipse(cr, cx, cy, wpn.rx, wpn.ry);
        FillPattern(cr,
                    VerticalGradient(cy - wpn.ry, Rgb{10, 36, 58}, cy + wpn.ry, Rgb{22, 70, 92}));
        cairo_new_path(cr);
        Ellipse(cr, cx, cy, wpn.rx - 3, wpn.ry - 2.2);
        Stroke(cr, Rgb{60, 120, 136}, 0.8, 0.45);
    }
}

// The gauges: a plate under each row of pip sockets.
void PanelGauges(cairo_t* cr) {
    auto gauge = [&](const std::array<Spot, 5>& pips) {
        cairo_new_path(cr);
        const Spot a = pips.front(), b = pips.back();
        cairo_move_to(cr, a.x - 2, a.y + 14);
        cairo_line_to(cr, a.x - 2, a.y - 2);
        cairo_line_to(cr, b.x + 8, b.y - 2);
        cairo_line_to(cr, b.x + 8, b.y + 14);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, Rgb{10, 34, 58});
        cairo_fill_preserve(cr);
        Stroke(cr, Mix(palette::kGoldDark, kGlassBottom, 0.35), 1.0);
    };
    gauge(kFirePips);
    gauge(kSpeedPips);
    for (const auto* row : {&kFirePips, &kSpeedPips})
        for (const Spot& s : *row) RoundedSocket(cr, s.x + 0.5, s.y + 0.5, 5, 11, 2);
}

// What each gauge measures: a stopwatch over the firing rate's, a shot
// with speed lines over the shot speed's.
void PanelGaugeSymbols(cairo_t* cr) {
    const Rgb ink = palette::kGoldLight;
    const double sx = kFirePips.front().x + 4.5, sy = kFirePips.front().y - 7;
    cairo_new_path(cr);
    Circle(cr, sx, sy + 0.5, 3.6);
    FillKeep(cr, Rgb{10, 34, 58});
    Stroke(cr, ink, 1.1);
    cairo_new_path(cr);
    cairo_rectangle(cr, sx - 1, sy - 5, 2, 1.6);
    Fill(cr, ink);
    cairo_new_path(cr);
    cairo_move_to(cr, sx, sy + 0.5);
    cairo_line_to(cr, sx, sy - 1.8);
    cairo_move_to(cr, sx, sy + 0.5);
    cairo_line_to(cr, sx + 1.6, sy + 1.2);
    Stroke(cr, ink, 0.9);
    const double vx = kSpeedPips.back().x + 2, vy = kSpeedPips.back().y - 7;
    cairo_new_path(cr);
    Circle(cr, vx + 2.2, vy + 0.5, 2.2);
    Fill(cr, ink);
    cairo_new_path(cr);
    for (double dy : {-1.6, 0.5, 2.6}) {
        cairo_move_to(cr, vx - 5.5 + std::abs(dy) * 0.6, vy + dy);
        cairo_line_to(cr, vx - 0.8, vy + dy);
    }
    Stroke(cr, ink, 0.9);
}

// The charge sockets, the volley window and the score window, framed in
// gold.
void PanelSocketsAndWindows(cairo_t* cr) {
    EllipseSocket(cr, kRepelAt.x + 8.5, kRepelAt.y + 8.5, 7.6, 7.6);
    EllipseSocket(cr, kAttractAt.x + 7, kAttractAt.y + 8.5, 6.4, 7.6);

    // The volley window, and the score window, framed in gold.
    auto frameWindow = [&](Box b, double r) {
        cairo_new_path(cr);
        RoundedRect(cr, b.x - 1, b.y - 1, b.w + 2, b.h + 2, r + 1);
        Fill(cr, Mix(palette::kGoldDark, kGlassBottom, 0.25));
        RoundedSocket(cr, b.x, b.y, b.w, b.h, r);
    };
    frameWindow(kVolleyWindow, 5);
    {
        const Box s = kScoreWindow;
        cairo_new_path(cr);
        RoundedRect(cr, s.x - 2, s.y - 2, s.w + 4, s.h + 6, 5);
        FillPattern(cr, Linear(0, s.y - 2, palette::kGoldLight, 0, s.Bottom(), palette::kGoldDark));
        cairo_new_path(cr);
        RoundedRect(cr, s.x - 0.6, s.y - 0.6, s.w + 1.2, s.h + 5, 4);
        Fill(cr, kGoldLine);
        cairo_new_path(cr);
        RoundedRect(cr, s.x, s.y, s.w, s.h + 4, 3.5);
        FillPattern(cr, VerticalGradient(s.y, Rgb{2, 8, 20}, s.Bottom(), Rgb{8, 24, 44}));
        cairo_new_path(cr);
        cairo_move_to(cr, s.x + 4, s.y + 1.2);
        cairo_line_to(cr, s.Right() - 4, s.y + 1.2);
        Stroke(cr, Rgb{0, 0, 8}, 1.4, 0.7);
    }
}

// Corner ornaments: scallops at the lower corners, pearls set in the rim
// at the upper corners.
void PanelOrnaments(cairo_t* cr) {
    const double w = kPanelW;
    Scallop(cr, 13.5, 74, 10.5, -0.5, palette::kShell);
    Scallop(cr, w - 13.5, 74, 10.5, 0.5, palette::kShell);
    for (double x : {7.5, w - 7.5}) {
        Ball(cr, x, 7.5, 3.6, kPearlLight, kPearlMid, kPearlDark, kOutline, 1.0);
    }
}

void DrawPanel(cairo_t* cr) {
    PanelGlass(cr);
    PanelCradles(cr);
    PanelGauges(cr);
    PanelGaugeSymbols(cr);
    PanelSocketsAndWindows(cr);
    PanelOrnaments(cr);
}

// The repel charge: a blue burst, four points thrusting out of a bright core.
void RepelIcon(cairo_t* cr, double cx, double cy, double r, double px) {
    cairo_new_path(cr);
    Circle(cr, cx, cy, r);
    FillWith(cr, BallLight(cx, cy, r, Rgb{170, 220, 255}, kRepelBlue, kRepelDeep));
    Stroke(cr, kOutline, px);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2;
        const double c = std::cos(a), s = std::sin(a);
        const double tip = r * 1.0, base = r * 0.42, half = r * 0.3;
        cairo_move_to(cr, cx + c * tip, cy + s * tip);
        cairo_line_to(cr, cx + c * base - s * half, cy + s * base + c * half);
        cairo_line_to(cr, cx + c * base + s * half, cy + s * base - c * half);
        cairo_close_path(cr);
    }
    Circle(cr, cx, cy, r * 0.26);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillKeep(cr, kNearWhite);
    Stroke(cr, kRepelDeep, 0.6 * px);
}

// The attract charge: a horseshoe magnet, poles down.
void MagnetIcon(cairo_t* cr, double cx, double cy, double w, double h, double px) {
    const double r = w * 0.5 - w * 0.15, thick = w * 0.3;
    const double top = cy - h * 0.5 + thick * 0.5 + r, bottom = cy + h * 0.5 - thick * 0.15;
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r, bottom);
        cairo_line_to(cr, cx - r, top);
        cairo_arc(cr, cx, top, r, kPi, 2 * kPi);
        cairo_line_to(cr, cx + r, bottom);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    body();
    Stroke(cr, kOutline, thick + 2 * px);
    body();
    Stroke(cr, kMagnetDark, thick);
    body();
    cairo_save(cr);
    cairo_translate(cr, -thick * 0.12, -thick * 0.12);
    body();
    cairo_restore(cr);
    Stroke(cr, kMagnetRed, thick * 0.6);
    // Steel pole tips.
    const double tip = std::max(thick * 0.8, 2.5 * px);
    for (double sx : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, cx + sx * r - thick / 2, bottom - tip, thick, tip);
        FillKeep(cr, kSteel);
        Stroke(cr, kOutline, 0.8 * px);
    }
    // A highlight along the arch.
    cairo_new_path(cr);
    cairo_arc(cr, cx, top, r, kPi * 1.15, kPi * 1.45);
    Stroke(cr, Rgb{255, 190, 180}, std::max(0.8 * px, thick * 0.18));
}

// The charges are copied with no key: the panel's own pixels with the icon
// laid into the socket.
void DrawChargeIcons(Sheet& b, Box panel) {
    const Box repel = Cell("repel charge"), attract = Cell("attract charge");
    b.CopyFrom(b, {panel.x + kRepelAt.x, panel.y + kRepelAt.y, repel.w, repel.h}, repel.x, repel.y);
    b.CopyFrom(b, {panel.x + kAttractAt.x, panel.y + kAttractAt.y, attract.w, attract.h}, attract.x,
               attract.y);
    b.Paint(repel, [](cairo_t* cr) { RepelIcon(cr, 8.5, 8.5, 6.9, 1.0); });
    b.Paint(attract, [](cairo_t* cr) {
        cairo_new_path(cr);
        Ellipse(cr, 7, 8.5, 6.0, 7.2);
        Fill(cr, Rgb{26, 66, 96});
        MagnetIcon(cr, 7, 8.6, 11, 12.5, 1.0);
    });
}

// A lit pip, an amber bar that fills its socket, and a volley dot, one
// small shot pearl.
void DrawPipAndDot(Sheet& b) {
    const SpriteStyle inSocket{kRecess, 0.5};
    b.Sprite(
        Cell("pip"),
        [](cairo_t* cr) {
            cairo_new_path(cr);
            RoundedRect(cr, 1.2, 1.2, 3.6, 9.8, 1.6);
            FillPattern(cr, Linear(0, 1, Rgb{255, 250, 200}, 0, 11, Rgb{250, 170, 40}));
            cairo_new_path(cr);
            cairo_rectangle(cr, 1.8, 2.0, 1.2, 5.5);
            Fill(cr, Rgb{255, 255, 236}, 0.8);
        },
        inSocket);
    b.Sprite(
        Cell("volley dot"),
        [](cairo_t* cr) {
            cairo_new_path(cr);
            Ellipse(cr, 2.5, 3, 2.45, 2.9);
            FillPattern(cr, BallLight(2.5, 3, 2.9, kShotLight, kShotMid, kShotDark));
            cairo_new_path(cr);
            cairo_rectangle(cr, 1, 1.2, 1.3, 1.3);
            Fill(cr, kShotLight);
        },
        inSocket);
}

// One shot streaking right.
void WeaponSingleArt(cairo_t* cr) {
    Streak(cr, {3, 16, 10, 15, 18, 13, 28, 11.5}, 1.0, 7.0, kShotDark, kShotMid, 1.0);
    ShotPearl(cr, 29, 11.5, 6.2, 1.2);
}

// Three in a fan.
void WeaponFanArt(cairo_t* cr) {
    for (int i = -1; i <= 1; ++i) {
        const double a = i * 0.3, d = 27;
        const double x1 = 5 + d * std::cos(a), y1 = 11.5 + d * std::sin(a);
        Streak(cr,
               {4, 11.5, 4 + d * 0.3 * std::cos(a), 11.5 + d * 0.3 * std::sin(a),
                4 + d * 0.7 * std::cos(a), 11.5 + d * 0.7 * std::sin(a), x1, y1},
               0.8, 4.4, kShotDark, kShotMid, 0.9);
    }
    for (int i = -1; i <= 1; ++i) {
        const double a = i * 0.3, d = 27;
        ShotPearl(cr, 5 + d * std::cos(a), 11.5 + d * std::sin(a), 3.4, 1.0);
    }
}

// Three that weave after their mark.
void WeaponHomingArt(cairo_t* cr) {
    const Rgb tail{120, 70, 160}, head{236, 180, 250};
    Streak(cr, {3, 11.5, 12, 17, 19, 1, 30, 4}, 0.8, 3.8, tail, head, 0.9);
    Streak(cr, {3, 11.5, 12, 6, 22, 17, 34, 11.5}, 0.8, 3.8, tail, head, 0.9);
    Streak(cr, {3, 11.5, 12, 6, 19, 22, 30, 19}, 0.8, 3.8, tail, head, 0.9);
    const double px[3] = {30, 34, 30}, py[3] = {4, 11.5, 19};
    for (int i = 0; i < 3; ++i)
        Ball(cr, px[i], py[i], 3.4, Rgb{255, 240, 255}, Rgb{232, 170, 248}, Rgb{150, 80, 190},
             kOutline, 1.0);
}

// A ring of shots around a bright core, kept low enough in its cell that
// its top pearls stay under the panel's rim.
void WeaponRingArt(cairo_t* cr) {
    const double cx = 22, cy = kWeapons[3].cy, rx = 13.5, ry = 8.4;
    cairo_new_path(cr);
    Ellipse(cr, cx, cy, rx, ry);
    Stroke(cr, kOutline, 3.0);
    cairo_new_path(cr);
    Ellipse(cr, cx, cy, rx, ry);
    Stroke(cr, kShotDark, 1.4);
    Ball(cr, cx, cy, 4.0, palette::kGoldLight, palette::kGold, palette::kGoldDark, kOutline, 1.0);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + kPi / 8;
        ShotPearl(cr, cx + rx * std::cos(a), cy + ry * std::sin(a), 2.9, 1.0);
    }
}

// The weapon icons, each sized to its cradle; none reaches a socket or a
// window, whatever order the game lays them in, and none rises over the
// panel's rim.
void DrawWeaponIcons(Sheet& b) {
    const std::vector<Box> keepOut = HudKeepOut();
    const SpriteStyle onGlass{kGlassEdge, 0.5};
    for (std::size_t k = 0; k < kWeapons.size(); ++k) {
        const WeaponIcon& wpn = kWeapons[k];
        b.Sprite(
            Cell(wpn.cell),
            [&, k](cairo_t* cr) {
                // The two drawn at the panel's top edge sit lower and
                // smaller, so nothing rises over the rim.
                if (k == 1 || k == 2) {
                    cairo_translate(cr, 8, 16);
                    cairo_scale(cr, 0.66, 0.66);
                    cairo_translate(cr, -4, -11.5);
                }
                switch (k) {
                case 0:
                    WeaponSingleArt(cr);
                    break;
                case 1:
                    WeaponFanArt(cr);
                    break;
                case 2:
                    WeaponHomingArt(cr);
                    break;
                default:
                    WeaponRingArt(cr);
                    break;
                }
                // Clear anything that strays onto a socket or window.
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                for (const Box& o : keepOut) {
                    cairo_rectangle(cr, o.x - wpn.at.x - 1, o.y - wpn.at.y - 1, o.w + 2, o.h + 2);
                }
                cairo_fill(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            },
            onGlass);
    }
}

void DrawHud(Sheet& b) {
    const Box panel = Cell("hud panel");
    b.Sprite(panel, DrawPanel);
    DrawChargeIcons(b, panel);
    DrawPipAndDot(b);
    DrawWeaponIcons(b);
}

// ---------------------------------------------------------------------------
// The mode badge and its timer bar (drawn at (15, 15); the bar runs from
// x 57 to 75 + t, its right end cut from the strips' right end).

constexpr double kTubeTop = 8, kTubeBottom = 27;

void DrawModeBar(cairo_t* cr, int strip, double width) {
    const double h = kTubeBottom - kTubeTop, r = h / 2, right = width - 1.5;
    auto tube = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, -4, kTubeTop + inset);
        cairo_line_to(cr, right - r, kTubeTop + inset);
        cairo_arc(cr, right - r, kTubeTop + r, r - inset, -kPi / 2, kPi / 2);
        cairo_line_to(cr, -4, kTubeBottom - inset);
        cairo_close_path(cr);
    };
    tube(-0.5);
    Fill(cr, kOutline);
    tube(0.6);
    FillPattern(cr, Linear(0, kTubeTop, palette::kGoldLight, 0, kTubeBottom, palette::kGoldDark));
    tube(2.2);
    Fill(cr, kGoldLine);
    tube(2.8);
    cairo_pattern_t* liquid = cairo_pattern_create_linear(0, kTubeTop, 0, kTubeBottom);
    AddStop(liquid, 0.0, {150, 244, 232});
    AddStop(liquid, 0.45, {36, 190, 196});
    AddStop(liquid, 1.0, {12, 96, 132});
    FillWith(cr, liquid);
    cairo_save(cr);
    cairo_clip(cr);
    // The three strips are one bar a third of a beat apart: bright bands
    // drift left and bubbles climb as the game cycles them.
    const double phase = double((3 - strip) % 3) / 3.0;
    const double band = 36;
    for (double x = right + 10 - phase * band; x > -band; x -= band) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, kTubeTop);
        cairo_line_to(cr, x + 7, kTubeTop);
        cairo_line_to(cr, x - 1, kTubeBottom);
        cairo_line_to(cr, x - 8, kTubeBottom);
        cairo_close_path(cr);
        Fill(cr, Rgb{200, 255, 246}, 0.22);
    }
    ArtRandom rnd(4242);
    const int bubbles = 26;
    for (int i = 0; i < bubbles; ++i) {
        const double bx = 2 + (i + rnd.Range(0.1, 0.9)) * (right - 8) / bubbles;
        const double start = rnd.Unit();
        const double size = rnd.Range(0.9, 2.1);
        const double rise = std::fmod(start + phase, 1.0);
        const double by = kTubeBottom - 4 - rise * (h - 7);
        cairo_new_path(cr);
        Circle(cr, bx + std::sin((rise + start) * 2 * kPi) * 0.8, by, size * (0.7 + 0.4 * rise));
        SetColour(cr, Rgb{225, 255, 250}, 0.75);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The gloss along the top.
    cairo_new_path(cr);
    cairo_move_to(cr, -4, kTubeTop + 5);
    cairo_line_to(cr, right - r, kTubeTop + 5);
    cairo_arc(cr, right - r, kTubeTop + r, r - 5, -kPi / 2, -0.2);
    Stroke(cr, Rgb{236, 255, 252}, 1.6, 0.7);
}

void DrawModeBadge(cairo_t* cr) {
    const double cx = 20.5, cy = 20.5, r = 19.4;
    // The collar that holds the bar's left end.
    cairo_new_path(cr);
    RoundedRect(cr, 30, kTubeTop - 3, 23, kTubeBottom - kTubeTop + 6, 4);
    FillWith(cr,
             Linear(0, kTubeTop - 3, palette::kGoldLight, 0, kTubeBottom + 3, palette::kGoldDark));
    Stroke(cr, kOutline, 1.2);
    for (double x : {41.0, 48.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, kTubeTop - 2);
        cairo_line_to(cr, x, kTubeBottom + 2);
        Stroke(cr, kGoldLine, 1.0);
    }
    for (double y : {kTubeTop - 0.3, kTubeBottom + 0.3}) {
        cairo_new_path(cr);
        Circle(cr, 50.5, y, 1.2);
        Fill(cr, palette::kGoldLight);
    }
    // The medallion: a scalloped gold rim round a glass face.
    cairo_new_path(cr);
    const int lobes = 16;
    for (int i = 0; i <= 4 * lobes; ++i) {
        const double a = i * 2 * kPi / (4 * lobes);
        const double rr = r - 1.2 + 1.2 * std::cos(a * lobes);
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    FillWith(cr, Linear(cx - r, cy - r, palette::kGoldLight, cx + r, cy + r, palette::kGoldDark));
    Stroke(cr, kOutline, 1.3);
    cairo_new_path(cr);
    Circle(cr, cx, cy, r - 4.6);
    FillWith(cr, BallLight(cx, cy, r - 4.6, Rgb{60, 140, 160}, kGlassTop, kGlassBottom));
    Stroke(cr, kGoldLine, 1.2);
    // The hourglass: gold caps, glass bulbs, sand running down.
    const double top = cy - 10, bottom = cy + 10, half = 6.2;
    auto bulbs = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - half, top + 2);
        cairo_curve_to(cr, cx - half, cy - 4, cx - 1.2, cy - 1.5, cx - 1.0, cy);
        cairo_curve_to(cr, cx - 1.2, cy + 1.5, cx - half, cy + 4, cx - half, bottom - 2);
        cairo_line_to(cr, cx + half, bottom - 2);
        cairo_curve_to(cr, cx + half, cy + 4, cx + 1.2, cy + 1.5, cx + 1.0, cy);
        cairo_curve_to(cr, cx + 1.2, cy - 1.5, cx + half, cy - 4, cx + half, top + 2);
        cairo_close_path(cr);
    };
    bulbs();
    FillKeep(cr, Rgb{200, 238, 246});
    cairo_save(cr);
    cairo_clip(cr);
    // Sand: a little left on top, a heap below, a thread between.
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - half, cy - 4.5, 2 * half, 5);
    Fill(cr, palette::kGold);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half, bottom - 2);
    cairo_curve_to(cr, cx - 3, cy + 3.5, cx + 3, cy + 3.5, cx + half, bottom - 2);
    cairo_close_path(cr);
    Fill(cr, palette::kGold);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 0.5, cy - 1, 1.0, 8);
    Fill(cr, palette::kGold);
    cairo_restore(cr);
    bulbs();
    Stroke(cr, kOutline, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half + 1.6, top + 3.5);
    cairo_curve_to(cr, cx - half + 1.6, cy - 4, cx - 2.5, cy - 2, cx - 2.2, cy - 1.2);
    Stroke(cr, kNearWhite, 0.9, 0.9);
    for (double y : {top, bottom}) {
        cairo_new_path(cr);
        RoundedRect(cr, cx - half - 2, y - 1.7, 2 * half + 4, 3.4, 1.2);
        FillWith(cr, Linear(0, y - 1.7, palette::kGoldLight, 0, y + 1.7, palette::kGoldDark));
        Stroke(cr, kOutline, 1.0);
    }
    Twinkle(cr, cx - 10.5, cy - 10.5, 3.6, palette::kGoldLight, kSparkCore);
}

// ---------------------------------------------------------------------------
// Coins

// A coin's blank: a dark edge and a disc of gold lit from the upper left.
void CoinBlank(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    Circle(cr, cx, cy, r);
    Fill(cr, Rgb{92, 50, 8});
    cairo_new_path(cr);
    Circle(cr, cx, cy, r - 1.0);
    FillPattern(cr,
                Linear(cx - r, cy - r, palette::kGoldLight, cx + r, cy + r, palette::kGoldDark));
}

// A gold coin of radius r about (cx, cy) with a star struck on its face.
// `glint` 0..2 moves a light sweep across it.
void Coin(cairo_t* cr, double cx, double cy, double r, int glint) {
    const double rim = std::max(2.2, r * 0.2);
    CoinBlank(cr, cx, cy, r);
    // Beads round the rim, each with its own shadow.
    const int beads = int(std::round(r * 1.1)) * 2;
    for (int i = 0; i < beads; ++i) {
        const double a = i * 2 * kPi / beads;
        const double br = r - 1.0 - rim * 0.48, dot = std::max(0.6, rim * 0.24);
        const double bx = cx + br * std::cos(a), by = cy + br * std::sin(a);
        cairo_new_path(cr);
        Circle(cr, bx + 0.35, by + 0.35, dot);
        Fill(cr, Rgb{170, 96, 12}, 0.8);
        cairo_new_path(cr);
        Circle(cr, bx, by, dot);
        const double lit = 0.5 + 0.5 * std::cos(a + 3 * kPi / 4);
        Fill(cr, Mix(Rgb{246, 190, 70}, Rgb{255, 250, 210}, lit));
    }
    // The face, a step down from the rim.
    const double face = r - rim;
    cairo_new_path(cr);
    Circle(cr, cx, cy, face + 0.6);
    Fill(cr, Rgb{168, 100, 14});
    cairo_new_path(cr);
    Circle(cr, cx, cy, face);
    FillPattern(
        cr, BallLight(cx, cy, face * 1.15, Rgb{255, 236, 150}, palette::kGold, Rgb{226, 156, 34}));
    // A struck star: its shadow, then its lit face and a fine edge.
    cairo_new_path(cr);
    StarPath(cr, cx + 0.7, cy + 0.7, face * 0.72, face * 0.32, 5, 0);
    Fill(cr, Rgb{170, 96, 12});
    cairo_new_path(cr);
    StarPath(cr, cx, cy, face * 0.72, face * 0.32, 5, 0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    FillWith(
        cr, Linear(cx - face, cy - face, Rgb{255, 250, 200}, cx + face, cy + face, palette::kGold));
    Stroke(cr, Rgb{200, 128, 20}, 0.7);
    // The glint: a slanted band of light sweeping from upper left to lower
    // right.
    cairo_save(cr);
    cairo_new_path(cr);
    Circle(cr, cx, cy, r - 1.0);
    cairo_clip(cr);
    const double along = (glint - 1) * r * 0.75;
    const double bandW = std::max(2.5, r * 0.28);
    cairo_translate(cr, cx + along * 0.7071, cy + along * 0.7071);
    cairo_rotate(cr, -kPi / 4);
    cairo_new_path(cr);
    cairo_rectangle(cr, -r * 1.5, -bandW / 2, r * 3, bandW);
    Fill(cr, Rgb{255, 252, 228}, 0.65);
    cairo_new_path(cr);
    cairo_rectangle(cr, -r * 1.5, bandW / 2 + 1.0, r * 3, bandW * 0.35);
    Fill(cr, Rgb{255, 252, 228}, 0.4);
    cairo_restore(cr);
    // A sparkle where the sweep meets the rim.
    const double sa = -3 * kPi / 4 + glint * kPi / 2.2;
    const double sr = r - rim * 0.5;
    Twinkle(cr, cx + sr * std::cos(sa), cy + sr * std::sin(sa), std::max(3.0, r * 0.33),
            palette::kGold, kSparkCore);
}

// The big plain coin, which is also the name-entry bubble: its middle stays
// one flat shade of gold for the letter set on it, and all its finish is in
// a broad double rim: a raised outer band, a groove with a ring of embossed
// dots, and a lower inner band. `glint` 0..2 carries a shine and a sparkle
// round the rim.
void LetterCoin(cairo_t* cr, double cx, double cy, double r, int glint) {
    const double face = 13.2;
    // The outer band, lit from the upper left.
    CoinBlank(cr, cx, cy, r);
    // The groove between the bands, and the dots struck in it.
    const double grooveR = (r - 1.0 + face + 1.2) / 2;
    cairo_new_path(cr);
    Circle(cr, cx, cy, grooveR + 1.1);
    Circle(cr, cx, cy, grooveR - 1.1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Fill(cr, Rgb{150, 86, 10});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const int dots = 20;
    for (int i = 0; i < dots; ++i) {
        const double a = i * 2 * kPi / dots;
        const double bx = cx + grooveR * std::cos(a), by = cy + grooveR * std::sin(a);
        cairo_new_path(cr);
        Circle(cr, bx + 0.4, by + 0.4, 0.95);
        Fill(cr, Rgb{100, 52, 6});
        cairo_new_path(cr);
        Circle(cr, bx - 0.15, by - 0.15, 0.9);
        const double lit = 0.5 + 0.5 * std::cos(a + 3 * kPi / 4);
        Fill(cr, Mix(Rgb{250, 200, 80}, Rgb{255, 250, 214}, lit));
    }
    // The inner band, stepping down to the face.
    cairo_new_path(cr);
    Circle(cr, cx, cy, face + 1.2);
    FillPattern(cr, Linear(cx - face, cy - face, Rgb{255, 236, 150}, cx + face, cy + face,
                           Rgb{206, 136, 26}));
    cairo_new_path(cr);
    Circle(cr, cx, cy, face + 0.2);
    Fill(cr, Rgb{160, 96, 14});
    // The face: one flat, warm gold.
    cairo_new_path(cr);
    Circle(cr, cx, cy, face - 0.4);
    Fill(cr, Rgb{250, 204, 84});
    // The shine: a bright arc on the outer band that travels round it.
    const double at = -3 * kPi / 4 + glint * 2 * kPi / 3;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 2.0, at - 0.5, at + 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Stroke(cr, Rgb{255, 252, 226}, 2.0);
    // And a sparkle at its heart.
    Twinkle(cr, cx + (r - 2.0) * std::cos(at), cy + (r - 2.0) * std::sin(at), 5.8,
            Rgb{255, 236, 150}, Rgb{255, 255, 228});
}

void DrawCoins(Sheet& b) {
    const double radius[5] = {9, 11, 13, 16, 18};
    const CellGroup& coins = Group("coin");
    const SpriteStyle style{Rgb{40, 26, 14}, 0.5};
    for (int size = 0; size < coins.cols; ++size)
        for (int frame = 0; frame < coins.rows; ++frame)
            b.Sprite(
                coins.CellAt(size, frame),
                [&](cairo_t* cr) {
                    // Column 3 doubles as the name-entry bubble: a plain face.
                    if (size == 3)
                        LetterCoin(cr, 22, 22.5, 17.5, frame);
                    else
                        Coin(cr, 22, 22.5, radius[size], frame);
                },
                style);
}

// The diver's prize as it lies in the field: an old clay jar on its side,
// half sunk in a little mound of sand it carries with it, its mouth dark
// and a bubble now and then rising from it. Nothing about it is round,
// golden or framed, so it never reads as a coin or a badge to be caught:
// it is part of the sea floor, and the diver digs it up. Terracotta and
// sand are colours no catchable thing wears.

namespace jar {
inline constexpr Rgb kJarLine{58, 30, 20};
inline constexpr Rgb kClayLight{226, 140, 92};
inline constexpr Rgb kClay{178, 92, 58};
inline constexpr Rgb kClayDark{112, 52, 36};
inline constexpr Rgb kSandLight{232, 210, 156};
inline constexpr Rgb kSand{196, 168, 116};
inline constexpr Rgb kSandDark{132, 108, 78};
} // namespace jar

// The mound: a low heap wider than the jar, its crest at `top`.
void SandMound(cairo_t* cr, double top, double bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.2, bottom);
    cairo_curve_to(cr, 1.5, bottom - 3.5, 4.5, top + 1.2, 9.0, top);
    cairo_curve_to(cr, 13.5, top - 0.6, 17.5, bottom - 4.0, 19.8, bottom);
    cairo_close_path(cr);
}

// The jar itself, lying along x with its neck to the right, about 17 units
// long; line widths are `w` times their size on the field's sprite, and
// `shine` is where the wet light on its belly starts.
void JarBody(cairo_t* cr, double w, double shine) {
    using namespace jar;
    const auto handle = [&](double side) {
        cairo_new_path(cr);
        cairo_move_to(cr, 2.6, side * 3.2);
        cairo_curve_to(cr, 4.2, side * 4.6, 6.2, side * 3.6, 6.2, side * 1.4);
        Stroke(cr, kJarLine, 2.4 * w);
        cairo_new_path(cr);
        cairo_move_to(cr, 2.6, side * 3.2);
        cairo_curve_to(cr, 4.2, side * 4.6, 6.2, side * 3.6, 6.2, side * 1.4);
        Stroke(cr, kClay, 0.9 * w);
    };
    handle(-1);
    handle(1);
    cairo_new_path(cr);
    cairo_move_to(cr, -8.6, 0);
    cairo_curve_to(cr, -7.6, -2.8, -5.0, -4.6, -1.6, -4.6);
    cairo_curve_to(cr, 1.0, -4.6, 2.6, -3.4, 3.6, -1.8);
    cairo_line_to(cr, 6.8, -1.4);
    cairo_line_to(cr, 7.4, -2.3);
    cairo_line_to(cr, 8.4, -2.3);
    cairo_line_to(cr, 8.4, 2.3);
    cairo_line_to(cr, 7.4, 2.3);
    cairo_line_to(cr, 6.8, 1.4);
    cairo_line_to(cr, 3.6, 1.8);
    cairo_curve_to(cr, 2.6, 3.4, 1.0, 4.6, -1.6, 4.6);
    cairo_curve_to(cr, -5.0, 4.6, -7.6, 2.8, -8.6, 0);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, -4.6, kClayLight, 0, 4.6, kClayDark));
    Stroke(cr, kJarLine, 1.0 * w);
    // A painted band round the shoulder, the old jar's one ornament.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.6, -4.4);
    cairo_curve_to(cr, 1.4, -1.6, 1.4, 1.6, 0.6, 4.4);
    Stroke(cr, kClayDark, 1.0 * w);
    // The dark mouth.
    cairo_new_path(cr);
    Ellipse(cr, 8.4, 0, 0.7, 1.6);
    Fill(cr, Rgb{34, 16, 14});
    // The wet shine along the belly creeps as the light plays.
    cairo_new_path(cr);
    cairo_move_to(cr, shine, -2.8);
    cairo_curve_to(cr, shine + 1.4, -3.6, shine + 3.2, -3.6, shine + 4.6, -3.0);
    Stroke(cr, Rgb{250, 204, 164}, 0.9 * w);
}

void DrawJar(cairo_t* cr, int frame) {
    using namespace jar;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double moundTop = 21.6, moundBottom = 31.5;
    // The jar, leaning with its neck up to the right and its foot and the
    // lower half of its belly in the sand: a fat belly, a shoulder, a
    // narrow neck with a handle each side and a flared lip.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 20, moundBottom - 2.5); // what is under the sand stays hidden
    cairo_clip(cr);
    cairo_translate(cr, 8.2, 22.4);
    cairo_rotate(cr, -0.9);
    cairo_scale(cr, 1.28, 1.28);
    const double shine[4] = {-6.0, -5.2, -4.4, -5.2};
    JarBody(cr, 1.0, shine[frame]);
    cairo_restore(cr);
    // The sand it lies in, covering its lower half, with a darker lee and a
    // few grains.
    SandMound(cr, moundTop, moundBottom);
    FillWith(cr, Linear(0, moundTop, kSandLight, 0, moundBottom, kSandDark));
    SandMound(cr, moundTop, moundBottom);
    Stroke(cr, Rgb{104, 84, 62}, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 3.0, 28.6);
    cairo_curve_to(cr, 6.0, 27.4, 11.0, 27.2, 15.6, 28.4);
    Stroke(cr, kSand, 0.9);
    const double grains[5][2] = {
        {4.0, 30.2}, {7.6, 29.6}, {12.2, 30.4}, {15.2, 29.8}, {10.0, 26.4}};
    for (const auto& g : grains) {
        cairo_new_path(cr);
        Circle(cr, g[0], g[1], 0.6);
        Fill(cr, kSandDark);
    }
    // A bubble rising out of the mouth, a new one every cycle.
    const double by[4] = {10.2, 7.2, 4.2, 1.6}, br[4] = {0.9, 1.1, 1.3, 1.4};
    const double bx[4] = {16.0, 16.6, 16.0, 16.5};
    cairo_new_path(cr);
    Circle(cr, bx[frame], by[frame], br[frame]);
    FillWith(cr, BallLight(bx[frame] - 0.4, by[frame] - 0.4, br[frame], Rgb{236, 250, 255},
                           Rgb{150, 200, 226}, Rgb{90, 140, 180}));
}

void DrawTreasure(Sheet& b) {
    const CellGroup& g = Group("treasure");
    const SpriteStyle style{Rgb{40, 52, 70}, 0.5};
    for (int frame = 0; frame < g.rows; ++frame)
        b.Sprite(
            g.CellAt(0, frame), [&](cairo_t* cr) { DrawJar(cr, frame); }, style);
}

// ---------------------------------------------------------------------------
// Pick-ups: a round badge, green for help and red for harm, with an icon
// that says what the pick-up does.

enum class Sign { None, Plus, Minus };

using sirelle::PickupKind;

// Whether a pick-up helps, and whether it is one of the small round badges
// (the ones the game catches by its round insets), from the game's table.
bool Helps(int kind) {
    return !sirelle::kPickups[std::size_t(kind)].bad;
}
bool SmallBadge(int kind) {
    const sirelle::Insets& in = sirelle::kPickups[std::size_t(kind)].insets;
    const sirelle::Insets& round = sirelle::kRoundPickupInsets;
    return in.left == round.left && in.top == round.top && in.right == round.right &&
           in.bottom == round.bottom;
}

// The tag in the badge's corner: a plus on the upgrades and points, a minus
// on their harmful twins, none on the rest.
Sign SignOf(int kind) {
    switch (PickupKind(kind)) {
    case PickupKind::NextWeapon:
    case PickupKind::FasterShots:
    case PickupKind::FasterFire:
    case PickupKind::MoreShots:
    case PickupKind::Points:
    case PickupKind::BigPoints:
        return Sign::Plus;
    case PickupKind::LosePoints:
    case PickupKind::LoseMorePoints:
    case PickupKind::FewerShots:
    case PickupKind::SlowerShots:
    case PickupKind::SlowerFire:
    case PickupKind::PreviousWeapon:
        return Sign::Minus;
    default:
        return Sign::None;
    }
}

// The icons are drawn in badge units: the inner disc has radius 1, and `px`
// is one pixel.

void IconTrident(cairo_t* cr, double px) {
    const double w = 0.17;
    auto fork = [&](double extra) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0.9);
        cairo_line_to(cr, 0, -0.62);
        cairo_move_to(cr, -0.5, -0.58);
        cairo_curve_to(cr, -0.5, -0.12, 0.5, -0.12, 0.5, -0.58);
        Stroke(cr, extra > 0 ? kOutline : palette::kGold, w + extra);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    fork(2.4 * px);
    auto heads = [&] {
        cairo_new_path(cr);
        for (double x : {-0.5, 0.0, 0.5}) {
            const double y = x == 0.0 ? -0.62 : -0.56;
            cairo_move_to(cr, x - 0.2, y + 0.06);
            cairo_line_to(cr, x, y - 0.34);
            cairo_line_to(cr, x + 0.2, y + 0.06);
            cairo_close_path(cr);
        }
    };
    heads();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, kOutline, 2.4 * px);
    fork(0);
    heads();
    FillPattern(cr, Linear(0, -1, palette::kGoldLight, 0, -0.4, palette::kGold));
    // The grip.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0.45);
    cairo_line_to(cr, 0, 0.85);
    Stroke(cr, palette::kGoldDark, w);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.04, -0.5);
    cairo_line_to(cr, -0.04, 0.3);
    Stroke(cr, palette::kGoldLight, w * 0.35);
}

// The shot-speed pair. Swift: a shot streaking right on three long speed
// lines, a wide flat shape. Slow: a heavy shot sagging down in a lob, its
// trail bent, so the two never share a silhouette.
void IconSpeedShot(cairo_t* cr, double px, bool slow) {
    if (!slow) {
        const double ys[3] = {-0.38, -0.02, 0.34}, x0s[3] = {-0.66, -0.98, -0.62};
        for (int i = 0; i < 3; ++i)
            ThickLine(cr, {{x0s[i], ys[i]}, {-0.05, ys[i]}}, 0.2, kShotMid, kOutline, 1.2 * px);
        ShotPearl(cr, 0.32, -0.02, 0.46, 1.2 * px, px);
        return;
    }
    Streak(cr, {0.86, -0.74, 0.42, -0.92, -0.12, -0.62, -0.36, 0.14}, 0.08, 0.34, kShotDark,
           kShotMid, 1.1 * px);
    ShotPearl(cr, -0.4, 0.36, 0.48, 1.2 * px, px);
    // Drips falling off it.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        Circle(cr, -0.02 + 0.22 * i, 0.78 + 0.1 * i, 0.1);
        FillKeep(cr, kShotMid);
        Stroke(cr, kOutline, 0.9 * px);
    }
}

// The firing-rate pair, both in gold so neither is taken for a pearl.
// Quick: a stopwatch dashing right on speed lines. Slow: an hourglass,
// tall and pinched.
void IconStopwatch(cairo_t* cr, double px, bool slow) {
    const Rgb caseLight{255, 226, 120}, caseMid = palette::kGold, caseDark = palette::kGoldDark;
    if (slow) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The glass: two bulbs meeting at a narrow waist.
        const auto glass = [&] {
            cairo_new_path(cr);
            cairo_move_to(cr, -0.5, -0.7);
            cairo_line_to(cr, 0.5, -0.7);
            cairo_curve_to(cr, 0.5, -0.3, 0.1, -0.12, 0.08, 0);
            cairo_curve_to(cr, 0.1, 0.12, 0.5, 0.3, 0.5, 0.7);
            cairo_line_to(cr, -0.5, 0.7);
            cairo_curve_to(cr, -0.5, 0.3, -0.1, 0.12, -0.08, 0);
            cairo_curve_to(cr, -0.1, -0.12, -0.5, -0.3, -0.5, -0.7);
            cairo_close_path(cr);
        };
        glass();
        Fill(cr, Rgb{196, 228, 240});
        // The sand: a heap below, a little left above, a thread between.
        cairo_save(cr);
        glass();
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.6, 0.72);
        cairo_curve_to(cr, -0.4, 0.3, 0.4, 0.3, 0.6, 0.72);
        cairo_close_path(cr);
        Fill(cr, Rgb{250, 180, 70});
        cairo_new_path(cr);
        cairo_rectangle(cr, -0.6, -0.34, 1.2, 0.4);
        Fill(cr, Rgb{250, 180, 70});
        cairo_restore(cr);
        glass();
        Stroke(cr, kOutline, 1.2 * px);
        // The gold frame: end plates and two posts.
        for (double y : {-0.8, 0.8}) {
            cairo_new_path(cr);
            cairo_rectangle(cr, -0.68, y - 0.11, 1.36, 0.22);
            FillWith(cr, Linear(0, y - 0.11, caseLight, 0, y + 0.11, caseDark));
            Stroke(cr, kOutline, 1.1 * px);
        }
        for (double x : {-0.58, 0.58})
            ThickLine(cr, {{x, -0.7}, {x, 0.7}}, 0.09, caseMid, kOutline, 0.9 * px);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const double y = -0.3 + 0.36 * i;
        ThickLine(cr, {{-0.98 + 0.12 * (i % 2), y}, {-0.62, y}}, 0.12, kShotMid, kOutline, px);
    }
    const double cx = 0.16, cy = 0.12, r = 0.62;
    // The crown and the side button.
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 0.14, cy - r - 0.26, 0.28, 0.22);
    FillKeep(cr, caseMid);
    Stroke(cr, kOutline, 1.1 * px);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 4);
    cairo_new_path(cr);
    cairo_rectangle(cr, -0.09, -r - 0.16, 0.18, 0.18);
    FillKeep(cr, caseMid);
    Stroke(cr, kOutline, 1.1 * px);
    cairo_restore(cr);
    Ball(cr, cx, cy, r, caseLight, caseMid, caseDark, kOutline, 1.3 * px);
    cairo_new_path(cr);
    Circle(cr, cx, cy, r - 0.17);
    FillPattern(cr, BallLight(cx, cy, r, kNearWhite, Rgb{250, 244, 226}, Rgb{214, 200, 170}));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 0.26, cy - 0.26);
    Stroke(cr, kOutline, 1.6 * px);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 0.36);
    Stroke(cr, kOutline, 1.3 * px);
}

// The volley pair. More: three shots fanning out of one point. Fewer: a
// lone shot left on its stem up to the right, the other two stems snapped
// and their shots tumbling away on the left.
void IconVolley(cairo_t* cr, double px, bool lost) {
    const double ox = 0, oy = 0.78, d = 1.12;
    for (int i = -1; i <= 1; ++i) {
        const double a = -kPi / 2 + i * 0.62;
        const double reach = lost && i != 1 ? 0.4 : 1.0;
        const double x = ox + d * reach * std::cos(a), y = oy + d * reach * std::sin(a);
        Streak(cr,
               {ox, oy, ox + (x - ox) * 0.33, oy + (y - oy) * 0.33, ox + (x - ox) * 0.66,
                oy + (y - oy) * 0.66, x, y},
               1.0 * px, 0.2, kShotDark, kShotMid, 1.0 * px);
    }
    for (int i = -1; i <= 1; ++i) {
        const double a = -kPi / 2 + i * 0.62;
        if (lost && i != 1)
            ShotPearl(cr, -0.5 + i * 0.34, 0.46 - 0.3 * i, 0.22, 1.0 * px, px);
        else
            ShotPearl(cr, ox + d * std::cos(a), oy + d * std::sin(a), lost ? 0.34 : 0.27, 1.1 * px,
                      px);
    }
}

void IconPearl(cairo_t* cr, double px, bool cracked) {
    const double r = 0.7;
    if (!cracked) {
        Ball(cr, 0, 0, r, kPearlLight, kPearlMid, kPearlDark, kOutline, 1.3 * px);
        cairo_new_path(cr);
        Ellipse(cr, -0.22, -0.26, 0.16, 0.11);
        Fill(cr, Rgb{255, 255, 255});
        return;
    }
    // Split in two down a jagged crack that crosses the harmful slash, the
    // halves pulled well apart so the gap shows even at 1x, each half keeping
    // its shine so it still reads as a pearl.
    cairo_save(cr);
    cairo_rotate(cr, kPi / 4);
    const std::array<std::array<double, 2>, 6> crack{
        {{0.05, -0.8}, {-0.12, -0.35}, {0.14, -0.05}, {-0.1, 0.25}, {0.12, 0.5}, {-0.02, 0.8}}};
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, side * 0.25, side * 0.04);
        cairo_rotate(cr, side * 0.18);
        cairo_new_path(cr);
        cairo_move_to(cr, side * 1.0, -1);
        for (const auto& p : crack) cairo_line_to(cr, p[0], p[1]);
        cairo_line_to(cr, side * 1.0, 1);
        cairo_close_path(cr);
        cairo_clip(cr);
        Ball(cr, 0, 0, 0.76, kPearlLight, kPearlMid, kPearlDark, kOutline, 1.3 * px);
        cairo_new_path(cr);
        Ellipse(cr, side * 0.36, -0.3, 0.13, 0.1);
        Fill(cr, Rgb{255, 255, 255});
        cairo_new_path(cr);
        Circle(cr, 0, 0, 0.76);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, crack[0][0], crack[0][1]);
        for (const auto& p : crack) cairo_line_to(cr, p[0], p[1]);
        Stroke(cr, kOutline, 1.8 * px);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void IconChest(cairo_t* cr, double px, bool broken, int frame) {
    // The heap of gold spilling over the rim.
    cairo_new_path(cr);
    Ellipse(cr, 0, -0.12, 0.62, 0.34);
    FillWith(cr, Linear(0, -0.46, palette::kGoldLight, 0, 0.1, palette::kGoldDark));
    Stroke(cr, kOutline, 1.1 * px);
    for (const auto& c : std::array<std::array<double, 2>, 4>{
             {{-0.34, -0.2}, {0.06, -0.34}, {0.36, -0.16}, {-0.06, -0.08}}}) {
        cairo_new_path(cr);
        Ellipse(cr, c[0], c[1], 0.17, 0.1);
        FillKeep(cr, palette::kGold);
        Stroke(cr, palette::kGoldDark, 0.9 * px);
    }
    // The open lid, leaning back.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.74, -0.05);
    cairo_line_to(cr, -0.62, -0.6);
    cairo_curve_to(cr, -0.3, -0.8, 0.3, -0.8, 0.62, -0.6);
    cairo_line_to(cr, 0.74, -0.05);
    cairo_line_to(cr, 0.56, -0.05);
    cairo_line_to(cr, 0.48, -0.48);
    cairo_curve_to(cr, 0.2, -0.62, -0.2, -0.62, -0.48, -0.48);
    cairo_line_to(cr, -0.56, -0.05);
    cairo_close_path(cr);
    FillKeep(cr, kWoodDark);
    Stroke(cr, kOutline, 1.1 * px);
    // Redraw the heap's front over the lid's foot.
    cairo_new_path(cr);
    Ellipse(cr, 0, -0.06, 0.56, 0.24);
    FillPattern(cr, Linear(0, -0.3, palette::kGoldLight, 0, 0.15, palette::kGold));
    // The box.
    cairo_new_path(cr);
    RoundedRect(cr, -0.78, -0.05, 1.56, 0.72, 0.1);
    FillWith(cr, Linear(0, -0.05, kWood, 0, 0.67, kWoodDark));
    Stroke(cr, kOutline, 1.3 * px);
    for (double x : {-0.5, 0.5}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x - 0.08, -0.05, 0.16, 0.72);
        FillKeep(cr, palette::kGold);
        Stroke(cr, kOutline, 0.9 * px);
    }
    cairo_new_path(cr);
    RoundedRect(cr, -0.14, 0.06, 0.28, 0.3, 0.06);
    FillKeep(cr, palette::kGoldLight);
    Stroke(cr, kOutline, 0.9 * px);
    if (broken) {
        // A split plank and a coin dropping out of it.
        cairo_new_path(cr);
        cairo_move_to(cr, -0.78, 0.3);
        cairo_line_to(cr, -0.55, 0.22);
        cairo_line_to(cr, -0.4, 0.42);
        cairo_line_to(cr, -0.22, 0.3);
        cairo_line_to(cr, -0.3, 0.67);
        Stroke(cr, kOutline, 1.5 * px);
        cairo_new_path(cr);
        cairo_move_to(cr, 0.78, 0.18);
        cairo_line_to(cr, 0.6, 0.34);
        cairo_line_to(cr, 0.68, 0.5);
        Stroke(cr, kOutline, 1.3 * px);
    } else {
        Twinkle(cr, 0.42, -0.42, 0.28 + 0.1 * (frame % 2), palette::kGoldLight, kSparkCore);
    }
}

void IconFastForward(cairo_t* cr, double px, int frame) {
    for (int i = 0; i < 2; ++i) {
        const double x = -0.78 + i * 0.74;
        cairo_new_path(cr);
        cairo_move_to(cr, x, -0.55);
        cairo_line_to(cr, x + 0.78, 0);
        cairo_line_to(cr, x, 0.55);
        cairo_close_path(cr);
        // The two arrows light in turn.
        const bool lit = (frame / 2 + i) % 2 == 0;
        FillKeep(cr, lit ? Rgb{255, 248, 214} : Rgb{246, 206, 150});
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Stroke(cr, kOutline, 1.3 * px);
    }
}

void IconSnail(cairo_t* cr, double px) {
    // The foot and head.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.9, 0.62);
    cairo_curve_to(cr, -0.7, 0.42, 0.2, 0.44, 0.42, 0.4);
    cairo_curve_to(cr, 0.5, 0.1, 0.62, -0.05, 0.78, 0.02);
    cairo_curve_to(cr, 0.92, 0.1, 0.9, 0.4, 0.8, 0.62);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 0, Rgb{246, 226, 180}, 0, 0.62, Rgb{200, 160, 110}));
    Stroke(cr, kOutline, 1.2 * px);
    // Eye stalks.
    for (const auto& s : std::array<std::array<double, 4>, 2>{
             {{0.66, 0.02, 0.54, -0.42}, {0.8, 0.04, 0.92, -0.36}}}) {
        ThickLine(cr, {{s[0], s[1]}, {s[2], s[3]}}, 0.08, Rgb{236, 210, 160}, kOutline, px);
        cairo_new_path(cr);
        Circle(cr, s[2], s[3], 0.09);
        Fill(cr, kOutline);
    }
    // The shell with its spiral.
    const double sx = -0.18, sy = 0.02, r = 0.54;
    Ball(cr, sx, sy, r, Rgb{255, 210, 150}, Rgb{236, 140, 70}, Rgb{170, 80, 40}, kOutline,
         1.3 * px);
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        const double a = -kPi / 2 + i * 0.3;
        const double rr = r * 0.82 * (1.0 - i / 46.0);
        const double x = sx + rr * std::cos(a), y = sy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    Stroke(cr, Rgb{130, 56, 28}, 1.1 * px);
}

void IconShield(cairo_t* cr, double px, int frame) {
    // The bubble round it.
    cairo_new_path(cr);
    Circle(cr, 0, 0, 0.9);
    Fill(cr, Rgb{150, 230, 250}, 0.18);
    cairo_new_path(cr);
    Circle(cr, 0, 0, 0.9);
    Stroke(cr, Rgb{190, 246, 255}, 1.2 * px);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 0.76, kPi * 1.05 + frame * 0.12, kPi * 1.4 + frame * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Stroke(cr, kNearWhite, 1.6 * px);
    // The shield.
    auto shape = [&](double s) {
        cairo_new_path(cr);
        cairo_move_to(cr, -0.5 * s, -0.52 * s);
        cairo_curve_to(cr, -0.2 * s, -0.44 * s, 0.2 * s, -0.44 * s, 0.5 * s, -0.52 * s);
        cairo_curve_to(cr, 0.52 * s, 0.05 * s, 0.3 * s, 0.4 * s, 0, 0.64 * s);
        cairo_curve_to(cr, -0.3 * s, 0.4 * s, -0.52 * s, 0.05 * s, -0.5 * s, -0.52 * s);
        cairo_close_path(cr);
    };
    shape(1.0);
    FillWith(cr, Linear(0, -0.6, palette::kGoldLight, 0, 0.7, palette::kGoldDark));
    Stroke(cr, kOutline, 1.3 * px);
    shape(0.74);
    FillPattern(cr, Linear(-0.5, -0.5, Rgb{210, 246, 255}, 0.5, 0.6, Rgb{60, 150, 190}));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -0.3);
    cairo_line_to(cr, 0, 0.4);
    Stroke(cr, palette::kGold, 1.6 * px);
}

void IconHunted(cairo_t* cr, double px, int frame) {
    const Rgb ring{255, 236, 200};
    cairo_new_path(cr);
    Circle(cr, 0, 0, 0.66);
    Stroke(cr, kOutline, 0.14 + 2 * px);
    cairo_new_path(cr);
    Circle(cr, 0, 0, 0.66);
    Stroke(cr, ring, 0.14);
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2;
        ThickLine(
            cr, {{0.5 * std::cos(a), 0.5 * std::sin(a)}, {0.92 * std::cos(a), 0.92 * std::sin(a)}},
            0.12, ring, kOutline, px);
    }
    // A hungry eye in the middle, its pupil narrowing.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.42, 0);
    cairo_curve_to(cr, -0.2, -0.34, 0.2, -0.34, 0.42, 0);
    cairo_curve_to(cr, 0.2, 0.34, -0.2, 0.34, -0.42, 0);
    cairo_close_path(cr);
    FillWith(cr, BallLight(0, 0, 0.42, Rgb{255, 250, 190}, Rgb{255, 214, 60}, Rgb{230, 140, 20}));
    Stroke(cr, kOutline, 1.1 * px);
    const double slit[4] = {0.1, 0.07, 0.05, 0.07};
    cairo_new_path(cr);
    Ellipse(cr, 0, 0, std::max(slit[frame], 1.0 * px), 0.24);
    Fill(cr, Rgb{40, 6, 10});
}

void IconBomb(cairo_t* cr, double px, int frame) {
    const double cx = -0.08, cy = 0.12, r = 0.52;
    // The fuse.
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 0.26, cy - 0.46);
    cairo_curve_to(cr, cx + 0.36, cy - 0.72, cx + 0.6, cy - 0.66, cx + 0.62, cy - 0.86);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Stroke(cr, kOutline, 0.1 + 2 * px);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 0.26, cy - 0.46);
    cairo_curve_to(cr, cx + 0.36, cy - 0.72, cx + 0.6, cy - 0.66, cx + 0.62, cy - 0.86);
    Stroke(cr, Rgb{220, 200, 160}, 0.1);
    // Spikes, then the ball.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + kPi / 8;
        ThickLine(cr,
                  {{cx + r * 0.8 * std::cos(a), cy + r * 0.8 * std::sin(a)},
                   {cx + (r + 0.17) * std::cos(a), cy + (r + 0.17) * std::sin(a)}},
                  0.13, Rgb{120, 136, 160}, kOutline, px);
    }
    Ball(cr, cx, cy, r, Rgb{236, 244, 255}, Rgb{84, 98, 130}, Rgb{26, 30, 46}, kOutline, 1.3 * px);
    // A hard white glint high on the ball, so the iron reads on the green.
    cairo_new_path(cr);
    Ellipse(cr, cx - 0.2, cy - 0.2, 0.13, 0.09);
    Fill(cr, Rgb{255, 255, 255});
    cairo_new_path(cr);
    cairo_rectangle(cr, cx + 0.12, cy - 0.56, 0.22, 0.16);
    FillKeep(cr, Rgb{120, 136, 160});
    Stroke(cr, kOutline, px);
    // The spark at the fuse's end flickers.
    const double size[4] = {0.36, 0.26, 0.4, 0.3};
    Twinkle(cr, cx + 0.62, cy - 0.86, size[frame], Rgb{255, 150, 40}, Rgb{255, 250, 200},
            frame * kPi / 8);
}

void IconFlag(cairo_t* cr, double px, int frame) {
    ThickLine(cr, {{-0.5, 0.86}, {-0.5, -0.72}}, 0.11, Rgb{196, 170, 130}, kOutline, px);
    cairo_new_path(cr);
    Circle(cr, -0.5, -0.78, 0.1);
    FillKeep(cr, palette::kGold);
    Stroke(cr, kOutline, px);
    // The cloth ripples along its length.
    const double phase = frame * kPi / 2;
    auto wave = [&](double x) { return 0.08 * std::sin(x * 5.0 - phase); };
    cairo_new_path(cr);
    const int steps = 12;
    const double x0 = -0.44, x1 = 0.72, top = -0.7, bottom = 0.06;
    for (int i = 0; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        const double y = top + wave(x) * (x - x0) / (x1 - x0) * 1.5 + (x - x0) * 0.06;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    for (int i = steps; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / steps;
        const double y = bottom + wave(x) * (x - x0) / (x1 - x0) * 1.5 + (x - x0) * 0.06;
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillWith(cr, Linear(x0, 0, kNearWhite, x1, 0, Rgb{206, 214, 226}));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Stroke(cr, kOutline, 1.2 * px);
}

void IconDiverTreasure(cairo_t* cr, double px) {
    // The diver's prize as it lies in the field: the old jar in its sand ...
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double scale = 0.1;
    cairo_save(cr);
    cairo_rectangle(cr, -1.2, -1.2, 2.4, 1.96);
    cairo_clip(cr);
    cairo_translate(cr, -0.05, 0.5);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, scale, scale);
    JarBody(cr, 1.15 * px / scale, -5.6);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.98, 0.96);
    cairo_curve_to(cr, -0.7, 0.6, -0.3, 0.62, 0.0, 0.64);
    cairo_curve_to(cr, 0.4, 0.62, 0.75, 0.6, 0.98, 0.96);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 0.6, jar::kSandLight, 0, 0.96, jar::kSandDark));
    Stroke(cr, kOutline, 1.0 * px);
    cairo_save(cr);
    cairo_translate(cr, 0, -0.2);
    // ... topped with the diver's mask: a strap, a wide glass, a snorkel.
    ThickLine(cr, {{0.62, -0.06}, {0.74, -0.5}, {0.66, -0.92}}, 0.14, Rgb{250, 200, 40}, kOutline,
              px);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.9, -0.2);
    cairo_line_to(cr, 0.9, -0.2);
    Stroke(cr, kOutline, 0.16 + 2 * px);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.64, -0.56);
    cairo_curve_to(cr, -0.2, -0.66, 0.2, -0.66, 0.64, -0.56);
    cairo_curve_to(cr, 0.7, -0.3, 0.64, 0.08, 0.4, 0.12);
    cairo_curve_to(cr, 0.2, 0.14, 0.14, -0.02, 0, -0.02);
    cairo_curve_to(cr, -0.14, -0.02, -0.2, 0.14, -0.4, 0.12);
    cairo_curve_to(cr, -0.64, 0.08, -0.7, -0.3, -0.64, -0.56);
    cairo_close_path(cr);
    FillKeep(cr, Rgb{36, 44, 60});
    Stroke(cr, kOutline, 1.2 * px);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.5, -0.46);
    cairo_curve_to(cr, -0.2, -0.52, 0.2, -0.52, 0.5, -0.46);
    cairo_curve_to(cr, 0.54, -0.26, 0.5, -0.04, 0.36, -0.02);
    cairo_curve_to(cr, 0.2, 0.0, 0.12, -0.14, 0, -0.14);
    cairo_curve_to(cr, -0.12, -0.14, -0.2, 0.0, -0.36, -0.02);
    cairo_curve_to(cr, -0.5, -0.04, -0.54, -0.26, -0.5, -0.46);
    cairo_close_path(cr);
    FillPattern(cr, Linear(-0.4, -0.5, Rgb{220, 252, 255}, 0.4, 0.0, Rgb{60, 170, 210}));
    cairo_new_path(cr);
    cairo_move_to(cr, -0.34, -0.36);
    cairo_line_to(cr, -0.16, -0.4);
    Stroke(cr, kNearWhite, 1.3 * px);
    cairo_restore(cr);
}

// The repel charge as a pick-up: a bright core with four arrows pushing
// away from it.
void IconPushAway(cairo_t* cr, double px) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i) {
            const double a = kPi / 4 + i * kPi / 2, c = std::cos(a), s = std::sin(a);
            cairo_new_path(cr);
            cairo_move_to(cr, c * 0.3, s * 0.3);
            cairo_line_to(cr, c * 0.62, s * 0.62);
            if (pass == 0)
                Stroke(cr, kOutline, 0.2 + 2.4 * px);
            else
                Stroke(cr, Rgb{170, 220, 255}, 0.2);
            cairo_new_path(cr);
            cairo_move_to(cr, c * 0.98, s * 0.98);
            cairo_line_to(cr, c * 0.56 - s * 0.28, s * 0.56 + c * 0.28);
            cairo_line_to(cr, c * 0.56 + s * 0.28, s * 0.56 - c * 0.28);
            cairo_close_path(cr);
            if (pass == 0) {
                Stroke(cr, kOutline, 2.4 * px);
            } else {
                Fill(cr, Rgb{120, 196, 255});
            }
        }
    cairo_new_path(cr);
    Circle(cr, 0, 0, 0.3);
    FillWith(cr, BallLight(0, 0, 0.3, kNearWhite, Rgb{170, 220, 255}, kRepelBlue));
    Stroke(cr, kOutline, 1.0 * px);
}

// A little + or − tag on the badge's lower right.
void SignTag(cairo_t* cr, double cx, double cy, double r, Sign sign, Rgb colour) {
    cairo_new_path(cr);
    Circle(cr, cx, cy, r);
    FillWith(cr, BallLight(cx, cy, r, Mix(colour, kNearWhite, 0.45), colour,
                           Mix(colour, kOutline, 0.35)));
    Stroke(cr, kOutline, 1.2);
    const double arm = r * 0.58, w = std::max(1.6, r * 0.36);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - arm, cy);
    cairo_line_to(cr, cx + arm, cy);
    if (sign == Sign::Plus) {
        cairo_move_to(cr, cx, cy - arm);
        cairo_line_to(cr, cx, cy + arm);
    }
    Stroke(cr, kNearWhite, w);
}

// The badge's outline tells the pick-up's family at a glance: a hexagon for
// the weapon, a round coin-like disc for points, a rounded square for the
// timed modes, a diamond for the two charges. A harmful badge has a toothed
// rim besides its red.
enum class Outline { Round, Hexagon, Square, Diamond };

Outline OutlineOf(int kind) {
    if (sirelle::kPickups[std::size_t(kind)].mode != sirelle::PickupMode::None)
        return Outline::Square;
    switch (PickupKind(kind)) {
    case PickupKind::NextWeapon:
    case PickupKind::FasterShots:
    case PickupKind::FasterFire:
    case PickupKind::MoreShots:
    case PickupKind::FewerShots:
    case PickupKind::SlowerShots:
    case PickupKind::SlowerFire:
    case PickupKind::PreviousWeapon:
        return Outline::Hexagon;
    case PickupKind::AttractCharge:
    case PickupKind::RepelCharge:
        return Outline::Diamond;
    default:
        return Outline::Round;
    }
}

// Distance from the centre to the outline at angle a, for an outline whose
// inscribed circle has radius r.
double OutlineReach(Outline o, double a, double r) {
    auto nearest = [a](double first, double step) {
        double d = std::fmod(a - first, step);
        if (d < 0) d += step;
        return std::min(d, step - d);
    };
    switch (o) {
    case Outline::Hexagon:
        return r / std::cos(nearest(kPi / 6, kPi / 3));
    case Outline::Square: {
        const double c = std::pow(std::abs(std::cos(a)), 5), s = std::pow(std::abs(std::sin(a)), 5);
        return r / std::pow(c + s, 0.2);
    }
    case Outline::Diamond:
        return r / std::cos(nearest(kPi / 4, kPi / 2));
    default:
        return r;
    }
}

void OutlinePath(cairo_t* cr, Outline o, double cx, double cy, double r, int teeth = 0,
                 double depth = 0) {
    constexpr int kSteps = 192;
    cairo_new_path(cr);
    for (int i = 0; i < kSteps; ++i) {
        const double a = -kPi / 2 + i * 2 * kPi / kSteps;
        double d = OutlineReach(o, a, r);
        if (teeth > 0) {
            const double t = std::fmod(double(i) * teeth / kSteps, 1.0);
            d += depth * (1 - 2 * std::abs(t - 0.5)) - depth * 0.5;
        }
        const double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A pick-up's badge: its shape, its size, its rim's width and its tone,
// and how far its rim's pulse has come in this frame.
struct Badge {
    bool good, small;
    Sign sign;
    Outline shape;
    double cx, cy, outer, rimW, inner;
    Rgb tone;
    double pulse;
};

Badge BadgeOf(int kind, int frame) {
    Badge p{};
    p.good = Helps(kind);
    p.small = SmallBadge(kind);
    p.sign = SignOf(kind);
    p.shape = OutlineOf(kind);
    p.cx = 22;
    p.cy = 22;
    const double fit = p.shape == Outline::Round ? 1.0 : p.shape == Outline::Diamond ? 0.98 : 0.93;
    p.outer = (p.small ? 14 : 19) * fit;
    p.rimW = p.small ? 2.6 : 3.2;
    p.inner = p.outer - p.rimW - 0.8;
    // Harm wears a hotter red than the palette's, so it glows on the dark
    // water, and a saw edge, so it never rests on red against green alone.
    p.tone = p.good ? palette::kGood : kBadBright;
    // The rim pulses over the four frames.
    p.pulse = 0.5 - 0.5 * std::cos(frame * kPi / 2);
    return p;
}

// The badge's rim, pulsing, and its inner field tinted by its colour.
void BadgeFrame(cairo_t* cr, const Badge& p) {
    const double cx = p.cx, cy = p.cy, outer = p.outer, inner = p.inner;
    const int teeth = p.good ? 0 : (p.shape == Outline::Hexagon ? 18 : 16);
    const double depth = p.good ? 0 : 3.4;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    OutlinePath(cr, p.shape, cx, cy, outer, teeth, depth);
    Fill(cr, kOutline);
    OutlinePath(cr, p.shape, cx, cy, outer - 0.9, teeth, depth);
    const Rgb lit = Mix(p.tone, kNearWhite, 0.3 + 0.3 * p.pulse);
    FillPattern(cr, Linear(cx - outer, cy - outer, lit, cx + outer, cy + outer,
                           Mix(p.tone, kOutline, 0.25 - 0.15 * p.pulse)));
    OutlinePath(cr, p.shape, cx, cy, inner + 0.8);
    Fill(cr, Mix(p.tone, kOutline, 0.6));
    // The helpful field is a clear sea green, well lighter than the water, so
    // the green badges stand out as much as the red ones do.
    const Rgb deep = p.good ? Rgb{30, 118, 84} : Rgb{66, 16, 34};
    OutlinePath(cr, p.shape, cx, cy, inner);
    FillPattern(cr, BallLight(cx, cy, inner * 1.1, Mix(deep, p.tone, 0.45), deep,
                              Mix(deep, kOutline, 0.4)));
}

// The picture that says what the pick-up does, in a space one unit to the
// inner field's radius; `px` is one pixel there.
void PickUpIcon(cairo_t* cr, int kind, int frame, double px) {
    switch (PickupKind(kind)) {
    case PickupKind::NextWeapon:
    case PickupKind::PreviousWeapon:
        IconTrident(cr, px);
        break;
    case PickupKind::FasterShots:
    case PickupKind::SlowerShots:
        IconSpeedShot(cr, px, PickupKind(kind) == PickupKind::SlowerShots);
        break;
    case PickupKind::FasterFire:
    case PickupKind::SlowerFire:
        IconStopwatch(cr, px, PickupKind(kind) == PickupKind::SlowerFire);
        break;
    case PickupKind::MoreShots:
    case PickupKind::FewerShots:
        IconVolley(cr, px, PickupKind(kind) == PickupKind::FewerShots);
        break;
    case PickupKind::Points:
        IconPearl(cr, px, false);
        break;
    case PickupKind::LosePoints:
        IconPearl(cr, px, true);
        break;
    case PickupKind::BigPoints:
        IconChest(cr, px, false, frame);
        break;
    case PickupKind::LoseMorePoints:
        IconChest(cr, px, true, frame);
        break;
    case PickupKind::Faster:
        IconFastForward(cr, px, frame);
        break;
    case PickupKind::Slower:
        IconSnail(cr, px);
        break;
    case PickupKind::Shielded:
        IconShield(cr, px, frame);
        break;
    case PickupKind::Hunted:
        IconHunted(cr, px, frame);
        break;
    case PickupKind::Bomb:
        IconBomb(cr, px, frame);
        break;
    case PickupKind::AttractCharge:
        MagnetIcon(cr, 0, 0.02, 1.3, 1.55, px);
        break;
    case PickupKind::RepelCharge:
        IconPushAway(cr, px);
        break;
    case PickupKind::Peaceful:
        IconFlag(cr, px, frame);
        break;
    case PickupKind::TreasureRefill:
        IconDiverTreasure(cr, px);
        break;
    }
}

// The harmful twin of a helpful pick-up wears a bold slash across its
// picture, so the pair differ in shape and not only in colour. (The pearl
// and the four weapon downgrades; the purse has its own crack.)
void DowngradeSlash(cairo_t* cr, int kind, bool small, double px) {
    const PickupKind k = PickupKind(kind);
    if (k == PickupKind::LosePoints || k == PickupKind::FewerShots ||
        k == PickupKind::SlowerShots || k == PickupKind::SlowerFire ||
        k == PickupKind::PreviousWeapon) {
        cairo_new_path(cr);
        cairo_move_to(cr, -0.78, -0.78);
        cairo_line_to(cr, 0.78, 0.78);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Stroke(cr, kOutline, (small ? 4.6 : 5.6) * px);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.78, -0.78);
        cairo_line_to(cr, 0.78, 0.78);
        Stroke(cr, Rgb{255, 226, 222}, (small ? 2.2 : 2.8) * px);
    }
}

// A glint on the rim that twinkles with the pulse, and the plus or minus
// tag.
void BadgeGlintAndTag(cairo_t* cr, const Badge& p) {
    const double cx = p.cx, cy = p.cy, outer = p.outer, rimW = p.rimW;
    const double ga = -3 * kPi / 4;
    Twinkle(cr, cx + (outer - rimW * 0.5) * std::cos(ga), cy + (outer - rimW * 0.5) * std::sin(ga),
            (p.small ? 2.2 : 3.0) + 1.6 * p.pulse, Mix(p.tone, palette::kGold, 0.6), kSparkCore);
    if (p.sign != Sign::None) {
        const double ta = kPi / 4, tr = p.small ? 4.8 : 6.0;
        const double td = outer - (p.small ? 1.5 : 2.5);
        SignTag(cr, cx + td * std::cos(ta), cy + td * std::sin(ta), tr, p.sign, p.tone);
    }
}

void DrawPickUp(cairo_t* cr, int kind, int frame) {
    const Badge p = BadgeOf(kind, frame);
    BadgeFrame(cr, p);
    // The icon, bobbing gently inside.
    const double bob = -std::sin(frame * kPi / 2) * (p.small ? 0.6 : 0.9);
    const double scale = p.inner * (p.small ? 1.0 : 0.92);
    cairo_save(cr);
    cairo_new_path(cr);
    Circle(cr, p.cx, p.cy, p.outer + 3);
    cairo_clip(cr);
    cairo_translate(cr, p.cx, p.cy + bob);
    cairo_scale(cr, scale, scale);
    const double px = 1.0 / scale;
    PickUpIcon(cr, kind, frame, px);
    DowngradeSlash(cr, kind, p.small, px);
    cairo_restore(cr);
    BadgeGlintAndTag(cr, p);
}

void DrawPickUps(Sheet& b) {
    const CellGroup& g = Group("pick-up");
    for (int kind = 0; kind < g.cols; ++kind)
        for (int frame = 0; frame < g.rows; ++frame) {
            b.Sprite(g.CellAt(kind, frame), [&](cairo_t* cr) { DrawPickUp(cr, kind, frame); });
            // A pale rim round every badge: pink round the harmful ones'
            // saw edge, mint round the helpful ones.
            RimLight(b, g.CellAt(kind, frame),
                     Helps(kind) ? Rgb{196, 255, 214} : Rgb{255, 178, 190});
        }
}

// ---------------------------------------------------------------------------
// The shot and the flashes.

// The shot, set pixel by pixel: a four-pointed spark of energy, a
// white-hot core with electric cyan points and deep blue between them,
// so it reads as a bolt of light and never as a round bubble, one of
// the yellow sparkles or a coin.
void DrawShot(Sheet& b) {
    const Box cell = Cell("shot");
    static constexpr const char* kShot[5] = {"..c..", ".bWb.", "cWHWc", ".bWb.", "..c.."};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            Rgb colour;
            switch (kShot[j][i]) {
            case 'H':
                colour = {255, 255, 255};
                break;
            case 'W':
                colour = {214, 255, 255};
                break;
            case 'c':
                colour = {40, 236, 255};
                break;
            case 'b':
                colour = {46, 110, 255};
                break;
            default:
                continue;
            }
            b.Set(cell.x + i, cell.y + j, colour);
        }
}

// Where a shot ends: a little star.
void DrawShotSpark(Sheet& b) {
    b.Sprite(
        Cell("shot spark"),
        [](cairo_t* cr) {
            cairo_new_path(cr);
            StarPath(cr, 4, 5, 4.8, 1.9, 4, 0);
            Fill(cr, kShotMid);
            cairo_new_path(cr);
            StarPath(cr, 4, 5, 2.9, 1.2, 4, 0);
            Fill(cr, kShotLight);
            cairo_new_path(cr);
            Circle(cr, 4, 5, 1.2);
            Fill(cr, kShotLight);
        },
        SpriteStyle{kShotDark, 0.45});
}

// A caught coin: a golden flare, then its fading embers.
void DrawCoinEffects(Sheet& b) {
    const SpriteStyle warm{Rgb{90, 56, 20}, 0.5};
    b.Sprite(
        Cell("coin effect", 0),
        [](cairo_t* cr) {
            const double cx = 10.5, cy = 12;
            cairo_new_path(cr);
            StarPath(cr, cx, cy, 7.5, 3.4, 8, kPi / 8);
            Fill(cr, palette::kGold);
            Twinkle(cr, cx, cy, 10.0, palette::kGold, kSparkCore);
            for (int i = 0; i < 4; ++i) {
                const double a = kPi / 4 + i * kPi / 2;
                cairo_new_path(cr);
                Circle(cr, cx + 8 * std::cos(a), cy + 8 * std::sin(a), 1.4);
                Fill(cr, palette::kGoldLight);
            }
        },
        warm);
    b.Sprite(
        Cell("coin effect", 1),
        [](cairo_t* cr) {
            const double cx = 10.5, cy = 12;
            Twinkle(cr, cx, cy, 6.0, palette::kGold, palette::kGoldLight, kPi / 4, 0.4);
            for (int i = 0; i < 6; ++i) {
                const double a = i * kPi / 3;
                Twinkle(cr, cx + 7.6 * std::cos(a), cy + 8.6 * std::sin(a), 2.9, palette::kGold,
                        palette::kGoldLight, 0, 0.45);
            }
        },
        warm);
}

// A caught pick-up: a ring of sparkles opening out.
void DrawPickUpEffects(Sheet& b) {
    const SpriteStyle cool{Rgb{14, 44, 80}, 0.5};
    for (int frame = 0; frame < 2; ++frame)
        b.Sprite(
            Cell("pick-up effect", frame),
            [frame](cairo_t* cr) {
                const double cx = 15.5, cy = 18, r = frame == 0 ? 9.0 : 12.6;
                const double ring = frame == 0 ? 2.2 : 1.3;
                cairo_new_path(cr);
                Circle(cr, cx, cy, r);
                Stroke(cr, kOutline, ring + 1.6);
                cairo_new_path(cr);
                Circle(cr, cx, cy, r);
                Stroke(cr, Rgb{170, 240, 255}, ring);
                for (int i = 0; i < 8; ++i) {
                    const double a = i * kPi / 4 + (frame == 0 ? 0 : kPi / 8);
                    Twinkle(cr, cx + r * std::cos(a), cy + r * std::sin(a), frame == 0 ? 4.4 : 3.7,
                            Rgb{150, 232, 255}, kNearWhite, 0, 0.42);
                }
                if (frame == 0)
                    Twinkle(cr, cx, cy, 5.0, Rgb{150, 232, 255}, kNearWhite, kPi / 4, 0.4);
            },
            cool);
}

void DrawShotsAndFlashes(Sheet& b) {
    DrawShot(b);
    DrawShotSpark(b);
    DrawCoinEffects(b);
    DrawPickUpEffects(b);
}

void DrawModeGauge(Sheet& b) {
    b.Sprite(Cell("mode badge"), DrawModeBadge);
    const CellGroup& g = Group("mode bar");
    for (int strip = 0; strip < g.cols; ++strip) {
        const Box cell = g.CellAt(strip);
        b.Sprite(cell, [&](cairo_t* cr) { DrawModeBar(cr, strip, cell.w); });
    }
}

} // namespace

void DrawFieldItems(Sheet& b008) {
    DrawHud(b008);
    DrawModeGauge(b008);
    DrawCoins(b008);
    DrawTreasure(b008);
    DrawPickUps(b008);
    DrawShotsAndFlashes(b008);
}

} // namespace assetgen
