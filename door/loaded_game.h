// The call's copy of the game: the header, every empire and planet, and the
// caller's own fleets and starbases sorted by number (fleet_id, base_id),
// whatever order their chains have on disk, and the IPBMs in chain order.
//
// Every unit slot keeps the record number it was read from (or appended at)
// in its `self`; the save writes each slot there and nowhere else, so a slot
// never lands on another empire's record. Contents may move between slots
// (the lists are kept sorted by number), but self, next and prev stay with
// the slot. A fleet removed during the call keeps its record number in
// removedFleets until the save writes that record back dead.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/starbase_record.h"

namespace va {

// Which file the call loaded: a packing or a new game replaces the file, so
// another device/inode means the records were renumbered.
struct FileIdentity {
  bool present = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct LoadedGame {
  GameHeader header;
  std::vector<EmpireRecord> empires;  // empire e at empires[e - 1]
  std::vector<PlanetRecord> planets;  // planet n at planets[n - 1]
  std::vector<FleetRecord> fleets;    // the caller's, in chain order
  std::vector<StarbaseRecord> bases;
  std::vector<IpbmRecord> ipbms;
  // Fleets removed during the call (merged, transferred away), as they were;
  // the save writes each at its self with fleet_id 0 and no ships.
  std::vector<FleetRecord> removedFleets;

  int playerEmpire = 0;   // 0 while the caller has none
  int currentPlanet = 0;  // of the build and commission menus; 0 = none

  // What the save checks before it writes: still the game that was loaded.
  uint16_t loadedYear = 0;
  FileIdentity planetsFile;
  FileIdentity fleetsFile;
  FileIdentity basesFile;
  // Records in fleets.dat and bases.dat when the caller's chains were read
  // (0 when not read): a slot numbered beyond them was appended in the call.
  int fleetRecordsAtLoad = 0;
  int baseRecordsAtLoad = 0;

  int empireCount() const { return static_cast<int>(empires.size()); }
  int planetCount() const { return static_cast<int>(planets.size()); }
  bool ValidEmpire(int e) const { return e >= 1 && e <= empireCount(); }
  bool ValidPlanet(int n) const { return n >= 1 && n <= planetCount(); }
  EmpireRecord& empire(int e) { return empires[e - 1]; }
  const EmpireRecord& empire(int e) const { return empires[e - 1]; }
  PlanetRecord& planet(int n) { return planets[n - 1]; }
  const PlanetRecord& planet(int n) const { return planets[n - 1]; }
  // The caller's empire record; only when playerEmpire is valid.
  EmpireRecord& player() { return empires[playerEmpire - 1]; }
  const EmpireRecord& player() const { return empires[playerEmpire - 1]; }
  bool HasPlayer() const { return ValidEmpire(playerEmpire); }
  int UnitsInPlay() const { return static_cast<int>(fleets.size() + bases.size()); }
};

inline uint16_t UnitNumber(const FleetRecord& f) { return f.fleet_id; }
inline uint16_t UnitNumber(const StarbaseRecord& b) { return b.base_id; }
inline uint16_t UnitNumber(const IpbmRecord& m) { return m.ipbm_id; }

// Sorts whole records by number (each keeps its own record number); equal
// numbers keep their order.
template <class Record>
void SortUnitsByNumber(std::vector<Record>& units) {
  std::stable_sort(units.begin(), units.end(),
                   [](const Record& a, const Record& b) { return UnitNumber(a) < UnitNumber(b); });
}

// Chains the slots in list order through their own record numbers and sets
// the empire's chain ends to match (both 0 for an empty list).
template <class Record>
void LinkSlotsInOrder(std::vector<Record>& slots, uint16_t& first, uint16_t& last) {
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].prev = i == 0 ? 0 : slots[i - 1].self;
    slots[i].next = i + 1 == slots.size() ? 0 : slots[i + 1].self;
  }
  first = slots.empty() ? 0 : slots.front().self;
  last = slots.empty() ? 0 : slots.back().self;
}

}  // namespace va
