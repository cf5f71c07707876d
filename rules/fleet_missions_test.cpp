/*
 * Plays out fleet missions on small hand-built games and checks what the owner is told, what the
 * fleet is left doing and, for world missions, what the empires know of the planet. A test adds
 * worlds and fleets to a TestGame, gives orders with Order, calls Ready, and then drives single
 * weeks through Step or a whole year through RunWeeks. Ready has to follow the last unit added, so
 * tests that add a fleet later call it again. Step carries on the mission without moving the
 * fleet, so tests that use it put the fleet at the depth they need. Report texts are compared
 * literally, and rewording a report in the rules means rewording it here.
 */
#include "rules/fleet_missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gamedb/vocabulary.h"
#include "rules/test_game.h"
#include "rules/visibility.h"
#include "rules/weekly_loop.h"

namespace va {
namespace {

using test::TestGame;

// Takes a fleet's record number and turns it into the work-list index that the mission step
// expects. The directory is built anew on each call, so nothing it caches carries over from one
// step to the next; only the directory test at the end keeps one across calls.
void Step(TestGame& t, int record) {
  UnitDirectory dir;
  dir.Build(t.game);
  FleetMissionStep(t.ctx, dir, t.FleetEntry(record));
}

// Gives an empty string when the empire has no report, because back() on an empty list is
// undefined. A missing report then shows up as a text mismatch and not as a crash.
std::string LastBody(const TestGame& t, int empire) {
  auto reports = t.ReportsTo(empire);
  return reports.empty() ? "" : TestGame::Body(reports.back());
}

// Writes the order straight into the record, whose fields are single bytes, so values must lie in
// 0 to 255. It leaves target_id alone: missions 4 and 13, which follow a starbase or a fleet by
// number, need that set separately.
void Order(FleetRecord& f, int mission, int tx, int ty, int tz, int speed) {
  f.mission = static_cast<uint8_t>(mission);
  f.target_x = static_cast<uint8_t>(tx);
  f.target_y = static_cast<uint8_t>(ty);
  f.target_z = static_cast<uint8_t>(tz);
  f.speed = static_cast<uint8_t>(speed);
}

// Runs the full year although the fleet arrives early, so the single report also shows that a
// fleet back on mission 0 stays silent for the remaining weeks.
TEST(FleetMissionsTest, MoveArrivesInTheWeekItsSpeedGivesWithItsReport) {
  TestGame t;
  // The arguments are owner, fleet number, sector x and y, depth and, when given, the count of
  // destroyers. The return value is the record number, which need not equal the fleet number.
  int k = t.AddFleet(1, 1, 3, 3, 0.0);  // destroyers: speed 6
  t.Fleet(k).frac_x = 0.6;
  Order(t.Fleet(k), 1, 5, 3, 0, 6);
  t.Ready();
  RunWeeks(t.ctx);
  // A target in open space is reached on entering its sector: 1.4 sectors
  // at 6/52 a week, the 13th week.
  const int week = static_cast<int>(std::ceil(1.4 / (6.0 / 52)));
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  const std::vector<std::string> expected = {
      "From your 1st Fleet, located in Sector(5,3)" + std::string(12, ' ') + "Stardate: " + std::to_string(week) +
          "/3000",
      "Move mission report: We have arrived at our destination and are ",
      "awaiting new orders.",
      "<end of transmission>",
  };
  EXPECT_EQ(reports[0], expected);
  const FleetRecord& f = t.Fleet(k);
  EXPECT_EQ(f.mission, 0);
  EXPECT_EQ(f.speed, 0);
  EXPECT_EQ(f.x, 5);
  // The fleet stops where that week's travel left it and is not moved to a fixed point of the
  // sector: 0.6 + 13 * 6/52 = 2.1, less the two sector borders crossed from 3 to 5, leaves 0.1.
  EXPECT_NEAR(f.frac_x, 0.6 + week * 6.0 / 52 - 2, 1e-9);
}

// The two scouts keep the fleet from being empty, so the reset of roe from 5 to 0 comes from the
// lack of warships alone.
TEST(FleetMissionsTest, FleetWithoutWarshipsLosesItsRulesOfEngagement) {
  TestGame t;
  int k = t.AddFleet(1, 1, 3, 3, 0.0, 0);
  t.Fleet(k).scouts = 2;
  t.Fleet(k).roe = 5;
  t.Ready();
  Step(t, k);
  EXPECT_EQ(t.Fleet(k).roe, 0);
}

// Home at (3,3) belongs to empire 2 from the start. Of empire 1's two worlds, (3,12) lies 9
// sectors away and (6,3) lies 3 away; the farther one is added first, so taking the first owned
// record would fail the test.
TEST(FleetMissionsTest, SeekHomeTurnsToTheNearestOtherWorldWhenHomeFalls) {
  TestGame t;
  int home = t.AddPlanet(3, 3, 2);
  t.AddPlanet(3, 12, 1);
  int near = t.AddPlanet(6, 3, 1);
  int k = t.AddFleet(1, 4, 3, 3, 1.0);
  Order(t.Fleet(k), 2, 3, 3, 1, 6);
  t.Ready();
  Step(t, k);
  EXPECT_EQ(LastBody(t, 1), "Seek-Home mission report: Since we have lost control of planet \"" +
                                t.game.Planet(home).name +
                                "\" in System(3,3), we are changing course and heading for a different friendly world. "
                                "Our new destination is planet \"" +
                                t.game.Planet(near).name + "\" in System(6,3).");
  EXPECT_EQ(t.Fleet(k).target_x, 6);
  EXPECT_EQ(t.Fleet(k).mission, 2);

  // With no world of its own left it holds.
  for (PlanetRecord& p : t.game.planets) p.owner = 2;
  Step(t, k);
  EXPECT_EQ(LastBody(t, 1), "Seek-Home mission report: Since we have lost control of planet \"" +
                                t.game.Planet(near).name +
                                "\" in System(6,3), we are holding our current position and awaiting new orders.");
  EXPECT_EQ(t.Fleet(k).mission, 0);
  EXPECT_EQ(t.Fleet(k).speed, 0);
  // Holding also rewrites the target to the fleet's own sector, so the lost world at x = 6 does
  // not stay behind as a stale destination.
  EXPECT_EQ(t.Fleet(k).target_x, 3);
}

// Both steps see the same fleet at depth 0.6 and nothing moves it in between, so the week number
// alone decides: in week 51 it is still under way, in week 52 being inside the system is enough to
// arrive.
TEST(FleetMissionsTest, SeekHomeArrivesInsideItsSystemInTheLastWeek) {
  TestGame t;
  t.AddPlanet(3, 3, 1);
  int k = t.AddFleet(1, 1, 3, 3, 0.6);
  Order(t.Fleet(k), 2, 3, 3, 1, 6);
  t.Ready();
  t.game.week = 51;
  Step(t, k);
  EXPECT_EQ(t.Fleet(k).mission, 2);
  t.game.week = 52;
  Step(t, k);
  EXPECT_EQ(t.Fleet(k).mission, 0);
  EXPECT_EQ(LastBody(t, 1), "Seek-Home mission report: We have arrived at our destination and are awaiting new orders.");
}

// One mission given to a fleet that lacks the ships for it. The text is the entire body expected,
// and target_z decides in the patrol and scouting texts whether the place is called a system (1)
// or a sector (0).
struct AbortCase {
  const char* name;
  int mission;
  int target_z;
  const char* text;
};

// The fleet stands at (3,3), far from its target at (7,8), so these reports also show that a
// mission is given up on the way and not only on arrival.
TEST(FleetMissionsTest, MissingShipsAbortTheMission) {
  const AbortCase cases[] = {
      {"patrol", 3, 1,
       "Patrol mission report: Since we have lost all of our warships in combat, we must abort our mission of "
       "patrolling System(7,8). We are holding position and awaiting new orders."},
      {"guard world", 5, 1,
       "Guard/Blockade World mission report: Since we have lost all of our warships in combat, we must abort our "
       "mission of guarding/blockading the world in Sector(7,8). We are holding position and awaiting new orders."},
      {"scout sector", 10, 0,
       "Scouting mission report: Since we have lost all of our scouts, we must abort our mission of scouting "
       "Sector(7,8). We are holding our current position and awaiting new orders."},
      {"scout system", 11, 1,
       "Scouting mission report: Since we have lost all of our scouts, we must abort our mission of scouting "
       "System(7,8). We are holding our current position and are awaiting new orders."},
      {"colonize", 12, 1,
       "Colonization mission report: Since we have lost all of our ETAC ships, we must abort our mission of "
       "colonizing the world in System(7,8). We are holding our current position and awaiting new orders."},
  };
  for (const AbortCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t;
    t.AddPlanet(7, 8, 2);
    int k = t.AddFleet(1, 1, 3, 3, 0.0, 0);
    // Loaded transports are neither warships, scouts nor ETAC ships. They keep the fleet in being
    // while it fails the ship requirement of all five missions.
    t.Fleet(k).loaded_transports = 3;
    // Speed 5 is set so that the later check for 0 proves the step stopped the fleet.
    Order(t.Fleet(k), c.mission, 7, 8, c.target_z, 5);
    t.Ready();
    Step(t, k);
    EXPECT_EQ(LastBody(t, 1), c.text);
    EXPECT_EQ(t.Fleet(k).mission, 0);
    EXPECT_EQ(t.Fleet(k).speed, 0);
  }
}

// A patrol or sector scout that reaches its post keeps its mission number and drops its speed to
// 0. That pair of values is how the next week tells a fleet at its post from one just arriving,
// and so why the report is sent once. The fleet has both warships and a scout, so neither mission
// is given up for lack of ships.
TEST(FleetMissionsTest, PatrolAndScoutSectorStopAtTheirPostAndStay) {
  for (int mission : {3, 10}) {
    TestGame t;
    int k = t.AddFleet(1, 1, 4, 4, 0.0);
    t.Fleet(k).scouts = 1;
    Order(t.Fleet(k), mission, 4, 4, 0, 6);
    t.Ready();
    Step(t, k);
    Step(t, k);  // no second report once stopped
    ASSERT_EQ(t.ReportsTo(1).size(), 1u);
    EXPECT_EQ(LastBody(t, 1), mission == 3 ? "Patrol mission report: We have arrived at our destination and are "
                                             "beginning our patrolling assignment."
                                           : "Scouting mission report: We have arrived at our destination and are "
                                             "beginning to scout this sector.");
    EXPECT_EQ(t.Fleet(k).mission, mission);
    EXPECT_EQ(t.Fleet(k).speed, 0);
  }
}

// The steps build on each other and their order matters. The first fleet takes the post, the
// second merges with it (1000 + 1500 = 2500 ships), and the third is turned away because 2500 +
// 1000 = 3500 would pass the limit of 3000. Had the third come before the second, it would have
// fitted.
TEST(FleetMissionsTest, GuardStarbaseFindsItsPostOrGivesUp) {
  TestGame t;
  int b = t.AddBase(1, 3, 5, 5, 1.0);
  int first = t.AddFleet(1, 1, 5, 5, 1.0, 1000);
  int second = t.AddFleet(1, 2, 5, 5, 1.0, 1500);
  int third = t.AddFleet(1, 7, 5, 5, 1.0, 1000);
  int lost = t.AddFleet(1, 8, 2, 2, 0.0);
  for (int k : {first, second, third}) Order(t.Fleet(k), 4, 5, 5, 1, 6);
  Order(t.Fleet(lost), 4, 5, 5, 1, 6);
  // No starbase 9 exists, so this fleet tests a number that has no work entry at all, as opposed
  // to a starbase that was destroyed.
  t.Fleet(lost).target_id = 9;
  for (int k : {first, second, third}) t.Fleet(k).target_id = 3;
  t.Ready();

  Step(t, first);
  EXPECT_EQ(LastBody(t, 1), "Guard Starbase mission report: We have arrived at Starbase 3 and are beginning our "
                            "guard/escort mission.");
  // The post is recorded on the starbase itself, which is where a later guard learns that somebody
  // is already there.
  EXPECT_EQ(t.Base(b).escort_fleet_id, 1);
  EXPECT_EQ(t.Fleet(first).speed, 0);

  Step(t, second);
  EXPECT_EQ(LastBody(t, 1), "Guard Starbase mission report: We have arrived at Starbase 3 and are merging with the "
                            "1st Fleet.");
  EXPECT_FALSE(t.FleetAlive(second));
  EXPECT_EQ(t.Fleet(first).destroyers, 2500);

  Step(t, third);
  EXPECT_EQ(LastBody(t, 1), "Guard Starbase mission report: We have arrived at Starbase 3 and have found the 1st Fleet "
                            "already guarding it. However, since a fleet cannot have more than 3000 ships, we cannot "
                            "merge with them. We are therefore aborting our mission and are awaiting new orders.");
  // The fleet turned away ends its mission but survives, and the escort's count stays at 2500: a
  // refused merge must not transfer part of the ships.
  EXPECT_EQ(t.Fleet(third).mission, 0);
  EXPECT_EQ(t.Fleet(first).destroyers, 2500);

  Step(t, lost);
  // An unknown starbase number is written to the log and not reported as a destruction. Comparing
  // the whole list also shows that the three steps before logged nothing.
  EXPECT_EQ(t.log.lines, std::vector<std::string>{"Fleet assigned to an unknown starbase."});
  EXPECT_EQ(t.Fleet(lost).mission, 0);
  EXPECT_EQ(t.Fleet(lost).speed, 0);

  // Killing the entry leaves it in the work list, and the directory returns first entries whether
  // alive or not. That is how the guard can tell a destroyed starbase, which it reports, from an
  // unknown one, for which the lookup gives -1.
  t.game.KillWorkEntry(t.BaseEntry(b));
  Step(t, first);
  EXPECT_EQ(LastBody(t, 1), "Guard Starbase mission report: In light of the destruction of Starbase 3, we are "
                            "holding our current position in System(5,5) and are awaiting new orders.");
  EXPECT_EQ(t.Fleet(first).mission, 0);
  // The merge took a fleet out of the middle of its owner's chain of fleets, so the links around
  // it must have been closed up.
  EXPECT_TRUE(t.ChainsIntact());
}

// Arrival leaves mission 5 in force with speed 0, as at a patrol's post. The text says Sector(6,2)
// even though the fleet stands at depth 1.0 in the system.
TEST(FleetMissionsTest, GuardWorldArrives) {
  TestGame t;
  int p = t.AddPlanet(6, 2, 3);
  int k = t.AddFleet(1, 2, 6, 2, 1.0);
  Order(t.Fleet(k), 5, 6, 2, 1, 6);
  t.Ready();
  Step(t, k);
  EXPECT_EQ(LastBody(t, 1), "Guard/Blockade World mission report: We have arrived at planet \"" +
                                t.game.Planet(p).name +
                                "\" in Sector(6,2) and are beginning our guarding/blockading assignment.");
  EXPECT_EQ(t.Fleet(k).speed, 0);
  EXPECT_EQ(t.Fleet(k).mission, 5);
}

// No planet is added, so the target sector is empty. The fleet has warships, a scout and an ETAC
// ship, which keeps the abort for missing ships from ending these missions first.
TEST(FleetMissionsTest, WorldMissionToASectorWithoutWorldEndsOnArrival) {
  for (int mission : {5, 6, 9, 11, 12}) {
    SCOPED_TRACE(mission);
    TestGame t;
    int k = t.AddFleet(1, 1, 6, 2, 1.0);
    t.Fleet(k).scouts = 1;
    t.Fleet(k).etacs = 1;
    Order(t.Fleet(k), mission, 6, 2, 1, 3);
    t.Ready();
    Step(t, k);
    ASSERT_EQ(t.ReportsTo(1).size(), 1u);
    // Only the common sentence is searched for, since each report opens with the name of its own
    // mission.
    EXPECT_NE(LastBody(t, 1).find("We have arrived at our destination and are awaiting new orders."),
              std::string::npos);
    EXPECT_EQ(t.Fleet(k).mission, 0);
  }
}

// An assault order on a world the fleet's owner already holds, with the mission the fleet should
// have afterwards.
struct GateCase {
  int mission;
  int roe;
  int next_mission;
  const char* text;
};

// The rules of engagement pick the follow-up: with roe 0 the fleet merely moves there (mission 1),
// with roe 3 or 6 it guards the world (mission 5). The fleet is still at (2,2), so the change of
// owner is noticed on the way.
TEST(FleetMissionsTest, AssaultOnAWorldNowOurOwnTurnsIntoGuardOrMove) {
  const GateCase cases[] = {
      {6, 6, 5,
       "Bombardment mission report: Since we now own the world in System(9,9), we are aborting our mission to "
       "bombard it. Until ordered otherwise, we are taking the initiative to guard this new world."},
      {6, 0, 1,
       "Bombardment mission report: Since we now own the world in System(9,9), we are aborting our mission to "
       "bombard it. Until ordered otherwise, we are going to simply move to this new world."},
      {7, 0, 1,
       "Invasion mission report: Since we now own the world in System(9,9), we are aborting our mission to invade "
       "it. Until ordered otherwise, we are simply going to move to this new world."},
      {8, 3, 5,
       "Blitz mission report: Since we now own the world in System(9,9), we are aborting our mission to blitz it. "
       "Until ordered otherwise, we are taking the initiative to guard this new world."},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.text);
    TestGame t;
    t.AddPlanet(9, 9, 1);
    int k = t.AddFleet(1, 1, 2, 2, 0.0);
    // Depth and speed start at 0 on purpose: the step has to aim the fleet into the system
    // (target_z 1) and set it off at its top speed of 6, or it would never reach the world.
    Order(t.Fleet(k), c.mission, 9, 9, 0, 0);
    t.Fleet(k).roe = static_cast<uint8_t>(c.roe);
    t.Ready();
    Step(t, k);
    EXPECT_EQ(LastBody(t, 1), c.text);
    EXPECT_EQ(t.Fleet(k).mission, c.next_mission);
    EXPECT_EQ(t.Fleet(k).target_z, 1);
    EXPECT_EQ(t.Fleet(k).speed, 6);
  }
}

// Unlike a world of the owner's own, an unowned one is found out only once the fleet is inside the
// system.
TEST(FleetMissionsTest, AssaultOnAnUnownedWorldIsCalledOff) {
  const char* const texts[] = {
      "Bombardment mission report: We have just enterd System(9,9) and have found an unowned world. Since there is "
      "nothing to destroy, we are aborting our bombardment mission and are awaiting new orders.",
      "Invasion mission report: We have just enterd System(9,9) and have found an unowned world. Since the world "
      "needs terraforming, we are aborting the invasion and are awaiting new orders.",
      "Blitz mission report: We have just enterd System(9,9) and have found an unowned world. Since the world needs "
      "terraforming, we are aborting our blitz mission and are awaiting new orders.",
  };
  for (int m = 6; m <= 8; ++m) {
    TestGame t;
    t.AddPlanet(9, 9, 0);
    int k = t.AddFleet(1, 1, 9, 9, 0.4);
    Order(t.Fleet(k), m, 9, 9, 1, 6);
    t.Ready();
    Step(t, k);
    EXPECT_TRUE(t.ReportsTo(1).empty()) << "not inside the system yet";
    // Depth is raised by hand because Step does not move the fleet. At 0.4 the fleet says nothing
    // and at 0.6 it calls off the assault, so the boundary of being inside lies between the two.
    t.Fleet(k).z = 0.6;
    Step(t, k);
    EXPECT_EQ(LastBody(t, 1), texts[m - 6]);
    EXPECT_EQ(t.Fleet(k).mission, 0);
  }
}

// What the viewing empire's mark holds beforehand selects the analysis, and viewing then replaces
// marks 0, 3, 4 and 7 by 1. Mark 6 is left as it is and yields no analysis, yet the report is
// still sent with its closing sentence and the fleet still leaves.
TEST(FleetMissionsTest, ViewReportsByWhatTheEmpireKnows) {
  struct Case {
    uint8_t mark;
    std::string analysis;
    uint8_t mark_after;
  };
  const std::string sys = "System(9,9)";
  const Case cases[] = {
      {0, "We have entered System(9,9) and have completed a long range viewing analysis of planet \"World1\". The "
          "world is owned by \"Empire2\", (Empire #2) and has a potential of 80 points. ",
       1},
      {3, "The world in System(9,9) has been terraformed by \"Empire2\", (Empire #2) since it was last viewed or "
          "scouted! ",
       1},
      {4, "The world in System(9,9) has been under an invasion attack since it was last viewed or scouted. Its "
          "present owner is \"Empire2\", (Empire #2). ",
       1},
      {7, "The world in System(9,9) has been under a blitz attack since it was last viewed or scouted. Its present "
          "owner is \"Empire2\", (Empire #2). ",
       1},
      {6, "", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mark));
    TestGame t;
    int p = t.AddPlanet(9, 9, 2, 80);
    // Knowledge is indexed by planet number less one, but by the empire's number itself.
    t.game.knowledge[p - 1][1] = c.mark;
    int k = t.AddFleet(1, 1, 9, 9, 1.0);
    Order(t.Fleet(k), 9, 9, 9, 1, 6);
    t.Ready();
    Step(t, k);
    EXPECT_EQ(LastBody(t, 1), "Viewing mission report: " + c.analysis +
                                  "Until ordered otherwise, we will be moving out of the solar system.");
    EXPECT_EQ(t.game.knowledge[p - 1][1], c.mark_after);
    const FleetRecord& f = t.Fleet(k);
    // Leaving a system is an ordinary move to depth 0 of the same sector, so the fleet later
    // arrives and reports like any other moving fleet.
    EXPECT_EQ(f.mission, 1);
    EXPECT_EQ(f.target_z, 0);
    EXPECT_EQ(f.speed, 6);
  }
}

