// The project's generator: state * 214013 + 2531011, result bits 16 to 30, one state per thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/random.h"

namespace {

// Collects n consecutive results in the order they were drawn.
std::vector<int> Draw(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(Random());
    return v;
}

TEST(RandomTest, SequencesAfterSeedingWorkedOutByHand) {
    // Seed 1: 1 * 214013 + 2531011 = 2745024, >> 16 = 41; then 2745024 * 214013 + 2531011 mod 2^32
    // = 1210316419, >> 16 = 18467.
    SeedRandom(1);
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    // Seed 0: 2531011 >> 16 = 38.
    SeedRandom(0);
    EXPECT_EQ(Draw(5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
}

// Seeding the main thread does not reach a new thread: its state is 1, so its first two draws
// repeat the seed-1 sequence.
TEST(RandomTest, EachThreadStartsAtStateOne) {
    SeedRandom(12345);
    std::vector<int> other;
    std::thread([&] { other = Draw(2); }).join();
    EXPECT_EQ(other, (std::vector<int>{41, 18467}));
}

TEST(RandomTest, ResultsStayInRange) {
    // The largest seed is used to check that every result stays between 0 and kRandomMax.
    SeedRandom(0xFFFFFFFFu);
    for (int v : Draw(1000)) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, kRandomMax);
    }
}

}  // namespace
