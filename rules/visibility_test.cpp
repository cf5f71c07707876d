#include "rules/visibility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rules/encounter.h"
#include "rules/sightings.h"
#include "rules/test_game.h"

namespace va {
namespace {

FleetRecord Fleet(int battleships, int cruisers, int destroyers, int scouts, double z, int mission, int speed,
                  bool at_target) {
  FleetRecord f;
  f.battleships = static_cast<uint16_t>(battleships);
  f.cruisers = static_cast<uint16_t>(cruisers);
  f.destroyers = static_cast<uint16_t>(destroyers);
  f.scouts = static_cast<uint16_t>(scouts);
  f.x = f.y = 5;
  f.z = z;
  f.mission = static_cast<uint8_t>(mission);
  f.speed = static_cast<uint8_t>(speed);
  f.target_x = static_cast<uint8_t>(at_target ? 5 : 9);
  f.target_y = 5;
  f.target_z = static_cast<uint8_t>(std::lround(z));
  return f;
}

TEST(VisibilityTest, SizeDepthMissionAndSpeed) {
  struct Case {
    const char* name;
    FleetRecord fleet;
    double expected;
  } cases[] = {
      {"destroyers in open space, holding", Fleet(0, 0, 15, 0, 0.0, 0, 0, true), 15.0 / 52},
      {"inside a system five times as visible", Fleet(0, 0, 15, 0, 1.0, 0, 0, true), 75.0 / 52},
      {"scouts add the root of three per scout", Fleet(0, 0, 15, 12, 0.0, 0, 0, true), 21.0 / 52},
      {"bombarding at its target", Fleet(0, 0, 15, 0, 0.0, 6, 0, true), 300.0 / 52},
      {"on its way to bombard", Fleet(0, 0, 15, 0, 0.0, 6, 0, false), 15.0 / 52},
      {"patrolling at speed 5", Fleet(0, 0, 15, 0, 0.0, 3, 5, true), 15.0 * 2 * 1.5 / 52},
      {"battleships", Fleet(5, 0, 0, 0, 0.0, 0, 0, true), 15.0 / 52},
      {"cruisers", Fleet(0, 30, 0, 0, 0.0, 0, 0, true), 30.0 / 52},
  };
  for (const Case& c : cases) EXPECT_NEAR(FleetVisibility(c.fleet), c.expected, 1e-9) << c.name;
  EXPECT_NEAR(StarbaseVisibility(), 90.0 / 52, 1e-12);
}

// Replays depend on the very bits of the odds, whichever way the factors
// are worked out.
TEST(VisibilityTest, EverySpeedAndScoutCountGivesTheExactValue) {
  for (int speed : {0, 1, 3, 7, 10, 99, 255})
    for (int scouts : {0, 1, 2, 12, 254, 255, 256, 257, 1000, 65535}) {
      double v = std::sqrt(static_cast<double>(15u * 15u));
      v += std::sqrt(3.0 * scouts);
      v *= 1 + speed / 10.0;
      EXPECT_EQ(FleetVisibility(Fleet(0, 0, 15, scouts, 0.0, 0, speed, true)), v / 52)
          << "speed " << speed << " scouts " << scouts;
    }
}

// 45 x 1500 battleships is beyond 16 bits: the sum must not wrap and make a
// bigger fleet harder to see than a smaller one.
TEST(VisibilityTest, BigFleetsAreNeverLessVisible) {
  FleetRecord small = Fleet(1400, 0, 0, 0, 0.0, 0, 0, true);
  FleetRecord big = Fleet(1500, 0, 0, 0, 0.0, 0, 0, true);
  EXPECT_NEAR(FleetVisibility(big), std::sqrt(45.0 * 1500) / 52, 1e-9);
  EXPECT_GT(FleetVisibility(big), FleetVisibility(small));
  FleetRecord mixed = Fleet(3000, 3000, 3000, 0, 0.0, 0, 0, true);
  EXPECT_NEAR(FleetVisibility(mixed), std::sqrt(90.0 * 3000) / 52, 1e-9);
}

TEST(VisibilityTest, WatchfulnessAndInterceptionByPost) {
  struct Case {
    const char* name;
    int mission, speed, roe;
    bool at_target;
    double watch;
    bool intercepts;
  } cases[] = {
      {"patrol at its post", 3, 0, 0, true, 10.0, true},
      {"patrol on its way", 3, 5, 0, false, 1.0, false},
      {"guarding a world", 5, 0, 0, true, 5.0, true},
      {"scouting a sector", 10, 0, 0, true, 5.0, true},
      {"scouting a system, stopped on the way", 11, 0, 0, false, 5.0, true},
      {"guarding a starbase stays with it", 4, 0, 10, true, 1.0, false},
      {"moving with a fighting ROE", 1, 5, 6, false, 1.0, true},
      {"holding with ROE 0", 0, 0, 0, true, 1.0, false},
  };
  for (const Case& c : cases) {
    FleetRecord f = Fleet(0, 0, 10, 0, 1.0, c.mission, c.speed, c.at_target);
    f.roe = static_cast<uint8_t>(c.roe);
    EXPECT_DOUBLE_EQ(FleetWatchfulness(f), c.watch) << c.name;
    EXPECT_EQ(FleetIntercepts(f), c.intercepts) << c.name;
  }
  StarbaseRecord b;
  b.z = 1.0;
  EXPECT_DOUBLE_EQ(StarbaseWatchfulness(b), 25.0);
  b.z = 0.0;
  EXPECT_DOUBLE_EQ(StarbaseWatchfulness(b), 30.0);
  b.in_transit = true;
  EXPECT_FALSE(StarbaseObserves(b));
  EXPECT_DOUBLE_EQ(StarbaseWatchfulness(b), 0.0);
}

// Every mission number a record can hold, at its post and off it, against
// the rule as stated: patrols (3) watch ten times as hard and world guards
// (5) and scouts (10, 11) five times, and they pursue, while at their post;
// a starbase guard (4) at its post never pursues; otherwise the ROE decides.
TEST(VisibilityTest, WatchAndPursuitForEveryMission) {
  for (int mission = 0; mission <= 255; ++mission)
    for (bool at_target : {false, true})
      for (int speed : {0, 4})
        for (int roe : {0, 1, 10}) {
          FleetRecord f = Fleet(0, 0, 10, 0, 0.0, mission, speed, at_target);
          f.roe = static_cast<uint8_t>(roe);
          const bool post = speed == 0 || at_target;
          double watch = 1.0;
          bool pursues = roe != 0;
          if (post && mission == 3) watch = 10.0;
          if (post && (mission == 5 || mission == 10 || mission == 11)) watch = 5.0;
          if (post && (mission == 3 || mission == 5 || mission == 10 || mission == 11)) pursues = true;
          if (post && mission == 4) pursues = false;
          SCOPED_TRACE(testing::Message() << "mission " << mission << " at target " << at_target << " speed "
                                          << speed << " roe " << roe);
          EXPECT_EQ(FleetAtPost(f), post);
          EXPECT_EQ(FleetWatchfulness(f), watch);
          EXPECT_EQ(FleetIntercepts(f), pursues);
        }
}

// At its target only when sector and rounded depth all match; a target depth
// above 1 counts as inside the system.
TEST(VisibilityTest, AtTargetNeedsEveryCoordinate) {
  struct Case {
    const char* name;
    int x, y;
    double z;
    int target_z;
    bool at;
  } cases[] = {
      {"on the spot in open space", 5, 5, 0.2, 0, true},
      {"on the spot inside", 5, 5, 0.5, 1, true},
      {"deeper target depth", 5, 5, 0.9, 2, true},
      {"wrong depth", 5, 5, 0.4, 1, false},
      {"inside, target outside", 5, 5, 0.6, 0, false},
      {"wrong column", 6, 5, 0.0, 0, false},
      {"wrong row", 5, 4, 0.0, 0, false},
  };
  for (const Case& c : cases) {
    FleetRecord f;
    f.x = static_cast<uint8_t>(c.x);
    f.y = static_cast<uint8_t>(c.y);
    f.z = c.z;
    f.target_x = f.target_y = 5;
    f.target_z = static_cast<uint8_t>(c.target_z);
    f.speed = 3;
    EXPECT_EQ(FleetAtTarget(f), c.at) << c.name;
    EXPECT_EQ(FleetAtPost(f), c.at) << c.name;
  }
}

// A faster fleet always catches a slower one; an unnoticed interceptor
// always catches a stationary fleet; a noticed one only when the other's ROE
// takes the fight.
TEST(VisibilityTest, Interception) {
  struct Case {
    const char* name;
    int mover_destroyers, mover_battleships;
    int other_speed, other_roe;
    uint8_t other_mark_of_mover;
    bool always;
  } cases[] = {
      {"faster interceptor", 10, 0, 4, 0, kEngaged, true},
      {"stationary target, unseen interceptor", 0, 10, 0, 0, kUnseen, true},
      {"equal speed, target has seen it and refuses", 0, 10, 4, 0, kEngaged, false},
  };
  for (const Case& c : cases) {
    int caught = 0, surprised = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      test::TestGame t(4, seed);
      int m = t.AddFleet(1, 1, 5, 5, 0.0, c.mover_destroyers);
      t.Fleet(m).battleships = static_cast<uint16_t>(c.mover_battleships);
      t.Fleet(m).max_speed = MaxSpeed(t.Fleet(m));
      int o = t.AddFleet(2, 1, 5, 5, 0.0, 0);
      t.Fleet(o).battleships = 10;
      t.Fleet(o).max_speed = MaxSpeed(t.Fleet(o));
      t.Fleet(o).speed = static_cast<uint8_t>(c.other_speed);
      t.Fleet(o).roe = static_cast<uint8_t>(c.other_roe);
      RaiseSightingMark(t.ctx, t.FleetEntry(m), 2, c.other_mark_of_mover);
      Interception i = Intercept(t.ctx, t.FleetEntry(m), t.FleetEntry(o));
      caught += i.success;
      surprised += i.surprise;
    }
    if (c.always) {
      EXPECT_EQ(caught, 200) << c.name;
    } else {
      // Noticed in 99 of 100 tries; the rare surprise may still catch it.
      EXPECT_LE(caught, surprised) << c.name;
      EXPECT_LT(surprised, 20) << c.name;
    }
  }
}

}  // namespace
}  // namespace va
