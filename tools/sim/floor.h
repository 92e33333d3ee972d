// The floor of the game's start-up: what inflating every entry of the
// archive costs with plain zlib, the one piece of the start-up's work that
// can't be left out. Printed beside the runner's start-up time so the two are
// measured on the same machine in the same run.
#pragma once

#include <string>

namespace sirelle::sim {

// Inflates every compressed entry of the archive `archivePath` with zlib's
// uncompress, each into a buffer of its own, `runs` times, and prints the
// best run as "bench floor inflate_ms=N entries=K unpacked_bytes=B". 0 on
// success; 1 (with a message) when the archive can't be read.
int PrintInflateFloor(const std::string& archivePath, int runs);

} // namespace sirelle::sim
