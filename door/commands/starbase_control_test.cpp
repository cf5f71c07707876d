/*
 * Checks starbase movement from the plain record functions up to the dialogues a player types
 * into. Tests that need a game build a fresh fixture, add planets and starbases, and queue the
 * keystrokes with Type before the dialogue runs; afterwards they compare the sent text and the
 * changed record. The dialogues are entered through the variants that take a list index, so
 * choosing a starbase is left out and index 0 is the first one added. The expected years count
 * from 3010: a trip of three years arrives in 3013.
 */
#include "door/commands/starbase_control.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

// A halt brings the target to the starbase, not the starbase to the target. After the order to
// (7,9) is halted on the way, the target is (5,4) and nothing of the old destination remains.
TEST(StarbaseAtRest, HaltSetsTheDestinationToWhereItStands) {
  CommandFixture f;
  StarbaseRecord& b = f.AddBase(1, 4, 4, 0.0);
  EXPECT_TRUE(StarbaseAtRest(b));
  OrderStarbaseMove(b, 7, 9, 1.0);
  EXPECT_FALSE(StarbaseAtRest(b));
  EXPECT_TRUE(b.in_transit);
  EXPECT_EQ(b.assignment, 1);
  b.x = 5;  // one year on its way
  // A depth of 0.3 is neither open space nor a world's system. The halt has to settle it as open
  // space, so the assignment falls from 1 to 0 and the starbase still counts as at rest.
  b.z = 0.3;
  HaltStarbase(b);
  EXPECT_TRUE(StarbaseAtRest(b));
  EXPECT_FALSE(b.in_transit);
  EXPECT_EQ(b.target_x, 5);
  EXPECT_EQ(b.target_y, 4);
  EXPECT_EQ(b.assignment, 0);
}

TEST(PlanetReliesOnStarbase, OrdersBeyondProductionNeedTheBaseUnlessAnotherHasArrived) {
  struct Case {
    const char* what;
    int destroyers;      // cost 5 each
    double production;
    bool secondBase;     // a second arrived base at the world
    bool secondMoving;   // ... that is being moved away
    bool owned;
    bool relies;
  };
  // Six destroyers cost 6 * 5 = 30, more than the production of 20, so support is needed. Four
  // cost exactly 20, which production covers alone. Each remaining row changes one condition of
  // the first.
  const Case cases[] = {
      {"orders of 30 with production 20", 6, 20, false, false, true, true},
      {"a second arrived starbase takes the load", 6, 20, true, false, true, false},
      {"a second starbase on its way out does not", 6, 20, true, true, true, true},
      {"orders within production", 4, 20, false, false, true, false},
      {"orders equal to production", 4, 20.0, false, false, true, false},
      {"no orders", 0, 20, false, false, true, false},
      {"a world of another empire", 6, 20, false, false, false, false},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    PlanetRecord& p = f.AddPlanet(6, 6, c.owned ? 1 : 2, "Kessel");
    p.production = c.production;
    p.build[kDestroyer] = static_cast<uint16_t>(c.destroyers);
    f.AddBase(1, 6, 6);
    if (c.secondBase) {
      StarbaseRecord& other = f.AddBase(2, 6, 6);
      // The order alone is given, so the second starbase still stands at (6,6). Being under way is
      // what rules it out, not its distance from the world.
      if (c.secondMoving) OrderStarbaseMove(other, 9, 9, 0);
    }
    // The answer is a planet number counted from 1, which leaves 0 free for none, while the
    // starbase argument is a list index counted from 0.
    EXPECT_EQ(PlanetReliesOnStarbase(f.s.game, 0), c.relies ? 1 : 0) << c.what;
  }
}

TEST(PlanetReliesOnStarbase, OneUnitDearerThanProduction) {
  CommandFixture f;
  PlanetRecord& p = f.AddPlanet(6, 6, 1, "Kessel");
  p.production = 40;
  p.build[kStarbase] = 1;  // 50 points
  f.AddBase(1, 6, 6);
  EXPECT_EQ(PlanetReliesOnStarbase(f.s.game, 0), 1);
  // Raising production to the exact cost of 50 ends the reliance: the orders must cost more than
  // production, not merely as much.
  p.production = 50;
  EXPECT_EQ(PlanetReliesOnStarbase(f.s.game, 0), 0);
}

