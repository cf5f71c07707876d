// A game made by vautil, altered through the record layouts, then run
// through years by the real vamaint: a move order arrives and reports, a
// colony fleet founds a colony, and a build order and taxes give the
// figures of the economy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/text_records.h"
#include "platform/game_dir.h"
#include "tests/maint_e2e_fixture.h"
#include "tests/support/run_program.h"

namespace va {
namespace {

using test::Program;
using test::RunOptions;
using test::TempDir;

struct Game {
  GameHeader header;
  std::vector<EmpireRecord> empires;
  std::vector<PlanetRecord> planets;
  std::vector<FleetRecord> fleets;
};

Game Load(GameDir& dir) {
  Game g;
  RecordFile<GameHeader>(dir, kHeaderFile).Read(1, g.header);
  RecordFile<EmpireRecord>(dir, kEmpireFile).ReadAll(g.empires);
  RecordFile<PlanetRecord>(dir, kPlanetFile).ReadAll(g.planets);
  RecordFile<FleetRecord>(dir, kFleetFile).ReadAll(g.fleets);
  return g;
}

// The empire's fleets by fleet_id, along its chain.
const FleetRecord* FleetOf(const Game& g, int empire, int id) {
  VectorStore<FleetRecord> store(const_cast<std::vector<FleetRecord>&>(g.fleets));
  for (int k : WalkUnitChain<FleetChain>(store, g.empires[empire - 1], empire).records)
    if (g.fleets[k - 1].fleet_id == id) return &g.fleets[k - 1];
  return nullptr;
}

// Every report of the empire, each as its lines.
std::vector<std::vector<std::string>> Reports(GameDir& dir, const EmpireRecord& empire) {
  std::vector<ReportRecord> records;
  RecordFile<ReportRecord>(dir, kReportFile).ReadAll(records);
  VectorStore<ReportRecord> store(records);
  std::vector<std::vector<std::string>> out;
  for (const TextItem& item : WalkTextChain<ReportChain>(store, empire).items)
    out.push_back(ReadItemLines<ReportChain>(store, item.record, item.line_count));
  return out;
}

TEST(YearEndToEndTest, MoveColonyAndEconomyOverThreeYears) {
  TempDir tmp;
  RunOptions make;
  make.cwd = tmp.path();
  make.env = {{"VA_SEED", "515"}, {"VA_NOW", "2026-03-04T04:00"}};
  auto made = test::Run(Program("vautil"), {"--new-game", "4"}, make);
  ASSERT_EQ(made.exit_code, 0) << made.out;

  GameDir dir(tmp.path());
  Game g = Load(dir);
  ASSERT_EQ(g.empires.size(), 4u);
  int size = g.header.MapSize();
  EmpireRecord& me = g.empires[0];
  me.ownership = kPlayer;
  me.player_name = "YEAR TESTER" + std::string(EmpireRecord::kNameWidth - 11, ' ');
  me.empire_name = "Testers";
  me.tax_rate = 40;
  me.last_played_year = g.header.year;

  // The home world: fully developed, 100 stored points, 4 destroyers ordered.
  int home = 0;
  for (size_t n = 0; n < g.planets.size(); ++n)
    if (g.planets[n].owner == 1) home = static_cast<int>(n) + 1;
  ASSERT_NE(home, 0);
  PlanetRecord& hp = g.planets[home - 1];
  hp.production = hp.potential = 100;
  hp.stored_points = 100;
  hp.build[1] = 4;

  // Fleet 3 (one destroyer, speed 6) moves out of the home system to the
  // open space two sectors along the row, away from the map's edge.
  int dx = hp.x + 2 <= size ? 2 : -2;
  int move_x = hp.x + dx;
  // Fleet 1 (cruiser and ETAC, speed 3) colonises the nearest unowned world.
  int colony = 0;
  double best = 1e9;
  for (size_t n = 0; n < g.planets.size(); ++n) {
    const PlanetRecord& p = g.planets[n];
    if (p.owner != 0) continue;
    double d = std::hypot(p.x - hp.x, p.y - hp.y);
    if (d < best) {
      best = d;
      colony = static_cast<int>(n) + 1;
    }
  }
  ASSERT_NE(colony, 0);
  ASSERT_LE(2 + best, 9.0) << "the colony fleet must arrive within three years";
  for (FleetRecord& f : g.fleets) {
    if (f.owner != 1) continue;
    if (f.fleet_id == 3) {
      f.mission = 1;
      f.target_x = static_cast<uint8_t>(move_x);
      f.target_y = hp.y;
      f.target_z = 0;
      f.speed = 6;
    }
    if (f.fleet_id == 1) {
      f.mission = 12;
      f.target_x = g.planets[colony - 1].x;
      f.target_y = g.planets[colony - 1].y;
      f.target_z = 1;
      f.speed = 3;
    }
  }
  ASSERT_TRUE(RecordFile<EmpireRecord>(dir, kEmpireFile).ReplaceAll(g.empires));
  ASSERT_TRUE(RecordFile<PlanetRecord>(dir, kPlanetFile).ReplaceAll(g.planets));
  ASSERT_TRUE(RecordFile<FleetRecord>(dir, kFleetFile).ReplaceAll(g.fleets));

  auto ran = maint_e2e::RunMaint(tmp.path(), {"/I", "/Y=3"});
  ASSERT_EQ(ran.exit_code, 0) << ran.out;
  EXPECT_NE(ran.out.find("Maintenance ended: 3 year(s) played, game year now 3003"), std::string::npos) << ran.out;

  Game after = Load(dir);
  EXPECT_EQ(after.header.year, 3003);

  // Climb out (1), then 1.5 sectors to the edge of the target sector at
  // 6/52 a week: the 22nd week of the first year.
  const FleetRecord* mover = FleetOf(after, 1, 3);
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->x, move_x);
  EXPECT_EQ(mover->mission, 0);
  EXPECT_EQ(mover->speed, 0);
  EXPECT_EQ(mover->z, 0.0);

