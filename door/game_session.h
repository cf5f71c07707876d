// The main order's steps that work on the loaded game, and the main menu's
// commands that need it. The bodies in game_session.cpp are placeholders
// until game loading, player entry, saving and the command centers exist:
// the hooks succeed trivially and the commands say they are not available.
#pragma once

#include "door/door_session.h"

namespace va {

// Loads the game (each file under its token) and admits the player: finds
// the caller's empire or takes the caller through the first-time menu.
// False when the call must go to its exit without the main menu (nothing is
// saved then); doorClosing may be set either way.
bool LoadGameAndAdmitPlayer(DoorSession& s);
// Sets the current planet and drops stale starbase escort links.
void PrepareLoadedGame(DoorSession& s);
// Saves the player's work at the end of the call (fleets, starbases,
// planets, empire, under their tokens). Not called when tokensBlocked is set.
void SaveGame(DoorSession& s);
// Frees the loaded game.
void ReleaseGame(DoorSession& s);

// The main menu's commands on the loaded game (the General Command Center
// and the empire reports live with the command centers).
void BriefEmpireReport(DoorSession& s);
void DetailedEmpireReport(DoorSession& s);
void GeneralCommandCenter(DoorSession& s);
void PlanetCommandCenter(DoorSession& s);
void FleetCommandCenter(DoorSession& s);

// "That function is not available yet."
void FunctionNotAvailable(DoorSession& s);

}  // namespace va
