/*
 * Plays whole order dialogues against a small galaxy and checks the stored fleet and base records
 * as well as the text sent. A script starts with the fleet number and the mission number, followed
 * by the answers which that mission asks for, with empty answers taking the defaults.
 * OrdersFixture supplies a fleet able to fly every mission; tests that need exact ship counts or
 * an emptier map start from CommandFixture or overwrite the record. Stored orders are also passed
 * through the repair rules, which must leave them unchanged, so that the door and the repair agree
 * on what a valid order is.
 */
#include "door/commands/fleet_orders.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"
#include "door/commands/coordinates.h"
#include "gamedb/missions.h"
#include "gamedb/repair.h"

namespace va {
namespace {

// Planets: 1 the caller's at (4,4), 2 another empire's at (8,8), 3 nobody's
// at (12,3), 4 the caller's at (2,8). Base 3 in the system of (4,4). The 1st
// fleet, inside (4,4), carries one ship of every kind; the 2nd waits in open
// space at (6,6).
struct OrdersFixture : CommandFixture {
  OrdersFixture() {
    AddPlanet(4, 4, 1, "Home");
    AddPlanet(8, 8, 2, "Theirs");
    AddPlanet(12, 3, 0, "Unowned");
    AddPlanet(2, 8, 1, "Second");
    AddBase(3, 4, 4);
    FleetRecord& f = AddFleet(1, 4, 4);
    // One ship of each kind, together with two own planets, a base and a second fleet, puts all
    // missions on this fleet's menu.
    f.battleships = f.cruisers = f.destroyers = 1;
    f.loaded_transports = f.empty_transports = f.etacs = f.scouts = 1;
    f.max_speed = 3;
    AddFleet(2, 6, 6, 0.0);
  }
  // Looks up index 0 on each call. After a merge that slot can hold the other fleet.
  FleetRecord& first() { return s.game.fleets[0]; }
};

// What the repair utility would make of the fleet: its record rules and its
// mission rules, with the facts the door's game holds.
FleetRecord Repaired(const LoadedGame& g, const FleetRecord& f) {
  PlanetSectors planets(MapSize(g));
  for (const PlanetRecord& p : g.planets) planets.Add(p.x, p.y, p.owner);
  // Works on a copy, so the fleet in the game stays as the command left it for the comparison.
  FleetRecord r = f;
  RepairFleetRecord(r, planets);
  MissionFacts facts;
  // Taken from the repaired record rather than the original, because the record repair runs first
  // and may have changed the target.
  facts.target_planet_owner = planets.OwnerAt(r.target_x, r.target_y);
  bool base = false;
  for (const StarbaseRecord& b : g.bases) base = base || b.base_id == r.target_id;
  facts.target_starbase_exists = base;
  for (const PlanetRecord& p : g.planets) facts.owner_has_world = facts.owner_has_world || p.owner == f.owner;
  const FleetRecord* host = nullptr;
  // A fleet cannot be its own host, so a matching number only counts when it belongs to another
  // fleet.
  for (const FleetRecord& o : g.fleets)
    if (o.fleet_id == r.target_id && o.fleet_id != r.fleet_id) host = &o;
  facts.target_fleet_exists = host != nullptr;
  RepairFleetMission(r, facts, host);
  return r;
}

TEST(GiveOrders, EveryOfferedMissionIsStoredAsTheRepairKeepsIt) {
  struct Case {
    int mission;
    std::string typed;  // after the fleet number and the mission
    int tx, ty, tz;
  };
  // The number of empty answers follows the questions asked. Seek Home needs three: next closest
  // system, speed, proceed. Guarding the base needs two, since the fleet is already there and no
  // speed is asked.
  const Case cases[] = {
      {kMissionNone, "\r", 4, 4, 1},
      {kMissionMove, "10\r10\r\r\r", 10, 10, 0},
      {kMissionMove, "12\r3\ry\r\r\r", 12, 3, 1},
      {kMissionSeekHome, "\r\r\r", 2, 8, 1},
      {kMissionPatrol, "10\r11\r\r\r", 10, 11, 0},
      {kMissionGuardStarbase, "\r\r", 4, 4, 1},
      {kMissionGuardWorld, "8\r8\r\r\r", 8, 8, 1},
      {kMissionBombard, "8\r8\r\r\r", 8, 8, 1},
      {kMissionInvade, "8\r8\r\r\r", 8, 8, 1},
      {kMissionBlitz, "12\r3\r\r\r", 12, 3, 1},
      {kMissionView, "8\r8\r\r\r", 8, 8, 1},
      {kMissionScoutSector, "1\r18\r\r\r", 1, 18, 0},
      {kMissionScoutSystem, "12\r3\r\r\r", 12, 3, 1},
      {kMissionColonize, "12\r3\r\r\r", 12, 3, 1},
      {kMissionJoin, "\r\r\r", 6, 6, 0},
  };
  for (const Case& c : cases) {
    OrdersFixture f;
    f.Type("1\r" + std::to_string(c.mission) + "\r" + c.typed);
    GiveOrders(f.s);
    const std::string sent = f.Sent();
    const FleetRecord& fleet = f.first();
    ASSERT_EQ(fleet.mission, c.mission) << sent;
    EXPECT_EQ(fleet.target_x, c.tx) << c.mission;
    EXPECT_EQ(fleet.target_y, c.ty) << c.mission;
    EXPECT_EQ(fleet.target_z, c.tz) << c.mission;
    if (c.mission == kMissionGuardStarbase) {
      EXPECT_EQ(fleet.target_id, 3);
    }
    if (c.mission == kMissionJoin) {
      EXPECT_EQ(fleet.target_id, 2);
    }
    // The condition groups as (hold or guard the base) ? 0 : 3. Those two leave the fleet where it
    // is; the others take the default speed, which is the maximum of 3.
    EXPECT_EQ(fleet.speed, fleet.mission == kMissionNone || c.mission == kMissionGuardStarbase ? 0 : 3)
        << c.mission;
    // Comparing the encoded records covers every stored field, not just the ones checked above.
    const FleetRecord r = Repaired(f.s.game, fleet);
    EXPECT_EQ(r.Encode(), fleet.Encode()) << "the repair changes mission " << c.mission;
  }
}

TEST(GiveOrders, MoveToAnEmptySectorShowsTravelTimeAndEta) {
  CommandFixture f;
  f.AddFleet(4, 5, 5);  // 2 destroyers, maximum speed 6, inside the system
  // Fleet 4, mission 1, sector (6,5), speed 1, then Yes by default. No planet lies at (6,5), so
  // the question about entering a system does not come up.
  f.Type("4\r1\r6\r5\r1\r\r");
  GiveOrders(f.s);
  const std::string sent = f.Sent();
  // The game is in year 3010: 1.5 sectors take 1 year at speed 6 and 2 years at speed 1, which
  // gives 3011 here and 3012 further down.
  EXPECT_TRUE(Has(sent, "Destination is Sector (6,5). At maximum speed, travel\r\n"
                        "time would be 1 year. ETA would be year 3011 A.D.\r\n")) << sent;
  EXPECT_TRUE(Has(sent, "The 4th Fleet's maximum speed is 6.")) << sent;
  // 1.5 sectors at speed 1.
  EXPECT_TRUE(Has(sent, "\r\nAt current speed, ETA is year 3012 A.D.\r\n")) << sent;
  EXPECT_TRUE(Has(sent, "NEW ORDERS: Move to Sector (6,5)\r\nProceed with orders? [Y]/N -> ")) << sent;
  const FleetRecord& fleet = f.s.game.fleets[0];
  EXPECT_EQ(fleet.mission, kMissionMove);
  EXPECT_EQ(fleet.target_x, 6);
  EXPECT_EQ(fleet.target_y, 5);
  EXPECT_EQ(fleet.target_z, 0);
  EXPECT_EQ(fleet.speed, 1);
}

TEST(GiveOrders, NoAtProceedOrAnAbortLeavesFleetAndBasesAsTheyWere) {
  struct Case {
    const char* what;
    std::string typed;
  };
  // With rules of engagement of 0, the patrol, guard and bombard rows each carry one extra answer
  // for that question. In the last row four bad speeds end the speed prompt, but the order is
  // still put to the player, who then declines.
  const Case cases[] = {
      {"move, N", "1\r1\r10\r10\r1\rn\r"},
      {"patrol with rules of engagement asked, N", "1\r3\r10\r10\r9\r2\rn\r"},
      {"guard at the base, N", "1\r4\r\r\rn\r"},
      {"join, N", "1\r13\r\r\rN\r"},
      {"hold, N", "1\r0\rn\r"},
      {"coordinate aborted", "1\r1\r10\ra\r"},
      {"mission menu aborted", "1\ra\r"},
      {"speed aborted, then N", "1\r6\r8\r8\r\rx\rx\rx\rx\rn\r"},
  };
  for (const Case& c : cases) {
    OrdersFixture f;
    f.first().roe = 0;  // the patrol asks for rules of engagement
    // Starting as the escort of base 3 exposes a release that happens too early: the base record
    // would lose its escort although the order was declined.
    f.first().mission = kMissionGuardStarbase;
    f.first().target_id = 3;
    f.first().speed = 2;
    f.s.game.bases[0].escort_fleet_id = 1;
    // Copies taken before the command, against which every fleet and the base are compared
    // afterwards.
    const auto fleets = f.s.game.fleets;
    const auto bases = f.s.game.bases;
    f.Type(c.typed);
    GiveOrders(f.s);
    const std::string sent = f.Sent();
    // Must hold before the loop, which indexes both lists by the old size.
    ASSERT_EQ(f.s.game.fleets.size(), fleets.size()) << c.what;
    for (size_t i = 0; i < fleets.size(); ++i)
      EXPECT_EQ(f.s.game.fleets[i].Encode(), fleets[i].Encode()) << c.what << sent;
    EXPECT_EQ(f.s.game.bases[0].Encode(), bases[0].Encode()) << c.what;
    // Giving up at a coordinate prints a different text from declining the order, so either one is
    // accepted.
    EXPECT_TRUE(Has(sent, "Orders aborted.") || Has(sent, "Aborted.")) << c.what << sent;
  }
}

TEST(GiveOrders, RulesOfEngagementAskedBeforeTheOrderAndStoredOnYes) {
  OrdersFixture f;
  f.first().roe = 0;
  // Mission 5 to (8,8), rules of engagement 9, default speed, then Yes.
  f.Type("1\r5\r8\r8\r9\r\r\r");
  GiveOrders(f.s);
  const std::string sent = f.Sent();
  const size_t roe = sent.find("Enter the number that indicates the ROE for this fleet (1 - 10): [6] -> ");
  const size_t destination = sent.find("Destination is System (8,8).");
  ASSERT_NE(roe, std::string::npos) << sent;
  // The positions in the output prove the order of the questions: the rules come before the
  // destination and travel time are shown.
  EXPECT_LT(roe, destination);
  EXPECT_EQ(f.first().roe, 9);
  EXPECT_EQ(f.first().mission, kMissionGuardWorld);
}

TEST(GiveOrders, ScoutsOnlyFleetIsOfferedItsPossibleMissions) {
  OrdersFixture f;
  FleetRecord& fleet = f.first();
  fleet.battleships = fleet.cruisers = fleet.destroyers = 0;
  fleet.loaded_transports = fleet.empty_transports = fleet.etacs = 0;
  fleet.scouts = 4;
  // Scouts bring 10 and 11, and the second fleet makes 13 possible. The combat missions 3 to 8 and
  // colonizing, 12, are missing.
  EXPECT_EQ(AvailableMissions(f.s.game, 0), (std::vector<int>{0, 1, 2, 9, 10, 11, 13}));
  // Four answers that are not on the menu. The first three each get their own message; 12 is the
  // fourth mistake and ends the command.
  f.Type("1\r7\r3\rx\r12\r");
  GiveOrders(f.s);
  const std::string sent = f.Sent();
  // Seven missions in four rows; a row holds the r-th and (r+4)-th.
  EXPECT_TRUE(Has(sent, "      <0>None (hold position)" + std::string(12, ' ') + "<10>Scout a Sector" + std::string(18, ' ') + "\r\n")) << sent;
  // The third row pairs missions 2 and 13. ">Seek Home" has 10 characters, so padding to 28 adds
  // 18 and the gap between columns 5 more, which makes 23 spaces.
  EXPECT_TRUE(Has(sent, "      <2>Seek Home" + std::string(23, ' ') + "<13>Join another fleet" + std::string(14, ' ') + "\r\n")) << sent;
  EXPECT_TRUE(Has(sent, "      <9>View a World" + std::string(20, ' ') + "\r\n")) << sent;
  EXPECT_FALSE(Has(sent, "Patrol a Sector"));
  EXPECT_TRUE(Has(sent, "Invalid Input - \"7\" is not possible for this fleet.")) << sent;
  EXPECT_TRUE(Has(sent, "Invalid Input - \"3\" is not possible for this fleet.")) << sent;
  EXPECT_TRUE(Has(sent, "Invalid Input - \"x\" is not a mission.")) << sent;
  EXPECT_TRUE(Has(sent, "Excessive errors - aborting...")) << sent;
  EXPECT_EQ(fleet.mission, kMissionNone);
}

TEST(GiveOrders, OffersFollowTheShipsAndTheEmpire) {
  struct Case {
    const char* what;
    int empty, loaded, destroyers, etacs;
    bool secondFleet, base;
    std::vector<int> offered;
  };
  // Each row shows what one condition adds: loaded transports bring 7 and 8, warships 3, 5 and 6,
  // warships together with a base 4, an ETAC 12, and a second fleet 13. The first row has a base
  // but no warships, so 4 is not offered.
  const Case cases[] = {
      {"transports without armies", 3, 0, 0, 0, true, true, {0, 1, 2, 9, 13}},
      {"loaded transports", 0, 3, 0, 0, false, true, {0, 1, 2, 7, 8, 9}},
      {"warships, no starbase", 0, 0, 2, 0, true, false, {0, 1, 2, 3, 5, 6, 9, 13}},
      {"warships and a starbase", 0, 0, 2, 0, true, true, {0, 1, 2, 3, 4, 5, 6, 9, 13}},
      {"an ETAC", 0, 0, 0, 1, false, false, {0, 1, 2, 9, 12}},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddPlanet(4, 4, 1, "Home");
    if (c.base) f.AddBase(1, 4, 4);
    FleetRecord& fleet = f.AddFleet(1, 4, 4);
    // AddFleet supplies destroyers of its own, so the count is overwritten even where the row
    // wants none.
    fleet.destroyers = static_cast<uint16_t>(c.destroyers);
    fleet.empty_transports = static_cast<uint16_t>(c.empty);
    fleet.loaded_transports = static_cast<uint16_t>(c.loaded);
    fleet.etacs = static_cast<uint16_t>(c.etacs);
    if (c.secondFleet) f.AddFleet(2, 1, 1);
    EXPECT_EQ(AvailableMissions(f.s.game, 0), c.offered) << c.what;
  }
}

TEST(GiveOrders, GuardLimitCountsTheOtherGuards) {
  struct Case {
    int ships;
    bool allowed;
  };
  // 2990 ships are on guard already: 11 more make 3001 and are refused, 10 more make exactly 3000
  // and are allowed.
  for (const Case c : {Case{11, false}, Case{10, true}}) {
    OrdersFixture f;
    // This fleet is still at (6,6), away from the base. Its ships count all the same, because the
    // limit goes by orders and not by position.
    FleetRecord& guard = f.s.game.fleets[1];
    guard.destroyers = 2990;
    guard.mission = kMissionGuardStarbase;
    guard.target_id = 3;
    FleetRecord& fleet = f.first();
    // Clears the fixture's mixed ships so that the total is exactly the row's number. The number,
    // owner and record number are lost with them and have to be set again.
    fleet = FleetRecord{};
    fleet.fleet_id = 1;
    fleet.owner = 1;
    fleet.self = 1;
    // Away from the base at (4,4), so the order involves a flight and the offer to merge with an
    // escort cannot arise.
    fleet.x = fleet.y = fleet.target_x = fleet.target_y = 9;
    fleet.z = 1.0;
    fleet.target_z = 1;
    fleet.destroyers = static_cast<uint16_t>(c.ships);
    // A value above 0 keeps the question about rules of engagement out of the script.
    fleet.roe = 6;
    f.Type("1\r4\r\r\r\r");
    GiveOrders(f.s);
    const std::string sent = f.Sent();
    // The refusal text has to appear exactly when the row is not allowed, hence the comparison
    // with the negated flag.
    EXPECT_EQ(Has(sent, "You already have 2990 starships assigned to guard Starbase 3.\r\n"
                        "You cannot have more than 3000 total starships guarding a starbase.\r\naborting..."),
              !c.allowed)
        << c.ships << sent;
    EXPECT_EQ(f.first().mission, c.allowed ? kMissionGuardStarbase : kMissionNone) << c.ships;
  }
}

TEST(GiveOrders, GuardOrdersSetAndReleaseTheEscort) {
  OrdersFixture f;
  // Ordered to guard the base where it stands: it becomes the escort.
  f.Type("1\r4\r\r\r");
  GiveOrders(f.s);
  // The fleet was already in the base's system, so the travel time was 0 years and the link was
  // set on confirmation instead of on a later arrival.
  EXPECT_EQ(f.s.game.bases[0].escort_fleet_id, 1) << f.Sent();
  // Sent elsewhere, it is no longer the escort.
  f.Type("1\r1\r10\r10\r\r\r");
  GiveOrders(f.s);
  EXPECT_EQ(f.first().mission, kMissionMove) << f.Sent();
  // The second order works on the same game as the first, so this 0 shows that leaving the base
  // undid the link.
  EXPECT_EQ(f.s.game.bases[0].escort_fleet_id, 0);
}

TEST(GiveOrders, GuardOrJoinInThePlaceOfTheOtherFleetOffersToMergeAtOnce) {
  struct Case {
    const char* what;
    std::string typed;
    const char* question;
    bool merged;
  };
  const Case cases[] = {
      {"guard, escort already there, yes", "1\r4\r\r\r", "The 2nd Fleet is already guarding Starbase 3.", true},
      {"guard, escort already there, no", "1\r4\r\rn\r", "The 2nd Fleet is already guarding Starbase 3.", false},
      {"join, together, yes", "1\r13\r2\r\r", "These two fleets are already together.", true},
  };
  for (const Case& c : cases) {
    OrdersFixture f;
    FleetRecord& escort = f.s.game.fleets[1];
    // Puts the second fleet inside the system of (4,4), next to both the base and the first fleet.
    // Merging is only offered when the two share a place.
    escort.x = escort.y = escort.target_x = escort.target_y = 4;
    escort.z = 1.0;
    escort.mission = kMissionGuardStarbase;
    escort.target_id = 3;
    f.s.game.bases[0].escort_fleet_id = 2;
    const int ships = f.first().TotalShips() + escort.TotalShips();
    f.Type(c.typed);
    GiveOrders(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.question)) << c.what << sent;
    // Checked with an assertion because the lines below index the list by the expected size.
    ASSERT_EQ(f.s.game.fleets.size(), c.merged ? 1u : 2u) << c.what << sent;
    if (c.merged) {
      // The ordered fleet is absorbed by the one already there: fleet 1 disappears, and fleet 2
      // keeps its number and holds the ships of both.
      EXPECT_EQ(f.s.game.fleets[0].fleet_id, 2) << c.what;
      EXPECT_EQ(f.s.game.fleets[0].TotalShips(), ships) << c.what;
    } else {
      EXPECT_EQ(f.first().mission, kMissionNone) << c.what;
      EXPECT_TRUE(Has(sent, "aborting...")) << c.what;
    }
  }
}

TEST(GiveOrders, HoldAndAlreadyThereAndSeekHome) {
  struct Case {
    const char* what;
    bool secondHome;
    std::string typed;
    const char* seen;
    int mission;
  };
  // The refused rows expect the earlier Move to remain. In the last row the player declines the
  // next system, so Seek Home is stored with the system the fleet is already in.
  const Case cases[] = {
      {"hold", true, "1\r0\r\r", "The 1st fleet is to hold its position until further orders.\r\nConfirm: [Y]/N -> ",
       kMissionNone},
      {"already there", true, "1\r1\r4\r4\ry\r", "Fleet is already there. Order aborted.", kMissionMove},
      {"only home", false, "1\r2\r", "The 1st fleet is already in your only controlled star system.", kMissionMove},
      {"home, stay", true, "1\r2\rn\r\r", "Do you wish this fleet to seek the next closest system? [Y]/N -> ",
       kMissionSeekHome},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddPlanet(4, 4, 1, "Home");
    // With a single planet the command stops at once; a second one makes it offer the next closest
    // system.
    if (c.secondHome) f.AddPlanet(2, 8, 1, "Second");
    FleetRecord& fleet = f.AddFleet(1, 4, 4);
    fleet.mission = kMissionMove;
    // A target and speed unlike the fleet's own position and 0 show whether holding or staying at
    // home really resets them.
    fleet.target_x = 9;
    fleet.speed = 4;
    f.Type(c.typed);
    GiveOrders(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.seen)) << c.what << sent;
    EXPECT_EQ(fleet.mission, c.mission) << c.what;
    if (c.mission == kMissionNone) {
      EXPECT_EQ(fleet.speed, 0);
      EXPECT_EQ(fleet.target_x, 4);
    }
    if (c.mission == kMissionSeekHome) {
      EXPECT_EQ(fleet.target_x, 4);  // stays in its own system
      EXPECT_EQ(fleet.speed, 0);
    }
  }
}

