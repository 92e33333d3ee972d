// Big buffers in WebAssembly: one linear memory and nothing to map (a
// mapping there is a zeroed copy of plain memory, which made the start-up
// five times slower), so they are plain memory.
#include "platform/pages.h"

namespace sirelle {

bool MachineMapsPages() {
    return false;
}

void* MapPages(std::size_t, std::size_t) {
    return nullptr;
}

void UnmapPages(void*, std::size_t) {}

} // namespace sirelle
