// Upkeep of the report base (results.dat) and the message base
// (messages.dat) at the start of a run: choose the source (the base, or its
// backup after a restore or when the base is unusable), pack the items that
// player-controlled empires can still reach, and re-initialise a base that
// cannot be recovered.
//
// The work is split in two so that a run changes no file before its backups
// are taken and Move.Tok exists: PrepareTextBase only reads (and changes the
// empires' links in memory where a recovery needs it); the backups are
// written; then ApplyTextBases writes the packed bases and moves the links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maint/backups.h"
#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "rules/game_state.h"

namespace va {

enum class TextBase { kReports, kMessages };

struct TextBasePlan {
  TextBase base = TextBase::kReports;
  bool had_chain = false;       // some empire had items when the run started
  bool reinitialise = false;    // the base is lost: write an empty one and tell the players
  std::vector<uint8_t> packed;  // the packed base
  bool unchanged = false;       // packing gave the base's own bytes: it is not written again
  // Links each empire gets once the packed base is in place (empire e at [e-1]).
  std::vector<std::pair<int32_t, int32_t>> links;
  bool back_up = false;         // the source was the base itself: keep it as the backup
  std::vector<uint8_t> original;
};

// Reads and packs one base. `restored`: the game was restored from its
// backups, so the base is rebuilt from its backup. Messages are printed and
// logged as the work goes; no file is changed.
TextBasePlan PrepareTextBase(MaintContext& ctx, MaintOutput& out, GameState& game, TextBase base, bool restored,
                             bool backups_on);

// The backup of the base's source, when the plan keeps one.
// Hands the base as read to the backup set (the plan keeps no copy).
void AddTextBaseBackup(TextBasePlan& plan, std::vector<BackupCopy>& copies);

// Writes the packed (or empty) report and message bases, synced in one
// pass, and gives the empires their new links. Says for each whether the
// players must get the re-initialisation notice.
struct TextBaseNotices {
  bool reports = false;
  bool messages = false;
};
TextBaseNotices ApplyTextBases(MaintContext& ctx, MaintOutput& out, GameState& game, const TextBasePlan& reports,
                               const TextBasePlan& messages);

// The notice text sent after a re-initialisation of the base.
std::string ReinitialisationNotice(TextBase base);

// Packs the items of the player-controlled empires' chains out of `source`
// (records of the base's size). On a broken chain returns false with the
// base's error text in `error`.
bool PackTextBase(TextBase base, const std::vector<uint8_t>& source, const std::vector<EmpireRecord>& empires,
                  std::vector<uint8_t>& packed, std::vector<std::pair<int32_t, int32_t>>& links, std::string& error);

}  // namespace va
