/*
 * Checks commissioning from the typed keys through to the records in memory and on disk. Most
 * tests load GameFixture's files, stock planet 2, queue the answers with Type, run one command and
 * compare the text sent, the unit lists and what is left in the stardock. Answers are consumed in
 * order, so each typed string has to match the exact sequence of questions. The search and listing
 * tests use the lighter CommandFixture, which has only the planets they add.
 */
#include "door/commands/commissioning.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"
#include "door/game_save.h"
#include "door/game_test_fixture.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Empire 1 owns planet 2 ("Home 1" at (2,2)) and fleets 1 and 2.
constexpr int kHome = 2;

// Fills the caller's lists up to `units` fleets and starbases in play.
void FillUnits(LoadedGame& g, int units) {
  // Adds starbases in memory only, so record counts in the files stay as they were. Units already
  // in play count towards the total, and a target at or below that number adds nothing.
  while (g.UnitsInPlay() < units) {
    StarbaseRecord b;
    b.base_id = static_cast<uint16_t>(g.bases.size() + 1);
    b.owner = 1;
    g.bases.push_back(b);
  }
}

// Follows one fleet through the whole path: dialogue, record in memory, reserved slot in the file
// and finally the saved record.
TEST(CommissionFleet, ChosenShipsBecomeTheNextFleetAtThePlanet) {
  GameFixture f;
  f.LoadFiles();
  PlanetRecord& home = f.game.planet(kHome);
  home.stardock[kDestroyer] = 3;
  home.stardock[kScout] = 2;
  home.stardock[kStarbase] = 1;
  // Destroyers: all 3 (the default); scouts: 1; done; rules of engagement 6.
  f.Type("1\r\r4\r1\r0\r\r");
  CommissionFleet(f.call.s, kHome);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "(3 in storage)")) << sent;
  EXPECT_TRUE(Has(sent, "How many new destroyers do wish to order commissioned ")) << sent;
  EXPECT_TRUE(Has(sent, "Commissioning the 3rd Fleet...\r\n")) << sent;
  EXPECT_TRUE(Has(sent, "Enter the number that indicates the ROE for this fleet")) << sent;

  ASSERT_EQ(f.game.fleets.size(), 3u);
  // The two fleets loaded from the files come first, so the new one is at index 2 and receives id
  // 3.
  const FleetRecord& made = f.game.fleets[2];
  EXPECT_EQ(made.fleet_id, 3);
  EXPECT_EQ(made.owner, 1);
  EXPECT_EQ(made.destroyers, 3);
  EXPECT_EQ(made.scouts, 1);
  EXPECT_EQ(made.TotalShips(), 4);
  EXPECT_EQ(made.x, 2);
  EXPECT_EQ(made.y, 2);
  EXPECT_EQ(made.target_x, 2);
  EXPECT_EQ(made.target_y, 2);
  // Position and target agree, which is what leaves the new fleet standing at the planet.
  EXPECT_EQ(made.target_z, 1);
  EXPECT_DOUBLE_EQ(made.z, 1.0);
  EXPECT_DOUBLE_EQ(made.frac_x, 0.5);
  EXPECT_EQ(made.mission, 0);
  EXPECT_EQ(made.speed, 0);
  EXPECT_EQ(made.max_speed, 6);
  EXPECT_EQ(made.roe, 6);
  EXPECT_EQ(home.stardock[kDestroyer], 0);
  EXPECT_EQ(home.stardock[kScout], 1);
  // The fleet dialogue must leave the starbase slot alone.
  EXPECT_EQ(home.stardock[kStarbase], 1);
  // Its slot in fleets.dat is taken at once.
  EXPECT_EQ(made.self, 4);
  // The file held three records before, so the new one is number 4 although its fleet id is 3; ids
  // count within the empire, slots within the file.
  EXPECT_EQ(f.Fleets().Count(), 4);
  EXPECT_EQ(f.ReadFleet(4).TotalShips(), 0);  // a placeholder until the save
  ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  // The ids are read from the saved files, so the new fleet must be properly linked behind the
  // empire's first two.
  EXPECT_EQ(f.FleetIdsOf(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.ReadFleet(4).destroyers, 3);
}