TEST(FleetMissionsTest, ViewOfAnUnownedWorldAndOfOneCapturedOnTheWay) {
  TestGame t;
  int p = t.AddPlanet(9, 9, 0, 45);
  int k = t.AddFleet(1, 1, 9, 9, 1.0);
  Order(t.Fleet(k), 9, 9, 9, 1, 6);
  t.Ready();
  Step(t, k);
  EXPECT_EQ(LastBody(t, 1), "Viewing mission report: We have entered System(9,9) and have completed a long range "
                            "viewing analysis of the world found within. The world is unowned but has a potential of "
                            "45 points. Until ordered otherwise, we will be moving out of the solar system.");

  // The world changes hands while the second fleet is still at (2,2). That fleet was ordered with
  // speed 0, so the 6 checked below must have been set by the step.
  t.game.Planet(p).owner = 1;
  int g = t.AddFleet(1, 2, 2, 2, 0.0);
  Order(t.Fleet(g), 9, 9, 9, 1, 0);
  t.Ready();
  Step(t, g);
  EXPECT_EQ(LastBody(t, 1), "Viewing mission report: Since we now own the world in System(9,9), we are aborting our "
                            "viewing mission. Until ordered otherwise, we are simply going to proceed to Sector(9,9) "
                            "and then await new orders.");
  // The move ends in the open space of sector (9,9), since the text promises to go to the sector
  // and not to the world.
  EXPECT_EQ(t.Fleet(g).mission, 1);
  EXPECT_EQ(t.Fleet(g).target_z, 0);
  EXPECT_EQ(t.Fleet(g).speed, 6);
}

