// The order of a maintenance run: banner and switches, disk space, header
// and schedule, setup, Main.Tok and the data tokens, the check or restore of
// the game, backups, Move.Tok, the years, the save, the rankings, and the
// release of the tokens.
#include "maint/maint_run.h"

#include <cstdio>
#include <unordered_set>

#include "gamedb/file_names.h"
#include "gamedb/tokens.h"
#include "gamedb/version.h"
#include "maint/rankings.h"
#include "maint/run_state.h"
#include "rules/computer_empires.h"
#include "rules/run_edges.h"
#include "rules/year.h"

namespace va {

// Bases.Tok last: doors take it (starbase orders, the save at exit), and one
// that died holding it would shut every later save out.
const char* const kDataTokens[8] = {kPlanetsTok, kFleetsTok,       kPlayerTok,  kMaintIpbmTok,
                                    kAscendraTok, kMaintMessageTok, kResultsTok, kBasesTok};

bool MaintRun::TakeToken(std::string_view name) {
  TokenTake took = MaintTakeToken(ctx.dir, ctx.clock, out, name, ctx.timing);
  if (took == TokenTake::kFailed) token_failed = true;
  if (took != TokenTake::kTaken) return false;
  ctx.FileChanged();
  return true;
}

void MaintRun::ReleaseToken(std::string_view name) {
  MaintReleaseToken(ctx.dir, out, name);
  ctx.FileChanged();
}

void MaintRun::ReleaseRunTokens(bool keep_markers) {
  for (const char* name : kDataTokens) ReleaseToken(name);
  // What a door killed while holding a token left behind: while Main.Tok
  // exists no door takes one, so each that is left is stale. Setup.Tok is
  // the exception (a starting door reads setup.dat before it looks for
  // Main.Tok); a stale one was removed when this run read setup.dat.
  // One listing for all of them.
  std::unordered_set<std::string> present;
  for (const std::string& entry : ctx.dir.List()) present.insert(LowerName(entry));
  for (const char* name : kEveryDataToken) {
    if (name == std::string_view(kSetupTok) || !present.count(LowerName(name))) continue;
    MaintReleaseToken(ctx.dir, out, name);
    ctx.FileChanged();
  }
  // A run that stops while the game may be half-written keeps Main.Tok (the
  // doors stay closed) and Move.Tok (the next run restores the backups).
  if (!keep_markers) ReleaseToken(kMainTok);
}

namespace {

constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void PrintHelp(MaintOutput& out) {
  for (const std::string& line : HelpLines()) out.Show(line);
}

// ascendra.tok and setup.tok: a stale token is reported and removed, and the
// file is read anyway.
void TakeReadToken(MaintRun& run, const char* mixed, const char* lower) {
  if (run.TakeToken(mixed) || run.token_failed) return;
  run.out.Log(std::string("Timeout occured for deletion of token file \"") + lower + "\"");
  run.out.Log("Ignoring and continuing...");
  run.out.Show(std::string("Timeout error for deletion of token file \"") + mixed + "\".");
  run.out.Show(std::string("Will manually remove token file \"") + mixed + "\"...");
}

template <class Record>
bool ReadOneRecord(const GameDir& dir, const char* file, Record& out) {
  std::vector<uint8_t> bytes(Record::kSize);
  if (!dir.ReadAt(file, 0, bytes)) return false;
  out = Record::Decode(bytes);
  return true;
}

// ascendra.dat or setup.dat, read under its token; `shown` names it in the
// error lines.
template <class Record>
bool ReadGuardedRecord(MaintRun& run, const char* token, const char* lower_token, const char* file,
                       const char* shown, Record& out) {
  TakeReadToken(run, token, lower_token);
  if (run.token_failed) {
    run.out.ShowAndLog("Aborting...");
    return false;
  }
  bool ok = ReadOneRecord(run.ctx.dir, file, out);
  run.ReleaseToken(token);
  if (!ok) {
    run.out.ShowAndLog(std::string("Unable to open file \"") + shown + "\"");
    run.out.ShowAndLog("Aborting...");
  }
  return ok;
}

bool ReadHeader(MaintRun& run) {
  return ReadGuardedRecord(run, kAscendraTok, "ascendra.tok", kHeaderFile, "Ascendra.Dat", run.game.header);
}

bool ScheduledToday(MaintRun& run) {
  if (run.sw.ignore_schedule) return true;
  int day = run.ctx.clock.Now().day_of_week;
  if (day < 0 || day > 6) day = 0;
  if (run.game.header.maintenance_days[day + 1]) return true;
  run.out.Show(std::string("Today is ") + kWeekdays[day] + " - maintenance is not scheduled to run.");
  return false;
}

bool ReadSetup(MaintRun& run) {
  return ReadGuardedRecord(run, kSetupTok, "setup.tok", kSetupFile, "Setup.Dat", run.game.setup);
}

bool EnoughDiskSpace(MaintRun& run) {
  uint64_t free_bytes = run.ctx.dir.FreeBytes();
  uint64_t needed = static_cast<uint64_t>(run.sw.min_disk_kb) * 1024;
  if (free_bytes >= needed) return true;
  for (const std::string& line :
       {std::string("Insufficient disk space."), "Drive contains " + std::to_string(free_bytes / 1024) + " Kbytes.",
        "Minimum disk space is " + std::to_string(run.sw.min_disk_kb) + " Kbytes."})
    run.out.ShowAndLog(line);
  return false;
}

// False when a token could not be created: the run stops before any check.
bool TakeRunTokens(MaintRun& run) {
  if (!run.TakeToken(kMainTok) && !run.token_failed) {
    run.out.Show("Error - Previous maintenance halted prematurely!");
    run.out.Show("Performing integrity check of game files...");
    run.out.Log("Error - Previous maintenance halted prematurely.");
    run.out.Log("Performing integrity check of game files...");
  }
  // A timeout is logged by the token routine; the token is removed at the end.
  for (const char* name : kDataTokens)
    if (!run.token_failed) run.TakeToken(name);
  return !run.token_failed;
}

// A report that could not be filed ends the run with exit code 1; the markers
// stay, so the next run restores the game from its backups.
int AbortOnReportFailure(MaintRun& run) {
  run.work_file.Discard();
  run.ReleaseRunTokens(true);
  return kMaintReportWriteFailed;
}

int ProcessAndSave(MaintRun& run) {
  RulesContext rules(run.game, run.ctx.rng, run.filer, run.work_file, run.ctx.console, run.out);
  MergeGuardFleetsAtStart(rules);  // prints its own progress line
  if (run.sw.close_game) ConvertUnownedToRogues(rules);
  if (!run.filer.Flush()) return AbortOnReportFailure(run);

  for (int y = 0; y < run.sw.years && run.game.header.year < 65535; ++y) {
    {
      HeldLog held(run.out);
      RunGameYear(rules);
    }
    ++run.years_played;
    if (!run.filer.Flush()) return AbortOnReportFailure(run);
  }
  CleanUpAfterLastYear(rules);
  // Every report is on disk and linked before player.dat points at it.
  if (!run.filer.Close()) return AbortOnReportFailure(run);

  run.work_file.CloseAndDelete();
  if (!SaveGame(run)) {
    run.out.ShowAndLog("Unable to save the game - the next maintenance run restores it from its backups");
    run.ReleaseRunTokens(true);
    return kMaintFailed;
  }
  run.ReleaseToken(kMoveTok);
  run.holds_move_tok = false;
  if (run.sw.rankings) WriteRankings(run.ctx, run.out, run.game);
  run.ReleaseRunTokens(false);
  return kMaintOk;
}

// The log's opening line: which game, when, and its year.
void ShowLogStart(MaintRun& run) {
  const LocalTime t = run.ctx.clock.Now();
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  run.out.Show(std::string("Maintenance of the game in ") + run.ctx.dir.path() + " on " + when + ", game year " +
               std::to_string(run.game.header.year) + ".");
}

void ShowLogSummary(MaintRun& run, int code) {
  run.out.Show("Maintenance ended: " + std::to_string(run.years_played) + " year(s) played, game year now " +
               std::to_string(run.game.header.year) + ", " + std::to_string(run.filer.filed()) +
               " report(s) filed, exit status " + std::to_string(code) + ".");
}

int RunSteps(MaintRun& run, const SwitchParse& parse);

}  // namespace

int RunMaintenance(MaintContext& ctx, const std::vector<std::string>& args) {
  MaintRun run(ctx);
  const SwitchParse parse = ParseSwitches(args);
  const int code = RunSteps(run, parse);
  if (ctx.console.IsLog() && run.header_read) ShowLogSummary(run, code);
  return code;
}

namespace {

int RunSteps(MaintRun& run, const SwitchParse& parse) {
  MaintContext& ctx = run.ctx;
  MaintOutput& out = run.out;
  if (parse.version) {
    out.Show(std::string("vamaint (Vorathi Ascendra) ") + kGameVersion);
    return kMaintOk;
  }
  ctx.console.ClearScreen();
  out.Show("Vorathi Ascendra, Ver 1.11 - Maintenance Program");
  out.Show("Turns the game: computer empires, economy, movement, combat and reports.");
  out.Show("Run it from the BBS's daily event; VAMaint /? lists the switches.");
  out.Show("");

  for (const std::string& line : parse.acknowledged) out.Show(line);
  if (parse.help) {
    PrintHelp(out);
    return kMaintOk;
  }
  if (!parse.bad.empty()) {
    std::string text = "Bad command line parameter: \"" + parse.bad + "\"";
    out.Show(text);
    out.Show("");
    out.Log(text);
    PrintHelp(out);
    return kMaintBadSwitch;
  }
  run.sw = parse.switches;

  if (!EnoughDiskSpace(run)) return kMaintAborted;
  std::vector<std::string> twice = ctx.dir.DuplicateSpellings();
  if (!twice.empty()) {
    for (const std::string& name : twice)
      out.ShowAndLog("Two files named \"" + name + "\" differ only in case - remove one and run again.");
    out.ShowAndLog("Aborting...");
    return kMaintAborted;
  }
  if (ctx.dir.Exists(kRepairTok)) {
    // Half the files may be repaired and half not: only vafix can tell.
    out.ShowAndLog("A repair of the game files (VAFix) was stopped before it had replaced them all.");
    out.ShowAndLog("Run VAFix to finish it - maintenance aborting...");
    return kMaintFailed;
  }
  if (!ReadHeader(run)) return kMaintAborted;
  if (!ScheduledToday(run)) return kMaintOk;
  run.header_read = true;
  if (ctx.console.IsLog()) ShowLogStart(run);
  if (!ReadSetup(run)) return kMaintAborted;
  if (run.game.header.year < 3000) {
    out.ShowAndLog("Invalid game year in \"Ascendra.Dat\" - aborting...");
    return kMaintAborted;
  }

  if (!TakeRunTokens(run)) {
    out.ShowAndLog("Maintenance aborting...");
    // Main.Tok may be an earlier run's: it stays, and the doors stay closed.
    run.ReleaseRunTokens(true);
    return kMaintFailed;
  }
  // A game that can be neither checked nor restored keeps every token, so the
  // doors stay closed until the sysop repairs it.
  if (!CheckOrRestoreGame(run)) return kMaintAborted;
  bool keep_markers = false;
  if (!BackUpAndPrepareGame(run, keep_markers)) {
    run.ReleaseRunTokens(keep_markers);
    return kMaintAborted;
  }
  if (!run.filer.Flush()) return AbortOnReportFailure(run);
  return ProcessAndSave(run);
}

}  // namespace
}  // namespace va
