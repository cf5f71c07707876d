// vamaint run as the BBS event runs it, on games made by vautil and altered
// through the record layouts.
#include <gtest/gtest.h>

#include "gamedb/tokens.h"
#include "gamedb/vocabulary.h"
#include "tests/maint_e2e_fixture.h"

namespace va {
namespace {

using maint_e2e::Contains;
using maint_e2e::GameEditor;
using maint_e2e::MakeAlteredGame;
using maint_e2e::RunMaint;
using maint_e2e::Snapshot;
using test::ReadFileText;
using test::RunResult;
using test::TempDir;

// Matches the last four characters through LowerName, so Move.Tok, MAIN.TOK and fleets.tok all
// count as leftover tokens. A token the run fails to delete makes the caller's check fail whatever
// its name, with no list to keep up.
bool NoTokens(GameEditor& g) {
  for (const std::string& name : g.dir.List())
    if (name.size() > 4 && LowerName(name.substr(name.size() - 4)) == ".tok") return false;
  return true;
}

// The result of ReadAll is not looked at, so a caller expecting an empty string cannot tell a log
// that was never written from one that is empty.
std::string Log(const TempDir& dir) {
  GameDir d(dir.path());
  std::vector<uint8_t> bytes;
  d.ReadAll(kErrorLogFile, bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST(MaintEndToEnd, CheckFilesRunPacksAndRelinks) {
  TempDir dir;
  MakeAlteredGame(dir.path());
  GameEditor g(dir.path());
  // Both counts must be taken before the run. Packing shrinks the files, and the counts are used
  // again below to work out how large the backups have to be.
  int fleets_before = RecordFile<FleetRecord>(g.dir, kFleetFile).Count();
  int reports_before = RecordFile<ReportRecord>(g.dir, kReportFile).Count();

  // These two switches check and pack the files without playing a year, so the differences found
  // below come from the file work and not from the game's rules.
  RunResult r = RunMaint(dir.path(), {"/F", "/I"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(Log(dir), "");
  EXPECT_TRUE(NoTokens(g));
  EXPECT_FALSE(g.dir.Exists(kWorkFile));
  // Escape followed by a bracket starts a terminal control sequence; finding one here would mean
  // colour or cursor codes had reached a captured log.
  EXPECT_FALSE(Contains(r.out, "\x1b[")) << "plain lines when the output is not a terminal";
  EXPECT_TRUE(Contains(r.out, "Vorathi Ascendra, Ver 1.11 - Maintenance Program"));

  // The dead fleet is gone and every chain is consistent again.
  EXPECT_EQ(RecordFile<FleetRecord>(g.dir, kFleetFile).Count(), fleets_before - 1);
  // Read only after the run, because packing renumbers the records and the chain heads stored in
  // the empires change with them.
  std::vector<EmpireRecord> empires = g.Empires();
  RecordFile<FleetRecord> fleets(g.dir, kFleetFile);
  // Runs on across all four empires and is not reset. If empire 1 holds records 1 to 4, the first
  // fleet of empire 2 must be record 5. This checks the order of the file as well as the links.
  int next_record = 1;
  for (int e = 1; e <= 4; ++e) {
    // Empires are numbered from 1 but the vector starts at 0, hence e - 1 beside the plain e in
    // the same call.
    ChainWalk walk = CheckUnitChainStrict<FleetChain>(fleets, empires[e - 1], e);
    EXPECT_TRUE(walk.ok()) << "empire " << e << ": " << ChainStatusText(walk.status);
    for (int k : walk.records) EXPECT_EQ(k, next_record++) << "empires' fleets lie together in order";
  }
  // Equality means that no record lies outside the four chains. An orphan at the end of the file
  // would leave each chain intact and be noticed only here.
  EXPECT_EQ(next_record - 1, fleets.Count());

  // The deleted report and the report of the empire in civil disorder are
  // packed out; the players' reports remain in order.
  auto alice = g.Reports(1);
  // Must stop the test when it fails, since the next lines index both reports.
  ASSERT_EQ(alice.size(), 2u);
  EXPECT_EQ(alice[0][1], "First report.");
  EXPECT_EQ(alice[1][1], "Last report.");
  EXPECT_EQ(g.Reports(2).size(), 1u);
  // Zero in both links stands for an empty list. A head or tail left over from before packing
  // would now point at another empire's report.
  EXPECT_EQ(empires[2].first_report, 0);
  EXPECT_EQ(empires[2].last_report, 0);
  EXPECT_EQ(RecordFile<ReportRecord>(g.dir, kReportFile).Count(), 9);
  // Guards the fixture: if the game had started with nine records, the count above would hold
  // without any packing.
  EXPECT_LT(9, reports_before);
  ReportRecord head;
  ASSERT_TRUE(RecordFile<ReportRecord>(g.dir, kReportFile).Read(empires[0].first_report, head));
  // The records before the head may have been packed out, so its backward link has to be reset to
  // zero and not merely renumbered.
  EXPECT_EQ(head.prev_link, 0);
  // The backups hold the game as it was before packing.
  EXPECT_EQ(g.dir.Size("Fleets.Sav"), static_cast<int64_t>(fleets_before) * 54);
  // A report record takes 84 bytes and a fleet record 54, so these sizes show that the backup
  // holds the old number of whole records, deleted ones included.
  EXPECT_EQ(g.dir.Size("Results.Sav"), static_cast<int64_t>(reports_before) * 84);
  EXPECT_EQ(g.Year(), 3000);

  // A second run finds nothing to change.
  std::string once = Snapshot(dir.path());
  ASSERT_EQ(RunMaint(dir.path(), {"/F", "/I"}).exit_code, 0);
  EXPECT_EQ(maint_e2e::SnapshotDifference(Snapshot(dir.path()), once), "");
}

TEST(MaintEndToEnd, BrokenChainRestoresFromBackupAndTellsEveryPlayer) {
  TempDir dir;
  MakeAlteredGame(dir.path());
  // This run writes the backups that the second run restores from. The snapshot is taken after it,
  // because the restored game is packed again and should end in the same state.
  ASSERT_EQ(RunMaint(dir.path(), {"/F", "/I"}).exit_code, 0);
  std::string saved = Snapshot(dir.path());
  GameEditor g(dir.path());
  // A planet renamed after the backups, and a fleet chain head owned by
  // another empire.
  PlanetRecord p = g.Planet(1);
  // A new name breaks no chain. It is here so that the comparison with the saved snapshot proves
  // the planets came back too, and not only the fleets that made the check fail.
  p.name = "Changed";
  g.SetPlanet(1, p);
  EmpireRecord e3 = g.Empires()[2];
  FleetRecord head = g.Fleet(e3.first_fleet);
  // The record stays linked from empire 3 but now names empire 1 as its owner. The links
  // themselves are whole, so only a check that compares owners can find this.
  head.owner = 1;
  g.SetFleet(e3.first_fleet, head);

  RunResult r = RunMaint(dir.path(), {"/F", "/I"});
  // A successful restore counts as a normal run, so the exit code stays 0 and the event that
  // started it sees no failure.
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(Contains(r.out, "Game file(s) failed integrity check or are missing!"));
  EXPECT_TRUE(Contains(r.out, "Game backed up from last saved point - continuing..."));
  EXPECT_TRUE(Contains(r.out, "Restoring fleet database..."));
  std::string log = Log(dir);
  EXPECT_TRUE(Contains(log, " -> Game file(s) missing or failed integrity check!\n"));
  EXPECT_TRUE(Contains(log, " -> Attempting to restore game from last saved point...\n"));
  EXPECT_TRUE(NoTokens(g));
  EXPECT_EQ(maint_e2e::SnapshotDifference(Snapshot(dir.path()), saved), "");
  // Only empires 1 and 2 have players in this game.
  for (int e : {1, 2}) {
    auto reports = g.Reports(e);
    ASSERT_FALSE(reports.empty());
    const auto& notice = reports.back();
    EXPECT_EQ(notice.front(), "From Vorathi Ascendra Maintenance Program:") << e;
    EXPECT_EQ(notice.back(), "<end of transmission>") << e;
    std::string text;
    // Skips the sender line and the end mark. Lines are joined with nothing between them, so where
    // the text was wrapped at a space, that space must still be stored on one of the two lines; a
    // lost one would run two words together and fail the comparison.
    for (size_t i = 1; i + 1 < notice.size(); ++i) {
      EXPECT_LE(notice[i].size(), 72u);
      text += notice[i];
    }
    EXPECT_EQ(text,
              "To all players  -  File corruption of one or more primary data bases has been detected. "
              "The game has been automatically restored from its last saved point.");
  }
  EXPECT_EQ(g.Empires()[2].first_report, 0) << "empires without a player get no notice";
}

TEST(MaintEndToEnd, LeftoverMoveTokRestoresTheGame) {
  TempDir dir;
  MakeAlteredGame(dir.path());
  ASSERT_EQ(RunMaint(dir.path(), {"/F", "/I"}).exit_code, 0);
  std::string saved = Snapshot(dir.path());
  GameEditor g(dir.path());
  // A run that died during its years: half the game written, the markers left.
  PlanetRecord p = g.Planet(2);
  p.name = "Half written";
  g.SetPlanet(2, p);
  // Added after the snapshot, so it belongs to the dead run. If it survived the restore, it could
  // still be seen in the player's list.
  g.AddReport(1, {"A report of the year that died."});
  // Exclusive creation succeeds only when the file is absent, so kCreated also confirms that the
  // first run removed its own tokens.
  ASSERT_EQ(g.dir.CreateExclusive(kMainTok, {}), GameDir::CreateResult::kCreated);
  ASSERT_EQ(g.dir.CreateExclusive(kMoveTok, {}), GameDir::CreateResult::kCreated);
  ASSERT_EQ(g.dir.CreateExclusive(kFleetsTok, {}), GameDir::CreateResult::kCreated);

  RunResult r = RunMaint(dir.path(), {"/F", "/I"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(Contains(r.out, "Error - Previous maintenance halted prematurely!"));
  EXPECT_TRUE(Contains(r.out, "Error - Previous maintenance halted during movement phase"));
  EXPECT_TRUE(Contains(r.out, "Attempting to restore game from backup..."));
  // Nobody is left to release Fleets.Tok. The run has to stop waiting for it and carry on, and the
  // token must be gone afterwards.
  EXPECT_TRUE(Contains(r.out, "Timeout error for tokenfile Fleets.Tok"));
  EXPECT_TRUE(NoTokens(g));
  EXPECT_EQ(maint_e2e::SnapshotDifference(Snapshot(dir.path()), saved), "");
  EXPECT_EQ(g.Reports(1).back().front(), "From Vorathi Ascendra Maintenance Program:");
  EXPECT_EQ(g.Reports(2).back().front(), "From Vorathi Ascendra Maintenance Program:");
  // The next run has nothing to restore.
  RunResult again = RunMaint(dir.path(), {"/F", "/I"});
  // Shows that the restore cleared its own cause. A marker left behind would send each later run
  // back to the same backup and the game would never advance.
  EXPECT_FALSE(Contains(again.out, "Game backed up from last saved point"));
}

// The switches as a sysop types them: what the console shows, whether the
// game is worked on, and the year afterwards.
TEST(MaintEndToEnd, SwitchesTable) {
  struct Case {
    std::vector<std::string> args;
    // Seven digits, one for each weekday, where 1 means that maintenance is scheduled on that day.
    const char* days;
    std::string shows;
    bool works;  // the run takes the tokens and backs the game up
    int years_added;
    // Defaults to 0, so only rows that refuse to run give it: 2 for a bad switch, 1 for too little
    // disk space.
    int code = 0;
  };
  const std::string help = "Help with Vorathi Ascendra's maintenance syntax:";
  // The text in shows must reach the end of its output line, because a newline is added before the
  // search. The rows also fix how switches combine: /I runs on a day that is not scheduled, and /C
  // alone plays no year while /C with /Y=1 plays one.
  const Case cases[] = {
      {{"/?"}, "1111111", help, false, 0},
      {{"/HELP"}, "1111111", "      /HELP ->  same as \"/?\"", false, 0},
      {{"/help"}, "1111111", help, false, 0},
      {{"/S=0"}, "1111111", "Bad command line parameter: \"/S=0\"", false, 0, 2},
      {{"/Y=0"}, "1111111", "Bad command line parameter: \"/Y=0\"", false, 0, 2},
      {{"/Y=abc"}, "1111111", "Bad command line parameter: \"/Y=abc\"", false, 0, 2},
      {{"/Bx"}, "1111111", "Bad command line parameter: \"/Bx\"", false, 0, 2},
      {{"/HELPME"}, "1111111", "Bad command line parameter: \"/HELPME\"", false, 0, 2},
      {{"-F"}, "1111111", "Bad command line parameter: \"-F\"", false, 0, 2},
      {{"/F"}, "0000000", "Today is Wednesday - maintenance is not scheduled to run.", false, 0},
      {{"/F", "/I"}, "0000000", "Checking files only - orders will not be processed...", true, 0},
      {{"/S=999999999", "/I"}, "1111111", "Minimum disk space is 999999999 Kbytes.", false, 0, 1},
      {{"/B", "/F"}, "1111111", "Supressing autobackup feature...", true, 0},
      // Output to a pipe is a log: where and when, no week lines, a summary.
      {{}, "1111111", "Maintenance of the game in . on 2026-03-04 21:05, game year 3000.", true, 1},
      {{"/Y=2", "/I"}, "1111111", "Repeating maintenance for 2 year(s)...", true, 2},
      {{"/C"}, "1111111", "Checking files only - orders will not be processed...", true, 0},
      {{"/C", "/Y=1"}, "1111111", "Repeating maintenance for 1 year(s)...", true, 1},
  };
  for (const Case& c : cases) {
    // Labels a failure with at most two switches; a row with three would need this line extended.
    std::string where = c.args.empty() ? "(no switches)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    // Each row gets its own game, so years played or backups made by one row cannot affect the
    // next.
    TempDir dir;
    ASSERT_EQ(maint_e2e::NewGame(dir.path(), c.days).exit_code, 0);
    GameEditor g(dir.path());
    g.MakePlayer(1, "ALICE", "Alician Reach");
    RunResult r = RunMaint(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, c.code) << where;
    EXPECT_TRUE(Contains(r.out, c.shows + "\n")) << where << "\n" << r.out;
    EXPECT_FALSE(Contains(r.out, "Beginning the ")) << where;
    if (c.works) {
      // For /Y=2 the line must read 2 year(s) played, game year now 3002; a run that only checks
      // files reports 0 and 3000.
      EXPECT_TRUE(Contains(r.out, "Maintenance ended: " + std::to_string(c.years_added) +
                                      " year(s) played, game year now " + std::to_string(3000 + c.years_added)))
          << where << "\n" << r.out;
    }
    // Only the first switch is compared, so a row that turns the backup off has to put /B first.
    bool backed_up = c.works && (c.args.empty() || c.args[0] != "/B");
    EXPECT_EQ(g.dir.Exists("Player.Sav"), backed_up) << where;
    EXPECT_EQ(g.Year(), 3000 + c.years_added) << where;
    EXPECT_TRUE(NoTokens(g)) << where;
    bool bad = Contains(c.shows, "Bad command line");
    if (bad) {
      EXPECT_TRUE(Contains(r.out, help)) << where;
    }
    // Works in both directions: bad switches and lack of disk space must be logged, while help,
    // the schedule notice and ordinary progress lines must stay out of the log.
    EXPECT_EQ(Contains(Log(dir), c.shows), bad || Contains(c.shows, "Minimum disk")) << where;
    if (!c.args.empty() && c.args[0] == "/C") {
      // /C turns every empire still unowned into a rogue, also with no years.
      for (const EmpireRecord& e : g.Empires()) EXPECT_NE(e.ownership, kUnowned) << where;
    }
  }
}

// Decodes the header, changes one field and encodes it again, so the count is the only damage. It
// returns nothing because the ASSERT macros need a void function; a failure leaves this helper but
// not the test that called it.
void SetHeaderEmpireCount(GameEditor& g, uint8_t n) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(g.dir.ReadAll(kHeaderFile, bytes));
  GameHeader h = GameHeader::Decode(bytes);
  h.empire_count = n;
  auto e = h.Encode();
  ASSERT_TRUE(g.dir.ReplaceAll(kHeaderFile, std::vector<uint8_t>(e.begin(), e.end())));
}

// Files damaged on disk as a failing drive or a careless edit leaves them:
// the run must neither overflow on them nor write them back as they are.
TEST(MaintEndToEnd, MutatedFilesTable) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*damage)(GameEditor&);
    bool restored;  // the check fails and the backups come back
  };
  const Case cases[] = {
      {"a rogue's stardock near 2^31",
       [](GameEditor& g) {
         // Four empires with five planets each make 20 records.
         for (int n = 1; n <= 20; ++n) {
           PlanetRecord p = g.Planet(n);
           if (p.owner != 2) continue;
           // The largest signed 32-bit value: adding even one ship, or summing two of these
           // fields, overflows an int.
           p.stardock[kBattleship] = p.stardock[kCruiser] = p.stardock[kDestroyer] = 2147483647;
           p.stardock[kStarbase] = 2147483600;
           g.SetPlanet(n, p);
         }
       },
       false},
      {"header count 0", [](GameEditor& g) { SetHeaderEmpireCount(g, 0); }, true},
      {"header count 1", [](GameEditor& g) { SetHeaderEmpireCount(g, 1); }, true},
      {"header count 9", [](GameEditor& g) { SetHeaderEmpireCount(g, 9); }, true},
      {"header count 16", [](GameEditor& g) { SetHeaderEmpireCount(g, 16); }, true},
      {"header count 36", [](GameEditor& g) { SetHeaderEmpireCount(g, 36); }, true},
      {"header count 254", [](GameEditor& g) { SetHeaderEmpireCount(g, 254); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(maint_e2e::NewGame(dir.path()).exit_code, 0);
    GameEditor g(dir.path());
    g.MakePlayer(1, "ALICE", "Alician Reach");
    // Also makes the backups from the undamaged game, so the damage has to come after it. No year
    // is played here, which is why the year below is 3001 and not 3002.
    ASSERT_EQ(RunMaint(dir.path(), {"/C", "/I"}).exit_code, 0);  // empires 2..4 become rogues
    c.damage(g);
    RunResult r = RunMaint(dir.path(), {"/I"});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // Compares for equality, so a needless restore fails too: the huge stardock must be worked
    // through as valid data.
    EXPECT_EQ(Contains(r.out, "Game backed up from last saved point - continuing..."), c.restored) << r.out;
    EXPECT_FALSE(Contains(r.out, "aborting")) << r.out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(g.dir.ReadAll(kHeaderFile, bytes));
    EXPECT_EQ(GameHeader::Decode(bytes).empire_count, 4);
    EXPECT_EQ(g.Year(), 3001);
    std::vector<EmpireRecord> empires = g.Empires();
    ASSERT_EQ(empires.size(), 4u);
    RecordFile<FleetRecord> fleets(g.dir, kFleetFile);
    // Fleets and starbases share one limit, so both chains are added up before it is checked.
    int units = 0;
    ChainWalk walk = WalkUnitChain<FleetChain>(fleets, empires[1], 2);
    ASSERT_TRUE(walk.ok());
    for (int k : walk.records) {
      FleetRecord f;
      ASSERT_TRUE(fleets.Read(k, f));
      EXPECT_LE(f.TotalShips(), kMaxFleetShips);
      ++units;
    }
    RecordFile<StarbaseRecord> bases(g.dir, kStarbaseFile);
    ChainWalk base_walk = WalkUnitChain<StarbaseChain>(bases, empires[1], 2);
    ASSERT_TRUE(base_walk.ok());
    units += static_cast<int>(base_walk.records.size());
    EXPECT_LE(units, kMaxUnitsPerEmpire);
    // Without a lower bound, a rogue that built nothing would pass the limits above. The restored
    // rows never had a large stardock, so they are left out.
    if (!c.restored) {
      EXPECT_GT(units, 100) << "the rogue commissioned its stardock";
    }
    EXPECT_TRUE(NoTokens(g));
  }
}

TEST(MaintEndToEnd, RankingsFileInItsColumns) {
  TempDir dir;
  MakeAlteredGame(dir.path());
  RunResult r = RunMaint(dir.path(), {"/F", "/I", "/R"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(Contains(r.out, "Creating player-ranking file: \"Rankings.Txt\"..."));
  std::string text = ReadFileText(dir.File("rankings.txt"));
  GameEditor g(dir.path());
  std::vector<EmpireRecord> empires = g.Empires();
  // The widths 24, 7, 18 and 23 put the columns at offsets 0, 24, 31, 49 and 72, under the titles
  // in the header line.
  auto row = [&](int e) {
    std::string line = PadRight(empires[e - 1].empire_name, 24) + PadRight(std::to_string(e), 7) +
                       PadRight(std::to_string(empires[e - 1].planet_count), 18) +
                       PadRight(std::to_string(empires[e - 1].total_production), 23) + "Alive\n";
    return line;
  };
  const std::string rule(79, '-');
  const std::string header = "Empire Name             ID     Planets Owned     Current Production     Status\n";
  // Rows 1 and 2 are followed directly by the rule, so the two empires without players must not be
  // listed. The clock time 21:05 appears here in twelve-hour form.
  std::string expected_head = "Vorathi Ascendra: Player Rankings\n\nCreation Date: 03-04-2026, 09:05 PM\n\n"
                              "Stardate: 3000 A.D.\n\n\nby ID:\n" + rule + "\n" + header + rule + "\n" + row(1) +
                              row(2) + rule + "\n";
  EXPECT_EQ(text.substr(0, expected_head.size()), expected_head);
  EXPECT_TRUE(Contains(text, "\n\nby Current Production:\n"));
  EXPECT_TRUE(Contains(text, "\n\nby Number of Planets:\n"));
  // The expected rows are built from the records the run wrote, so zeros in both places would
  // agree. These two checks tie the numbers to real values.
  EXPECT_EQ(empires[0].planet_count, 1);
  EXPECT_GT(empires[0].total_production, 0);
}

}  // namespace
}  // namespace va
