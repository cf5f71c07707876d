// Random numbers on a named engine with our own arithmetic, so one seed gives
// the same game with every standard library.
#pragma once

#include <cstdint>
#include <random>

namespace va {

class Clock;

class Rng {
 public:
  explicit Rng(uint64_t seed) : engine_(seed), seed_(seed) {}
  // Uniform whole number 0 .. n-1; 0 when n is 0.
  uint32_t Below(uint32_t n) {
    if (n == 0) return 0;
    // Multiply-shift: the high word of a 64 x 32 bit product is uniform
    // enough for game draws and identical on every platform.
    unsigned __int128 product = static_cast<unsigned __int128>(engine_()) * n;
    return static_cast<uint32_t>(product >> 64);
  }
  // Uniform over [0, 1).
  double Fraction() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // Succeeds when Fraction() * 100 <= p.
  bool PercentTest(double p) { return Fraction() * 100.0 <= p; }
  uint64_t seed() const { return seed_; }

 private:
  std::mt19937_64 engine_;
  uint64_t seed_;
};

// Seeded from VA_SEED when it holds a whole number, else from the clock.
Rng MakeRng(Clock& clock);

}  // namespace va
