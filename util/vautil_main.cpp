// vautil: builds the real clock, random numbers and game directory and runs
// the utility.
#include <signal.h>

#include <iostream>

#include "util/vautil.h"

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);  // a closed output pipe must not stop a game half-written
  std::vector<std::string> args(argv + 1, argv + argc);
  va::VautilOptions options;
  std::string ignored;  // RunVautil reports bad arguments itself
  va::ParseVautilArgs(args, options, ignored);
  auto clock = va::MakeSystemClock();
  va::Rng rng = va::MakeRng(*clock);
  va::GameDir dir(options.dir);
  va::VautilContext ctx{*clock, rng, dir, std::cout};
  int code = va::RunVautil(ctx, args);
  std::cout.flush();
  return code;
}
