/*
 * Checks the build-order rules at two levels. The first three tests work on a bare planet record:
 * BuildMaxima against worked tables, then OrderUnits under random and hand-picked requests, with
 * PointsSpent measuring the outcome. The remaining tests run the dialogue, list, abort, walk and
 * header in a fixture session: answers are queued before the call, and the sent text and the
 * planet's orders are examined after it. Orders sit in the planet's build array, indexed by unit
 * type with slot 0 unused.
 */
#include "door/commands/build_orders.h"

#include <gtest/gtest.h>

#include <random>

#include "door/commands/command_test_fixture.h"
#include "gamedb/planet_points.h"

namespace va {
namespace {

PlanetRecord Planet(double production, double stored, uint16_t armies = 0, uint16_t batteries = 0) {
  PlanetRecord p;
  p.potential = 150;
  p.production = production;
  p.stored_points = stored;
  p.armies = armies;
  p.ground_batteries = batteries;
  p.name = "Tau";
  return p;
}

TEST(BuildMaxima, WhatThePointsAndCeilingsAllow) {
  struct Case {
    const char* what;
    PlanetRecord planet;
    int32_t available;
    // Standing orders by unit type. Entries left out are zero, so {0, 0, 0, 2} means two
    // battleships, which at 45 each take 90 points.
    std::array<uint16_t, 11> orders;
    // Expected limits: points left divided by unit cost, rounded down, with armies and batteries
    // also held to their ceilings. With 40 armies present, 8 ordered and a ceiling of 50, the 84
    // points left would pay for 42 armies but only 2 fit.
    std::array<int32_t, 11> most;
    // The largest type number with a limit of at least 1. With 2 points left one army is still
    // possible, so it is 9 there.
    int highest;
  } cases[] = {
      {"100 points, nothing ordered", Planet(100, 100), 100, {}, {0, 20, 6, 2, 6, 20, 5, 2, 0, 50, 5}, 10},
      {"orders already take 90", Planet(100, 100), 100, {0, 0, 0, 2}, {0, 2, 0, 0, 0, 2, 0, 0, 0, 5, 0}, 9},
      {"exactly 2 left: only armies", Planet(10, 100), 47, {0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 9},
      {"army ceiling used, batteries affordable", Planet(5, 100, 50), 100, {}, {0, 20, 6, 2, 6, 20, 5, 2, 0, 0, 5},
       10},
      {"armies ordered count against the ceiling", Planet(5, 100, 40), 100, {0, 0, 0, 0, 0, 0, 0, 0, 0, 8},
       {0, 16, 5, 1, 5, 16, 4, 1, 0, 2, 4}, 10},
      {"production 0: no armies, no batteries", Planet(0, 100), 40, {}, {0, 8, 2, 0, 2, 8, 2, 0, 0, 0, 0}, 6},
      {"one point left", Planet(100, 100), 6, {0, 1}, {}, 0},
      {"orders above what is available now", Planet(100, 100), 20, {0, 0, 0, 0, 0, 0, 0, 1}, {}, 0},
      {"batteries above the ceiling", Planet(3.9, 100, 0, 9), 100, {}, {0, 20, 6, 2, 6, 20, 5, 2, 0, 39, 0}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanetRecord p = c.planet;
    p.build = c.orders;
    const BuildLimits limits = BuildMaxima(p, c.available);
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(limits.most[t], c.most[t]) << "type " << t;
    EXPECT_EQ(limits.highest, c.highest);
  }
}

// Orders, refused orders and aborts in any order: what the orders cost
// never passes the points available, nor those the planet stores.
TEST(OrderUnits, NoSequenceSpendsMoreThanThePlanetHolds) {
  // The seed is fixed so that a failing sequence can be repeated.
  std::mt19937 gen(12345);
  for (int round = 0; round < 300; ++round) {
    std::vector<StarbaseRecord> bases;
    PlanetRecord p = Planet(std::uniform_real_distribution<double>(0, 150)(gen),
                            std::uniform_real_distribution<double>(0, 800)(gen));
    p.x = p.y = 3;
    // Odd rounds station a starbase on the planet's own square, so planets with and without one
    // are both covered.
    if (round % 2) {
      StarbaseRecord b;
      b.x = b.y = b.target_x = b.target_y = 3;
      b.z = 1;
      b.assignment = 1;
      bases.push_back(b);
    }
    const int32_t available = PointsAvailable(p, bases);
    // With this bound established first, orders that stay within `available` also stay within what
    // the planet stores.
    ASSERT_LE(available, p.stored_points);
    for (int step = 0; step < 40; ++step) {
      // The ranges reach past valid input on purpose: types 0 and 11 do not exist, and the
      // quantities include -2, -1 and 0.
      const int type = std::uniform_int_distribution<int>(0, 11)(gen);
      const int32_t n = std::uniform_int_distribution<int32_t>(-2, 200)(gen);
      // Steps 12, 25 and 38 drop the orders, as an abort would. `before` is read afterwards, so
      // the cost comparison then starts from zero.
      if (step % 13 == 12) p.build = {};
      const int32_t before = PointsSpent(p);
      const bool taken = OrderUnits(p, available, type, n);
      const int32_t after = PointsSpent(p);
      if (taken) {
        // An accepted order is taken whole; filling only part of it would fail here.
        EXPECT_EQ(after, before + n * UnitCost(type));
      } else {
        EXPECT_EQ(after, before);
      }
      ASSERT_LE(after, available);
      ASSERT_GE(ArmyCeiling(p), 0);
      ASSERT_GE(BatteryCeiling(p), 0);
      EXPECT_EQ(p.build[8], 0);
    }
  }
}

TEST(OrderUnits, RefusesWhatTheLimitsDoNotAllow) {
  PlanetRecord p = Planet(100, 100);
  // Three battleships would cost 135 of the 100 points.
  EXPECT_FALSE(OrderUnits(p, 100, kBattleship, 3));
  EXPECT_FALSE(OrderUnits(p, 100, kIpbm, 1));
  EXPECT_FALSE(OrderUnits(p, 100, 0, 1));
  EXPECT_FALSE(OrderUnits(p, 100, 11, 1));
  EXPECT_FALSE(OrderUnits(p, 100, kDestroyer, 0));
  EXPECT_TRUE(OrderUnits(p, 100, kBattleship, 2));
  // Two battleships leave 10 points. Three destroyers need 15 and are refused, two need exactly
  // 10, so the last point may be spent.
  EXPECT_FALSE(OrderUnits(p, 100, kDestroyer, 3));
  EXPECT_TRUE(OrderUnits(p, 100, kDestroyer, 2));
  EXPECT_EQ(PointsSpent(p), 100);
}

struct BuildFixture : CommandFixture {
  // Refers to the session's own record of planet 1, so a test can alter the planet before a
  // command and read its orders after it.
  PlanetRecord& home = AddPlanet(4, 6, 1, "Home");  // production 50, 100 stored: 50 available
};

TEST(IssueBuildOrders, OrdersBattleshipsAndShowsTheTable) {
  BuildFixture f;
  f.home.production = 100;
  // 3 picks battleships, the bare Return accepts the offered maximum of 2, and 0 ends the
  // dialogue.
  f.Type("3\r\r0\r");
  IssueBuildOrders(f.s, 1, 100);
  EXPECT_EQ(f.home.build[kBattleship], 2);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "You have spent 0 out of 100 points.  You have 100 points left to spend.\r\n"));
  EXPECT_TRUE(Has(sent, " NO.  UNIT TYPE        COST   QTY.            NO.  UNIT TYPE        COST   QTY.\r\n"));
  EXPECT_TRUE(Has(sent, " <0> DONE                                     <5> Troop transports    5    (0)\r\n"));
  EXPECT_TRUE(Has(sent, " <1> Destroyers          5    (0)             <6> ETACs              20    (0)\r\n"));
  EXPECT_TRUE(Has(sent, " <3> Battleships        45    (0)             <9> Armies              2    (0)\r\n"));
  EXPECT_TRUE(Has(sent, " <4> Scouts             15    (0)            <10> Ground batteries   20    (0)\r\n"));
  EXPECT_TRUE(Has(sent, "Enter the unit's number or \"0\" if done (0 - 10): [0] -> "));
  EXPECT_TRUE(Has(sent, "How many new battleships do you wish to build  (0 - 2): [2] -> "));
  // After the order: 10 left, the table shows the order and what is still offered.
  EXPECT_TRUE(Has(sent, "You have spent 90 out of 100 points.  You have 10 points left to spend.\r\n"));
  // A type that can no longer be ordered keeps its row but loses its number: battleships at 45 and
  // cruisers at 15 exceed the 10 points left, armies at 2 do not.
  EXPECT_TRUE(Has(sent, "     Battleships        45    (2)             <9> Armies              2    (0)\r\n"));
  EXPECT_TRUE(Has(sent, "     Cruisers           15    (0)                 Starbases          50    (0)\r\n"));
}

TEST(IssueBuildOrders, DialogueAnswers) {
  struct Case {
    const char* what;
    // Also decides the points available: with 100 stored and no starbase, 50 gives 50 and 1 gives
    // 1.
    double production;
    uint16_t armies;
    std::array<uint16_t, 11> orders;
    const char* typed;
    // One message that must appear. With 9 destroyers and 2 armies ordered, 49 of 50 points are
    // gone, so the dialogue ends with nothing typed.
    const char* shown;
    // The orders afterwards. In the several-orders case 4 destroyers take 20 points and the
    // default of 15 armies takes the other 30, which ends the dialogue without a 0.
    std::array<uint16_t, 11> after;
  } cases[] = {
      {"1 point left, no orders", 1, 0, {}, "", "Planet \"Home\" cannot afford to build any units.\r\n", {}},
      {"1 point left after orders", 50, 0, {0, 9, 0, 0, 0, 0, 0, 0, 0, 2}, "",
       "Planet \"Home\" cannot afford to build anything else at this time.\r\nYou can <A>bort your build orders and "
       "start over...\r\n",
       {0, 9, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"unit 8", 50, 0, {}, "8\r0\r", "There is no unit #8 in Vorathi Ascendra Ver 1.11\r\nThe 8th slot is reserved "
       "for future use.\r\n", {}},
      {"army ceiling used", 50, 500, {}, "9\r\r0\r",
       "Planet \"Home\" cannot support any more armies at this time.\r\n", {}},
      {"too few points for one", 50, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, "3\r\r0\r",
       "Planet \"Home\" does not have enough unspent points to build a battleship.\r\n",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"too few points for more", 50, 0, {0, 0, 0, 1}, "3\r\r0\r",
       "Planet \"Home\" does not have enough unspent points to build more battleships.\r\n", {0, 0, 0, 1}},
      {"several orders until spent", 50, 0, {}, "1\r4\r9\r\r", "You have 30 points left to spend.",
       {0, 4, 0, 0, 0, 0, 0, 0, 0, 15}},
      {"quantity 0 keeps going", 50, 0, {}, "6\r0\r0\r", "How many new ETACs do you wish to build  (0 - 2): [2] -> ",
       {}},
      {"aborted quantity ends the dialogue", 50, 0, {}, "6\rx\rx\rx\rx\r", "Excessive errors - aborting...", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildFixture f;
    f.home.production = c.production;
    f.home.armies = c.armies;
    f.home.build = c.orders;
    f.Type(c.typed);
    IssueBuildOrders(f.s, 1, PointsAvailable(f.home, f.s.game.bases));
    EXPECT_TRUE(Has(f.Sent(), c.shown));
    // Comparing the whole array also catches an answer that alters another type's order.
    EXPECT_EQ(f.home.build, c.after);
    EXPECT_LE(PointsSpent(f.home), f.home.stored_points);
  }
}

TEST(IssueBuildOrders, ExpertModeShowsOnlyThePointsLeft) {
  BuildFixture f;
  f.s.expertMode = true;
  f.Type("0\r");
  IssueBuildOrders(f.s, 1, 50);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "\r\nYou have 50 points left to spend.\r\n"));
  // The points-left sentence says "spend", so this word alone shows that the longer sentence is
  // gone.
  EXPECT_FALSE(Has(sent, "spent"));
  EXPECT_FALSE(Has(sent, "UNIT TYPE"));
}

TEST(BuildOrderLists, ListAndAbort) {
  BuildFixture f;
  ListBuildOrders(f.s, 1);
  EXPECT_TRUE(Has(f.Sent(), "You have no build orders for planet \"Home\".\r\n"));
  AbortBuildOrders(f.s, 1);
  EXPECT_TRUE(Has(f.Sent(), "You have no build orders for planet \"Home\".\r\n"));

  // Set directly, not through OrderUnits: together they cost 105 points, above the 50 available,
  // and are listed and aborted all the same.
  f.home.build[kDestroyer] = 1;
  f.home.build[kEtac] = 3;
  f.home.build[kGroundBattery] = 2;
  ListBuildOrders(f.s, 1);
  EXPECT_TRUE(Has(f.Sent(),
                  "Build orders for planet \"Home\":\r\n    1    destroyer\r\n    3    ETACS\r\n"
                  "    2    ground batteries\r\n"));

  f.Type("\r");
  AbortBuildOrders(f.s, 1);
  EXPECT_TRUE(Has(f.Sent(), "Build orders unchanged."));
  EXPECT_EQ(f.home.build[kEtac], 3);
  f.Type("y\r");
  AbortBuildOrders(f.s, 1);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Confirm: Do you wish to abort the build orders for this planet? Y/[N] -> "));
  EXPECT_TRUE(Has(sent, "Build orders aborted."));
  EXPECT_EQ(PointsSpent(f.home), 0);
}

TEST(NextBuildPlanet, WalksOnFromTheCurrentPlanetAndWraps) {
  CommandFixture f;
  f.AddPlanet(1, 1, 1, "A");
  f.AddPlanet(2, 2, 2, "Foreign");
  // One stored point buys nothing, as the cheapest unit costs 2.
  f.AddPlanet(3, 3, 1, "Poor").stored_points = 1;
  f.AddPlanet(4, 4, 1, "D").build[kBattleship] = 1;  // orders do not count here
  struct Case {
    // From 1 the walk passes over foreign planet 2 and poor planet 3; from 4 it wraps to 1; 0
    // starts ahead of the first planet.
    int current, next;
  } cases[] = {{1, 4}, {4, 1}, {2, 4}, {0, 1}, {3, 4}};
  for (const Case& c : cases) EXPECT_EQ(NextBuildPlanet(f.s, c.current), c.next) << c.current;
  f.s.game.planet(4).stored_points = 0;
  // Planet 1 still has points, but the walk does not offer the planet it started from.
  EXPECT_EQ(NextBuildPlanet(f.s, 1), 0);
  EXPECT_TRUE(Has(f.Sent(), "You do not control any more planets that can build units."));
}

TEST(BuildPlanetHeader, StarbaseSupportRaisesThePointsAvailable) {
  BuildFixture f;
  BuildPlanetHeader(f.s, 1);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "There are no starbases orbiting planet \"Home\".\r\nStandard building restrictions apply."));
  EXPECT_TRUE(Has(sent, "You have spent 0 out of 50 points.  You have 50 points left to spend."));
  // A base on the planet's square lifts the limit from the production of 50 to the 100 points
  // stored; one destroyer at 5 then leaves 95.
  f.AddBase(1, 4, 6);
  f.home.build[kDestroyer] = 1;
  BuildPlanetHeader(f.s, 1);
  sent = f.Sent();
  EXPECT_TRUE(Has(sent, "There is a starbase orbiting planet \"Home\".\r\nStandard building restrictions do not apply."));
  EXPECT_TRUE(Has(sent, "You have spent 5 out of 100 points.  You have 95 points left to spend."));
}

}  // namespace
}  // namespace va