  const PlanetRecord& founded = after.planets[colony - 1];
  EXPECT_EQ(founded.owner, 1);
  EXPECT_EQ(founded.name, "Not Named Yet");
  EXPECT_EQ(founded.status, 2);
  const FleetRecord* colonist = FleetOf(after, 1, 1);
  ASSERT_NE(colonist, nullptr);
  EXPECT_EQ(colonist->etacs, 1);
  EXPECT_EQ(colonist->mission, 0);
  EXPECT_EQ(after.empires[0].planet_count, 2);

  // A home world at its potential stays there below a tax of 70: three
  // years' income of 40 x 100 / 100, less the 4 x 5 points of the build.
  const PlanetRecord& h = after.planets[home - 1];
  EXPECT_EQ(h.stardock[1], 4);
  EXPECT_EQ(h.production, 100.0);
  EXPECT_NEAR(h.stored_points, 100 - 20 + 3 * 40, 1e-6);

  auto reports = Reports(dir, after.empires[0]);
  int move_reports = 0, colony_reports = 0;
  for (const auto& r : reports) {
    std::string body = maint_e2e::ReportBody(r);
    if (body.find("Move mission report: We have arrived at our destination and are awaiting new orders.") == 0) {
      ++move_reports;
      std::string heading = "From your 3rd Fleet, located in Sector(" + std::to_string(move_x) + "," +
                            std::to_string(hp.y) + ")";
      EXPECT_EQ(r[0], heading + std::string(72 - heading.size() - 17, ' ') + "Stardate: 22/3000");
      EXPECT_EQ(r.back(), "<end of transmission>");
    }
    if (body.find("Colonization mission report: We have arrived at our target world, successfully terraformed it, "
                  "and have started a new colony. We await new orders...") == 0)
      ++colony_reports;
  }
  EXPECT_EQ(move_reports, 1);
  EXPECT_EQ(colony_reports, 1);
}

}  // namespace
}  // namespace va