// Transports and scouts are not warships, so the fleet keeps a setting of 0 and the dialogue ends
// without the extra question.
TEST(CommissionFleet, WithoutWarshipsNoRulesOfEngagementQuestion) {
  GameFixture f;
  f.LoadFiles();
  PlanetRecord& home = f.game.planet(kHome);
  home.stardock[kTroopTransport] = 2;
  home.stardock[kScout] = 1;
  f.Type("5\r\r4\r\r");  // both kinds, then the stardock has no ships left
  CommissionFleet(f.call.s, kHome);
  const std::string sent = f.Sent();
  EXPECT_FALSE(Has(sent, "ROE")) << sent;
  ASSERT_EQ(f.game.fleets.size(), 3u);
  EXPECT_EQ(f.game.fleets[2].empty_transports, 2);
  EXPECT_EQ(f.game.fleets[2].scouts, 1);
  EXPECT_EQ(f.game.fleets[2].roe, 0);
}

// Each way of ending with no ships chosen must leave the stardock, the fleet list and the fleet
// file unchanged.
TEST(CommissionFleet, NothingChosenOrNothingStoredMakesNoFleet) {
  struct Case {
    const char* typed;
    int destroyers;
    int battleships;
    const char* shown;
  };
  // The second case picks destroyers but asks for 0 of them. In the third a stored battleship
  // raises the highest type to 3, so the answer 2 is accepted and then met with the cruiser
  // message. The last needs no input, as it is refused before any question.
  const Case cases[] = {
      {"0\r", 3, 0, "Commissioning starships:"},
      {"1\r0\r0\r", 3, 0, "Commissioning starships:"},
      {"2\r0\r", 3, 1, "There are no cruisers in storage at planet \"Home 1.\r\n"},
      {"", 0, 0, "You do not have any starships stored at planet \"Home 1\"."},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.LoadFiles();
    f.game.planet(kHome).stardock[kDestroyer] = c.destroyers;
    f.game.planet(kHome).stardock[kBattleship] = c.battleships;
    f.Type(c.typed);
    CommissionFleet(f.call.s, kHome);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.shown)) << c.typed << sent;
    EXPECT_EQ(f.game.fleets.size(), 2u) << c.typed;
    EXPECT_EQ(f.game.planet(kHome).stardock[kDestroyer], c.destroyers) << c.typed;
    EXPECT_EQ(f.Fleets().Count(), 3) << c.typed;
  }
}

// Calls FormCommissionedFleet directly to make the record creation fail in three ways, and expects
// the ships back each time.
TEST(CommissionFleet, ShipsGoBackWhenNoRecordCanBeMade) {
  struct Case {
    const char* what;
    bool removeFile;
    int units;
    bool tokenLeftOver = false;
    bool closes = false;
  };
  // A missing file and a token that never comes free also end the call, while reaching the unit
  // limit does not; `closes` records that difference. A `units` of 0 adds no units.
  const Case cases[] = {{"fleets.dat gone", true, 0, false, true},
                        {"500 units in play", false, 500},
                        {"Fleets.Tok never free", false, 0, true, true}};
  for (const Case& c : cases) {
    GameFixture f;
    f.LoadFiles();
    PlanetRecord& home = f.game.planet(kHome);
    home.stardock[kDestroyer] = 3;
    home.stardock[kEtac] = 1;
    FillUnits(f.game, c.units);
    if (c.removeFile) f.call.dir.Remove(kFleetFile);
    if (c.tokenLeftOver) f.call.dir.ReplaceAll("fleets.tok", {});
    ShipChoice chosen{};
    chosen[kDestroyer] = 2;
    chosen[kEtac] = 1;
    // Stands in for the dialogue, which deducts the ships first. Three destroyers become one here,
    // and the failure must bring them back to three.
    home.stardock[kDestroyer] -= 2;
    home.stardock[kEtac] -= 1;
    // Taken after FillUnits, so the comparison shows only what the failed attempt did.
    const size_t fleets = f.game.fleets.size();
    EXPECT_EQ(FormCommissionedFleet(f.call.s, kHome, chosen), -1) << c.what;
    EXPECT_EQ(home.stardock[kDestroyer], 3) << c.what;
    EXPECT_EQ(home.stardock[kEtac], 1) << c.what;
    EXPECT_EQ(f.game.fleets.size(), fleets) << c.what;
    EXPECT_EQ(f.call.s.call.doorClosing, c.closes) << c.what;
    // With the file removed there are no records to count; otherwise the original three remain and
    // no slot was used up.
    EXPECT_EQ(f.Fleets().Count(), c.removeFile ? 0 : 3) << c.what;
  }
}

