#include "maint/maint_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "gamedb/tokens.h"
#include "maint/backups.h"
#include "maint/maint_test_game.h"

namespace va {
namespace {

using testing_game::Game;
using testing_game::ReadAllRecords;
using testing_game::ScratchDir;
using testing_game::SmallGame;
using testing_game::WriteGame;

class MaintRunTest : public ::testing::Test {
 protected:
  MaintRunTest() : dir_(scratch_.path()), clock_(LocalTime{2026, 3, 4, 21, 5, 0, 3}), rng_(7) {}

  int Run(const std::vector<std::string>& args) {
    screen_.lines.clear();
    MaintContext ctx{clock_, rng_, dir_, screen_, TokenTiming{}, [this]() { ++ops_; }};
    return RunMaintenance(ctx, args);
  }
  GameHeader Header() {
    std::vector<uint8_t> bytes;
    dir_.ReadAll(kHeaderFile, bytes);
    return GameHeader::Decode(bytes);
  }
  uint16_t Year() { return Header().year; }
  void SetEmpireCount(const char* file, uint8_t count) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dir_.ReadAll(file, bytes));
    GameHeader h = GameHeader::Decode(bytes);
    h.empire_count = count;
    auto e = h.Encode();
    ASSERT_TRUE(dir_.ReplaceAll(file, std::vector<uint8_t>(e.begin(), e.end())));
  }
  void SetYear(const char* file, uint16_t year) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dir_.ReadAll(file, bytes));
    GameHeader h = GameHeader::Decode(bytes);
    h.year = year;
    auto e = h.Encode();
    ASSERT_TRUE(dir_.ReplaceAll(file, std::vector<uint8_t>(e.begin(), e.end())));
  }
  bool NoTokens() {
    for (const std::string& name : dir_.List())
      if (name.size() > 4 && LowerName(name.substr(name.size() - 4)) == ".tok") return false;
    return true;
  }
  std::string Log() {
    std::vector<uint8_t> bytes;
    dir_.ReadAll(kErrorLogFile, bytes);
    return std::string(bytes.begin(), bytes.end());
  }

  ScratchDir scratch_;
  GameDir dir_;
  FakeClock clock_;
  Rng rng_;
  RecordingMaintScreen screen_;
  int ops_ = 0;
};

TEST_F(MaintRunTest, CheckFilesRunBacksUpPacksAndCleansUp) {
  Game g = SmallGame();
  // Empire 2 drops its first fleet: record 3 becomes dead.
  g.empires[1].first_fleet = 4;
  g.fleets[3].prev = 3;
  WriteGame(dir_, g);
  EXPECT_EQ(Run({"/F", "/I"}), 0);
  EXPECT_TRUE(NoTokens());
  EXPECT_FALSE(dir_.Exists(kWorkFile));
  EXPECT_EQ(Log(), "");
  for (const char* sav : {"Player.Sav", "Planets.Sav", "Fleets.Sav", "Bases.Sav", "IPBM.Sav", "Results.Sav",
                          "Messages.Sav", kHeaderBackupFile})
    EXPECT_TRUE(dir_.Exists(sav)) << sav;
  EXPECT_EQ(dir_.Size("Fleets.Sav"), 8 * 54);  // the backup is of the unpacked file
  auto fleets = ReadAllRecords<FleetRecord>(dir_, kFleetFile);
  ASSERT_EQ(fleets.size(), 7u);
  auto empires = ReadAllRecords<EmpireRecord>(dir_, kEmpireFile);
  EXPECT_EQ(empires[1].first_fleet, 3);
  EXPECT_EQ(fleets[2].prev, 0);
  EXPECT_EQ(fleets[2].fleet_id, 2);
  EXPECT_EQ(empires[0].planet_count, 1);
  EXPECT_EQ(empires[0].total_production, 50);
  EXPECT_EQ(Year(), 3000);
  EXPECT_TRUE(screen_.Has("Checking files only - orders will not be processed..."));
  EXPECT_TRUE(screen_.Has("Packing fleet database..."));
  EXPECT_GT(ops_, 20);
}

