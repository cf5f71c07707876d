// Where the run's lines go: the console, Errors.Txt, or both. Also the sink
// of the token routines and the rules' event log.
#pragma once

#include <string_view>

#include "gamedb/tokens.h"
#include "maint/maint_context.h"
#include "platform/game_dir.h"
#include "rules/rules_context.h"

namespace va {

class MaintOutput : public EventLog, public TokenSink {
 public:
  explicit MaintOutput(MaintContext& ctx) : ctx_(ctx) {}

  void Show(std::string_view text) { ctx_.console.Line(text); }
  void Log(std::string_view text) override;
  void ShowAndLog(std::string_view text) {
    Show(text);
    Log(text);
  }

  void ShowLine(std::string_view line) override { Show(line); }
  void LogLine(std::string_view line) override { Log(line); }
  void ShowWaiting(std::string_view line) override { ctx_.console.Waiting(line); }

 private:
  MaintContext& ctx_;
  // Errors.Txt, held open for appending from the first line of the run.
  GameFile log_;
};

// "\"name\""
std::string Quoted(std::string_view name);

}  // namespace va
