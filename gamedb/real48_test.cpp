#include "gamedb/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <random>
#include <limits>

namespace va {
namespace {

TEST(Real48Test, KnownBytes) {
  struct Case {
    double value;
    Real48Bytes bytes;
  } cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {100.0, {0x87, 0, 0, 0, 0, 0x48}},
      {10000.0, {0x8E, 0, 0, 0, 0x40, 0x1C}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {0.75, {0x80, 0, 0, 0, 0, 0x40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleToReal48(c.value), c.bytes) << c.value;
    EXPECT_EQ(Real48ToDouble(c.bytes), c.value) << c.value;
  }
}

// The conversion by the format's own formula, bit for bit: every exponent,
// both signs, random and extreme mantissas.
TEST(Real48Test, DecodesAsTheFormulaSays) {
  std::mt19937_64 gen(48);
  for (int exponent = 1; exponent <= 255; ++exponent) {
    for (int trial = 0; trial < 40; ++trial) {
      uint64_t m = trial == 0 ? 0 : trial == 1 ? (uint64_t{1} << 39) - 1 : gen() & ((uint64_t{1} << 39) - 1);
      bool negative = trial % 2 == 1;
      uint64_t stored = m | (negative ? uint64_t{1} << 39 : 0);
      Real48Bytes b{};
      b[0] = static_cast<uint8_t>(exponent);
      for (int i = 1; i <= 5; ++i) b[i] = static_cast<uint8_t>(stored >> (8 * (i - 1)));
      double expected = std::ldexp(1.0 + std::ldexp(static_cast<double>(m), -39), exponent - 129);
      if (negative) expected = -expected;
      double got = Real48ToDouble(b);
      uint64_t got_bits, expected_bits;
      std::memcpy(&got_bits, &got, 8);
      std::memcpy(&expected_bits, &expected, 8);
      ASSERT_EQ(got_bits, expected_bits) << "exponent " << exponent << " mantissa " << m;
    }
  }
}

TEST(Real48Test, RoundTripsTheValuesTheGameStores) {
  // Productions, stored points, positions in a sector and depths.
  for (int i = 0; i <= 65535; i += 7) {
    double whole = i;
    EXPECT_EQ(Real48ToDouble(DoubleToReal48(whole)), whole);
    double tenth = i / 10.0;
    Real48Bytes six = DoubleToReal48(tenth);
    EXPECT_NEAR(Real48ToDouble(six), tenth, std::fabs(tenth) * 1e-11);
    // Re-encoding a decoded value gives the same bytes.
    EXPECT_EQ(DoubleToReal48(Real48ToDouble(six)), six);
  }
  for (int week = 0; week <= 52; ++week) {
    double step = week / 52.0;
    EXPECT_NEAR(Real48ToDouble(DoubleToReal48(step)), step, 1e-11);
  }
}

TEST(Real48Test, ZeroExponentIsZeroWhateverTheMantissa) {
  Real48Bytes dirty = {0, 0x12, 0x34, 0x56, 0x78, 0x9A};
  EXPECT_EQ(Real48ToDouble(dirty), 0.0);
  // An unchanged zero keeps its bytes; a changed one is written cleanly.
  std::array<uint8_t, 6> field = dirty;
  PutReal(field, 0, 0.0);
  EXPECT_EQ(field, dirty);
  PutReal(field, 0, 1.0);
  EXPECT_EQ(field, (Real48Bytes{0x81, 0, 0, 0, 0, 0}));
}

TEST(Real48Test, OutOfRangeValuesSaturate) {
  EXPECT_EQ(DoubleToReal48(1e-60), (Real48Bytes{}));
  Real48Bytes big = DoubleToReal48(1e60);
  EXPECT_EQ(big[0], 255);
  EXPECT_GT(Real48ToDouble(big), 1e37);
}

TEST(Real48Test, StorableFractionStaysBelowOneOnceStored) {
  const double largest_below_one = 1.0 - std::ldexp(1.0, -40);
  struct Case {
    double fraction;
    double stored;
  };
  const Case cases[] = {
      {0.0, 0.0},
      {-1e-17, 0.0},  // a subtraction's rounding error
      {0.5, 0.5},
      {0.25, 0.25},
      {std::nextafter(1.0, 0.0), largest_below_one},
      {1.0 - std::ldexp(1.0, -42), largest_below_one},
      {largest_below_one, largest_below_one},
  };
  for (const Case& c : cases) {
    double got = StorableFraction(c.fraction);
    EXPECT_EQ(got, c.stored) << c.fraction;
    EXPECT_EQ(Real48ToDouble(DoubleToReal48(got)), got) << c.fraction;  // stored exactly
    EXPECT_LT(Real48ToDouble(DoubleToReal48(got)), 1.0) << c.fraction;
  }
}

// The stored fraction is the value a round trip through the six bytes
// gives, for ties, carries, tiny and large values and many random ones.
TEST(Real48Test, StorableFractionIsTheRoundTrip) {
  auto round_trip = [](double f) {
    double stored = Real48ToDouble(DoubleToReal48(f));
    return stored >= 1.0 ? 1.0 - std::ldexp(1.0, -40) : stored;
  };
  std::vector<double> values = {
      0.1, 0.3, 0.7, 0.999, 1e-30, 1e-40, 1e-300, 3e38, 1e300, 12.75, 255.5,
      0.5 + std::ldexp(1.0, -41),                          // a tie: rounds up
      0.5 + std::ldexp(1.0, -41) - std::ldexp(1.0, -53),   // just below a tie
      0.75 + std::ldexp(3.0, -42),                         // an odd tie
      1.0 - std::ldexp(1.0, -41),                          // carries into the exponent
      std::ldexp(1.0, -120) * 1.3, std::ldexp(1.0, -121) * 1.7, std::ldexp(1.0, 120) * 1.9,
      std::ldexp(1.0, 121) * 1.1, std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::infinity(),
  };
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200000; ++i) values.push_back(unit(gen));
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(unit(gen), static_cast<int>(gen() % 260) - 130));
  for (double v : values) EXPECT_EQ(StorableFraction(v), round_trip(v)) << v;
}

// The inline rounding of stored fractions is the conversion's, bit for bit:
// fractions all over [0, 1) and their neighbours, those that round up to 1,
// and the odd values a damaged record or a rounding error may give.
TEST(Real48Test, InlineFractionRoundingIsTheConversion) {
  std::vector<double> cases = {0.0,
                               -0.0,
                               -1e-17,
                               -0.5,
                               1e-40,
                               0x1p-120,
                               0x1p-121,
                               std::nextafter(0x1p-120, 0.0),  // the edges of the inline range
                               std::nextafter(0x1p121, 0.0),
                               std::numeric_limits<double>::denorm_min(),
                               std::nextafter(1.0, 0.0),
                               1.0 - 0x1p-41,
                               1.0 - 0x1p-40,
                               1.0,
                               1.5,
                               0x1p120,
                               0x1p121,
                               1e300,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
  for (int k = 0; k <= 1 << 14; ++k) {
    double v = k / static_cast<double>(1 << 14);
    cases.push_back(v);
    cases.push_back(std::nextafter(v, 0.0));
    cases.push_back(std::nextafter(v, 2.0));
    cases.push_back(v + 0x1p-40);  // halfway cases of the 39-bit mantissa
  }
  for (double v : cases) {
    double want = StorableFractionByConversion(v), got = StorableFraction(v);
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << v;
  }
}

}  // namespace
}  // namespace va
