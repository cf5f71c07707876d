// The start of a run: crash detection, the integrity check and the restore,
// the text bases' upkeep, the backups and the players' notices.
#include <string>

#include "gamedb/file_names.h"
#include "gamedb/tokens.h"
#include "maint/backups.h"
#include "maint/integrity_check.h"
#include "maint/report_filing.h"
#include "maint/run_state.h"

namespace va {
namespace {

constexpr const char* kRestoredNotice =
    "To all players  -  File corruption of one or more primary data bases has been detected. "
    "The game has been automatically restored from its last saved point.";

bool RestoreFromBackups(MaintRun& run, bool after_failed_check) {
  std::string why;
  // The backups are checked against the empire count they were taken with:
  // the header's own may be what failed.
  run.game.header.empire_count = RestoredEmpireCount(run.ctx.dir, run.game.header.empire_count);
  if (!RunIntegrityCheck(run.ctx.dir, kBackupFiles, run.game, &why)) {
    run.out.Show("Backup game file(s) failed integrity check or are missing");
    run.out.Log("Backup game file(s) missing or failed integrity check");
    if (after_failed_check) run.out.ShowAndLog("Maintenance aborting...");
    run.out.ShowAndLog("Unable to restore previous game - maintenance aborting");
    return false;
  }
  run.out.ShowAndLog("Game backed up from last saved point - continuing...");
  run.restored = true;
  // The year of the files just restored: when the run that died had not yet
  // written ascendra.dat, the year it holds was never advanced.
  run.game.header.year = RestoredYear(run.ctx.dir, run.game.header.year);
  return true;
}

bool HasIpbm(const GameState& game) {
  for (const WorkEntry& w : game.work)
    if (w.kind == WorkKind::kIpbm) return true;
  return false;
}

}  // namespace

bool CheckOrRestoreGame(MaintRun& run) {
  bool ok;
  if (run.ctx.dir.Exists(kMoveTok)) {
    run.out.ShowAndLog("Error - Previous maintenance halted during movement phase");
    run.out.ShowAndLog("Attempting to restore game from backup...");
    // Move.Tok stays: the data files may be half-written, and until this
    // run has saved them again another run must restore them as well.
    run.holds_move_tok = true;
    ok = RestoreFromBackups(run, false);
  } else {
    std::string why;
    if (RunIntegrityCheck(run.ctx.dir, kDataFiles, run.game, &why, run.sw.backup ? &run.checked : nullptr)) {
      ok = true;
    } else {
      run.out.Show("Game file(s) failed integrity check or are missing!");
      run.out.Show("Attempting to restore game from last saved point...");
      run.out.Log("Game file(s) missing or failed integrity check!");
      run.out.Log("Attempting to restore game from last saved point...");
      ok = RestoreFromBackups(run, true);
    }
  }
  if (ok) run.had_ipbms = HasIpbm(run.game);
  return ok;
}

bool BackUpAndPrepareGame(MaintRun& run, bool& keep_markers) {
  keep_markers = run.holds_move_tok;
  // Reports first, then messages. Only reads here; links may move in memory.
  run.report_plan = PrepareTextBase(run.ctx, run.out, run.game, TextBase::kReports, run.restored, run.sw.backup);
  run.message_plan = PrepareTextBase(run.ctx, run.out, run.game, TextBase::kMessages, run.restored, run.sw.backup);

  if (!run.restored && run.sw.backup) {
    std::vector<BackupCopy> copies;
    AddTextBaseBackup(run.report_plan, copies);
    AddTextBaseBackup(run.message_plan, copies);
    for (BackupCopy& c : DataFileBackups(run.game, run.checked)) copies.push_back(std::move(c));
    if (!WriteBackupSet(run.ctx, run.out, copies)) {
      // Without a whole backup set a crash could not be recovered: nothing
      // has been changed yet, so stop here.
      run.out.ShowAndLog("Maintenance aborting...");
      return false;
    }
  }

  run.checked = {};

  if (!run.work_file.Create(static_cast<int>(run.game.work.size()))) {
    run.out.ShowAndLog("Unable to create file \"Main.Tem\"");
    run.out.ShowAndLog("Maintenance aborting...");
    return false;
  }

  if (!run.holds_move_tok) {
    if (!run.TakeToken(kMoveTok)) {
      run.work_file.Discard();
      run.out.ShowAndLog("Maintenance aborting...");
      return false;
    }
    run.holds_move_tok = true;
    // Move.Tok is on disk before any data or text file changes.
    run.ctx.dir.SyncDirectory();
  }
  keep_markers = true;

  if (run.restored) {
    RestoreDataFiles(run.ctx, run.out, run.game);
  } else {
    // The empty fleet and starbase files the check allows for, made only now
    // that the backups are taken.
    int created = CreateMissingUnitFiles(run.ctx.dir);
    for (int i = 0; i < created; ++i) run.ctx.FileChanged();
  }
  const TextBaseNotices notices = ApplyTextBases(run.ctx, run.out, run.game, run.report_plan, run.message_plan);
  // The bases are in place: the year needs none of their bytes in memory.
  for (TextBasePlan* plan : {&run.report_plan, &run.message_plan}) plan->packed = plan->original = {};
  if (notices.reports) SendNoticeToAll(run.game, run.filer, ReinitialisationNotice(TextBase::kReports));
  if (notices.messages) SendNoticeToAll(run.game, run.filer, ReinitialisationNotice(TextBase::kMessages));
  if (run.restored) SendNoticeToAll(run.game, run.filer, kRestoredNotice);
  return true;
}

}  // namespace va
