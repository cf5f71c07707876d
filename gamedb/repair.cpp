/*
 * Brings decoded game records back into their valid ranges, one record or one table of units at a
 * time. PlanetSectors answers who owns the planet in a sector, which the target and assignment
 * rules depend on. Units are turned into numeric keys, sorted, and then thinned by two passes that
 * rely on that order. Fleet rules come in two stages: RepairFleetRecord settles destination, depth
 * and top speed, and RepairFleetMission builds on those values.
 */
#include "gamedb/repair.h"

#include <algorithm>
#include <cmath>

namespace va {

namespace {

// Encode keeps a nonzero flag byte as read while its truth holds; encoding
// once with every flag false turns those bytes into 0, so the next Encode
// stores each true flag as exactly 1.
template <class Record, class ClearFlags>
void StoreFlagsAsBits(Record& record, ClearFlags clear) {
  // The clearing is done on a copy, so the record keeps its flag values and only raw changes. A
  // flag read as 7 becomes 0 in raw and is written as 1.
  Record cleared = record;
  clear(cleared);
  record.raw = cleared.Encode();
}

// The stretch between the COM settings, which end at byte 12, and the snoop flag at byte 512.
constexpr size_t kSetupReservedFrom = 13, kSetupReservedTo = 511;  // inclusive
constexpr int kYearFloor = 3000, kYearReplacement = 3010;
constexpr int kMaxPotential = 150, kMaxStoredPoints = 10000, kMaxPageLines = 24, kMaxTaxRate = 100,
              kTaxRateReplacement = 65;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int NearestWhole(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

}  // namespace

// A negative size becomes 0, which leaves an empty table that InsideMap keeps everyone out of.
// Every sector starts at -1, no planet, because 0 already means a planet without an owner.
PlanetSectors::PlanetSectors(int map_size)
    : map_size_(map_size < 0 ? 0 : map_size), owner_(static_cast<size_t>(map_size_) * map_size_, -1) {}

// Rows of x, counted from 1: on a map of size 9, sector (3, 2) is index 11. A second planet in one
// sector replaces the owner of the first.
void PlanetSectors::Add(int x, int y, int owner) {
  if (InsideMap(x, y, map_size_)) owner_[(y - 1) * map_size_ + (x - 1)] = static_cast<int16_t>(owner);
}

int PlanetSectors::OwnerAt(int x, int y) const {
  return InsideMap(x, y, map_size_) ? owner_[(y - 1) * map_size_ + (x - 1)] : -1;
}

bool InsideMap(int x, int y, int map_size) { return x >= 1 && y >= 1 && x <= map_size && y <= map_size; }

// --- Game header and setup record ---

void RepairHeaderYear(GameHeader& h) {
  if (h.year < kYearFloor) h.year = kYearReplacement;
}

// The first failing check decides the result, so the record counts are compared only with an
// empire count that is itself valid.
HeaderCounts CheckHeaderCounts(const GameHeader& h, int empire_records, int planet_records) {
  // Empire numbers, enemy flags and sort keys leave room for 25 empires.
  if (h.empire_count < 1 || h.empire_count > 25 || h.MapSize() == 0) return HeaderCounts::kBadEmpireCount;
  if (empire_records != h.empire_count) return HeaderCounts::kEmpireRecords;
  // Five planets for each empire: 9 empires need 45.
  if (planet_records != 5 * h.empire_count) return HeaderCounts::kPlanetRecords;
  return HeaderCounts::kOk;
}

void ScheduleMaintenanceDaily(GameHeader& h) {
  StoreFlagsAsBits(h, [](GameHeader& c) { c.maintenance_days.fill(false); });
  for (int d = 1; d <= 7; ++d) h.maintenance_days[d] = true;
}

void RepairSetupRecord(SetupRecord& s) {
  if ((s.keystroke_timeout >= 1 && s.keystroke_timeout <= 4) || s.keystroke_timeout > 30)
    s.keystroke_timeout = 10;
  // A value above its limit falls back to 0, not to the limit: 200 becomes 0, while 180 stays.
  if (s.minimum_time > 180) s.minimum_time = 0;
  if (s.purge_after_turns > 60) s.purge_after_turns = 0;
  if (s.autopilot_after_turns > 60) s.autopilot_after_turns = 0;
  // Must come before the signature is rewritten, as the check needs the signature that was read.
  if (HasForeignSignature(s)) AdoptForeignSetup(s);
  s.signature = SetupRecord::kSignature;
  StoreFlagsAsBits(s, [](SetupRecord& c) {
    c.com_flow_control.fill(false);
    c.snoop_enabled = c.remote_timeout_enabled = c.local_timeout_enabled = false;
  });
  // The reserved bytes have no field, so they are cleared in raw, from which Encode takes them.
  // The + 1 turns the inclusive end into the exclusive one that fill expects.
  std::fill(s.raw.begin() + kSetupReservedFrom, s.raw.begin() + kSetupReservedTo + 1, 0);
}

// --- Empire and planet records ---

bool RepairPlanetRecord(PlanetRecord& p, int empire_count, int map_size) {
  // Leaves before the first change, so a rejected planet stays as it was read.
  if (!InsideMap(p.x, p.y, map_size)) return false;
  // Potential comes first because it caps production, and production in turn caps the batteries. A
  // potential of 0 becomes 150, so a production of 120.6 survives and allows 121 batteries.
  if (p.potential < 1 || p.potential > kMaxPotential) p.potential = kMaxPotential;
  if (p.production > p.potential) p.production = p.potential;
  if (p.stored_points < 0) p.stored_points = 0;
  if (p.stored_points > kMaxStoredPoints) p.stored_points = kMaxStoredPoints;
  p.build.fill(0);
  for (int32_t& count : p.stardock)
    if (count < 0) count = 0;
  // A negative production would make the limit negative: no batteries then.
  int battery_limit = std::max(0, NearestWhole(p.production));
  if (p.ground_batteries > battery_limit) p.ground_batteries = static_cast<uint16_t>(battery_limit);
  if (p.status > 2) p.status = 2;
  if (p.owner > empire_count) p.owner = 0;
  p.reserved = {0, 0};
  StoreFlagsAsBits(p, [](PlanetRecord& c) { c.scorch_earth = false; });
  return true;
}

void RepairEmpireRecord(EmpireRecord& e, uint16_t year, const EmpireTally& t) {
  // Must precede the next line: an unknown ownership becomes unowned here and then loses its
  // player name too.
  if (e.ownership != kUnowned && e.ownership != kPlayer && e.ownership != kRogue) e.ownership = kUnowned;
  if (e.ownership != kPlayer) e.player_name = std::string(EmpireRecord::kNameWidth, ' ');
  if (e.page_lines > kMaxPageLines) e.page_lines = kMaxPageLines;
  e.first_message = e.last_message = 0;
  e.first_report = e.last_report = 0;
  e.first_ipbm = e.last_ipbm = 0;
  e.home_planet_note = {0, 0};
  e.first_fleet = t.first_fleet;
  e.last_fleet = t.last_fleet;
  e.first_base = t.first_base;
  e.last_base = t.last_base;
  if (e.last_played_year < kYearFloor || e.last_played_year > year) e.last_played_year = year;
  if (e.tax_rate > kMaxTaxRate) e.tax_rate = kTaxRateReplacement;
  e.planet_count = static_cast<uint8_t>(std::clamp(t.planet_count, 0, 255));
  // Clamped before the cast, since converting a double outside the target's range is undefined. A
  // sum of 250.9 is stored as 250.
  double production = std::clamp(std::trunc(t.production_sum), 0.0, 65535.0);
  e.total_production = static_cast<uint16_t>(production);
  StoreFlagsAsBits(e, [](EmpireRecord& c) {
    c.enemy.fill(false);
    c.autopilot = false;
  });
}

// --- Fleets and starbases ---

bool FleetQualifies(const FleetRecord& f, int empire_count, int map_size) {
  int ships = f.TotalShips();
  return ships >= 1 && ships <= kMaxFleetShips && f.fleet_id >= 1 && f.fleet_id <= kMaxUnitsPerEmpire &&
         InsideMap(f.x, f.y, map_size) && f.owner >= 1 && f.owner <= empire_count;
}

bool StarbaseQualifies(const StarbaseRecord& b, int empire_count, int map_size) {
  return InsideMap(b.x, b.y, map_size) && b.base_id >= 1 && b.base_id <= kMaxUnitsPerEmpire && b.owner >= 1 &&
         b.owner <= empire_count;
}

// With numbers 1 to 500 fleets take the remainders 0 to 499 and starbases 500 to 999, so plain
// numeric order is the file order. The largest key, 25999, fits in 16 bits.
uint16_t FleetSortKey(int owner, int fleet_id) { return static_cast<uint16_t>(owner * 1000 + fleet_id - 1); }
uint16_t StarbaseSortKey(int owner, int base_id) { return static_cast<uint16_t>(owner * 1000 + base_id + 499); }
int KeyOwner(uint16_t key) { return key / 1000; }
bool KeyIsStarbase(uint16_t key) { return key % 1000 >= 500; }
// Undoes the two key functions: 3516 is starbase 17 of empire 3, and 3499 is its fleet 500.
int KeyNumber(uint16_t key) { return KeyIsStarbase(key) ? key % 1000 - 499 : key % 1000 + 1; }

void SortUnitEntries(std::vector<UnitEntry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const UnitEntry& a, const UnitEntry& b) {
    // std::sort does not keep equal keys in order, so the record number has to break the tie.
    return a.key != b.key ? a.key < b.key : a.old_record < b.old_record;
  });
}

