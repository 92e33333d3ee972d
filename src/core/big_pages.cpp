#include "core/big_pages.h"

#include "platform/pages.h"

#include <cstdint>
#include <cstdlib>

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
    const bool mapped = MachineMapsPages() && bytes >= kMappedFrom;
    if (!mapped) {
        auto* header = static_cast<Header*>(std::malloc(kHeader + bytes));
        if (!header) return nullptr;
        header->mappedBytes = 0;
        return reinterpret_cast<uint8_t*>(header) + kHeader;
    }
    // A mapping that starts on a huge-page boundary.
    const std::size_t length = RoundUp(kHeader + bytes, kHugePage);
    void* start = MapPages(length, kHugePage);
    if (!start) return nullptr;
    auto* header = static_cast<Header*>(start);
    header->mappedBytes = length;
    return static_cast<uint8_t*>(start) + kHeader;
}

void BigPagesFree(void* memory) {
    if (!memory) return;
    auto* header = reinterpret_cast<Header*>(static_cast<uint8_t*>(memory) - kHeader);
    if (header->mappedBytes == 0) {
        std::free(header);
        return;
    }
    UnmapPages(header, header->mappedBytes);
}

} // namespace sirelle
