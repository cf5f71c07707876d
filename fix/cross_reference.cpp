// Step 3: starbase escorts and fleet missions against the rebuilt fleets and
// starbases. Units are looked up by owner and number in the sort table.
#include <algorithm>

#include "fix/fix_run.h"

namespace va {

namespace {

// Index into the work copy of the unit with `key`, or -1.
int FindUnit(const FixRun& run, uint16_t key) {
  // The binary search needs run.table sorted by ascending key. Position k in the table matches
  // position k in work_index, which gives the index in fleets or bases.
  auto at = std::lower_bound(run.table.begin(), run.table.end(), key,
                             [](const UnitEntry& e, uint16_t k) { return e.key < k; });
  if (at == run.table.end() || at->key != key) return -1;
  return run.work_index[at - run.table.begin()];
}

const FleetRecord* FindFleet(const FixRun& run, int owner, int fleet_id) {
  // Fleet id 0 and ids above the limit are turned away before a key is built from them. The
  // returned pointer leads into run.fleets and holds only while that vector is not resized.
  if (fleet_id < 1 || fleet_id > kMaxUnitsPerEmpire) return nullptr;
  int i = FindUnit(run, FleetSortKey(owner, fleet_id));
  return i < 0 ? nullptr : &run.fleets[i];
}

bool HasStarbase(const FixRun& run, int owner, int base_id) {
  return base_id >= 1 && base_id <= kMaxUnitsPerEmpire && FindUnit(run, StarbaseSortKey(owner, base_id)) >= 0;
}

// Looks up the same target_id both as a starbase and as a fleet of the same owner, leaving it to
// the repair functions to use the fact that applies.
MissionFacts FactsFor(const FixRun& run, const FleetRecord& f) {
  MissionFacts facts;
  facts.target_planet_owner = run.planets.OwnerAt(f.target_x, f.target_y);
  facts.target_starbase_exists = HasStarbase(run, f.owner, f.target_id);
  // A fleet cannot join itself.
  facts.target_fleet_exists = f.target_id != f.fleet_id && FindFleet(run, f.owner, f.target_id) != nullptr;
  // The size check comes first, so an owner number beyond the tally counts as having no world.
  facts.owner_has_world = f.owner < run.tally.size() && run.tally[f.owner].planet_count > 0;
  return facts;
}

}  // namespace

bool CrossReferenceBaseEscorts(FixRun& run) {
  run.out << "      > Cross Reference Base Escorts: " << std::flush;
  RunningCount count(run, 5);
  for (size_t i = 0; i < run.bases.size(); ++i) {
    count.Show(static_cast<int>(i + 1));
    StarbaseRecord& b = run.bases[i];
    if (b.escort_fleet_id == 0) continue;
    const FleetRecord* escort = FindFleet(run, b.owner, b.escort_fleet_id);
    // An escort that cannot be found is passed on as a null pointer with default facts.
    MissionFacts facts = escort ? FactsFor(run, *escort) : MissionFacts{};
    RepairStarbaseEscort(b, escort, facts);
  }
  count.Finish();
  if (!WriteWorkBases(run)) return false;
  run.out << "...Done\n";
  return true;
}

// Repairs the fleets in place and in order, so a fleet joining one earlier in the list sees its
// host already repaired, while one joining a later fleet sees it as it was. The work copy is
// written once, after the loop.
bool CrossReferenceFleetMissions(FixRun& run) {
  run.out << "      > Cross Reference Fleet Missions: " << std::flush;
  RunningCount count(run, 5);
  for (size_t i = 0; i < run.fleets.size(); ++i) {
    count.Show(static_cast<int>(i + 1));
    FleetRecord& f = run.fleets[i];
    MissionFacts facts = FactsFor(run, f);
    const FleetRecord* host = facts.target_fleet_exists ? FindFleet(run, f.owner, f.target_id) : nullptr;
    RepairFleetMission(f, facts, host);
  }
  count.Finish();
  if (!WriteWorkFleets(run)) return false;
  run.out << "...Done\n";
  return true;
}

}  // namespace va