// A check run on a game the last check left as it is finds every file and
// backup holding what it would write: none is written again (the same
// inodes), and the game and backups are as before, byte for byte.
TEST_F(MaintRunTest, SecondCheckRunWritesNothingAgain) {
  Game g = SmallGame();
  g.empires[1].first_fleet = 4;  // the first run packs fleets.dat
  WriteGame(dir_, g);
  ASSERT_EQ(Run({"/F", "/I"}), 0);
  // The first run's backups are of the unpacked file; a second one makes them
  // match the game, a third finds nothing to write.
  ASSERT_EQ(Run({"/F", "/I"}), 0);
  const char* files[] = {kEmpireFile, kPlanetFile, kFleetFile,   kStarbaseFile, kIpbmFile,     kHeaderFile,
                         kReportFile, kMessageFile, "Player.Sav", "Planets.Sav", "Fleets.Sav", "Bases.Sav",
                         "IPBM.Sav",  "Results.Sav", "Messages.Sav", kHeaderBackupFile};
  struct Seen {
    uint64_t inode;
    std::vector<uint8_t> bytes;
  };
  std::vector<Seen> before;
  for (const char* f : files) {
    Seen s{};
    uint64_t device = 0;
    ASSERT_TRUE(dir_.Identity(f, device, s.inode)) << f;
    ASSERT_TRUE(dir_.ReadAll(f, s.bytes)) << f;
    before.push_back(std::move(s));
  }
  ASSERT_EQ(Run({"/F", "/I"}), 0);
  for (size_t i = 0; i < std::size(files); ++i) {
    uint64_t device = 0, inode = 0;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dir_.Identity(files[i], device, inode)) << files[i];
    ASSERT_TRUE(dir_.ReadAll(files[i], bytes)) << files[i];
    EXPECT_EQ(inode, before[i].inode) << files[i] << " was written again";
    EXPECT_EQ(bytes, before[i].bytes) << files[i];
  }
  EXPECT_TRUE(NoTokens());
}

TEST_F(MaintRunTest, OneYearAdvancesTheYear) {
  WriteGame(dir_, SmallGame());
  EXPECT_EQ(Run({"/I", "/Y=3"}), 0);
  EXPECT_EQ(Year(), 3003);
  EXPECT_TRUE(NoTokens());
}

TEST_F(MaintRunTest, UnscheduledDayTouchesNothing) {
  Game g = SmallGame();
  g.header.maintenance_days = {};
  WriteGame(dir_, g);
  auto before = dir_.List();
  EXPECT_EQ(Run({"/F"}), 0);
  static const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  EXPECT_TRUE(screen_.Has(std::string("Today is ") + kDays[clock_.Now().day_of_week] +
                          " - maintenance is not scheduled to run."));
  EXPECT_EQ(dir_.List().size(), before.size());
  EXPECT_EQ(ops_, 2);  // ascendra.tok taken and released
}

TEST_F(MaintRunTest, StaleTokensAreWaitedForBoundedAndRemoved) {
  WriteGame(dir_, SmallGame());
  dir_.CreateExclusive(kMainTok, {});
  dir_.CreateExclusive(kFleetsTok, {});
  EXPECT_EQ(Run({"/F", "/I"}), 0);
  EXPECT_EQ(clock_.total_slept_ms(), 2 * 20 * 1000);
  EXPECT_TRUE(screen_.Has("Error - Previous maintenance halted prematurely!"));
  EXPECT_TRUE(screen_.Has("Timeout error for tokenfile Fleets.Tok"));
  EXPECT_NE(Log().find("Error - Previous maintenance halted prematurely."), std::string::npos);
  EXPECT_FALSE(screen_.Has("Game backed up from last saved point - continuing..."));
  EXPECT_TRUE(NoTokens());
}

// Doors killed while holding a token leave it in their own spelling; the run
// waits for each, removes them all, and logs no delete that did not fail.
TEST_F(MaintRunTest, TokensLeftByAKilledDoorAreGoneAfterTheRun) {
  const std::vector<std::string> left_by_doors[] = {
      {"bases.tok"},
      {"messages.tok", "player.tok"},
      {"ipbm.tok"},
      {"fleets.tok", "planets.tok", "bases.tok", "setup.tok"},
  };
  for (const auto& leftovers : left_by_doors) {
    SCOPED_TRACE(leftovers.front());
    for (const std::string& name : dir_.List()) dir_.Remove(name);
    WriteGame(dir_, SmallGame());
    const uint8_t door_byte[1] = {0};
    for (const std::string& name : leftovers) ASSERT_EQ(dir_.CreateExclusive(name, door_byte), GameDir::CreateResult::kCreated);
    const int64_t slept_before = clock_.total_slept_ms();
    EXPECT_EQ(Run({"/F", "/I"}), 0);
    EXPECT_TRUE(NoTokens());
    EXPECT_EQ(Log().find("I/O error"), std::string::npos) << Log();
    // Each leftover was waited for (20 s) before it was taken to be stale.
    EXPECT_EQ(clock_.total_slept_ms() - slept_before, static_cast<int64_t>(leftovers.size()) * 20 * 1000);
  }
}