void DropDuplicateUnits(std::vector<UnitEntry>& entries) {
  // Sorted by key and then record number: the last of a run of equal keys
  // has the highest record number.
  std::vector<UnitEntry> kept;
  kept.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    if (i + 1 == entries.size() || entries[i + 1].key != entries[i].key) kept.push_back(entries[i]);
  entries.swap(kept);
}

void DropUnitsBeyondEmpireLimit(std::vector<UnitEntry>& entries) {
  std::vector<UnitEntry> kept;
  kept.reserve(entries.size());
  // No key has owner -1, so the first entry always starts a new count.
  int owner = -1, taken = 0;
  for (const UnitEntry& e : entries) {
    if (KeyOwner(e.key) != owner) {
      owner = KeyOwner(e.key);
      taken = 0;
    }
    // Fleets sort first, so the starbases with the highest numbers go: after 400 fleets only 100
    // starbases fit.
    if (taken < kMaxUnitsPerEmpire) {
      kept.push_back(e);
      ++taken;
    }
  }
  entries.swap(kept);
}

void RepairFleetDestination(FleetRecord& f, int map_size) {
  if (InsideMap(f.target_x, f.target_y, map_size)) return;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = RoundedDepth(f.z);
}

void RepairStarbaseDestination(StarbaseRecord& b, int map_size) {
  if (InsideMap(b.target_x, b.target_y, map_size)) return;
  b.target_x = b.x;
  b.target_y = b.y;
  b.assignment = RoundedDepth(b.z);
}