// One cruiser is left after three are chosen, so the loop asks again and finds the input at an
// end. The three already taken out must become a fleet, not vanish with the call.
TEST(CommissionFleet, TheDialogueEndingWithTheCallStillFormsTheFleet) {
  GameFixture f;
  f.LoadFiles();
  PlanetRecord& home = f.game.planet(kHome);
  home.stardock[kCruiser] = 4;
  f.Type("2\r3\r");  // then the caller hangs up at the next question
  CommissionFleet(f.call.s, kHome);
  EXPECT_TRUE(f.call.s.call.doorClosing);
  ASSERT_EQ(f.game.fleets.size(), 3u);
  EXPECT_EQ(f.game.fleets[2].cruisers, 3);
  EXPECT_EQ(home.stardock[kCruiser], 1);
}

// Checks that the offered maximum is the smaller of the stock of 3 and the room left below 500
// units.
TEST(CommissionStarbases, TheLimitOf500AndOnlyTheBasesMadeLeaveTheStardock) {
  struct Case {
    int units;     // fleets and starbases in play before
    int typed;     // 0 = accept the offered maximum
    int offered;   // the prompt's maximum, 0 = refused
    int made;
  };
  // The first two rows start from the two loaded fleets, where stock is the limit. At 498 and 499
  // the room left, 2 and 1, is the limit, and at 500 the command refuses without asking.
  const Case cases[] = {{2, 0, 3, 3}, {2, 2, 3, 2}, {498, 0, 2, 2}, {499, 0, 1, 1}, {500, 0, 0, 0}};
  for (const Case& c : cases) {
    GameFixture f;
    f.LoadFiles();
    PlanetRecord& home = f.game.planet(kHome);
    home.stardock[kStarbase] = 3;
    FillUnits(f.game, c.units);
    // Counted after filling, because the filler units are starbases too.
    const size_t before = f.game.bases.size();
    f.Type(c.typed ? std::to_string(c.typed) + "\r" : "\r");
    CommissionStarbases(f.call.s, kHome);
    const std::string sent = f.Sent();
    if (c.offered == 0) {
      EXPECT_TRUE(Has(sent, "You do not have any starbases stored at planet \"Home 1\".")) << sent;
    } else {
      EXPECT_TRUE(Has(sent, "Enter the number of starbases you wish to commission (0 - " +
                                std::to_string(c.offered) + "): [" + std::to_string(c.offered) + "]"))
          << sent;
    }
    EXPECT_EQ(f.game.bases.size() - before, static_cast<size_t>(c.made)) << c.units;
    EXPECT_EQ(home.stardock[kStarbase], 3 - c.made) << c.units;
    EXPECT_EQ(CountOf(sent, "Commissioning Starbase "), c.made) << sent;
  }
}

