// The Fleet Command Center's menu, reached with F from the main menu.
#pragma once

#include "door/commands/command_screen.h"
#include "door/door_session.h"

namespace va {

void FleetCommandCenter(DoorSession& s);
const CommandScreen& FleetCommandScreen();

}  // namespace va
