// New fleet and starbase records made during a call (commissioning, and
// detaching for fleets): appended to the file at once under the file's
// token, at the end of the caller's chain in memory. The record keeps the
// record number it was appended at; the old tail's next link and the
// empire's chain ends reach the disk with the save at the end of the call,
// so until then the new record is unreachable rather than half-linked.
#pragma once

#include "door/door_context.h"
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

// The smallest positive number no slot carries (at most slots + 1).
int LowestFreeFleetId(const LoadedGame& game);
int LowestFreeBaseId(const LoadedGame& game);

}  // namespace va
