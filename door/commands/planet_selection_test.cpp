/*
 * Runs SelectPlanet in its five modes over one small galaxy, mostly from tables that give the keys
 * typed, the number expected and the message shown. Select builds a new galaxy for each row, so
 * rows cannot disturb one another through the remembered defaults. How defaults carry over from
 * one choice to the next is tested separately, on one fixture that lives through several calls.
 */
#include "door/commands/planet_selection.h"

#include <gtest/gtest.h>

#include <functional>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

// 1 (2,3) empire 2; 2 (4,5) own, units in stardock; 3 (4,9) own, 1 point;
// 4 (7,5) nobody's; 5 (4,7) empire 3; 6 (9,9) own, units in stardock, its
// points all taken by orders.
void Galaxy(CommandFixture& f) {
  f.AddPlanet(2, 3, 2);
  f.AddPlanet(4, 5, 1, "Home").stardock[kDestroyer] = 3;
  f.AddPlanet(4, 9, 1, "Colony").stored_points = 1;
  f.AddPlanet(7, 5, 0);
  f.AddPlanet(4, 7, 3);
  // The reference is used for two fields and no planet is added while it is held.
  PlanetRecord& six = f.AddPlanet(9, 9, 1, "Outpost");
  six.stardock[kScout] = 1;
  six.build[kBattleship] = 2;  // 90 of its 50 points
}

// One choice: a bare Return in typed accepts the default offered, a suggestion of 0 means none,
// and a result of 0 means that nothing was chosen. change adjusts the galaxy before the call and
// may be left out.
struct Case {
  const char* what;
  PlanetMode mode;
  std::string typed;
  int suggestion;
  int result;
  std::string message;  // a line that must be shown; empty for none
  std::function<void(CommandFixture&)> change = nullptr;
};

void Select(const Case& c) {
  CommandFixture f;
  Galaxy(f);
  // An empty std::function tests as false, so rows without a change skip this.
  if (c.change) c.change(f);
  f.Type(c.typed);
  EXPECT_EQ(SelectPlanet(f.s, "Choose:", c.mode, c.suggestion), c.result) << c.what;
  const std::string sent = f.Sent();
  // The newline put in front lets the pattern match even when the message's empty line is the
  // first thing sent.
  if (!c.message.empty()) {
    // Every message follows an empty line.
    EXPECT_TRUE(Has("\n" + sent, "\n\r\n" + c.message + "\r\n")) << c.what << "\n" << sent;
  }
  // Keys left over mean that a question was skipped. For the rows that type nothing, the check has
  // nothing to find, and the result and message have to speak for them.
  EXPECT_TRUE(f.line->to_door.empty()) << c.what << ": not every answer was asked for";
}

TEST(SelectPlanet, OwnPlanetMode) {
  // The first default is planet 2 at (4,5). Return and 9 keep X 4 and lead to planet 3 at (4,9),
  // while 9 and Return move to planet 6, whose Y of 9 is then offered. Taking planets 2 and 6 away
  // leaves 3 as the single candidate.
  const Case cases[] = {
      {"the lowest own planet is the first default", PlanetMode::kOwn, "\r\r", 0, 2, ""},
      {"the default's X keeps its Y", PlanetMode::kOwn, "\r9\r", 0, 3, ""},
      {"another X moves the Y default", PlanetMode::kOwn, "9\r\r", 0, 6, ""},
      {"a suggestion becomes the default", PlanetMode::kOwn, "\r\r", 3, 3, ""},
      {"a foreign suggestion is not offered", PlanetMode::kOwn, "\r\r", 5, 2, ""},
      {"no own planet with that X", PlanetMode::kOwn, "7\r", 0, 0,
       "You do not control any planets with an X coordinate of 7 - aborting..."},
      {"someone else's planet", PlanetMode::kOwn, "4\r7\r", 0, 0,
       "You do not control the planet at (4,7) - aborting..."},
      {"an empty sector", PlanetMode::kOwn, "4\r6\r", 0, 0, "There is no planet in sector (4,6) - aborting..."},
      {"aborted at X", PlanetMode::kOwn, "0\r", 0, 0, "Aborted."},
      {"aborted at Y", PlanetMode::kOwn, "\ra\r", 0, 0, "Aborted."},
      {"a single planet is chosen without questions", PlanetMode::kOwn, "", 0, 3, "",
       [](CommandFixture& f) { f.s.game.planet(2).owner = f.s.game.planet(6).owner = 0; }},
      {"no planets", PlanetMode::kOwn, "", 0, 0, "You do not control any planets.",
       [](CommandFixture& f) { f.s.game.planet(2).owner = f.s.game.planet(3).owner = f.s.game.planet(6).owner = 0; }},
  };
  for (const Case& c : cases) Select(c);
}

