// Filing reports into the players' report chains in results.dat: each
// report is appended as an item with year = the current game year, and the
// empire's links are kept in memory (written to player.dat at the end of the
// run). Only player-controlled empires receive reports. A write error is
// fatal to the run: the filer stops filing and the driver ends with exit
// code 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maint/maint_context.h"
#include "maint/maint_output.h"
#include "rules/game_state.h"
#include "rules/report_composer.h"

namespace va {

class ReportFiler : public ReportSink {
 public:
  ReportFiler(MaintContext& ctx, MaintOutput& out, GameState& game) : ctx_(ctx), out_(out), game_(game) {}
  void Deliver(int empire, const std::vector<std::string>& lines) override;
  // A report could not be written ("Unable to write to disk" was logged).
  bool failed() const { return failed_; }
  // Reports filed so far in this run.
  int filed() const { return filed_; }

 private:
  MaintContext& ctx_;
  MaintOutput& out_;
  GameState& game_;
  bool failed_ = false;
  int filed_ = 0;
};

// A notice from the maintenance program: its sender line, the text as one
// paragraph, and "<end of transmission>".
std::vector<std::string> ComposeNotice(std::string_view text);

// Sends the notice to every empire in order (only players receive it).
void SendNoticeToAll(GameState& game, ReportSink& sink, std::string_view text);

}  // namespace va
