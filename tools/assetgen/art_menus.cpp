// Every button of the game: the glassy bubbles of the title screen's main
// menu (B006) and options menu (B005), and the pill buttons shown over the
// playing field (B007).
//
// The menus' bubbles nestle together on screen, and the game's hit map is cut
// from the opaque pixels of each button's normal image, so a button keeps one
// outline in all of its images (pressed only sinks it a pixel) and the
// outlines are chosen so the bubbles sit against each other without covering
// a neighbour's label. Every outline keeps at least two pixels of key inside
// its cell's edges, pressed images included.
#include "art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

namespace {

using namespace palette;

constexpr double kPi = 3.14159265358979323846;

enum class State { Normal, Lit, Pressed, Disabled };

// The lamp green of a switched-on option.
constexpr Rgb kLampOn{150, 255, 150};
constexpr Rgb kLampOnDeep{30, 160, 76};

// ---------------------------------------------------------------------------
// Outlines

// A button's outline. A superellipse about (cx, cy), rounder as n falls
// toward 2 and boxier as it grows; `egg` makes the lower half fuller than the
// upper (a drop resting on the water below it) and `lean` slants it a little,
// so no two bubbles look stamped from one mould. With `corner` set it is a
// plain rounded rectangle instead (the in-game buttons).
struct Shape {
    double cx = 0, cy = 0, rx = 0, ry = 0, n = 2.5;
    double egg = 0, lean = 0, corner = 0;

