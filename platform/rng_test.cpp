#include "platform/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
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

// Seeds that matter: zero, one, the standard default, the largest, and those
// the game's own tests and benchmarks play with. 5000 draws cross 16 refills.
constexpr uint64_t kSeeds[] = {0, 1, 5489, 7, 42, 515, 1234, 12345, 20260304, 0x9E3779B97F4A7C15ull, ~0ull};
constexpr int kDraws = 5000;

TEST(RngTest, EngineDrawsTheStandardSequence) {
  for (uint64_t seed : kSeeds) {
    std::mt19937_64 want(seed), below_src(seed), fraction_src(seed);
    Mt19937_64 engine(seed);
    Rng below(seed), fraction(seed);
    for (int i = 0; i < kDraws; ++i) {
      ASSERT_EQ(engine(), want()) << "seed " << seed << " draw " << i;
      uint32_t n = 1 + static_cast<uint32_t>(i) * 2654435761u % 100000u;
      uint32_t expect_below = static_cast<uint32_t>((static_cast<unsigned __int128>(below_src()) * n) >> 64);
      ASSERT_EQ(below.Below(n), expect_below) << "seed " << seed << " draw " << i;
      double expect_fraction = static_cast<double>(fraction_src() >> 11) * 0x1.0p-53;
      ASSERT_EQ(fraction.Fraction(), expect_fraction) << "seed " << seed << " draw " << i;
    }
  }
}

// Reading ahead never changes the sequence: reserving up to kAhead words at
// every position (so across every refill, some reserved with fewer words
// left than asked), peeking them and skipping some, mixed with plain draws.
TEST(RngTest, ReservedWordsAreTheNextOnesDrawn) {
  for (uint64_t seed : kSeeds) {
    std::mt19937_64 want_src(seed);
    std::vector<uint64_t> want(3 * kDraws);
    for (uint64_t& w : want) w = want_src();
    Mt19937_64 engine(seed);
    Rng pick(seed ^ 99);
    size_t at = 0;
    while (at + Mt19937_64::kAhead < kDraws) {
      const int k = 1 + static_cast<int>(pick.Below(Mt19937_64::kAhead));
      engine.Reserve(k);
      for (int i = 0; i < k; ++i) ASSERT_EQ(engine.Peek(i), want[at + i]) << "seed " << seed << " word " << at + i;
      const int skip = static_cast<int>(pick.Below(static_cast<uint32_t>(k) + 1));
      engine.Skip(skip);
      at += skip;
      for (int plain = static_cast<int>(pick.Below(3)); plain > 0; --plain, ++at)
        ASSERT_EQ(engine(), want[at]) << "seed " << seed << " word " << at;
    }
    // A fresh engine (nothing left), then a refill with one word left.
    Mt19937_64 edge(seed);
    edge.Reserve(2);
    EXPECT_EQ(edge.Peek(0), want[0]);
    for (int i = 0; i < Mt19937_64::kWords - 1; ++i) edge();
    edge.Reserve(Mt19937_64::kAhead);
    EXPECT_EQ(edge.Peek(0), want[Mt19937_64::kWords - 1]);
    EXPECT_EQ(edge.Peek(Mt19937_64::kAhead - 1), want[Mt19937_64::kWords + Mt19937_64::kAhead - 2]);
    edge.Skip(1);
    EXPECT_EQ(edge(), want[Mt19937_64::kWords]);
  }
}

// PercentBound turns a percent test into one compare of word >> 11: exact at
// the edge of the bound (the last word that passes, the first that fails)
// and for random words, for fractional, whole, negative and sure chances.
TEST(RngTest, PercentBoundPassesExactlyTheWordsPercentOfPasses) {
  const double chances[] = {-1, 0, 0.5, 1, 30, 33.3, 40, 45, 50, 55, 60, 85, 99.99, 100, 255};
  std::mt19937_64 words(77);
  for (double p : chances) {
    SCOPED_TRACE(p);
    const uint64_t bound = Rng::PercentBound(p);
    if (bound > 0) {
      EXPECT_TRUE(Rng::PercentOf(((bound - 1) << 11) | 0x7FF, p));
    }
    if (bound < (uint64_t{1} << 53)) {
      EXPECT_FALSE(Rng::PercentOf(bound << 11, p));
    }
    for (int i = 0; i < 20000; ++i) {
      // Half the words near the bound, where rounding decides.
      const uint64_t r = words();
      const uint64_t w = (r & 1) ? r : ((bound + (r >> 1) % 64 - 32) << 11) ^ (r >> 20) % 2048;
      ASSERT_EQ((w >> 11) < bound, Rng::PercentOf(w, p)) << w;
    }
  }
  EXPECT_EQ(Rng::PercentBound(-1), 0u);
  EXPECT_EQ(Rng::PercentBound(100), uint64_t{1} << 53);
}

// PercentOf is the fraction times 100 against the chance, to the last bit:
// chances exactly at the product and one step to either side, for words of
// every size.
TEST(RngTest, PercentOfComparesTheFractionTimesAHundred) {
  std::mt19937_64 words(91);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t w = words() >> (i % 64);
    const double product = Rng::FractionOf(w) * 100.0;
    for (double p : {product, std::nextafter(product, -1.0), std::nextafter(product, 200.0)})
      ASSERT_EQ(Rng::PercentOf(w, p), Rng::FractionOf(w) * 100.0 <= p) << w << " " << p;
  }
}

// The engine uses only the fastest refill this processor runs; every other
// one must give the same words too.
TEST(RngTest, EveryRefillVariantGivesTheStandardWords) {
  const rng_detail::RefillVariant* variants = rng_detail::RefillVariants();
  ASSERT_NE(variants[0].fn, nullptr);
  for (const rng_detail::RefillVariant* v = variants; v->fn; ++v) {
    for (uint64_t seed : kSeeds) {
      std::mt19937_64 want(seed);
      alignas(32) uint64_t state[Mt19937_64::kWords], out[Mt19937_64::kWords];
      rng_detail::SeedState(seed, state);
      for (int done = 0; done < kDraws; done += Mt19937_64::kWords) {
        v->fn(state, out);
        for (int k = 0; k < Mt19937_64::kWords; ++k)
          ASSERT_EQ(out[k], want()) << v->name << " seed " << seed << " word " << done + k;
      }
    }
  }
}

}  // namespace
}  // namespace va
