#include "door/game_save.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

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

// Writes records at their own numbers through one handle of a file that
// must exist (never created or truncated); records at consecutive numbers
// given in ascending order go out in one write.
template <class Record>
class RecordWriter {
 public:
  RecordWriter(GameDir& dir, const char* name) : dir_(dir), name_(name) {}
  bool Add(int k, const Record& record) {
    if (k < 1) return false;
    if (!file_.is_open()) {
      file_ = dir_.OpenExisting(name_);
      if (!file_.is_open()) return false;
    }
    if (!bytes_.empty() && k != next_ && !Flush()) return false;
    if (bytes_.empty()) first_ = k;
    auto encoded = record.Encode();
    bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
    next_ = k + 1;
    return true;
  }
  // The last run written and the file closed; false when any write failed.
  bool Finish() {
    bool ok = Flush();
    return file_.Close() && ok;
  }

 private:
  bool Flush() {
    if (bytes_.empty()) return true;
    bool ok = file_.WriteAt(RecordFile<Record>::Offset(first_), bytes_);
    bytes_.clear();
    return ok;
  }
  GameDir& dir_;
  const char* name_;
  GameFile file_;
  std::vector<uint8_t> bytes_;
  int first_ = 0;
  int next_ = 0;
};

// Writes every slot at its own record number. The slots appended in this
// call go first, last to first, so each is complete before any record links
// to it; then the loaded ones in record order, whose links reach only
// records that are complete on disk, so a save that stops part-way leaves
// every chain walkable.
template <class Record>
bool WriteSlots(DoorContext& door, std::vector<Record>& slots, uint16_t& first, uint16_t& last,
                int recordsAtLoad, const char* file) {
  LinkSlotsInOrder(slots, first, last);
  if (slots.empty()) return true;
  for (const Record& slot : slots)
    if (slot.self == 0) return false;
  RecordWriter<Record> records(door.dir, file);
  std::vector<const Record*> loaded;
  for (size_t i = slots.size(); i-- > 0;) {
    if (slots[i].self <= recordsAtLoad)
      loaded.push_back(&slots[i]);
    else if (!records.Add(slots[i].self, slots[i]))
      return false;
  }
  std::sort(loaded.begin(), loaded.end(), [](const Record* a, const Record* b) { return a->self < b->self; });
  for (const Record* slot : loaded)
    if (!records.Add(slot->self, *slot)) return false;
  return records.Finish();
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
  if (WriteSlots(door, game.fleets, empire.first_fleet, empire.last_fleet, game.fleetRecordsAtLoad, kFleetFile)) return true;
  UnitsNotSaved(door, "fleets.dat", "Fleets.Dat", "Fleet");
  return false;
}

bool WriteStarbases(DoorContext& door, LoadedGame& game) {
  EmpireRecord& empire = game.player();
  if (WriteSlots(door, game.bases, empire.first_base, empire.last_base, game.baseRecordsAtLoad, kStarbaseFile)) return true;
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
  RecordWriter<FleetRecord> records(door.dir, kFleetFile);
  bool ok = true;
  for (const FleetRecord& removed : game.removedFleets) {
    if (removed.self == 0) continue;
    if (!records.Add(removed.self, DeadFleet(removed))) {
      ok = false;
      break;
    }
  }
  if (!records.Finish()) ok = false;
  if (!ok) {
    UnitsNotSaved(door, "fleets.dat", "Fleets.Dat", "Fleet");
    return false;
  }
  game.removedFleets.clear();
  return true;
}

bool WritePlanets(DoorContext& door, LoadedGame& game) {
  RecordWriter<PlanetRecord> records(door.dir, kPlanetFile);
  bool ok = true;
  for (int n = 1; n <= game.planetCount() && ok; ++n)
    if (game.planet(n).owner == game.playerEmpire) ok = records.Add(n, game.planet(n));
  if (!records.Finish()) ok = false;
  if (!ok) {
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
  // One handle for the read of the stored record and the write over it.
  GameFile records = door.dir.OpenExisting(kEmpireFile);
  std::array<uint8_t, EmpireRecord::kSize> bytes;
  int64_t offset = RecordFile<EmpireRecord>::Offset(game.playerEmpire);
  bool ok = records.ReadAt(offset, bytes);
  if (ok) {
    EmpireRecord stored = EmpireRecord::Decode(bytes);
    // Other callers and maintenance add messages and reports during a call.
    empire.first_message = stored.first_message;
    empire.last_message = stored.last_message;
    empire.first_report = stored.first_report;
    empire.last_report = stored.last_report;
    auto encoded = empire.Encode();
    ok = records.WriteAt(offset, encoded);
  }
  if (!records.Close()) ok = false;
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
