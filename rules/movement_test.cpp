#include "rules/movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "gamedb/real48.h"
#include "rules/test_game.h"
#include "rules/visibility.h"

namespace va {
namespace {

using test::TestGame;

constexpr int kIpbmSpeed = 7;  // a missile's speed, sectors a year

// Bit for bit the library's floor: the sign of zero, whole numbers, the
// last value below one, values beyond 2^52 and those that are no number.
TEST(MovementTest, MapFloorIsTheLibraryFloor) {
  const double cases[] = {0.0,
                          -0.0,
                          0.5,
                          std::nextafter(1.0, 0.0),
                          1.0,
                          3.999999999,
                          255.5,
                          std::nextafter(256.0, 0.0),
                          -0.25,
                          -3.0,
                          -3.5,
                          4503599627370495.5,
                          4503599627370496.0,
                          9007199254740993.0,
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (double v : cases) {
    double want = std::floor(v), got = MapFloor(v);
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << v;
  }
  double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(MapFloor(nan)));
  // A sweep over the map's positions at sixteenths of a sector and their
  // neighbouring doubles.
  for (int k = 1; k < 256 * 16; ++k) {
    double v = k / 16.0;
    for (double u : {std::nextafter(v, 0.0), v, std::nextafter(v, 300.0)}) EXPECT_EQ(MapFloor(u), std::floor(u)) << u;
  }
}

TEST(MovementTest, DistanceClimbsOutTravelsAndDescends) {
  EXPECT_DOUBLE_EQ(Distance({3, 3, 1}, {6, 7, 1}), 5 + 1 + 1);
  EXPECT_DOUBLE_EQ(Distance({3, 3, 0}, {6, 7, 0.5}), 5.5);
  EXPECT_DOUBLE_EQ(Distance({3, 3, 1}, {3, 3, 0.25}), 0.75);
  EXPECT_DOUBLE_EQ(Distance({3, 3, 0}, {3, 3, 0}), 0);
}

// Week by week from inside one system to the system two sectors east at
// speed 6: 1 + 2 + 1 sectors at 6/52 a week.
TEST(MovementTest, SystemToSystemTripTakesItsDistanceOverSpeed) {
  SpacePoint c{3.5, 3.5, 1.0};
  const SpacePoint target{5.5, 3.5, 1.0};
  const double step = 6.0 / 52;
  int arrival = 0;
  for (int week = 1; week <= 52 && arrival == 0; ++week) {
    c = StepToward(c, target, 6);
    double done = week * step;
    if (done < 1) {
      EXPECT_NEAR(c.z, 1 - done, 1e-12) << week;
      EXPECT_DOUBLE_EQ(c.x, 3.5);
    } else if (done < 3) {
      EXPECT_EQ(c.z, 0.0) << week;
      EXPECT_NEAR(c.x, 3.5 + done - 1, 1e-12) << week;
    }
    if (c.x == target.x && c.z == 1.0) arrival = week;
  }
  EXPECT_EQ(arrival, static_cast<int>(std::ceil(4 / step)));  // week 35
  EXPECT_EQ(arrival, 35);
}

TEST(MovementTest, StepsOfOneWeek) {
  struct Case {
    const char* name;
    SpacePoint from, target;
    double speed;
    SpacePoint expected;
  };
  const double s = 5.2 / 52;  // 0.1
  const Case cases[] = {
      {"holding", {3.5, 3.5, 0.4}, {6.5, 3.5, 1}, 0, {3.5, 3.5, 0.4}},
      {"diagonal", {3.5, 3.5, 0}, {6.5, 7.5, 0}, 5.2, {3.5 + s * 0.6, 3.5 + s * 0.8, 0}},
      {"climb out to open space of its own sector", {3.5, 3.5, 1}, {3.5, 3.5, 0}, 5.2, {3.5, 3.5, 1 - s}},
      {"reach the centre and descend", {3.45, 3.5, 0}, {3.5, 3.5, 1}, 5.2, {3.5, 3.5, s - 0.05}},
      {"no descent past the target depth", {3.5, 3.5, 0.95}, {3.5, 3.5, 1}, 5.2, {3.5, 3.5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpacePoint got = StepToward(c.from, c.target, c.speed);
    EXPECT_NEAR(got.x, c.expected.x, 1e-12);
    EXPECT_NEAR(got.y, c.expected.y, 1e-12);
    EXPECT_NEAR(got.z, c.expected.z, 1e-12);
  }
}

TEST(MovementTest, FleetRecordAndWorkEntryFollowAndMarksClearOnNewSector) {
  TestGame t;
  int k = t.AddFleet(1, 1, 3, 3, 0.0);
  FleetRecord& f = t.Fleet(k);
  f.speed = 6;
  f.target_x = 4;
  f.target_y = 3;
  f.target_z = 2;  // counts as 1
  f.frac_x = 0.9;
  t.Ready();
  int i = t.FleetEntry(k);
  WorkRecord marks;
  marks.seen_by[2] = 3;
  t.seen.Write(t.game.work[i].seen_record, marks);

  MoveObject(t.ctx, i);  // 3.9 + 6/52 crosses into sector 4
  EXPECT_EQ(f.x, 4);
  EXPECT_NEAR(f.frac_x, 0.015384615, 1e-6);
  EXPECT_EQ(t.game.work[i].x, 4);
  EXPECT_EQ(t.game.places.At(4, 3, false), std::vector<int>{i});
  EXPECT_EQ(t.seen.Read(t.game.work[i].seen_record).seen_by[2], 0);

  t.seen.Write(t.game.work[i].seen_record, marks);
  MoveObject(t.ctx, i);  // within sector 4, still in open space
  EXPECT_EQ(t.seen.Read(t.game.work[i].seen_record).seen_by[2], 3);
  for (int w = 0; w < 20; ++w) MoveObject(t.ctx, i);
  EXPECT_EQ(f.z, 1.0);
  EXPECT_TRUE(t.game.work[i].in_system);
}

// Whatever a week's step leaves, the record read back from its file names
// the sector the position is in, with both fractions in [0, 1), and holds
// what the program held in memory.
TEST(MovementTest, StoredPositionsStayInsideTheirSector) {
  auto check_stored = [](const FleetRecord& f, const std::string& what) {
    auto bytes = f.Encode();
    FleetRecord back = FleetRecord::Decode(Bytes(bytes.data(), bytes.size()));
    EXPECT_GE(back.frac_x, 0.0) << what;
    EXPECT_LT(back.frac_x, 1.0) << what;
    EXPECT_GE(back.frac_y, 0.0) << what;
    EXPECT_LT(back.frac_y, 1.0) << what;
    EXPECT_EQ(back.x, f.x) << what;
    EXPECT_EQ(back.y, f.y) << what;
    EXPECT_EQ(back.frac_x, f.frac_x) << what;
    EXPECT_EQ(back.frac_y, f.frac_y) << what;
  };
  // Just below a whole number, where the 6-byte real rounds up to 1.
  const double below_one[] = {std::nextafter(1.0, 0.0), 1.0 - std::ldexp(1.0, -41), 1.0 - std::ldexp(1.0, -45),
                              1.0 - 1e-13};
  for (double frac : below_one) {
    TestGame t;
    int k = t.AddFleet(1, 1, 3, 3, 0.0);
    FleetRecord& f = t.Fleet(k);
    f.speed = 6;
    f.frac_x = frac;  // moving along y only keeps the x fraction
    f.frac_y = frac;
    f.target_x = 3;
    f.target_y = 9;
    f.target_z = 0;
    t.Ready();
    MoveObject(t.ctx, t.FleetEntry(k));
    check_stored(f, "fraction " + std::to_string(frac));
  }
  // Random trips between sector centres and near-boundary starts.
  Rng rng(20261226);
  for (int trip = 0; trip < 300; ++trip) {
    TestGame t;
    int k = t.AddFleet(1, 1, 2 + static_cast<int>(rng.Below(14)), 2 + static_cast<int>(rng.Below(14)), 0.0);
    FleetRecord& f = t.Fleet(k);
    f.speed = static_cast<uint8_t>(1 + rng.Below(9));
    f.frac_x = rng.Below(2) ? below_one[rng.Below(4)] : rng.Fraction();
    f.frac_y = rng.Below(2) ? below_one[rng.Below(4)] : rng.Fraction();
    f.target_x = static_cast<uint8_t>(1 + rng.Below(17));
    f.target_y = static_cast<uint8_t>(1 + rng.Below(17));
    f.target_z = 0;
    t.Ready();
    for (int week = 0; week < 20; ++week) {
      MoveObject(t.ctx, t.FleetEntry(k));
      check_stored(f, "trip " + std::to_string(trip) + " week " + std::to_string(week));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A unit's week is the step StepToward takes from where its record stands,
// stored as the record keeps it, bit for bit: from open space (depth +0 and
// -0), from inside a system, from its target's sector and from others, from
// fractions just below a whole sector and from the target point itself;
// fleets and missiles alike. Its work entry ends up at the stored place.
TEST(MovementTest, UnitStepIsStepTowardStored) {
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const double fractions[] = {0.5, 0.0, 0.25, std::nextafter(1.0, 0.0), 1.0 - std::ldexp(1.0, -40), 0.999};
  const double depths[] = {0.0, -0.0, 1.0, 0.5, 0.3, 0.75};
  Rng rng(20261227);
  for (int unit = 0; unit < 400; ++unit) {
    TestGame t;
    const bool missile = unit % 3 == 2;
    const int x = 2 + static_cast<int>(rng.Below(6)), y = 2 + static_cast<int>(rng.Below(6));
    const int tx = rng.Below(4) == 0 ? x : 1 + static_cast<int>(rng.Below(9));
    const int ty = rng.Below(4) == 0 ? y : 1 + static_cast<int>(rng.Below(9));
    int k, entry;
    if (missile) {
      k = t.AddIpbm(1, 1, x, y, tx, ty);
      entry = 0;
    } else {
      k = t.AddFleet(1, 1, x, y, 0.0);
      entry = -1;
    }
    auto position = [&]() -> std::tuple<uint8_t&, uint8_t&, double&, double&, double&> {
      if (missile) {
        IpbmRecord& m = t.game.ipbms[k - 1];
        return {m.x, m.y, m.frac_x, m.frac_y, m.z};
      }
      FleetRecord& f = t.game.fleets[k - 1];
      return {f.x, f.y, f.frac_x, f.frac_y, f.z};
    };
    auto [rx, ry, frac_x, frac_y, z] = position();
    frac_x = rng.Below(2) ? fractions[rng.Below(6)] : rng.Fraction();
    frac_y = rng.Below(2) ? fractions[rng.Below(6)] : rng.Fraction();
    z = rng.Below(3) ? depths[rng.Below(6)] : rng.Fraction();
    const int tz = static_cast<int>(rng.Below(3));
    int speed = kIpbmSpeed;
    if (missile) {
      t.game.ipbms[k - 1].target_z = static_cast<uint8_t>(tz);
    } else {
      FleetRecord& f = t.game.fleets[k - 1];
      f.target_x = static_cast<uint8_t>(tx);
      f.target_y = static_cast<uint8_t>(ty);
      f.target_z = static_cast<uint8_t>(tz);
      speed = f.speed = static_cast<uint8_t>(1 + rng.Below(12));
    }
    t.Ready();
    if (!missile) entry = t.FleetEntry(k);
    const SpacePoint target{tx + 0.5, ty + 0.5, static_cast<double>(TargetDepth(tz))};
    for (int week = 1; week <= 12; ++week) {
      const SpacePoint from{rx + frac_x, ry + frac_y, z};
      const SpacePoint to = StepToward(from, target, speed);
      MoveObject(t.ctx, entry);
      const double fx = std::floor(to.x), fy = std::floor(to.y);
      const std::string what = "unit " + std::to_string(unit) + ", week " + std::to_string(week);
      ASSERT_EQ(rx, static_cast<int>(fx)) << what;
      ASSERT_EQ(ry, static_cast<int>(fy)) << what;
      ASSERT_TRUE(same(frac_x, StorableFraction(to.x - fx))) << what;
      ASSERT_TRUE(same(frac_y, StorableFraction(to.y - fy))) << what;
      ASSERT_TRUE(same(z, to.z)) << what;
      const WorkEntry& w = t.game.work[entry];
      ASSERT_TRUE(w.x == rx && w.y == ry && w.in_system == InSystem(z)) << what;
    }
  }
}

// A damaged record may hold a fraction outside [0, 1), so that the position
// lies in another sector than the record names: the step still works from
// the position, as StepToward does, bit for bit.
TEST(MovementTest, StepFromAFractionOutsideItsSectorIsStepTowardStored) {
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  struct Case {
    double frac_x, frac_y, z;
    int target_x, target_y, target_z;
  };
  const Case cases[] = {
      {1.5, 0.5, 0.75, 4, 3, 1},    // the position lies in the target's sector
      {1.0, 0.5, 0.75, 4, 3, 1},    // on the target sector's edge, in a system
      {-0.25, 0.5, 0.6, 3, 3, 1},   // below its own sector
      {0.5, 2.5, 1.0, 3, 5, 1},     // two sectors up, in a system
      {0.5, -1.0, 0.3, 3, 2, 0},    // one sector down, on its edge
      {0.5, 0.5, -0.5, 3, 3, 1},    // a depth below 0
  };
  for (const Case& c : cases) {
    TestGame t;
    const int k = t.AddFleet(1, 1, 3, 3, 0.0);
    FleetRecord& f = t.Fleet(k);
    f.frac_x = c.frac_x;
    f.frac_y = c.frac_y;
    f.z = c.z;
    f.target_x = static_cast<uint8_t>(c.target_x);
    f.target_y = static_cast<uint8_t>(c.target_y);
    f.target_z = static_cast<uint8_t>(c.target_z);
    f.speed = 5;
    t.Ready();
    const SpacePoint from{f.x + f.frac_x, f.y + f.frac_y, f.z};
    const SpacePoint to = StepToward(from, {c.target_x + 0.5, c.target_y + 0.5, 1.0 * c.target_z}, 5);
    MoveObject(t.ctx, t.FleetEntry(k));
    const double fx = std::floor(to.x), fy = std::floor(to.y);
    SCOPED_TRACE(testing::Message() << "from (" << from.x << ", " << from.y << ", " << from.z << ")");
    EXPECT_EQ(f.x, static_cast<int>(fx));
    EXPECT_EQ(f.y, static_cast<int>(fy));
    EXPECT_TRUE(same(f.frac_x, StorableFraction(to.x - fx)));
    EXPECT_TRUE(same(f.frac_y, StorableFraction(to.y - fy)));
    EXPECT_TRUE(same(f.z, to.z));
  }
}

TEST(MovementTest, IpbmMovesAtSeven) {
  TestGame t;
  IpbmRecord m;
  m.owner = 1;
  m.x = m.y = 3;
  m.target_x = 9;
  m.target_y = 3;
  t.game.ipbms.push_back(m);
  WorkEntry w;
  w.owner = 1;
  w.kind = WorkKind::kIpbm;
  w.record = 1;
  w.x = w.y = 3;
  w.seen_record = t.seen.Add();
  t.game.work.push_back(w);
  t.Ready();
  MoveObject(t.ctx, 0);
  EXPECT_NEAR(t.game.ipbms[0].x + t.game.ipbms[0].frac_x, 3.5 + 7.0 / 52, 1e-12);
}

TEST(MovementTest, MovingStarbaseCarriesItsEscortAndGathersItsGuards) {
  TestGame t;
  t.AddPlanet(4, 3, 1);
  int b = t.AddBase(1, 2, 3, 3, 0.0);
  StarbaseRecord& base = t.Base(b);
  base.target_x = 4;
  base.target_y = 3;
  base.assignment = 1;
  base.in_transit = true;
  base.frac_x = 0.99;  // one week puts it into sector 4
  int escort = t.AddFleet(1, 1, 3, 3, 0.0);
  int waiting = t.AddFleet(1, 2, 4, 3, 0.0, 5);     // already where the base goes
  int far = t.AddFleet(1, 3, 8, 8, 0.0);            // on its way
  int other_owner = t.AddFleet(2, 1, 3, 3, 0.0);
  for (int k : {escort, waiting, far}) {
    t.Fleet(k).mission = 4;
    t.Fleet(k).target_id = 2;
  }
  t.Fleet(other_owner).mission = 4;
  t.Fleet(other_owner).target_id = 2;
  t.Fleet(far).speed = 4;
  base.escort_fleet_id = 1;
  t.Ready();

  MoveObject(t.ctx, t.BaseEntry(b));
  EXPECT_EQ(base.x, 4);
  const FleetRecord& e = t.Fleet(escort);
  EXPECT_EQ(e.x, 4);
  EXPECT_DOUBLE_EQ(e.frac_x, base.frac_x);
  EXPECT_EQ(e.target_x, 4);
  EXPECT_EQ(e.target_z, 0);
  EXPECT_EQ(t.game.work[t.FleetEntry(escort)].x, 4);
  EXPECT_EQ(e.destroyers, 15);  // the waiting guard merged in
  EXPECT_FALSE(t.FleetAlive(waiting));
  EXPECT_EQ(t.Fleet(far).target_x, 4);
  EXPECT_EQ(t.Fleet(far).target_y, 3);
  EXPECT_TRUE(t.FleetAlive(far));
  EXPECT_EQ(t.Fleet(other_owner).x, 3);  // another empire's fleet stays
  EXPECT_TRUE(t.ChainsIntact());
}

// Without a named escort, the base takes along the earliest fleet of its
// owner that stands at its place, guards it and holds still.
struct EscortCase {
  const char* name;
  struct Guard {
    int owner, x, speed, target_id;
  };
  std::vector<Guard> fleets;  // at (x, 3), out of the system, in work-list order
  int escort;                 // index into fleets, -1 for none
};

TEST(MovementTest, UnnamedEscortIsTheFirstStillGuardAtTheBasesPlace) {
  const EscortCase cases[] = {
      {"first of two", {{1, 3, 0, 2}, {1, 3, 0, 2}}, 0},
      {"moving guard passed over", {{1, 3, 2, 2}, {1, 3, 0, 2}}, 1},
      {"guard of another base", {{1, 3, 0, 7}}, -1},
      {"another empire's guard", {{2, 3, 0, 2}, {1, 3, 0, 2}}, 1},
      {"guard elsewhere", {{1, 6, 0, 2}}, -1},
      {"none", {}, -1},
  };
  for (const EscortCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    t.AddPlanet(4, 3, 1);
    int b = t.AddBase(1, 2, 3, 3, 0.0);
    StarbaseRecord& base = t.Base(b);
    base.target_x = 4;
    base.target_y = 3;
    base.in_transit = true;
    base.frac_x = 0.99;
    std::vector<int> records;
    int id = 1;
    for (const EscortCase::Guard& g : c.fleets) {
      int k = t.AddFleet(g.owner, id++, g.x, 3, 0.0);
      t.Fleet(k).mission = 4;
      t.Fleet(k).target_id = static_cast<uint16_t>(g.target_id);
      t.Fleet(k).speed = static_cast<uint8_t>(g.speed);
      records.push_back(k);
    }
    t.Ready();
    MoveObject(t.ctx, t.BaseEntry(b));
    ASSERT_EQ(t.Base(b).x, 4);
    for (size_t i = 0; i < records.size(); ++i) {
      const FleetRecord& f = t.Fleet(records[i]);
      bool carried = f.x == 4 && f.frac_x == t.Base(b).frac_x;
      EXPECT_EQ(carried, static_cast<int>(i) == c.escort) << "fleet " << i;
    }
  }
}

TEST(MovementTest, StarbaseAtItsTargetPointStays) {
  TestGame t;
  int b = t.AddBase(1, 1, 3, 3, 1.0);
  t.Ready();
  MoveObject(t.ctx, t.BaseEntry(b));
  EXPECT_EQ(t.Base(b).x, 3);
  EXPECT_EQ(t.Base(b).z, 1.0);
  EXPECT_DOUBLE_EQ(t.Base(b).frac_x, 0.5);
}

// A fleet that is at rest, or that stands exactly on the point its step aims
// at, has nothing to change: its record stays as it is (the step from there
// would land on the same point) and so does its kept visibility. Any other
// fleet with a speed is rewritten, and what it keeps is right for the record.
struct StillCase {
  const char* name;
  int speed;
  double frac_x, z;
  int target_x, target_z;
  bool still;
};

TEST(MovementTest, FleetWithNothingToChangeKeepsItsRecordAndVisibility) {
  const StillCase cases[] = {
      {"at rest away from its target", 0, 0.3, 0.0, 7, 1, true},
      {"on its target in the system", 5, 0.5, 1.0, 3, 1, true},
      {"on its target, depth 2 counting as 1", 5, 0.5, 1.0, 3, 2, true},
      {"on its target in open space", 5, 0.5, 0.0, 3, 0, true},
      {"in the target sector off its centre", 5, 0.6, 1.0, 3, 1, false},
      {"at the centre, climbing to open space", 5, 0.5, 1.0, 3, 0, false},
      {"at the centre, descending into the system", 5, 0.5, 0.5, 3, 1, false},
      {"under way", 5, 0.5, 0.0, 7, 0, false},
  };
  for (const StillCase& c : cases) {
    TestGame t;
    int k = t.AddFleet(1, 1, 3, 3, c.z);
    FleetRecord& setup = t.Fleet(k);
    setup.speed = static_cast<uint8_t>(c.speed);
    setup.frac_x = c.frac_x;
    setup.target_x = static_cast<uint8_t>(c.target_x);
    setup.target_y = 3;
    setup.target_z = static_cast<uint8_t>(c.target_z);
    t.Ready();
    const GameState& g = t.game;
    const FleetRecord& f = g.Fleet(k);
    const auto before = f.Encode();
    const SpacePoint here{f.x + f.frac_x, f.y + f.frac_y, f.z};
    const double visibility = FleetVisibility(f);
    t.game.KeepVisibility(k, visibility);

    MoveObject(t.ctx, t.FleetEntry(k));
    EXPECT_EQ(f.Encode() == before, c.still) << c.name;
    const double kept = g.KeptVisibility(k);
    if (c.still) {
      EXPECT_EQ(kept, visibility) << c.name;
    } else if (!std::isnan(kept)) {
      EXPECT_EQ(kept, FleetVisibility(f)) << c.name;
    }
    if (c.still && c.speed > 0) {
      // The step the fleet was spared lands where it stands.
      SpacePoint to = StepToward(here, {c.target_x + 0.5, 3.5, c.target_z > 1 ? 1.0 : c.target_z}, c.speed);
      EXPECT_TRUE(to.x == here.x && to.y == here.y && to.z == here.z) << c.name;
    }
  }
}

// Moving keeps a fleet's visibility as long as it cannot have changed: on
// every voyage, week by week, a kept value is the one the record now gives.
// (A week that forgets it has it worked out again for the next.)
TEST(MovementTest, KeptVisibilityStaysRightThroughAYearOfVoyages) {
  struct Voyage {
    int mission;
    double z;
    int target_x, target_z, speed;
  };
  const Voyage voyages[] = {
      {1, 1.0, 5, 1, 6},   // out of one system, across, into another
      {1, 0.0, 4, 0, 6},   // open space to open space
      {0, 1.0, 3, 0, 5},   // climbing out of its own system, on no mission
      {3, 0.0, 3, 1, 4},   // descending into its own sector's system
      {9, 1.0, 6, 2, 8},   // a viewing trip, depth 2 counting as 1
      {5, 0.0, 7, 1, 30},  // fast, arriving early and holding on at its target
  };
  for (const Voyage& v : voyages) {
    TestGame t;
    int k = t.AddFleet(1, 1, 3, 3, v.z);
    FleetRecord& setup = t.Fleet(k);
    setup.mission = static_cast<uint8_t>(v.mission);
    setup.scouts = 2;
    setup.target_x = static_cast<uint8_t>(v.target_x);
    setup.target_y = 3;
    setup.target_z = static_cast<uint8_t>(v.target_z);
    setup.speed = static_cast<uint8_t>(v.speed);
    t.Ready();
    const GameState& g = t.game;
    int kept_weeks = 0;
    for (int week = 1; week <= 52; ++week) {
      t.game.KeepVisibility(k, FleetVisibility(g.Fleet(k)));
      MoveObject(t.ctx, t.FleetEntry(k));
      double kept = g.KeptVisibility(k);
      if (std::isnan(kept)) continue;
      ++kept_weeks;
      EXPECT_EQ(kept, FleetVisibility(g.Fleet(k))) << "mission " << v.mission << ", week " << week;
    }
    EXPECT_GT(kept_weeks, 40) << "mission " << v.mission;
  }
}

}  // namespace
}  // namespace va
