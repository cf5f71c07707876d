/*
 * Drives the two number dialogues with queued keystrokes and checks the returned list index
 * together with the messages sent. The tables count each kind of message, which tells a wrong
 * answer from a number that no unit has. Other tests compare the whole output, blank lines
 * included, so changes to prompts or line breaks show up here. The numbers have gaps and differ
 * from their list places, so mixing up a number and an index fails.
 */
#include "door/commands/unit_ids.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

// Fleets 2, 5 and 9 at list places 0, 1, 2.
void ThreeFleets(CommandFixture& f) {
  f.AddFleet(2, 1, 1);
  f.AddFleet(5, 1, 1);
  f.AddFleet(9, 1, 1);
}

TEST(AskFleetID, Answers) {
  struct Case {
    std::string typed;
    int defaultIndex;
    int result;
    int invalid, noSuch;
    bool aborted, excessive;
  };
  // The range is 2 to 9, so 1, 10 and 11 are wrong answers, while 3 and 4 fall into gaps and are
  // only reported as absent. After three wrong answers a valid 5 is still accepted and gives index
  // 1. When the fourth is wrong too, the closing message replaces the usual one, so the invalid
  // count stays at 3.
  const Case cases[] = {
      {"5\r", kNoUnit, 1, 0, 0, false, false},
      {"9\r", kNoUnit, 2, 0, 0, false, false},
      {"\r", 2, 2, 0, 0, false, false},
      {"\r", kNoUnit, kNoUnit, 0, 0, true, false},
      {"a\r", 1, kNoUnit, 0, 0, true, false},
      {"0\r", 1, kNoUnit, 0, 0, true, false},
      {"abc\r", kNoUnit, kNoUnit, 0, 0, true, false},  // begins with A
      {"4\r3\r2\r", kNoUnit, 0, 0, 2, false, false},   // no such fleets: asked again, no error
      {"1\r10\rx\r5\r", kNoUnit, 1, 3, 0, false, false},
      {"1\r10\rx\r11\r", kNoUnit, kNoUnit, 3, 0, false, true},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    ThreeFleets(f);
    f.Type(c.typed);
    EXPECT_EQ(AskFleetID(f.s, "Review which fleet", c.defaultIndex), c.result) << c.typed;
    const std::string sent = f.Sent();
    EXPECT_EQ(CountOf(sent, "is not a Fleet ID number."), c.invalid) << c.typed;
    EXPECT_EQ(CountOf(sent, "Fleet. Please try again."), c.noSuch) << c.typed;
    EXPECT_EQ(Has(sent, "Aborted."), c.aborted) << c.typed;
    EXPECT_EQ(Has(sent, "Excessive errors - aborting..."), c.excessive) << c.typed;
  }
}

TEST(AskFleetID, PromptLinesAndMessages) {
  CommandFixture f;
  ThreeFleets(f);
  f.Type("4\r\r");
  // The default is given as index 1 but shown as fleet number 5. The free retry repeats the same
  // prompt, and Enter then returns the index.
  EXPECT_EQ(AskFleetID(f.s, "Give orders to which fleet", 1), 1);
  EXPECT_EQ(f.Sent(),
            "\r\nGive orders to which fleet (2 - 9) or <A>bort? [5] -> 4\r\n\r\n"
            "Sorry but there is no 4th Fleet. Please try again.\r\n"
            "\r\nGive orders to which fleet (2 - 9) or <A>bort? [5] -> \r\n\r\n");
  f.Type("x\r0\r");
  AskFleetID(f.s, "Review which fleet");
  // The text compared starts with the second dialogue, so Sent hands over only what was sent since
  // its last call. The typed x is echoed as it was entered but quoted in upper case in the
  // message.
  EXPECT_EQ(f.Sent(),
            "\r\nReview which fleet (2 - 9) or [A]bort? -> x\r\n\r\n"
            "Invalid Input - \"X\" is not a Fleet ID number.\r\n\r\n"
            "\r\nReview which fleet (2 - 9) or [A]bort? -> 0\r\n\r\nAborted.\r\n");
}

