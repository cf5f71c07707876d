/*
 * Checks the map size, the coordinate prompt and the planet lookup. The prompt tests type whole
 * lines into a CommandFixture, run AskCoordinate on its session and compare both the returned
 * number and the text sent to the caller. Lookup tests add planets in a known order, since a
 * planet's number follows from that order.
 */
#include "door/commands/coordinates.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

TEST(MapSize, NineTimesTheRootOfTheEmpireCount) {
  // Perfect squares, so rounding plays no part: 16 empires have a root of 4, and 9 x 4 is 36.
  const std::pair<int, int> cases[] = {{4, 18}, {9, 27}, {16, 36}, {25, 45}};
  for (auto [empires, size] : cases) {
    LoadedGame g;
    g.header.empire_count = static_cast<uint16_t>(empires);
    EXPECT_EQ(MapSize(g), size) << empires;
  }
}

TEST(AskCoordinate, EdgeAcceptedBeyondRefusedZeroAborts) {
  struct Case {
    std::string typed;
    int defaultValue;
    int result;
    int invalid;  // invalid-coordinate lines
    bool aborted, excessive;
  };
  // These rows rely on the fixture's map being 18 sectors wide. In the last row the fourth wrong
  // answer prints the excessive-errors line instead of an invalid-coordinate line, hence 3 and not
  // 4.
  const Case cases[] = {
      {"18\r", 0, 18, 0, false, false},      // the map's edge
      {"1\r", 0, 1, 0, false, false},
      {"19\r7\r", 0, 7, 1, false, false},    // one beyond the edge
      {"0\r", 5, 0, 0, true, false},
      {"00\r", 5, 0, 0, true, false},
      {"a\r", 5, 0, 0, true, false},
      {"A\r", 0, 0, 0, true, false},
      {"\r", 5, 5, 0, false, false},         // the default
      {"\r3\r", 0, 3, 1, false, false},      // no default: empty is wrong
      {"x\r-1\r 4\r", 0, 4, 2, false, false},
      {"x\r19\r-2\r99\r", 0, 0, 3, false, true},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.Type(c.typed);
    EXPECT_EQ(AskCoordinate(f.s, "Enter X coordinate", c.defaultValue), c.result) << c.typed;
    const std::string sent = f.Sent();
    EXPECT_EQ(CountOf(sent, "is not a valid coordinate."), c.invalid) << c.typed << sent;
    EXPECT_EQ(Has(sent, "\r\n\r\nAborted.\r\n"), c.aborted) << c.typed << sent;
    EXPECT_EQ(Has(sent, "Excessive errors - aborting...\r\n"), c.excessive) << c.typed;
  }
}

TEST(AskCoordinate, PromptTextsAndTheWrongAnswerLine) {
  CommandFixture f;
  f.Type("19\r\r");
  EXPECT_EQ(AskCoordinate(f.s, "Enter X coordinate", 12), 12);
  EXPECT_EQ(f.Sent(),
            "\r\nEnter X coordinate or <A>bort: [12] -> 19\r\n"
            "\r\nInvalid Input - \"19\" is not a valid coordinate.\r\n"
            "\r\nEnter X coordinate or <A>bort: [12] -> \r\n");
  // The second comparison holds only this prompt, so Sent() has to hand over just what was sent
  // since it was last called.
  f.Type("2\r");
  AskCoordinate(f.s, "Enter Y coordinate", 0);
  EXPECT_EQ(f.Sent(), "\r\nEnter Y coordinate or <A>bort: -> 2\r\n");
}

TEST(AskCoordinate, ExcessiveErrorsShowWhatWasTypedAhead) {
  CommandFixture f;
  // One line supplies several answers: x, y, z and w use up the four tries, and 5 and 6 are still
  // stacked when the prompt gives up.
  f.Type("x y z w 5 6\r");
  EXPECT_EQ(AskCoordinate(f.s, "Enter X coordinate", 0), 0);
  EXPECT_TRUE(Has(f.Sent(), "Excessive errors - aborting...\r\n\r\n\r\nCommands were: 5 6\r\n"));
  EXPECT_TRUE(f.s.stacked.empty());
}

TEST(FindPlanetAt, LowestNumberedPlanetInTheSector) {
  CommandFixture f;
  f.AddPlanet(3, 4);
  f.AddPlanet(5, 5);
  f.AddPlanet(5, 5);  // a damaged galaxy may hold two
  EXPECT_EQ(FindPlanetAt(f.s.game, 3, 4), 1);
  EXPECT_EQ(FindPlanetAt(f.s.game, 5, 5), 2);
  // Planet 1 with its x and y exchanged, which must not match.
  EXPECT_EQ(FindPlanetAt(f.s.game, 4, 3), 0);
}

}  // namespace
}  // namespace va
