// Loading the game at the start of a call: each file read under its token,
// the token released before the next file is opened; the caller admitted
// between the empires and the units; afterwards the current planet and the
// starbase escorts that still hold.
#pragma once

#include <string_view>

#include "door/door_context.h"
#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

// The whole load with the caller's admission, status screen and naming of
// new worlds. Every step is skipped once doorClosing is set.
void LoadGame(DoorSession& session, LoadedGame& game);

// The file steps, for LoadGame and tests. Each skips when doorClosing is set
// or its token cannot be had; an unreadable file shows and logs why and sets
// doorClosing.
void LoadHeader(DoorContext& door, LoadedGame& game);
void LoadEmpires(DoorContext& door, LoadedGame& game);
void LoadStarbases(DoorContext& door, LoadedGame& game);
void LoadPlanets(DoorContext& door, LoadedGame& game);
void LoadFleets(DoorContext& door, LoadedGame& game);
void LoadIpbms(DoorContext& door, LoadedGame& game);

// After a load that let the call go on: the current planet and the escorts.
void PrepareLoadedGame(LoadedGame& game);
// The lowest-numbered planet of the caller; 0 when none.
int FirstOwnPlanet(const LoadedGame& game);
// A base keeps its escort only while that fleet guards it (mission 4 with
// the base's number, same sector and depth).
void DropStaleEscorts(LoadedGame& game);

// Device and inode of a game file now; present false when it is absent.
FileIdentity IdentityOf(const DoorContext& door, std::string_view file);

// The load's open-failure report: logged with one spelling, shown with the
// other, then doorClosing.
void ReportUnableToOpen(DoorContext& door, std::string_view logged_name, std::string_view shown_name);

}  // namespace va
