// The one random generator: its results and the count of values drawn.
#include "core/random.h"

#include <gtest/gtest.h>

namespace sirelle {
namespace {

TEST(Random, EveryValueDrawnIsCountedScriptedOrNot) {
    RandomSeed(5);
    const uint64_t start = RandomDraws();
    const int scripted[] = {7, 40000};
    RandomScript(scripted, 2);
    EXPECT_EQ(Random(), 7);
    EXPECT_EQ(Random(), 40000 & 0x7FFF);
    for (int i = 0; i < 10; ++i) {
        const int r = Random();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
    EXPECT_EQ(RandomDraws() - start, 12u);
    RandomSeed(5); // seeding starts the sequence again, not the count
    EXPECT_EQ(RandomDraws() - start, 12u);
    RandomScript(nullptr, 0);
}

} // namespace
} // namespace sirelle
