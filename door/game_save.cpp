#include "door/game_save.h"

#include <string_view>

#include "door/game_load.h"
#include "door/terminal.h"
#include "door/token_guard.h"
#include "door/door_tokens.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void UnitsNotSaved(DoorContext& door, std::string_view logged, std::string_view shown, std::string_view what) {
  ErrorLog(door, "Unable to open file " + Quoted(logged));
  SendLine(door);
  SendLine(door, "Unable to open file " + Quoted(shown) + ".   New " + std::string(what) + " orders will NOT saved!");
  SendLine(door, "Please notify the sysop.");
  door.call.doorClosing = true;
}

// Writes every slot at its own record number. Last to first: a record that
// is new on disk is complete before the record that links to it is written,
// so a save that stops part-way leaves the old chain walkable.
template <class Record>
bool WriteSlots(DoorContext& door, std::vector<Record>& slots, uint16_t& first, uint16_t& last,
                const char* file) {
  LinkSlotsInOrder(slots, first, last);
  RecordFile<Record> records(door.dir, file);
  for (size_t i = slots.size(); i-- > 0;)
    if (slots[i].self == 0 || !records.Write(slots[i].self, slots[i])) return false;
  return true;
}

std::string Replaced(std::string_view file) { return std::string(file) + " was replaced during the call"; }

}  // namespace

std::string GameChangedSinceLoad(DoorContext& door, const LoadedGame& game) {
  GameHeader header;
  if (!RecordFile<GameHeader>(door.dir, kHeaderFile).Read(1, header)) return "ascendra.dat cannot be read";
  if (header.year != game.loadedYear)
    return "the game year is now " + std::to_string(header.year) + ", not " + std::to_string(game.loadedYear);
  if (!(IdentityOf(door, kPlanetFile) == game.planetsFile)) return Replaced(kPlanetFile);
  // A file absent at load may since have been created by a commissioning on
  // another node; one that was there must still be the same file.
  if (game.fleetsFile.present && !(IdentityOf(door, kFleetFile) == game.fleetsFile)) return Replaced(kFleetFile);
  if (game.basesFile.present && !(IdentityOf(door, kStarbaseFile) == game.basesFile))
    return Replaced(kStarbaseFile);
  EmpireRecord stored;
  if (!RecordFile<EmpireRecord>(door.dir, kEmpireFile).Read(game.playerEmpire, stored))
    return "player.dat cannot be read";
  // The sysop may have given the empire to someone else meanwhile.
  if (stored.ownership != kPlayer || UpperText(stored.player_name) != UpperText(game.player().player_name))
    return "empire " + std::to_string(game.playerEmpire) + " no longer belongs to this caller";
  return "";
}

bool WriteFleets(DoorContext& door, LoadedGame& game) {
  EmpireRecord& empire = game.player();
  if (WriteSlots(door, game.fleets, empire.first_fleet, empire.last_fleet, kFleetFile)) return true;
  UnitsNotSaved(door, "fleets.dat", "Fleets.Dat", "Fleet");
  return false;
}

bool WriteStarbases(DoorContext& door, LoadedGame& game) {
  EmpireRecord& empire = game.player();
  if (WriteSlots(door, game.bases, empire.first_base, empire.last_base, kStarbaseFile)) return true;
  UnitsNotSaved(door, "bases.dat", "Bases.Dat", "Base");
  return false;
}

FleetRecord DeadFleet(const FleetRecord& removed) {
  FleetRecord dead = removed;
  dead.fleet_id = 0;
  dead.next = dead.prev = 0;
  dead.battleships = dead.cruisers = dead.destroyers = 0;
  dead.empty_transports = dead.loaded_transports = dead.etacs = dead.scouts = 0;
  return dead;
}

bool WriteRemovedFleets(DoorContext& door, LoadedGame& game) {
  RecordFile<FleetRecord> records(door.dir, kFleetFile);
  for (const FleetRecord& removed : game.removedFleets) {
    if (removed.self == 0) continue;
    if (!records.Write(removed.self, DeadFleet(removed))) {
      UnitsNotSaved(door, "fleets.dat", "Fleets.Dat", "Fleet");
      return false;
    }
  }
  game.removedFleets.clear();
  return true;
}

bool WritePlanets(DoorContext& door, LoadedGame& game) {
  RecordFile<PlanetRecord> records(door.dir, kPlanetFile);
  for (int n = 1; n <= game.planetCount(); ++n) {
    if (game.planet(n).owner != game.playerEmpire) continue;
    if (records.Write(n, game.planet(n))) continue;
    ErrorLog(door, "Unable to open file " + Quoted("planets.dat"));
    SendLine(door);
    SendLine(door, "Unable to open file " + Quoted("Planets.Dat") + ".   Please notify your sysop!");
    SendLine(door, "Planet information NOT saved.");
    SendLine(door, "Aborting...");
    door.call.doorClosing = true;
    return false;
  }
  return true;
}

bool WriteEmpire(DoorContext& door, LoadedGame& game) {
  EmpireRecord& empire = game.player();
  empire.last_played_year = game.header.year;
  RecordFile<EmpireRecord> records(door.dir, kEmpireFile);
  EmpireRecord stored;
  bool ok = records.Read(game.playerEmpire, stored);
  if (ok) {
    // Other callers and maintenance add messages and reports during a call.
    empire.first_message = stored.first_message;
    empire.last_message = stored.last_message;
    empire.first_report = stored.first_report;
    empire.last_report = stored.last_report;
    ok = records.Write(game.playerEmpire, empire);
  }
  if (ok) return true;
  ErrorLog(door, "Unable to re-open file " + Quoted("players.dat"));
  SendLine(door);
  SendLine(door, "Unable to re-open file " + Quoted("Players.Dat") + ".   Please notify your sysop!");
  SendLine(door, "Aborting...");
  door.call.doorClosing = true;
  return false;
}

SaveResult SaveGame(DoorContext& door, LoadedGame& game) {
  if (door.call.tokensBlocked || !game.HasPlayer()) return SaveResult::kNoTokens;
  // The call may be ending by time-out or hang-up: the waits still run.
  TokenGuard fleets(door, kFleetsTok, true);
  if (!fleets.held()) return SaveResult::kNoTokens;
  TokenGuard planets(door, kPlanetsTok, true);
  if (!planets.held()) return SaveResult::kNoTokens;
  TokenGuard bases(door, kBasesTok, true);
  if (!bases.held()) return SaveResult::kNoTokens;
  TokenGuard player(door, kPlayerTok, true);
  if (!player.held()) return SaveResult::kNoTokens;

  std::string why = GameChangedSinceLoad(door, game);
  if (!why.empty()) {
    ErrorLog(door, "Orders of empire " + std::to_string(game.playerEmpire) + " not saved: " + why + ".");
    SendLine(door);
    SendLine(door, "The game was changed by maintenance or by the sysop during your call.");
    SendLine(door, "Your new orders of this call were NOT saved.");
    return SaveResult::kGameChanged;
  }
  // Stops at the first failure, so that no later file refers to records the
  // failed one did not get. Removed fleets die last, once no chain on disk
  // reaches them any more.
  if (!WriteFleets(door, game) || !WriteStarbases(door, game) || !WritePlanets(door, game) ||
      !WriteEmpire(door, game) || !WriteRemovedFleets(door, game))
    return SaveResult::kWriteFailed;
  return SaveResult::kSaved;
}

}  // namespace va
