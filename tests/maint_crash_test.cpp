// vamaint killed with SIGKILL after each of its file-changing operations
// (the test build vamaint_crashable with VA_CRASH_AFTER_OPS=n), then vamaint
// run again as the sysop would with /F /I: the game must come back whole,
// either as it was before the killed run or as an uninterrupted run leaves it.
#include <signal.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/maint_e2e_fixture.h"

namespace va {
namespace {

using maint_e2e::Contains;
using maint_e2e::CopyDir;
using maint_e2e::GameEditor;
using maint_e2e::MakeAlteredGame;
using maint_e2e::RunMaint;
using maint_e2e::Snapshot;
using test::RunResult;
using test::TempDir;

RunResult RunCrashable(const std::string& dir, const std::vector<std::string>& args, int crash_after) {
  test::RunOptions o;
  o.cwd = dir;
  o.env = maint_e2e::MaintEnv();
  o.env.push_back({"VA_CRASH_AFTER_OPS", std::to_string(crash_after)});
  return test::Run(test::Program("vamaint_crashable"), args, o);
}

// The shipped program has no way to kill itself.
TEST(MaintCrashTest, VamaintIgnoresTheCrashTestsSwitch) {
  TempDir dir;
  MakeAlteredGame(dir.path());
  for (int n : {1, 5, 40}) {
    RunResult run = RunMaint(dir.path(), {"/I", "/Y=1"}, {{"VA_CRASH_AFTER_OPS", std::to_string(n)}});
    EXPECT_EQ(run.signal, 0) << n;
    EXPECT_EQ(run.exit_code, 0) << n;
    EXPECT_FALSE(Contains(run.out, "halted")) << run.out;
  }
}

// Every operation: backups, tokens, the text bases, the markers, the weeks'
// work-file writes, the report blocks and the links to them, the save.
int NextCrashPoint(int n) { return n < 400 ? n + 1 : n + n / 8; }

TEST(MaintCrashTest, AKilledRunCostsNothingButTheInterruptedYear) {
  TempDir start;
  MakeAlteredGame(start.path());
  // A year past the first, so that a wrong year after a restore shows.
  GameEditor(start.path()).SetYear(3005);
  ASSERT_EQ(RunMaint(start.path(), {"/F", "/I"}).exit_code, 0);
  // What the doors changed since the backups were taken: a stale backup
  // restored by mistake would lose these.
  {
    GameEditor g(start.path());
    g.AddMessage(1, 2, {"Sent after the last maintenance."});
    // A deleted report, so that packing moves the reports that follow it.
    g.DeleteReport(1, g.Empires()[0].first_report);
    PlanetRecord p = g.Planet(3);
    p.name = "Renamed since";
    g.SetPlanet(3, p);
  }

  TempDir before_dir, after_dir;
  CopyDir(start.path(), before_dir.path());
  ASSERT_EQ(RunMaint(before_dir.path(), {"/F", "/I"}).exit_code, 0);
  const std::string before = Snapshot(before_dir.path());
  CopyDir(start.path(), after_dir.path());
  ASSERT_EQ(RunMaint(after_dir.path(), {"/I", "/Y=1"}).exit_code, 0);
  ASSERT_EQ(RunMaint(after_dir.path(), {"/F", "/I"}).exit_code, 0);
  const std::string after = Snapshot(after_dir.path());
  ASSERT_NE(before, after);

  int kills = 0, restored = 0, finished_before_kill = 0;
  for (int n = 1; n < 100000; n = NextCrashPoint(n)) {
    SCOPED_TRACE("killed after operation " + std::to_string(n));
    TempDir dir;
    CopyDir(start.path(), dir.path());
    RunResult killed = RunCrashable(dir.path(), {"/I", "/Y=1"}, n);
    if (killed.signal == 0) {
      // The run ended before its n-th operation: nothing is left to test.
      ASSERT_EQ(killed.exit_code, 0) << killed.out;
      ++finished_before_kill;
      break;
    }
    ASSERT_EQ(killed.signal, SIGKILL);
    ++kills;

    RunResult recovery = RunMaint(dir.path(), {"/F", "/I"});
    ASSERT_EQ(recovery.exit_code, 0) << recovery.out;
    ASSERT_FALSE(Contains(recovery.out, "aborting")) << recovery.out;
    if (Contains(recovery.out, "Game backed up from last saved point - continuing...")) ++restored;
    std::string now = Snapshot(dir.path());
    bool as_before = maint_e2e::SnapshotDifference(now, before).empty();
    bool as_after = maint_e2e::SnapshotDifference(now, after).empty();
    ASSERT_TRUE(as_before || as_after) << "against the game before the run: "
                                       << maint_e2e::SnapshotDifference(now, before)
                                       << "\nagainst an uninterrupted run: " << maint_e2e::SnapshotDifference(now, after);

    // What the killed run had staged is gone: the recovery wrote or removed
    // the same temporary files.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(LowerName(name).find(".tmp"), std::string::npos) << name << " was left";
    }

    RunResult again = RunMaint(dir.path(), {"/F", "/I"});
    ASSERT_EQ(again.exit_code, 0);
    EXPECT_FALSE(Contains(again.out, "Game backed up from last saved point")) << again.out;
    EXPECT_FALSE(Contains(again.out, "halted")) << again.out;
    EXPECT_EQ(maint_e2e::SnapshotDifference(Snapshot(dir.path()), now), "");
  }
  EXPECT_EQ(finished_before_kill, 1);
  EXPECT_GT(kills, 40);
  EXPECT_GT(restored, 0) << "some kills must fall while Move.Tok exists";
}

}  // namespace
}  // namespace va
