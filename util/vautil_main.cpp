// vautil: builds the real clock, random numbers, game directory and console
// and runs the utility.
#include <signal.h>
#include <stdlib.h>

#include <iostream>

#include "util/vautil.h"

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);  // a closed output pipe must not stop a game half-written
  std::vector<std::string> args(argv + 1, argv + argc);
  va::VautilOptions options;
  std::string error;
  const bool parsed = va::ParseVautilArgs(args, options, error);  // RunVautil reports bad arguments
  const bool screens = parsed && !options.help && !options.version && options.new_game == 0;
  std::unique_ptr<va::Console> console;
  if (screens) {
    console = va::MakeLocalConsole();
    if (dynamic_cast<va::TerminalConsole*>(console.get()) == nullptr) {
      std::cout << "vautil: the sysop utility needs a terminal; vautil --new-game N works without one.\n";
      return va::kVautilRefused;
    }
  } else {
    console = std::make_unique<va::HeadlessConsole>();
  }
  auto clock = va::MakeSystemClock();
  va::Rng rng = va::MakeRng(*clock);
  va::GameDir dir(options.dir);
  va::VautilContext ctx{*clock, rng, dir, *console, std::cout};
  ctx.colour = getenv("NO_COLOR") == nullptr;
  int code = va::RunVautil(ctx, args);
  console.reset();  // gives the terminal back and prints the exit notes
  std::cout.flush();
  return code;
}
