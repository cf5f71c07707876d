/*
 * Writes the run's lines to a log or a terminal, flushing each at once; on a terminal, waiting_
 * remembers an unfinished waiting line so that the next full line starts below it.
 */
#include "maint/maint_console.h"

#include <algorithm>

namespace va {

void PlainMaintScreen::Line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void TerminalMaintScreen::EndWaiting() {
  if (!waiting_) return;
  std::fputc('\n', out_);
  waiting_ = false;
}

void TerminalMaintScreen::Line(std::string_view text) {
  EndWaiting();
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void TerminalMaintScreen::ClearWindow() { ClearScreen(); }

void TerminalMaintScreen::ClearScreen() {
  // The cleared screen takes the waiting line with it, so the next Line() owes no newline.
  waiting_ = false;
  std::fputs("\x1b[2J\x1b[H", out_);
  std::fflush(out_);
}

void TerminalMaintScreen::Waiting(std::string_view text) {
  std::fputc('\r', out_);
  std::fwrite(text.data(), 1, text.size(), out_);
  // Erases what a longer text before it left on the row.
  std::fputs("\x1b[K", out_);
  std::fflush(out_);
  waiting_ = true;
}

bool RecordingMaintScreen::Has(std::string_view text) const {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

}  // namespace va
