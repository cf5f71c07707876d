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
  // The engine is fixed, so the first draws of a seed are fixed for all time.
  Rng c(12345);
  std::vector<uint32_t> first = {c.Below(100), c.Below(100), c.Below(100)};
  Rng d(12345);
  EXPECT_EQ(first, (std::vector<uint32_t>{d.Below(100), d.Below(100), d.Below(100)}));
}

}  // namespace
}  // namespace va
