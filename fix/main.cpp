// vafix [DIR]: repairs the game in DIR, or in the current directory.
#include <unistd.h>

#include <iostream>
#include <string>

#include "fix/console_keys.h"
#include "fix/vafix.h"
#include "gamedb/version.h"
#include "platform/game_dir.h"

namespace {

constexpr const char* kUsage =
    "usage: vafix [DIR]\n"
    "\n"
    "Verifies every game file of the game in DIR (the current directory when not\n"
    "given), writes consistent copies (*.new) and, when you confirm, puts them in\n"
    "place of the damaged files. Run it only while no door or maintenance runs.\n"
    "\n"
    "Exit code 0 when the game was repaired or you answered N, 1 when the repair\n"
    "halted on a problem, 2 on bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string target;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "/?") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "vafix (Vorathi Ascendra FIX Utility) " << va::kFixVersion << "\n";
      return 0;
    }
    // Rejects unknown options and a second directory with exit code 2. A lone "-" passes as a
    // directory name. Arguments are handled left to right, so "a b --help" fails at "b" before the
    // help is reached.
    if ((arg.size() > 1 && arg[0] == '-') || !target.empty()) {
      std::cerr << "vafix: unexpected argument \"" << arg << "\"\n" << kUsage;
      return 2;
    }
    target = arg;
  }
  // With no argument the target stays empty, which stands for the current directory.
  va::GameDir dir(target);
  // From here a terminal on standard input is in raw mode, until the destructor restores it when
  // main returns.
  va::ConsoleKeys keys(0);
  va::FixContext context{dir, std::cout, keys};
  // Tests standard output, not input, so output redirected to a log counts as no terminal even
  // when keys are typed.
  context.terminal = isatty(1) != 0;
  return va::RunFix(context);
}
