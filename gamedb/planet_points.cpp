/*
 * Derives a planet's build budget and unit ceilings from its record on each call, storing nothing.
 * StarbaseSupport sets the production factor in PointsAvailable, from which PointsLeft takes
 * PointsSpent. Results are not clamped, so orders beyond the budget or ceiling give negative
 * numbers.
 */
#include "gamedb/planet_points.h"

#include <algorithm>
#include <cmath>

#include "gamedb/fleet_record.h"
#include "gamedb/vocabulary.h"

namespace va {

bool StarbaseSupport(const PlanetRecord& p, const std::vector<StarbaseRecord>& bases) {
  return std::any_of(bases.begin(), bases.end(), [&](const StarbaseRecord& b) {
    // Owners are not compared, so the caller must pass only the bases of the planet's owner.
    return b.x == p.x && b.y == p.y && InSystem(b.z) && b.target_x == p.x && b.target_y == p.y &&
           b.assignment != 0;
  });
}

int32_t PointsAvailable(const PlanetRecord& p, const std::vector<StarbaseRecord>& bases) {
  const double k = StarbaseSupport(p, bases) ? 5.0 : 1.0;
  // Truncation comes last: production 20.7 with support and 500 stored gives min(500, 103.5),
  // hence 103.
  return static_cast<int32_t>(std::trunc(std::min(p.stored_points, k * p.production)));
}

int32_t PointsSpent(const PlanetRecord& p) {
  int32_t spent = 0;
  for (int t = 1; t <= kUnitTypes; ++t) spent += int32_t{p.build[t]} * UnitCost(t);
  return spent;
}

int32_t PointsLeft(const PlanetRecord& p, const std::vector<StarbaseRecord>& bases) {
  return PointsAvailable(p, bases) - PointsSpent(p);
}

int32_t ArmyCeiling(const PlanetRecord& p) {
  return static_cast<int32_t>(std::trunc(p.production * 10.0)) - p.armies - p.build[kArmy];
}

int32_t BatteryCeiling(const PlanetRecord& p) {
  return static_cast<int32_t>(std::trunc(p.production * 1.0)) - p.ground_batteries - p.build[kGroundBattery];
}

bool CanAffordAnything(const PlanetRecord& p, const std::vector<StarbaseRecord>& bases) {
  return PointsLeft(p, bases) >= kCheapestUnitCost;
}

bool HasPointsToBuild(const PlanetRecord& p, const std::vector<StarbaseRecord>& bases) {
  return PointsAvailable(p, bases) >= kCheapestUnitCost;
}

bool HasUnitsInStardock(const PlanetRecord& p) {
  // Tests for above zero, so a negative count is not taken for a unit.
  for (int t = 1; t <= 8; ++t)
    if (p.stardock[t] > 0) return true;
  return false;
}

}  // namespace va