TEST(RelianceWarning, EachNameLengthWrapsTheSentenceInsideTheScreen) {
  const std::string sentence =
      "to assist it in the building of the units you've ordered.  If Starbase 12 is moved, all build commands for "
      "planet";
  struct Case {
    int length;
    const char* firstLineEnd;
  };
  // The lengths sit on both sides of each wrap point. With 8 letters the first line has 79
  // characters; with 15 it has exactly 80, its final blank included; a 16th would make 81, so
  // "building" moves down to the next line.
  const Case cases[] = {{8, "in the building of the"}, {9, "in the building of "}, {11, "in the building of "},
                        {12, "in the building "},      {15, "in the building "},    {16, "in the "},
                        {20, "in the "}};
  for (const Case& c : cases) {
    const std::string name(c.length, 'n');
    const auto lines = RelianceWarning(name, 12);
    ASSERT_EQ(lines.size(), 3u) << c.length;
    std::string joined;
    for (const auto& line : lines) {
      EXPECT_LE(line.size(), 80u) << c.length << ": " << line;
      joined += line;
      // A line may end with or without its blank, so one is added where it is missing. The joined
      // text then shows that wrapping neither lost nor doubled a word.
      if (joined.back() != ' ') joined += ' ';
    }
    EXPECT_EQ(lines[0].substr(lines[0].size() - std::string(c.firstLineEnd).size()), c.firstLineEnd) << c.length;
    EXPECT_EQ(joined, "Planet \"" + name + "\" is relying on Starbase 12 " + sentence + " \"" + name +
                          "\" will be canceled. ")
        << c.length;
  }
}

struct MoveCase {
  const char* what;
  std::string typed;
  bool movesOut;  // in transit afterwards
  int targetX, targetY, assignment;
  std::vector<std::string> shown;
};

TEST(MoveOrHaltStarbase, DestinationTravelTimeAndEta) {
  // The travel times fit one year per sector plus one for leaving or entering a system. From the
  // system at (4,4) to open space at (6,4) is 2 + 1 = 3 years; to the system at (4,7) it is 3 + 2
  // = 5. A bare Enter refuses the question about the own world but accepts the final orders, which
  // is why the refused row needs no N.
  const MoveCase cases[] = {
      {"deep space two sectors away", "6\r4\r\r", true, 6, 4, 0,
       {"Destination is Sector (6,4). Travel time is 3 years.", "ETA is year 3013 A.D."}},
      {"own world, accepted", "4\r7\rY\r\r", true, 4, 7, 1,
       {"Move StarBase 3 to your world in solar system (4,7)?", "Destination is Solar System at (4,7). Travel time is 5 years.",
        "ETA is year 3015 A.D."}},
      {"own world, refused", "4\r7\r\r", false, 4, 4, 1, {"Move order aborted..."}},
      {"where it stands", "4\r4\rY\r", false, 4, 4, 1, {"Starbase is already at specified position - aborting..."}},
      {"orders declined", "6\r4\rN\r", false, 4, 4, 1, {"Orders aborted."}},
      {"coordinate aborted", "A\r", false, 4, 4, 1, {"Aborted."}},
  };
  for (const MoveCase& c : cases) {
    CommandFixture f;
    f.AddPlanet(4, 4, 1, "Home");
    f.AddPlanet(4, 7, 1, "Colony");
    // The default depth places the starbase inside the system at (4,4), so the rows that end
    // without a move expect its assignment to stay 1.
    f.AddBase(3, 4, 4);
    f.Type(c.typed);
    MoveOrHaltStarbaseAt(f.s, 0);
    const std::string sent = f.Sent();
    const StarbaseRecord& b = f.s.game.bases[0];
    EXPECT_EQ(b.in_transit, c.movesOut) << c.what << sent;
    EXPECT_EQ(b.target_x, c.targetX) << c.what;
    EXPECT_EQ(b.target_y, c.targetY) << c.what;
    EXPECT_EQ(b.assignment, c.assignment) << c.what;
    for (const std::string& line : c.shown) EXPECT_TRUE(Has(sent, line)) << c.what << sent;
  }
}

TEST(MoveOrHaltStarbase, DeepSpaceStarbaseInItsOwnSector) {
  // No world there: the open sector is where it already stands, the system
  // centre is not offered.
  CommandFixture f;
  f.AddBase(1, 9, 9, 0.0);
  // Two coordinates are all the input needed, because the dialogue ends before it reaches a yes or
  // no question.
  f.Type("9\r9\r");
  MoveOrHaltStarbaseAt(f.s, 0);
  EXPECT_TRUE(Has(f.Sent(), "Starbase is already at specified position - aborting..."));
  EXPECT_FALSE(f.s.game.bases[0].in_transit);
}

