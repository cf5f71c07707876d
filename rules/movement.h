// Movement of fleets, starbases (with their escorts) and IPBMs toward their
// targets, one weekly step at a time, and the distance between two places.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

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
// Positive doubles order as their bits, and the rest (signed, NaN) lie
// above 2^52 as unsigned numbers: 0 < v < 2^52 is one comparison.
inline double MapFloor(double v) {
  constexpr uint64_t kTwoTo52 = 0x4330000000000000;  // bits of 2^52
  if (std::bit_cast<uint64_t>(v) - 1 < kTwoTo52 - 1) [[likely]]
    return static_cast<double>(static_cast<int64_t>(v));
  return std::floor(v);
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
// The same for a live entry whose kind the caller has told apart already.
void MoveFleetEntry(RulesContext& ctx, int entry_index);
void MoveStarbaseEntry(RulesContext& ctx, int entry_index, EscortIndex* escorts);
void MoveIpbmEntry(RulesContext& ctx, int entry_index);

}  // namespace va
