// The menu kinds, expert mode, and the answers to unrecognised and over-long
// commands. Each kind's box, prompt and help come from its command table
// (door/commands/command_screen.h).
#pragma once

#include <string_view>

#include "door/door_session.h"

namespace va {

enum class MenuKind { kFirstTime, kMain, kGeneral, kFleet, kStarbase, kPlanet, kBuild, kCommission, kMessage };

void ToggleExpertMode(DoorSession& s);

// "\"Z\" is not an option" (and the expert-mode hint).
void UnrecognisedCommand(DoorSession& s, std::string_view word);
// A word of two or more characters at a menu prompt.
void IllegalStackedCommands(DoorSession& s);

}  // namespace va
