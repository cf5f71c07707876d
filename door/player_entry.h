// Player entry: finding the caller's empire by name, the first-time menu for
// callers without one (joining an unowned empire with at least one world),
// naming the empire and the worlds, the welcome and the status screen.
#pragma once

#include <string>

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

// After the empires are loaded: sets game.playerEmpire for a known caller
// (welcome, or the first visit of an empire the sysop reserved), otherwise
// shows the introduction and runs the first-time menu.
void IdentifyCaller(DoorSession& s, LoadedGame& game);
// The empire whose player_name is the caller's name; 0 when none. Only
// player-owned empires match, so a blank name never takes an unowned one.
int FindCallersEmpire(const DoorSession& s, const LoadedGame& game);

// Runs on the call's game (s.game) until the caller joined or the door closes.
void FirstTimeMenu(DoorSession& s);
// Picks the empire and asks its name; true when the caller took it (in
// memory only: JoinAndWrite puts it on disk).
bool JoinGame(DoorSession& s, LoadedGame& game);
// The lowest-numbered unowned empire with a world; 0 when none.
int FirstJoinableEmpire(const LoadedGame& game);
// Writes the joined empire under Player.Tok, unless another caller took it
// meanwhile (then the caller is told and game.playerEmpire is 0 again).
bool WriteJoinedEmpire(DoorSession& s, LoadedGame& game);
// The L of the first-time menu.
void EmpireOverview(DoorSession& s, const LoadedGame& game);

std::string AskEmpireName(DoorSession& s);
std::string AskWorldName(DoorSession& s);
void NameNewWorlds(DoorSession& s, LoadedGame& game);
// The "you are" screen, then the pending reports and messages.
void StatusScreen(DoorSession& s, LoadedGame& game);

void ShowIntroduction(DoorSession& s);
void ShowCredits(DoorSession& s);

bool IsReservedEmpireName(const std::string& name);
bool IsReservedWorldName(const std::string& name);
// World names that mean the world still needs one.
bool WorldNeedsName(const std::string& name);

}  // namespace va
