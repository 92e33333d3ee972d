/*
 * Builds the header line that opens a run in the log, and cuts an existing log down to its newest
 * runs. Both use kMark: the header starts with it, and a line that starts with it begins a run.
 */
#include "shell/run_log.h"

#include <vector>

namespace sirelle {

namespace {

constexpr const char* kMark = "=== Sirelle ";

} // namespace

std::string RunLogHeader(const std::string& version, std::time_t started) {
    char when[32] = "an unknown time";
    std::tm utc{};
#if defined(_WIN32)
    const bool known = gmtime_s(&utc, &started) == 0;
#else
    const bool known = gmtime_r(&started, &utc) != nullptr;
#endif
    if (known) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return std::string(kMark) + version + ", run started " + when + " ===\n";
}

std::string RunLogKept(const std::string& log, size_t runs, size_t maxBytes) {
    // Where each run's header line begins.
    std::vector<size_t> starts;
    for (size_t at = 0; at < log.size();) {
        if (log.compare(at, std::char_traits<char>::length(kMark), kMark) == 0)
            starts.push_back(at);
        const size_t end = log.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    size_t from = log.size();
    size_t kept = 0;
    // From newest to oldest, each size measured to the log's end. With runs of 10, 30 and 20 bytes
    // and maxBytes 40 only the last stays, since 50 is too much.
    for (size_t i = starts.size(); i-- > 0 && kept < runs; ++kept) {
        if (log.size() - starts[i] > maxBytes) break;
        from = starts[i];
    }
    std::string out = log.substr(from);
    if (!out.empty() && out.back() != '\n') out += '\n'; // a run cut short mid-line
    return out;
}

} // namespace sirelle
