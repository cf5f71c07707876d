// The final question: put the work copies in place of the data files, or
// erase them. Each data file is replaced by one atomic rename of a fsynced
// copy of its work copy, which keeps the data file's spelling, mode and
// group; a data file is never deleted before its replacement stands.
#include <cstdint>
#include <string>
#include <vector>

#include "fix/fix_run.h"

namespace va {

namespace {

bool ReplaceOne(FixRun& run, const FixFile& f) {
  std::vector<uint8_t> bytes;
  if (!run.dir.ReadAll(f.work, bytes) || !run.dir.ReplaceAll(f.data, bytes)) return false;
  return run.dir.Remove(f.work);
}

}  // namespace

void MakeChangesPermanent(FixRun& run) {
  run.out << "\nThe current game of Vorathi Ascendra (TM) has been successfully restored.\n\n";
  if (!AskYesNo(run, "Make these changes permanent? [Y]/N ", true)) {
    run.out << "Erasing temporary work files...\n";
    EraseWorkCopies(run);
    Halt(run);
    return;
  }
  run.out << "Replacing old files with regenerated files.\n";
  // Every work copy must be there before the first data file is touched.
  for (const FixFile& f : kFixFiles) {
    if (!run.dir.Exists(f.work)) {
      Problem(run, std::string("PROBLEM: The work copy of ") + f.shown + " is missing.");
      EraseWorkCopies(run);
      Halt(run);
      return;
    }
  }
  for (const FixFile& f : kFixFiles) {
    if (!ReplaceOne(run, f)) {
      Problem(run, std::string("PROBLEM: Cannot replace ") + f.shown + ": " + run.dir.last_error());
      run.out << "         The remaining *.new files are left in the game directory.\n";
      run.out << "\n\n\nVAFix halted.  Game files were not recovered.\n" << std::flush;
      return;
    }
  }
  run.created.clear();
  run.out << std::flush;
}

}  // namespace va
