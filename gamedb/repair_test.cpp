/*
 * Exercises the repair rules on small hand-built records, mostly at the edges of each range, and
 * checks stored bytes where the form of a flag matters. The earlier tests take one rule group
 * each: header, setup, planets, empires, units, escorts and missions. The last test turns the
 * question round: it generates valid fleet orders in a tiny galaxy, DoorGame, and demands that the
 * repair leave their bytes alone. A rule that is too strict therefore fails there even when its
 * own test passes.
 */
#include "gamedb/repair.h"

#include <gtest/gtest.h>

#include <vector>

namespace va {
namespace {

TEST(RepairTest, HeaderYearAndCounts) {
  GameHeader h;
  h.empire_count = 9;
  h.year = 2999;
  RepairHeaderYear(h);
  EXPECT_EQ(h.year, 3010);
  // 3000 is the lowest year that is kept; 2999 above was replaced by 3010, not raised to 3000.
  h.year = 3000;
  RepairHeaderYear(h);
  EXPECT_EQ(h.year, 3000);

  EXPECT_EQ(CheckHeaderCounts(h, 9, 45), HeaderCounts::kOk);
  EXPECT_EQ(CheckHeaderCounts(h, 9, 36), HeaderCounts::kPlanetRecords);
  // The planet count fits the header here, so only the empire records can cause this result.
  EXPECT_EQ(CheckHeaderCounts(h, 4, 45), HeaderCounts::kEmpireRecords);
  // 8 empires with 40 planets agree with each other, so the refusal comes from 8 not being a
  // square.
  h.empire_count = 8;
  EXPECT_EQ(CheckHeaderCounts(h, 8, 40), HeaderCounts::kBadEmpireCount);
  h.empire_count = 36;  // square, but beyond what the records can number
  EXPECT_EQ(CheckHeaderCounts(h, 36, 180), HeaderCounts::kBadEmpireCount);
}

TEST(RepairTest, DailyScheduleStoresEveryDayAsOne) {
  // Bytes 3 to 9 are the seven day flags. They start as a mix of 0, 1 and 7, so the test covers
  // days switched on as well as a nonzero flag that must become exactly 1.
  std::array<uint8_t, GameHeader::kSize> bytes{0xB8, 0x0B, 4, 0, 7, 1, 0, 0, 0, 0};
  GameHeader h = GameHeader::Decode(bytes);
  ScheduleMaintenanceDaily(h);
  auto out = h.Encode();
  for (int i = 3; i < 10; ++i) EXPECT_EQ(out[i], 1) << i;
}

TEST(RepairTest, SetupRangesFlagsAndSignature) {
  struct Case {
    uint16_t timeout, expected;
  } timeouts[] = {{0, 0}, {4, 10}, {5, 5}, {30, 30}, {31, 10}, {1, 10}};
  for (const Case& c : timeouts) {
    SetupRecord s = SetupRecord::Defaults();
    s.keystroke_timeout = c.timeout;
    RepairSetupRecord(s);
    EXPECT_EQ(s.keystroke_timeout, c.expected) << c.timeout;
  }

  // A record written by another program: foreign signature, dirty reserved
  // bytes and flags stored as 7 keep the option bytes but get default COM settings.
  std::array<uint8_t, SetupRecord::kSize> bytes{};
  // The pattern puts 1 and 8 in the first two bytes, so the signature is foreign, and fills the
  // reserved area with mostly nonzero bytes that the repair has to clear.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  bytes[512] = 7;                      // snoop
  bytes[513] = 20, bytes[514] = 0;     // keystroke_timeout 20
  bytes[515] = 0, bytes[516] = 9;      // timeouts
  bytes[517] = 200;                    // minimum_time
  bytes[518] = 61, bytes[519] = 0;     // purge
  bytes[520] = 60, bytes[521] = 0;     // autopilot
  SetupRecord s = SetupRecord::Decode(bytes);
  RepairSetupRecord(s);
  auto out = s.Encode();
  EXPECT_EQ(std::string(out.begin(), out.begin() + 5), "VA111");
  EXPECT_EQ((std::array<uint8_t, 4>{out[5], out[6], out[7], out[8]}), (std::array<uint8_t, 4>{4, 3, 4, 3}));
  // The flow control flags come back as 1 although the pattern had left other nonzero values in
  // their bytes.
  EXPECT_EQ((std::array<uint8_t, 4>{out[9], out[10], out[11], out[12]}), (std::array<uint8_t, 4>{1, 1, 1, 1}));
  for (size_t i = 13; i < 512; ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(out[512], 1);
  EXPECT_EQ(out[513], 20);
  EXPECT_EQ(out[515], 0);
  // The stored 9 was a true flag and is normalised to 1, while the 0 in byte 515 stays false.
  EXPECT_EQ(out[516], 1);
  EXPECT_EQ(out[517], 0);
  EXPECT_EQ(out[518], 0);
  // 60 is the highest value allowed and stays; the 61 in the purge field above became 0.
  EXPECT_EQ(out[520], 60);

  // A signature that begins with the two letters keeps its COM settings.
  bytes[0] = 'V', bytes[1] = 'A', bytes[5] = 5;
  SetupRecord own = SetupRecord::Decode(bytes);
  RepairSetupRecord(own);
  // Byte 5 is the first COM interrupt. Its default is 4, so reading 5 shows that the defaults were
  // not applied.
  EXPECT_EQ(own.com_irq[1], 5);
}

TEST(RepairTest, PlanetRules) {
  PlanetRecord p;
  // The potential of 0 is out of range and becomes 150 before production is compared with it. Were
  // the order reversed, 120.6 would be cut to 0.
  p.x = 3, p.y = 18, p.potential = 0, p.production = 120.6, p.stored_points = 12000;
  p.build[1] = 4, p.build[10] = 2;
  p.stardock[3] = -2, p.stardock[1] = 5;
  // Owner 5 is one above the 4 empires passed in below, so the planet ends up with nobody.
  p.ground_batteries = 500, p.status = 9, p.owner = 5, p.reserved = {1, 2};
  ASSERT_TRUE(RepairPlanetRecord(p, 4, 18));
  EXPECT_EQ(p.potential, 150);
  EXPECT_DOUBLE_EQ(p.production, 120.6);  // at most 150: kept
  EXPECT_EQ(p.stored_points, 10000);
  EXPECT_EQ(p.build[1] + p.build[10], 0);
  EXPECT_EQ(p.stardock[3], 0);
  EXPECT_EQ(p.stardock[1], 5);
  // 120.6 rounds to 121, which is the limit for the 500 batteries stored.
  EXPECT_EQ(p.ground_batteries, 121);
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.owner, 0);
  EXPECT_EQ(p.reserved, (std::array<uint8_t, 2>{0, 0}));

  PlanetRecord capped;
  // The opposite case: a valid potential stays and pulls production down from 55 to 40.
  capped.x = capped.y = 1, capped.potential = 40, capped.production = 55, capped.stored_points = -3;
  ASSERT_TRUE(RepairPlanetRecord(capped, 4, 18));
  EXPECT_EQ(capped.production, 40);
  EXPECT_EQ(capped.stored_points, 0);

  // One step outside each of the four edges of an 18 by 18 map, with the other coordinate valid.
  for (auto [x, y] : {std::pair{0, 5}, std::pair{19, 5}, std::pair{5, 0}, std::pair{5, 19}}) {
    PlanetRecord off;
    off.x = static_cast<uint8_t>(x), off.y = static_cast<uint8_t>(y), off.potential = 10;
    EXPECT_FALSE(RepairPlanetRecord(off, 4, 18)) << x << "," << y;
  }
}

TEST(RepairTest, EmpireRules) {
  std::array<uint8_t, EmpireRecord::kSize> bytes{};
  bytes[0] = 1;
  EmpireRecord e = EmpireRecord::Decode(bytes);
  e.page_lines = 30, e.first_message = 9, e.last_message = 12, e.first_report = 3, e.last_report = 4;
  e.first_ipbm = 2, e.last_ipbm = 2, e.home_planet_note = {7, 7}, e.last_played_year = 2000, e.tax_rate = 101;
  // Field and raw byte are set together to look like a decoded record whose flag was stored as 5.
  // Setting the field alone would not test the normalising.
  e.raw[84 + 2] = 5;  // enemy[3] stored as 5
  e.enemy[3] = true;
  e.raw[109] = 200, e.autopilot = true;
  // In field order: 3 planets, a production sum of 250.9, fleet records 1 to 4, and a base chain
  // that begins and ends at record 2.
  EmpireTally t{3, 250.9, 1, 4, 2, 2};
  RepairEmpireRecord(e, 3005, t);
  EXPECT_EQ(e.page_lines, 24);
  EXPECT_EQ(e.first_message + e.last_message + e.first_report + e.last_report, 0);
  EXPECT_EQ(e.first_ipbm + e.last_ipbm, 0);
  EXPECT_EQ(e.home_planet_note, (std::array<uint8_t, 2>{0, 0}));
  EXPECT_EQ(e.last_played_year, 3005);
  // A rate above 100 gets the replacement 65; it is not lowered to 100.
  EXPECT_EQ(e.tax_rate, 65);
  EXPECT_EQ(e.planet_count, 3);
  EXPECT_EQ(e.total_production, 250);
  EXPECT_EQ(e.first_fleet, 1);
  EXPECT_EQ(e.last_fleet, 4);
  EXPECT_EQ(e.first_base, 2);
  auto out = e.Encode();
  // Byte 86 is enemy[3], previously 5, and byte 109 the autopilot, previously 200.
  EXPECT_EQ(out[86], 1);
  EXPECT_EQ(out[109], 1);

  EmpireRecord later = e;
  // One year after the current one, so it is pulled back to 3005. The 3001 further down lies
  // between 3000 and the current year and stays.
  later.last_played_year = 3006;
  RepairEmpireRecord(later, 3005, t);
  EXPECT_EQ(later.last_played_year, 3005);
  later.last_played_year = 3001;
  // An ownership the game does not know becomes unowned, and the name goes with it because only a
  // player's record keeps one.
  later.ownership = 7;
  later.player_name = "SOMEBODY                 ";
  RepairEmpireRecord(later, 3005, t);
  EXPECT_EQ(later.last_played_year, 3001);
  EXPECT_EQ(later.ownership, kUnowned);
  EXPECT_EQ(later.player_name, std::string(25, ' '));
}

// A minimal fleet that passes FleetQualifies on an 18 by 18 map with 4 empires. The tests change
// just the fields their case needs, so a failure points to that change. Its target is not set
// here; a test that depends on the destination sets it or expects the repair to.
FleetRecord QualifiedFleet() {
  FleetRecord f;
  f.fleet_id = 1, f.owner = 1, f.x = 5, f.y = 5, f.destroyers = 1;
  return f;
}

TEST(RepairTest, WhichUnitsQualify) {
  EXPECT_TRUE(FleetQualifies(QualifiedFleet(), 4, 18));
  FleetRecord f = QualifiedFleet();
  // 3000 is the largest total allowed; the single scout added next makes 3001.
  f.destroyers = 3000;
  EXPECT_TRUE(FleetQualifies(f, 4, 18));
  f.scouts = 1;
  EXPECT_FALSE(FleetQualifies(f, 4, 18));  // 3001 ships
  // Each case starts again from a valid fleet, so that one defect alone causes the refusal.
  f = QualifiedFleet(), f.destroyers = 0;
  EXPECT_FALSE(FleetQualifies(f, 4, 18));
  f = QualifiedFleet(), f.fleet_id = 0;
  EXPECT_FALSE(FleetQualifies(f, 4, 18));
  f.fleet_id = 501;
  EXPECT_FALSE(FleetQualifies(f, 4, 18));
  f = QualifiedFleet(), f.x = 19;
  EXPECT_FALSE(FleetQualifies(f, 4, 18));
  f = QualifiedFleet(), f.owner = 5;
  EXPECT_FALSE(FleetQualifies(f, 4, 18));

  StarbaseRecord b;
  // Every value sits at a limit that is still allowed: number 500, the last empire and the map's
  // edge in both directions.
  b.base_id = 500, b.owner = 4, b.x = 18, b.y = 1;
  EXPECT_TRUE(StarbaseQualifies(b, 4, 18));
  b.base_id = 0;
  EXPECT_FALSE(StarbaseQualifies(b, 4, 18));
  b.base_id = 3, b.owner = 0;
  EXPECT_FALSE(StarbaseQualifies(b, 4, 18));
}

TEST(RepairTest, SortDuplicatesAndEmpireLimit) {
  EXPECT_EQ(FleetSortKey(2, 1), 2000);
  EXPECT_EQ(StarbaseSortKey(2, 1), 2500);
  // The highest key, 25999, must still divide back to empire 25 and not spill over into 26.
  EXPECT_EQ(KeyOwner(StarbaseSortKey(25, 500)), 25);
  EXPECT_TRUE(KeyIsStarbase(StarbaseSortKey(3, 1)));
  // Fleet 500 has the remainder 499, the last one before the starbases begin at 500.
  EXPECT_FALSE(KeyIsStarbase(FleetSortKey(3, 500)));
  EXPECT_EQ(KeyNumber(StarbaseSortKey(3, 17)), 17);
  EXPECT_EQ(KeyNumber(FleetSortKey(3, 500)), 500);

  // Three fleets numbered 7 of empire 1 (records 4, 9, 2): record 9 stays.
  std::vector<UnitEntry> e = {{StarbaseSortKey(1, 1), 1}, {FleetSortKey(1, 7), 4}, {FleetSortKey(2, 1), 3},
                              {FleetSortKey(1, 7), 9},    {FleetSortKey(1, 7), 2}, {FleetSortKey(1, 2), 5}};
  SortUnitEntries(e);
  DropDuplicateUnits(e);
  std::vector<std::pair<int, int>> got;
  for (auto& u : e) got.push_back({u.key, u.old_record});
  // 1001 and 1006 are fleets 2 and 7 of empire 1, 1500 is its starbase 1, and 2000 is fleet 1 of
  // empire 2.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1001, 5}, {1006, 9}, {1500, 1}, {2000, 3}}));

  // 400 fleets and 200 starbases of empire 1: the last 100 starbases go; empire 2 keeps its one.
  std::vector<UnitEntry> many;
  // The starbases are added ahead of the fleets on purpose: without the sort, the limit would drop
  // fleets instead.
  for (int i = 1; i <= 200; ++i) many.push_back({StarbaseSortKey(1, i), i});
  for (int i = 1; i <= 400; ++i) many.push_back({FleetSortKey(1, i), 1000 + i});
  many.push_back({FleetSortKey(2, 1), 5000});
  SortUnitEntries(many);
  DropUnitsBeyondEmpireLimit(many);
  // 500 units of empire 1 and the one of empire 2, whose count starts afresh.
  ASSERT_EQ(many.size(), 501u);
  // The fleets fill places 0 to 399, so place 499 holds the hundredth starbase.
  EXPECT_EQ(many[499].key, StarbaseSortKey(1, 100));
  EXPECT_EQ(many[500].key, FleetSortKey(2, 1));
}

TEST(RepairTest, FleetRecordRules) {
  PlanetSectors planets(18);
  planets.Add(4, 4, 2);
  FleetRecord f = QualifiedFleet();
  f.z = 0.8, f.target_x = 19, f.target_y = 3, f.target_z = 0;
  // With no destroyer left the fleet has no warships, so even a roe within range must fall to 0. A
  // lone ETAC does 3, which also cuts the stored speed of 6.
  f.destroyers = 0, f.etacs = 1, f.roe = 5, f.speed = 6, f.max_speed = 6;
  RepairFleetRecord(f, planets);
  EXPECT_EQ(f.target_x, 5);  // off the map: own sector
  EXPECT_EQ(f.target_y, 5);
  EXPECT_EQ(f.target_z, 0);  // z rounds to 1, but no planet at (5,5)
  EXPECT_EQ(f.roe, 0);
  EXPECT_EQ(f.max_speed, 3);
  EXPECT_EQ(f.speed, 3);

  FleetRecord g = QualifiedFleet();
  // The fleet belongs to empire 1 and the planet at (4, 4) to empire 2, yet target_z stays 1: any
  // planet will do. The roe of 11 is just above the limit of 10, so it becomes 0 despite the
  // destroyer.
  g.scouts = 2, g.roe = 11, g.target_x = 4, g.target_y = 4, g.target_z = 1;
  RepairFleetRecord(g, planets);
  EXPECT_EQ(g.target_z, 1);
  EXPECT_EQ(g.roe, 0);
  EXPECT_EQ(g.max_speed, 6);
}

TEST(RepairTest, StarbaseRecordRules) {
  PlanetSectors planets(18);
  planets.Add(4, 4, 2);
  struct Case {
    int owner, x, y, target_x, target_y, assignment;
    double z;
    // In the second case the assignment falls to 0 while the depth still rounds to 1, so the base
    // is under way. In the fourth the target becomes (4, 4) with depth 0.2 rounded to 0, so the
    // base has arrived.
    int want_assignment, want_transit;
  } cases[] = {
      {2, 4, 4, 4, 4, 1, 1.0, 1, 0},   // orbiting its own world
      {3, 4, 4, 4, 4, 1, 1.0, 0, 1},   // the world is not its owner's
      {2, 4, 4, 4, 4, 0, 0.0, 0, 0},   // surveillance in the open sector
      {2, 4, 4, 30, 4, 1, 0.2, 0, 0},  // destination off the map: stays
      {2, 3, 3, 4, 4, 1, 0.0, 1, 1},   // on its way to its own world
  };
  for (const Case& c : cases) {
    StarbaseRecord b;
    b.owner = static_cast<uint8_t>(c.owner), b.x = static_cast<uint8_t>(c.x), b.y = static_cast<uint8_t>(c.y);
    b.target_x = static_cast<uint8_t>(c.target_x), b.target_y = static_cast<uint8_t>(c.target_y);
    // in_transit starts as the opposite of the wanted value, so a repair that left it alone would
    // fail in every case.
    b.assignment = static_cast<uint8_t>(c.assignment), b.z = c.z, b.in_transit = !c.want_transit;
    RepairStarbaseRecord(b, planets);
    EXPECT_EQ(b.assignment, c.want_assignment) << c.owner << " " << c.target_x;
    EXPECT_EQ(b.in_transit, c.want_transit != 0) << c.owner << " " << c.target_x;
  }
}

TEST(RepairTest, EscortIsKeptOnlyForTheGuardingFleet) {
  StarbaseRecord b;
  b.owner = 1, b.base_id = 3, b.escort_fleet_id = 7, b.x = 5, b.y = 5, b.z = 1.0;
  FleetRecord guard = QualifiedFleet();
  // Depth 0.9 against the base's 1.0: both round to 1, so the fleet counts as being in the same
  // place.
  guard.fleet_id = 7, guard.mission = kMissionGuardStarbase, guard.target_id = 3, guard.z = 0.9;
  // No planet owner, the target starbase exists, and there is no target fleet.
  MissionFacts base_there{-1, true, false};

  StarbaseRecord kept = b;
  EXPECT_FALSE(RepairStarbaseEscort(kept, &guard, base_there));
  EXPECT_EQ(kept.escort_fleet_id, 7);

  FleetRecord other_mission = guard;
  other_mission.mission = kMissionPatrol;
  FleetRecord elsewhere = guard;
  // The same sector, but 0.1 rounds to 0 and the base is at depth 1.
  elsewhere.z = 0.1;
  FleetRecord unarmed = guard;
  unarmed.destroyers = 0, unarmed.scouts = 1;  // its guard mission will not stand
  // Each candidate breaks one condition of the guard, and nullptr stands for an escort number that
  // no fleet has. The base is copied afresh for each, since the repair clears the number.
  for (const FleetRecord* f : std::vector<const FleetRecord*>{&other_mission, &elsewhere, &unarmed, nullptr}) {
    StarbaseRecord cleared = b;
    EXPECT_TRUE(RepairStarbaseEscort(cleared, f, base_there));
    EXPECT_EQ(cleared.escort_fleet_id, 0);
  }
}

TEST(RepairTest, FleetMissionRules) {
  // Guard a Starbase whose base is gone: mission 0, holds its own place.
  FleetRecord f = QualifiedFleet();
  f.mission = kMissionGuardStarbase, f.target_id = 4, f.target_x = 9, f.target_y = 9, f.speed = 6, f.z = 0.7;
  // The second fact is false, so the target starbase does not exist and the mission cannot stand.
  RepairFleetMission(f, {-1, false, false}, nullptr);
  EXPECT_EQ(f.mission, 0);
  EXPECT_EQ(f.speed, 0);
  EXPECT_EQ(f.target_x, 5);
  EXPECT_EQ(f.target_z, 1);

  // Patrol with roe 0 gets 6; standing still away from its target it moves at full speed.
  FleetRecord p = QualifiedFleet();
  // max_speed is set by hand because RepairFleetMission reads it but does not work it out.
  p.mission = kMissionPatrol, p.max_speed = 6, p.speed = 0, p.target_x = 6, p.target_y = 5;
  RepairFleetMission(p, {}, nullptr);
  EXPECT_EQ(p.roe, 6);
  EXPECT_EQ(p.speed, 6);

  // Already at its destination it stays at speed 0; Move needs no roe.
  FleetRecord m = QualifiedFleet();
  // The depth 0.2 rounds to 0 and equals target_z, so the fleet has arrived and the rule for full
  // speed must not apply.
  m.mission = kMissionMove, m.target_x = 5, m.target_y = 5, m.target_z = 0, m.z = 0.2, m.max_speed = 6;
  RepairFleetMission(m, {}, nullptr);
  EXPECT_EQ(m.speed, 0);
  EXPECT_EQ(m.roe, 0);

  // Join: the destination becomes the host's place.
  FleetRecord host = QualifiedFleet();
  host.fleet_id = 2, host.x = 8, host.y = 9, host.z = 1.0;
  FleetRecord j = QualifiedFleet();
  // The target is left unset, so the coordinates checked below can only come from the host. The
  // fleet stands at (5, 5) and the host at (8, 9), hence the start at full speed.
  j.mission = kMissionJoin, j.target_id = 2, j.max_speed = 6, j.speed = 0;
  RepairFleetMission(j, {-1, false, true}, &host);
  EXPECT_EQ(j.mission, kMissionJoin);
  EXPECT_EQ(j.target_x, 8);
  EXPECT_EQ(j.target_y, 9);
  EXPECT_EQ(j.target_z, 1);
  EXPECT_EQ(j.speed, 6);
}

// The orders the door's mission menu can give, for every mix of ship kinds:
// the repair's rules must leave each of them exactly as given.
struct DoorGame {
  static constexpr int kOwner = 2, kOther = 3, kMapSize = 9;
  // Holds the three worlds added in the constructor; the open sector is left out, so a lookup
  // there gives -1.
  PlanetSectors planets{kMapSize};
  struct Place {
    int x, y;
    bool planet;
    int owner;  // -1 without a planet
  };
  // The caller's only world, a foreign world, an unowned world, open space.
  const Place own{3, 3, true, kOwner}, foreign{6, 6, true, kOther}, unowned{8, 2, true, 0}, space{5, 5, false, -1};
  // The caller's starbase 4 at its world, and the fleet 9 in open space.
  const int base_id = 4;
  FleetRecord host;

