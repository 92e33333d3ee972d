// sirelle-rules-math: the table of the rules' math over the arguments the
// game really uses, for showing that every build computes the same bits.
//
//   sirelle-rules-math check TABLE
//       computes every line of TABLE and compares the bits; prints
//       "rules math: N values, M differ" and exits 1 when any differs
//   sirelle-rules-math make LOG TABLE [PER_FUNCTION]
//       writes TABLE from the arguments a logging runner wrote to LOG (see
//       argument_log.cpp): every distinct argument when there are few, else
//       an even sample of PER_FUNCTION (default 2500) of them, with their
//       results here
//
// A line of TABLE is "<s|c|a> <argument> <result>", both as the 16 hex
// digits of the double's bits.
#include "core/rules_math.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A double's bits and back (memcpy: the web build's standard library has no
// std::bit_cast).
uint64_t BitsOf(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

double Apply(char f, double x) {
    switch (f) {
    case 's':
        return sirelle::RulesSin(x);
    case 'c':
        return sirelle::RulesCos(x);
    default:
        return sirelle::RulesAtan(x);
    }
}

int Check(const char* table) {
    std::FILE* in = std::fopen(table, "r");
    if (!in) {
        std::fprintf(stderr, "sirelle-rules-math: cannot read %s\n", table);
        return 2;
    }
    char f = 0;
    uint64_t arg = 0, want = 0;
    long values = 0, differ = 0;
    int line = 0;
    char text[128];
    while (std::fgets(text, sizeof text, in)) {
        ++line;
        if (text[0] == '#' || text[0] == '\n') continue;
        if (std::sscanf(text, "%c %" SCNx64 " %" SCNx64, &f, &arg, &want) != 3 ||
            (f != 's' && f != 'c' && f != 'a')) {
            std::fprintf(stderr, "sirelle-rules-math: %s: line %d is not sound\n", table, line);
            std::fclose(in);
            return 2;
        }
        ++values;
        const uint64_t got = BitsOf(Apply(f, FromBits(arg)));
        if (got != want && ++differ <= 10)
            std::printf("%c(%a): %016" PRIx64 " here, %016" PRIx64 " in the table\n", f,
                        FromBits(arg), got, want);
    }
    std::fclose(in);
    std::printf("rules math: %ld values, %ld differ\n", values, differ);
    return differ == 0 && values > 0 ? 0 : 1;
}

int Make(const char* log, const char* table, size_t perFunction) {
    std::ifstream in(log, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sirelle-rules-math: cannot read %s\n", log);
        return 2;
    }
    std::map<char, std::set<uint64_t>> seen;
    char f;
    uint64_t bits;
    while (in.read(&f, 1) && in.read(reinterpret_cast<char*>(&bits), 8)) seen[f].insert(bits);
    std::FILE* out = std::fopen(table, "w");
    if (!out) {
        std::fprintf(stderr, "sirelle-rules-math: cannot write %s\n", table);
        return 2;
    }
    std::fprintf(out, "# The rules' sine (s), cosine (c) and arc tangent (a) over arguments a "
                      "recorded game used: argument and result bits.\n");
    for (auto& [fn, args] : seen) {
        const std::vector<uint64_t> all(args.begin(), args.end());
        const size_t n = std::min(all.size(), perFunction);
        for (size_t i = 0; i < n; ++i) {
            const uint64_t a = all[i * all.size() / n];
            std::fprintf(out, "%c %016" PRIx64 " %016" PRIx64 "\n", fn, a,
                         BitsOf(Apply(fn, FromBits(a))));
        }
        std::printf("%c: %zu distinct arguments, %zu kept\n", fn, all.size(), n);
    }
    return std::fclose(out) == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "make") == 0)
        return Make(argv[2], argv[3], argc == 5 ? std::strtoul(argv[4], nullptr, 10) : 2500);
    std::fprintf(stderr, "usage: sirelle-rules-math check TABLE\n"
                         "       sirelle-rules-math make LOG TABLE [PER_FUNCTION]\n");
    return 2;
}
