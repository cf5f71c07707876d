// Random numbers on a named engine with our own arithmetic, so one seed gives
// the same game with every standard library.
#pragma once

#include <cstdint>

namespace va {

class Clock;

// The 64-bit Mersenne Twister (the standard library's mt19937_64, seeded the
// same way from one word, so the same sequence). Our own because the game
// draws millions of numbers a year: the refill renews the whole state in one
// vector pass and tempers every word ahead, so a draw is an index test and a
// load.
class Mt19937_64 {
 public:
  static constexpr int kWords = 312;
  explicit Mt19937_64(uint64_t seed);
  uint64_t operator()() {
    if (next_ >= kWords) [[unlikely]] return RefillAndDraw();
    return out_[next_++];
  }

 private:
  uint64_t RefillAndDraw();
  uint32_t next_ = kWords;
  alignas(32) uint64_t out_[kWords];  // tempered state_, drawn in order
  alignas(32) uint64_t state_[kWords];
};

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
  Mt19937_64 engine_;
  uint64_t seed_;
};

// Seeded from VA_SEED when it holds a whole number, else from the clock.
Rng MakeRng(Clock& clock);

namespace rng_detail {
// Renews state (Mt19937_64::kWords words) and writes its tempered words to
// out. Every variant must give the same words; the engine uses the fastest
// this processor runs.
using RefillFn = void (*)(uint64_t* state, uint64_t* out);
struct RefillVariant {
  const char* name;
  RefillFn fn;
};
// The variants this processor can run; ends with {nullptr, nullptr}.
const RefillVariant* RefillVariants();
void SeedState(uint64_t seed, uint64_t* state);
}  // namespace rng_detail

}  // namespace va
