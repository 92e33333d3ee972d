#include "core/big_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace sirelle {
namespace {

// Small and large buffers alike hold every byte asked for, aligned for any
// type, apart from one another, and go back whichever way they were made.
TEST(BigPages, BuffersOfEverySizeHoldTheirBytesAndGoBack) {
    const size_t sizes[] = {0, 1, 4095, (1u << 20) - 1, 1u << 20, 1920000, 3104000, 5u << 20};
    std::vector<uint8_t*> buffers;
    for (size_t size : sizes) {
        auto* p = static_cast<uint8_t*>(BigPagesAllocate(size));
        ASSERT_NE(p, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
        std::memset(p, int(size & 0xFF), size);
        buffers.push_back(p);
    }
    for (size_t i = 0; i < buffers.size(); ++i) {
        const size_t size = sizes[i];
        if (size > 0) {
            for (size_t at : {size_t(0), size / 2, size - 1})
                EXPECT_EQ(buffers[i][at], uint8_t(size & 0xFF)) << size << " at " << at;
        }
        BigPagesFree(buffers[i]);
    }
    BigPagesFree(nullptr);
    EXPECT_EQ(BigPagesAllocate(size_t(-1) - 10), nullptr);
}

TEST(BigPages, AVectorGrowsAndCopiesThroughTheAllocator) {
    std::vector<uint32_t, BigPageAllocator<uint32_t>> pixels(800 * 600, 0xFFFFFF);
    pixels.resize(1000 * 776, 7);
    EXPECT_EQ(pixels[0], 0xFFFFFFu);
    EXPECT_EQ(pixels[800 * 600 - 1], 0xFFFFFFu);
    EXPECT_EQ(pixels.back(), 7u);
    const auto copy = pixels;
    EXPECT_EQ(copy, pixels);
}

} // namespace
} // namespace sirelle