// Accepting the default takes both bases, and their numbering starts at 1 because the empire has
// none yet.
TEST(CommissionStarbases, BasesOneAndTwoStandAtThePlanetAndChainFromTheEmpire) {
  GameFixture f;
  f.LoadFiles();
  f.game.planet(kHome).stardock[kStarbase] = 2;
  f.Type("\r");
  CommissionStarbases(f.call.s, kHome);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Commissioning Starbase 1...\r\nCommissioning Starbase 2...\r\n")) << sent;
  ASSERT_EQ(f.game.bases.size(), 2u);
  for (const StarbaseRecord& b : f.game.bases) {
    EXPECT_EQ(b.x, 2);
    EXPECT_EQ(b.target_y, 2);
    EXPECT_DOUBLE_EQ(b.z, 1.0);
    EXPECT_EQ(b.assignment, 1);
    EXPECT_FALSE(b.in_transit);
  }
  // Saving comes before the walk, which reads the empire and the bases back from the files and
  // follows the links between them.
  ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  auto store = f.Bases();
  ChainWalk walk = CheckUnitChainStrict<StarbaseChain>(store, f.ReadEmpire(1), 1);
  EXPECT_TRUE(walk.ok());
  EXPECT_EQ(walk.records, (std::vector<int>{1, 2}));
}

// Goes past the cap that CommissionStarbases puts on its question, so the limit has to hold in the
// creation loop itself. From 499 units one base fits, and only that one leaves the stock of five.
TEST(MakeCommissionedStarbases, AskedForMoreThanTheLimitAllowsMakesWhatFits) {
  GameFixture f;
  f.LoadFiles();
  f.game.planet(kHome).stardock[kStarbase] = 5;
  FillUnits(f.game, 499);
  EXPECT_EQ(MakeCommissionedStarbases(f.call.s, kHome, 3), 1);
  EXPECT_EQ(f.game.planet(kHome).stardock[kStarbase], 4);
  EXPECT_EQ(f.game.UnitsInPlay(), 500);
}

TEST(NextStardockPlanet, SearchesAfterTheCurrentPlanetThenFromTheFirst) {
  struct Case {
    int current;
    int next;
  };
  // From 1 the search passes another empire's planet 2 and finds 3; from 3 it skips the empty 4.
  // From 5 it wraps round to the start, and 0 stands for no current planet.
  const Case cases[] = {{1, 3}, {3, 5}, {5, 3}, {4, 5}, {0, 3}};
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddPlanet(1, 1, 1, "A");                              // 1: empty stardock
    // The returned reference is used within the same statement, because the next AddPlanet can
    // move the planet list.
    f.AddPlanet(2, 2, 2, "B").stardock[kDestroyer] = 1;     // 2: not the caller's
    f.AddPlanet(3, 3, 1, "C").stardock[kStarbase] = 1;      // 3
    f.AddPlanet(4, 4, 1, "D");                              // 4: empty
    f.AddPlanet(5, 5, 1, "E").stardock[kEtac] = 2;          // 5
    EXPECT_EQ(NextStardockPlanet(f.s, c.current), c.next) << c.current;
  }
  CommandFixture f;
  f.AddPlanet(1, 1, 1, "A");
  // With a single planet and nothing stored, the search goes full circle and must both return 0
  // and print its message.
  EXPECT_EQ(NextStardockPlanet(f.s, 1), 0);
  EXPECT_EQ(f.Sent(), "\r\nAll of your stardocks are now empty.\r\n");
}

// Lines follow slot order, not the order of assignment, and empty slots are left out. The count is
// padded to five characters, and a count of 1 takes the singular name.
TEST(ListStardock, CountsAndPluralNames) {
  CommandFixture f;
  PlanetRecord& p = f.AddPlanet(1, 1, 1, "Vega");
  p.stardock[kDestroyer] = 12;
  p.stardock[kEtac] = 2;
  p.stardock[kStarbase] = 1;
  ListStardock(f.s, 1);
  EXPECT_EQ(f.Sent(),
            "\r\n\r\nStardock orbiting planet \"Vega\":\r\n"
            "    12   destroyers\r\n"
            "    2    ETACS\r\n"
            "    1    starbase\r\n");
}

