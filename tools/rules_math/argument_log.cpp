// Linked into a runner (sirelle-sim-math-log) with the linker's --wrap of
// the rules' math: every call's function and argument is appended to the
// file SIRELLE_RULES_MATH_LOG names (a byte s, c or a, then the argument's
// eight bytes), for sirelle-rules-math make.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
double __real_sirelle_rules_math_sin(double);
double __real_sirelle_rules_math_cos(double);
double __real_sirelle_rules_math_atan(double);
}

namespace {

void Log(char f, double x) {
    static std::FILE* out = [] {
        const char* path = std::getenv("SIRELLE_RULES_MATH_LOG");
        return path ? std::fopen(path, "ab") : nullptr;
    }();
    if (!out) return;
    uint8_t record[9];
    record[0] = uint8_t(f);
    std::memcpy(record + 1, &x, 8);
    std::fwrite(record, 1, sizeof record, out);
}

} // namespace

extern "C" {
double __wrap_sirelle_rules_math_sin(double x) {
    Log('s', x);
    return __real_sirelle_rules_math_sin(x);
}
double __wrap_sirelle_rules_math_cos(double x) {
    Log('c', x);
    return __real_sirelle_rules_math_cos(x);
}
double __wrap_sirelle_rules_math_atan(double x) {
    Log('a', x);
    return __real_sirelle_rules_math_atan(x);
}
}
