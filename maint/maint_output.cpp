#include "maint/maint_output.h"

#include <string>

#include "gamedb/error_log.h"
#include "gamedb/file_names.h"

namespace va {

namespace {
// What a held log gathers before it writes anyway.
constexpr size_t kHeldLogBytes = 64 * 1024;
}  // namespace

void MaintOutput::Log(std::string_view text) {
  std::string line = ErrorLogLine(ctx_.clock.Now(), text) + "\n";
  if (!held_) return Write(line);
  pending_ += line;
  if (pending_.size() >= kHeldLogBytes) WritePending();
}

void MaintOutput::Release() {
  held_ = false;
  WritePending();
}

void MaintOutput::WritePending() {
  if (pending_.empty()) return;
  Write(pending_);
  pending_.clear();
}

void MaintOutput::Write(std::string_view lines) {
  // A log that cannot be written must not stop the run: the console has the line.
  if (!log_.is_open()) log_ = ctx_.dir.OpenForAppend(kErrorLogFile);
  if (!log_.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(lines.data()), lines.size())))
    log_.Close();
  ctx_.FileChanged();
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace va