TEST(MoveOrHaltStarbase, MovingStarbaseIsHaltedOrLeftGoing) {
  // Enter counts as yes here, so only an explicit N keeps the starbase moving.
  const std::pair<const char*, bool> cases[] = {{"\r", true}, {"Y\r", true}, {"N\r", false}};
  for (auto [typed, halted] : cases) {
    CommandFixture f;
    StarbaseRecord& b = f.AddBase(1, 4, 4);
    OrderStarbaseMove(b, 8, 8, 0);
    f.Type(typed);
    MoveOrHaltStarbaseAt(f.s, 0);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "Halt this starbase?")) << sent;
    EXPECT_EQ(StarbaseAtRest(b), halted) << typed;
    EXPECT_EQ(Has(sent, "The starbase is now continuing towards its original destination."), !halted) << typed;
  }
}

TEST(MoveOrHaltStarbase, RelianceWarningCancelsTheBuildsOnlyWhenTheMoveGoesOn) {
  // Two questions follow the coordinates. The first is taken with Enter in every row, and the
  // answer listed here goes to the second.
  const std::pair<const char*, bool> cases[] = {{"Y\r", true}, {"\r", true}, {"N\r", false}};
  for (auto [answer, moved] : cases) {
    CommandFixture f;
    PlanetRecord& p = f.AddPlanet(4, 4, 1, "Homeworld");
    p.production = 20;
    // Six destroyers cost 30 against a production of 20, which makes the planet rely on the
    // starbase and brings up the warning.
    p.build[kDestroyer] = 6;
    // The army order shows that the cancellation reaches beyond the destroyers, and that a refused
    // move leaves both orders as they were.
    p.build[kArmy] = 1;
    f.AddBase(2, 4, 4);
    f.Type(std::string("9\r9\r\r") + answer);
    MoveOrHaltStarbaseAt(f.s, 0);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "Planet \"Homeworld\" is relying on Starbase 2 to assist it in the building of \r\n")) << sent;
    EXPECT_TRUE(Has(sent, "Continue with starbase movement?")) << sent;
    EXPECT_EQ(f.s.game.bases[0].in_transit, moved) << answer;
    EXPECT_EQ(p.build[kDestroyer], moved ? 0 : 6) << answer;
    EXPECT_EQ(p.build[kArmy], moved ? 0 : 1) << answer;
    EXPECT_EQ(Has(sent, "Orders aborted."), !moved) << answer;
  }
}

TEST(ReviewStarbase, ArrivedAndMovingStarbases) {
  CommandFixture f;
  f.AddPlanet(4, 4, 1, "Home");
  // No fleet is added in this test, so the escort line has to come from the stored number alone.
  f.AddBase(1, 4, 4).escort_fleet_id = 3;
  StarbaseRecord& moving = f.AddBase(2, 4, 4, 0.0);
  // The second starbase starts in open space, so its trip to the system at (7,4) takes 3 + 1 = 4
  // years and ends in 3014. Its location still reads as a sector while its destination reads as a
  // world.
  OrderStarbaseMove(moving, 7, 4, 1);
  ReviewStarbaseAt(f.s, 0);
  std::string sent = f.Sent();
  for (const char* line : {"Starbase ID: Starbase 1", "Location:    World in Solar System (4,4)\r\n",
                           "Destination: World in Solar System (4,4)\r\n", "Operation:   Protection & Enhancement\r\n",
                           "ETA:         Starbase 1 has already arrived and is in operation.\r\n",
                           "Escort:      The 3rd Fleet\r\n"})
    EXPECT_TRUE(Has(sent, line)) << line << sent;
  ReviewStarbaseAt(f.s, 1);
  sent = f.Sent();
  for (const char* line : {"Location:    Sector (4,4)\r\n", "Destination: World in Solar System (7,4)\r\n",
                           "Operation:   None: Starbase is being moved\r\n",
                           "ETA:         Year 3014 A.D.  (4 years from now.)\r\n", "Escort:      None\r\n"})
    EXPECT_TRUE(Has(sent, line)) << line << sent;
}

}  // namespace
}  // namespace va
