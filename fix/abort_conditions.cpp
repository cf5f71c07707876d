// Step 1: the conditions under which the utility must not start repairing.
#include <cstdio>
#include <string>

#include "fix/fix_run.h"
#include "gamedb/file_names.h"

namespace va {

namespace {

constexpr uint64_t kNeededMemoryKb = 128;
constexpr uint64_t kNeededDiskKb = 1024;

// Replacing files under a running door or maintenance would corrupt the
// game, so token files stop the repair unless the sysop insists.
bool TokenTest(FixRun& run) {
  // Collects every token name so that one question covers them all.
  std::string found;
  for (const std::string& name : run.dir.List()) {
    std::string lower = LowerName(name);
    // Comparing the lower-case name catches spellings such as Repair.Tok. A file called just
    // ".tok" does not count, since the name must be longer than the suffix.
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".tok") == 0)
      found += (found.empty() ? "" : ", ") + name;
  }
  if (found.empty()) return true;
  Beep(run);
  run.out << "\nPROBLEM: Token files found: " << found << "\n"
          << "         A door or the maintenance program may be using the game files.\n";
  // The false makes Enter mean no, so going on takes a deliberate Y.
  return AskYesNo(run, "         Repair the files anyway? Y/[N] ", false);
}

bool DirectoryTest(FixRun& run) {
  if (run.dir.IsDirectory()) return true;
  run.out << "PROBLEM: " << run.dir.path() << " is not a directory.\n";
  return false;
}

// Names every duplicated file before failing. Unlike the token test, it gives the sysop no way to
// go on.
bool SpellingTest(FixRun& run) {
  auto twins = run.dir.DuplicateSpellings();
  if (twins.empty()) return true;
  for (const std::string& name : twins)
    run.out << "\nPROBLEM: The game directory holds " << name << " in more than one spelling.\n";
  return false;
}

bool MemoryTest(FixRun& run) {
  uint64_t bytes = run.ctx.available_memory_bytes ? *run.ctx.available_memory_bytes : AvailableMemoryBytes();
  // Rounds down, so 131071 bytes count as 127K and fail the 128K minimum with "an additional 1K"
  // in the message.
  uint64_t kb = bytes / 1024;
  if (kb < kNeededMemoryKb) {
    run.out << "PROBLEM: Insufficient Memory Available to Fix Files.\n"
            << "         Only " << kb << "K found available for Memory Workspace.\n"
            << "         VAFIX needs an additional " << (kNeededMemoryKb - kb) << "K of free memory.\n";
    return false;
  }
  run.out << "      > Memory Test Passed (" << kb << "K for workspace).\n";
  return true;
}

bool DiskTest(FixRun& run) {
  // A figure set in the context takes the place of the measured one, which lets the test fixture
  // run with a fixed amount of disk space.
  uint64_t bytes = run.ctx.free_disk_bytes ? *run.ctx.free_disk_bytes : run.dir.FreeBytes();
  uint64_t kb = bytes / 1024;
  if (kb < kNeededDiskKb) {
    std::string where = run.dir.path().empty() ? "." : run.dir.path();
    run.out << "PROBLEM: Insufficient Free Space Available on Disk Drive " << where << "\n"
            << "         Only " << kb << "K found available\n"
            << "         VAFIX needs at least 1MB of Disk WorkSpace to run.\n";
    return false;
  }
  char mb[32];
  // Shows megabytes with two decimals, so 1536K prints as "  1.50".
  std::snprintf(mb, sizeof mb, "%6.2f", static_cast<double>(kb) / 1024.0);
  run.out << "      > Disk Workspace Test passed (" << mb << " MB).\n";
  return true;
}

// Handles two groups of files: a missing one of the first four ends the run, while the other five
// may be absent and are then created empty.
bool RequiredFilesTest(FixRun& run) {
  const char* required[][2] = {{kPlanetFile, "Planets.dat"},
                               {kEmpireFile, "Player.dat"},
                               {kHeaderFile, "Ascendra.dat"},
                               {kSetupFile, "Setup.dat"}};
  for (auto& [name, shown] : required) {
    if (!run.dir.Exists(name)) {
      run.out << "VAFIX program aborted.... Missing File: " << shown << "\n";
      return false;
    }
  }
  run.out << "      > Required Game Files are present.\n";
  for (const char* name : {kStarbaseFile, kMessageFile, kReportFile, kFleetFile, kIpbmFile}) {
    if (run.dir.Exists(name)) continue;
    if (!run.dir.ReplaceAll(name, {})) {
      run.out << "PROBLEM: Cannot create " << name << ": " << run.dir.last_error() << "\n";
      return false;
    }
    // Recorded only once the file has been created, so that RemoveCreatedFiles takes away what
    // this run added and not a file that was already there. If a later creation fails, the earlier
    // ones are still listed.
    run.created.push_back(name);
  }
  return true;
}

}  // namespace

// The first failure stops the chain. RequiredFilesTest has to stay last because it creates files:
// a run refused by an earlier test has then added nothing to the directory.
bool TestAbortConditions(FixRun& run) {
  return DirectoryTest(run) && TokenTest(run) && SpellingTest(run) && MemoryTest(run) && DiskTest(run) && RequiredFilesTest(run);
}

}  // namespace va
