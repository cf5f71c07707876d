// Every program as a sysop or a cron job meets it: --help and --version,
// a bad switch, and the exit codes of the runs that stop.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/maint_e2e_fixture.h"
#include "tests/support/run_program.h"

namespace va::test {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

RunResult RunIn(const TempDir& dir, const std::string& program, const std::vector<std::string>& args,
                const std::string& input = "") {
  RunOptions options;
  options.cwd = dir.path();
  options.input = input;
  options.env = {{"VA_TOKEN_WAIT_MS", "0"}, {"VA_NOW", "2026-03-04T21:05"}};
  return Run(Program(program), args, options);
}

TEST(CommandLine, HelpVersionAndBadSwitchesLeaveTheGameAlone) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int code;
    const char* shows;
  };
  const Case cases[] = {
      {"vagame", {"--help"}, 0, "usage: vagame [--stdio]"},
      {"vagame", {"--version"}, 0, "vagame (Vorathi Ascendra) Ver 1.11"},
      {"vagame", {"--bogus"}, 0, "vagame: unknown option --bogus"},  // a door always exits 0
      {"vamaint", {"--help"}, 0, "Help with Vorathi Ascendra's maintenance syntax:"},
      {"vamaint", {"/?"}, 0, "Help with Vorathi Ascendra's maintenance syntax:"},
      {"vamaint", {"--version"}, 0, "vamaint (Vorathi Ascendra) Ver 1.11"},
      {"vamaint", {"/Q"}, 2, "Bad command line parameter: \"/Q\""},
      {"vafix", {"--help"}, 0, "usage: vafix [DIR]"},
      {"vafix", {"--version"}, 0, "vafix (Vorathi Ascendra FIX Utility) Ver 1.0"},
      {"vafix", {"-x"}, 2, "vafix: unexpected argument \"-x\""},
      {"vautil", {"--help"}, 0, "vautil --new-game N"},
      {"vautil", {"--version"}, 0, "vautil (Vorathi Ascendra) Ver 1.11"},
      {"vautil", {"--bogus"}, 2, "unknown argument \"--bogus\""},
      {"vadump", {"--help"}, 0, "vadump [DIR] [FILE...]"},
      {"vadump", {"--version"}, 0, "vadump (Vorathi Ascendra) Ver 1.11"},
      {"vadump", {"-x"}, 2, "unknown option \"-x\""},
  };
  TempDir dir;
  ASSERT_EQ(maint_e2e::NewGame(dir.path(), "1111111").exit_code, 0);
  const std::string before = maint_e2e::Snapshot(dir.path());
  for (const Case& c : cases) {
    const std::string where = std::string(c.program) + " " + c.args[0];
    RunResult r = RunIn(dir, c.program, c.args);
    EXPECT_EQ(r.exit_code, c.code) << where << "\n" << r.out;
    EXPECT_TRUE(Contains(r.out, c.shows)) << where << "\n" << r.out;
    EXPECT_EQ(maint_e2e::SnapshotDifference(maint_e2e::Snapshot(dir.path()), before), "") << where;
  }
}

TEST(CommandLine, RunsThatStopExitNonZero) {
  // No game at all.
  TempDir empty;
  EXPECT_EQ(RunIn(empty, "vamaint", {"/I"}).exit_code, 1);
  EXPECT_EQ(RunIn(empty, "vadump", {}).exit_code, 1);
  // vafix halts (no game files) when the sysop begins, and does nothing on N.
  EXPECT_EQ(RunIn(empty, "vafix", {}, "N").exit_code, 0);

  TempDir game;
  ASSERT_EQ(maint_e2e::NewGame(game.path(), "0000000").exit_code, 0);
  // A day the schedule skips is not a failure; too little disk space is.
  EXPECT_EQ(RunIn(game, "vamaint", {}).exit_code, 0);
  EXPECT_EQ(RunIn(game, "vamaint", {"/I", "/S=1073741824"}).exit_code, 1);
  EXPECT_EQ(RunIn(game, "vadump", {}).exit_code, 0);
}

TEST(CommandLine, DoorWithoutDoorFileSaysWhyOnStandardError) {
  TempDir dir;
  ASSERT_EQ(maint_e2e::NewGame(dir.path(), "1111111").exit_code, 0);
  RunOptions options;
  options.cwd = dir.path();
  options.stderr_file = dir.File("stderr.txt");
  RunResult r = va::test::Run(Program("vagame"), {"--stdio"}, options);
  EXPECT_EQ(r.exit_code, 0);
  const std::string err = ReadFileText(options.stderr_file);
  EXPECT_TRUE(Contains(err, "vagame: PROBLEM: Cannot Find a Door File in path: ./")) << err;
  EXPECT_TRUE(Contains(ReadFileText(dir.File("errors.txt")), "could not find a Door File")) ;
  // Standard output is the caller's line: the reason is not mixed into it.
  EXPECT_FALSE(Contains(r.out, "vagame: PROBLEM")) << r.out;
}

}  // namespace
}  // namespace va::test
