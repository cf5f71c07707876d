// The state one maintenance run shares between its phases.
//
// Order of the files' changes, so that a run killed at any instant (or by a
// power cut) costs the game nothing but the year it was processing: nothing
// is changed until every backup (data files, text bases, the year) is
// written, synced and in place, with the directory synced; then Move.Tok is
// taken and the directory synced again; only then are data and text files
// changed. At the end every data file is written, synced with the reports
// filed in results.dat, renamed into place and the directory synced before
// Move.Tok is released. A run that finds Move.Tok restores the whole set from
// the backups and keeps Move.Tok until it has saved again.
#pragma once

#include <string_view>

#include "maint/integrity_check.h"
#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "maint/report_filing.h"
#include "maint/switches.h"
#include "maint/text_bases.h"
#include "maint/work_file.h"
#include "rules/game_state.h"

namespace va {

struct MaintRun {
  explicit MaintRun(MaintContext& c) : ctx(c), out(c) {}

  MaintContext& ctx;
  MaintOutput out;
  Switches sw;
  GameState game;
  bool restored = false;        // the game came back from its backups in this run
  bool holds_move_tok = false;  // Move.Tok exists and is this run's
  bool had_ipbms = false;       // the work list held an IPBM at the start
  bool header_read = false;     // the run reached the game (for the log's summary)
  int years_played = 0;
  bool token_failed = false;    // a token could not be created: the run stops
  TextBasePlan report_plan, message_plan;
  CheckedBytes checked;         // the data files' bytes as checked, until the backups
  ReportFiler filer{ctx, out, game};
  WorkFile work_file{ctx, out};

  // False when the token timed out or could not be created (token_failed).
  bool TakeToken(std::string_view name);
  void ReleaseToken(std::string_view name);
  // The data-file tokens, then every other token file a door may have left
  // (its own spellings, Bases.Tok), then Main.Tok.
  void ReleaseRunTokens(bool keep_markers);
};

// The data-file tokens in the order they are taken and released.
extern const char* const kDataTokens[8];

// Start of the run, after Main.Tok and the data tokens: the movement marker,
// the integrity check and the restore from the backups. False when the game
// could not be checked or restored (the tokens are then left in place).
bool CheckOrRestoreGame(MaintRun& run);

// The text bases' upkeep, the backups, Move.Tok, the restored data files and
// the notices to the players. False when the run must stop; `keep_markers`
// then says whether Main.Tok and Move.Tok must stay.
bool BackUpAndPrepareGame(MaintRun& run, bool& keep_markers);

// End of the run: packing, the recount of planets and production and the
// write-back of every data file. False when a file could not be saved.
bool SaveGame(MaintRun& run);

}  // namespace va
