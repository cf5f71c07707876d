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
// On a scouting mission (sector or system).
inline bool Scouting(const FleetRecord& f) { return f.mission == 10 || f.mission == 11; }
// At its post: stopped or at its target.
inline bool FleetAtPost(const FleetRecord& f) { return f.speed == 0 || FleetAtTarget(f); }

// A fleet's visibility multiplier by mission while at its target (or on
// mission 0).
double MissionVisibilityFactor(int mission);

// Computed in double precision from whole ship counts: a larger fleet is
// never less visible than a smaller one.
double FleetVisibility(const FleetRecord& fleet);
inline double StarbaseVisibility() { return 90.0 / 52; }

// Inline, like FleetIntercepts: every observer of the contact step asks
// both, and the test of its post is then made once.
inline double FleetWatchfulness(const FleetRecord& f) {
  if (!FleetAtPost(f)) return 1.0;
  if (f.mission == 3) return 10.0;
  if (f.mission == 5 || Scouting(f)) return 5.0;
  return 1.0;
}
// 0 when the base is in transit (it makes no observations).
double StarbaseWatchfulness(const StarbaseRecord& base);
bool StarbaseObserves(const StarbaseRecord& base);

// Whether the fleet pursues its contacts (identifies them and decides).
inline bool FleetIntercepts(const FleetRecord& f) {
  if (FleetAtPost(f)) {
    // A guard at its starbase stays with the base.
    if (f.mission == 4) return false;
    // Patrols, world guards and scouts.
    if (f.mission == 3 || f.mission == 5 || Scouting(f)) return true;
  }
  return f.roe != 0;
}

}  // namespace va
