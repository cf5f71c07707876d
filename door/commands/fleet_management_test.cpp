/*
 * Runs the fleet settings commands against scripted player input and checks both the text sent
 * back and the records left in the loaded game. Each test builds a small game in a CommandFixture,
 * queues the answers with Type, runs one command and then reads Sent. A carriage return ends each
 * answer, and an empty answer takes the default shown in the prompt. The table tests build a new
 * fixture for every row, so no row sees what another changed. Where armies move, the tests also
 * check that planet armies and loaded transports add up to the same total as before.
 */
#include "door/commands/fleet_management.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"
#include "gamedb/missions.h"

namespace va {
namespace {

// Armies of the planet plus those aboard the caller's fleets.
int ArmiesInPlay(const LoadedGame& g, int planet) {
  // One loaded transport counts as one army, so loading and unloading only shift the total between
  // the two terms.
  int armies = g.planet(planet).armies;
  for (const FleetRecord& f : g.fleets) armies += f.loaded_transports;
  return armies;
}

// Renames fleet 2 to 7 in a list that starts as 2, 3, 5, 9. The sorted result is 3, 5, 7, 9, so
// the joiners move to indices 0 and 1, the renamed fleet to 2, and fleet 9 stays at 3.
TEST(RenameFleet, NewNumberReachesJoinersAndTheGuardedBase) {
  CommandFixture f;
  f.AddBase(4, 5, 5);
  f.AddFleet(2, 5, 5);  // guards base 4 as its escort
  f.AddFleet(3, 1, 1);  // joins the 2nd
  f.AddFleet(5, 2, 2);  // joins the 2nd as well
  f.AddFleet(9, 8, 8);  // joins the 3rd: untouched
  LoadedGame& g = f.s.game;
  // The guard link is stored on both sides: the fleet's target_id holds the base number, the
  // base's escort_fleet_id holds the fleet number. Only the second has to follow a rename.
  g.fleets[0].mission = kMissionGuardStarbase;
  g.fleets[0].target_id = 4;
  g.bases[0].escort_fleet_id = 2;
  // These are positions before the sort: fleets 3 and 5, both aimed at the number that is about to
  // change.
  for (int i : {1, 2}) {
    g.fleets[i].mission = kMissionJoin;
    g.fleets[i].target_id = 2;
  }
  g.fleets[3].mission = kMissionJoin;
  g.fleets[3].target_id = 3;
  // Captured before the rename, because the sort moves fleets between slots while each slot must
  // keep its own record number.
  const std::vector<uint16_t> records = {g.fleets[0].self, g.fleets[1].self, g.fleets[2].self, g.fleets[3].self};

  f.Type("2\r7\r");
  RenameFleet(f.s);
  const std::string sent = f.Sent();
  // The default is 1 because it is the lowest number not used by fleets 2, 3, 5 and 9.
  EXPECT_TRUE(Has(sent, "Enter the new ID for this fleet or 0 to abort:  (0 - 500): [1] -> ")) << sent;
  EXPECT_TRUE(Has(sent, "The 2nd Fleet has been renamed the 7th Fleet.")) << sent;

  // Number order again; the record numbers stay with the slots.
  std::vector<int> ids;
  for (const FleetRecord& fl : g.fleets) ids.push_back(fl.fleet_id);
  EXPECT_EQ(ids, (std::vector<int>{3, 5, 7, 9}));
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(g.fleets[i].self, records[i]);
  EXPECT_EQ(g.fleets[0].target_id, 7);
  EXPECT_EQ(g.fleets[1].target_id, 7);
  EXPECT_EQ(g.fleets[2].target_id, 4);  // the renamed fleet keeps guarding base 4
  EXPECT_EQ(g.fleets[3].target_id, 3);
  EXPECT_EQ(g.bases[0].escort_fleet_id, 7);
}

// Fleets 1 and 3 exist in every row, so the lowest free number is 2. The first answer of each
// script picks fleet 1 and the rest answer the number prompt.
TEST(RenameFleet, TakenNumbersAbortsAndDefaults) {
  struct Case {
    const char* what;
    std::string typed;
    int renamedTo;  // 0 = nothing changes
    const char* seen;
  };
  // Taken numbers are counted: one is followed by a new question, the third in a row ends the
  // command. The answer 501 is turned down by the prompt itself, after which 12 is accepted.
  const Case cases[] = {
      {"empty answer takes the lowest free number", "1\r\r", 2, "renamed the 2nd Fleet."},
      {"0 aborts", "1\r0\r", 0, "\r\nAborted."},
      {"a taken number is asked again", "1\r3\r8\r", 8, "Invalid Input - there is already a 3rd Fleet."},
      {"the third taken number gives up", "1\r3\r3\r3\r", 0, "Excessive errors - aborting..."},
      {"an answer above 500 is refused", "1\r501\r12\r", 12, "\"501\" is not a response."},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddFleet(1, 1, 1);
    f.AddFleet(3, 1, 1);
    f.Type(c.typed);
    RenameFleet(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.seen)) << c.what << sent;
    const LoadedGame& g = f.s.game;
    // The list is sorted after a rename, so index 0 holds the lower of the new number and 3.
    // Renaming to 2 gives 2, 3 and expects 2; renaming to 8 gives 3, 8 and expects 3. Without a
    // rename fleet 1 stays first.
    const int expectFirst = c.renamedTo == 0 ? 1 : std::min(c.renamedTo, 3);
    EXPECT_EQ(g.fleets[0].fleet_id, expectFirst) << c.what;
    // Whatever was typed, two fleets must never end up sharing a number, since joins and escorts
    // refer to fleets by it.
    EXPECT_NE(g.fleets[0].fleet_id, g.fleets[1].fleet_id) << c.what;
    if (c.renamedTo == 0) {
      EXPECT_FALSE(Has(sent, "has been renamed")) << c.what;
    }
  }
}

TEST(ChangeRulesOfEngagement, RangeFollowsTheMissionAndUnarmedFleetsGetZero) {
  struct Case {
    const char* what;
    int mission;
    bool warships;
    std::string typed;
    int roe;
    const char* seen;
  };
  // The same answer 0 is stored for the holding fleet but refused for the patrolling one, which
  // then takes the 2. The row without warships has no answer for the rules prompt, because the
  // command sets 0 without asking.
  const Case cases[] = {
      {"holding fleet: 0..10", kMissionNone, true, "1\r0\r", 0, "(0 - 10): [6] -> "},
      {"patrolling fleet: 1..10", kMissionPatrol, true, "1\r0\r2\r", 2, "(1 - 10): [6] -> "},
      {"no warships", kMissionNone, false, "1\r", 0, "This fleet lacks the firepower to engage in combat."},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    FleetRecord& fleet = f.AddFleet(1, 2, 2);
    fleet.mission = static_cast<uint8_t>(c.mission);
    // Swapping the destroyers for scouts leaves a fleet that still has ships but none that can
    // fight.
    if (!c.warships) {
      fleet.destroyers = 0;
      fleet.scouts = 2;
    }
    f.Type(c.typed);
    ChangeRulesOfEngagement(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.seen)) << c.what << sent;
    EXPECT_EQ(f.s.game.fleets[0].roe, c.roe) << c.what;
  }
}