// A header whose empire count is no game's, or not player.dat's, fails the
// check like any damaged file: the game comes back from its backups, with the
// backed-up header's count.
TEST_F(MaintRunTest, HeaderEmpireCountThatDisagreesIsRestored) {
  for (int claimed : {0, 1, 9, 16, 25, 36, 254}) {
    SCOPED_TRACE(claimed);
    for (const std::string& name : dir_.List()) dir_.Remove(name);
    WriteGame(dir_, SmallGame());  // four empires
    ASSERT_EQ(Run({"/F", "/I"}), 0);
    SetEmpireCount(kHeaderFile, static_cast<uint8_t>(claimed));
    EXPECT_EQ(Run({"/I"}), 0);
    EXPECT_TRUE(screen_.Has("Game file(s) failed integrity check or are missing!"));
    EXPECT_TRUE(screen_.Has("Game backed up from last saved point - continuing..."));
    EXPECT_EQ(Header().empire_count, 4);
    EXPECT_EQ(Header().year, 3001);
    EXPECT_TRUE(NoTokens());
  }
  // Without a header backup there is nothing to restore the count from.
  dir_.Remove(kHeaderBackupFile);
  SetEmpireCount(kHeaderFile, 9);
  EXPECT_EQ(Run({"/I"}), kMaintFailed);
  EXPECT_TRUE(screen_.Has("Unable to restore previous game - maintenance aborting"));
  EXPECT_EQ(Header().empire_count, 9);
}

// The year after a restore is the year of the restored files.
TEST_F(MaintRunTest, RestoredYearIsTheYearOfTheBackups) {
  struct Case {
    const char* what;
    uint16_t backed_up;  // 0: no year backup
    uint16_t current;
    uint16_t expected;
  };
  const Case cases[] = {
      {"died before writing the header", 3004, 3004, 3004},
      {"died after writing the header", 3004, 3005, 3004},
      {"no year backup", 0, 3005, 3004},
      {"no year backup in year 3000", 0, 3000, 3000},
  };
  for (const Case& c : cases) {
    for (const std::string& name : dir_.List()) dir_.Remove(name);
    WriteGame(dir_, SmallGame());
    ASSERT_EQ(Run({"/F", "/I"}), 0);
    if (c.backed_up)
      SetYear(kHeaderBackupFile, c.backed_up);
    else
      dir_.Remove(kHeaderBackupFile);
    SetYear(kHeaderFile, c.current);
    dir_.CreateExclusive(kMainTok, {});
    dir_.CreateExclusive(kMoveTok, {});
    ASSERT_EQ(Run({"/F", "/I"}), 0) << c.what;
    EXPECT_TRUE(screen_.Has("Game backed up from last saved point - continuing...")) << c.what;
    EXPECT_EQ(Year(), c.expected) << c.what;
    EXPECT_TRUE(NoTokens()) << c.what;
  }
}

TEST_F(MaintRunTest, FailedBackupStopsBeforeAnyChange) {
  Game g = SmallGame();
  g.empires[1].first_fleet = 4;  // packing would change fleets.dat
  WriteGame(dir_, g);
  dir_.Remove(kStarbaseFile);  // no base anywhere: a run creates it empty
  std::vector<uint8_t> fleets_before;
  dir_.ReadAll(kFleetFile, fleets_before);
  // The staging file of Planets.Sav cannot be written.
  std::filesystem::create_directory(scratch_.path() + "/planets.sav.tmp");
  EXPECT_EQ(Run({"/F", "/I"}), kMaintAborted);
  EXPECT_TRUE(screen_.Has("Error in creating backup - unable to backup planet database"));
  EXPECT_TRUE(screen_.Has("Maintenance aborting..."));
  EXPECT_FALSE(dir_.Exists("Player.Sav"));  // staged copies are not put in place
  EXPECT_FALSE(dir_.Exists("player.sav.tmp"));
  std::vector<uint8_t> fleets_after;
  dir_.ReadAll(kFleetFile, fleets_after);
  EXPECT_EQ(fleets_after, fleets_before);
  EXPECT_FALSE(dir_.Exists(kStarbaseFile));
  EXPECT_TRUE(NoTokens());
}

