// Which ships form which fleet: detaching ships into a new fleet, merging a
// fleet into another, transferring ships between two fleets, and the host
// prompt that merging and the join mission share.
#pragma once

#include "door/door_session.h"
#include "door/loaded_game.h"
#include "gamedb/fleet_record.h"

namespace va {

enum class HostMode { kJoin, kMerge };

// The D, M and T commands of the fleet menu.
void DetachShips(DoorSession& s);
void MergeCommand(DoorSession& s);
void TransferShips(DoorSession& s);

// The fleet that `fleetIndex` is to join or merge with (an index), or -1.
int AskHostFleet(DoorSession& s, int fleetIndex, HostMode mode);
// Adds the ships of `fleetIndex` to `hostIndex` and removes the first; fleets
// that were joining it head for the host instead.
void MergeFleets(DoorSession& s, int fleetIndex, int hostIndex);
// Removes the fleet from the caller's list: fleets joining it hold, a
// starbase it guarded loses its escort, its record is written back dead.
void DeleteFleet(DoorSession& s, int fleetIndex);

// The parts of the above that need no dialogue.
// Fleets joining fleet `goneId` head for fleet `hostId`; the host's own join
// is complete.
void RetargetJoiners(LoadedGame& game, int goneId, int hostId);
// A guard fleet leaving its post: the starbase it guards loses its escort.
void ReleaseGuardedStarbase(LoadedGame& game, const FleetRecord& fleet);
// The fleet stops: its join order ends and it holds where it stands.
void HoldPosition(FleetRecord& fleet);
// Same sector and the same side of the system boundary.
bool FleetsClose(const FleetRecord& a, const FleetRecord& b);

}  // namespace va