// The knowledge mark serves as the memory between weeks. A report sets it to kKnowScouted, and
// while it stays so the orbiting scout is silent; when another event changes the mark, the next
// step reports again and names that event.
TEST(FleetMissionsTest, ScoutInOrbitReportsOnceAndAgainAfterEachChange) {
  TestGame t;
  int p = t.AddPlanet(9, 9, 2, 80, 40);
  t.game.Planet(p).armies = 12;
  t.game.Planet(p).ground_batteries = 3;
  t.game.Planet(p).stardock[kCruiser] = 2;
  int k = t.AddFleet(1, 1, 9, 9, 1.0, 0);
  t.Fleet(k).scouts = 2;
  Order(t.Fleet(k), 11, 9, 9, 1, 6);
  t.Ready();
  Step(t, k);
  auto reports = t.ReportsTo(1);
  ASSERT_EQ(reports.size(), 1u);
  std::string body = TestGame::Body(reports[0]);
  // rfind with start position 0 can match only at the very beginning, so this is a test for a
  // prefix; the data that follow are checked piece by piece.
  EXPECT_EQ(body.rfind("Scouting mission report: We are in extended orbit around planet \"World1\" and have "
                       "compiled the following data:",
                       0),
            0u);
  EXPECT_NE(body.find("  Owned by: \"Empire2\", (Empire #2)"), std::string::npos);
  EXPECT_NE(body.find("Scanning the planet's stardock, we detected 2 cruisers."), std::string::npos);
  EXPECT_EQ(reports[0].back(), "<end of transmission>");
  EXPECT_EQ(t.game.knowledge[p - 1][1], kKnowScouted);
  EXPECT_EQ(t.Fleet(k).speed, 0);

  Step(t, k);
  EXPECT_EQ(t.ReportsTo(1).size(), 1u);  // nothing new

  // Stands in for a bombardment by writing just the mark it would leave; the planet's own values
  // are unchanged, so the mark alone triggers the update.
  t.game.knowledge[p - 1][1] = kKnowBombarded;
  Step(t, k);
  ASSERT_EQ(t.ReportsTo(1).size(), 2u);
  EXPECT_EQ(LastBody(t, 1).rfind("Scouting mission report: We have an update concerning the world in System(9,9). "
                                 "The world has been bombarded. We have compiled the following new data concerning "
                                 "this world:",
                                 0),
            0u);
  EXPECT_EQ(t.Fleet(k).mission, 11);
}

