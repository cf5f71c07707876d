// The final question: put the work copies in place of the data files, or
// erase them. Each data file is replaced by one atomic rename of a fsynced
// copy of its work copy, which keeps the data file's spelling, mode and
// group; a data file is never deleted before its replacement stands. The set
// is replaced under Repair.Tok, written once every (fsynced) work copy is
// there: a run killed part-way leaves the marker and the copies not yet
// used, and the next run finishes from them.
#include <cstdint>
#include <string>
#include <vector>

#include "fix/fix_run.h"
#include "gamedb/tokens.h"

namespace va {

namespace {

void Stepped(FixRun& run) {
  if (run.ctx.after_replace_step) run.ctx.after_replace_step();
}

bool ReplaceOne(FixRun& run, const FixFile& f) {
  std::vector<uint8_t> bytes;
  if (!run.dir.ReadAll(f.work, bytes) || !run.dir.ReplaceAll(f.data, bytes)) return false;
  // Killed here, the copy is used again: the same bytes once more.
  if (!run.dir.Remove(f.work)) return false;
  Stepped(run);
  return true;
}

// Every file whose work copy is still there, in the order of the set; then
// the marker goes. False after printing why.
bool ReplaceRemaining(FixRun& run) {
  for (const FixFile& f : kFixFiles) {
    if (!run.dir.Exists(f.work)) continue;
    if (!ReplaceOne(run, f)) {
      Problem(run, std::string("PROBLEM: Cannot replace ") + f.shown + ": " + run.dir.last_error());
      run.out << "         The remaining *.new files are left in the game directory; run VAFix again.\n";
      return false;
    }
  }
  if (!run.dir.Remove(kRepairTok)) {
    Problem(run, std::string("PROBLEM: Cannot remove ") + kRepairTok + ": " + run.dir.last_error());
    return false;
  }
  return true;
}

}  // namespace

bool FinishInterruptedReplacement(FixRun& run) {
  if (!run.dir.Exists(kRepairTok)) return true;
  run.out << "\nAn earlier VAFix run was stopped while it replaced the game files.\n";
  run.out << "Finishing the replacement from the regenerated files...\n";
  if (!ReplaceRemaining(run)) {
    run.out << "\n\n\nVAFix halted.  Game files were not recovered.\n" << std::flush;
    return false;
  }
  run.out << "The repaired game files are in place.\n" << std::flush;
  return true;
}

int MakeChangesPermanent(FixRun& run) {
  run.out << "\nThe current game of Vorathi Ascendra (TM) has been successfully restored.\n\n";
  if (!AskYesNo(run, "Make these changes permanent? [Y]/N ", true)) {
    run.out << "Erasing temporary work files...\n";
    EraseWorkCopies(run);
    Halt(run);
    return 0;
  }
  run.out << "Replacing old files with regenerated files.\n";
  // Every work copy must be there before the first data file is touched.
  for (const FixFile& f : kFixFiles) {
    if (!run.dir.Exists(f.work)) {
      Problem(run, std::string("PROBLEM: The work copy of ") + f.shown + " is missing.");
      EraseWorkCopies(run);
      Halt(run);
      return 1;
    }
  }
  // The marker first: from here on the set is finished, by this run or the next.
  if (!run.dir.ReplaceAll(kRepairTok, {})) {
    Problem(run, std::string("PROBLEM: Cannot create ") + kRepairTok + ": " + run.dir.last_error());
    EraseWorkCopies(run);
    Halt(run);
    return 1;
  }
  Stepped(run);
  if (!ReplaceRemaining(run)) {
    run.out << "\n\n\nVAFix halted.  Game files were not recovered.\n" << std::flush;
    return 1;
  }
  run.created.clear();
  run.out << std::flush;
  return 0;
}

}  // namespace va
