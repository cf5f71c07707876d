/*
 * Checks the yearly shuffle, the week loop and whole game years on small hand-built games and one
 * large random one. The tests with units add them to a TestGame, call Ready, run the rules, then
 * read the outcome from the records, the work list and the delivered reports. Seeds are fixed, so
 * a run repeats itself, and the shuffle can be checked against a replay of its own draws.
 */
#include "rules/weekly_loop.h"

#include <gtest/gtest.h>

#include "rules/run_edges.h"
#include "gamedb/vocabulary.h"
#include "rules/test_game.h"
#include "rules/year.h"

namespace va {
namespace {

using test::TestGame;

// Progress is not overridden, so the week headings reach `lines` only because the base class
// passes them on to Line.
class RecordingConsole : public MaintConsole {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  void ClearWindow() override { lines.emplace_back("<clear>"); }
  std::vector<std::string> lines;
};

// A few entries, and enough that many keys come twice or more.
TEST(WeeklyLoopTest, ShuffleOrdersByKeyHighestFirstKeepingTies) {
  // With 40 entries a shared key is unlikely; 4000 draws from 65500 keys give about 4000 * 3999 /
  // 2 / 65500 = 122 equal pairs, so the tie rule is really exercised.
  for (int count : {40, 4000}) {
    SCOPED_TRACE(count);
    TestGame t(4, 9);
    for (int id = 1; id <= count; ++id) t.AddFleet(1 + id % 4, id, 1 + id % 9, 2, 0.0);
    t.Ready();
    ShuffleWorkList(t.ctx);
    // The same seed as the game's: the replay matches only while the shuffle draws once per entry,
    // in list order, and nothing draws before it.
    Rng replay(9);
    std::vector<std::pair<uint16_t, int>> expected;  // key, fleet record in the old order
    for (int k = 1; k <= count; ++k) expected.push_back({static_cast<uint16_t>(replay.Below(65500)), k});
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first > b.first; });
    ASSERT_EQ(t.game.work.size(), expected.size());
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(t.game.work[i].key, expected[i].first) << i;
      ASSERT_EQ(t.game.work[i].record, expected[i].second) << i;
      // The lookup from fleet record to work entry has to follow the new order too.
      ASSERT_EQ(t.FleetEntry(t.game.work[i].record), i) << i;
    }
  }
}

TEST(WeeklyLoopTest, ConsoleShowsEveryWeek) {
  TestGame t;
  RecordingConsole console;
  // A context of its own puts the recording console in place while sharing the rest of the game's
  // state.
  RulesContext ctx(t.game, t.rng, t.sink, t.seen, console, t.log);
  t.game.header.year = 3004;
  RunWeeks(ctx);
  // Four blank lines, a clear and a heading for each of 52 weeks, and the closing clear: 109. Week
  // w has its heading at 4 + 2 * (w - 1) + 1, so the 23rd is at 49.
  ASSERT_EQ(console.lines.size(), 4u + 52 * 2 + 1);
  EXPECT_EQ(console.lines[0], "");
  EXPECT_EQ(console.lines[4], "<clear>");
  EXPECT_EQ(console.lines[5], "Beginning the 1st week of year 3004");
  EXPECT_EQ(console.lines[7], "Beginning the 2nd week of year 3004");
  EXPECT_EQ(console.lines[4 + 2 * 22 + 1], "Beginning the 23rd week of year 3004");
  EXPECT_EQ(console.lines.back(), "<clear>");
}

// The ships on order reach the stardock through the economy, and the report is stamped 3000
// although the header ends at 3001, since the year number grows only after the weeks.
TEST(WeeklyLoopTest, YearRunsEconomyThenWeeksAndAdvancesTheYear) {
  TestGame t(4, 21);
  int home = t.AddPlanet(3, 3, 1, 100, 50);
  t.game.Planet(home).build[kDestroyer] = 6;
  t.game.Planet(home).stored_points = 100;
  int k = t.AddFleet(1, 1, 3, 3, 1.0);
  t.Fleet(k).mission = 1;
  t.Fleet(k).target_x = 4;
  t.Fleet(k).target_z = 1;
  t.Fleet(k).speed = 5;
  t.Ready();
  RunGameYear(t.ctx);
  EXPECT_EQ(t.game.header.year, 3001);
  EXPECT_EQ(t.game.Planet(home).stardock[kDestroyer], 6);
  EXPECT_EQ(t.Fleet(k).x, 4);
  EXPECT_EQ(t.Fleet(k).z, 1.0);
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  // 1 + 1 + 1 sectors at 5/52 a week: the 32nd week.
  EXPECT_NE(reports[0][0].find("Stardate: 32/3000"), std::string::npos) << reports[0][0];
}

