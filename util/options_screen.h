// Program options (F4): purge and autopilot turns, snoop, time-outs and the
// minimum time granted, stored in setup.dat.
#pragma once

#include <string>

#include "gamedb/setup_record.h"
#include "util/sysop_utility.h"

namespace va {

// The value column of option A to G as the screen shows it.
std::string OptionValueText(const SetupRecord& setup, char option);
// Whether n may be stored for the numeric option A, B, F or G (the ranges
// the setup rules keep: 0 to 60 turns, 0 or 5 to 30 minutes, 0 to 180).
bool OptionValueAllowed(char option, int n);

void ProgramOptions(SysopUtility& u);

}  // namespace va