// Goes through the whole year loop, so flight, descent and settling are tested together. The 35th
// week follows from 2 units of way at 3/52 a week: 34 weeks cover 1.96 and 35 cover 2.02.
TEST(FleetMissionsTest, ColonizationTurnsAnUnownedWorldIntoAColony) {
  TestGame t;
  int p = t.AddPlanet(9, 9, 0, 70, 0);
  // Two other empires with different knowledge: the one that had scouted the world learns of the
  // colony, while the one that knew nothing must not learn of it.
  t.game.knowledge[p - 1][2] = kKnowScouted;
  t.game.knowledge[p - 1][3] = kKnowNothing;
  int k = t.AddFleet(1, 1, 8, 9, 0.0, 0);
  t.Fleet(k).etacs = 2;
  // The ETAC ships are written into the record after it was made, so the top speed has to be
  // worked out again from the new ships.
  t.Fleet(k).max_speed = MaxSpeed(t.Fleet(k));
  Order(t.Fleet(k), 12, 9, 9, 1, 3);
  t.Ready();
  uint8_t count = t.game.Empire(1).planet_count;
  RunWeeks(t.ctx);
  const PlanetRecord& w = t.game.Planet(p);
  EXPECT_EQ(w.owner, 1);
  EXPECT_EQ(w.armies, 1);
  EXPECT_EQ(w.production, 1.0);
  EXPECT_EQ(w.status, 2);
  EXPECT_EQ(w.name, "Not Named Yet");
  EXPECT_EQ(t.game.Empire(1).planet_count, count + 1);
  EXPECT_EQ(t.game.knowledge[p - 1][2], kKnowColonized);
  EXPECT_EQ(t.game.knowledge[p - 1][3], kKnowNothing);
  // Founding a colony does not use up an ETAC ship: the fleet still has both and can be sent on.
  EXPECT_EQ(t.Fleet(k).etacs, 2);
  EXPECT_EQ(t.Fleet(k).mission, 0);
  EXPECT_EQ(LastBody(t, 1), "Colonization mission report: We have arrived at our target world, successfully "
                            "terraformed it, and have started a new colony. We await new orders...");
  // 1 sector and the descent at 3/52 a week: the 35th week.
  EXPECT_NE(t.ReportsTo(1).back()[0].find("Stardate: 35/3000"), std::string::npos);
}

