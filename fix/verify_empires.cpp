// Verification 5: the empires, with the counts of the planets and the chain
// ends of the rebuilt fleets and starbases.
#include <string>
#include <vector>

#include "fix/fix_run.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"

namespace va {

bool VerifyEmpires(FixRun& run) {
  run.out << "      > Verifying Player.dat ----> Player.new: .." << std::flush;
  std::vector<EmpireRecord> empires;
  if (!RecordFile<EmpireRecord>(run.dir, kEmpireFile).ReadAll(empires) ||
      static_cast<int>(empires.size()) != run.header.empire_count) {
    Problem(run, "PROBLEM: Cannot read Player.dat: " + run.dir.last_error());
    return false;
  }
  for (size_t k = 1; k <= empires.size(); ++k) RepairEmpireRecord(empires[k - 1], run.header.year, run.tally[k]);
  if (!RecordFile<EmpireRecord>(run.dir, "player.new").ReplaceAll(empires)) {
    Problem(run, "PROBLEM: Cannot write Player.new: " + run.dir.last_error());
    return false;
  }
  run.out << "...Verified\n";
  return true;
}

}  // namespace va
