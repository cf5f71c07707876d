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
  // How many words Reserve can make ready at most: enough for a crowded
  // place's draws, tested all at once.
  static constexpr int kAhead = 64;
  explicit Mt19937_64(uint64_t seed);
  uint64_t operator()() {
    if (next_ >= kEnd) [[unlikely]] return RefillAndDraw();
    return buf_[next_++];
  }
  // Makes the next k (at most kAhead) words readable by Peek. When fewer are
  // left, the words not yet drawn move in front of the renewed state and
  // the refill comes early: the sequence stays the same.
  void Reserve(int k) {
    if (next_ > kEnd - k) [[unlikely]] RefillKeeping();
  }
  // Word i after the next one drawn (i below what Reserve made ready).
  uint64_t Peek(int i) const { return buf_[next_ + i]; }
  // The words Reserve made ready, for reading many at once.
  const uint64_t* Ahead() const { return buf_ + next_; }
  // Draws the next k words, already reserved.
  void Skip(int k) { next_ += k; }

 private:
  uint64_t RefillAndDraw();
  void RefillKeeping();
  static constexpr uint32_t kEnd = kAhead + kWords;
  // The next word drawn is buf_[next_]; below kAhead lie words kept from the
  // previous state.
  uint32_t next_ = kEnd;
  alignas(64) uint64_t buf_[kAhead + kWords];  // kept words, then tempered state_
  alignas(64) uint64_t state_[kWords];
};

class Rng {
 public:
  explicit Rng(uint64_t seed) : engine_(seed), seed_(seed) {}
  // Uniform whole number 0 .. n-1; 0 when n is 0.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : BelowOf(engine_(), n); }
  // Uniform over [0, 1).
  double Fraction() { return FractionOf(engine_()); }
  // Succeeds when Fraction() * 100 <= p.
  bool PercentTest(double p) { return PercentOf(engine_(), p); }
  uint64_t seed() const { return seed_; }

  // For a rule whose later draws depend on earlier ones, worked out without
  // branching on them: reserve the words it may draw, read them ahead, then
  // skip the ones it drew. What Below, Fraction and PercentTest make of a
  // word:
  void Reserve(int k) { engine_.Reserve(k); }
  uint64_t Peek(int i) const { return engine_.Peek(i); }
  const uint64_t* Ahead() const { return engine_.Ahead(); }
  void Skip(int k) { engine_.Skip(k); }
  // n > 0. Multiply-shift: the high word of a 64 x 32 bit product is
  // uniform enough for game draws and identical on every platform.
  static uint32_t BelowOf(uint64_t word, uint32_t n) {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(word) * n) >> 64);
  }
  static double FractionOf(uint64_t word) { return static_cast<double>(word >> 11) * 0x1.0p-53; }
  static constexpr double kPercentScale = 0x1.0p-53 * 100.0;
  static_assert(kPercentScale == 0x1.9p-47, "100 / 2^53 is exact");
  // FractionOf(word) * 100.0 <= p, in one product: scaling by 2^-53 is
  // exact, so both products round the same number.
  static constexpr bool PercentOf(uint64_t word, double p) { return static_cast<double>(word >> 11) * kPercentScale <= p; }
  // How many values of word >> 11 PercentOf passes for p: the fraction
  // grows with them, so PercentOf(word, p) == (word >> 11) < PercentBound(p),
  // one integer compare for a test whose p is known ahead.
  static constexpr uint64_t PercentBound(double p) {
    uint64_t lo = 0, hi = uint64_t{1} << 53;  // the bound lies in [lo, hi]
    while (lo < hi) {
      const uint64_t mid = lo + (hi - lo) / 2;
      if (PercentOf(mid << 11, p))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }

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