// Two colony fleets of one empire meet the same owned world. The first is already there, views it
// and leaves; the viewing sets the empire's mark, and that mark lets the second give up at (2,2)
// without making the trip.
TEST(FleetMissionsTest, ColonistsFindingAliensTurnBack) {
  TestGame t;
  int p = t.AddPlanet(9, 9, 2, 70);
  int k = t.AddFleet(1, 1, 9, 9, 1.0, 0);
  t.Fleet(k).etacs = 1;
  Order(t.Fleet(k), 12, 9, 9, 1, 3);
  t.Ready();
  Step(t, k);
  EXPECT_EQ(LastBody(t, 1), "Colonization mission report: We have entered System(9,9) and have determined that "
                            "aliens are already living on the world found within! We have gone ahead and performed a "
                            "long range viewing analysis and have determined that the world , named \"World1\", is "
                            "owned by \"Empire2\", (Empire #2) and has a potential of 70 points. We are aborting our "
                            "mission and are leaving the alien solar system.");
  EXPECT_EQ(t.game.knowledge[p - 1][1], kKnowViewed);
  EXPECT_EQ(t.Fleet(k).mission, 1);
  EXPECT_EQ(t.Fleet(k).target_z, 0);

  // Another colony fleet that has the world viewed holds where it is.
  int g = t.AddFleet(1, 2, 2, 2, 0.0, 0);
  t.Fleet(g).etacs = 1;
  Order(t.Fleet(g), 12, 9, 9, 1, 3);
  t.Ready();
  Step(t, g);
  EXPECT_EQ(LastBody(t, 1), "Colonization mission report: We have received information from the Fleet Command Center "
                            "notifying us that the world in System(9,9) is inhabited by aliens. We are therefore "
                            "aborting our mission and are holding our current position until further orders.");
  EXPECT_EQ(t.Fleet(g).mission, 0);
  // The second fleet's target is its own sector again, so it holds in place, whereas the first one
  // left on a move.
  EXPECT_EQ(t.Fleet(g).target_x, 2);
}

