// How visible an object is in a week, and how watchful an observer is: the
// chance that one notices the other is visibility x watchfulness percent
// (plus 10 per step of what the observer already knows).
#pragma once

#include "gamedb/fleet_record.h"
#include "gamedb/starbase_record.h"

namespace va {

// At its target: sector and rounded depth equal the destination.
inline bool FleetAtTarget(const FleetRecord& f) {
  int tz = f.target_z > 1 ? 1 : f.target_z;
  return f.x == f.target_x && f.y == f.target_y && RoundedDepth(f.z) == tz;
}
// At its post: stopped or at its target.
bool FleetAtPost(const FleetRecord& fleet);

// A fleet's visibility multiplier by mission while at its target (or on
// mission 0).
double MissionVisibilityFactor(int mission);

// Computed in double precision from whole ship counts: a larger fleet is
// never less visible than a smaller one.
double FleetVisibility(const FleetRecord& fleet);
inline double StarbaseVisibility() { return 90.0 / 52; }

double FleetWatchfulness(const FleetRecord& fleet);
// 0 when the base is in transit (it makes no observations).
double StarbaseWatchfulness(const StarbaseRecord& base);
bool StarbaseObserves(const StarbaseRecord& base);

// Whether the fleet pursues its contacts (identifies them and decides).
bool FleetIntercepts(const FleetRecord& fleet);

}  // namespace va