struct ArmyCase {
  const char* what;
  // The empty transports are the capacity for loading, as each army fills one of them; the loaded
  // ones are already full and must be kept.
  int emptyTransports, loaded;
  // The rows use 1.0 for a fleet inside the system and 0.0 for one outside it at the same
  // coordinates.
  double z;
  int planetOwner, planetArmies;
  std::string typed;
  int moved;  // armies that end up moved (load: onto the fleet; unload: onto the planet)
  const char* seen;
};

TEST(LoadArmies, MovesArmiesFromThePlanetOntoEmptyTransports) {
  // The most that can be loaded is the smaller of planet armies and empty transports: 3 armies and
  // 5 transports give 3, while 9 armies and 5 transports give the range 0 - 5. The refusal rows
  // type nothing, as the command ends before its first question.
  const ArmyCase cases[] = {
      {"default fleet, all armies that fit", 5, 0, 1.0, 1, 3, "\r\r", 3, "Loaded: 3 armies onto transports of the 2nd Fleet."},
      {"a chosen number", 5, 1, 1.0, 1, 9, "\r2\r", 2, "Loaded: 2 armies onto transports of the 2nd Fleet."},
      {"one army", 5, 0, 1.0, 1, 9, "\r1\r", 1, "Loaded: 1 army onto"},
      {"0 loads nothing", 5, 0, 1.0, 1, 9, "\r0\r", 0, "Enter the number of armies to load (0 - 5): [5] -> "},
      {"no empty transports", 0, 2, 1.0, 1, 9, "", 0, "None of your fleets contain empty transports."},
      {"outside the system", 5, 0, 0.0, 1, 9, "", 0,
       "None of your fleet(s) containing empty troop transport(s) are within a solar\r\nsystem."},
      {"own planet without armies", 5, 0, 1.0, 1, 0, "", 0,
       "are within a friendly\r\nsolar system containing armies."},
      {"a foreign planet", 5, 0, 1.0, 2, 9, "", 0,
       "None of your fleet(s) containing empty troop transport(s) are within a friendly\r\nsolar system."},
  };
  for (const ArmyCase& c : cases) {
    CommandFixture f;
    // The comma expression adds the planet and then yields 1, the number of the first planet, as
    // planets are numbered from 1.
    const int planet = (f.AddPlanet(4, 4, c.planetOwner, "Home"), 1);
    f.s.game.planet(planet).armies = static_cast<uint16_t>(c.planetArmies);
    f.AddFleet(2, 4, 4, c.z);
    FleetRecord& fleet = f.s.game.fleets[0];
    fleet.empty_transports = static_cast<uint16_t>(c.emptyTransports);
    fleet.loaded_transports = static_cast<uint16_t>(c.loaded);
    const int before = ArmiesInPlay(f.s.game, planet);
    f.Type(c.typed);
    LoadArmies(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.seen)) << c.what << sent;
    EXPECT_EQ(ArmiesInPlay(f.s.game, planet), before) << c.what;
    EXPECT_EQ(f.s.game.planet(planet).armies, c.planetArmies - c.moved) << c.what;
    EXPECT_EQ(fleet.loaded_transports, c.loaded + c.moved) << c.what;
    // Loading turns empty transports into loaded ones, so the number of transports stays the same.
    // In the first row 5 empty and 0 loaded become 2 and 3.
    EXPECT_EQ(fleet.empty_transports, c.emptyTransports - c.moved) << c.what;
  }
}