TEST(SelectPlanet, ForeignAndAnyPlanetModes) {
  // X 4 holds planets 2, 3 and 5. The foreign mode offers 5, as the other two are the caller's,
  // while the mode for any planet offers 2, the lowest number.
  const Case cases[] = {
      {"foreign: the lowest foreign planet first", PlanetMode::kForeign, "\r\r", 0, 1, ""},
      {"foreign: nobody's planet", PlanetMode::kForeign, "7\r\r", 0, 4, ""},
      {"foreign: X 4 offers the foreign planet there", PlanetMode::kForeign, "4\r\r", 0, 5, ""},
      {"foreign: an own suggestion is not offered", PlanetMode::kForeign, "\r\r", 2, 1, ""},
      {"foreign: a suggestion", PlanetMode::kForeign, "\r\r", 4, 4, ""},
      {"foreign: all with that X are own", PlanetMode::kForeign, "9\r", 0, 0,
       "You already own all solar systems with an X coordinate of 9."},
      {"foreign: an own planet", PlanetMode::kForeign, "4\r5\r", 0, 0, "You own the planet at (4,5) - aborting..."},
      {"foreign: an empty sector", PlanetMode::kForeign, "4\r6\r", 0, 0, "There is no planet at (4,6) - aborting..."},
      {"foreign: everything owned", PlanetMode::kForeign, "", 0, 0, "You control all the star systems in the game.",
       [](CommandFixture& f) {
         // Empire 1 is the caller, so no planet is left to count as foreign.
         for (PlanetRecord& p : f.s.game.planets) p.owner = 1;
       }},
      {"any: planet 1 first", PlanetMode::kAny, "\r\r", 0, 1, ""},
      {"any: X 4 offers the lowest planet there", PlanetMode::kAny, "4\r\r", 0, 2, ""},
      {"any: an own planet", PlanetMode::kAny, "9\r\r", 0, 6, ""},
      {"any: a suggestion", PlanetMode::kAny, "\r\r", 5, 5, ""},
      {"any: no systems with that X", PlanetMode::kAny, "5\r", 0, 0, "There are no systems with an X coordinate of 5."},
      {"any: an empty sector", PlanetMode::kAny, "4\r6\r", 0, 0, "There is no planet at (4,6)) - aborting..."},
  };
  for (const Case& c : cases) Select(c);
}

TEST(SelectPlanet, StardockAndBuildingModes) {
  // X 2 holds only a planet of empire 2, so the stardock mode stops at the column and does not get
  // as far as the ownership message. In the last row planet 3 keeps its single point, which is too
  // little to count as being able to build.
  const Case cases[] = {
      {"stardock: the first planet with units", PlanetMode::kStardock, "\r\r", 0, 2, ""},
      {"stardock: another X", PlanetMode::kStardock, "9\r\r", 0, 6, ""},
      {"stardock: an empty stardock", PlanetMode::kStardock, "4\r9\r", 0, 0,
       "You do not have any units in stardock at the planet in SYSTEM (4,9) - aborting..."},
      {"stardock: no own planet with that X", PlanetMode::kStardock, "7\r", 0, 0,
       "You do not control any planets with an X coordinate of 7\r\nthat have units in stardock - aborting..."},
      {"stardock: someone else's planet", PlanetMode::kStardock, "2\r", 0, 0,
       "You do not control any planets with an X coordinate of 2\r\nthat have units in stardock - aborting..."},
      {"stardock: one candidate, no questions", PlanetMode::kStardock, "", 0, 6, "",
       [](CommandFixture& f) { f.s.game.planet(2).stardock[kDestroyer] = 0; }},
      {"stardock: all empty", PlanetMode::kStardock, "", 0, 0, "All of your stardock(s) are empty.",
       [](CommandFixture& f) { f.s.game.planet(2).stardock[kDestroyer] = f.s.game.planet(6).stardock[kScout] = 0; }},
      {"building: a planet that can afford something", PlanetMode::kBuilding, "\r\r", 0, 2, ""},
      {"building: orders taken up do not stop a choice", PlanetMode::kBuilding, "9\r\r", 0, 6, ""},
      {"building: a remembered planet that cannot afford more is dropped", PlanetMode::kBuilding, "\r\r", 0, 2, "",
       [](CommandFixture& f) { f.s.commands.buildingPlanet = 6; }},
      {"building: too few points", PlanetMode::kBuilding, "4\r9\r", 0, 0,
       "The planet in SYSTEM (4,9) cannot afford to build any units - aborting..."},
      {"building: no own planet with that X", PlanetMode::kBuilding, "7\r", 0, 0,
       "You do not control any planets with an X coordinate of 7\r\nthat can afford to build anything - aborting..."},
      {"building: nothing can build", PlanetMode::kBuilding, "", 0, 0,
       "None of your planets can afford to build anything.",
       [](CommandFixture& f) { f.s.game.planet(2).stored_points = f.s.game.planet(6).stored_points = 0; }},
  };
  for (const Case& c : cases) Select(c);
}

