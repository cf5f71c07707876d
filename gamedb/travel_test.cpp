/*
 * Checks the travel figures against distances and years worked out by hand, in tables whose first
 * column is printed when a row fails. The distance cases come first, since the years are that
 * distance divided by a speed and rounded up. Fleets and starbases have separate cases because a
 * fleet already at its target needs no time, while a starbase is still measured to the centre.
 */
#include "gamedb/travel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace va {
namespace {

// Coordinates and speeds are narrowed to uint8_t, so arguments must lie in 0..255. The single
// destroyer matters when maxSpeed is 0: the speed is then derived from the ships.
FleetRecord FleetAt(int x, int y, double fx, double fy, double z, int maxSpeed, int speed = 0) {
  FleetRecord f;
  f.fleet_id = 1;
  f.destroyers = 1;
  f.x = static_cast<uint8_t>(x);
  f.y = static_cast<uint8_t>(y);
  f.frac_x = fx;
  f.frac_y = fy;
  f.z = z;
  f.max_speed = static_cast<uint8_t>(maxSpeed);
  f.speed = static_cast<uint8_t>(speed);
  return f;
}

TEST(TravelDistance, WorkedFigures) {
  struct Case {
    const char* what;
    FleetRecord fleet;
    int tx, ty;
    double t;
    double distance;
  };
  const Case cases[] = {
      {"in a system, to the next sector's open space", FleetAt(5, 5, 0.5, 0.5, 1.0, 1), 6, 5, 0, 1.5},
      {"open space, into its own sector's system", FleetAt(5, 5, 0.5, 0.5, 0.0, 1), 5, 5, 1, 1.0},
      {"in a system, out to its own sector's open space", FleetAt(5, 5, 0.5, 0.5, 1.0, 1), 5, 5, 0, 1.0},
      {"system to system, 3 by 4 sectors", FleetAt(2, 2, 0.5, 0.5, 1.0, 6), 5, 6, 1, 7.0},
      {"open space to open space, west and north", FleetAt(3, 3, 0.25, 0.75, 0.0, 6), 1, 1, 0,
       std::sqrt(1.25 * 1.25 + 1.75 * 1.75)},
      {"open space to the near edge, east", FleetAt(1, 5, 0.0, 0.5, 0.0, 3), 7, 5, 0, 6.0},
      {"open space to the near edge, west", FleetAt(9, 5, 0.01, 0.5, 0.0, 3), 2, 5, 0, 6.01},
      {"off-centre in its own sector's open space, into the system", FleetAt(5, 5, 0.2, 0.9, 0.0, 1), 5, 5, 1,
       std::sqrt(0.3 * 0.3 + 0.4 * 0.4) + 1.0},
      {"already there", FleetAt(5, 5, 0.2, 0.9, 0.0, 1), 5, 5, 0, 0.0},
      {"already in the system, depth rounds to 1", FleetAt(5, 5, 0.5, 0.5, 0.6, 1), 5, 5, 1, 0.0},
  };
  // Compared with a tolerance, because values such as 6.01 have no exact binary form.
  for (const Case& c : cases) EXPECT_NEAR(TravelDistance(c.fleet, c.tx, c.ty, c.t), c.distance, 1e-9) << c.what;
}

TEST(TravelYears, RoundsUpAndPicksTheSpeed) {
  struct Case {
    const char* what;
    FleetRecord fleet;
    int tx, ty;
    double t;
    bool current;
    int years;
  };
  // 6 / 3 is exactly 2 years, but 6.01 / 3 is just over 2 and becomes 3. At current speed 2 the
  // distance 7 takes 3.5, so 4 years; a speed of 0 falls back to the maximum.
  const Case cases[] = {
      {"1.5 at speed 1", FleetAt(5, 5, 0.5, 0.5, 1.0, 1), 6, 5, 0, false, 2},
      {"1.5 at speed 2", FleetAt(5, 5, 0.5, 0.5, 1.0, 2), 6, 5, 0, false, 1},
      {"exactly 6 at speed 3", FleetAt(1, 5, 0.0, 0.5, 0.0, 3), 7, 5, 0, false, 2},
      {"6.01 at speed 3", FleetAt(9, 5, 0.01, 0.5, 0.0, 3), 2, 5, 0, false, 3},
      {"7 system to system at 6", FleetAt(2, 2, 0.5, 0.5, 1.0, 6), 5, 6, 1, false, 2},
      {"7 system to system at 7", FleetAt(2, 2, 0.5, 0.5, 1.0, 7), 5, 6, 1, false, 1},
      {"current speed 2 of 6", FleetAt(2, 2, 0.5, 0.5, 1.0, 6, 2), 5, 6, 1, true, 4},
      {"maximum speed asked of a slow fleet", FleetAt(2, 2, 0.5, 0.5, 1.0, 6, 2), 5, 6, 1, false, 2},
      {"holding fleet at current speed uses its maximum", FleetAt(2, 2, 0.5, 0.5, 1.0, 6, 0), 5, 6, 1, true, 2},
      {"at the target", FleetAt(5, 5, 0.3, 0.3, 1.0, 1), 5, 5, 1, true, 0},
      // No maximum speed on record: one destroyer moves at 6.
      {"record without a maximum speed", FleetAt(2, 2, 0.5, 0.5, 1.0, 0), 5, 6, 1, false, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(TravelYears(c.fleet, c.tx, c.ty, c.t, c.current), c.years) << c.what;
}

TEST(StarbaseTravelYears, OneSectorAYearWithoutTheOwnSectorShortcut) {
  struct Case {
    const char* what;
    double fx, z;
    int tx, ty;
    double t;
    int years;
  };
  // Off-centre at 0.2 leaves 0.3 of a sector, which rounds up to 1 year where a fleet would get 0.
  // Two sectors east is 1.5 to the near edge plus 1 for leaving the system, 2.5, so 3 years.
  const Case cases[] = {
      {"at rest at the centre of its own system", 0.5, 1.0, 4, 4, 1, 0},
      {"off-centre in its own system still has a way to go", 0.2, 1.0, 4, 4, 1, 1},
      {"to the open space two sectors east", 0.5, 1.0, 6, 4, 0, 3},
      {"from open space into the system three sectors west", 0.5, 0.0, 1, 4, 1, 4},
  };
  for (const Case& c : cases) {
    // frac_y keeps the record's default, so the offset from the centre lies along x alone.
    StarbaseRecord b;
    b.base_id = 1;
    b.x = 4;
    b.y = 4;
    b.frac_x = c.fx;
    b.z = c.z;
    EXPECT_EQ(StarbaseTravelYears(b, c.tx, c.ty, c.t), c.years) << c.what;
  }
}

}  // namespace
}  // namespace va
