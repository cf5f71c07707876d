// The main menu loop and the quit confirmation.
#pragma once

#include "door/door_session.h"

namespace va {

// Runs until Q is confirmed or the door closes.
void RunMainMenu(DoorSession& s);
// "Are you sure you want to quit?"; true on a yes (not on an abort).
bool ConfirmQuit(DoorSession& s);

}  // namespace va