TEST_F(MaintRunTest, ReportWriteFailureEndsWithExitCodeOne) {
  WriteGame(dir_, SmallGame());
  ASSERT_EQ(Run({"/F", "/I"}), 0);
  // A report base that cannot be written, and a restore that files a notice.
  dir_.Remove(kReportFile);
  std::filesystem::create_directory(scratch_.path() + "/results.dat");
  dir_.CreateExclusive(kMainTok, {});
  dir_.CreateExclusive(kMoveTok, {});
  EXPECT_EQ(Run({"/F", "/I"}), 1);
  EXPECT_NE(Log().find("Unable to write to disk"), std::string::npos);
  EXPECT_NE(Log().find("Maintenance aborting"), std::string::npos);
  EXPECT_FALSE(dir_.Exists(kWorkFile));
  // The markers stay, so that the next run restores the game again.
  EXPECT_TRUE(dir_.Exists(kMainTok));
  EXPECT_TRUE(dir_.Exists(kMoveTok));
  EXPECT_FALSE(dir_.Exists(kFleetsTok));
}

TEST_F(MaintRunTest, RunThatCannotSaveExitsOneAndTheNextRunRestores) {
  WriteGame(dir_, SmallGame());
  // player.dat's replacement cannot be staged, as on a full disk.
  const std::string blocker = scratch_.path() + "/.player.dat.tmp";
  std::filesystem::create_directory(blocker);
  EXPECT_EQ(Run({"/I"}), 1);
  EXPECT_TRUE(screen_.Has("Unable to open & save file \"Player.Dat\""));
  EXPECT_NE(Log().find("Unable to save the game"), std::string::npos);
  EXPECT_TRUE(dir_.Exists(kMainTok));
  EXPECT_TRUE(dir_.Exists(kMoveTok));
  std::filesystem::remove(blocker);
  EXPECT_EQ(Run({"/F", "/I"}), 0);
  EXPECT_TRUE(screen_.Has("Game backed up from last saved point - continuing..."));
  EXPECT_EQ(Year(), 3000);
  EXPECT_TRUE(NoTokens());
}

TEST_F(MaintRunTest, UnfinishedRepairStopsTheRunUntouched) {
  WriteGame(dir_, SmallGame());
  ASSERT_EQ(dir_.CreateExclusive(kRepairTok, {}), GameDir::CreateResult::kCreated);
  EXPECT_EQ(Run({"/I"}), 1);
  EXPECT_TRUE(screen_.Has("Run VAFix to finish it - maintenance aborting..."));
  EXPECT_NE(Log().find("A repair of the game files (VAFix) was stopped"), std::string::npos);
  EXPECT_TRUE(dir_.Exists(kRepairTok));
  EXPECT_FALSE(dir_.Exists("Player.Sav"));
  EXPECT_FALSE(dir_.Exists(kMainTok));
  EXPECT_EQ(Year(), 3000);
}

TEST_F(MaintRunTest, MissingHeaderOrSetupEndsTheRunUntouched) {
  for (const char* file : {kHeaderFile, kSetupFile}) {
    SCOPED_TRACE(file);
    for (const std::string& name : dir_.List()) dir_.Remove(name);
    WriteGame(dir_, SmallGame());
    dir_.Remove(file);
    EXPECT_EQ(Run({"/I"}), kMaintAborted);
    std::string shown = file == std::string(kHeaderFile) ? "Ascendra.Dat" : "Setup.Dat";
    std::string line = "Unable to open file \"" + shown + "\"";
    EXPECT_TRUE(screen_.Has(line));
    EXPECT_TRUE(screen_.Has("Aborting..."));
    EXPECT_EQ(Log(), "03-04-2026 9:05pm -> " + line + "\n03-04-2026 9:05pm -> Aborting...\n");
    EXPECT_TRUE(NoTokens());
    EXPECT_FALSE(dir_.Exists("Player.Sav"));
  }
}