TEST(AskFleetID, NoFleetsAndALoneFleet) {
  CommandFixture none;
  EXPECT_EQ(AskFleetID(none.s, "Review which fleet"), kNoUnit);
  EXPECT_EQ(none.Sent(), "\r\nYou have no fleets assembled.\r\n");

  CommandFixture one;
  one.AddFleet(7, 1, 1);
  // One Enter for each of the two calls: the first accepts the offered fleet, the second aborts
  // because no default was asked for.
  one.Type("\r\r");
  EXPECT_EQ(AskFleetID(one.s, "Load armies onto which fleet", 0), 0);
  EXPECT_TRUE(Has(one.Sent(), "(7 - 7) or <A>bort? [7] -> "));
  EXPECT_EQ(AskFleetID(one.s, "Review which fleet"), kNoUnit);  // no default asked: none offered
}

TEST(AskStarbaseID, Answers) {
  struct Case {
    std::string typed;
    int defaultId;
    int result;
    int invalid, noSuch;
    bool aborted, excessive;
  };
  // The starbases are 3 and 8 at indexes 0 and 1. Unlike with fleets, "0" and "abc" do not abort
  // but use up one of the four tries, and so does Enter without a default.
  const Case cases[] = {
      {"3\r", 0, 0, 0, 0, false, false},
      {"\r", 8, 1, 0, 0, false, false},
      {"a\r", 8, kNoUnit, 0, 0, true, false},
      {"0\r3\r", 8, 0, 1, 0, false, false},     // 0 is out of range, not an abort
      {"\r8\r", 0, 1, 1, 0, false, false},      // empty without a default is wrong
      {"5\r8\r", 0, 1, 0, 1, false, false},
      {"x\r9\r2\rabc\r", 0, kNoUnit, 3, 0, false, true},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddBase(3, 2, 2);
    f.AddBase(8, 4, 4);
    f.Type(c.typed);
    EXPECT_EQ(AskStarbaseID(f.s, "Review which starbase", c.defaultId), c.result) << c.typed;
    const std::string sent = f.Sent();
    EXPECT_EQ(CountOf(sent, "is not a starbase ID number."), c.invalid) << c.typed;
    EXPECT_EQ(CountOf(sent, "You do not have a StarBase number 5. Please try again."), c.noSuch) << c.typed;
    EXPECT_EQ(Has(sent, "Aborted."), c.aborted) << c.typed;
    EXPECT_EQ(Has(sent, "Excessive errors - aborting..."), c.excessive) << c.typed;
  }
}

TEST(AskStarbaseID, PromptLineAndTheLoneStarbase) {
  CommandFixture f;
  EXPECT_EQ(AskStarbaseID(f.s, "Review which starbase"), kNoUnit);
  EXPECT_EQ(f.Sent(), "\r\nYou have no starbases in operation.\r\n");
  f.AddBase(4, 2, 2);
  f.Type("\r");
  // No default is passed, yet starbase 4 is offered because it is the only one. The result 0 is
  // its index, not its number.
  EXPECT_EQ(AskStarbaseID(f.s, "Move or halt which starbase?"), 0);
  EXPECT_EQ(f.Sent(), "\r\nMove or halt which starbase? (4 - 4) or <A>bort? [4] -> \r\n\r\n");
}

TEST(FindFleetByID, ListPlaceOrNone) {
  CommandFixture f;
  ThreeFleets(f);
  f.AddBase(3, 2, 2);
  EXPECT_EQ(FindFleetByID(f.s.game, 9), 2);
  // Number 3 belongs to a starbase and 2 to a fleet, so each search must stay within its own list.
  EXPECT_EQ(FindFleetByID(f.s.game, 3), kNoUnit);
  EXPECT_EQ(FindStarbaseByID(f.s.game, 3), 0);
  EXPECT_EQ(FindStarbaseByID(f.s.game, 2), kNoUnit);
}

}  // namespace
}  // namespace va
