// The fleet menu's views of the caller's fleets: the two lists (printed by
// the shared list printers) and the review of one fleet.
#pragma once

#include "door/door_session.h"
#include "gamedb/fleet_record.h"

namespace va {

// B and F: the brief and detailed fleet lists in the order the player asks for.
void ListFleetsBrief(DoorSession& s);
void ListFleetsDetailed(DoorSession& s);

// R: asks for a fleet and shows everything known about it.
void ReviewFleet(DoorSession& s);
// The review's lines for one fleet.
void PrintFleetReview(DoorSession& s, const FleetRecord& fleet);

}  // namespace va
