// The General Command Center (main menu G): autopilot, messages, enemies,
// the galaxy map for capture, the rankings, the profile, the mailboxes and
// the status screen.
#pragma once

#include "door/commands/command_screen.h"
#include "door/door_session.h"

namespace va {

void GeneralCommandCenter(DoorSession& s);
const CommandScreen& GeneralCommandScreen();
// Flips the caller's autopilot (saved with the empire record at the end of
// the call).
void ToggleAutopilot(DoorSession& s);

}  // namespace va
