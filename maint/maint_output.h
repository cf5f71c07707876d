// Where the run's lines go: the console, Errors.Txt, or both. Also the sink
// of the token routines and the rules' event log.
#pragma once

#include <string>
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

  // A year's rules may log hundreds of lines: while held, lines gather in
  // memory and go out together when released, or when many have gathered.
  // A run killed meanwhile loses them, but not the game: it is restored from
  // the backups and played again.
  void Hold() { held_ = true; }
  void Release();

 private:
  void Write(std::string_view lines);
  void WritePending();

  MaintContext& ctx_;
  // Errors.Txt, held open for appending from the first line of the run.
  GameFile log_;
  bool held_ = false;
  std::string pending_;
};

// Holds the log's lines for a scope; releases them however it is left.
class HeldLog {
 public:
  explicit HeldLog(MaintOutput& out) : out_(out) { out_.Hold(); }
  ~HeldLog() { out_.Release(); }
  HeldLog(const HeldLog&) = delete;
  HeldLog& operator=(const HeldLog&) = delete;

 private:
  MaintOutput& out_;
};

// "\"name\""
std::string Quoted(std::string_view name);

}  // namespace va
