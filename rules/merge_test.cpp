/*
 * Runs fleet merging directly and through the passes at the start and end of a year's run, then
 * checks the surviving records, the reports and the owner chains. Tests fill in records first,
 * call Ready, and only then look up work entries. Record numbers from AddFleet stay the handle for
 * reading results, while MergeFleets takes work-list indices, so FleetEntry translates between the
 * two.
 */
#include "rules/merge.h"

#include <gtest/gtest.h>

#include "rules/run_edges.h"
#include "rules/test_game.h"

namespace va {
namespace {

using test::TestGame;

TEST(MergeTest, ShipsAddUpSpeedFallsAndJoinersFollowTheKeeper) {
  TestGame t;
  int a = t.AddFleet(1, 1, 4, 4, 0.0, 20);
  int b = t.AddFleet(1, 2, 4, 4, 0.0, 0);
  int joiner = t.AddFleet(1, 3, 9, 9, 0.0);
  int other_empire = t.AddFleet(2, 4, 9, 9, 0.0);
  t.Fleet(a).speed = 6;
  t.Fleet(b).battleships = 5;
  t.Fleet(b).scouts = 2;
  // Top speed is stored in the record, so it is worked out again once the ships are set; the
  // merged fleet must end with this lower value, 4.
  t.Fleet(b).max_speed = MaxSpeed(t.Fleet(b));
  t.Fleet(a).mission = 13;  // A was on its way to B: it stops
  t.Fleet(a).target_id = 2;
  t.Fleet(joiner).mission = 13;
  t.Fleet(joiner).target_id = 2;
  // Fleet numbers count per empire: target 2 here means empire 2's own 2nd Fleet, so the merge
  // must leave this order alone.
  t.Fleet(other_empire).mission = 13;
  t.Fleet(other_empire).target_id = 2;
  t.Ready();

  ASSERT_TRUE(MergeFleets(t.ctx, t.FleetEntry(a), t.FleetEntry(b)));
  const FleetRecord& f = t.Fleet(a);
  EXPECT_EQ(f.destroyers, 20);
  EXPECT_EQ(f.battleships, 5);
  EXPECT_EQ(f.scouts, 2);
  EXPECT_EQ(f.max_speed, 4);
  EXPECT_EQ(f.speed, 0);
  EXPECT_EQ(f.mission, 0);
  EXPECT_EQ(f.target_id, 0);
  EXPECT_EQ(t.Fleet(joiner).target_id, 1);
  EXPECT_EQ(t.Fleet(other_empire).target_id, 2);
  auto reports = t.ReportsTo(1);
  // Only the retargeted joiner reports; the keeper, whose own join order ends with the merge,
  // sends nothing.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(TestGame::Body(reports[0]), "Join mission report: Since the 2nd Fleet has merged with the 1st Fleet, we "
                                        "are now attempting to join the 1st Fleet.");
  EXPECT_FALSE(t.FleetAlive(b));
  EXPECT_TRUE(t.ChainsIntact());
}

TEST(MergeTest, RefusesPastTheShipLimitAndBadPairs) {
  TestGame t;
  int a = t.AddFleet(1, 1, 4, 4, 0.0, 2000);
  int b = t.AddFleet(1, 2, 4, 4, 0.0, 1000);
  int c = t.AddFleet(1, 3, 4, 4, 0.0, 1);
  int foreign = t.AddFleet(2, 1, 4, 4, 0.0, 1);
  t.Ready();
  EXPECT_FALSE(MergeFleets(t.ctx, t.FleetEntry(a), t.FleetEntry(a)));
  // 2000 + 1 ships would fit, so it is the different owner that causes this refusal.
  EXPECT_FALSE(MergeFleets(t.ctx, t.FleetEntry(a), t.FleetEntry(foreign)));
  EXPECT_TRUE(MergeFleets(t.ctx, t.FleetEntry(a), t.FleetEntry(b)));  // exactly 3000
  // Depends on the merge just before: the keeper now holds 3000, and one more ship would make
  // 3001.
  EXPECT_FALSE(MergeFleets(t.ctx, t.FleetEntry(a), t.FleetEntry(c)));
  EXPECT_EQ(t.Fleet(a).TotalShips(), 3000);
  EXPECT_TRUE(t.FleetAlive(c));
  EXPECT_FALSE(MergeFleets(t.ctx, t.FleetEntry(c), t.FleetEntry(b)));  // b is gone
}

TEST(RunEdgesTest, GuardFleetsOfOneBaseMergeAtTheStartWithinTheShipLimit) {
  TestGame t;
  int base = t.AddBase(1, 6, 5, 5, 1.0);
  int keeper = t.AddFleet(1, 2, 5, 5, 1.0, 1000);
  int later = t.AddFleet(1, 3, 5, 5, 1.0, 1000);
  // Would fit the keeper alone (1000 + 1500 = 2500), but the earlier guard has already raised it
  // to 2000, and 3500 is over the limit.
  int too_big = t.AddFleet(1, 4, 5, 5, 1.0, 1500);
  int elsewhere = t.AddFleet(1, 5, 5, 5, 0.0, 10);  // in open space, not at the base
  // All four get the same guard order, so only ship count and depth can tell them apart.
  for (int k : {keeper, later, too_big, elsewhere}) {
    t.Fleet(k).mission = 4;
    t.Fleet(k).target_id = 6;
  }
  t.Ready();
  MergeGuardFleetsAtStart(t.ctx);
  EXPECT_EQ(t.Fleet(keeper).destroyers, 2000);
  EXPECT_FALSE(t.FleetAlive(later));
  EXPECT_TRUE(t.FleetAlive(too_big));
  EXPECT_EQ(t.Fleet(too_big).mission, 4);
  EXPECT_TRUE(t.FleetAlive(elsewhere));
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(TestGame::Body(reports[0]),
            "Guard Starbase mission report: We have arrived at Starbase 6 and are now merged with the 2nd Fleet.");
  EXPECT_EQ(t.Base(base).base_id, 6);
  EXPECT_TRUE(t.ChainsIntact());
}

TEST(RunEdgesTest, CleanUpEndsOrphanedOrdersAndSetsRequiredSpeeds) {
  TestGame t;
  int base = t.AddBase(1, 2, 7, 7, 0.0);
  int guard = t.AddFleet(1, 1, 7, 7, 0.0);
  t.Fleet(guard).mission = 4;
  t.Fleet(guard).target_id = 2;
  int joiner = t.AddFleet(1, 3, 2, 2, 1.0);
  t.Fleet(joiner).mission = 13;
  t.Fleet(joiner).target_id = 8;
  // The stored top speed of 0 must not be relied on: the pass is expected to restore it to 6 and
  // set the speed to match.
  int stalled = t.AddFleet(1, 4, 2, 2, 0.0);  // moving order at speed 0
  t.Fleet(stalled).mission = 1;
  t.Fleet(stalled).target_x = 6;
  t.Fleet(stalled).max_speed = 0;
  // Only 0.3 of depth remains, yet the fleet still counts as under way and must get speed 6.
  int descending = t.AddFleet(1, 5, 6, 6, 0.7);  // in the target sector, not yet at depth 1
  t.Fleet(descending).mission = 1;
  t.Fleet(descending).target_x = 6;
  t.Fleet(descending).target_y = 6;
  t.Fleet(descending).target_z = 1;
  // Holds a leftover speed and target without being given an order here; both must be reset, the
  // target to its own sector.
  int idle = t.AddFleet(1, 6, 3, 3, 0.0);
  t.Fleet(idle).speed = 4;
  t.Fleet(idle).target_x = 9;
  t.Ready();
  // The base dies after setup, leaving the guard with an order that names a dead base.
  t.game.KillWorkEntry(t.BaseEntry(base));

  CleanUpAfterLastYear(t.ctx);
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 2u);
  // The order of reports is part of the check: the joiner's comes first although the guard was
  // added earlier. The place reads System at depth 1 and Sector in open space.
  EXPECT_EQ(TestGame::Body(reports[0]), "Join mission report: In light of the destruction of the 8th Fleet, we are "
                                        "holding our current position in System(2,2) and are awaiting new orders.");
  EXPECT_EQ(TestGame::Body(reports[1]), "Guard Starbase mission report: In light of the destruction of Starbase 2, we "
                                        "are holding our current position in Sector(7,7) and are awaiting new orders.");
  EXPECT_EQ(t.Fleet(guard).mission, 0);
  EXPECT_EQ(t.Fleet(guard).target_id, 0);
  EXPECT_EQ(t.Fleet(joiner).mission, 0);
  EXPECT_EQ(t.Fleet(joiner).target_z, 1);
  EXPECT_EQ(t.Fleet(stalled).speed, 6);
  EXPECT_EQ(t.Fleet(stalled).max_speed, 6);
  EXPECT_EQ(t.Fleet(descending).speed, 6);
  EXPECT_EQ(t.Fleet(idle).speed, 0);
  EXPECT_EQ(t.Fleet(idle).target_x, 3);
}

}  // namespace
}  // namespace va
