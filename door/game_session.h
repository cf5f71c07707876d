// The main order's steps that work on the loaded game: loading with player
// entry, the preparation for the menus, the save and the release.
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

}  // namespace va