    double Top() const { return cy - ry * (1 - egg); }
    double Bottom() const { return cy + ry * (1 + egg); }
};

void ShapePath(cairo_t* cr, const Shape& s, double inset = 0) {
    if (s.corner > 0) {
        RoundedRect(cr, s.cx - s.rx + inset, s.cy - s.ry + inset, 2 * (s.rx - inset),
                    2 * (s.ry - inset), std::max(1.0, s.corner - inset));
        return;
    }
    const int steps = 256;
    const double rx = s.rx - inset;
    const double ryTop = s.ry * (1 - s.egg) - inset, ryBottom = s.ry * (1 + s.egg) - inset;
    cairo_new_sub_path(cr);
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * kPi * i / steps;
        const double c = std::cos(t), sn = std::sin(t);
        const double ux = std::copysign(std::pow(std::fabs(c), 2 / s.n), c);
        const double uy = std::copysign(std::pow(std::fabs(sn), 2 / s.n), sn);
        const double dy = uy * (uy > 0 ? ryBottom : ryTop);
        const double x = s.cx + rx * ux - s.lean * dy;
        const double y = s.cy + dy;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// ---------------------------------------------------------------------------
// Glass

// The glass a button is made of in one state.
struct Glass {
    Rgb top, mid, deep; // the body from its crown to its foot
    Rgb rim;            // the dark outline
    Rgb caustic;        // light gathered along the lower rim
    Rgb halo;           // the glow of a hovered button
    Rgb ink;            // the outline of the label
    Rgb shade;          // what a pressed button darkens toward
    Rgb shine;          // what a hovered button's crown brightens toward
};

constexpr Glass kTealGlass{{92, 206, 214}, {30, 150, 168},  {12, 84, 112},
                           {8, 34, 62},    {120, 236, 230}, kGoldLight,
                           {8, 34, 62},    kDeepWater,      {200, 240, 250}};
constexpr Glass kGoldGlass{{255, 236, 150}, {240, 178, 40},  {170, 98, 16},
                           {70, 38, 6},     {255, 246, 196}, {255, 253, 232},
                           {84, 44, 6},     {96, 52, 8},     {255, 250, 222}};
constexpr Glass kGreyGlass{{146, 160, 170}, {108, 122, 134}, {66, 78, 92},
                           {30, 40, 54},    {170, 180, 188}, {170, 180, 188},
                           {46, 56, 68},    {30, 40, 54},    {170, 180, 188}};

Glass GlassFor(State state, const Glass& base) {
    if (state == State::Disabled) return kGreyGlass;
    Glass g = base;
    if (state == State::Lit) {
        g.top = Mix(base.top, base.shine, 0.5);
        g.mid = Mix(base.mid, base.top, 0.4);
        g.deep = Mix(base.deep, base.mid, 0.4);
    }
    if (state == State::Pressed) {
        g.top = Mix(base.top, base.shade, 0.35);
        g.mid = Mix(base.mid, base.shade, 0.35);
        g.deep = Mix(base.deep, base.shade, 0.4);
    }
    return g;
}

// Fills everything inside the current clip except `s` moved by (dx, dy):
// with the body as the clip, a shadow cast inward from the rim.
void InnerShadow(cairo_t* cr, const Shape& s, double inset, double dx, double dy, Rgb colour,
                 double alpha) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    ShapePath(cr, s, inset);
    cairo_restore(cr);
    cairo_rectangle(cr, s.cx - s.rx - 20, s.cy - 2 * s.ry - 20, 2 * s.rx + 40, 4 * s.ry + 40);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(cr, colour, alpha);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The width of a button's dark outline.
constexpr double kGlassRim = 2.5;

// The body, bright at its crown and sinking into deep water at its foot,
// with light gathered in the lower rim, as in a bubble under water.
void GlassBody(cairo_t* cr, const Shape& s, State state, const Glass& g) {
    const double rim = kGlassRim;
    const double top = s.Top(), bottom = s.Bottom(), height = bottom - top;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(body, 0.0, g.top);
    AddStop(body, 0.48, g.mid);
    AddStop(body, 1.0, g.deep);
    cairo_set_source(cr, body);
    cairo_paint(cr);
    cairo_pattern_destroy(body);

    // Light gathered in the lower rim, as in a bubble under water.
    cairo_pattern_t* caustic = cairo_pattern_create_linear(0, top + height * 0.45, 0, bottom);
    AddStop(caustic, 0.0, g.caustic, 0.0);
    AddStop(caustic, 1.0, g.caustic, state == State::Pressed ? 0.3 : 0.8);
    ShapePath(cr, s, rim + 1.3);
    cairo_set_line_width(cr, 2.6);
    cairo_set_source(cr, caustic);
    cairo_stroke(cr);
    cairo_pattern_destroy(caustic);
}

// The sheen across the crown.
void GlassSheen(cairo_t* cr, const Shape& s, State state) {
    const double rim = kGlassRim;
    const double top = s.Top(), height = s.Bottom() - top;
    const double sheenAlpha = state == State::Pressed    ? 0.16
                              : state == State::Disabled ? 0.3
                              : state == State::Lit      ? 0.62
                                                         : 0.5;
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, top + rim, 0, s.cy);
    AddStop(sheen, 0.0, kText, sheenAlpha);
    AddStop(sheen, 1.0, kText, 0.0);
    cairo_save(cr);
    cairo_translate(cr, s.cx + s.lean * (s.cy - top) * 0.45, top + rim + height * 0.24);
    cairo_scale(cr, s.rx * 0.86, height * 0.23);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
}

// A bright glint at the upper left, and a smaller one beside it.
void GlassGlints(cairo_t* cr, const Shape& s, State state) {
    const double top = s.Top(), height = s.Bottom() - top;
    const double gx = s.cx - s.rx * 0.64 + s.lean * (s.cy - top) * 0.6;
    const double gy = top + height * 0.2;
    const double alpha = state == State::Disabled ? 0.45 : 0.92;
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    cairo_rotate(cr, -0.55);
    Ellipse(cr, 0, 0, std::min(8.5, s.rx * 0.1), std::min(3.6, height * 0.05));
    cairo_restore(cr);
    SetColour(cr, kText, alpha);
    cairo_fill(cr);
    Ellipse(cr, gx + std::min(11.0, s.rx * 0.13), gy - 3.2, 1.7, 1.5);
    SetColour(cr, kText, alpha * 0.8);
    cairo_fill(cr);
}

// Draws the glass body of a button; its label goes on top afterwards.
void DrawGlass(cairo_t* cr, const Shape& s, State state, const Glass& base) {
    const Glass g = GlassFor(state, base);
    const double rim = kGlassRim;

    // The dark outline that keeps the bubble apart from the water.
    ShapePath(cr, s);
    SetColour(cr, g.rim);
    cairo_fill(cr);

    cairo_save(cr);
    ShapePath(cr, s, rim);
    cairo_clip(cr);
    GlassBody(cr, s, state, g);
    if (state == State::Pressed) {
        // Pushed into the water: a shadow falls inward from the upper rim.
        InnerShadow(cr, s, rim - 1, 0, 5, g.shade, 0.28);
        InnerShadow(cr, s, rim - 1, 0, 2.5, g.shade, 0.45);
    }
    GlassSheen(cr, s, state);
    if (state != State::Pressed) GlassGlints(cr, s, state);
    if (state == State::Lit) {
        // The hovered button glows along its rim.
        ShapePath(cr, s, rim + 3);
        cairo_set_line_width(cr, 6);
        SetColour(cr, g.halo, 0.3);
        cairo_stroke(cr);
        ShapePath(cr, s, rim + 0.9);
        cairo_set_line_width(cr, 1.9);
        SetColour(cr, g.halo, 0.95);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------
// Labels

// What a line of a label shows.
enum class Role {
    Word,       // the button's name
    GoldWord,   // the name of the main action, in gold
    Caption,    // a small heading above the word
    Toggle,     // a switch and "On" or "Off"
    Window,     // a small window and the word
    FullScreen, // a small screen with its corners pushed out, and the word
    Back,       // an arrow pointing back, and the word
};

struct Line {
    std::string text;
    double size;
    Role role = Role::Word;
    bool on = false;
};

// The height a line takes in its stack.
double LineHeight(const Line& l) {
    switch (l.role) {
    case Role::Caption:
        return l.size * 1.08;
    case Role::Toggle:
        return l.size * 1.4;
    default:
        return l.size * 1.1;
    }
}

double TextAdvance(cairo_t* cr, const std::string& text, double size) {
    SetFont(cr, Face::SansBold, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// Writes `text` from (x, baseline) with a dark outline; `fill` may be a
// pattern (gold) or null for a plain colour.
void WriteAt(cairo_t* cr, const std::string& text, double size, double x, double baseline,
             Rgb colour, Rgb outline, double outlineWidth, cairo_pattern_t* fill = nullptr) {
    SetFont(cr, Face::SansBold, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outlineWidth);
    SetColour(cr, outline);
    cairo_stroke_preserve(cr);
    if (fill)
        cairo_set_source(cr, fill);
    else
        SetColour(cr, colour);
    cairo_fill(cr);
}

struct Ink {
    Rgb word, caption, outline;
    bool dim;
};

Ink InkFor(State state, const Glass& base) {
    if (state == State::Disabled) return {{170, 180, 188}, {150, 160, 170}, {52, 62, 76}, true};
    if (state == State::Lit) return {{255, 251, 230}, kGoldLight, base.ink, false};
    return {kText, kFoam, base.ink, false};
}

// The little switch of an option: a dark slot with a pearl at its left when
// off; a glowing green slot with the pearl at its right when on.
void DrawSwitch(cairo_t* cr, double x, double cy, bool on, const Ink& ink) {
    const double w = 27, h = 14;
    RoundedRect(cr, x - 1.5, cy - h / 2 - 1.5, w + 3, h + 3, h / 2 + 1.5);
    SetColour(cr, ink.outline);
    cairo_fill(cr);
    RoundedRect(cr, x, cy - h / 2, w, h, h / 2);
    if (on && !ink.dim) {
        cairo_pattern_t* p = VerticalGradient(cy - h / 2, kLampOnDeep, cy + h / 2, kLampOn);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        SetColour(cr, ink.dim ? Rgb{84, 96, 110} : Rgb{18, 52, 78});
        cairo_fill(cr);
    }
    const double kx = on ? x + w - h / 2 : x + h / 2;
    const Rgb pearl = ink.dim ? Rgb{170, 178, 186} : on ? Rgb{250, 255, 244} : Rgb{150, 178, 190};
    cairo_pattern_t* p =
        RadialLight(kx, cy, h / 2 - 1, kx - 2, cy - 2.5, pearl, Mix(pearl, kInk, 0.35));
    Ellipse(cr, kx, cy, h / 2 - 1, h / 2 - 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A tiny window (title bar and frame) or a tiny screen filled edge to edge
// with its corners pushed outward, 20 wide, centred on cy.
void DrawDisplayIcon(cairo_t* cr, double x, double cy, bool full, const Ink& ink) {
    const double w = 20, h = 15, y = cy - h / 2;
    const Rgb light = ink.dim ? ink.word : kFoam;
    const Rgb bar = ink.dim ? ink.caption : kGold;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (!full) {
        cairo_rectangle(cr, x, y, w, h);
        SetColour(cr, ink.outline);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke_preserve(cr);
        SetColour(cr, Mix(light, kTeal, 0.55));
        cairo_fill(cr);
        cairo_rectangle(cr, x, y, w, 4.5);
        SetColour(cr, bar);
        cairo_fill(cr);
        cairo_rectangle(cr, x, y, w, h);
        SetColour(cr, light);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    } else {
        cairo_rectangle(cr, x + 3, y + 3, w - 6, h - 6);
        SetColour(cr, ink.outline);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        SetColour(cr, bar);
        cairo_fill(cr);
        // Corner brackets.
        const double k = 5;
        const double cxs[4] = {x, x + w, x, x + w}, cys[4] = {y, y, y + h, y + h};
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 4; ++i) {
                const double sx = i % 2 ? -1 : 1, sy = i / 2 ? -1 : 1;
                cairo_move_to(cr, cxs[i], cys[i] + sy * k);
                cairo_line_to(cr, cxs[i], cys[i]);
                cairo_line_to(cr, cxs[i] + sx * k, cys[i]);
            }
            SetColour(cr, pass == 0 ? ink.outline : light);
            cairo_set_line_width(cr, pass == 0 ? 4.6 : 1.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
}

// A rounded arrowhead pointing left, 14 wide, centred on cy.
void DrawBackArrow(cairo_t* cr, double x, double cy, State state, const Ink& ink) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + 1, cy);
    cairo_line_to(cr, x + 13, cy - 7.5);
    cairo_line_to(cr, x + 13, cy + 7.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4.4);
    SetColour(cr, ink.outline);
    cairo_stroke_preserve(cr);
    if (ink.dim) {
        SetColour(cr, ink.word);
        cairo_fill(cr);
        return;
    }
    cairo_pattern_t* p = VerticalGradient(
        cy - 7.5, state == State::Lit ? Rgb{255, 252, 226} : kGoldLight, cy + 7.5, kGold);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Three rising bars with their feet on `baseline`, the first `lit` golden:
// how hard the sea will be.
void DrawLevelBars(cairo_t* cr, double left, double baseline, int lit, const Ink& ink) {
    const double w = 5.5, gap = 3.2;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i) {
            const double x = left + i * (w + gap), h = 9 + i * 5.5;
            if (pass == 0) {
                RoundedRect(cr, x - 1.6, baseline - h - 1.6, w + 3.2, h + 3.2, 2.6);
                SetColour(cr, ink.outline);
                cairo_fill(cr);
                continue;
            }
            RoundedRect(cr, x, baseline - h, w, h, 1.4);
            if (i < lit && !ink.dim) {
                cairo_pattern_t* p = VerticalGradient(baseline - h, kGoldLight, baseline, kGold);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            } else {
                SetColour(cr, ink.dim ? Rgb{110, 122, 134} : Rgb{26, 74, 100});
                cairo_fill(cr);
            }
        }
    }
}

// Writes the lines stacked and centred on (cx, cy), shrinking any line wider
// than maxWidth.
void WriteLines(cairo_t* cr, const std::vector<Line>& lines, double cx, double cy, double maxWidth,
                State state, const Glass& base) {
    const Ink ink = InkFor(state, base);
    double total = 0;
    for (const Line& l : lines) total += LineHeight(l);
    double y = cy - total / 2;
    for (const Line& l : lines) {
        const double h = LineHeight(l);
        const double mid = y + h / 2;
        y += h;
        // Width of the leading icon and the gap after it.
        double icon = 0;
        if (l.role == Role::Toggle) icon = 27 + 6;
        if (l.role == Role::Window || l.role == Role::FullScreen) icon = 20 + 6;
        if (l.role == Role::Back) icon = 14 + 5;
        double size = l.size;
        const double fit = maxWidth - icon;
        const double advance = TextAdvance(cr, l.text, size);
        if (advance > fit) size *= fit / advance;
        const double width = icon + TextAdvance(cr, l.text, size);
        const double left = cx - width / 2;
        // The cap height of the bold face is about 0.73 of its size.
        const double baseline = mid + size * 0.365;
        const bool caption = l.role == Role::Caption;
        Rgb colour = caption ? ink.caption : ink.word;
        if (l.role == Role::Toggle && !ink.dim)
            colour = l.on ? Rgb{206, 255, 200} : Mix(ink.word, kTeal, 0.3);
        if (l.role == Role::Toggle) DrawSwitch(cr, left, mid, l.on, ink);
        if (l.role == Role::Window || l.role == Role::FullScreen)
            DrawDisplayIcon(cr, left, mid, l.role == Role::FullScreen, ink);
        if (l.role == Role::Back) DrawBackArrow(cr, left, mid, state, ink);
        cairo_pattern_t* gold = nullptr;
        if (l.role == Role::GoldWord && !ink.dim) {
            gold = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
            AddStop(gold, 0.0, state == State::Lit ? Rgb{255, 252, 226} : kGoldLight);
            AddStop(gold, 0.55, state == State::Lit ? kGoldLight : Rgb{255, 222, 104});
            AddStop(gold, 1.0, kGold);
        }
        WriteAt(cr, l.text, size, left + icon, baseline, colour, ink.outline, caption ? 3.0 : 3.8,
                gold);
        if (gold) cairo_pattern_destroy(gold);
    }
}

// ---------------------------------------------------------------------------
// Buttons

// A button: its outline within the cell, its label, and any ornament drawn
// over the glass.
struct Button {
    const char* group;
    Shape shape;
    std::vector<Line> lines;
    double textDx = 0, textDy = 0;
    std::function<void(cairo_t*, State, const Ink&)> ornament = {};
    const Glass* glass = &kTealGlass;
    double maxWidth = 0; // 0: most of the outline's width
};

void DrawButtonImage(Sheet& sheet, Box cell, const Button& b, State state) {
    sheet.Sprite(
        cell,
        [&](cairo_t* cr) {
            // Pressed, the bubble sinks a pixel and its label a little more.
            if (state == State::Pressed) cairo_translate(cr, 0, 1);
            DrawGlass(cr, b.shape, state, *b.glass);
            const double sink = state == State::Pressed ? 0.6 : 0;
            const double maxWidth = b.maxWidth > 0 ? b.maxWidth : 2 * b.shape.rx - 26;
            const double middle = (b.shape.Top() + b.shape.Bottom()) / 2;
            WriteLines(cr, b.lines, b.shape.cx + b.textDx, middle + b.textDy + sink, maxWidth,
                       state, *b.glass);
            if (b.ornament) {
                cairo_translate(cr, 0, sink);
                b.ornament(cr, state, InkFor(state, *b.glass));
            }
        },
        SpriteStyle{b.glass->rim});
}

// Draws a button's images along one row of its group: normal, lit, pressed
// and, for the continue buttons, disabled.
void DrawButtonRow(Sheet& sheet, const Button& b, int row, bool withDisabled) {
    const State states[4] = {State::Normal, State::Lit, State::Pressed, State::Disabled};
    for (int col = 0; col < (withDisabled ? 4 : 3); ++col)
        DrawButtonImage(sheet, Cell(b.group, col, row), b, states[col]);
}

// A five-pointed star with a dark outline.
void DrawStar(cairo_t* cr, double cx, double cy, double r, State state, const Ink& ink) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3.2);
    SetColour(cr, ink.outline);
    cairo_stroke_preserve(cr);
    if (ink.dim) {
        SetColour(cr, ink.word);
    } else {
        cairo_pattern_t* p =
            RadialLight(cx, cy, r, cx - r * 0.3, cy - r * 0.4,
                        state == State::Lit ? Rgb{255, 253, 236} : kGoldLight, kGold);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    cairo_fill(cr);
}

} // namespace

void DrawMenus(Sheet& b005, Sheet& b006) {
    // ---- main menu --------------------------------------------------------
    // The cluster on screen: new game on top, continue best tucked under its
    // right end (the two kept a few pixels apart), continue latest to the left, then difficulty and
    // options, high scores and quit stepping down to the lower right.
    const Button newGame{
        "menu new game", {84, 38, 80, 34, 2.45, 0.04, -0.03}, {{"New game", 21, Role::GoldWord}}};
    const Button latest{"menu continue latest",
                        {87.5, 37, 84, 33.5, 2.5, 0.05, 0.03},
                        {{"Continue", 18}, {"latest", 18}}};
    Button best{
        "menu continue best", {90, 63, 64, 43, 2.2, 0.03, -0.02}, {{"Continue", 18}, {"best", 18}}};
    best.textDy = 8;
    best.ornament = [](cairo_t* cr, State state, const Ink& ink) {
        DrawStar(cr, 90, 35, 9, state, ink);
    };
    const Button options{"menu options", {67.5, 32.5, 64, 29, 2.5, 0.04, 0.03}, {{"Options", 18}}};
    const Button scores{
        "menu high scores", {68.5, 31, 65, 27, 2.7, 0.04, -0.03}, {{"High scores", 17}}};
    const Button quit{"menu quit", {69, 29.5, 65, 26, 2.5, 0.04, 0.03}, {{"Quit", 18}}};

    DrawButtonRow(b006, newGame, 0, false);
    DrawButtonRow(b006, latest, 0, true);
    DrawButtonRow(b006, best, 0, true);
    DrawButtonRow(b006, scores, 0, false);
    DrawButtonRow(b006, quit, 0, false);
    // Options: normal and lit side by side, pressed in a cell of its own.
    DrawButtonImage(b006, Cell("menu options", 0), options, State::Normal);
    DrawButtonImage(b006, Cell("menu options", 1), options, State::Lit);
    DrawButtonImage(b006, Cell("menu options pressed"), options, State::Pressed);

    // Difficulty: one row per level, the bars beside the word counting it out.
    const char* levels[3] = {"Easy", "Medium", "Hard"};
    for (int row = 0; row < 3; ++row) {
        Button difficulty{"menu difficulty",
                          {69, 29.5, 66, 26.5, 2.6, 0.04, -0.03},
                          {{"Difficulty", 11, Role::Caption}, {levels[row], 16.5}}};
        difficulty.textDx = -15;
        difficulty.maxWidth = 78;
        difficulty.ornament = [row](cairo_t* cr, State, const Ink& ink) {
            DrawLevelBars(cr, 101, 41, row + 1, ink);
        };
        DrawButtonRow(b006, difficulty, row, false);
    }

    // ---- options menu -----------------------------------------------------
    for (int row = 0; row < 2; ++row) {
        const bool on = row == 1;
        const Line state{on ? "On" : "Off", 15, Role::Toggle, on};
        Button vsync{
            "option vsync", {78, 38, 74, 34, 2.45, 0.04, -0.03}, {{"Vertical sync", 17}, state}};
        vsync.textDx = -6;
        const Button waves{
            "option waves", {81.5, 37, 78, 33.5, 2.5, 0.05, 0.03}, {{"Waves", 18}, state}};
        const Button background{"option background",
                                {88, 48, 68, 35, 2.35, 0.04, -0.02},
                                {{"Animated", 16}, {"background", 16}, state}};
        const Button display{
            "option display",
            {77, 41, 74, 37, 2.45, 0.04, 0.03},
            {{"Display", 11, Role::Caption},
             {on ? "Full screen" : "Window", 16, on ? Role::FullScreen : Role::Window}}};
        const Button bubbles{
            "option bubbles", {78.5, 38.5, 75, 34.5, 2.5, 0.04, -0.03}, {{"Bubbles", 18}, state}};
        DrawButtonRow(b005, vsync, row, false);
        DrawButtonRow(b005, waves, row, false);
        DrawButtonRow(b005, background, row, false);
        DrawButtonRow(b005, display, row, false);
        DrawButtonRow(b005, bubbles, row, false);
    }
    const Button back{"option back", {58, 34, 54, 30, 2.5, 0.04, 0.03}, {{"Back", 18, Role::Back}}};
    DrawButtonRow(b005, back, 0, false);
}

void DrawGameButtons(Sheet& b007) {
    // One rounded outline for every in-game button: the game cuts their
    // click area from the start button's normal image.
    const Shape pill{59.5, 25.5, 57.5, 23.5, 2, 0, 0, 16};
    Button start{"button start", pill, {{"Start", 16}}};
    start.maxWidth = 99;
    Button resume = start, name = start, end = start;
    resume.group = "button continue";
    resume.lines = {{"Continue", 16}};
    name.group = "button enter name";
    name.lines = {{"Enter name", 16}};
    end.group = "button end game";
    end.lines = {{"End game", 16}};
    // After the whole sea is saved, the same button in gold.
    Button won = end;
    won.group = "button end game won";
    won.glass = &kGoldGlass;
    won.ornament = [](cairo_t* cr, State state, const Ink&) {
        // A twinkle at each end.
        const double alpha = state == State::Pressed ? 0.7 : 0.95;
        for (int side = 0; side < 2; ++side) {
            const double x = side ? 104 : 14, y = side ? 12 : 39;
            const double r = side ? 4.6 : 3.8;
            cairo_new_path(cr);
            for (int i = 0; i < 8; ++i) {
                const double a = i * kPi / 4;
                const double rr = i % 2 ? r * 0.3 : r;
                cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
            }
            cairo_close_path(cr);
            SetColour(cr, Rgb{255, 253, 236}, alpha);
            cairo_fill(cr);
        }
    };
    for (const Button* b : {&start, &resume, &name, &end, &won}) DrawButtonRow(b007, *b, 0, false);
}

} // namespace assetgen
