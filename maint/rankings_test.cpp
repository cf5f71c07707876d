/*
 * Checks the player rankings, both as composed text and as a written file. The text tests build a
 * small game in memory, split the result into lines and compare them with a layout spelled out by
 * hand, so a shift of one space fails. The last test runs the writer in a scratch directory, once
 * normally and once with the file's name taken, and looks at the screen lines, the error log and
 * the file size.
 */
#include "maint/rankings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "maint/maint_test_game.h"

namespace va {
namespace {

// A final newline adds no empty last element, so a text that ends with or without one gives the
// same lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts are narrowed to the record's field widths: planets above 255, or production and fleet
// numbers above 65535, would wrap silently.
EmpireRecord Empire(uint8_t ownership, const char* name, int planets, int production, int first_fleet) {
  EmpireRecord e;
  e.ownership = ownership;
  e.empire_name = name;
  e.planet_count = static_cast<uint8_t>(planets);
  e.total_production = static_cast<uint16_t>(production);
  e.first_fleet = static_cast<uint16_t>(first_fleet);
  return e;
}

TEST(RankingsTest, ThreeTablesInTheirColumns) {
  GameState game;
  game.header.year = 3004;
  // The position in this list, from 1, is the ID expected in the tables: the rogue empire uses up
  // 2, so Beta shows as 3.
  game.empires = {
      Empire(kPlayer, "Alpha", 2, 80, 1),
      Empire(kRogue, "Rogues", 9, 900, 1),
      Empire(kPlayer, "Beta", 5, 120, 0),
      Empire(kPlayer, "Gamma", 2, 80, 0),   // ties with Alpha on both counts
      Empire(kPlayer, "Ghost", 0, 0, 3),    // fleets only: alive
      Empire(kPlayer, "Gone", 0, 0, 0),     // nothing left
  };
  LocalTime now;
  now.year = 2026;
  now.month = 3;
  now.day = 7;
  now.hour = 14;
  now.minute = 5;
  std::vector<std::string> lines = Lines(RankingsText(game, now));
  const std::string rule(79, '-');
  const std::string header = "Empire Name             ID     Planets Owned     Current Production     Status";
  // The padded columns take 24 + 7 + 18 + 23 = 72 characters, which puts the status under its
  // heading. resize also cuts, so an overlong value would lose its end.
  auto row = [](const char* name, const char* id, const char* planets, const char* production, const char* status) {
    std::string r = name;
    r.resize(24, ' ');
    std::string i = id;
    i.resize(7, ' ');
    std::string p = planets;
    p.resize(18, ' ');
    std::string c = production;
    c.resize(23, ' ');
    return r + i + p + c + status;
  };
  // Equal counts stay in ID order: Alpha (1) before Gamma (4), Ghost before Gone. The rogues' 900
  // production would lead the second table if they were not left out.
  std::vector<std::string> expected = {
      "Vorathi Ascendra: Player Rankings", "", "Creation Date: 03-07-2026, 02:05 PM", "", "Stardate: 3004 A.D.",
      "", "", "by ID:", rule, header, rule,
      row("Alpha", "1", "2", "80", "Alive"), row("Beta", "3", "5", "120", "Alive"),
      row("Gamma", "4", "2", "80", "Alive"), row("Ghost", "5", "0", "0", "Alive"), row("Gone", "6", "0", "0", "*Dead*"),
      rule, "", "", "by Current Production:", rule, header, rule,
      row("Beta", "3", "5", "120", "Alive"), row("Alpha", "1", "2", "80", "Alive"),
      row("Gamma", "4", "2", "80", "Alive"), row("Ghost", "5", "0", "0", "Alive"), row("Gone", "6", "0", "0", "*Dead*"),
      rule, "", "", "by Number of Planets:", rule, header, rule,
      row("Beta", "3", "5", "120", "Alive"), row("Alpha", "1", "2", "80", "Alive"),
      row("Gamma", "4", "2", "80", "Alive"), row("Ghost", "5", "0", "0", "Alive"), row("Gone", "6", "0", "0", "*Dead*"),
      rule,
  };
  EXPECT_EQ(lines, expected);
}

TEST(RankingsTest, NoPlayersGivesEmptyTables) {
  GameState game;
  game.empires = {Empire(kUnowned, "In Civil Disorder", 1, 10, 1)};
  std::vector<std::string> lines = Lines(RankingsText(game, LocalTime{}));
  // Five heading lines, then seven per table without rows: two blanks, the title, rule, header,
  // rule and closing rule, 26 in all.
  EXPECT_EQ(lines.size(), 5u + 3 * 7);
}

// A file that cannot be created is reported, and only that is shown.
TEST(RankingsTest, UncreatableFileIsReportedAndTheRunGoesOn) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    testing_game::ScratchDir scratch;
    GameDir dir(scratch.path());
    // A directory under that name makes the creation fail.
    if (blocked) std::filesystem::create_directory(scratch.path() + "/rankings.txt");
    // 21:05 here is the 9:05pm expected in the log line.
    FakeClock clock(LocalTime{2026, 3, 4, 21, 5, 0, 3});
    Rng rng(1);
    RecordingMaintScreen screen;
    MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, {}};
    MaintOutput out(ctx);
    GameState game;
    game.empires = {Empire(kPlayer, "Alpha", 1, 10, 1)};
    WriteRankings(ctx, out, game);
    std::vector<uint8_t> log;
    dir.ReadAll(kErrorLogFile, log);
    if (blocked) {
      EXPECT_EQ(screen.lines, std::vector<std::string>{"Unable to create file: Rankings.Txt"});
      EXPECT_EQ(std::string(log.begin(), log.end()), "03-04-2026 9:05pm -> Unable to create file: Rankings.Txt\n");
    } else {
      EXPECT_EQ(screen.lines, std::vector<std::string>{"Creating player-ranking file: \"Rankings.Txt\"..."});
      EXPECT_TRUE(log.empty());
      EXPECT_GT(dir.Size(kRankingsFile), 0);
    }
  }
}

}  // namespace
}  // namespace va
