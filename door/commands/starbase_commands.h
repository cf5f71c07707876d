// The Starbase Control menu, reached with S from the Fleet Command Center.
#pragma once

#include "door/commands/command_screen.h"
#include "door/door_session.h"

namespace va {

void StarbaseControl(DoorSession& s);
const CommandScreen& StarbaseCommandScreen();

}  // namespace va
