/* The sources of the rules' math library that include <math.h> get the
 * library's own declarations (libm.h), never the system's. */
#ifndef SIRELLE_RULES_MATH_MATH_H
#define SIRELLE_RULES_MATH_MATH_H
#include "core/rules_math/libm.h"
#endif
