// vadump: every game file printed as readable records, one block per record
// under the record's own field names, with the per-empire chains checked.
// The sysop's and the developer's window into a game directory.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_dir.h"

namespace va {

enum class DumpKind { kHeader, kSetup, kEmpires, kPlanets, kFleets, kStarbases, kIpbms, kMessages, kReports, kWork };

// The files vadump prints when none is named, in this order.
extern const char* const kDumpedFiles[10];

// The record layout of a file, told from its name without regard to case or
// extension: player.dat, Player.Sav and player.new are all empire files;
// Fleet.Tmp is a fleet file, Main.Tem the work file.
bool DumpKindFor(std::string_view file_name, DumpKind& kind);

// Prints every record of the file. After a fleet, starbase, IPBM, message or
// report file, the chains of every empire of the matching empire file (of the
// same extension when there is one, else player.dat) are checked; each broken
// chain gives a line starting "BROKEN CHAIN:". Returns the number of broken
// chains found; -1 when the file is missing or its layout unknown.
int DumpFile(GameDir& dir, std::string_view name, std::ostream& out);

// [DIR] [FILE...]: the first argument is the directory unless it names a
// game file. False with `error` set for --help and bad arguments.
struct VadumpArgs {
  std::string dir = ".";
  std::vector<std::string> files;  // empty: every game file present
  bool help = false;
  bool version = false;
};
bool ParseVadumpArgs(const std::vector<std::string>& args, VadumpArgs& parsed, std::string& error);
std::string VadumpHelp();

// Prints the named files (or every game file present) and a closing line
// with the number of broken chains. Exit code 0 when every file was read and
// every chain is whole; 1 when a chain is broken or no game file was found.
int RunVadump(GameDir& dir, const std::vector<std::string>& files, std::ostream& out);

}  // namespace va