void RepairFleetTargetDepth(FleetRecord& f, const PlanetSectors& planets) {
  // Needs the repaired destination, as the planet is looked up there. Who owns the planet does not
  // matter for a fleet.
  f.target_z = (f.target_z != 0 && planets.HasPlanet(f.target_x, f.target_y)) ? 1 : 0;
}

void RepairStarbaseAssignment(StarbaseRecord& b, const PlanetSectors& planets) {
  // OwnerAt gives -1 for an empty sector, which no unsigned owner matches.
  b.assignment = (b.assignment != 0 && planets.OwnerAt(b.target_x, b.target_y) == b.owner) ? 1 : 0;
}

void RepairStarbaseTransit(StarbaseRecord& b) {
  // Compares with the assignment as already repaired; a base at depth 1 whose assignment fell to 0
  // therefore counts as in transit.
  bool there = b.target_x == b.x && b.target_y == b.y && b.assignment == RoundedDepth(b.z);
  StoreFlagsAsBits(b, [](StarbaseRecord& c) { c.in_transit = false; });
  b.in_transit = !there;
}

void RepairFleetShips(FleetRecord& f) {
  if (!f.HasWarships() || f.roe > kMaxRoe) f.roe = 0;
  f.max_speed = MaxSpeed(f);
  // Capped against the top speed just recomputed from the ships, not the one that was stored.
  if (f.speed > f.max_speed) f.speed = f.max_speed;
}

void RepairFleetRecord(FleetRecord& f, const PlanetSectors& planets) {
  RepairFleetDestination(f, planets.map_size());
  RepairFleetTargetDepth(f, planets);
  RepairFleetShips(f);
}

void RepairStarbaseRecord(StarbaseRecord& b, const PlanetSectors& planets) {
  RepairStarbaseDestination(b, planets.map_size());
  RepairStarbaseAssignment(b, planets);
  RepairStarbaseTransit(b);
}

bool RepairStarbaseEscort(StarbaseRecord& b, const FleetRecord* escort, const MissionFacts& escort_facts) {
  if (b.escort_fleet_id == 0) return false;
  // The null test stands first, so the later terms can use the pointer. Depths are compared
  // rounded: 0.9 matches 1.0.
  bool guards = escort && escort->owner == b.owner && escort->fleet_id == b.escort_fleet_id &&
                escort->mission == kMissionGuardStarbase && escort->target_id == b.base_id &&
                MissionConditionHolds(*escort, escort_facts) && escort->x == b.x && escort->y == b.y &&
                RoundedDepth(escort->z) == RoundedDepth(b.z);
  if (guards) return false;
  b.escort_fleet_id = 0;
  return true;
}

void RepairFleetMission(FleetRecord& f, const MissionFacts& facts, const FleetRecord* host) {
  // Decided first, because the steps below go by the mission that remains.
  if (!MissionConditionHolds(f, facts)) f.mission = kMissionNone;
  if (f.mission == kMissionJoin && host) {
    // The host's place must be in the target before the arrival test below, or the fleet would be
    // judged by its old destination.
    f.target_x = host->x;
    f.target_y = host->y;
    f.target_z = RoundedDepth(host->z);
  }
  const MissionInfo* m = FindMission(f.mission);
  if (m && m->fights && f.roe == 0) f.roe = kDefaultRoe;
  if (f.mission == kMissionNone) {
    f.speed = 0;
    f.target_x = f.x;
    f.target_y = f.y;
    f.target_z = RoundedDepth(f.z);
    return;
  }
  bool there = f.x == f.target_x && f.y == f.target_y && RoundedDepth(f.z) == f.target_z;
  // Relies on max_speed having been set by RepairFleetShips.
  if (f.speed == 0 && !there) f.speed = f.max_speed;
}

}  // namespace va