TEST_F(MaintRunTest, BadParameterIsLoggedAndShowsHelp) {
  WriteGame(dir_, SmallGame());
  EXPECT_EQ(Run({"/I", "/Y=abc"}), kMaintBadSwitch);
  EXPECT_TRUE(screen_.Has("Ignoring maintenance schedule..."));
  EXPECT_TRUE(screen_.Has("Bad command line parameter: \"/Y=abc\""));
  EXPECT_TRUE(screen_.Has("Help with Vorathi Ascendra's maintenance syntax:"));
  EXPECT_EQ(Log(), "03-04-2026 9:05pm -> Bad command line parameter: \"/Y=abc\"\n");
  EXPECT_TRUE(NoTokens());
  EXPECT_FALSE(dir_.Exists("Player.Sav"));
}

TEST_F(MaintRunTest, HelpAndVersionAreNotErrors) {
  WriteGame(dir_, SmallGame());
  for (const char* arg : {"--help", "/?", "/HELP"}) {
    EXPECT_EQ(Run({arg}), 0) << arg;
    EXPECT_TRUE(screen_.Has("Help with Vorathi Ascendra's maintenance syntax:")) << arg;
  }
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_TRUE(screen_.Has("vamaint (Vorathi Ascendra) Ver 1.11"));
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(dir_.Exists("Player.Sav"));
}

// The lines the year's rules log reach Errors.Txt whole and in order, in one
// write however many there are.
TEST_F(MaintRunTest, AYearsLogLinesGoOutInOneWrite) {
  int ops_with[2] = {};
  for (int stray : {1, 2}) {
    SCOPED_TRACE(stray);
    ScratchDir scratch;
    GameDir dir(scratch.path());
    Game g = SmallGame();
    // Players' fleets guarding a starbase their owner does not have, one an
    // empire (two of an empire would be merged as guards of one base).
    for (int e = 1; e <= stray; ++e) {
      FleetRecord& f = g.Fleet(2 * e - 1);
      f.mission = 4;
      f.target_id = 9;
      f.speed = 1;
    }
    WriteGame(dir, g);
    int ops = 0;
    MaintContext ctx{clock_, rng_, dir, screen_, TokenTiming{}, [&ops]() { ++ops; }};
    ASSERT_EQ(RunMaintenance(ctx, {"/I"}), 0);
    std::vector<uint8_t> bytes;
    dir.ReadAll(kErrorLogFile, bytes);
    std::string expected;
    for (int i = 0; i < stray; ++i) expected += "03-04-2026 9:05pm -> Fleet assigned to an unknown starbase.\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    ops_with[stray == 1 ? 0 : 1] = ops;
  }
  EXPECT_EQ(ops_with[1], ops_with[0]);
}

// In a log the run says which game it played and how it ended, and leaves
// out the week lines; on a terminal the weeks are shown.
TEST_F(MaintRunTest, LogShowsStartAndSummaryButNoWeeks) {
  WriteGame(dir_, SmallGame());
  struct Case {
    bool log;
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {{true, {"/I", "/Y=2"}, 0}, {false, {"/I"}, 0}, {true, {"/I", "/S=1073741824"}, kMaintAborted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    screen_.log = c.log;
    const uint16_t year = Year();
    EXPECT_EQ(Run(c.args), c.code);
    bool weeks = false;
    for (const std::string& line : screen_.lines) weeks = weeks || line.rfind("Beginning the ", 0) == 0;
    EXPECT_EQ(weeks, !c.log);
    const std::string start = "Maintenance of the game in " + scratch_.path() + " on 2026-03-04 21:05, game year " +
                              std::to_string(year) + ".";
    const std::string summary = "Maintenance ended: 2 year(s) played, game year now " + std::to_string(year + 2) +
                                ", 0 report(s) filed, exit status 0.";
    if (c.code == 0) {
      EXPECT_EQ(screen_.Has(start), c.log);
      EXPECT_EQ(screen_.Has(summary), c.log && c.args.size() == 2);
    } else {
      // Stopped before it reached the game: no game lines at all.
      for (const std::string& line : screen_.lines) EXPECT_EQ(line.rfind("Maintenance ", 0), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace va
