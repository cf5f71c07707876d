// An invasion through the real vamaint: a player's fleet with loaded
// transports waits inside the system of another player's undefended world;
// one maintenance year captures the world (status 0, the attacker's armies on
// it, both players told), and the next two years convert it.
#include <gtest/gtest.h>

#include "gamedb/vocabulary.h"
#include "tests/maint_e2e_fixture.h"

namespace va {
namespace {

using namespace maint_e2e;

std::string FindReport(GameEditor& g, int empire, const std::string& part) {
  for (const auto& lines : g.Reports(empire))
    if (Contains(ReportBody(lines), part)) return ReportBody(lines);
  return "";
}

TEST(AssaultE2eTest, InvasionCapturesAWorldThatConvertsOverTheNextYears) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeTwoPlayerGame(dir.path()));
  GameEditor g(dir.path());

  // An unowned world becomes Bob's, away from his fleets; it has no defences.
  int world = 0;
  for (int n = 1; n <= 20 && world == 0; ++n)
    if (g.Planet(n).owner == 0) world = n;
  ASSERT_NE(world, 0);
  PlanetRecord p = g.Planet(world);
  p.owner = 2;
  p.name = "Outpost";
  p.production = 30;
  p.stored_points = 64;
  p.armies = 0;
  p.ground_batteries = 0;
  p.status = 2;
  g.SetPlanet(world, p);
  EmpireRecord bob = g.Empires()[1];
  ++bob.planet_count;
  g.SetEmpire(2, bob);

  int a = g.Empires()[0].first_fleet;
  FleetRecord f = g.Fleet(a);
  f.x = f.target_x = p.x;
  f.y = f.target_y = p.y;
  f.frac_x = f.frac_y = 0.5;
  f.z = 1.0;
  f.target_z = 1;
  f.battleships = f.cruisers = f.scouts = f.etacs = f.empty_transports = 0;
  f.destroyers = 2;
  f.loaded_transports = 8;
  f.mission = 7;
  f.roe = 6;
  f.max_speed = MaxSpeed(f);
  f.speed = f.max_speed;
  g.SetFleet(a, f);
  uint16_t year = g.Year();

  RunResult r = RunMaint(dir.path(), {"/I", "/Y=1"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  ASSERT_EQ(g.Year(), year + 1);

  PlanetRecord taken = g.Planet(world);
  EXPECT_EQ(taken.owner, 1);
  EXPECT_EQ(taken.status, 0);
  EXPECT_EQ(taken.armies, 8);
  EXPECT_EQ(taken.ground_batteries, 0);
  // The year's economy ran before the weeks, so the world grew first; the
  // invasion then keeps 0.2 to 0.4 of its factories.
  EXPECT_GE(taken.production, 1.0);
  EXPECT_LE(taken.production, taken.potential * 0.4);
  EXPECT_GE(taken.stored_points, 1.0);
  EXPECT_EQ(g.Empires()[0].planet_count, 2);
  EXPECT_EQ(g.Empires()[1].planet_count, 1);

  RecordFile<FleetRecord> fleets(g.dir, kFleetFile);
  bool found = false;
  for (int k : WalkUnitChain<FleetChain>(fleets, g.Empires()[0], 1).records) {
    FleetRecord x = g.Fleet(k);
    if (x.fleet_id != f.fleet_id) continue;
    found = true;
    EXPECT_EQ(x.loaded_transports, 0);
    EXPECT_EQ(x.empty_transports, 8);
    EXPECT_EQ(x.mission, 0);
  }
  EXPECT_TRUE(found);

  std::string alice = FindReport(g, 1, "We have successfully invaded and taken planet \"Outpost\" from \"Bobbian League\", (Empire #2).");
  std::string bobs = FindReport(g, 2, "We have been invaded and conquored by the " + Ordinal(f.fleet_id) +
                                          " Fleet of empire \"Alician Reach\", (Empire #1). ");
  ASSERT_FALSE(alice.empty());
  ASSERT_FALSE(bobs.empty());
  EXPECT_TRUE(Contains(alice, "After the smoke cleared, we had 8 armies enforcing control on the planet. ")) << alice;
  EXPECT_TRUE(Contains(bobs, "We had no defensive forces at the time of the attack. ")) << bobs;
  EXPECT_TRUE(Contains(bobs, "Unfortunately, the aliens managed to capture " +
                                 std::to_string(static_cast<long>(taken.stored_points)) + " production point"))
      << bobs;

  ASSERT_EQ(RunMaint(dir.path(), {"/I", "/Y=1"}).exit_code, 0);
  EXPECT_EQ(g.Planet(world).status, 1);
  ASSERT_EQ(RunMaint(dir.path(), {"/I", "/Y=1"}).exit_code, 0);
  EXPECT_EQ(g.Planet(world).status, 2);
  EXPECT_EQ(g.Planet(world).owner, 1);
}

}  // namespace
}  // namespace va
