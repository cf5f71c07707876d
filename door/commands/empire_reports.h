// The main menu's B and D: the whole empire in one listing (profile,
// planets, fleets, starbases; the detailed form also the empires), meant to
// be captured to a file on the caller's side.
#pragma once

#include "door/door_session.h"

namespace va {

void BriefEmpireReport(DoorSession& s);
void DetailedEmpireReport(DoorSession& s);

}  // namespace va
