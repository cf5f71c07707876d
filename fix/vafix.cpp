/*
 * Drives the repair from the banner to the exit code and holds the console helpers that the
 * verification steps share. One FixRun carries the state through the run: each step returns false
 * after a problem, which stops the chain, and the work copies are then erased and the halt is
 * announced. The data files are verified into work copies first, and MakeChangesPermanent comes
 * last and supplies the exit code.
 */
#include "fix/vafix.h"

#include <cctype>
#include <iomanip>

#include "fix/fix_run.h"

namespace va {

const FixFile kFixFiles[9] = {
    {"planets.dat", "planets.new", "Planets.dat"},   {"bases.dat", "bases.new", "Bases.dat"},
    {"messages.dat", "messages.new", "Messages.dat"}, {"results.dat", "results.new", "Results.dat"},
    {"fleets.dat", "fleets.new", "Fleets.dat"},      {"ipbm.dat", "ipbm.new", "IPBM.dat"},
    {"player.dat", "player.new", "Player.dat"},      {"ascendra.dat", "ascendra.new", "Ascendra.dat"},
    {"setup.dat", "setup.new", "Setup.dat"},
};

namespace {
constexpr int kEsc = 27;
}

void Beep(FixRun& run) { run.out << '\a' << std::flush; }

// Reads keys until one decides. Esc and the end of input both mean no, whatever Enter stands for,
// so a script that runs out of keys can neither start a repair nor loop here for ever.
bool AskYesNo(FixRun& run, std::string_view prompt, bool enter_means_yes) {
  run.out << prompt << std::flush;
  for (;;) {
    int key = run.ctx.keys.NextKey();
    bool yes;
    if (key < 0 || key == kEsc) {
      yes = false;
    } else if (key == '\r' || key == '\n') {
      yes = enter_means_yes;
    } else if (std::toupper(key) == 'Y') {
      yes = true;
    } else if (std::toupper(key) == 'N') {
      yes = false;
    } else {
      continue;
    }
    run.out << (yes ? "Y" : "N") << "\n";
    return yes;
  }
}

void Halt(FixRun& run) {
  RemoveCreatedFiles(run);
  run.out << "\n\n\nVAFix halted.  Game files were not recovered.\n" << std::flush;
}

void Problem(FixRun& run, std::string_view line) { run.out << "\n" << line << "\n"; }

void RunningCount::Show(int n) {
  last_ = n;
  if (!run_.ctx.terminal) return;
  if (shown_) run_.out << std::string(width_, '\b');
  run_.out << std::setw(width_) << n << std::flush;
  shown_ = true;
}

// On a terminal the last Show has already printed the final number, so nothing is added; in a log
// this is the only place where the count appears.
void RunningCount::Finish() {
  if (!run_.ctx.terminal || !shown_) run_.out << std::setw(width_) << last_;
  shown_ = true;
}

int RunFix(FixContext& context) {
  FixRun run(context);
  ShowTitleAndWarning(run);
  // Comes before the question, so a half-done replacement is completed even when the sysop then
  // answers no.
  if (!FinishInterruptedReplacement(run)) return 1;
  if (!AskYesNo(run, "Begin restoration? Y/[N] ", false)) return 0;

  run.out << "\nSTEP 1: Test for Conditions that would cause VAFIX to ABORT...\n";
  if (!TestAbortConditions(run)) {
    Beep(run);
    Halt(run);
    return 1;
  }

  run.out << "\nSTEP 2: Verifying Game Files and Copying them to Temporary Workfiles...\n";
  // The order matters: VerifyHeader sets the map size and the tallies, VerifyPlanets fills the
  // sectors that the unit repairs use, and VerifyEmpires needs the chain ends left by
  // VerifyFleetsAndStarbases.
  bool verified = VerifyHeader(run) && VerifySetup(run) && VerifyPlanets(run) && VerifyFleetsAndStarbases(run) &&
                  VerifyEmpires(run) && CreateEmptyWorkCopies(run);
  if (verified) {
    run.out << "\nSTEP 3: Cross Reference Missions with Starbase & Fleet Attributes...\n";
    verified = CrossReferenceBaseEscorts(run) && CrossReferenceFleetMissions(run);
  }
  if (!verified) {
    EraseWorkCopies(run);
    Halt(run);
    return 1;
  }
  return MakeChangesPermanent(run);
}

}  // namespace va