TEST(LoadArmies, ChosenFleetIsChecked) {
  // The 1st fleet qualifies and is the default; the player picks the 2nd.
  struct Case {
    const char* what;
    double z;
    int x, emptyTransports;
    const char* seen;
  };
  const Case cases[] = {
      {"no empty transports", 1.0, 4, 0, "The 2nd Fleet does not contain any empty troop transport ships."},
      {"outside a system", 0.0, 4, 3, "The 2nd Fleet is not within a solar system."},
      {"at a planet of another empire", 1.0, 6, 3, "You do not control the planet in solar system (6,4)."},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddPlanet(4, 4, 1, "Home").armies = 5;
    f.AddPlanet(6, 4, 2, "Other").armies = 5;
    // Without one qualifying fleet the command would stop before asking, and the checks on the
    // chosen fleet would not be reached.
    f.AddFleet(1, 4, 4).empty_transports = 2;
    FleetRecord& second = f.AddFleet(2, c.x, 4, c.z);
    second.empty_transports = static_cast<uint16_t>(c.emptyTransports);
    f.Type("2\r");
    LoadArmies(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "Load armies onto which fleet (1 - 2) or <A>bort? [1] -> ")) << c.what << sent;
    EXPECT_TRUE(Has(sent, c.seen)) << c.what << sent;
    EXPECT_EQ(f.s.game.planet(1).armies, 5) << c.what;
  }
}

