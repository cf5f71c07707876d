#include "maint/maint_output.h"

#include <string>

#include "gamedb/error_log.h"

namespace va {

void MaintOutput::Log(std::string_view text) {
  // A log that cannot be written must not stop the run: the console has the line.
  AppendErrorLog(ctx_.dir, ctx_.clock, text);
  ctx_.FileChanged();
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace va
