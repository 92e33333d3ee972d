#include "frontend/title_screen_parts.h"

#include "core/random.h"
#include "core/rules_math.h"
#include "gfx/display.h"
#include "gfx/surface.h"

#include <algorithm>
#include <cmath>

namespace sirelle {

namespace {

constexpr int kCell = 20;
constexpr int kColumns = 40;
constexpr int kRows = 30;

double Cosine(double degrees) {
    return RulesCos(degrees * 3.141592654 / 180);
}

// A cell's colour from the sum of its six waves: blue-green, greener and
// bluer where the waves add up.
uint32_t CellColour(double u) {
    const double v = (u + 15) * 6.5;
    return MakeColour(0, int(std::min(v, 70.0)), int(std::min(v, 255.0)));
}

} // namespace

uint32_t TitleBackgroundColour(int r, int k, double alpha, double beta, double gamma,
                               double delta) {
    const double u = Cosine(alpha + 8 * k) + Cosine(beta + 6 * k) + Cosine(gamma + 8 * r) +
                     Cosine(delta + 10 * r) + Cosine(r) + Cosine(k);
    return CellColour(u);
}

void TitleBackground(TitleState& s) {
    // Each of the six waves depends on the row or on the column only, so
    // its cosines are taken once per row or column of cells; the sum keeps
    // its order, so every cell comes out exactly as TitleBackgroundColour.
    double alongK[2][kColumns], acrossK[kColumns], alongR[3][kRows];
    for (int k = 0; k < kColumns; ++k) {
        alongK[0][k] = Cosine(s.backgroundAlpha + 8 * k);
        alongK[1][k] = Cosine(s.backgroundBeta + 6 * k);
        acrossK[k] = Cosine(k);
    }
    for (int r = 0; r < kRows; ++r) {
        alongR[0][r] = Cosine(s.backgroundGamma + 8 * r);
        alongR[1][r] = Cosine(s.backgroundDelta + 10 * r);
        alongR[2][r] = Cosine(r);
    }
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < kColumns; ++k) {
            const double u = alongK[0][k] + alongK[1][k] + alongR[0][r] + alongR[1][r] +
                             alongR[2][r] + acrossK[k];
            FillRect(kCell * k, kCell * r, kCell * k + kCell, kCell * r + kCell, CellColour(u),
                     BackBuffer);
        }
    }
    // Every second frame the sea drifts: two waves run steadily, and all
    // four wander a little.
    if (--s.backgroundCounter > 0) return;
    s.backgroundCounter = 2;
    s.backgroundAlpha -= 8;
    s.backgroundGamma += 8;
    s.backgroundAlpha += Random() % 4;
    s.backgroundBeta += Random() % 6;
    s.backgroundGamma += Random() % 4;
    s.backgroundDelta -= Random() % 6;
}

} // namespace sirelle
