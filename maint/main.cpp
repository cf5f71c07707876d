// vamaint: builds the real clock, random numbers, game directory (the current
// directory) and console, and runs one maintenance. Built with VA_CRASH_HOOK
// (the crash tests' vamaint_crashable) it can be made to kill itself.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "maint/maint_run.h"

namespace {

#ifdef VA_CRASH_HOOK
// VA_CRASH_AFTER_OPS=n kills the program with SIGKILL after its n-th
// file-changing operation, for the crash tests.
long CrashAfterOps() {
  const char* text = std::getenv("VA_CRASH_AFTER_OPS");
  if (!text || !*text) return 0;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  return end && *end == '\0' && n > 0 ? n : 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // A closed log pipe (vamaint | head) must not kill a run half-way through
  // its files; console writes then simply fail.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  auto clock = va::MakeSystemClock();
  va::Rng rng = va::MakeRng(*clock);
  va::GameDir dir(".");
  std::unique_ptr<va::MaintScreen> console;
  if (isatty(STDOUT_FILENO))
    console = std::make_unique<va::TerminalMaintScreen>(stdout);
  else
    console = std::make_unique<va::PlainMaintScreen>(stdout);
  va::MaintContext ctx{*clock, rng, dir, *console, va::TokenTiming::FromEnvironment(), {}};
#ifdef VA_CRASH_HOOK
  long crash_after = CrashAfterOps();
  long ops = 0;
  if (crash_after > 0)
    ctx.after_file_change = [&ops, crash_after]() {
      if (++ops == crash_after) {
        std::fflush(stdout);
        raise(SIGKILL);
      }
    };
#endif
  int code = va::RunMaintenance(ctx, args);
  std::fflush(stdout);
  return code;
}