TEST(UnloadArmies, MovesArmiesBackAndEndsAssaultsWithoutThem) {
  struct Case {
    const char* what;
    int mission;
    std::string typed;
    int unloaded;
    int missionAfter;
    const char* seen;
  };
  // An invasion ends once any army leaves, here 1 of 4. A blitz goes on while armies remain, 3 of
  // 4 unloaded, and ends when all 4 are gone. A plain move survives even a full unloading.
  const Case cases[] = {
      {"all of them", kMissionMove, "1\r\r", 4, kMissionMove,
       "Unloaded: 4 armies from the 1st Fleet to planet \"Home\"."},
      {"some of an invasion cancels it", kMissionInvade, "1\r1\r", 1, kMissionNone, "Unloaded: 1 army from"},
      {"some of a blitz keeps it", kMissionBlitz, "1\r3\r", 3, kMissionBlitz, "Unloaded: 3 armies"},
      {"all of a blitz cancels it", kMissionBlitz, "1\r4\r", 4, kMissionNone, "Unloaded: 4 armies"},
      {"0 unloads nothing", kMissionInvade, "1\r0\r", 0, kMissionInvade,
       "Enter the number of armies to unload (0 - 4): [4] -> "},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddPlanet(4, 4, 1, "Home").armies = 2;
    FleetRecord& fleet = f.AddFleet(1, 4, 4);
    fleet.loaded_transports = 4;
    fleet.mission = static_cast<uint8_t>(c.mission);
    // A target and speed that lead away from (4,4) make it visible whether a cancelled assault was
    // really stopped.
    fleet.target_x = 9;
    fleet.speed = 5;
    f.Type(c.typed);
    UnloadArmies(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.seen)) << c.what << sent;
    // 2 armies on the planet and 4 aboard make 6, however many are unloaded.
    EXPECT_EQ(f.s.game.planet(1).armies + fleet.loaded_transports, 6) << c.what;
    EXPECT_EQ(fleet.empty_transports, c.unloaded) << c.what;
    EXPECT_EQ(fleet.mission, c.missionAfter) << c.what;
    if (c.missionAfter == kMissionNone) {
      // A cancelled assault does not fly on toward its old target.
      EXPECT_EQ(fleet.speed, 0) << c.what;
      EXPECT_EQ(fleet.target_x, 4) << c.what;
      EXPECT_EQ(fleet.target_z, 1) << c.what;
    }
  }
}

TEST(UnloadArmies, Refusals) {
  struct Case {
    const char* what;
    double z;
    int owner, loaded;
    const char* seen;
  };
  const Case cases[] = {
      {"outside the system", 0.0, 1, 2, "The 1st Fleet is not within a star system."},
      {"a planet of another empire", 1.0, 3, 2, "You do not own the planet in system (4,4)."},
      {"nothing aboard", 1.0, 1, 0, "The 1st Fleet is not carrying any armies."},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddPlanet(4, 4, c.owner, "Home").armies = 2;
    f.AddFleet(1, 4, 4, c.z).loaded_transports = static_cast<uint16_t>(c.loaded);
    f.Type("1\r");
    UnloadArmies(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.seen)) << c.what << sent;
    EXPECT_EQ(f.s.game.planet(1).armies, 2) << c.what;
    // Unloading asks for the fleet first and checks it afterwards, so a refusal must come before
    // the question about the number of armies.
    EXPECT_FALSE(Has(sent, "Enter the number of armies")) << c.what;
  }
}

}  // namespace
}  // namespace va
