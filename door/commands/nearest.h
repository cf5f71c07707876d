// Default destinations: the nearest planet, starbase or fleet to a fleet,
// by travel distance; on equal distances the lowest-numbered one.
#pragma once

#include "door/loaded_game.h"
#include "gamedb/fleet_record.h"

namespace va {

// Planet numbers, 0 when there is none. In the next-closest form a planet
// whose system the fleet is in is passed over.
int NearestOwnPlanet(const LoadedGame& game, const FleetRecord& fleet, bool nextClosest = false);
// A planet owned by another empire or by nobody.
int NearestForeignPlanet(const LoadedGame& game, const FleetRecord& fleet);
int NearestPlanet(const LoadedGame& game, const FleetRecord& fleet);

// The caller's starbase nearest the fleet (an index into game.bases), or -1.
int NearestStarbase(const LoadedGame& game, const FleetRecord& fleet);
// The nearest other fleet that game.fleets[fleetIndex] could merge with
// without passing the ship limit (an index), or -1.
int NearestFleet(const LoadedGame& game, int fleetIndex);

}  // namespace va
