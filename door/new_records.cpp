/*
 * Gives a new unit a record number on disk and a place in the caller's loaded list, and takes
 * fleets out of that list. One template creates both kinds of unit; FleetKind and BaseKind tell it
 * which file, token, list and chain ends to use. The file checks and the placeholder write run
 * under the token, and the loaded game changes after that write has succeeded. Removal touches the
 * loaded game alone and leaves the disk to the save.
 */
#include "door/new_records.h"

#include <string>
#include <string_view>
#include <utility>

#include "door/game_load.h"
#include "door/terminal.h"
#include "door/token_guard.h"
#include "door/door_tokens.h"
#include "gamedb/file_names.h"
#include "gamedb/missions.h"
#include "gamedb/record_file.h"

namespace va {
namespace {

// Supplies AppendNewRecord with what differs between the kinds. kFile opens the file, while
// kShownName is the spelling for messages and the log. Id comes twice: as a reference to assign
// the number, and as a value to read const slots.
struct FleetKind {
  using Record = FleetRecord;
  static constexpr const char* kFile = kFleetFile;
  static constexpr const char* kToken = kFleetsTok;
  static constexpr const char* kShownName = "fleets.dat";
  static std::vector<Record>& Slots(LoadedGame& g) { return g.fleets; }
  static FileIdentity& Identity(LoadedGame& g) { return g.fleetsFile; }
  static uint16_t& First(EmpireRecord& e) { return e.first_fleet; }
  static uint16_t& Last(EmpireRecord& e) { return e.last_fleet; }
  static uint16_t& Id(Record& r) { return r.fleet_id; }
  static uint16_t Id(const Record& r) { return r.fleet_id; }
  static void Prepare(Record& r) {
    // Computed from the copied template, so the ships must already be in the record.
    r.max_speed = MaxSpeed(r);
    // Orders come later; a new fleet holds its position.
    r.mission = 0;
    r.speed = 0;
  }
};

struct BaseKind {
  using Record = StarbaseRecord;
  static constexpr const char* kFile = kStarbaseFile;
  static constexpr const char* kToken = kBasesTok;
  static constexpr const char* kShownName = "Bases.dat";
  static std::vector<Record>& Slots(LoadedGame& g) { return g.bases; }
  static FileIdentity& Identity(LoadedGame& g) { return g.basesFile; }
  static uint16_t& First(EmpireRecord& e) { return e.first_base; }
  static uint16_t& Last(EmpireRecord& e) { return e.last_base; }
  static uint16_t& Id(Record& r) { return r.base_id; }
  static uint16_t Id(const Record& r) { return r.base_id; }
  static void Prepare(Record& r) { r.escort_fleet_id = 0; }
};

// With n slots at least one of the numbers 1 to n + 1 is free, so the search cannot fail. Numbers
// 1, 2, 4 give 3; 1, 2, 3 run through the loop and give 4; an empty list gives 1.
template <class Kind>
int LowestFreeId(const std::vector<typename Kind::Record>& slots) {
  int limit = static_cast<int>(slots.size()) + 1;
  for (int id = 1; id < limit; ++id) {
    bool used = false;
    for (const auto& r : slots) used = used || Kind::Id(r) == id;
    if (!used) return id;
  }
  return limit;
}

// Exchange sort of neighbours by number; the record numbers and links stay
// with the slots, so each record goes back to the position of its new slot.
template <class Kind>
void SortSlotsById(std::vector<typename Kind::Record>& slots) {
  for (size_t pass = 0; pass + 1 < slots.size(); ++pass) {
    for (size_t i = 0; i + 1 < slots.size(); ++i) {
      auto& a = slots[i];
      auto& b = slots[i + 1];
      if (Kind::Id(a) <= Kind::Id(b)) continue;
      std::swap(a, b);
      // The swap above moved whole records, so the links are swapped back. Slots with self 4 and 5
      // holding numbers 4 and 3 end as self 4 with number 3 and self 5 with number 4.
      std::swap(a.next, b.next);
      std::swap(a.self, b.self);
      std::swap(a.prev, b.prev);
    }
  }
}

void UnableToOpen(DoorContext& door, std::string_view name) {
  std::string quoted = "\"" + std::string(name) + "\"";
  ErrorLog(door, "Unable to open file " + quoted);
  SendLine(door);
  SendLine(door, "Unable to open file " + quoted + ".   Please notify your sysop!");
  SendLine(door, "Aborting...");
  door.call.doorClosing = true;
}

// Returns the new record's index in its list, or -1.
template <class Kind>
int AppendNewRecord(DoorContext& door, LoadedGame& game, const typename Kind::Record& tmpl) {
  if (!game.HasPlayer() || game.UnitsInPlay() >= kMaxUnitsPerEmpire) return -1;
  auto& slots = Kind::Slots(game);
  EmpireRecord& empire = game.player();

  typename Kind::Record record = tmpl;
  Kind::Id(record) = static_cast<uint16_t>(LowestFreeId<Kind>(slots));
  record.owner = static_cast<uint8_t>(game.playerEmpire);
  record.next = record.self = record.prev = 0;
  Kind::Prepare(record);

  // Held from the checks to the write: the record number comes from the file's count, and another
  // node appending in between would arrive at the same one.
  TokenGuard guard(door, Kind::kToken);
  if (!guard.held()) return -1;
  RecordFile<typename Kind::Record> file(door.dir, Kind::kFile);
  FileIdentity& loaded = Kind::Identity(game);
  if (!file.Exists()) {
    bool chains_elsewhere = false;
    for (EmpireRecord& e : game.empires) chains_elsewhere = chains_elsewhere || Kind::First(e) != 0;
    // Only an empty game may start the file afresh; otherwise it went missing.
    if (chains_elsewhere || loaded.present) {
      UnableToOpen(door, Kind::kShownName);
      return -1;
    }
  } else if (loaded.present && !(IdentityOf(door, Kind::kFile) == loaded)) {
    // Packed since the load: the chain this record would hang on is gone.
    ErrorLog(door, "New record of empire " + std::to_string(game.playerEmpire) + " not written: " +
                       std::string(Kind::kFile) + " was replaced during the call.");
    SendLine(door);
    SendLine(door, "The game was changed by maintenance or by the sysop during your call.");
    SendLine(door, "Closing the door...");
    door.call.doorClosing = true;
    return -1;
  }

  int k = file.Count() + 1;
  record.self = static_cast<uint16_t>(k);
  record.prev = slots.empty() ? 0 : slots.back().self;
  // Only a placeholder reaches the disk now: no number, no owner, no ships,
  // off the map. The save fills it in; a call that ends without its save
  // leaves nothing that any reader could take for a live unit.
  typename Kind::Record placeholder;
  placeholder.self = record.self;
  if (!file.Write(k, placeholder)) {
    UnableToOpen(door, Kind::kShownName);
    return -1;
  }
  // The write may just have created the file; taking its identity now lets the next creation in
  // this call pass the replacement check.
  if (!loaded.present) loaded = IdentityOf(door, Kind::kFile);
  guard.Release();

  if (!slots.empty()) slots.back().next = record.self;
  slots.push_back(record);
  // Sorting leaves both chain ends right, because self values keep their positions in the list.
  if (Kind::First(empire) == 0) Kind::First(empire) = record.self;
  Kind::Last(empire) = record.self;

  // Remembered because sorting may move the record; no other slot carries this number, so it finds
  // the index again.
  uint16_t id = Kind::Id(record);
  SortSlotsById<Kind>(slots);
  for (size_t i = 0; i < slots.size(); ++i)
    if (Kind::Id(slots[i]) == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

int LowestFreeFleetId(const LoadedGame& game) { return LowestFreeId<FleetKind>(game.fleets); }
int LowestFreeBaseId(const LoadedGame& game) { return LowestFreeId<BaseKind>(game.bases); }

int CreateFleetRecord(DoorContext& door, LoadedGame& game, const FleetRecord& fleet) {
  return AppendNewRecord<FleetKind>(door, game, fleet);
}

// 0 can mean failure because LowestFreeId starts at 1.
int CreateStarbaseRecord(DoorContext& door, LoadedGame& game, const StarbaseRecord& base) {
  int index = AppendNewRecord<BaseKind>(door, game, base);
  return index < 0 ? 0 : game.bases[index].base_id;
}

int CreateFleetRecord(DoorSession& s, const FleetRecord& fleet) { return CreateFleetRecord(s, s.game, fleet); }
int CreateStarbaseRecord(DoorSession& s, const StarbaseRecord& base) {
  return CreateStarbaseRecord(s, s.game, base);
}

void RemoveLoadedFleet(LoadedGame& game, int index) {
  if (!game.HasPlayer() || index < 0 || index >= static_cast<int>(game.fleets.size())) return;
  // A copy, because the erase below destroys the slot while its number and self are still needed
  // for the save.
  const FleetRecord removed = game.fleets[index];
  for (FleetRecord& f : game.fleets) {
    // The address test passes over a fleet that names itself as host; it holds because nothing is
    // erased until the loop is done.
    if (f.mission != kMissionJoin || f.target_id != removed.fleet_id || &f == &game.fleets[index]) continue;
    f.mission = kMissionNone;
    f.speed = 0;
    f.target_x = f.x;
    f.target_y = f.y;
    f.target_z = static_cast<uint8_t>(RoundedDepth(f.z));
  }
  // Both sides must agree: a base that has another escort by now keeps it.
  if (removed.mission == kMissionGuardStarbase)
    for (StarbaseRecord& b : game.bases)
      if (b.base_id == removed.target_id && b.escort_fleet_id == removed.fleet_id) b.escort_fleet_id = 0;
  game.fleets.erase(game.fleets.begin() + index);
  game.removedFleets.push_back(removed);
  EmpireRecord& empire = game.player();
  // Rebuilds the links and chain ends from the list order; otherwise the neighbours would still
  // point at the removed record.
  LinkSlotsInOrder(game.fleets, empire.first_fleet, empire.last_fleet);
}

void RemoveLoadedFleet(DoorSession& s, int index) { RemoveLoadedFleet(s.game, index); }

}  // namespace va
