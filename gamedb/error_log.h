// Errors.Txt: one line per event, "MM-DD-YYYY H:MMam -> text", opened,
// appended and closed for each line. Every program logs through here.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/game_dir.h"

namespace va {

std::string ErrorLogLine(const LocalTime& when, std::string_view text);
// False when the line could not be written.
bool AppendErrorLog(GameDir& dir, Clock& clock, std::string_view text);

}  // namespace va
