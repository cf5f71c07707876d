// vafix [DIR]: repairs the game in DIR, or in the current directory.
#include <unistd.h>

#include <iostream>

#include "fix/console_keys.h"
#include "fix/vafix.h"
#include "platform/game_dir.h"

int main(int argc, char** argv) {
  va::GameDir dir(argc > 1 ? argv[1] : "");
  va::ConsoleKeys keys(0);
  va::FixContext context{dir, std::cout, keys};
  context.terminal = isatty(1) != 0;
  return va::RunFix(context);
}
