// vagame: builds the real platform objects and runs one call.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "door/door_main.h"
#include "door/signals.h"
#include "gamedb/version.h"
#include "gamedb/error_log.h"

// Each stop before RunDoor returns 0, a bad argument included; only a call that ran passes on
// RunDoor's code. The session is declared last because it is built on the objects above it, and so
// it is destroyed before them.
int main(int argc, char** argv) {
  va::InstallDoorSignals();
  const va::DoorArgs args = va::ParseDoorArgs(argc, argv);
  if (!args.ok) {
    std::fprintf(stderr, "%s\n", args.error.c_str());
    return 0;
  }
  if (args.help) {
    std::fputs(va::DoorUsage(), stdout);
    return 0;
  }
  if (args.version) {
    std::printf("vagame (Vorathi Ascendra) %s\n", va::kGameVersion);
    return 0;
  }
  auto clock = va::MakeSystemClock();
  va::Rng rng = va::MakeRng(*clock);
  va::GameDir dir(".");
  const va::EnvLookup env = [](const char* name) -> const char* { return std::getenv(name); };
  const std::string no_terminal =
      va::NoTerminalForLocalCall(args, isatty(STDIN_FILENO) && isatty(STDOUT_FILENO));
  // An empty text means the call may go on. A refusal is written to the error log as well as to
  // stderr.
  if (!no_terminal.empty()) {
    std::fprintf(stderr, "%s\n", no_terminal.c_str());
    va::AppendErrorLog(dir, *clock, no_terminal);
    return 0;
  }
  auto console = va::MakeDoorConsole(args, env);
  va::SystemLineOpener opener;
  va::ChosenLink line(opener);
  va::DoorSession session(*clock, rng, dir, *console, line);
  const int code = va::RunDoor(session, args, line, env);
  // A terminal console printed its notes on the terminal when it closed.
  const bool onTerminal = dynamic_cast<va::TerminalConsole*>(console.get()) != nullptr && isatty(STDERR_FILENO);
  // Comes after RunDoor so that notes made during the call are included.
  va::ReportExitNotes(*console, stderr, onTerminal);
  return code;
}
