#include "door/commands/nearest.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

TEST(NearestPlanets, OwnForeignAnyAndTheNextClosest) {
  CommandFixture f;
  f.AddPlanet(5, 5, 1);    // 1: the fleet's own system
  f.AddPlanet(8, 5, 2);    // 2: 3 sectors east, foreign
  f.AddPlanet(5, 8, 1);    // 3: 3 sectors south, own: ties with 2
  f.AddPlanet(2, 5, 0);    // 4: 3 sectors west, unowned
  f.AddPlanet(12, 12, 1);  // 5
  const FleetRecord& inSystem = f.AddFleet(1, 5, 5, 1.0);
  const auto& g = f.s.game;
  EXPECT_EQ(NearestOwnPlanet(g, inSystem), 1);
  EXPECT_EQ(NearestOwnPlanet(g, inSystem, true), 3);
  EXPECT_EQ(NearestForeignPlanet(g, inSystem), 2);  // 2 and 4 tie: the lower number
  EXPECT_EQ(NearestPlanet(g, inSystem), 1);

  FleetRecord deepSpace = inSystem;
  deepSpace.z = 0.0;  // the next-closest form keeps its own sector's planet
  EXPECT_EQ(NearestOwnPlanet(g, deepSpace, true), 1);

  FleetRecord east = inSystem;
  east.x = 7;
  EXPECT_EQ(NearestPlanet(g, east), 2);
  EXPECT_EQ(NearestForeignPlanet(g, east), 2);
  EXPECT_EQ(NearestOwnPlanet(g, east), 1);  // 2 sectors west beats 3 south-west

  CommandFixture empty;
  const FleetRecord& lone = empty.AddFleet(1, 1, 1);
  EXPECT_EQ(NearestOwnPlanet(empty.s.game, lone), 0);
  EXPECT_EQ(NearestPlanet(empty.s.game, lone), 0);
}

TEST(NearestStarbase, MeasuredToEachBasesDepth) {
  CommandFixture f;
  f.AddBase(1, 9, 9);
  f.AddBase(2, 5, 6, 0.0);  // the next sector, in open space
  f.AddBase(3, 5, 5, 1.0);  // the fleet's own system
  f.AddBase(4, 5, 5, 1.0);
  FleetRecord& fleet = f.AddFleet(1, 5, 5, 1.0);
  EXPECT_EQ(NearestStarbase(f.s.game, fleet), 2);
  fleet.z = 0.0;  // open space of (5,5): the base in (5,6)'s open space is 0.5 away, the system 1
  EXPECT_EQ(NearestStarbase(f.s.game, fleet), 1);

  CommandFixture none;
  EXPECT_EQ(NearestStarbase(none.s.game, none.AddFleet(1, 1, 1)), -1);
}

TEST(NearestFleet, OthersThatFitTheShipLimit) {
  CommandFixture f;
  f.AddFleet(1, 5, 5);                         // 0: the fleet that merges
  f.AddFleet(2, 5, 5).destroyers = 2999;       // 1: together over 3000
  f.AddFleet(3, 9, 9);                         // 2
  f.AddFleet(4, 7, 5);                         // 3: two sectors away
  f.AddFleet(5, 5, 7);                         // 4: two sectors away too: the lower position wins
  EXPECT_EQ(NearestFleet(f.s.game, 0), 3);
  f.s.game.fleets[1].destroyers = 2998;        // now exactly 3000 together
  EXPECT_EQ(NearestFleet(f.s.game, 0), 1);
  EXPECT_EQ(NearestFleet(f.s.game, 7), -1);

  CommandFixture alone;
  alone.AddFleet(1, 1, 1);
  EXPECT_EQ(NearestFleet(alone.s.game, 0), -1);
}

}  // namespace
}  // namespace va
