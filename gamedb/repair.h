// The validation rules of the game records as repair steps: each function
// takes one record (or the table of units) and corrects it in place, or says
// that it cannot be repaired. Only the repair utility calls them; every other
// writer keeps the records valid by itself.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/missions.h"
#include "gamedb/planet_record.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"

namespace va {

// The galaxy's planets by sector: which empire owns the planet there.
class PlanetSectors {
 public:
  explicit PlanetSectors(int map_size);
  int map_size() const { return map_size_; }
  // Records the planet; sectors outside the map are ignored.
  void Add(int x, int y, int owner);
  bool HasPlanet(int x, int y) const { return OwnerAt(x, y) >= 0; }
  // Owner of the planet in the sector (0 = nobody), -1 when there is none.
  int OwnerAt(int x, int y) const;

 private:
  int map_size_;
  std::vector<int16_t> owner_;  // (y - 1) * map_size + (x - 1)
};

bool InsideMap(int x, int y, int map_size);

// --- Game header and setup record ---

// A year below 3000 becomes 3010.
void RepairHeaderYear(GameHeader& header);

enum class HeaderCounts { kOk, kBadEmpireCount, kEmpireRecords, kPlanetRecords };
// The header's empire count (a square of 1 to 25) against the record counts of player.dat and
// planets.dat. Anything but kOk cannot be repaired.
HeaderCounts CheckHeaderCounts(const GameHeader& header, int empire_records, int planet_records);

// Maintenance runs on every day of the week (the repaired game's schedule).
void ScheduleMaintenanceDaily(GameHeader& header);

// Option ranges, flags as 0 or 1, the reserved bytes cleared, the signature
// rebuilt; COM settings back to their defaults when the signature was foreign.
void RepairSetupRecord(SetupRecord& setup);

// --- Empire and planet records ---

// A planet out of the map cannot be repaired: false. Otherwise potential,
// production, stored points, builds, stardock, batteries, status, owner,
// reserved bytes and the scorch-earth flag are brought into range.
bool RepairPlanetRecord(PlanetRecord& planet, int empire_count, int map_size);

// What the planets and the rebuilt unit chains say about one empire.
struct EmpireTally {
  int planet_count = 0;
  double production_sum = 0;  // sum of production over the empire's planets
  uint16_t first_fleet = 0, last_fleet = 0;
  uint16_t first_base = 0, last_base = 0;
};

// Page lines, message/report/IPBM chain ends (emptied), the home planet
// note, the last played year, the tax rate, the counts from the tally, the
// flags as 0 or 1, and an ownership the game knows.
void RepairEmpireRecord(EmpireRecord& empire, uint16_t year, const EmpireTally& tally);

// --- Fleets and starbases ---

// Which units survive at all (ships 1..3000, number 1..500, sector on the
// map, a valid owner).
bool FleetQualifies(const FleetRecord& fleet, int empire_count, int map_size);
bool StarbaseQualifies(const StarbaseRecord& base, int empire_count, int map_size);

// One unit in the sort order of the rebuilt files: empire, fleets before
// starbases, then number.
struct UnitEntry {
  uint16_t key = 0;
  int old_record = 0;  // record number in the old file
};
uint16_t FleetSortKey(int owner, int fleet_id);
uint16_t StarbaseSortKey(int owner, int base_id);
int KeyOwner(uint16_t key);
bool KeyIsStarbase(uint16_t key);
int KeyNumber(uint16_t key);  // fleet_id or base_id

// Sorts by key (then old record number, so duplicates sit in file order).
void SortUnitEntries(std::vector<UnitEntry>& entries);
// Of neighbouring entries with one key only the one with the higher old
// record number stays. Needs sorted entries.
void DropDuplicateUnits(std::vector<UnitEntry>& entries);
// Of each empire's entries at most the first 500 stay. Needs sorted entries.
void DropUnitsBeyondEmpireLimit(std::vector<UnitEntry>& entries);

// A destination off the map becomes the unit's own sector, the target depth
// its rounded depth.
void RepairFleetDestination(FleetRecord& fleet, int map_size);
void RepairStarbaseDestination(StarbaseRecord& base, int map_size);
// target_z 1 only when a planet lies in the target sector.
void RepairFleetTargetDepth(FleetRecord& fleet, const PlanetSectors& planets);
// assignment 1 only when one of the owner's planets lies in the target sector.
void RepairStarbaseAssignment(StarbaseRecord& base, const PlanetSectors& planets);
// in_transit 0 exactly when the base stands at its destination.
void RepairStarbaseTransit(StarbaseRecord& base);
// roe 0 without warships or above 10; max_speed from the ships, speed not
// above it.
void RepairFleetShips(FleetRecord& fleet);

// The rules of one rebuilt record: destination, target depth and ships
// (fleets); destination, assignment and transit (starbases).
void RepairFleetRecord(FleetRecord& fleet, const PlanetSectors& planets);
void RepairStarbaseRecord(StarbaseRecord& base, const PlanetSectors& planets);

// The base keeps its escort only when `escort` (the owner's fleet numbered
// escort_fleet_id, nullptr when there is none) guards it: mission 4 that
// stands (`escort_facts`), target_id = base_id, same sector and depth.
// Returns true when the escort was cleared.
bool RepairStarbaseEscort(StarbaseRecord& base, const FleetRecord* escort, const MissionFacts& escort_facts);

// The mission rules of one fleet: a mission whose condition fails becomes 0;
// a fleet joining another takes the host's place (`host`, may be nullptr)
// as destination; rules of engagement 6 where the mission needs them; a
// fleet with a mission, not at its destination and at speed 0 moves at full
// speed; a fleet on mission 0 holds its place.
void RepairFleetMission(FleetRecord& fleet, const MissionFacts& facts, const FleetRecord* host);

}  // namespace va
