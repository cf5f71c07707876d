// A battle through the real vamaint: two player empires' fleets share an
// empty sector, one at war with the other and patrolling there; after one
// maintenance year both players have the battle in their reports and the
// files still chain every surviving fleet.
#include <gtest/gtest.h>

#include <set>

#include "tests/maint_e2e_fixture.h"

namespace va {
namespace {

using namespace maint_e2e;

TEST(CombatE2eTest, PatrolAtWarInterceptsAndBothSidesGetTheBattleReport) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeTwoPlayerGame(dir.path()));
  GameEditor g(dir.path());
  EmpireRecord alice = g.Empires()[0];
  alice.enemy[2] = true;
  g.SetEmpire(1, alice);

  // An empty sector, away from every world and fleet.
  std::set<std::pair<int, int>> used;
  for (int n = 1; n <= 20; ++n) used.insert({g.Planet(n).x, g.Planet(n).y});
  int fleet_records = RecordFile<FleetRecord>(g.dir, kFleetFile).Count();
  for (int k = 1; k <= fleet_records; ++k) used.insert({g.Fleet(k).x, g.Fleet(k).y});
  int x = 1, y = 1;
  while (used.count({x, y})) ++x;

  int a = g.Empires()[0].first_fleet, b = g.Empires()[1].first_fleet;
  FleetRecord patrol = g.Fleet(a), target = g.Fleet(b);
  for (FleetRecord* f : {&patrol, &target}) {
    f->x = f->target_x = static_cast<uint8_t>(x);
    f->y = f->target_y = static_cast<uint8_t>(y);
    f->frac_x = f->frac_y = 0.5;
    f->z = 0;
    f->target_z = 0;
    f->speed = 0;
    f->battleships = f->cruisers = f->destroyers = f->scouts = f->etacs = 0;
    f->empty_transports = f->loaded_transports = 0;
  }
  patrol.battleships = 100;
  patrol.mission = 3;
  patrol.roe = 10;
  patrol.max_speed = MaxSpeed(patrol);
  target.destroyers = 200;
  target.mission = 0;
  target.roe = 6;
  target.max_speed = MaxSpeed(target);
  g.SetFleet(a, patrol);
  g.SetFleet(b, target);

  RunResult r = RunMaint(dir.path(), {"/I"});
  ASSERT_EQ(r.exit_code, 0) << r.out;

  std::string alice_battle, bob_battle;
  for (const auto& lines : g.Reports(1)) {
    std::string body = ReportBody(lines);
    if (Contains(body, "We successfully intercepted ") || Contains(body, "We managed to catch ")) alice_battle = body;
  }
  for (const auto& lines : g.Reports(2)) {
    std::string body = ReportBody(lines);
    if (Contains(body, "Alician Reach") &&
        Contains(body, "Fleet of \"Alician Reach\", (Empire #1) in Sector(" + std::to_string(x) + "," +
                           std::to_string(y) + "). "))
      bob_battle = body;
  }
  ASSERT_FALSE(alice_battle.empty());
  ASSERT_FALSE(bob_battle.empty());
  EXPECT_TRUE(Contains(alice_battle, "of \"Bobbian League\", (Empire #2)")) << alice_battle;
  EXPECT_TRUE(Contains(alice_battle, "100 battleships. ")) << alice_battle;
  EXPECT_TRUE(Contains(bob_battle, "200 destroyers. ")) << bob_battle;

  // The weaker side lost ships, and what is left is still chained.
  int after = 0;
  std::vector<EmpireRecord> empires = g.Empires();
  RecordFile<FleetRecord> fleets(g.dir, kFleetFile);
  for (int e = 1; e <= 4; ++e) ASSERT_TRUE(CheckUnitChainStrict<FleetChain>(fleets, empires[e - 1], e).ok()) << e;
  for (int k : WalkUnitChain<FleetChain>(fleets, empires[1], 2).records) {
    FleetRecord f = g.Fleet(k);
    if (f.fleet_id == target.fleet_id) after = f.TotalShips();
  }
  EXPECT_LT(after, 200);
}

}  // namespace
}  // namespace va
