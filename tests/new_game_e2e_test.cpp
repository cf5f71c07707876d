// vautil --new-game and vadump run as a sysop would, in temporary game
// directories.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "gamedb/file_names.h"
#include "gamedb/fleet_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "platform/game_dir.h"
#include "tests/support/run_program.h"

namespace va {
namespace {

using test::Program;
using test::ReadFileBytes;
using test::ReadFileText;
using test::Run;
using test::RunOptions;
using test::RunResult;
using test::TempDir;

// The byte comparison covers just the names listed here, so a new game file has to be added to be
// checked.
const char* const kCreatedFiles[] = {"ascendra.dat", "setup.dat", "player.dat",   "planets.dat", "fleets.dat",
                                     "bases.dat",    "ipbm.dat",  "messages.dat", "results.dat", "galaxy.map"};

// Fixes the seed and the clock through the environment, since either could otherwise change the
// bytes written. The working directory selects the game, and extra switches go after the empire
// count.
RunResult NewGame(const TempDir& dir, int empires, const std::string& seed, std::vector<std::string> extra = {}) {
  RunOptions options;
  options.cwd = dir.path();
  options.env = {{"VA_SEED", seed}, {"VA_NOW", "2026-03-01T04:00"}};
  std::vector<std::string> args = {"--new-game", std::to_string(empires)};
  args.insert(args.end(), extra.begin(), extra.end());
  return Run(Program("vautil"), args, options);
}

RunResult Vadump(const std::vector<std::string>& args) { return Run(Program("vadump"), args, RunOptions{}); }

TEST(NewGameEndToEnd, TheSameSeedGivesByteIdenticalFiles) {
  for (int empires : {4, 25}) {
    SCOPED_TRACE(empires);
    TempDir a, b, c;
    ASSERT_EQ(NewGame(a, empires, "20260301").exit_code, 0);
    ASSERT_EQ(NewGame(b, empires, "20260301").exit_code, 0);
    ASSERT_EQ(NewGame(c, empires, "20260302").exit_code, 0);
    for (const char* name : kCreatedFiles) {
      EXPECT_EQ(ReadFileBytes(a.File(name)), ReadFileBytes(b.File(name))) << name;
    }
    // Without this, a generator that ignored the seed would pass the comparison above.
    EXPECT_NE(ReadFileBytes(a.File("planets.dat")), ReadFileBytes(c.File("planets.dat")));
  }
}

// The sectors marked on galaxy.map, read back from its pages.
struct MapRead {
  // Counts form feeds, so text that lacks its final one comes up a page short.
  int pages = 0;
  std::set<std::pair<int, int>> stars;
  // Empty when the layout was read without trouble; a later problem overwrites an earlier one.
  std::string problem;
};

// Takes the column numbers from the last line of each page and the row number from the start of
// each row. Both use cells of four characters from offset 3. With a footer whose first cell is 7,
// the row "12| *  " marks sector 7, 12.
MapRead ReadGalaxyMap(const std::string& text) {
  MapRead map;
  size_t start = 0;
  for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1) {
    ++map.pages;
    std::vector<std::string> lines;
    std::istringstream in(text.substr(start, ff - start));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Also protects the footer access below, which is undefined on an empty page.
    if (lines.size() < 4) {
      map.problem = "short page";
      return map;
    }
    std::vector<int> columns;
    const std::string& footer = lines.back();
    // Reads whole cells only, so trailing characters that do not fill one are ignored.
    for (size_t at = 3; at + 4 <= footer.size(); at += 4) columns.push_back(std::stoi(footer.substr(at, 4)));
    // Rows sit on every second line from index 1, and the bound keeps the footer from being read
    // as a row.
    for (size_t i = 1; i + 1 < lines.size(); i += 2) {
      const std::string& row = lines[i];
      // The number must begin in the first character; a leading space would leave nothing to
      // convert and std::stoi would throw.
      int y = std::stoi(row.substr(0, row.find_first_of(" |")));
      for (size_t col = 0; col < columns.size(); ++col) {
        // A row cut short gives a partial cell, reported as odd below, or makes substr throw if it
        // ends before the cell starts. Either way the test fails.
        std::string cell = row.substr(3 + 4 * col, 4);
        if (cell == " *  ")
          map.stars.insert({columns[col], y});
        else if (cell != "    ")
          map.problem = "odd cell \"" + cell + "\" in row " + std::to_string(y);
      }
    }
  }
  // After the loop start lies just past the last form feed, so anything beyond it belongs to no
  // page.
  if (start != text.size()) map.problem = "text after the last form feed";
  return map;
}

TEST(NewGameEndToEnd, GalaxyMapShowsExactlyThePlanetsOfPlanetsDat) {
  struct Case {
    int empires;
    int pages;
  };
  for (Case c : {Case{4, 1}, Case{9, 2}, Case{16, 4}, Case{25, 6}}) {
    SCOPED_TRACE(c.empires);
    TempDir dir;
    RunResult r = NewGame(dir, c.empires, "7");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    MapRead map = ReadGalaxyMap(ReadFileText(dir.File("galaxy.map")));
    EXPECT_EQ(map.problem, "");
    EXPECT_EQ(map.pages, c.pages);

    GameDir game(dir.path());
    std::vector<PlanetRecord> planets;
    ASSERT_TRUE(RecordFile<PlanetRecord>(game, kPlanetFile).ReadAll(planets));
    // The sets compared below merge planets that share a sector, so the number of planets has to
    // be checked separately.
    ASSERT_EQ(planets.size(), size_t(5 * c.empires));
    std::set<std::pair<int, int>> sectors;
    for (const PlanetRecord& p : planets) sectors.insert({p.x, p.y});
    EXPECT_EQ(map.stars, sectors);
  }
}

TEST(NewGameEndToEnd, VadumpListsEveryFileOfANewGameAndFlagsABrokenChain) {
  TempDir dir;
  ASSERT_EQ(NewGame(dir, 4, "99").exit_code, 0);
  RunResult dump = Vadump({dir.path()});
  ASSERT_EQ(dump.exit_code, 0);
  // The counts follow from four empires: five planets and four fleets each. Empire 3 therefore
  // owns fleets 9 to 12, after the eight of empires 1 and 2.
  for (const char* expected :
       {"=== ascendra.dat: 1 record of 10 bytes ===", "=== setup.dat: 1 record of 522 bytes ===",
        "=== player.dat: 4 records of 110 bytes ===", "=== planets.dat: 20 records of 97 bytes ===",
        "=== fleets.dat: 16 records of 54 bytes ===", "=== bases.dat: 0 records of 35 bytes ===",
        "=== ipbm.dat: 0 records of 32 bytes ===", "=== messages.dat: 0 records of 85 bytes ===",
        "=== results.dat: 0 records of 84 bytes ===", "--- planets.dat record 20 ---", "--- fleets.dat record 16 ---",
        "year: 3000\n", "signature: \"VA111\"\n", "empire 3: 9 10 11 12\n", "Broken chains: 0\n"})
    EXPECT_NE(dump.out.find(expected), std::string::npos) << "missing: " << expected;
  EXPECT_EQ(dump.out.find("BROKEN CHAIN"), std::string::npos);

  GameDir game(dir.path());
  RecordFile<FleetRecord> fleets(game, kFleetFile);
  FleetRecord f;
  // Record 6 is the second of empire 2's fleets, 5 to 8, so the dump must name that empire. The
  // file has 16 records, which puts link 40 out of range.
  ASSERT_TRUE(fleets.Read(6, f));
  f.next = 40;  // past the end of the file
  ASSERT_TRUE(fleets.Write(6, f));
  RunResult broken = Vadump({dir.path(), "FLEETS.DAT"});
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_NE(broken.out.find("BROKEN CHAIN: fleets.dat empire 2: "), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("Broken chains: 1\n"), std::string::npos);
  EXPECT_EQ(broken.out.find("=== planets.dat"), std::string::npos) << "only the named file";
}

TEST(NewGameEndToEnd, ASecondGameNeedsForceAndLeavesNoBackupsBehind) {
  TempDir dir;
  ASSERT_EQ(NewGame(dir, 4, "1").exit_code, 0);
  test::WriteFileText(dir.File("Player.Sav"), "old backup");
  test::WriteFileText(dir.File("Ascendra.Sav"), "old header backup");
  test::WriteFileText(dir.File("Main.Tem"), "old work file");
  test::WriteFileText(dir.File("Errors.Txt"), "old log\n");

  // Nine empires instead of four, so a refused command that wrote anyway would leave a different
  // game.
  RunResult refused = NewGame(dir, 9, "2");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.out.find("already exists"), std::string::npos) << refused.out;

