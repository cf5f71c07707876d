// Creating and removing the caller's units during a call.
//
// Creating (commissioning; detaching for fleets): the record number is taken
// at once by appending a placeholder under the file's token (number 0, no
// owner, no ships, off the map), and the unit joins the end of the caller's
// chain in memory. The save at the end of the call writes the unit over its
// placeholder and links it; a call that ends without its save leaves only
// the placeholder, which no reader takes for a live unit.
//
// Removing (merging, transferring all ships away): RemoveLoadedFleet takes
// the fleet out of the list at once; the save writes its record back with
// fleet_id 0 and every ship count 0, so that it stays dead also for the
// repair utility, which reads records no chain reaches.
#pragma once

#include "door/door_context.h"
#include "door/door_session.h"
#include "door/loaded_game.h"
#include "gamedb/fleet_record.h"
#include "gamedb/starbase_record.h"

namespace va {

// Appends a fleet made from `fleet` (its number, links, max_speed, mission
// and speed are set here: the lowest free number, mission 0, speed 0) and
// re-sorts the list by fleet_id. Returns the new fleet's index in
// game.fleets, or -1 when nothing was appended (the call then ends when a
// token or the file failed; at the 500-unit limit nothing is shown).
int CreateFleetRecord(DoorContext& door, LoadedGame& game, const FleetRecord& fleet);

// As CreateFleetRecord for a starbase (no escort; the list re-sorted by
// base_id). Returns the new base's base_id, or 0 when nothing was appended.
int CreateStarbaseRecord(DoorContext& door, LoadedGame& game, const StarbaseRecord& base);

// The same on the call's game.
int CreateFleetRecord(DoorSession& s, const FleetRecord& fleet);
int CreateStarbaseRecord(DoorSession& s, const StarbaseRecord& base);

// Removes the fleet at `index` of game.fleets: fleets joining it hold their
// position (mission 0, speed 0, their own place as destination), the
// starbase it guarded loses it as escort, the list closes up and is
// re-chained, and the record is kept for the save to write back dead.
// Indices above `index` move down by one.
void RemoveLoadedFleet(LoadedGame& game, int index);
void RemoveLoadedFleet(DoorSession& s, int index);

// The smallest positive number no slot carries (at most slots + 1).
int LowestFreeFleetId(const LoadedGame& game);
int LowestFreeBaseId(const LoadedGame& game);

}  // namespace va
