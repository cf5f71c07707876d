#include "maint/maint_output.h"

#include <string>

#include "gamedb/error_log.h"
#include "gamedb/file_names.h"

namespace va {

void MaintOutput::Log(std::string_view text) {
  // A log that cannot be written must not stop the run: the console has the line.
  std::string line = ErrorLogLine(ctx_.clock.Now(), text) + "\n";
  if (!log_.is_open()) log_ = ctx_.dir.OpenForAppend(kErrorLogFile);
  if (!log_.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size())))
    log_.Close();
  ctx_.FileChanged();
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace va