// A world whose owner names no empire of the game (a file written by a
// foreign tool) counts as unowned: colonists settle it, attackers call off.
TEST(FleetMissionsTest, WorldOfAnOwnerBeyondTheEmpiresCountsAsUnowned) {
  // Missions 12 and 7 take different paths for an unowned world, so each must treat owner 9 that
  // way by itself. The fleet starts at depth 1.0 and decides in its first step.
  for (int mission : {12, 7}) {
    SCOPED_TRACE(mission);
    TestGame t;
    int p = t.AddPlanet(9, 9, 0, 70);
    t.game.Planet(p).owner = 9;
    int k = t.AddFleet(1, 1, 9, 9, 1.0);
    t.Fleet(k).etacs = 1;
    Order(t.Fleet(k), mission, 9, 9, 1, 3);
    t.Ready();
    Step(t, k);
    EXPECT_EQ(t.Fleet(k).mission, 0);
    if (mission == 12) {
      EXPECT_EQ(t.game.Planet(p).owner, 1);
      EXPECT_NE(LastBody(t, 1).find("started a new colony"), std::string::npos);
    } else {
      EXPECT_NE(LastBody(t, 1).find("have found an unowned world"), std::string::npos);
    }
  }
}

// A week's step takes the fleet's record for change (which forgets its kept
// visibility) only when it changes it; the fleet joined is only read.
struct KeepCase {
  const char* name;
  int mission;
  int speed;
  int target_x;
  int roe;
  bool warships;
  // Whether the step should alter the record; the same flag says whether the kept visibility
  // should be forgotten, as the two must go together.
  bool changed;
  double other_z = 0.0;  // where the fleet to join stands
};