  DoorGame() {
    for (const Place& p : {own, foreign, unowned}) planets.Add(p.x, p.y, p.owner);
    // The host shares the sector of the foreign world, but its depth of 0.3 rounds to 0, so a join
    // order must keep target_z 0 even though a planet is there.
    host.owner = kOwner, host.fleet_id = 9, host.x = 6, host.y = 6, host.z = 0.3, host.destroyers = 1;
  }
  // Works from the target fields as they stand, so it has to see the fleet after
  // RepairFleetRecord. The IDs 4 and 9 differ, so one target ID cannot mean both the base and the
  // host, and a fleet does not count as its own host.
  MissionFacts FactsFor(const FleetRecord& f) const {
    MissionFacts facts;
    facts.target_planet_owner = planets.OwnerAt(f.target_x, f.target_y);
    facts.target_starbase_exists = f.target_id == base_id;
    facts.target_fleet_exists = f.target_id == host.fleet_id && f.fleet_id != host.fleet_id;
    facts.owner_has_world = true;
    return facts;
  }
};

// One destination as the door sets it: sector, in-system value, target ID.
struct DoorTarget {
  int x, y;
  double t;
  int id;
};

std::vector<DoorTarget> DoorTargets(const DoorGame& g, int mission, const FleetRecord& f) {
  using P = DoorGame::Place;
  auto world = [](const P& p) { return DoorTarget{p.x, p.y, 1.0, 0}; };
  switch (mission) {
    case kMissionNone:
      // A fleet without a mission has its own place as target, the same state that
      // RepairFleetMission enforces for mission 0.
      return {{f.x, f.y, static_cast<double>(RoundedDepth(f.z)), 0}};
    case kMissionMove:
      // The foreign sector appears twice, at depth 0 and at depth 1, because a fleet may stop in a
      // sector without entering the system.
      return {{g.space.x, g.space.y, 0, 0}, {g.foreign.x, g.foreign.y, 0, 0}, world(g.foreign), world(g.own)};
    case kMissionSeekHome:
      return {world(g.own)};
    case kMissionPatrol:
    case kMissionScoutSector:
      // Includes the fleet's own sector, which gives orders that are already fulfilled when they
      // start outside a system.
      return {{g.space.x, g.space.y, 0, 0}, {g.own.x, g.own.y, 0, 0}, {f.x, f.y, 0, 0}};
    case kMissionGuardStarbase:
      return {{g.own.x, g.own.y, 1.0, g.base_id}};
    case kMissionGuardWorld:
      return {world(g.own), world(g.foreign), world(g.unowned)};
    case kMissionJoin:
      // The depth is passed on as 0.3 and rounded when the order is built.
      return {{g.host.x, g.host.y, g.host.z, g.host.fleet_id}};
    default:  // the foreign-planet missions
      return {world(g.foreign), world(g.unowned)};
  }
}

TEST(RepairTest, EveryOrderTheDoorCanGiveSurvivesTheRepair) {
  DoorGame g;
  const MenuFacts menu{1, 1, 2};
  struct Start {
    int x, y;
    double z;
  };
  // In its own world's system, and in open space elsewhere.
  const Start starts[] = {{3, 3, 1.0}, {5, 5, 0.0}};
  int orders = 0;
  // Each of the seven bits stands for one ship kind. Starting at 1 leaves out the fleet without
  // ships.
  for (unsigned mix = 1; mix < 128; ++mix) {
    for (const Start& start : starts) {
      for (int old_roe : {0, 5}) {
        FleetRecord base;
        base.owner = DoorGame::kOwner, base.fleet_id = 5;
        base.x = static_cast<uint8_t>(start.x), base.y = static_cast<uint8_t>(start.y), base.z = start.z;
        base.frac_x = base.frac_y = 0.5;
        uint16_t* kinds[] = {&base.battleships, &base.cruisers,  &base.destroyers, &base.empty_transports,
                             &base.loaded_transports, &base.etacs, &base.scouts};
        // Bit k gives two ships of kind k: mix 5 is two battleships and two destroyers.
        for (int k = 0; k < 7; ++k) *kinds[k] = (mix >> k) & 1 ? 2 : 0;
        // Must be the value the repair computes itself, or the byte comparison would fail for
        // every order.
        base.max_speed = MaxSpeed(base);
        base.roe = base.HasWarships() ? static_cast<uint8_t>(old_roe) : 0;
        // Without warships both passes would use roe 0, so the second one is skipped as a repeat.
        if (!base.HasWarships() && old_roe != 0) continue;
        for (int mission = 0; mission < kMissionCount; ++mission) {
          if (!MissionOfferedInMenu(mission, base, menu)) continue;
          for (const DoorTarget& target : DoorTargets(g, mission, base)) {
            FleetRecord order = base;
            order.mission = static_cast<uint8_t>(mission);
            order.target_x = static_cast<uint8_t>(target.x), order.target_y = static_cast<uint8_t>(target.y);
            order.target_z = static_cast<uint8_t>(RoundedDepth(target.t));
            if (mission == kMissionGuardStarbase || mission == kMissionJoin)
              order.target_id = static_cast<uint16_t>(target.id);
            // The same arrival test as in RepairFleetMission, on rounded depths; it decides below
            // whether speed 0 is a valid order.
            const bool there = order.x == order.target_x && order.y == order.target_y &&
                               RoundedDepth(order.z) == order.target_z;
            if (there && mission != kMissionNone && mission != kMissionPatrol && mission != kMissionScoutSector &&
                mission != kMissionGuardStarbase && mission != kMissionGuardWorld)
              continue;  // the door refuses or ends these orders when the fleet is already there
            // A fleet at its target has speed 0. Otherwise the slowest and the fastest speed are
            // tried; 0 is left out because the repair would raise it.
            std::vector<uint8_t> speeds;
            if (mission == kMissionNone || there) speeds = {0};
            else speeds = {1, order.max_speed};
            std::vector<uint8_t> roes{order.roe};
            // A fighting mission with roe 0 would be changed to 6, so it is no valid order. The
            // lowest, default and highest values take its place.
            if (MissionFights(mission) && order.roe == 0) roes = {1, kDefaultRoe, kMaxRoe};
            for (uint8_t speed : speeds) {
              for (uint8_t roe : roes) {
                FleetRecord given = order;
                given.speed = speed;
                given.roe = roe;
                FleetRecord repaired = given;
                // The same sequence a fleet needs in practice: destination, depth and top speed
                // first, then the mission rules that read them.
                RepairFleetRecord(repaired, g.planets);
                RepairFleetMission(repaired, g.FactsFor(repaired),
                                   repaired.target_id == g.host.fleet_id ? &g.host : nullptr);
                ++orders;
                // Comparing encoded bytes covers all stored fields at once, including those no
                // rule is meant to touch.
                EXPECT_EQ(repaired.Encode(), given.Encode())
                    << "mission " << mission << " ships " << mix << " to (" << target.x << "," << target.y << ","
                    << target.t << ") from (" << start.x << "," << start.y << ") speed " << int(speed) << " roe "
                    << int(roe) << ": repaired mission " << int(repaired.mission) << " roe " << int(repaired.roe)
                    << " speed " << int(repaired.speed);
              }
            }
          }
        }
      }
    }
  }
  // Guards against an empty pass: if the menu offered no mission, the loops would compare nothing
  // and the test would still succeed.
  EXPECT_GT(orders, 0);
}

}  // namespace
}  // namespace va
