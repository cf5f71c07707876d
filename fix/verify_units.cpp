// Verification 4: fleets and starbases. The qualifying units go into the
// sort table, which is sorted, cleared of duplicates and cut to 500 units
// per empire; the survivors are copied in table order and chained anew.
#include <string>
#include <vector>

#include "fix/fix_run.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"

namespace va {

namespace {

bool TableFull(FixRun& run, RunningCount& count) {
  if (run.table.size() < kSortTableCapacity) return false;
  count.Finish();
  Problem(run, "PROBLEM: More than " + std::to_string(kSortTableCapacity) +
                   " fleets and starbases qualify; VAFIX cannot sort them.");
  return true;
}

template <class Record, class Qualifies, class Key>
bool ReadAndQualify(FixRun& run, const char* label, const char* file, const char* shown,
                    std::vector<Record>& records, Qualifies qualifies, Key key) {
  run.out << label << std::flush;
  if (!RecordFile<Record>(run.dir, file).ReadAll(records)) {
    Problem(run, std::string("PROBLEM: Cannot read ") + shown + ": " + run.dir.last_error());
    return false;
  }
  RunningCount count(run, 5);
  for (size_t i = 0; i < records.size(); ++i) {
    count.Show(static_cast<int>(i + 1));
    if (!qualifies(records[i])) continue;
    if (TableFull(run, count)) return false;
    run.table.push_back({key(records[i]), static_cast<int>(i + 1)});
  }
  count.Finish();
  run.out << "\n";
  return true;
}

// Whether entry i of the table is the same empire and kind as entry j.
bool SameChain(const std::vector<UnitEntry>& t, size_t i, size_t j) {
  return j < t.size() && KeyOwner(t[i].key) == KeyOwner(t[j].key) &&
         KeyIsStarbase(t[i].key) == KeyIsStarbase(t[j].key);
}

// Chains record n (the next of its work copy) from entry i of the table and
// sets the empire's chain ends.
template <class Record>
void ChainEntry(const std::vector<UnitEntry>& t, size_t i, uint16_t n, Record& r, uint16_t& first,
                uint16_t& last) {
  r.self = n;
  bool has_prev = i > 0 && SameChain(t, i, i - 1);
  bool has_next = SameChain(t, i, i + 1);
  r.prev = has_prev ? static_cast<uint16_t>(n - 1) : 0;
  r.next = has_next ? static_cast<uint16_t>(n + 1) : 0;
  if (!has_prev) first = n;
  if (!has_next) last = n;
}

}  // namespace

bool VerifyFleetsAndStarbases(FixRun& run) {
  run.out << "      > Verifying Fleets and Starbases:\n";
  int empires = run.header.empire_count, map = run.map_size;
  std::vector<FleetRecord> old_fleets;
  std::vector<StarbaseRecord> old_bases;
  run.table.clear();
  if (!ReadAndQualify(
          run, "          > Read/Qualify Fleets: ", kFleetFile, "Fleets.dat", old_fleets,
          [&](const FleetRecord& f) { return FleetQualifies(f, empires, map); },
          [](const FleetRecord& f) { return FleetSortKey(f.owner, f.fleet_id); }))
    return false;
  if (!ReadAndQualify(
          run, "          > Read/Qualify Bases:  ", kStarbaseFile, "Bases.dat", old_bases,
          [&](const StarbaseRecord& b) { return StarbaseQualifies(b, empires, map); },
          [](const StarbaseRecord& b) { return StarbaseSortKey(b.owner, b.base_id); }))
    return false;

  run.out << "          > Sort Fleet & Base IDs: " << std::flush;
  SortUnitEntries(run.table);
  run.out << "...Sorted.\n";
  run.out << "          > Checking for Duplicate Fleets/Bases: " << std::flush;
  DropDuplicateUnits(run.table);
  run.out << "...Done\n";
  run.out << "          > Check if any player's Fleets & Bases Exceed Maximum: " << std::flush;
  DropUnitsBeyondEmpireLimit(run.table);
  run.out << "...Done\n";

  // Both work copies are written even when no unit survives, so the final
  // step always has a replacement for each data file.
  run.out << "      > Verifying Fleets.dat ----> Fleets.new: ..\n";
  run.out << "      > Verifying Bases.dat -----> Bases.new: ..." << std::flush;
  run.fleets.clear();
  run.bases.clear();
  run.work_index.clear();
  const auto& t = run.table;
  for (size_t i = 0; i < t.size(); ++i) {
    EmpireTally& tally = run.tally[KeyOwner(t[i].key)];
    if (KeyIsStarbase(t[i].key)) {
      run.work_index.push_back(static_cast<int>(run.bases.size()));
      StarbaseRecord b = old_bases[t[i].old_record - 1];
      ChainEntry(t, i, static_cast<uint16_t>(run.bases.size() + 1), b, tally.first_base, tally.last_base);
      RepairStarbaseRecord(b, run.planets);
      run.bases.push_back(b);
    } else {
      run.work_index.push_back(static_cast<int>(run.fleets.size()));
      FleetRecord f = old_fleets[t[i].old_record - 1];
      ChainEntry(t, i, static_cast<uint16_t>(run.fleets.size() + 1), f, tally.first_fleet, tally.last_fleet);
      RepairFleetRecord(f, run.planets);
      run.fleets.push_back(f);
    }
  }
  if (!WriteWorkFleets(run) || !WriteWorkBases(run)) return false;
  run.out << "...Verified\n";
  return true;
}

}  // namespace va
