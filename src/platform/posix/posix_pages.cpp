// Big buffers on POSIX: anonymous mappings, trimmed to start on the
// alignment asked for, with the advice to use huge pages.
#include "platform/pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace sirelle {

bool MachineMapsPages() {
    return true;
}

void* MapPages(std::size_t length, std::size_t alignment) {
    // A little more is mapped and what lies outside the aligned part is
    // handed back.
    void* raw = mmap(nullptr, length + alignment, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + alignment - 1) / alignment * alignment;
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + length + alignment;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void UnmapPages(void* start, std::size_t length) {
    munmap(start, length);
}

} // namespace sirelle
