/*
 * Draws from a 32-bit linear congruential state, serving scripted values first; those count as
 * draws but leave the state untouched.
 */
#include "core/random.h"

namespace sirelle {

namespace {
uint32_t gState = 1;
const int* gScript = nullptr;
int gScriptLeft = 0;
uint64_t gDraws = 0;
} // namespace

void RandomSeed(uint32_t seed) {
    gState = seed;
}

int Random() {
    ++gDraws;
    if (gScriptLeft > 0) {
        --gScriptLeft;
        return *gScript++ & 0x7FFF;
    }
    // Wraps modulo 2^32. From state 1 it gives 1103527590, whose upper bits return 16838.
    gState = gState * 1103515245u + 12345u;
    return int((gState >> 16) & 0x7FFF);
}

void RandomScript(const int* values, int count) {
    gScript = values;
    gScriptLeft = count > 0 ? count : 0;
}

uint64_t RandomDraws() {
    return gDraws;
}

uint32_t RandomState() {
    return gState;
}

int RandomScriptLeft() {
    return gScriptLeft;
}

} // namespace sirelle
