// Movement of fleets, starbases (with their escorts) and IPBMs toward their
// targets, one weekly step at a time, and the distance between two places.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gamedb/real48.h"
#include "rules/escort_index.h"
#include "rules/rules_context.h"

namespace va {

// A continuous position: sector plus place inside it, and depth.
struct SpacePoint {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Planar distance plus the climb out of the first system and the descent
// into the second; only the difference in depth when the places coincide.
double Distance(const SpacePoint& a, const SpacePoint& b);

// std::floor, bit for bit. Positions in play are positive and small, where
// dropping the fraction is exact and much cheaper than the library call.
inline double MapFloor(double v) {
  if (v > 0 && v < 4503599627370496.0) return static_cast<double>(static_cast<int64_t>(v));
  return std::floor(v);
}

// StorableFraction, bit for bit, with the rounding of the fractions a step
// leaves done inline (it runs twice for every move of every object); the
// rare others go to StorableFraction itself.
inline double StoredFraction(double fraction) {
  uint64_t bits;
  std::memcpy(&bits, &fraction, sizeof bits);
  int exponent = static_cast<int>(bits >> 52) - 1023;  // sign clear: fraction > 0
  if (fraction > 0 && exponent >= -120 && exponent <= 120) {
    bits = (bits + (uint64_t{1} << 12)) & ~((uint64_t{1} << 13) - 1);
    double stored;
    std::memcpy(&stored, &bits, sizeof stored);
    return stored >= 1.0 ? 1.0 - 0x1p-40 : stored;
  }
  return StorableFraction(fraction);
}

// A target depth above 1 counts as 1.
inline int TargetDepth(int target_z) { return target_z > 1 ? 1 : target_z; }

// One week's step from `from` toward `target` at `speed` sectors a year.
SpacePoint StepToward(const SpacePoint& from, const SpacePoint& target, double speed);

// Moves the object of a work entry one week (fleets at their speed, a
// starbase at 1 while it is away from its target, an IPBM at 7). Updates
// the record, the work entry, and clears the object's sighting marks when
// its sector or rounded depth changes. A starbase finds its guards through
// `escorts` (built for the occasion when none is given).
void MoveObject(RulesContext& ctx, int entry_index, EscortIndex* escorts = nullptr);

}  // namespace va
