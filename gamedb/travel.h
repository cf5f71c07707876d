// Travel figures the door shows: the distance from a unit's place to a
// target sector, and the whole years a fleet (at its speed) or a starbase
// (one sector a year) needs for it. An in-system target (depth 1) is the
// centre of the target sector; an open-space target (depth 0) is reached at
// the sector's near edge, where the fleet's sector becomes the target's.
#pragma once

#include <cstdint>

#include "gamedb/fleet_record.h"
#include "gamedb/starbase_record.h"

namespace va {

// A unit's place: sector, place inside it (0.5 = centre) and depth.
struct UnitPlace {
  int x = 0;
  int y = 0;
  double frac_x = 0.5;
  double frac_y = 0.5;
  double z = 0;
};
UnitPlace PlaceOf(const FleetRecord& fleet);
UnitPlace PlaceOf(const StarbaseRecord& base);

// A fleet's target depth as a travel target: 1 for any set target_z.
inline double FleetTargetDepth(const FleetRecord& fleet) { return fleet.target_z != 0 ? 1.0 : 0.0; }

// The unit already stands in the target sector at the target's depth.
bool AtTarget(const UnitPlace& from, int tx, int ty, double targetDepth);

// Distance in sectors; targetDepth is 0 or 1, or a starbase's or fleet's z.
// With `shortcut`, a unit already at the target is at distance 0.
double TravelDistance(const UnitPlace& from, int tx, int ty, double targetDepth, bool shortcut = true);
double TravelDistance(const FleetRecord& fleet, int tx, int ty, double targetDepth);

// Years for a fleet, rounded up (0..255). With atCurrentSpeed a moving
// fleet uses its speed, otherwise (and when holding) its maximum speed.
int TravelYears(const FleetRecord& fleet, int tx, int ty, double targetDepth, bool atCurrentSpeed);

// Years for a starbase hauled at one sector a year, rounded up (0..255).
// A starbase inside its own target sector still covers the rest of the
// way to the sector's centre.
int StarbaseTravelYears(const StarbaseRecord& base, int tx, int ty, double targetDepth);
inline int StarbaseTravelTime(const StarbaseRecord& base, int tx, int ty, double targetDepth) {
  return StarbaseTravelYears(base, tx, ty, targetDepth);
}

}  // namespace va
