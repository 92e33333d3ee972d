#include "core/big_pages.h"

#include <cstdint>
#include <cstdlib>
// SIRELLE_PLAIN_PAGES: a build whose memory has no pages to map or advise
// (WebAssembly's one linear memory, where a mapping is a zeroed copy).
#if defined(_WIN32) || defined(SIRELLE_PLAIN_PAGES)
#define SIRELLE_MAPS_PAGES 0
#else
#define SIRELLE_MAPS_PAGES 1
#include <sys/mman.h>
#endif

namespace sirelle {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a buffer can't fill a huge page worth mapping for.
constexpr std::size_t kMappedFrom = std::size_t(1) << 20;
// Each buffer starts with a note of how it was made; the data follow it,
// still aligned for any type.
constexpr std::size_t kHeader = 64;

struct Header {
    std::size_t mappedBytes; // 0: from malloc
};

std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

void* BigPagesAllocate(std::size_t bytes) {
    if (bytes > std::size_t(-1) / 2 - kHugePage * 2) return nullptr;
#if !SIRELLE_MAPS_PAGES
    const bool mapped = false; // no huge-page advice to give: plain memory
#else
    const bool mapped = bytes >= kMappedFrom;
#endif
    if (!mapped) {
        auto* header = static_cast<Header*>(std::malloc(kHeader + bytes));
        if (!header) return nullptr;
        header->mappedBytes = 0;
        return reinterpret_cast<uint8_t*>(header) + kHeader;
    }
#if SIRELLE_MAPS_PAGES
    // A mapping that starts on a huge-page boundary: a little more is mapped
    // and what lies outside the aligned part is handed back.
    const std::size_t length = RoundUp(kHeader + bytes, kHugePage);
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    auto* header = reinterpret_cast<Header*>(aligned);
    header->mappedBytes = length;
    return reinterpret_cast<uint8_t*>(aligned) + kHeader;
#else
    return nullptr;
#endif
}

void BigPagesFree(void* memory) {
    if (!memory) return;
    auto* header = reinterpret_cast<Header*>(static_cast<uint8_t*>(memory) - kHeader);
    if (header->mappedBytes == 0) {
        std::free(header);
        return;
    }
#if SIRELLE_MAPS_PAGES
    munmap(header, header->mappedBytes);
#endif
}

} // namespace sirelle