TEST(CalculateTime, FlankAndCurrentSpeed) {
  CommandFixture f;
  f.AddPlanet(7, 5, 2, "Theirs");
  FleetRecord& fleet = f.AddFleet(1, 5, 5);  // maximum speed 6
  // Slower than the maximum of 6, so that the two travel times differ and the second part of the
  // output appears.
  fleet.speed = 1;
  fleet.mission = kMissionMove;
  f.Type("1\r7\r5\ry\r");
  CalculateTime(f.s);
  const std::string sent = f.Sent();
  // 1.5 across, 1 out of the system, 1 into the other: 3.5 sectors.
  EXPECT_TRUE(Has(sent, "There is a star system at (7,5). Include time to enter system? Y/[N] -> ")) << sent;
  EXPECT_TRUE(Has(sent, "Traveling at flank speed, it would take 1 year to reach System (7,5).\r\n"
                        "ETA would be year 3011 A.D.\r\n")) << sent;
  // 3.5 sectors at speed 1 take 4 years, and 3010 + 4 = 3014. At speed 6 the same distance fits
  // into 1 year.
  EXPECT_TRUE(Has(sent, "Traveling at current speed, it would take 4 years to reach System (7,5).\r\n"
                        "ETA would be year 3014 A.D.\r\n")) << sent;
  EXPECT_EQ(fleet.target_x, 5);  // nothing is ordered
}

}  // namespace
}  // namespace va
