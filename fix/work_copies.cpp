// The work copies (*.new): written whole, each through a fsynced temporary
// file, and erased again when the repair does not go through.
#include <string>

#include "fix/fix_run.h"
#include "gamedb/record_file.h"

namespace va {

// Puts the run's in-memory fleets and bases into work files and starts three more with no content.
// Each writer reports a failure through Problem with the directory's last error, then returns
// false. Files written before a failure stay until EraseWorkCopies is called.
bool WriteWorkFleets(FixRun& run) {
  if (RecordFile<FleetRecord>(run.dir, "fleets.new").ReplaceAll(run.fleets)) return true;
  Problem(run, "PROBLEM: Cannot write Fleets.new: " + run.dir.last_error());
  return false;
}

bool WriteWorkBases(FixRun& run) {
  if (RecordFile<StarbaseRecord>(run.dir, "bases.new").ReplaceAll(run.bases)) return true;
  Problem(run, "PROBLEM: Cannot write Bases.new: " + run.dir.last_error());
  return false;
}

bool CreateEmptyWorkCopies(FixRun& run) {
  const char* copies[][2] = {{"Messages.New", "messages.new"}, {"Results.New", "results.new"}, {"IPBM.New", "ipbm.new"}};
  for (auto& [shown, name] : copies) {
    run.out << "      > Creating Empty " << shown << "\n";
    // The first failure ends the loop: if results.new fails, messages.new already exists and
    // ipbm.new is not tried.
    if (!run.dir.ReplaceAll(name, {})) {
      Problem(run, std::string("PROBLEM: Cannot write ") + shown + ": " + run.dir.last_error());
      return false;
    }
  }
  return true;
}

void EraseWorkCopies(FixRun& run) {
  for (const FixFile& f : kFixFiles)
    if (run.dir.Exists(f.work)) run.dir.Remove(f.work);
}

void RemoveCreatedFiles(FixRun& run) {
  // A listed file that has gained data is kept; clearing the list makes a second call do nothing.
  for (const std::string& name : run.created)
    if (run.dir.Size(name) == 0) run.dir.Remove(name);
  run.created.clear();
}

}  // namespace va
