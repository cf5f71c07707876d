// How a unit is described (its place, its standing orders, its rules of
// engagement, a starbase's operation) and the two fleet settings every
// command that gives orders asks for: the current speed and the rules of
// engagement.
#pragma once

#include <string>

#include "door/door_session.h"
#include "gamedb/fleet_record.h"
#include "gamedb/starbase_record.h"

namespace va {

// "Sector (x,y)" in open space, "Solar System at (x,y)" inside the system.
std::string LocationText(const FleetRecord& fleet);
// The fleet lists' short form: "Sector(x,y)" or "Planet(x,y)" and blanks up
// to a fixed width for one- and two-digit coordinates.
std::string ListLocationText(const FleetRecord& fleet);
// The standing orders, e.g. "Invade world in System (3,4)"; empty for an
// unknown mission.
std::string MissionText(const FleetRecord& fleet);

// Values 0..10; empty for anything else.
std::string RulesOfEngagementText(int roe);
inline std::string RoeText(int roe) { return RulesOfEngagementText(roe); }

// "Deep-Space Surveillance", "Protection & Enhancement", or the moving text
// (the list's shorter one when `listForm`).
std::string StarbaseOperationText(const StarbaseRecord& base, bool listForm);

// Asks for the rules of engagement (minimum 0 or 1, up to 10) and returns
// them; a fleet without warships gets 0 without a question, an aborted
// answer the default (the present value, 6 instead of 0 when the minimum is
// 1). The caller stores the value; MinimumRoe (gamedb/missions.h) gives the
// minimum of a mission.
int SelectRulesOfEngagement(DoorSession& s, const FleetRecord& fleet, int minimum);
inline int AskRoe(DoorSession& s, const FleetRecord& fleet, int minimum) {
  return SelectRulesOfEngagement(s, fleet, minimum);
}

// Recomputes the fleet's maximum speed and sets its current speed: 0 while
// it holds (no mission, or at its target), otherwise asked 1..maximum; an
// aborted answer sets the maximum.
void SetFleetSpeed(DoorSession& s, FleetRecord& fleet);
inline void AskFleetSpeed(DoorSession& s, FleetRecord& fleet) { SetFleetSpeed(s, fleet); }

}  // namespace va
