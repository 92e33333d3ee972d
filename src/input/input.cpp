/*
 * Neither stub touches state, so calls may repeat in any order.
 */
#include "input/input.h"

namespace sirelle {

int InitDirectInput() {
    return 1;
}

void ReleaseDirectInput() {}

} // namespace sirelle
