// Saving the caller's work at the end of the call: fleets, starbases, planets
// and the empire record, under Fleets.Tok, Planets.Tok, Bases.Tok and
// Player.Tok taken in that order.
//
// Nothing is written unless all four tokens are held and the files are still
// the ones loaded: a maintenance run inside the call (it tests no door token
// while it runs) changes the year and packing replaces planets.dat and
// fleets.dat, so a save from the old load would land on other empires'
// records. Fleet and starbase records are only ever written at their own
// record numbers; no file is created or truncated here. Records appended
// during the call are placeholders until this save fills them in.
#pragma once

#include <string>

#include "door/door_context.h"
#include "door/loaded_game.h"

namespace va {

enum class SaveResult {
  kSaved,
  kNoTokens,     // a token could not be had; nothing written
  kGameChanged,  // not the game loaded; nothing written
  kWriteFailed,  // stopped at the first file that could not be written
};

SaveResult SaveGame(DoorContext& door, LoadedGame& game);

// With the save tokens held: empty when the game on disk is still the one
// loaded and the empire still the caller's, else the reason why not.
std::string GameChangedSinceLoad(DoorContext& door, const LoadedGame& game);

// The steps of the save, with the tokens held. False when the file could not
// be written (shown, logged, doorClosing set).
bool WriteFleets(DoorContext& door, LoadedGame& game);
bool WriteStarbases(DoorContext& door, LoadedGame& game);
bool WritePlanets(DoorContext& door, LoadedGame& game);
bool WriteEmpire(DoorContext& door, LoadedGame& game);
// Each fleet removed during the call, at its record number, with fleet_id 0,
// every ship count 0 and no links, so that no reader (the repair utility,
// which reads unlinked records too) takes it for a live fleet.
bool WriteRemovedFleets(DoorContext& door, LoadedGame& game);
// The record a removed fleet is written back as.
FleetRecord DeadFleet(const FleetRecord& removed);

}  // namespace va
