// The Planet Command Center's menu, reached with P from the main menu.
#pragma once

#include "door/commands/command_screen.h"
#include "door/door_session.h"

namespace va {

void PlanetCommandCenter(DoorSession& s);
const CommandScreen& PlanetCommandScreen();

}  // namespace va
