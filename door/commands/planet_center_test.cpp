/*
 * Runs the planet commands on a small game built in memory: the typed keys are queued first, the
 * command runs, and then the text sent and the records are checked. Some tests call a command
 * directly, others go through the Planet Command Center or the build menu. In the menu tests the
 * typed string must also hold the Returns for the pauses and the Q that leaves the menu.
 */
#include "door/commands/planet_center.h"

#include <gtest/gtest.h>

#include "door/commands/build_orders.h"
#include "door/commands/command_test_fixture.h"
#include "door/commands/planet_commands.h"
#include "gamedb/planet_points.h"

namespace va {
namespace {

// The rate starts at 50, so the rows can tell a stored answer from a kept one. A bare Return takes
// the offered 50. Four answers in a row that are out of range or not a number abort the question,
// and 50 stays.
TEST(SetTaxRate, AnswersAndAborts) {
  struct Case {
    const char* typed;
    int after;
    const char* shown;
  } cases[] = {
      {"100\r", 100, "Enter your empire's tax rate as an integer value (0 - 100): [50] -> "},
      {"0\r", 0, "   Taxes in excess of 65% may actually REDUCE your planets' productivities!"},
      {"\r", 50, "                                  Warning:"},
      {"101\r-1\rx\r200\r", 50, "Excessive errors - aborting..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CommandFixture f;
    f.s.game.player().tax_rate = 50;
    f.Type(c.typed);
    SetTaxRate(f.s);
    EXPECT_EQ(f.s.game.player().tax_rate, c.after);
    EXPECT_TRUE(Has(f.Sent(), c.shown));
  }
}

// In the row with four bad answers the default is yes, so a rescinded order would show that the
// default had won over the abort. The order has to stay.
TEST(SetScorchEarth, OrdersAndRescinds) {
  struct Case {
    const char* what;
    bool before;
    const char* typed;
    bool after;
    const char* shown;
  } cases[] = {
      {"ordered", false, "y\r", true, "Planet \"Home\" now ordered to Scorch-Earth."},
      {"no is the default", false, "\r", false, "Order planet \"Home\" to Scorch-Earth now? Y/[N] -> "},
      {"the warning", false, "n\r", false,
       "Scorch-Earth is a drastic policy in which a planet destroys anything and\r\n"
       "everything potentially usable by an invading force. Factories, warehouses,\r\n"
       "etc. are destroyed causing the planet's production level to drop drastically.\r\n"
       "Stored spare parts (including \"production points\") are eliminated\r\nas well.\r\n"},
      {"rescinded by default", true, "\r", false, "Scorch-Earth orders for planet \"Home\" rescinded."},
      {"kept", true, "n\r", true, "Scorch-Earth orders unchanged.\""},
      {"an aborted answer is no", true, "x\rx\rx\rx\r", true, "Scorch-Earth orders unchanged.\""},
      {"the standing order shown", true, "n\r", true,
       "Planet \"Home\" has been ordered to Scorch-Earth.\r\n"
       "This will destroy anything and everything usable by an invading fleet.\r\n\r\n"
       "Do you wish to rescind this order? [Y]/N -> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandFixture f;
    // Planets are numbered in the order they are added: Home is 1 and belongs to the caller, Other
    // is 2 and belongs to empire 2.
    f.AddPlanet(3, 4, 1, "Home").scorch_earth = c.before;
    f.AddPlanet(5, 6, 2, "Other");
    f.Type(c.typed);
    SetScorchEarth(f.s);  // one own planet: chosen without coordinates
    const std::string sent = f.Sent();
    // With one own planet SelectOwn returns before it prints a title or asks for X and Y, so the
    // first typed key already answers the scorch-earth question.
    EXPECT_FALSE(Has(sent, "coordinate"));
    EXPECT_TRUE(Has(sent, c.shown));
    EXPECT_EQ(f.s.game.planet(1).scorch_earth, c.after);
    EXPECT_FALSE(f.s.game.planet(2).scorch_earth);
  }
}

TEST(PlanetCommandCenter, TaxRateScorchAndTheMapFromTheMenu) {
  CommandFixture f;
  f.AddPlanet(3, 4, 1, "Home");
  f.AddPlanet(9, 9, 1, "Far");
  // T 70; S on (9,9) yes; V centred (3,4), then Q typed at the map quits the menu.
  f.Type("t\r70\r\rs\r9\r9\ry\r\rv\r\r\rq\r");
  // The additional Return after 70 and after y answers the pause that follows these commands.
  // Without it the next command letter would be taken by the pause.
  PlanetCommandCenter(f.s);
  const std::string sent = f.Sent();
  EXPECT_EQ(f.s.game.player().tax_rate, 70);
  // The own-planet default is planet 1, so this also shows that the typed 9 and 9 moved the choice
  // to planet 2.
  EXPECT_TRUE(f.s.game.planet(2).scorch_earth);
  EXPECT_FALSE(f.s.game.planet(1).scorch_earth);
  EXPECT_TRUE(Has(sent, "Setting Scorch-Earth Policy:"));
  EXPECT_TRUE(Has(sent, "Map Center at Sector (8,8)"));
  EXPECT_TRUE(f.s.stacked.empty());
  EXPECT_FALSE(f.s.call.doorClosing);
}

TEST(PlanetCommandCenter, ReviewAsksForAPlanetOfTheCaller) {
  CommandFixture f;
  f.AddPlanet(3, 4, 1, "Home");
  f.AddPlanet(9, 9, 1, "Far");
  // After R, the X of 9 differs from Home's 3, so the Y default becomes that of Far, also 9, and
  // Return accepts it. The next Return ends the pause and Q leaves the menu.
  f.Type("r\r9\r\r\rq\r");
  PlanetCommandCenter(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Reviewing a Planet:"));
  EXPECT_TRUE(Has(sent, "Planet Name       : Far"));
}

// A caller with one planet that can build, so the build menu opens on it without asking for
// coordinates.
struct BuildMenuFixture : CommandFixture {
  BuildMenuFixture() {
    AddPlanet(3, 4, 1, "Home").production = 100;  // 100 stored, 100 available
  }
  // Looks the record up by its number at each call, so a test may add planets without holding on
  // to an older reference.
  PlanetRecord& home() { return s.game.planet(1); }
};

TEST(BuildMenu, OrdersListsAndAbortsOnTheCurrentPlanet) {
  BuildMenuFixture f;
  f.Type("i\r3\r\r0\rl\r\rq\r");
  BuildMenu(f.s);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "There are no starbases orbiting planet \"Home\".\r\nStandard building restrictions apply."));
  EXPECT_TRUE(Has(sent, "You have spent 0 out of 100 points.  You have 100 points left to spend."));
  EXPECT_TRUE(Has(sent, "BUILD ON CURRENT PLANET: \"Home\" IN SYSTEM (3,4): "));
  EXPECT_TRUE(Has(sent, "BUILD COMMAND <-H,Q,X,V,P,R,C,N,I,A,L-> "));
  EXPECT_TRUE(Has(sent, "Build orders for planet \"Home\":\r\n    2    battleships\r\n"));
  EXPECT_EQ(f.home().build[kBattleship], 2);

  // The second run uses the same fixture, so the two battleships from the first run are still on
  // order and there is something to abort.
  f.Type("a\ry\r\rq\r");
  BuildMenu(f.s);
  EXPECT_TRUE(Has(f.Sent(), "Build orders aborted."));
  EXPECT_EQ(PointsSpent(f.home()), 0);
}

TEST(BuildMenu, OnePlanetCannotChangeAndTheMapQuitsTheMenu) {
  BuildMenuFixture f;
  // A planet of empire 2 must not count as one to change to, so C and N still answer that there is
  // no other.
  f.AddPlanet(10, 12, 2, "Foreign");
  f.Type("c\rn\rv\r\r\rq\r");
  BuildMenu(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "You only control one planet."));
  EXPECT_TRUE(Has(sent, "You do not control any more planets that can build units."));
  EXPECT_TRUE(Has(sent, "Enter X coordinate for center of partial map or <A>bort: [3] -> "));
  EXPECT_TRUE(Has(sent, "Enter Y coordinate for center of partial map or <A>bort: [4] -> "));
  // The four prompts are those for C, N and V, and one more that the Q typed at the map answers.
  EXPECT_EQ(CountOf(sent, "BUILD COMMAND <-"), 4);  // Q at the map ended the menu
  EXPECT_TRUE(f.s.stacked.empty());
}

TEST(BuildMenu, NextAndChangeMoveToAnotherPlanet) {
  BuildMenuFixture f;
  f.AddPlanet(8, 8, 1, "Second");
  f.AddPlanet(9, 2, 1, "Third");
  // The base stands in sector (9,2), the place of Third, so the starbase line has to name that
  // planet.
  f.AddBase(1, 9, 2);
  // Three planets can build, so the menu begins with the coordinate questions, which the first two
  // Returns answer. After C, the X of 3 brings up Home's Y of 4 as the default, and Return takes
  // it.
  f.Type("\r\rn\rn\rc\r3\r\rq\r");  // Home by default, then Second, Third, and back to Home
  BuildMenu(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "BUILD ON CURRENT PLANET: \"Second\" IN SYSTEM (8,8): "));
  EXPECT_TRUE(Has(sent, "There is a starbase orbiting planet \"Third\"."));
  EXPECT_TRUE(Has(sent, "You have spent 0 out of 100 points.  You have 100 points left to spend."));
  EXPECT_EQ(f.s.game.currentPlanet, 1);
}

TEST(BuildMenu, NothingToBuildPausesAndLeaves) {
  CommandFixture f;
  // One point is too little for any unit, so SelectPlanet returns 0 in building mode although the
  // caller does own a planet.
  f.AddPlanet(3, 4, 1, "Home").stored_points = 1;
  bool typed = false;
  // The Return is typed from inside a read instead of being queued at the start, which proves that
  // the pause was shown before it was answered. The hook looks at to_caller directly, because
  // Sent() would take the text away from the checks below.
  f.link.every_read = [&] {  // Return, once the pause is shown
    const std::string shown(f.line->to_caller.begin(), f.line->to_caller.end());
    // The hook can run again while the prompt is still in the buffer; typed limits it to a single
    // Return.
    if (!typed && Has(shown, "(Press Return) ")) f.Type("\r"), typed = true;
  };
  BuildMenu(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "None of your planets can afford to build anything."));
  EXPECT_TRUE(Has(sent, "(Press Return) "));
  EXPECT_TRUE(typed);
  EXPECT_FALSE(Has(sent, "BUILD COMMAND"));
}

}  // namespace
}  // namespace va
