#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>

namespace assetgen {

namespace {

// ---------------------------------------------------------------------------
// Basics: the clip rate, time in samples, our own noise.

constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// A partial fades out between these two frequencies instead of folding back
// over the 5512 Hz top of an 11025 Hz clip.
constexpr double kFadeFrom = 4300.0;
constexpr double kFadeTo = 5000.0;

using Samples = std::vector<double>;
using Curve = std::function<double(double)>; // a value over seconds

int ToSamples(double seconds) {
    return int(std::lround(seconds * kRate));
}

double Seconds(int n) {
    return double(n) / kRate;
}

Samples Silence(double seconds) {
    return Samples(std::size_t(ToSamples(seconds)), 0.0);
}

// xorshift32. Every effect seeds its own, so changing one effect never moves
// the noise of another. Draw at most one number per statement: the order in
// which a call's arguments are worked out differs between compilers.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed != 0 ? seed : 0x2545F491u) {}

    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // [0, 1) from the top 24 bits.
    double Unit() { return double(Next() >> 8) / 16777216.0; }
    // [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

  private:
    std::uint32_t state_;
};

double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---------------------------------------------------------------------------
// Envelopes.

// 0 to 1 over `length` seconds on a half cosine; 0 before, 1 after.
double Rise(double t, double length) {
    if (t <= 0.0) return 0.0;
    if (t >= length) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

double Decay(double t, double tau) {
    return std::exp(-t / tau);
}

// A level through (time, level) points, eased between them on half cosines so
// no corner clicks. It holds the first level before the first point and the
// last after the last.
class Env {
  public:
    Env(std::initializer_list<std::pair<double, double>> points) : points_(points) {}

    double operator()(double t) const {
        if (t <= points_.front().first) return points_.front().second;
        for (std::size_t i = 1; i < points_.size(); ++i) {
            if (t < points_[i].first) {
                const auto [t0, v0] = points_[i - 1];
                const auto [t1, v1] = points_[i];
                return v0 + (v1 - v0) * Rise(t - t0, t1 - t0);
            }
        }
        return points_.back().second;
    }

  private:
    std::vector<std::pair<double, double>> points_;
};

// A struck note: rises over `attack`, decays with time constant `tau` and is
// closed by a short release that ends exactly at `length`.
Curve Strike(double attack, double tau, double length, double gain = 1.0) {
    const double release = std::min(0.03, length * 0.25);
    return [=](double t) {
        return gain * Rise(t, attack) * Decay(t, tau) *
               (1.0 - Rise(t - (length - release), release));
    };
}

// A held note: rises over `attack`, holds at `gain` and releases over the
// last `release` seconds of `length`.
Curve Hold(double attack, double release, double length, double gain = 1.0) {
    return [=](double t) {
        return gain * Rise(t, attack) * (1.0 - Rise(t - (length - release), release));
    };
}

Curve Hz(double freq) {
    return [freq](double) { return freq; };
}

// ---------------------------------------------------------------------------
// Tone colours: partials with their own extra decay per second, so the upper
// ones of a struck note die first, as on a real glass or bar.

struct Partial {
    double ratio;
    double gain;
    double damping;
    double phase = 0.0; // where it starts, in cycles
};
using Timbre = std::vector<Partial>;

// Harmonics 1..count, the k-th at 1/k^tilt; odd ones only when asked. With
// `spread` the starting phases follow k(k-1)/2N cycles, which smears each
// period's energy out instead of stacking it into one spike: the same colour
// with a much lower peak.
Timbre Harmonics(int count, double tilt, bool oddOnly, bool spread = false) {
    Timbre t;
    for (int k = 1; k <= count; ++k) {
        if (oddOnly && k % 2 == 0) continue;
        const double phase = spread ? double(k * (k - 1)) / (2.0 * count) : 0.0;
        t.push_back(Partial{double(k), 1.0 / std::pow(double(k), tilt), 0.0, phase});
    }
    return t;
}

const Timbre kSine{{1.0, 1.0, 0.0}};
const Timbre kGlass{{1.0, 1.0, 0.0}, {2.0, 0.30, 6.0}, {2.76, 0.14, 14.0}, {5.40, 0.06, 30.0}};
const Timbre kWood{{1.0, 1.0, 0.0}, {2.32, 0.35, 60.0}, {4.25, 0.12, 120.0}};
const Timbre kOcarina{{1.0, 1.0, 0.0}, {2.0, 0.18, 0.0}, {3.0, 0.07, 0.0}};
const Timbre kBody{{1.0, 1.0, 0.0}, {2.0, 0.35, 0.0}, {3.0, 0.15, 0.0}, {4.0, 0.06, 0.0}};
const Timbre kSoftSaw = Harmonics(8, 1.4, false);
const Timbre kBuzz = Harmonics(28, 1.0, false, true);
const Timbre kReed = Harmonics(15, 0.9, true);

double BandGuard(double freq) {
    if (freq <= kFadeFrom) return 1.0;
    if (freq >= kFadeTo) return 0.0;
    return 1.0 - Rise(freq - kFadeFrom, kFadeTo - kFadeFrom);
}

// ---------------------------------------------------------------------------
// Voices. Every time a voice is given is in seconds from its own start.

// Adds a tone whose pitch follows `freq` and whose level follows `amp`; the
// level should start from 0, since partials need not start at phase 0.
void AddTone(Samples& out, double start, double length, const Curve& freq, const Curve& amp,
             const Timbre& timbre) {
    const int first = ToSamples(start);
    const int count = ToSamples(length);
    std::vector<double> phase;
    for (const Partial& p : timbre) phase.push_back(p.phase);
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        if (n >= int(out.size())) break;
        const double t = Seconds(i);
        const double f = freq(t);
        double v = 0.0;
        for (std::size_t k = 0; k < timbre.size(); ++k) {
            const Partial& p = timbre[k];
            const double pf = f * p.ratio;
            v += p.gain * BandGuard(pf) * std::exp(-p.damping * t) * std::sin(kTwoPi * phase[k]);
            phase[k] += pf / kRate;
            phase[k] -= std::floor(phase[k]);
        }
        if (n >= 0) out[std::size_t(n)] += amp(t) * v;
    }
}

// Adds a two-operator FM tone: a sine carrier at `freq` whose phase a sine at
// `ratio` times the carrier swings by `index` radians.
void AddFm(Samples& out, double start, double length, const Curve& freq, double ratio,
           const Curve& index, const Curve& amp) {
    const int first = ToSamples(start);
    const int count = ToSamples(length);
    double carrier = 0.0;
    double modulator = 0.0;
    for (int i = 0; i < count; ++i) {
        const int n = first + i;
        if (n >= int(out.size())) break;
        const double t = Seconds(i);
        const double f = freq(t);
        const double v = std::sin(kTwoPi * carrier + index(t) * std::sin(kTwoPi * modulator));
        if (n >= 0) out[std::size_t(n)] += amp(t) * v;
        carrier += f / kRate;
        carrier -= std::floor(carrier);
        modulator += f * ratio / kRate;
        modulator -= std::floor(modulator);
    }
}

// A bubble: a sine whose pitch rises as it closes, gone quickly.
void AddBubble(Samples& out, double start, double freq, double length, double gain) {
    AddTone(
        out, start, length, [=](double t) { return freq * (1.0 + 0.9 * t / length); },
        Strike(0.002, length * 0.3, length, gain), kSine);
}

// A twinkle: a short high glint for sparkles and shimmer.
void AddTwinkle(Samples& out, double start, double freq, double length, double gain) {
    AddTone(out, start, length, Hz(freq), Strike(0.003, length * 0.3, length, gain), kSine);
}

// A glassy struck note.
void AddGlass(Samples& out, double start, double length, double freq, double tau, double gain) {
    AddTone(out, start, length, Hz(freq), Strike(0.002, tau, length, gain), kGlass);
}

// The fanfares' soft brass: FM that blooms bright on the attack and settles,
// with a vibrato that comes in on the longer notes.
void AddHorn(Samples& out, double start, double length, double freq, double gain,
             double fade = 0.06) {
    const double release = std::min(fade, length * 0.3);
    AddFm(
        out, start, length,
        [=](double t) {
            return freq * (1.0 + 0.006 * Rise(t - 0.15, 0.15) * std::sin(kTwoPi * 5.5 * t));
        },
        1.0, [](double t) { return 0.8 + 1.6 * Decay(t, 0.05); },
        [=](double t) {
            return gain * Rise(t, 0.012) * (0.75 + 0.25 * Decay(t, 0.08)) *
                   (1.0 - Rise(t - (length - release), release));
        });
}

// A mellow chord voice with a slow swell, two copies a hair apart for width.
void AddPad(Samples& out, double start, double length, double freq, double gain,
            double release = 0.08) {
    for (const double detune : {0.997, 1.003})
        AddTone(out, start, length, Hz(freq * detune), Hold(0.05, release, length, gain * 0.5),
                kSoftSaw);
}

// ---------------------------------------------------------------------------
// Filters and effects.

// A second-order filter (the usual bilinear-transform designs), retunable
// per sample for sweeps.
class Biquad {
  public:
    void LowPass(double freq, double q) {
        const auto [cw, alpha] = Prewarp(freq, q);
        Set((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    }
    void HighPass(double freq, double q) {
        const auto [cw, alpha] = Prewarp(freq, q);
        Set((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    }
    // Unity gain at the centre.
    void BandPass(double freq, double q) {
        const auto [cw, alpha] = Prewarp(freq, q);
        Set(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
    }
    void HighShelf(double freq, double gainDb) {
        const double a = std::pow(10.0, gainDb / 40.0);
        const auto [cw, alpha] = Prewarp(freq, 0.7071);
        const double s = 2 * std::sqrt(a) * alpha;
        Set(a * ((a + 1) + (a - 1) * cw + s), -2 * a * ((a - 1) + (a + 1) * cw),
            a * ((a + 1) + (a - 1) * cw - s), (a + 1) - (a - 1) * cw + s,
            2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - s);
    }

    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    static std::pair<double, double> Prewarp(double freq, double q) {
        const double f = std::clamp(freq, 10.0, 0.45 * kRate);
        const double w = kTwoPi * f / kRate;
        return {std::cos(w), std::sin(w) / (2.0 * q)};
    }
    void Set(double b0, double b1, double b2, double a0, double a1, double a2) {
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void LowPass(Samples& s, double freq, double q = 0.7071) {
    Biquad f;
    f.LowPass(freq, q);
    for (double& x : s) x = f.Process(x);
}

double Peak(const Samples& s) {
    double peak = 0.0;
    for (const double x : s) peak = std::max(peak, std::abs(x));
    return peak;
}

void Scale(Samples& s, double gain) {
    for (double& x : s) x *= gain;
}

// Scales to a peak of 1 (silence stays silence).
void Normalise(Samples& s) {
    const double peak = Peak(s);
    if (peak > 0.0) Scale(s, 1.0 / peak);
}

void Mix(Samples& out, const Samples& in, double gain) {
    const std::size_t n = std::min(out.size(), in.size());
    for (std::size_t i = 0; i < n; ++i) out[i] += gain * in[i];
}

// Soft saturation after scaling to a peak of 1: thickens low booms so that
// small speakers hear them.
void Saturate(Samples& s, double drive) {
    Normalise(s);
    const double norm = 1.0 / std::tanh(drive);
    for (double& x : s) x = norm * std::tanh(drive * x);
}

// A crackle gate: sharp grains at random moments, `rate` a second on
// average, each dying away with time constant `tau`.
Samples Grains(int count, double rate, double tau, Rng& rng) {
    Samples gate(std::size_t(std::max(count, 0)), 0.0);
    const double chance = rate / kRate;
    const double fall = std::exp(-1.0 / (tau * kRate));
    double g = 0.0;
    for (double& x : gate) {
        g *= fall;
        if (rng.Unit() < chance) g = std::max(g, rng.Range(0.3, 1.0));
        x = g;
    }
    return gate;
}

// Echoes of the whole clip every `delay` seconds, each `feedback` times the
// last and a little duller, mixed in at `wet`.
void AddEcho(Samples& s, double delay, double feedback, double wet) {
    const std::size_t d = std::size_t(ToSamples(delay));
    Samples echo(s.size(), 0.0);
    Biquad dull;
    dull.LowPass(2500.0, 0.7071);
    for (std::size_t n = d; n < s.size(); ++n)
        echo[n] = dull.Process(s[n - d] + feedback * echo[n - d]);
    Mix(s, echo, wet);
}

// A small watery room: four damped comb filters into two all-passes. `decay`
// is the time to fall by 60 dB, `damping` (0..1) how much duller every pass
// around a comb gets.
void AddReverb(Samples& s, double wet, double decay, double damping) {
    static constexpr int kCombs[] = {277, 311, 337, 373};
    static constexpr int kAllPasses[] = {113, 37};
    Samples rev(s.size(), 0.0);
    for (const int d : kCombs) {
        const double g = std::pow(10.0, -3.0 * d / (decay * kRate));
        Samples line(std::size_t(d), 0.0);
        double lp = 0.0;
        std::size_t at = 0;
        for (std::size_t n = 0; n < s.size(); ++n) {
            const double out = line[at];
            lp = (1.0 - damping) * out + damping * lp;
            line[at] = s[n] + g * lp;
            at = (at + 1) % line.size();
            rev[n] += 0.25 * out;
        }
    }
    for (const int d : kAllPasses) {
        Samples line(std::size_t(d), 0.0);
        std::size_t at = 0;
        for (double& x : rev) {
            const double delayed = line[at];
            const double in = x + 0.5 * delayed;
            line[at] = in;
            x = delayed - 0.5 * in;
            at = (at + 1) % line.size();
        }
    }
    Mix(s, rev, wet);
}

// ---------------------------------------------------------------------------
// The effects.

// A001: a soft tick, a tiny rising bubble over a wooden knock.
Samples Click() {
    Samples s = Silence(0.060);
    AddTone(
        s, 0.0, 0.058, [](double t) { return 900.0 * (1.0 + 5.0 * t); },
        Strike(0.0015, 0.022, 0.058), kSine);
    AddTone(s, 0.0, 0.050, Hz(430.0), Strike(0.001, 0.014, 0.050, 0.6), kWood);
    Rng rng(0xA001u);
    Biquad bp;
    bp.BandPass(2400.0, 1.0);
    for (int n = 0; n < ToSamples(0.008); ++n)
        s[std::size_t(n)] += 0.25 * Decay(Seconds(n), 0.0015) * bp.Process(rng.Signed());
    return s;
}

// A002: a coin, a bright chime: two glassy notes a fourth apart (B5 then
// E6, both of the game's G major), the second with a ringing octave over
// it, and a sparkle of three quick glints climbing above. Short, since it
// rings all through a level.
Samples Coin() {
    Samples s = Silence(0.240);
    AddGlass(s, 0.000, 0.090, Note(83), 0.040, 0.75);
    AddGlass(s, 0.050, 0.190, Note(88), 0.075, 1.0);
    AddGlass(s, 0.050, 0.150, Note(100), 0.040, 0.28);
    static constexpr double kGlints[3][2] = {{0.070, 3100.0}, {0.092, 3600.0}, {0.112, 4150.0}};
    for (const auto& g : kGlints) AddTwinkle(s, g[0], g[1], 0.050, 0.16);
    AddReverb(s, 0.14, 0.40, 0.4);
    return s;
}

// A003: a bad fish bursts: a bubble snapping shut, a crunch of chopped low
// noise, and its bits bubbling away.
Samples FishPop() {
    Samples s = Silence(0.250);
    Rng rng(0xA003u);
    AddTone(
        s, 0.0, 0.090, [](double t) { return 240.0 + 700.0 * Rise(t, 0.04); },
        Strike(0.001, 0.028, 0.090), kBody);
    const int count = ToSamples(0.160);
    const Samples grains = Grains(count, 220.0, 0.003, rng);
    Biquad lp;
    for (int n = 0; n < count; ++n) {
        const double t = Seconds(n);
        lp.LowPass(600.0 + 1400.0 * Decay(t, 0.05), 0.8);
        s[std::size_t(n)] += grains[std::size_t(n)] * Decay(t, 0.08) * lp.Process(rng.Signed());
    }
    for (int i = 0; i < 7; ++i) {
        const double start = 0.03 + 0.022 * i + rng.Range(0.0, 0.015);
        const double freq = rng.Range(550.0, 1400.0);
        const double length = rng.Range(0.025, 0.045);
        AddBubble(s, start, freq, length, 0.45 * (1.0 - 0.09 * i));
    }
    AddReverb(s, 0.15, 0.4, 0.5);
    return s;
}

// A004: a pick-up, good or bad alike, so neither glad nor sorry: a round
// "gulp" (a soft low knock with a bubble swelling up through it) and a
// second, smaller bubble popping after it, ringing away in a short echo.
Samples Pickup() {
    Samples s = Silence(0.400);
    AddTone(
        s, 0.0, 0.160, [](double t) { return 330.0 - 90.0 * Rise(t, 0.1); },
        Strike(0.002, 0.035, 0.160, 0.55), kBody);
    AddTone(
        s, 0.004, 0.220, [](double t) { return 420.0 * std::pow(2.1, Rise(t, 0.07)); },
        Strike(0.004, 0.055, 0.220, 0.9), kSine);
    AddTone(
        s, 0.085, 0.200, [](double t) { return 700.0 * std::pow(1.8, Rise(t, 0.04)); },
        Strike(0.002, 0.040, 0.200, 0.45), kSine);
    Rng rng(0xA004u);
    Biquad bp;
    bp.BandPass(1900.0, 1.2);
    for (int n = 0; n < ToSamples(0.010); ++n)
        s[std::size_t(n)] += 0.18 * Decay(Seconds(n), 0.002) * bp.Process(rng.Signed());
    AddEcho(s, 0.065, 0.25, 0.18);
    return s;
}

// A005: the corner creature's claws: two hard clacks, then a low groan that
// sags in pitch, sung through two vowel-like resonances and slightly driven.
Samples Claws() {
    Samples s = Silence(0.700);
    Rng rng(0xA005u);
    for (int k = 0; k < 2; ++k) {
        const double at = 0.004 + 0.075 * k;
        const double lift = 1.0 + 0.12 * k;
        AddTone(s, at, 0.060, Hz(1150.0 * lift), Strike(0.0005, 0.012, 0.060, 0.6), kWood);
        AddTone(s, at, 0.050, Hz(2350.0 * lift), Strike(0.0005, 0.006, 0.050, 0.3), kSine);
        Biquad bp;
        bp.BandPass(1800.0 * lift, 1.5);
        const int first = ToSamples(at);
        for (int n = 0; n < ToSamples(0.020); ++n)
            s[std::size_t(first + n)] += 0.6 * Decay(Seconds(n), 0.003) * bp.Process(rng.Signed());
    }
    Samples groan(s.size(), 0.0);
    AddTone(
        groan, 0.110, 0.590,
        [](double t) {
            return (70.0 + 40.0 * Decay(t, 0.25)) * (1.0 + 0.02 * std::sin(kTwoPi * 5.0 * t));
        },
        Env{{0.0, 0.0}, {0.08, 1.0}, {0.35, 0.8}, {0.59, 0.0}}, kBuzz);
    Biquad low, vowel1, vowel2;
    low.LowPass(300.0, 0.7071);
    vowel1.BandPass(420.0, 3.0);
    vowel2.BandPass(850.0, 4.0);
    for (double& x : groan) x = 0.3 * low.Process(x) + vowel1.Process(x) + 0.6 * vowel2.Process(x);
    Biquad trim;
    trim.HighPass(110.0, 0.7071);
    for (double& x : groan) x = trim.Process(x);
    Saturate(groan, 1.8); // a little grit in the throat
    LowPass(groan, 2500.0);
    Normalise(groan);
    Mix(s, groan, 1.2);
    AddReverb(s, 0.18, 0.6, 0.5);
    return s;
}

// A006: treasure stolen, a little "whoo" up and a long slide down with a
// growing wobble that dies away as it sinks, bubbles trailing after it.
Samples Whoops() {
    Samples s = Silence(0.700);
    AddTone(
        s, 0.0, 0.620,
        [](double t) {
            const double base =
                t < 0.05 ? 640.0 + 240.0 * Rise(t, 0.05) : 880.0 * std::exp(-(t - 0.05) / 0.28);
            return base * (1.0 + 0.035 * std::min(t / 0.45, 1.0) * std::sin(kTwoPi * 11.0 * t));
        },
        Env{{0.0, 0.0}, {0.012, 1.0}, {0.28, 0.85}, {0.40, 0.40}, {0.50, 0.14}, {0.62, 0.0}},
        kOcarina);
    Rng rng(0xA006u);
    for (int i = 0; i < 4; ++i) {
        const double at = 0.15 + 0.05 * i + rng.Range(0.0, 0.02);
        AddBubble(s, at, rng.Range(600.0, 1000.0), 0.05, 0.2);
    }
    AddEcho(s, 0.090, 0.25, 0.2);
    return s;
}

// The fanfares are written in C and sound in the game's G major, a fourth
// lower.
constexpr int kFanfareKey = -5;
double FanfareNote(int written) {
    return Note(written + kFanfareKey);
}

// A007: level complete, G4 B4 D5 and a held G5 chord on soft brass, glass an
// octave above each note.
Samples LevelComplete() {
    Samples s = Silence(0.800);
    static constexpr int kRun[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        AddHorn(s, 0.09 * i, 0.11, FanfareNote(kRun[i]), 0.7);
        AddGlass(s, 0.09 * i, 0.20, FanfareNote(kRun[i] + 12), 0.08, 0.22);
    }
    AddHorn(s, 0.27, 0.45, FanfareNote(84), 0.8);
    for (const int chord : {79, 76, 72}) AddHorn(s, 0.27, 0.45, FanfareNote(chord), 0.3);
    AddGlass(s, 0.27, 0.45, FanfareNote(96), 0.12, 0.22);
    AddReverb(s, 0.2, 0.7, 0.5);
    return s;
}

// A008: section complete, "ta-ta-ta" on D5, up through E5 and F#5 to a held
// G major chord with a bass line, a low drum, a glass arpeggio and sparkles
// (written in C, below).
Samples SectionComplete() {
    Samples s = Silence(1.500);
    for (int i = 0; i < 3; ++i) {
        const double at = 0.11 * i;
        AddHorn(s, at, 0.10, FanfareNote(79), 0.7);
        AddHorn(s, at, 0.10, FanfareNote(76), 0.3);
        AddHorn(s, at, 0.10, FanfareNote(72), 0.3);
    }
    struct Step {
        double at, length;
        int melody, under1, under2, bass;
    };
    static constexpr Step kSteps[] = {
        {0.34, 0.14, 81, 77, 72, 41}, // A5 over F
        {0.48, 0.14, 83, 79, 74, 43}, // B5 over G
        {0.62, 0.78, 84, 79, 76, 48}, // C6 over C
    };
    for (const Step& st : kSteps) {
        AddHorn(s, st.at, st.length, FanfareNote(st.melody), 0.8);
        AddHorn(s, st.at, st.length, FanfareNote(st.under1), 0.3);
        AddHorn(s, st.at, st.length, FanfareNote(st.under2), 0.3);
        AddTone(s, st.at, st.length, Hz(FanfareNote(st.bass)), Strike(0.01, 0.4, st.length, 0.45),
                kSoftSaw);
    }
    AddTone(s, 0.0, 0.34, Hz(FanfareNote(48)), Strike(0.01, 0.4, 0.34, 0.45), kSoftSaw);
    AddPad(s, 0.62, 0.78, FanfareNote(72), 0.3);
    AddTone(
        s, 0.62, 0.50, [](double t) { return 55.0 + 35.0 * Decay(t, 0.05); },
        Strike(0.003, 0.15, 0.50, 0.6), kBody);
    static constexpr int kArp[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        AddGlass(s, 0.62 + 0.05 * i, 0.50, FanfareNote(kArp[i]), 0.15, 0.22);
    Rng rng(0xA008u);
    for (int i = 0; i < 12; ++i) {
        const double at = rng.Range(0.70, 1.30);
        AddTwinkle(s, at, rng.Range(2800.0, 4300.0), 0.040, 0.08);
    }
    AddReverb(s, 0.22, 1.0, 0.5);
    return s;
}

// A009: the diver hit: a sharp crack of bright noise and a woody knock on
// top, so small speakers hear it, over a low thud (its deepest lows cut) and
// a couple of slow bubbles.
Samples DiverHit() {
    Samples s = Silence(0.250);
    AddTone(
        s, 0.0, 0.200, [](double t) { return 120.0 + 140.0 * Decay(t, 0.03); },
        Strike(0.002, 0.05, 0.200), kBody);
    AddTone(s, 0.0, 0.080, Hz(190.0), Strike(0.001, 0.015, 0.080, 0.5), kWood);
    Rng rng(0xA009u);
    Biquad lp;
    lp.LowPass(600.0, 0.7071);
    for (int n = 0; n < ToSamples(0.060); ++n)
        s[std::size_t(n)] += 0.8 * Decay(Seconds(n), 0.015) * lp.Process(rng.Signed());
    AddBubble(s, 0.05, 260.0, 0.12, 0.6);
    AddBubble(s, 0.10, 340.0, 0.09, 0.4);
    AddBubble(s, 0.14, 300.0, 0.08, 0.3);
    LowPass(s, 1400.0);
    Biquad thin;
    thin.HighPass(160.0, 0.7071);
    for (double& x : s) x = thin.Process(x);
    // The crack: noise through a 1-3 kHz band, gone in a few milliseconds,
    // and a hard knock ringing at 1.6 kHz.
    Samples crack(s.size(), 0.0);
    Biquad band;
    band.BandPass(2000.0, 0.9);
    for (int n = 0; n < ToSamples(0.040); ++n)
        crack[std::size_t(n)] =
            Rise(Seconds(n), 0.0008) * Decay(Seconds(n), 0.006) * band.Process(rng.Signed());
    Normalise(crack);
    AddTone(crack, 0.0, 0.050, Hz(1600.0), Strike(0.0005, 0.008, 0.050, 0.5), kWood);
    Mix(s, crack, 0.75 * Peak(s));
    AddReverb(s, 0.12, 0.4, 0.6);
    return s;
}

// A010: bitten by a fish or shocked by an eel: a jaw's snap shut (a hard
// clack on a low chomp), two fast zaps, then a buzzing FM tone that falls
// from 800 to 110 Hz with an electric flutter and crackle.
Samples Sting() {
    Samples s = Silence(0.960);
    Rng jaw(0xA010Bu);
    AddTone(
        s, 0.0, 0.110, [](double t) { return 180.0 - 70.0 * Rise(t, 0.08); },
        Strike(0.001, 0.03, 0.110, 0.9), kBody);
    for (int k = 0; k < 2; ++k) {
        const double at = 0.028 * k;
        AddTone(s, at, 0.040, Hz(1250.0 - 200.0 * k), Strike(0.0004, 0.006, 0.040, 0.5), kWood);
        Biquad bp;
        bp.BandPass(2000.0 - 300.0 * k, 1.4);
        const int first = ToSamples(at);
        for (int n = 0; n < ToSamples(0.015); ++n)
            s[std::size_t(first + n)] +=
                (0.8 - 0.3 * k) * Decay(Seconds(n), 0.0025) * bp.Process(jaw.Signed());
    }
    const double bite = 0.06;
    for (int k = 0; k < 2; ++k)
        AddTone(
            s, bite + 0.085 * k, 0.090, [](double t) { return 300.0 + 2700.0 * Decay(t, 0.02); },
            Strike(0.001, 0.03, 0.090, 0.6), kSine);
    const double span = 0.86;
    const Env shape{{0.0, 0.0}, {0.04, 1.0}, {0.55, 0.7}, {span, 0.0}};
    AddFm(
        s, bite + 0.02, span,
        [=](double t) { return 800.0 * std::exp(std::log(110.0 / 800.0) * t / span); }, 0.5,
        [=](double t) { return 3.0 - 1.8 * t / span; },
        [=](double t) { return 0.8 * shape(t) * (0.7 + 0.3 * std::sin(kTwoPi * 28.0 * t)); });
    Rng rng(0xA010u);
    const int count = ToSamples(0.800);
    const Samples grains = Grains(count, 90.0, 0.002, rng);
    const Env crackle{{0.0, 1.0}, {0.5, 0.3}, {0.8, 0.0}};
    Biquad hp;
    hp.HighPass(1800.0, 0.7071);
    const int from = ToSamples(bite);
    for (int n = 0; n < count; ++n)
        s[std::size_t(from + n)] +=
            0.35 * crackle(Seconds(n)) * grains[std::size_t(n)] * hp.Process(rng.Signed());
    LowPass(s, 3500.0);
    AddReverb(s, 0.15, 0.5, 0.5);
    return s;
}

// A011: the bomb, a deep falling boom and a blast of noise closing down,
// saturated for body, a slow rumble under it and a cloud of bubbles rising.
Samples Bomb() {
    Samples s = Silence(1.500);
    Rng rng(0xA011u);
    Samples low(s.size(), 0.0);
    AddTone(
        low, 0.0, 1.2, [](double t) { return 45.0 + 45.0 * Decay(t, 0.08); },
        Strike(0.004, 0.35, 1.2), kBody);
    Biquad blast;
    for (int n = 0; n < ToSamples(0.6); ++n) {
        const double t = Seconds(n);
        blast.LowPass(120.0 + 2000.0 * Decay(t, 0.08), 0.7071);
        low[std::size_t(n)] += 1.6 * Rise(t, 0.002) * Decay(t, 0.18) *
                               (1.0 - Rise(t - 0.55, 0.05)) * blast.Process(rng.Signed());
    }
    Samples rumble(s.size(), 0.0);
    Biquad deep, slow;
    deep.LowPass(220.0, 0.7071);
    slow.LowPass(6.0, 0.7071);
    for (double& x : rumble) x = deep.Process(rng.Signed());
    Samples wobble(s.size(), 0.0);
    for (double& x : wobble) x = slow.Process(rng.Signed());
    Normalise(rumble);
    Normalise(wobble);
    const Env swell{{0.0, 0.0}, {0.15, 1.0}, {0.6, 0.5}, {1.45, 0.0}};
    for (std::size_t n = 0; n < rumble.size(); ++n)
        rumble[n] *= swell(Seconds(int(n))) * (0.6 + 0.4 * wobble[n]);
    Normalise(low);
    Mix(low, rumble, 0.35);
    Saturate(low, 2.5);
    Biquad sub;
    sub.HighPass(35.0, 0.7071);
    for (double& x : low) x = sub.Process(x);
    Mix(s, low, 1.0);
    for (int i = 0; i < 25; ++i) {
        const double at = 0.15 + 1.15 * std::pow(rng.Unit(), 1.6);
        const double length = rng.Range(0.05, 0.12);
        AddBubble(s, at, rng.Range(180.0, 650.0), length, 0.6 * (1.0 - at / 1.5));
    }
    LowPass(s, 2500.0);
    AddReverb(s, 0.25, 1.2, 0.6);
    return s;
}

// A012: the game won, a little tune on brass over chords (G, C, D, G, written
// in C below) and a bass, ending on a held G5 with a drum, a glass arpeggio
// and sparkles.
Samples GameWon() {
    Samples s = Silence(3.500);
    const double beat = 0.16;
    struct Tone {
        double beat, beats;
        int note;
    };
    static constexpr Tone kTune[] = {
        {0, 1, 67}, {1, 1, 72}, {2, 1, 76}, {3, 2, 79},
        {5, 1, 76}, {6, 3, 81}, {9, 1, 79}, {10, 1, 83},
    };
    for (const Tone& t : kTune)
        AddHorn(s, t.beat * beat, t.beats * beat, FanfareNote(t.note), 0.75);
    const double finale = 11 * beat;
    // The last chord is held to 2.8 s and then dies away over 0.35 s, with
    // the room ringing on after it.
    const double tail = 3.15 - finale;
    AddHorn(s, finale, tail, FanfareNote(84), 0.85, 0.35);

    struct Chord {
        double beat, beats;
        int notes[4];
    };
    static constexpr Chord kChords[] = {
        {0, 6, {48, 60, 64, 67}},
        {6, 3, {41, 65, 69, 72}},
        {9, 2, {43, 67, 71, 74}},
    };
    for (const Chord& c : kChords) {
        const double at = c.beat * beat;
        const double length = c.beats * beat;
        AddTone(s, at, length, Hz(FanfareNote(c.notes[0])), Strike(0.01, 0.5, length, 0.5),
                kSoftSaw);
        for (int k = 1; k < 4; ++k) AddPad(s, at, length, FanfareNote(c.notes[k]), 0.22);
    }
    AddTone(s, finale, tail, Hz(FanfareNote(48)), Strike(0.01, 0.5, tail, 0.5), kSoftSaw);
    for (const int note : {60, 64, 67, 72}) AddPad(s, finale, tail, FanfareNote(note), 0.22, 0.35);
    AddTone(
        s, finale, 0.6, [](double t) { return 55.0 + 35.0 * Decay(t, 0.05); },
        Strike(0.003, 0.18, 0.6, 0.6), kBody);
    static constexpr int kArp[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        AddGlass(s, finale + 0.06 * i, 0.7, FanfareNote(kArp[i]), 0.18, 0.2);
    Rng rng(0xA012u);
    for (int i = 0; i < 24; ++i) {
        const double at = finale + rng.Range(0.1, 1.0);
        AddTwinkle(s, at, rng.Range(2600.0, 4300.0), 0.045, 0.07);
    }
    AddReverb(s, 0.25, 1.2, 0.5);
    return s;
}

// A013: caught by the diver, three low reedy tones stepping down, doubled a
// little out of tune (and quieter) so they beat roughly without cutting out,
// the last sliding down with a wobble.
Samples KilledByDiver() {
    Samples s = Silence(1.300);
    struct Step {
        double at, length, from, to;
    };
    static constexpr Step kSteps[] = {
        {0.00, 0.22, 220.0, 212.0},
        {0.24, 0.22, 196.0, 188.0},
        {0.48, 0.72, 175.0, 105.0},
    };
    for (const Step& st : kSteps) {
        const bool slide = st.length > 0.3;
        // The slide sinks to its low note over 0.5 s and dies away there.
        const Curve hold = slide ? Curve(Env{{0.0, 0.0},
                                             {0.015, 1.0},
                                             {0.40, 0.9},
                                             {0.55, 0.35},
                                             {0.64, 0.10},
                                             {st.length, 0.0}})
                                 : Hold(0.015, 0.05, st.length);
        for (const auto& voice : {std::pair{1.0, 0.5}, std::pair{1.013, 0.3}}) {
            const double detune = voice.first;
            const double gain = voice.second;
            AddTone(
                s, st.at, st.length,
                [=](double t) {
                    const double glide = slide ? Rise(t - 0.12, 0.38) : t / st.length;
                    const double wobble =
                        slide ? 0.025 * Rise(t - 0.1, 0.2) * std::sin(kTwoPi * 6.0 * t) : 0.0;
                    return detune * st.from * std::pow(st.to / st.from, glide) * (1.0 + wobble);
                },
                [=](double t) {
                    return gain * hold(t) * (0.85 + 0.15 * std::sin(kTwoPi * 31.0 * t));
                },
                kReed);
        }
    }
    LowPass(s, 1800.0);
    AddReverb(s, 0.12, 0.5, 0.5);
    return s;
}

// A014: caught by a plant: two dry snaps of stems breaking, a rustle of
// leaves in bursts that thin out, creaking stems (an uneven train of clicks
// ringing three woody resonances), all over a low wet gulp as she is pulled
// in.
Samples Plant() {
    Samples s = Silence(0.900);
    Rng rng(0xA014u);
    // The leaves: sparse grains of band-limited noise, in a few gusts.
    const Samples grains = Grains(int(s.size()), 150.0, 0.005, rng);
    const Env gusts{{0.0, 0.0}, {0.03, 1.0}, {0.16, 0.45}, {0.26, 0.8}, {0.45, 0.3}, {0.75, 0.0}};
    Biquad leaves, hiss;
    leaves.BandPass(2600.0, 1.4);
    hiss.BandPass(1200.0, 2.5);
    for (std::size_t n = 0; n < s.size(); ++n) {
        const double t = Seconds(int(n));
        const double rustle = leaves.Process(rng.Signed());
        const double air = hiss.Process(rng.Signed());
        s[n] += gusts(t) * (grains[n] * rustle + 0.08 * air);
    }
    // The snaps: a hard tick of bright noise, each ringing a stiff stem.
    for (const double at : {0.000, 0.070}) {
        Biquad bp;
        bp.BandPass(at > 0.0 ? 1700.0 : 2200.0, 1.2);
        const int first = ToSamples(at);
        for (int n = 0; n < ToSamples(0.030); ++n)
            s[std::size_t(first + n)] += 2.2 * Decay(Seconds(n), 0.004) * bp.Process(rng.Signed());
        AddTone(s, at, 0.060, Hz(at > 0.0 ? 900.0 : 1150.0), Strike(0.0005, 0.012, 0.060, 0.5),
                kWood);
    }
    LowPass(s, 3800.0);
    Samples creak(s.size(), 0.0);
    const Env rate{{0.0, 22.0}, {0.3, 55.0}, {0.64, 28.0}};
    const Env level{{0.0, 0.0}, {0.05, 1.0}, {0.5, 0.8}, {0.64, 0.0}};
    const int first = ToSamples(0.18);
    const int count = ToSamples(0.64);
    double next = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = Seconds(i);
        if (t >= next) {
            creak[std::size_t(first + i)] = level(t) * rng.Range(0.6, 1.0);
            next = t + (1.0 + 0.25 * rng.Signed()) / rate(t);
        }
    }
    Biquad wood1, wood2, wood3;
    wood1.BandPass(480.0, 12.0);
    wood2.BandPass(1100.0, 10.0);
    wood3.BandPass(2300.0, 8.0);
    for (double& x : creak) x = wood1.Process(x) + 0.7 * wood2.Process(x) + 0.3 * wood3.Process(x);
    LowPass(creak, 3000.0); // the clicks' own edges, not the wood, reach higher
    Normalise(creak);
    Normalise(s);
    Mix(s, creak, 1.2);
    // The grab: a wet gulp as the stems close round her, a low tone bending
    // down through a throaty band.
    Samples gulp(s.size(), 0.0);
    AddTone(
        gulp, 0.03, 0.40, [](double t) { return 240.0 * std::pow(80.0 / 240.0, Rise(t, 0.28)); },
        Env{{0.0, 0.0}, {0.02, 1.0}, {0.15, 0.8}, {0.28, 0.35}, {0.40, 0.0}}, kBody);
    Biquad throat;
    throat.BandPass(420.0, 1.6);
    for (double& x : gulp) x = 0.5 * x + throat.Process(x);
    Normalise(gulp);
    Mix(s, gulp, 1.1);
    AddReverb(s, 0.15, 0.5, 0.5);
    return s;
}

// A015: charged mode, a root, fifth and octave sweeping up from 160 to 1300 Hz
// with a pulse that quickens, sparkles that thicken, and a glass C6/G6 at the
// top.
Samples PowerUp() {
    Samples s = Silence(1.050);
    const double span = 0.65;
    const Env swell{{0.0, 0.0}, {0.03, 0.6}, {0.6, 1.0}, {0.72, 0.45}, {0.84, 0.12}, {0.95, 0.0}};
    // The root with a fifth and an octave locked to it: rich, and without the
    // slow beating (and the dip it makes) of detuned copies.
    static constexpr std::pair<double, double> kVoices[] = {{1.0, 1.0}, {1.5, 0.3}, {2.0, 0.35}};
    for (const auto& voice : kVoices) {
        const double ratio = voice.first;
        const double gain = voice.second;
        AddTone(
            s, 0.0, 0.95,
            [=](double t) {
                const double x = std::min(t / span, 1.0);
                return ratio * 160.0 * std::pow(1300.0 / 160.0, std::pow(x, 1.3));
            },
            [=](double t) {
                const double pulse = 6.0 * t + 9.0 * t * t; // cycles: quickening from 6 Hz
                return gain * swell(t) * (0.8 + 0.2 * std::sin(kTwoPi * pulse));
            },
            kSoftSaw);
    }
    Rng rng(0xA015u);
    for (int i = 0; i < 22; ++i) {
        const double at = 0.05 + 0.65 * std::sqrt(rng.Unit());
        AddTwinkle(s, at, rng.Range(2000.0, 4300.0), 0.030, 0.10);
    }
    AddGlass(s, 0.60, 0.42, Note(84), 0.1, 0.3);
    AddGlass(s, 0.60, 0.42, Note(91), 0.1, 0.2);
    AddEcho(s, 0.060, 0.25, 0.2);
    return s;
}

// ---------------------------------------------------------------------------
// Finishing: DC removal, end fades, levels, 16-bit samples, the WAV file.

// How loud an effect should end up. `loudness` is in dB of full scale for the
// loudest 100 ms of the weighted signal (see Loudness); `ceiling` is the
// highest peak allowed, in dBFS; the gain is the smaller of the two asks.
// `squash` is how many dB the peaks are held down by first (see Limit), so a
// short knock can be as loud as a held note without peaking higher.
struct Level {
    double loudness;
    double ceiling;
    double squash;
};

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Perceived level: the signal with the lows cut and the presence lifted (the
// ear, and a small speaker, give little under 100 Hz and a lot around 2-4
// kHz), then the mean square of its loudest 100 ms. A clip shorter than that
// counts as padded with silence, as very short sounds do sound quieter.
// Returned as an amplitude.
double Loudness(const Samples& s) {
    Biquad cut, lift;
    cut.HighPass(100.0, 0.5);
    lift.HighShelf(1500.0, 4.0);
    std::vector<double> sums(s.size() + 1, 0.0);
    for (std::size_t n = 0; n < s.size(); ++n) {
        const double w = lift.Process(cut.Process(s[n]));
        sums[n + 1] = sums[n] + w * w;
    }
    const std::size_t window = std::size_t(ToSamples(0.100));
    double loudest = s.size() < window ? sums.back() : 0.0;
    for (std::size_t n = window; n < sums.size(); ++n)
        loudest = std::max(loudest, sums[n] - sums[n - window]);
    return std::sqrt(loudest / double(window));
}

// Holds every peak at least `db` under the loudest one. The gain starts down
// up to 5 ms before a peak, so nothing gets through, and recovers over about
// 40 ms; it is the running mean of a look-around minimum, so it moves
// smoothly and still stays under what each peak needs.
void Limit(Samples& s, double db) {
    if (db <= 0.0 || s.empty()) return;
    Normalise(s);
    const double threshold = DbToGain(-db);
    const int count = int(s.size());
    const int reach = ToSamples(0.0025);
    std::vector<double> need(s.size());
    for (int n = 0; n < count; ++n) {
        const double a = std::abs(s[std::size_t(n)]);
        need[std::size_t(n)] = a > threshold ? threshold / a : 1.0;
    }
    // The smallest need within reach on either side, then a slow way back up.
    const double recover = 1.0 - std::exp(-1.0 / (0.040 * kRate));
    std::vector<double> held(s.size());
    double last = 1.0;
    for (int n = 0; n < count; ++n) {
        double m = 1.0;
        for (int k = std::max(0, n - reach); k <= std::min(count - 1, n + reach); ++k)
            m = std::min(m, need[std::size_t(k)]);
        last = std::min(m, last + (1.0 - last) * recover);
        held[std::size_t(n)] = last;
    }
    // Averaging over the same reach keeps the gain at each peak no higher
    // than it needs: every value averaged saw that peak in its window.
    for (int n = 0; n < count; ++n) {
        double sum = 0.0;
        for (int k = n - reach; k <= n + reach; ++k)
            sum += held[std::size_t(std::clamp(k, 0, count - 1))];
        s[std::size_t(n)] *= sum / double(2 * reach + 1);
    }
}

std::vector<std::int16_t> Finish(Samples s, Level level) {
    // A gentle DC blocker: the noise and saturation can leave an offset.
    double x1 = 0.0, y1 = 0.0;
    for (double& x : s) {
        const double y = x - x1 + 0.995 * y1;
        x1 = x;
        y1 = y;
        x = y;
    }
    // Half-cosine fades that reach exactly 0 on the first and the last sample.
    const std::size_t count = s.size();
    const std::size_t fadeIn = std::min<std::size_t>(std::size_t(ToSamples(0.0015)), count / 4);
    const std::size_t fadeOut = std::min<std::size_t>(std::size_t(ToSamples(0.040)), count / 6);
    for (std::size_t i = 0; i <= fadeIn && i < count; ++i)
        s[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(std::max<std::size_t>(fadeIn, 1)));
    for (std::size_t i = 0; i <= fadeOut && i < count; ++i)
        s[count - 1 - i] *=
            0.5 - 0.5 * std::cos(kPi * double(i) / double(std::max<std::size_t>(fadeOut, 1)));

    Limit(s, level.squash);
    const double loudness = Loudness(s);
    const double peak = Peak(s);
    double gain = 0.0;
    if (loudness > 0.0 && peak > 0.0)
        gain = std::min(DbToGain(level.loudness) / loudness, DbToGain(level.ceiling) / peak);

    std::vector<std::int16_t> pcm(count);
    for (std::size_t i = 0; i < count; ++i) {
        const long v = std::lround(s[i] * gain * 32767.0);
        pcm[i] = std::int16_t(std::clamp(v, -32768L, 32767L));
    }
    return pcm;
}

void PutId(std::vector<std::uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(id[i]));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& pcm) {
    const std::uint32_t dataBytes = std::uint32_t(pcm.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);         // PCM
    Put16(out, 1);         // mono
    Put32(out, kRate);     // samples a second
    Put32(out, kRate * 2); // bytes a second
    Put16(out, 2);         // bytes a sample
    Put16(out, 16);        // bits a sample
    PutId(out, "data");
    Put32(out, dataBytes);
    for (const std::int16_t v : pcm) Put16(out, std::uint16_t(v));
    return out;
}

} // namespace

std::vector<NamedBytes> MakeSoundEffects() {
    struct Effect {
        const char* name;
        Samples (*make)();
        Level level;
    };
    // Matched to the music (which plays about -22 dBFS RMS): the deaths and
    // the fanfares sit a few dB over it, the button and the coin (which plays
    // all the time) clear of it but under the rest; the bomb and the game won
    // get more room but lower peaks, so that several effects at once over the
    // music still don't clip.
    static const Effect kEffects[] = {
        {"A001", Click, {-17.0, -3.0, 6.0}},           // a button
        {"A002", Coin, {-14.0, -3.0, 2.0}},            // a coin caught
        {"A003", FishPop, {-16.0, -3.0, 7.0}},         // a bad fish destroyed
        {"A004", Pickup, {-15.0, -3.0, 2.0}},          // a pick-up taken
        {"A005", Claws, {-17.0, -3.0, 5.0}},           // caught by the corner creature
        {"A006", Whoops, {-15.0, -3.0, 0.0}},          // treasure stolen by the diver
        {"A007", LevelComplete, {-14.0, -3.0, 2.0}},   // level complete
        {"A008", SectionComplete, {-14.0, -2.0, 4.0}}, // section complete
        {"A009", DiverHit, {-16.0, -3.0, 7.0}},        // the diver shot
        {"A010", Sting, {-16.0, -3.0, 3.0}},           // killed by an eel or a fish
        {"A011", Bomb, {-17.0, -5.0, 7.0}},            // a bomb
        {"A012", GameWon, {-16.0, -4.0, 4.0}},         // the game won
        {"A013", KilledByDiver, {-17.0, -3.0, 0.0}},   // killed by the diver
        {"A014", Plant, {-16.0, -3.0, 4.0}},           // caught by a plant
        {"A015", PowerUp, {-14.0, -3.0, 2.0}},         // charged mode started
    };
    std::vector<NamedBytes> out;
    for (const Effect& e : kEffects)
        out.push_back(NamedBytes{e.name, Wav(Finish(e.make(), e.level))});
    return out;
}

} // namespace assetgen
