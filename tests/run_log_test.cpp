// The run log keeps the last few runs whole and stays small.
#include "shell/run_log.h"

#include <gtest/gtest.h>

#include <string>

namespace sirelle {
namespace {

std::string ARun(int n, const std::string& notes = "") {
    return "=== Sirelle 1.0, run started day " + std::to_string(n) + " ===\n" + notes;
}

TEST(RunLog, HeaderNamesTheVersionAndTheTime) {
    EXPECT_EQ(RunLogHeader("1.2.3", std::time_t(1799090400)),
              "=== Sirelle 1.2.3, run started 2027-01-04 19:20:00 UTC ===\n");
}

TEST(RunLog, KeepsTheLastRunsWhole) {
    const std::string five =
        ARun(1, "a\n") + ARun(2) + ARun(3, "c\nc\n") + ARun(4, "d\n") + ARun(5, "e\n");
    struct Case {
        std::string log;
        size_t runs, maxBytes;
        std::string kept;
    };
    const Case cases[] = {
        {"", 4, 1000, ""},
        {five, 4, 100000, ARun(2) + ARun(3, "c\nc\n") + ARun(4, "d\n") + ARun(5, "e\n")},
        {five, 2, 100000, ARun(4, "d\n") + ARun(5, "e\n")},
        {five, 0, 100000, ""},
        // Only whole runs that fit: the fourth would not.
        {five, 4, ARun(3, "c\nc\n").size() + ARun(4, "d\n").size() + ARun(5, "e\n").size(),
         ARun(3, "c\nc\n") + ARun(4, "d\n") + ARun(5, "e\n")},
        {five, 4, 10, ""}, // not even the last
        // Something before the first header (a log from elsewhere) goes.
        {"stray text\nmore\n" + ARun(1, "a\n"), 4, 1000, ARun(1, "a\n")},
        {"no header at all\n", 4, 1000, ""},
        // A run that ended mid-line (a crash) is closed off.
        {ARun(1, "half a li"), 4, 1000, ARun(1, "half a li\n")},
        // A header's mark in the middle of a line is not a run.
        {ARun(1, "see === Sirelle 9 ===\n"), 4, 1000, ARun(1, "see === Sirelle 9 ===\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunLogKept(c.log, c.runs, c.maxBytes), c.kept)
            << c.runs << " runs, " << c.maxBytes;
}

} // namespace
} // namespace sirelle
