// The game's one random generator: results 0..32767, seeded once per run.
// A random integer 0..n-1 is a result modulo n; the order of draws is part of
// the game's behaviour, so every draw goes through here.
#pragma once

#include <cstdint>

namespace sirelle {

void RandomSeed(uint32_t seed);
int Random(); // 0..32767

// How many results have been drawn since the process started, scripted ones
// included: the order and count of draws is what a check of a spawn or a
// set-up looks at.
uint64_t RandomDraws();
// The generator's state: the next result follows from it alone (scripted
// results aside).
uint32_t RandomState();

// For tests: the next results are `count` values from `values`, in order,
// before the seeded sequence goes on. The values must outlive their use.
void RandomScript(const int* values, int count);
// How many scripted results have not been drawn yet.
int RandomScriptLeft();

} // namespace sirelle
