// A planet's build figures, worked out on demand: whether a starbase of the
// owner supports it, the points it may spend this year, the points its
// orders already take, and how many more armies and ground batteries it can
// keep. The door's build, review and selection screens share them.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedb/planet_record.h"
#include "gamedb/starbase_record.h"

namespace va {

// The cheapest unit (an army) costs this much.
constexpr int32_t kCheapestUnitCost = 2;

// A starbase of `bases` (the owner's) has arrived in orbit of the planet:
// inside its system, with the planet's sector as destination and an orbit
// assignment. Whether it is still flagged in transit is not looked at.
bool StarbaseSupport(const PlanetRecord& planet, const std::vector<StarbaseRecord>& bases);
// trunc(min(stored points, K x production)), K 5 with starbase support, else 1.
int32_t PointsAvailable(const PlanetRecord& planet, const std::vector<StarbaseRecord>& bases);
// The cost of the build orders standing on the planet.
int32_t PointsSpent(const PlanetRecord& planet);
int32_t PointsLeft(const PlanetRecord& planet, const std::vector<StarbaseRecord>& bases);
// trunc(production x 10) less the armies there and ordered; may be negative.
int32_t ArmyCeiling(const PlanetRecord& planet);
// trunc(production) less the batteries there and ordered; may be negative.
int32_t BatteryCeiling(const PlanetRecord& planet);

// Points left for at least the cheapest unit, orders counted.
bool CanAffordAnything(const PlanetRecord& planet, const std::vector<StarbaseRecord>& bases);
// Points available for at least the cheapest unit, orders not counted.
bool HasPointsToBuild(const PlanetRecord& planet, const std::vector<StarbaseRecord>& bases);
// Finished units wait in the stardock (slots 1..8).
bool HasUnitsInStardock(const PlanetRecord& planet);

}  // namespace va
