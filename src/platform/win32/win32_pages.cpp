// Big buffers on Windows are plain memory: there is no huge-page advice to
// give without a privilege the player does not hold.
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
