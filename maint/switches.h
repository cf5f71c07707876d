// The maintenance program's command line: /B /C /F /I /R /S=n /Y=n /? /HELP,
// applied left to right.
#pragma once

#include <string>
#include <vector>

namespace va {

struct Switches {
  bool backup = true;        // /B clears it
  bool close_game = false;   // /C
  bool ignore_schedule = false;  // /I
  bool rankings = false;     // /R
  int min_disk_kb = 100;     // /S=n
  int years = 1;             // /Y=n; /C and /F set 0
};

struct SwitchParse {
  Switches switches;
  // Acknowledgement lines of the accepted switches, in order.
  std::vector<std::string> acknowledged;
  bool help = false;       // /?, /HELP or --help: print the help text and stop
  bool version = false;    // --version
  std::string bad;         // the first bad argument; empty when none
};

SwitchParse ParseSwitches(const std::vector<std::string>& args);

// The help text, line by line (the last line is blank).
const std::vector<std::string>& HelpLines();

}  // namespace va
