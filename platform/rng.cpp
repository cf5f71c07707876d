#include "platform/rng.h"

#include <cstdlib>
#include <string>

#include "platform/clock.h"

namespace va {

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
