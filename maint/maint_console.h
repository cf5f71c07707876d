// The maintenance program's console. On a terminal the screen is cleared and
// the token-waiting line counts up in place; when standard output is a file
// or a pipe (a BBS event log) every line is printed plainly, with no screen
// clearing and no cursor moves.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rules_context.h"

namespace va {

class MaintScreen : public MaintConsole {
 public:
  // The banner's screen clearing.
  virtual void ClearScreen() {}
  // A line that replaces the previous waiting line (token waits).
  virtual void Waiting(std::string_view text) { Line(text); }
  // A log (file or pipe): the run also says where and when it ran and how it
  // ended, and leaves out the week-by-week progress.
  virtual bool IsLog() const { return false; }
};

// Plain lines, for logs and pipes.
class PlainMaintScreen : public MaintScreen {
 public:
  explicit PlainMaintScreen(std::FILE* out) : out_(out) {}
  void Line(std::string_view text) override;
  void Progress(std::string_view) override {}
  bool IsLog() const override { return true; }

 private:
  std::FILE* out_;
};

// A terminal: ANSI clearing and an in-place waiting line.
class TerminalMaintScreen : public MaintScreen {
 public:
  explicit TerminalMaintScreen(std::FILE* out) : out_(out) {}
  void Line(std::string_view text) override;
  void ClearWindow() override;
  void ClearScreen() override;
  void Waiting(std::string_view text) override;

 private:
  void EndWaiting();
  std::FILE* out_;
  bool waiting_ = false;
};

// Keeps every line, for tests.
class RecordingMaintScreen : public MaintScreen {
 public:
  bool log = false;  // plays a log's part
  bool IsLog() const override { return log; }
  void Progress(std::string_view text) override {
    if (!log) Line(text);
  }
  void Line(std::string_view text) override { lines.emplace_back(text); }
  void ClearWindow() override { ++clears; }
  void ClearScreen() override { ++clears; }
  bool Has(std::string_view text) const;
  std::vector<std::string> lines;
  int clears = 0;
};

}  // namespace va
