// The state one run of the repair utility builds up and shares between its
// steps: the repaired header, the planet tables, the sort table of fleets and
// starbases, and the rebuilt fleet and starbase work copies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fix/vafix.h"
#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/repair.h"
#include "gamedb/starbase_record.h"

namespace va {

// The sort table holds at most this many fleets and starbases.
constexpr size_t kSortTableCapacity = 16000;

// A data file and its work copy; `shown` is the spelling messages use.
struct FixFile {
  const char* data;
  const char* work;
  const char* shown;
};
extern const FixFile kFixFiles[9];

struct FixRun {
  explicit FixRun(FixContext& c) : ctx(c), dir(c.dir), out(c.out), planets(0) {}

  FixContext& ctx;
  GameDir& dir;
  std::ostream& out;

  GameHeader header;
  int map_size = 0;
  std::vector<EmpireTally> tally;  // [1..empire_count]
  PlanetSectors planets;
  std::vector<UnitEntry> table;
  std::vector<int> work_index;        // per table entry: index in fleets or bases
  std::vector<FleetRecord> fleets;   // fleets.new, record k at k - 1
  std::vector<StarbaseRecord> bases;  // bases.new
  std::vector<std::string> created;   // data files step 1 created empty
};

// Console helpers.
void Beep(FixRun& run);
// Y, N, Enter and Esc only (end of input counts as Esc); echoes the answer.
bool AskYesNo(FixRun& run, std::string_view prompt, bool enter_means_yes);
void Halt(FixRun& run);

// A counter shown after a line's text: rewritten in place on a terminal,
// printed once when final in a log.
class RunningCount {
 public:
  RunningCount(FixRun& run, int width) : run_(run), width_(width) {}
  void Show(int n);
  void Finish();

 private:
  FixRun& run_;
  int width_;
  int last_ = 0;
  bool shown_ = false;
};

// The steps; each returns false after printing why it failed.
void ShowTitleAndWarning(FixRun& run);
bool TestAbortConditions(FixRun& run);
bool VerifyHeader(FixRun& run);
bool VerifySetup(FixRun& run);
bool VerifyPlanets(FixRun& run);
bool VerifyFleetsAndStarbases(FixRun& run);
bool VerifyEmpires(FixRun& run);
bool CreateEmptyWorkCopies(FixRun& run);
bool CrossReferenceBaseEscorts(FixRun& run);
bool CrossReferenceFleetMissions(FixRun& run);
// A replacement an earlier run left half done (Repair.Tok exists) is
// finished from the work copies still there. False after printing why.
bool FinishInterruptedReplacement(FixRun& run);
// The final question: replaces the data files or erases the work copies.
// The exit code: 0 when replaced or the sysop said no, 1 when it failed.
int MakeChangesPermanent(FixRun& run);

// Work-copy housekeeping.
bool WriteWorkFleets(FixRun& run);
bool WriteWorkBases(FixRun& run);
void EraseWorkCopies(FixRun& run);
// Takes away the empty data files step 1 created, so a halted run leaves
// the directory as it found it.
void RemoveCreatedFiles(FixRun& run);
void Problem(FixRun& run, std::string_view line);

}  // namespace va