// A starbase is waiting, so the refusal can only come from the unit limit, and the command prompt
// must never appear.
TEST(CommissionMenu, RefusesAtOnceAt500Units) {
  GameFixture f;
  f.LoadFiles();
  f.game.planet(kHome).stardock[kStarbase] = 1;
  FillUnits(f.game, 500);
  f.Type("\r");
  CommissionMenu(f.call.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "You already have 500 fleets and starbases in play and cannot commission any\r\n"
                        "more. To reduce this total, you can merge two fleets or put a fleet or starbase\r\n"))
      << sent;
  EXPECT_FALSE(Has(sent, "COMMISSION COMMAND")) << sent;
}

TEST(CommissionMenu, TheLastStardockEmptiedEndsTheMenu) {
  GameFixture f;
  f.LoadFiles();
  f.game.planet(kHome).stardock[kStarbase] = 2;
  // Without colour codes the prompt and title can be compared as plain text.
  f.call.s.term.ansiColors = false;
  // B, accept both, (Press Return): the stardock is empty, nothing is left.
  f.Type("B\r\r\r");
  CommissionMenu(f.call.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "COMMISSION FROM CURRENT PLANET: \"Home 1\" IN SYSTEM (2,2): ")) << sent;
  // F is missing from the key list because only starbases are stored, while B is offered.
  EXPECT_TRUE(Has(sent, "COMMISSION COMMAND <-H,Q,X,V,P,R,C,N,B,L-> ")) << sent;
  EXPECT_TRUE(Has(sent, "All of your stardocks are now empty.")) << sent;
  // Seeing the prompt just once shows that the menu closed by itself after the command, and the
  // check below shows that the call did not end with it.
  EXPECT_EQ(CountOf(sent, "COMMISSION COMMAND <-"), 1) << sent;
  EXPECT_FALSE(f.call.s.call.doorClosing);
  EXPECT_EQ(f.game.bases.size(), 2u);
}

// Planet 2 holds only a destroyer and planet 5 only a starbase, so each command empties its
// planet: the first must move the menu on, the second must end it.
TEST(CommissionMenu, AnEmptiedStardockHandsOverToTheNextPlanet) {
  GameFixture f;
  f.LoadFiles();
  f.call.s.term.ansiColors = false;
  PlanetRecord& colony = f.game.planet(5);
  colony.owner = 1;
  colony.name = "Colony";
  f.game.planet(kHome).stardock[kDestroyer] = 1;
  colony.stardock[kStarbase] = 1;
  // The planet offered first (2,2); F: the destroyer, ROE 6, (Press Return);
  // then B at the colony: its starbase, (Press Return).
  f.Type("\r\rF\r1\r\r\r\rB\r\r\r");
  CommissionMenu(f.call.s);
  const std::string sent = f.Sent();
  const size_t home = sent.find("COMMISSION FROM CURRENT PLANET: \"Home 1\" IN SYSTEM (2,2): ");
  const size_t next = sent.find("COMMISSION FROM CURRENT PLANET: \"Colony\" IN SYSTEM (5,5): ");
  ASSERT_NE(home, std::string::npos) << sent;
  ASSERT_NE(next, std::string::npos) << sent;
  EXPECT_LT(home, next);
  // Comparing positions in the output proves the order: the fleet is formed before the title
  // changes to the colony, the starbase after it.
  EXPECT_LT(sent.find("Commissioning the 3rd Fleet..."), next) << sent;
  EXPECT_GT(sent.find("Commissioning Starbase 1..."), next) << sent;
  // Searching only from the colony's title onwards ties the message to the second command.
  EXPECT_TRUE(Has(sent.substr(next), "All of your stardocks are now empty.")) << sent;
  EXPECT_EQ(f.game.fleets.size(), 3u);
  EXPECT_EQ(f.game.bases.size(), 1u);
  EXPECT_FALSE(f.call.s.call.doorClosing) << sent;
}

}  // namespace
}  // namespace va