  // A token means that some program may be using the game, and the refusal has to name it.
  test::WriteFileText(dir.File("Move.Tok"), "");
  RunResult tokens = NewGame(dir, 9, "2", {"--days", "1000001"});
  EXPECT_EQ(tokens.exit_code, 1);
  EXPECT_NE(tokens.out.find("Move.Tok"), std::string::npos) << tokens.out;

  RunResult forced = NewGame(dir, 9, "2", {"--days", "1000001", "--force"});
  ASSERT_EQ(forced.exit_code, 0) << forced.out;
  GameDir game(dir.path());
  // Maintenance restores from the .Sav files when its check fails, so backups of the old game left
  // here could later replace the new one.
  for (const char* gone : {"Player.Sav", "Ascendra.Sav", "Main.Tem", "Move.Tok", "Errors.Txt"})
    EXPECT_FALSE(game.Exists(gone)) << gone;
  RunResult header = Vadump({dir.path(), "ascendra.dat"});
  // The first digit of --days fills slot 1 and the last slot 7, so 1000001 sets only the two ends.
  EXPECT_NE(header.out.find("empire_count: 9\nmaintenance_days[1..7]: 1 0 0 0 0 0 1\n"), std::string::npos)
      << header.out;
}

TEST(NewGameEndToEnd, WithoutATerminalTheScreensPointToTheCommandLine) {
  TempDir dir;
  RunOptions options;
  options.cwd = dir.path();
  RunResult r = test::Run(Program("vautil"), {}, options);
  EXPECT_EQ(r.exit_code, 1);  // refused, as scripts see it
  EXPECT_NE(r.out.find("needs a terminal"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("vautil --new-game N"), std::string::npos) << r.out;
  // The refusal must come before anything is written, or a script would leave a half-made game
  // behind.
  EXPECT_FALSE(GameDir(dir.path()).Exists("setup.dat"));
}

}  // namespace
}  // namespace va