// The join cases differ from the unchanged one in a single value each: the fleet to join stands at
// x = 6, so a target of 7 must be corrected, and at depth 1.0 a target_z of 0 must be. Missions
// 200 and 255 check that a number beyond the known missions leaves the record alone.
TEST(FleetMissionsTest, StepTakesTheRecordForChangeOnlyWhenItChangesIt) {
  const KeepCase cases[] = {
      {"holding", 0, 0, 3, 6, true, false},
      {"holding with a speed left", 0, 4, 3, 6, true, true},
      {"moving toward its target", 1, 6, 7, 6, true, false},
      {"rules of engagement without warships", 1, 6, 7, 6, false, true},
      {"patrolling at its post", 3, 0, 3, 6, true, false},
      {"patrol arriving", 3, 6, 3, 6, true, true},
      {"joining a fleet it is already aimed at", 13, 6, 6, 6, true, false},
      {"joining a fleet that has moved", 13, 6, 7, 6, true, true},
      {"joining a fleet now inside a system", 13, 6, 6, 6, true, true, 1.0},
      {"a mission number no step knows", 200, 6, 7, 6, true, false},
      {"the last number a record holds", 255, 6, 7, 6, true, false},
  };
  for (const KeepCase& c : cases) {
    TestGame t;
    int k = t.AddFleet(1, 1, 3, 3, 0.0, c.warships ? 10 : 0);
    int other = t.AddFleet(1, 2, 6, 3, c.other_z);
    FleetRecord& setup = t.Fleet(k);
    if (!c.warships) setup.scouts = 1;
    Order(setup, c.mission, c.target_x, 3, 0, c.speed);
    setup.roe = static_cast<uint8_t>(c.roe);
    setup.target_id = 2;
    t.Ready();
    // The checks read through a const reference, so that looking at a record cannot itself count
    // as taking it for change.
    const GameState& g = t.game;
    const auto before = g.Fleet(k).Encode();
    // The two markers differ, so a value that ended up on the wrong fleet would show. They are set
    // after the orders, since preparing the record may itself forget a kept value.
    t.game.KeepVisibility(k, -1.0);  // markers: only a forget replaces them
    t.game.KeepVisibility(other, -2.0);

    Step(t, k);
    EXPECT_EQ(g.Fleet(k).Encode() != before, c.changed) << c.name;
    if (c.changed)
      EXPECT_TRUE(std::isnan(g.KeptVisibility(k))) << c.name;  // forgotten
    else
      EXPECT_EQ(g.KeptVisibility(k), -1.0) << c.name;
    EXPECT_EQ(g.KeptVisibility(other), -2.0) << c.name;
    if (c.mission == 13) {
      // A joiner aims at the sector and rounded depth of the fleet it joins.
      const FleetRecord& f = g.Fleet(k);
      const FleetRecord& o = g.Fleet(other);
      EXPECT_EQ(f.target_x, o.x) << c.name;
      EXPECT_EQ(f.target_y, o.y) << c.name;
      EXPECT_EQ(f.target_z, RoundedDepth(o.z)) << c.name;
    }
  }
}

// The order names sector (1,1), but the joiner re-aims at fleet 3 each week and so meets it at
// (6,6). The merged fleet is as slow as its slowest ships: the destroyers could do 6, the ETAC
// ships bring it down to 3.
TEST(FleetMissionsTest, JoinMergesWithTheTargetFleet) {
  TestGame t;
  int a = t.AddFleet(1, 3, 6, 6, 0.0, 100);
  int b = t.AddFleet(1, 5, 5, 6, 0.0, 0);
  t.Fleet(b).etacs = 4;
  t.Fleet(b).max_speed = MaxSpeed(t.Fleet(b));
  Order(t.Fleet(b), 13, 1, 1, 0, 3);
  t.Fleet(b).target_id = 3;
  t.Ready();
  RunWeeks(t.ctx);
  EXPECT_FALSE(t.FleetAlive(b));
  const FleetRecord& f = t.Fleet(a);
  EXPECT_EQ(f.destroyers, 100);
  EXPECT_EQ(f.etacs, 4);
  EXPECT_EQ(f.max_speed, 3);
  EXPECT_EQ(LastBody(t, 1), "Join mission report: We have joined the 3rd Fleet and are now merging with them.");
  EXPECT_TRUE(t.ChainsIntact());
  // With one fleet left, both ends of the empire's chain must point at it; the absorbed fleet was
  // the last one before.
  EXPECT_EQ(t.game.Empire(1).first_fleet, a);
  EXPECT_EQ(t.game.Empire(1).last_fleet, a);
}

