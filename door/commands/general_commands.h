// The General Command Center (main menu G): autopilot, messages, enemies,
// the galaxy map for capture, the rankings, the profile, the mailboxes and
// the status screen.
#pragma once

#include "door/door_session.h"

namespace va {

void GeneralCommandCenter(DoorSession& s);
// Flips the caller's autopilot (saved with the empire record at the end of
// the call).
void ToggleAutopilot(DoorSession& s);

}  // namespace va
