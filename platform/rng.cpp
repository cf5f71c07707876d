#include "platform/rng.h"

#include <cstdlib>
#include <string>

#include "platform/clock.h"

namespace va {

uint32_t Rng::Below(uint32_t n) {
  if (n == 0) return 0;
  // Multiply-shift: the high word of a 64 x 32 bit product is uniform enough
  // for game draws and identical on every platform.
  unsigned __int128 product = static_cast<unsigned __int128>(engine_()) * n;
  return static_cast<uint32_t>(product >> 64);
}

double Rng::Fraction() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

bool Rng::PercentTest(double p) { return Fraction() * 100.0 <= p; }

Rng MakeRng(Clock& clock) {
  if (const char* text = std::getenv("VA_SEED")) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (end != text && *end == '\0') return Rng(v);
  }
  LocalTime t = clock.Now();
  uint64_t seed = static_cast<uint64_t>(EpochSecondsFromCivil(t)) * 1000003u ^
                  static_cast<uint64_t>(clock.MonotonicMs());
  return Rng(seed);
}

}  // namespace va
