#include "core/random.h"

namespace sirelle {

namespace {
uint32_t gState = 1;
}

void RandomSeed(uint32_t seed) {
    gState = seed;
}

int Random() {
    gState = gState * 1103515245u + 12345u;
    return int((gState >> 16) & 0x7FFF);
}

} // namespace sirelle