// Two fleets of 2000 try to join each other, and 4000 ships would pass the limit of 3000. The step
// of the first also ends the mission of the second; otherwise that one would run into the same
// refusal in its own step.
TEST(FleetMissionsTest, JoinStopsAtTheShipLimitOrWhenTheTargetIsGone) {
  TestGame t;
  int a = t.AddFleet(1, 1, 6, 6, 0.0, 2000);
  int b = t.AddFleet(1, 2, 6, 6, 0.0, 2000);
  Order(t.Fleet(a), 13, 6, 6, 0, 6);
  t.Fleet(a).target_id = 2;
  Order(t.Fleet(b), 13, 6, 6, 0, 6);
  t.Fleet(b).target_id = 1;
  t.Ready();
  Step(t, a);
  EXPECT_EQ(LastBody(t, 1), "Join mission report: We have reached the 2nd Fleet but cannot merge with them. If we "
                            "merged, we would have more than 3000 starships in the resulting fleet. We are thus "
                            "aborting our mission and are awaiting new orders.");
  EXPECT_TRUE(t.FleetAlive(a));
  EXPECT_TRUE(t.FleetAlive(b));
  EXPECT_EQ(t.Fleet(a).mission, 0);
  EXPECT_EQ(t.Fleet(b).mission, 0);  // it was joining us

  int c = t.AddFleet(1, 4, 2, 2, 1.0);
  Order(t.Fleet(c), 13, 6, 6, 0, 6);
  // No fleet 9 was ever added. A join treats a number without an entry as a destroyed fleet and
  // reports it, whereas a starbase guard logs an unknown number.
  t.Fleet(c).target_id = 9;
  t.Ready();
  Step(t, c);
  EXPECT_EQ(LastBody(t, 1), "Join mission report: In light of the destruction of the 9th Fleet, we are holding our "
                            "current position in System(2,2) and are awaiting new orders.");
  EXPECT_EQ(t.Fleet(c).mission, 0);
}

// The joiners' list gives the fleet Fleet() names, whatever order the steps
// come in and whatever has changed since it was made.
TEST(FleetMissionsTest, DirectoryFindsTheJoinedFleetAsTheTableDoes) {
  TestGame t(3);
  // Record k is fleet k of empire 1 or 2; fleets 1, 3, 4 and 6 of empire 1
  // and fleet 2 of empire 2 join.
  struct Unit {
    int owner, id, target_id;
  };
  // The table holds the awkward cases: target 9 names no fleet and must give -1, fleet 6 joins
  // itself, and both empires own a fleet 2 that one of their fleets joins, so the owner has to be
  // part of the key. JoinKey gives 1 * 65536 + 2 = 65538 for empire 1 and 131074 for empire 2.
  const Unit units[] = {{1, 1, 2}, {1, 2, 0}, {1, 3, 9}, {1, 4, 2}, {2, 2, 0}, {2, 5, 2}, {1, 6, 6}};
  std::vector<int> records;
  for (const Unit& u : units) {
    int k = t.AddFleet(u.owner, u.id, 3, 3, 0.0);
    if (u.target_id != 0) {
      t.Fleet(k).mission = 13;
      t.Fleet(k).target_id = static_cast<uint16_t>(u.target_id);
    }
    records.push_back(k);
  }
  t.Ready();
  UnitDirectory dir;
  dir.Build(t.game);
  // Asks for every fleet in the order given, including those that do not join, and takes the plain
  // table lookup as the reference.
  auto expect_same = [&](const char* name, const std::vector<int>& order) {
    for (int k : order) {
      const FleetRecord& f = t.game.Fleet(k);
      const int i = t.FleetEntry(k);
      EXPECT_EQ(dir.JoinedFleet(t.game, i, f.owner, f.target_id), dir.Fleet(t.game, f.owner, f.target_id))
          << name << ", record " << k;
    }
  };
  std::vector<int> in_order = records;
  // The quick path follows the work list, whose order need not be that of the records, so the
  // fleets are sorted by work entry first.
  std::sort(in_order.begin(), in_order.end(), [&](int a, int b) { return t.FleetEntry(a) < t.FleetEntry(b); });
  expect_same("first week", in_order);
  // Taking the last joiner leaves the cursor one past the list, where Listed fails on its bounds
  // check, so a new week has to find its way back to the start.
  expect_same("second week", in_order);
  std::vector<int> reversed(in_order.rbegin(), in_order.rend());
  expect_same("out of order", reversed);
  // The repeated call comes when the cursor has already moved past that joiner, so it must be
  // answered by the search instead.
  expect_same("the same fleet twice", {records[0], records[0], records[3]});
  // A joiner that now joins another fleet, one that no longer joins and a
  // new joiner: the list does not know of the change.
  t.Fleet(records[3]).target_id = 1;
  t.Fleet(records[2]).mission = 0;
  t.Fleet(records[1]).mission = 13;
  t.Fleet(records[1]).target_id = 4;
  // The directory is not rebuilt, so its list still holds the old targets. Fleet 4 was listed
  // under key 65538 and now asks with 65537; comparing the key as well as the entry index keeps
  // the stale target from being returned.
  expect_same("after the orders changed", in_order);
  expect_same("after the orders changed, again", in_order);
}

}  // namespace
}  // namespace va
