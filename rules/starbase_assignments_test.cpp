/*
 * Checks a base's arrival, the loss of its world and the upkeep of in_transit. The two arrival
 * tests go through RunWeeks, so movement and report dates count; the others call
 * StarbaseAssignmentStep once, so a change of depth or orders comes from that step alone. Each
 * test sets up its records and calls Ready to rebuild the indexes before the rules run.
 */
#include "rules/starbase_assignments.h"

#include <gtest/gtest.h>

#include "rules/test_game.h"
#include "rules/weekly_loop.h"

namespace va {
namespace {

using test::TestGame;

TEST(StarbaseAssignmentsTest, BaseReachesItsWorldAndTakesUpProtection) {
  TestGame t;
  t.AddPlanet(6, 3, 1);
  int b = t.AddBase(1, 4, 6, 3, 0.0);
  StarbaseRecord& base = t.Base(b);
  // The quarter sector takes 13 weeks at 1/52 a week, which leaves 39 for the descent: 39/52 =
  // 0.75. The remaining quarter takes 13 weeks of the next run, hence the second report's
  // stardate.
  base.frac_x = 0.25;  // a quarter sector to the centre, then the descent
  base.assignment = 1;
  base.in_transit = true;
  t.Ready();
  RunWeeks(t.ctx);
  // At 1 a year it is at depth 0.75 after the 52nd week, which rounds to the
  // assignment: it has arrived.
  EXPECT_NEAR(base.z, 0.75, 1e-9);
  EXPECT_FALSE(base.in_transit);
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0][0], "From Starbase 4, located in System(6,3)" + std::string(16, ' ') + "Stardate: 52/3000");
  EXPECT_EQ(TestGame::Body(reports[0]),
            "We have arrived at our destination and are beginning our assignment of Protection & Enhancement.");
  // Away from its exact depth it counts as in transit again the next week
  // and reports once more when it settles into orbit, a quarter year on.
  RunWeeks(t.ctx);
  EXPECT_EQ(base.z, 1.0);
  EXPECT_FALSE(base.in_transit);
  reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1][0].find("Stardate: 13/3000"), std::string::npos);
}

TEST(StarbaseAssignmentsTest, BaseArrivesInOpenSpaceForSurveillance) {
  TestGame t;
  int b = t.AddBase(1, 4, 4, 3, 0.0);
  StarbaseRecord& base = t.Base(b);
  base.target_x = 5;
  // From 0.6 to the centre of the next sector is 0.4, or 20.8 weeks at 1/52 a week, so the base
  // arrives in week 21.
  base.frac_x = 0.6;
  base.in_transit = true;
  t.Ready();
  RunWeeks(t.ctx);
  EXPECT_EQ(base.x, 5);
  EXPECT_FALSE(base.in_transit);
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0][0], "From Starbase 4, located in Sector(5,3)" + std::string(16, ' ') + "Stardate: 21/3000");
  EXPECT_EQ(TestGame::Body(reports[0]),
            "We have arrived at our destination and are beginning our assignment of Deep-Space Surveillance.");
}

TEST(StarbaseAssignmentsTest, BaseLeavesAWorldItsOwnerLost) {
  TestGame t;
  int p = t.AddPlanet(6, 3, 2);
  int b = t.AddBase(1, 4, 6, 3, 1.0);
  t.Ready();
  // AddBase derived assignment 1 from depth 1.0, so the base is settled and the world checked is
  // the one in its own sector, which empire 2 owns.
  StarbaseAssignmentStep(t.ctx, t.BaseEntry(b));
  EXPECT_EQ(TestGame::Body(t.ReportsTo(1).back()),
            "Since we have lost control of planet \"" + t.game.Planet(p).name +
                "\" in System(6,3), we are moving the base out of the solar system. Our new destination is "
                "Sector(6,3).");
  const StarbaseRecord& base = t.Base(b);
  EXPECT_EQ(base.assignment, 0);
  EXPECT_TRUE(base.in_transit);
  EXPECT_EQ(base.z, 1.0);  // it climbs out under its own speed
}

TEST(StarbaseAssignmentsTest, InTheLastWeekTheBaseIsOutAtOnce) {
  TestGame t;
  t.AddPlanet(6, 3, 2);
  int b = t.AddBase(1, 4, 6, 3, 1.0);
  t.Ready();
  // Week 52 takes the base from depth 1.0 to 0 within the step, and its work entry has to follow
  // or it would still be placed inside the system.
  t.game.week = 52;
  StarbaseAssignmentStep(t.ctx, t.BaseEntry(b));
  EXPECT_EQ(t.Base(b).z, 0.0);
  EXPECT_FALSE(t.game.work[t.BaseEntry(b)].in_system);
}

TEST(StarbaseAssignmentsTest, BaseOnItsWayToALostWorldHolds) {
  TestGame t;
  int p = t.AddPlanet(9, 3, 2);
  int b = t.AddBase(1, 4, 6, 3, 0.2);
  StarbaseRecord& base = t.Base(b);
  // The lost world is at (9,3) and the base still in sector (6,3), so it holds: the target returns
  // to 6 and depth 0.2 rounds to 0.
  base.target_x = 9;
  base.assignment = 1;
  base.in_transit = true;
  base.frac_x = 0.7;
  t.Ready();
  StarbaseAssignmentStep(t.ctx, t.BaseEntry(b));
  EXPECT_EQ(TestGame::Body(t.ReportsTo(1).back()),
            "Since we have lost control of planet \"" + t.game.Planet(p).name +
                "\" in System(9,3), we are holding our current position and awaiting new orders.");
  EXPECT_EQ(base.target_x, 6);
  EXPECT_EQ(base.assignment, 0);
  EXPECT_EQ(base.z, 0.0);
  EXPECT_FALSE(base.in_transit);
}

TEST(StarbaseAssignmentsTest, ABaseAwayFromItsTargetIsInTransit) {
  TestGame t;
  int b = t.AddBase(1, 4, 6, 3, 0.0);
  // Only the target differs, so the step has to set the flag from the position. A base bound for
  // open space needs no world, so no report goes out although the map has no planets.
  t.Base(b).target_x = 8;
  t.Ready();
  StarbaseAssignmentStep(t.ctx, t.BaseEntry(b));
  EXPECT_TRUE(t.Base(b).in_transit);
  EXPECT_TRUE(t.ReportsTo(1).empty());
}

}  // namespace
}  // namespace va