TEST(WeeklyLoopTest, SeveralYearsCarryAFleetOnAndKeepTheStardate) {
  TestGame t(4, 3);
  t.AddPlanet(16, 3, 1);
  int k = t.AddFleet(1, 2, 2, 3, 0.0, 0);
  t.Fleet(k).etacs = 1;
  // Worked out from the ships aboard, so it has to follow the change to them.
  t.Fleet(k).max_speed = MaxSpeed(t.Fleet(k));
  t.Fleet(k).mission = 2;
  t.Fleet(k).target_x = 16;
  t.Fleet(k).target_z = 1;
  t.Fleet(k).speed = 3;
  t.Ready();
  for (int year = 0; year < 5; ++year) RunGameYear(t.ctx);
  // Five years from 3000 end at 3005, while the fifth year itself is played, and stamped, as 3004.
  EXPECT_EQ(t.game.header.year, 3005);
  EXPECT_EQ(t.Fleet(k).mission, 0);
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  // 14 sectors and the descent at 3 a year: 15/3 = 5 years less a hair, so
  // in the last week of the fifth year at the latest.
  EXPECT_NE(reports[0][0].find("/3004"), std::string::npos);
}

TEST(WeeklyLoopTest, ManyEmpiresAndThousandsOfFleetsRunAYearWithChainsIntact) {
  TestGame t(25, 2024);
  int size = t.game.MapSize();  // 45
  // A separate generator, so that the setup takes no draws from the game's own.
  Rng setup(99);
  for (int n = 0; n < 125; ++n) {
    int x = 1 + n % size, y = 1 + (n * 7) % size;
    // On a map of 45 both coordinates repeat after 45 steps, so later values of n find their
    // sector taken and 45 worlds result. Owner 0 leaves a world unowned.
    if (t.game.PlanetAt(x, y) == 0) t.AddPlanet(x, y, n % 26, 1 + static_cast<int>(setup.Below(150)), 10);
  }
  for (int e = 1; e <= 25; ++e) {
    for (int id = 1; id <= 160; ++id) {
      int x = 1 + static_cast<int>(setup.Below(size)), y = 1 + static_cast<int>(setup.Below(size));
      int k = t.AddFleet(e, id, x, y, setup.Below(2) ? 1.0 : 0.0, 1 + static_cast<int>(setup.Below(50)));
      FleetRecord& f = t.Fleet(k);
      f.scouts = static_cast<uint16_t>(setup.Below(3));
      f.etacs = static_cast<uint16_t>(setup.Below(2));
      f.max_speed = MaxSpeed(f);
      f.mission = static_cast<uint8_t>(setup.Below(14));
      f.target_x = static_cast<uint8_t>(1 + setup.Below(size));
      f.target_y = static_cast<uint8_t>(1 + setup.Below(size));
      f.target_z = static_cast<uint8_t>(setup.Below(3));  // 2 counts as 1
      // Fleet ids stop at 160, so some missions name a target that does not exist.
      f.target_id = static_cast<uint16_t>(1 + setup.Below(170));
      f.speed = f.max_speed;
    }
    for (int id = 1; id <= 6; ++id) {
      int b = t.AddBase(e, id, 1 + static_cast<int>(setup.Below(size)), 1 + static_cast<int>(setup.Below(size)), 0.0);
      t.Base(b).target_x = static_cast<uint8_t>(1 + setup.Below(size));
      t.Base(b).assignment = static_cast<uint8_t>(setup.Below(2));
      t.Base(b).in_transit = true;
    }
  }
  t.Ready();
  // The guard merge runs once before the first year and the clean-up once after the last, around
  // the years rather than inside them.
  MergeGuardFleetsAtStart(t.ctx);
  RunGameYear(t.ctx);
  RunGameYear(t.ctx);
  CleanUpAfterLastYear(t.ctx);
  EXPECT_TRUE(t.ChainsIntact());
  EXPECT_FALSE(t.sink.reports.empty());
  int alive = 0;
  for (const WorkEntry& w : t.game.work) {
    if (!w.alive) continue;
    ++alive;
    if (w.kind != WorkKind::kFleet) continue;
    const FleetRecord& f = t.game.FleetOf(w);
    EXPECT_LE(f.TotalShips(), kMaxFleetShips);
    EXPECT_GE(f.x, 1);
    EXPECT_LE(f.x, size);
    // The work entry holds its own copy of the position, which must still agree with the record
    // after two years of moves.
    EXPECT_EQ(w.x, f.x);
    EXPECT_EQ(w.in_system, InSystem(f.z));
  }
  // 4000 fleets and 150 starbases start out; the bound leaves room for losses and merges.
  EXPECT_GT(alive, 3000);
  for (const PlanetRecord& p : t.game.planets) EXPECT_LE(p.production, std::max<double>(p.potential, 1.0));
}

}  // namespace
}  // namespace va
