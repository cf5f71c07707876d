// The General Command Center's O: the player-controlled empires ranked by
// number, production or planets.
#pragma once

#include "door/door_session.h"

namespace va {

void RankEmpires(DoorSession& s);

}  // namespace va
