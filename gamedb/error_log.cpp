/*
 * Formats a time-stamped line and appends it to the error log through GameDir.
 */
#include "gamedb/error_log.h"

#include <cstdio>

#include "gamedb/file_names.h"

namespace va {

std::string ErrorLogLine(const LocalTime& t, std::string_view text) {
  int hour = t.hour > 12 ? t.hour - 12 : t.hour;
  const char* marker = t.hour > 12 ? "pm" : "am";
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %d:%02d%s -> ", t.month, t.day, t.year, hour, t.minute,
                marker);
  return stamp + std::string(text);
}

// The newline is added here, not in ErrorLogLine, and a negative result from Append is what turns
// into false.
bool AppendErrorLog(GameDir& dir, Clock& clock, std::string_view text) {
  std::string line = ErrorLogLine(clock.Now(), text) + "\n";
  return dir.Append(kErrorLogFile, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()),
                                                            line.size())) >= 0;
}

}  // namespace va
