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
  uint32_t Below(uint32_t n);
  // Uniform over [0, 1).
  double Fraction();
  // Succeeds when Fraction() * 100 <= p.
  bool PercentTest(double p);
  uint64_t seed() const { return seed_; }

 private:
  std::mt19937_64 engine_;
  uint64_t seed_;
};

// Seeded from VA_SEED when it holds a whole number, else from the clock.
Rng MakeRng(Clock& clock);

}  // namespace va
