// The run log, Settings/sirelle.log: what each run prints on stderr, kept
// for a bug report. Every run starts with a line naming the version and
// when it began; the log keeps only the last few runs, so it stays small.
// The entry points write it (each with its own file calls); this is the
// part they share.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace sirelle {

constexpr const char* kRunLogPath = "Settings/sirelle.log";
// The runs kept from before, and at most how much of them.
constexpr size_t kRunLogEarlierRuns = 4;
constexpr size_t kRunLogEarlierBytes = 48 * 1024;
// At most how much one run writes into the log; the rest is left out.
constexpr size_t kRunLogRunBytes = 64 * 1024;

// "=== Sirelle 1.2.0, run started 2027-01-04 19:20:00 UTC ===\n".
std::string RunLogHeader(const std::string& version, std::time_t started);

// What of an existing log is kept before a new run is added: the last
// `runs` runs, each whole, as many as fit in `maxBytes` (the newest first);
// anything before the first run's header line is dropped.
std::string RunLogKept(const std::string& log, size_t runs, size_t maxBytes);

} // namespace sirelle