// The own and foreign modes are used in turn, and a pair of Returns shows what each remembers: 6
// for the own mode and 4 for the foreign one.
TEST(SelectPlanet, DefaultsAreRememberedPerMode) {
  CommandFixture f;
  Galaxy(f);
  f.Type("9\r\r");
  EXPECT_EQ(SelectPlanet(f.s, "Reviewing a Planet:", PlanetMode::kOwn), 6);
  f.Type("\r\r");
  EXPECT_EQ(SelectPlanet(f.s, "Reviewing a Planet:", PlanetMode::kOwn), 6);
  f.Type("7\r\r");
  EXPECT_EQ(SelectPlanet(f.s, "Bombard:", PlanetMode::kForeign), 4);
  f.Type("\r\r");
  EXPECT_EQ(SelectPlanet(f.s, "Build units:", PlanetMode::kAny), 1);  // any keeps its own
  f.Type("\r\r");
  EXPECT_EQ(SelectPlanet(f.s, "Bombard:", PlanetMode::kForeign), 4);
  f.Sent();

  // A stardock choice becomes the own-planet default as well.
  f.Type("\r\r");
  // The stardock mode has a default of its own, so it offers planet 2, the first with units,
  // although planet 6 was the last own planet chosen. The choice then moves the own-planet default
  // from 6 to 2.
  EXPECT_EQ(SelectPlanet(f.s, "Commission:", PlanetMode::kStardock), 2);
  EXPECT_EQ(f.s.commands.ownPlanet, 2);
  // Takes away the text sent so far, so that the exact comparison below sees the last dialogue
  // alone.
  f.Sent();
  f.Type("\r\r");
  EXPECT_EQ(SelectPlanet(f.s, "Reviewing a Planet:", PlanetMode::kOwn), 2);
  // The offered 4 and 5 are the coordinates of planet 2, which confirms that the stardock choice
  // arrived in the own mode.
  EXPECT_EQ(f.Sent(),
            "\r\n\r\nReviewing a Planet:\r\n"
            "\r\nEnter the planet's X coordinate or <A>bort: [4] -> \r\n"
            "\r\nEnter the planet's Y coordinate or <A>bort: [5] -> \r\n");
}

TEST(PlanetFilters, ByNumber) {
  CommandFixture f;
  Galaxy(f);
  const LoadedGame& g = f.s.game;
  EXPECT_EQ(PointsAvailable(g, 2), 50);
  EXPECT_EQ(PointsAvailable(g, 0), 0);
  EXPECT_TRUE(CanAffordAnything(g, 2));
  // Planet 6 has 50 points and orders for 90, so it can afford nothing more, yet it still has
  // points to build with. That difference keeps it selectable in the building mode.
  EXPECT_FALSE(CanAffordAnything(g, 6));
  EXPECT_TRUE(HasPointsToBuild(g, 6));
  EXPECT_FALSE(HasPointsToBuild(g, 3));
  EXPECT_TRUE(HasUnitsInStardock(g, 6));
  EXPECT_FALSE(HasUnitsInStardock(g, 3));
  // The galaxy ends at planet 6, so 7 tests the upper end of the range check, as 0 does the lower
  // end above.
  EXPECT_FALSE(HasUnitsInStardock(g, 7));
}

}  // namespace
}  // namespace va
