/* What the C math sources compiled into the rules' math library
 * (cmake/rules_math.cmake) expect of their internal header, written for this
 * game. Every public and internal name is renamed here, before the sources
 * define it, so the library can neither clash with the system's math library
 * nor be replaced by it, and no compiler treats a call as its builtin. */
#ifndef SIRELLE_RULES_MATH_LIBM_H
#define SIRELLE_RULES_MATH_LIBM_H

#include <float.h>
#include <stdint.h>

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "the rules' math must evaluate doubles as doubles (SSE2 or an equivalent, never x87)"
#endif

#define sin sirelle_rules_math_sin
#define cos sirelle_rules_math_cos
#define atan sirelle_rules_math_atan
#define floor sirelle_rules_math_floor
#define scalbn sirelle_rules_math_scalbn
#define __sin sirelle_rules_math_kernel_sin
#define __cos sirelle_rules_math_kernel_cos
#define __rem_pio2 sirelle_rules_math_rem_pio2
#define __rem_pio2_large sirelle_rules_math_rem_pio2_large

typedef double double_t;
typedef float float_t;

double sin(double);
double cos(double);
double atan(double);
double floor(double);
double scalbn(double, int);
double __sin(double, double, int);
double __cos(double, double);
int __rem_pio2(double, double*);
int __rem_pio2_large(double*, double*, int, int, int);

/* fabs and isnan are exact everywhere: the compiler's own. */
#define fabs(x) __builtin_fabs(x)
#define isnan(x) __builtin_isnan(x)

#define predict_true(x) __builtin_expect(!!(x), 1)
#define predict_false(x) __builtin_expect(!!(x), 0)

/* Evaluates an expression for its floating-point exceptions only. */
#define FORCE_EVAL(x)                                                                              \
    do {                                                                                           \
        volatile __typeof__(x) sirelle_forced_ = (x);                                              \
        (void)sirelle_forced_;                                                                     \
    } while (0)

/* The high 32 bits of a double's representation. */
#define GET_HIGH_WORD(hi, d)                                                                       \
    do {                                                                                           \
        union {                                                                                    \
            double f;                                                                              \
            uint64_t i;                                                                            \
        } sirelle_word_ = {(d)};                                                                   \
        (hi) = (uint32_t)(sirelle_word_.i >> 32);                                                  \
    } while (0)

#endif
