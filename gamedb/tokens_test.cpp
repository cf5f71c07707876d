/*
 * Runs the door's and the maintenance program's token calls against real files in a temporary
 * directory, with a fake clock adding up the waits and a sink keeping the lines shown and logged.
 * A token is a file whose presence means somebody holds it, so the cases plant files and then
 * check the result, the flags, the time slept and the exact texts. The door answers with a bool
 * and also sets DoorTokenFlags, which carry a failure over to later takes, while maintenance
 * answers with a TokenTake. One case forks real processes to race for the same file.
 */
#include "gamedb/tokens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace va {
namespace {

// Keeps shown and logged lines apart, in call order, so a case can check the place of a line as
// well as its text.
struct RecordingSink : TokenSink {
  std::vector<std::string> shown, logged;
  void ShowLine(std::string_view line) override { shown.emplace_back(line); }
  void LogLine(std::string_view line) override { logged.emplace_back(line); }
};

class TokensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/tokens-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override {
    // A case may have taken away write permission, and without it remove_all could not delete the
    // entries inside.
    chmod(root_.c_str(), 0755);
    std::filesystem::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // next call looks for it.
  void Touch(const std::string& name) { std::ofstream(root_ + "/" + name) << ""; }
  std::string root_;
  FakeClock clock_;
  RecordingSink sink_;
  TokenTiming timing_;
};

TEST_F(TokensTest, DoorTakesAndReleasesInLowerCase) {
  GameDir dir(root_);
  DoorTokenFlags flags;
  ASSERT_TRUE(DoorTakeToken(dir, clock_, sink_, flags, kFleetsTok, timing_));
  EXPECT_TRUE(std::filesystem::exists(root_ + "/fleets.tok"));
  // The token made by the door holds exactly one byte.
  EXPECT_EQ(std::filesystem::file_size(root_ + "/fleets.tok"), 1u);
  DoorReleaseToken(dir, sink_, kFleetsTok);
  EXPECT_FALSE(dir.Exists(kFleetsTok));
  EXPECT_TRUE(sink_.shown.empty());
}

TEST_F(TokensTest, DoorTimesOutOnALeftoverTokenAfterTenWaits) {
  // Upper case on disk, while the door itself makes fleets.tok: the lookup has to find a token in
  // any spelling.
  Touch("FLEETS.TOK");
  GameDir dir(root_);
  DoorTokenFlags flags;
  EXPECT_FALSE(DoorTakeToken(dir, clock_, sink_, flags, kFleetsTok, timing_));
  // Ten waits of 2500 ms each make 25000 ms, and the waiting line below is shown once for each of
  // them.
  EXPECT_EQ(clock_.total_slept_ms(), 25000);
  EXPECT_EQ(std::count(sink_.shown.begin(), sink_.shown.end(),
                       "Another player is accessing the database. Please wait..."),
            10);
  EXPECT_EQ(sink_.shown.back(), "Closing the door...");
  EXPECT_EQ(sink_.logged, (std::vector<std::string>{
                              "Timeout error for deletion of token file \"Fleets.Tok\".",
                              "Suggestion: Run maintenance manually with the \"/F\" switch:",
                              "Syntax:    VAMaint /F (return)"}));
  EXPECT_TRUE(flags.doorClosing);
  EXPECT_TRUE(flags.tokensBlocked);
  // Blocked: the next take fails at once and silently.
  sink_.shown.clear();
  // No player token exists on disk, so the refusal can come only from the flags set by the timeout
  // above.
  EXPECT_FALSE(DoorTakeToken(dir, clock_, sink_, flags, kPlayerTok, timing_));
  EXPECT_TRUE(sink_.shown.empty());
}

// A maintenance token stops the door even though the token it asks for is free, and no player
// token is left behind.
TEST_F(TokensTest, DoorSeesMaintenanceAndStops) {
  Touch("main.tok");
  GameDir dir(root_);
  DoorTokenFlags flags;
  EXPECT_FALSE(DoorTakeToken(dir, clock_, sink_, flags, kPlayerTok, timing_));
  EXPECT_EQ(sink_.shown[2], "Uh-oh - Maintenance is now running on another node!");
  EXPECT_TRUE(flags.doorClosing && flags.tokensBlocked);
  EXPECT_FALSE(dir.Exists(kPlayerTok));
  // While setup.dat is read the door does not look for Main.Tok.
  DoorTokenFlags startup;
  // main.tok is still there, so this take succeeds only because the check is switched off.
  startup.checkMainTok = false;
  EXPECT_TRUE(DoorTakeToken(dir, clock_, sink_, startup, kSetupTok, timing_));
}

// A door that is already closing gives up after a single wait of 2500 ms, but with the last
// argument true it waits the full ten, 25000 ms.
TEST_F(TokensTest, ClosingDoorCutsTheWaitUnlessSaving) {
  Touch("player.tok");
  GameDir dir(root_);
  DoorTokenFlags flags;
  flags.doorClosing = true;
  EXPECT_FALSE(DoorTakeToken(dir, clock_, sink_, flags, kPlayerTok, timing_));
  EXPECT_EQ(clock_.total_slept_ms(), 2500);
  // Fresh flags, because a take that timed out blocks later takes made with the same ones.
  DoorTokenFlags saving;
  saving.doorClosing = true;
  // A second clock keeps the 2500 ms of the first take out of the sum.
  FakeClock clock;
  EXPECT_FALSE(DoorTakeToken(dir, clock, sink_, saving, kPlayerTok, timing_, true));
  EXPECT_EQ(clock.total_slept_ms(), 25000);
}

// A token that is absent but cannot be created (here: the directory is gone,
// which fails for root too) gets the waits and the bound of an existing one.
// A token that cannot be made for any reason but its existence is no wait:
// the reason is told, and both programs stop.
TEST_F(TokensTest, UncreatableTokenSaysWhyAndStopsWithoutWaiting) {
  struct Case {
    const char* what;
    std::string dir;
    bool make_read_only;
    const char* reason;
  };
  const Case cases[] = {
      {"no such directory", "/gone", false, "No such file or directory"},
      {"a directory the program may not write", "/ro", true, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = root_ + c.dir;
    if (c.make_read_only) {
      if (geteuid() == 0) continue;  // root writes everywhere; the end-to-end test drops to another user
      std::filesystem::create_directory(path);
      // Mode 0555 still lets the directory be listed and searched, so looking for the token works
      // and only creating it fails.
      chmod(path.c_str(), 0555);
    }
    GameDir dir(path);
    DoorTokenFlags flags;
    RecordingSink door_sink;
    FakeClock door_clock;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DoorTakeToken(dir, door_clock, door_sink, flags, kSetupTok, timing_));
    std::string door_stderr = testing::internal::GetCapturedStderr();
    // The reason is the system's error text, and the token is named in its lower-case disk
    // spelling, not in the mixed case of the timeout lines.
    const std::string line = std::string("Cannot create token file setup.tok: ") + c.reason;
    EXPECT_EQ(door_clock.sleep_calls(), 0);
    EXPECT_TRUE(flags.doorClosing && flags.tokensBlocked);
    // The same line goes to the screen, the log and stderr; only the screen adds a line before it
    // and the closing notice.
    EXPECT_EQ(door_sink.shown, (std::vector<std::string>{"", line, "Closing the door..."}));
    EXPECT_EQ(door_sink.logged, std::vector<std::string>{line});
    EXPECT_EQ(door_stderr, line + "\n");

    RecordingSink maint_sink;
    FakeClock maint_clock;
    testing::internal::CaptureStderr();
    // kFailed sets a token that cannot be made apart from kTimedOut, where another holder was
    // waited for.
    EXPECT_EQ(MaintTakeToken(dir, maint_clock, maint_sink, kMaintIpbmTok, timing_), TokenTake::kFailed);
    std::string maint_stderr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(maint_clock.sleep_calls(), 0);
    const std::string maint_line = std::string("Cannot create token file ipbms.tok: ") + c.reason;
    EXPECT_EQ(maint_sink.logged, std::vector<std::string>{maint_line});
    EXPECT_EQ(maint_stderr, maint_line + "\n");
    chmod(path.c_str(), 0755);
  }
}

TEST_F(TokensTest, MaintenanceReleaseReportsOnlyADeleteThatFailed) {
  GameDir dir(root_);
  MaintReleaseToken(dir, sink_, kMaintIpbmTok);  // never made (it timed out)
  EXPECT_TRUE(sink_.logged.empty());
  Touch("ipbms.tok");
  MaintReleaseToken(dir, sink_, kMaintIpbmTok);
  EXPECT_FALSE(dir.Exists(kMaintIpbmTok));
  EXPECT_TRUE(sink_.logged.empty());
  if (geteuid() != 0) {
    Touch("ipbms.tok");
    // Deleting a file needs write permission on its directory, not on the file, so the directory
    // is locked. Root is not bound by this, hence the check above.
    chmod(root_.c_str(), 0555);
    MaintReleaseToken(dir, sink_, kMaintIpbmTok);
    chmod(root_.c_str(), 0755);
    EXPECT_EQ(sink_.logged, std::vector<std::string>{"I/O error deleting token file IPBMs.Tok"});
  }
}

// Twenty waits of one second make 20000 ms. The shown lines count from 1, so the line at index 19
// says 20 seconds.
TEST_F(TokensTest, MaintenanceCountsUpAndGoesOn) {
  Touch("planets.tok");
  GameDir dir(root_);
  EXPECT_EQ(MaintTakeToken(dir, clock_, sink_, kPlanetsTok, timing_), TokenTake::kTimedOut);
  EXPECT_EQ(clock_.total_slept_ms(), 20000);
  EXPECT_EQ(sink_.shown[0], "Waiting for token file Planets.Tok - 1 seconds...");
  EXPECT_EQ(sink_.shown[19], "Waiting for token file Planets.Tok - 20 seconds...");
  EXPECT_EQ(sink_.logged, std::vector<std::string>{"Timeout error for tokenfile Planets.Tok"});
}

// Maintenance makes message.tok but also has to respect messages.tok. While that one exists the
// take times out and makes nothing; once it is removed the take succeeds under maintenance's own
// name.
TEST_F(TokensTest, MaintenanceWaitsForTheDoorsSpelling) {
  Touch("messages.tok");
  GameDir dir(root_);
  EXPECT_EQ(MaintTakeToken(dir, clock_, sink_, kMaintMessageTok, timing_), TokenTake::kTimedOut);
  EXPECT_FALSE(dir.Exists(kMaintMessageTok));
  std::filesystem::remove(root_ + "/messages.tok");
  EXPECT_EQ(MaintTakeToken(dir, clock_, sink_, kMaintMessageTok, timing_), TokenTake::kTaken);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/message.tok"));
}

// Six children try for one token at about the same moment, and exactly one may get it. The pipe is
// the starting gate: each child blocks in read until the parent has forked them all and writes.
TEST_F(TokensTest, TwoProcessesRacingForOneTokenOneHoldsIt) {
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  const int kProcs = 6;
  std::vector<pid_t> pids;
  for (int i = 0; i < kProcs; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      // With its own copy of the write end closed, a child sees end of file if the parent goes
      // away, and exits with 3 instead of hanging.
      close(pipefd[1]);
      char go;
      if (read(pipefd[0], &go, 1) != 1) _exit(3);
      GameDir dir(root_);
      FakeClock clock;
      RecordingSink sink;
      TokenTiming timing;
      timing.maint_waits = 0;  // one attempt each: the winners are counted
      bool took = MaintTakeToken(dir, clock, sink, kFleetsTok, timing) == TokenTake::kTaken;
      // _exit skips destructors and the test framework's exit work inherited from the parent. The
      // winner leaves its token in place, so a slower child still finds it taken.
      _exit(took ? 0 : 1);
    }
    pids.push_back(pid);
  }
  close(pipefd[0]);
  // One byte for each child, since each reads exactly one.
  std::string go(kProcs, 'g');
  ASSERT_EQ(write(pipefd[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
  close(pipefd[1]);
  int holders = 0;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Only exit status 0 means the token was taken; 1 is a lost race and 3 a failed start.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++holders;
  }
  EXPECT_EQ(holders, 1);
}

// One variable sets the length of both waits, while their numbers stay at 10 and 20.
TEST(TokenTimingTest, EnvironmentShortensBothWaits) {
  setenv("VA_TOKEN_WAIT_MS", "5", 1);
  TokenTiming t = TokenTiming::FromEnvironment();
  // Removed before the last check, which expects the default of 2500 ms again.
  unsetenv("VA_TOKEN_WAIT_MS");
  EXPECT_EQ(t.door_wait_ms, 5);
  EXPECT_EQ(t.maint_wait_ms, 5);
  EXPECT_EQ(t.door_waits, 10);
  EXPECT_EQ(t.maint_waits, 20);
  EXPECT_EQ(TokenTiming::FromEnvironment().door_wait_ms, 2500);
}

}  // namespace
}  // namespace va
