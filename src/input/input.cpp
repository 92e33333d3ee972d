#include "input/input.h"

#include "core/process.h"

namespace sirelle {

int InitDirectInput() {
    return NoInput ? 0 : 1;
}

void ReleaseDirectInput() {}

} // namespace sirelle
