// The transcendental functions of the rules. Every sine, cosine and arc
// tangent whose result reaches the state of a game or of the title screen
// comes from here: one implementation, compiled from the same source with the
// same floating-point settings on every platform (cmake/rules_math.cmake),
// so a recorded game replays bit for bit on any of them. They are not the
// compiler's builtin names, so no call is folded or replaced. Square roots,
// fabs, floor and the like are exact in IEEE arithmetic and need nothing.
#pragma once

extern "C" {
double sirelle_rules_math_sin(double);
double sirelle_rules_math_cos(double);
double sirelle_rules_math_atan(double);
}

namespace sirelle {

inline double RulesSin(double x) {
    return sirelle_rules_math_sin(x);
}
inline double RulesCos(double x) {
    return sirelle_rules_math_cos(x);
}
inline double RulesAtan(double x) {
    return sirelle_rules_math_atan(x);
}

} // namespace sirelle
