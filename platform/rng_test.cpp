#include "platform/rng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/clock.h"

namespace va {
namespace {

TEST(RngTest, BelowStaysInRangeAndCoversIt) {
  Rng rng(42);
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 7000; ++i) {
    uint32_t v = rng.Below(7);
    ASSERT_LT(v, 7u);
    ++seen[v];
  }
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(rng.Below(0), 0u);
  EXPECT_EQ(rng.Below(1), 0u);
}

TEST(RngTest, FractionIsInHalfOpenUnitInterval) {
  Rng rng(7);
  double low = 1, high = 0;
  for (int i = 0; i < 10000; ++i) {
    double f = rng.Fraction();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
}

TEST(RngTest, PercentTestEdges) {
  Rng rng(1);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_TRUE(rng.PercentTest(100));
    EXPECT_FALSE(rng.PercentTest(-1));
  }
}

TEST(RngTest, SameSeedSameSequenceAndVaSeedIsHonoured) {
  setenv("VA_SEED", "12345", 1);
  FakeClock clock;
  Rng a = MakeRng(clock);
  unsetenv("VA_SEED");
  Rng b(12345);
  EXPECT_EQ(a.seed(), 12345u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Below(1000), b.Below(1000));
}

// One seed gives the same game with every standard library: each draw takes
// one output of the 64-bit Mersenne Twister, whose 10000th output from seed
// 5489 the C++ standard fixes (9981545732273789042), and our own arithmetic
// turns it into a number below n or a fraction.
TEST(RngTest, DrawsFollowTheStandardEngineOutput) {
  const uint64_t x = 9981545732273789042ull;
  Rng below(5489), fraction(5489);
  for (int i = 0; i < 9999; ++i) {
    below.Below(1);
    fraction.Fraction();
  }
  EXPECT_EQ(below.Below(1000), 541u);  // x * 1000 / 2^64, rounded down
  EXPECT_EQ(fraction.Fraction(), static_cast<double>(x >> 11) * 0x1.0p-53);
}

}  // namespace
}  // namespace va
