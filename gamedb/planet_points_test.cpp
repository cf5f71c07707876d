/*
 * Checks the build figures on planets and starbases made in memory. Planet() and OrbitingBase()
 * agree on sector (3,4), so an unmodified base supports the planet and each case can break one
 * condition at a time. The later tests work through the points cap, the cost of orders and the
 * filters, with values placed on the edges of truncation and of the cheapest unit.
 */
#include "gamedb/planet_points.h"

#include <gtest/gtest.h>

#include "gamedb/vocabulary.h"

namespace va {
namespace {

// The sector must stay equal to the one in OrbitingBase, or the cases that expect support fail.
PlanetRecord Planet(double production, double stored) {
  PlanetRecord p;
  p.x = 3;
  p.y = 4;
  p.potential = 100;
  p.production = production;
  p.stored_points = stored;
  p.owner = 1;
  return p;
}

// An arrived starbase in orbit of (3,4), varied one field at a time.
StarbaseRecord OrbitingBase() {
  StarbaseRecord b;
  b.base_id = 1;
  b.owner = 1;
  b.x = 3;
  b.y = 4;
  b.z = 1.0;
  b.target_x = 3;
  b.target_y = 4;
  b.assignment = 1;
  return b;
}

TEST(StarbaseSupport, NeedsAnArrivedOrbitingBaseAtThePlanet) {
  struct Case {
    const char* what;
    void (*change)(StarbaseRecord&);
    bool support;
  };
  const Case cases[] = {
      {"arrived in orbit", [](StarbaseRecord&) {}, true},
      {"still flagged in transit", [](StarbaseRecord& b) { b.in_transit = true; }, true},
      {"depth exactly one half", [](StarbaseRecord& b) { b.z = 0.5; }, true},
      {"in the sector's open space", [](StarbaseRecord& b) { b.z = 0.49; }, false},
      {"in another sector", [](StarbaseRecord& b) { b.x = 2; }, false},
      {"bound for another sector", [](StarbaseRecord& b) { b.target_y = 5; }, false},
      {"on deep-space surveillance", [](StarbaseRecord& b) { b.assignment = 0; }, false},
  };
  for (const Case& c : cases) {
    // A fresh base for each case, so one change cannot leak into the next.
    StarbaseRecord b = OrbitingBase();
    c.change(b);
    EXPECT_EQ(StarbaseSupport(Planet(20, 500), {b}), c.support) << c.what;
  }
  EXPECT_FALSE(StarbaseSupport(Planet(20, 500), {}));
}

TEST(PointsAvailable, StoresCappedByOneOrFiveYearsOfProduction) {
  struct Case {
    double production, stored;
    bool base;
    int32_t available;
  };
  // With 20.7 produced, five years make 103.5, truncated to 103. With no production the cap is 0
  // whatever is stored, even with a base.
  const Case cases[] = {
      {20.7, 500, false, 20},  // production caps, truncated
      {20.7, 500, true, 103},  // five times 20.7
      {20, 15.9, false, 15},   // stores cap
      {20, 99.5, true, 99},
      {20, 100, true, 100},  // equal: the stores
      {0, 300, true, 0},
  };
  for (const Case& c : cases) {
    std::vector<StarbaseRecord> bases;
    if (c.base) bases.push_back(OrbitingBase());
    EXPECT_EQ(PointsAvailable(Planet(c.production, c.stored), bases), c.available)
        << c.production << " " << c.stored << " " << c.base;
  }
}

TEST(PlanetPoints, SpentCeilingsAndTheSelectionFilters) {
  // Production 12.9 allows 129 armies and 12 batteries, and caps the 40 stored points at 12.
  PlanetRecord p = Planet(12.9, 40);
  p.armies = 100;
  p.ground_batteries = 5;
  EXPECT_EQ(PointsSpent(p), 0);
  EXPECT_EQ(ArmyCeiling(p), 129 - 100);
  EXPECT_EQ(BatteryCeiling(p), 12 - 5);
  EXPECT_TRUE(CanAffordAnything(p, {}));

  p.build[kDestroyer] = 1;       // 5
  p.build[kArmy] = 2;            // 4
  // Orders are costed even when they exceed the ceiling: 5 + 4 + 140 makes 149, against 12 points
  // available.
  p.build[kGroundBattery] = 7;   // 140, beyond the batteries it can keep
  EXPECT_EQ(PointsSpent(p), 149);
  EXPECT_EQ(ArmyCeiling(p), 129 - 100 - 2);
  EXPECT_EQ(BatteryCeiling(p), 12 - 5 - 7);  // negative: nothing more
  EXPECT_EQ(PointsLeft(p, {}), 12 - 149);
  EXPECT_FALSE(CanAffordAnything(p, {}));
  EXPECT_TRUE(HasPointsToBuild(p, {}));  // orders already given are ignored

  struct Filter {
    double production, stored;
    uint16_t armiesOrdered;
    bool affords, hasPoints;
  };
  // Both limits truncate before the comparison with 2: 1.99 stored counts as 1, and production 1.5
  // caps 100 stored points at 1.
  const Filter filters[] = {
      {10, 2, 0, true, true},     // exactly the cheapest unit
      {10, 1.99, 0, false, false},
      {10, 3, 1, false, true},    // 3 available, 2 spent: 1 left
      {1.5, 100, 0, false, false},
  };
  for (const Filter& f : filters) {
    PlanetRecord q = Planet(f.production, f.stored);
    q.build[kArmy] = f.armiesOrdered;
    EXPECT_EQ(CanAffordAnything(q, {}), f.affords) << f.production << " " << f.stored;
    EXPECT_EQ(HasPointsToBuild(q, {}), f.hasPoints) << f.production << " " << f.stored;
  }

  PlanetRecord dock = Planet(10, 0);
  EXPECT_FALSE(HasUnitsInStardock(dock));
  dock.stardock[kStarbase] = 1;
  EXPECT_TRUE(HasUnitsInStardock(dock));
  dock.stardock[kStarbase] = -3;  // a damaged count is not a unit
  EXPECT_FALSE(HasUnitsInStardock(dock));
}

}  // namespace
}  // namespace va
