/*
 * Each test opens a simulated remote call, queues keys with Type or TypeAt, calls one prompt
 * function and compares its result, the text sent and what remains in s.stacked. Sent also empties
 * its record, so each check sees only the output since the previous one, and a bare call discards
 * output that does not matter. Type makes keys available at once, while TypeAt delivers them
 * later, which is how a test reaches the code that really waits. Most tests run a table of cases
 * with a new fixture for each, so no input leaks from one to the next.
 */
#include "door/prompts.h"

#include <gtest/gtest.h>

#include "door/session_test_fixture.h"

namespace va {
namespace {

// The line is split at blank, comma and full stop, and the run ";;  " counts as one gap, so no
// empty word appears between x and y. The first word comes from a fresh read, the others from the
// buffer.
TEST(StackedCommands, OneLineFeedsSeveralPromptsAndEchoesTheTypedAhead) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.Type("p b,1.x;;  y\r");
  EXPECT_EQ(NextCommand(f.s), "p");
  EXPECT_EQ(f.s.stacked, "b,1.x;;  y");
  f.Sent();
  EXPECT_EQ(NextCommand(f.s), "b");
  EXPECT_EQ(f.Sent(), "b\r\n");  // shown after the prompt as if typed
  EXPECT_EQ(NextCommand(f.s), "1");
  EXPECT_EQ(NextCommand(f.s), "x");
  EXPECT_EQ(NextCommand(f.s), "y");
  EXPECT_TRUE(f.s.stacked.empty());
}

TEST(ReadLine, EditsWithBackspaceAndIgnoresControlCharacters) {
  SessionFixture f;
  f.OpenRemoteCall();
  // b is erased by the backspace and d by the DEL, leaving "ace". The lone ESC vanishes but the d
  // after it is kept. The literal is split because C++ would read "\x1bd" as one hexadecimal
  // escape.
  f.Type(std::string("ab\bc\x01\x1b") + "d\x7f" + "e\r");
  ReadLine(f.s);
  EXPECT_EQ(f.s.stacked, "ace");
  EXPECT_EQ(f.Sent(), "ab\b \bcd\b \be\r\n");
}

TEST(ReadLine, CursorAndFunctionKeysLeaveNoTextBehind) {
  struct Case {
    const char* what;
    std::string typed;
    std::string later;  // typed after the escape wait has run out
    // Serves as the expected echo too, so a stray byte of a sequence shows up even if it never
    // reaches the line.
    std::string line;
  };
  const Case cases[] = {
      {"CSI arrow, SS3 arrow, Home", "Ab\x1b[Dc\x1bOAd\x1b[1~e\r", "", "Abcde"},
      {"parameters and an intermediate", "x\x1b[1;5Cy\x1b[2 @z\x1b[24~\r", "", "xyz"},
      {"the function keys of SS3", "\x1bOPf\x1bOS\r", "", "f"},
      {"ESC before a plain letter", "\x1b" "do\r", "", "do"},
      {"a lone ESC, then more typing", "ab\x1b", "c\r", "abc"},
      {"an unfinished CSI ended by Enter", "ab\x1b[1\r", "", "ab"},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.Type(c.typed);
    // Leaves the ESC alone on the link for a while, so ReadLine has to decide without a following
    // key that it is no sequence.
    if (!c.later.empty()) f.link.TypeAt(40, c.later);
    ReadLine(f.s);
    EXPECT_EQ(f.s.stacked, c.line) << c.what;
    EXPECT_EQ(f.Sent(), c.line + "\r\n") << c.what;  // nothing of a sequence echoed
  }
}

TEST(ReadLine, EnterAsCrNulOrCrLfLeavesNothingForThePauseAfterIt) {
  // The NUL or LF after a CR belongs to the same Enter. If it stayed pending, PressReturn would
  // take it for typed-ahead input and skip the pause. The explicit length keeps the NUL in the
  // string.
  for (std::string enter : {std::string("\r\0", 2), std::string("\r\n"), std::string("\r")}) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.Type("Ann" + enter);
    ReadLine(f.s);
    EXPECT_EQ(f.s.stacked, "Ann");
    f.Sent();
    // "Ann" has to go first, since stacked text would suppress the pause as well and hide what is
    // being tested.
    f.s.stacked.clear();
    f.link.TypeAt(3, "\r");  // the caller presses Return at the pause
    PressReturn(f.s);
    EXPECT_EQ(f.Sent(), "\r\n(Press Return) \r\n\r\n") << "the pause was skipped";
    EXPECT_EQ(f.s.term.pending, 0);
  }
}

// The line ends at the limit without waiting for the Return.
TEST(ReadLine, StopsAt255Characters) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.Type(std::string(300, 'a') + "\r");
  ReadLine(f.s);
  EXPECT_EQ(f.s.stacked.size(), 255u);
}

TEST(AskYesNo, AnswersDefaultsAndTheAbort) {
  struct Case {
    int defaultAnswer;
    std::string typed;
    bool yes;
    bool aborted;
    std::string choice;
  };
  // In the last row x, q, the empty line and "maybe" are the four wrong answers that end the
  // question. In the row before it, the empty line is only the first of them, so NO is still
  // heard.
  const Case cases[] = {
      {kDefaultYes, "\r", true, false, "Quit? [Y]/N -> "},
      {kDefaultNo, "\r", false, false, "Quit? Y/[N] -> "},
      {7, "yes\r", true, false, "Quit? Y/N -> "},  // an unknown default counts as none
      {kNoDefault, "\rNO\r", false, false, "Quit? Y/N -> "},
      {kNoDefault, "x\rq\r\rmaybe\r", false, true, "Quit? Y/N -> "},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.Type(c.typed);
    bool aborted = false;
    EXPECT_EQ(AskYesNo(f.s, "Quit?", c.defaultAnswer, &aborted), c.yes) << c.typed;
    EXPECT_EQ(aborted, c.aborted) << c.typed;
    const std::string sent = f.Sent();
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // output begins with the question.
    EXPECT_TRUE(sent.rfind(c.choice, 0) == 0) << sent;
    EXPECT_EQ(Has(sent, "Excessive errors - aborting..."), c.aborted) << c.typed;
  }
}

TEST(AskYesNo, WrongAnswerKeepsTheStackedRestUntilTheAbortShowsIt) {
  SessionFixture f;
  f.OpenRemoteCall();
  // x, a, b and c are used up as the four wrong answers, one word each, and d is what the abort
  // finds left over. Only three complaints appear, because the fourth wrong answer gets the abort
  // message instead.
  f.Type("x a b c d\r");
  bool aborted = false;
  EXPECT_FALSE(AskYesNo(f.s, "Sure?", kNoDefault, &aborted));
  EXPECT_TRUE(aborted);
  const std::string sent = f.Sent();
  EXPECT_EQ(CountOf(sent, "Invalid Input - Answer \"Y\" or \"N\"."), 3);
  EXPECT_TRUE(Has(sent, "Excessive errors - aborting...\r\n\r\nCommands were: d\r\n")) << sent;
  EXPECT_TRUE(f.s.stacked.empty());
}

TEST(ParseWholeNumber, DigitsWithBlanksAroundAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // 2147483647 is the largest value that fits and the next number must fail. Rows with inner
  // blanks or a full stop test the parser directly, as typed answers are split at those characters
  // before they get here.
  const Case cases[] = {
      {"12", true, 12},        {"  7 ", true, 7},     {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"99999999999999999999", false, 0},
      {"", false, 0},           {"   ", false, 0},     {"+5", false, 0},
      {"-1", false, 0},         {"1x", false, 0},      {"1 2", false, 0},
      {"0x10", false, 0},       {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = -1;
    EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(AskNumber, OutOfRangeAndJunkAreInvalidAndTheFourthAborts) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.Type("0\r11\rx\r5\r");
  // Starts as true to show that AskNumber clears the flag itself. Three wrong answers are still
  // allowed, so the 5 counts.
  bool aborted = true;
  EXPECT_EQ(AskNumber(f.s, "Ships", 1, 10, 0, false, &aborted), 5);
  EXPECT_FALSE(aborted);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Ships (1 - 10):  -> ")) << sent;
  for (const char* bad : {"0", "11", "x"})
    EXPECT_TRUE(Has(sent, std::string("Invalid Input - \"") + bad + "\" is not a response.")) << bad;

  // 4294967301 is 2 to the 32nd plus 5. Cut down to 32 bits it would become a valid 5, so this
  // shows that oversized numbers are refused. The returned 1 is the low bound, not an answer.
  f.Type("0\r11\rx\r4294967301\r");
  EXPECT_EQ(AskNumber(f.s, "Ships", 1, 10, 0, false, &aborted), 1);
  EXPECT_TRUE(aborted);
  sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Excessive errors - aborting...")) << sent;

  f.Type("\r");
  EXPECT_EQ(AskNumber(f.s, "Ships", 1, 10, 3, true, &aborted), 3);
  EXPECT_FALSE(aborted);
  EXPECT_TRUE(Has(f.Sent(), "Ships (1 - 10): [3] -> "));
}

TEST(AskMore, AnswersAndTheThirdWrongAnswer) {
  struct Case {
    const char* typed;
    PagingState result;
    // The third wrong answer prints the abort message in place of "Invalid Response", so a count
    // of 2 also marks the rows that give up.
    int invalid;
  };
  const Case cases[] = {
      {"\r", kPagingAsk, 0}, {"y\r", kPagingAsk, 0},       {"N\r", kPagingStop, 0},
      {"nS\r", kPagingNonStop, 0}, {"q\rNs\r", kPagingNonStop, 1}, {"a\rb\rc\r", kPagingStop, 2},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.Type(c.typed);
    EXPECT_EQ(AskMore(f.s), c.result) << c.typed;
    const std::string sent = f.Sent();
    EXPECT_EQ(CountOf(sent, "Invalid Response"), c.invalid) << c.typed;
    EXPECT_EQ(Has(sent, "Excessive errors"), c.invalid == 2) << c.typed;
  }
}

TEST(PressReturn, WaitsOnlyWhenNothingIsTypedAheadAndKeepsWhatIsTyped) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.s.stacked = "g";
  PressReturn(f.s);
  EXPECT_EQ(f.Sent(), "");

  f.s.stacked.clear();
  f.Type("x");  // waiting in the line: no pause
  PressReturn(f.s);
  EXPECT_EQ(f.Sent(), "");
  // The waiting key must still be there: PressReturn only looks for input and does not consume it
  // when it skips the pause.
  EXPECT_EQ(GetKey(f.s), 'x');

}

TEST(PressReturn, ThePauseLeavesTheTypedLineForTheNextPrompt) {
  SessionFixture f;
  f.OpenRemoteCall();
  // The keys must arrive after the pause has begun. Queued at once, they would make PressReturn
  // return without asking.
  f.link.TypeAt(3, "q\r");  // typed while the door waits
  PressReturn(f.s);
  EXPECT_EQ(f.Sent(), "\r\n(Press Return) q\r\n\r\n");
  EXPECT_EQ(f.s.stacked, "q");
}

std::vector<EmpireRecord> ThreeEmpires() {
  std::vector<EmpireRecord> e(3);
  e[0].ownership = kPlayer;
  e[0].empire_name = "Tharn";
  e[0].planet_count = 3;
  e[0].total_production = 150;
  // Indexed by empire number, not by position in the vector: empire 1 regards empire 2 as an
  // enemy. The reverse is not set, so the relation is one-sided.
  e[0].enemy[2] = true;
  e[1].ownership = kPlayer;
  e[1].empire_name = "Velor";
  e[1].planet_count = 5;
  e[1].total_production = 90;
  e[2].ownership = kUnowned;  // owns nothing: dead
  return e;
}

TEST(ListEmpires, OrdersColumnsAndStatuses) {
  const auto empires = ThreeEmpires();
  SessionFixture f;
  f.OpenRemoteCall();
  PagingState paging = kPagingAsk;
  // Order 3 sorts by planets, so Velor with 5 comes before Tharn with 3. By production (90 against
  // 150) or by number, Tharn would be first, so the result identifies the sort key.
  ListEmpires(f.s, {&empires, 1, 24}, 3, 1, paging);
  const std::string sent = f.Sent();
  const std::string rule(79, '-');
  EXPECT_TRUE(Has(sent, "\r\n" + rule + "\r\nEmpire Name             ID     Planets Owned     Current Production     "
                        "Status\r\n" + rule + "\r\n"));
  // Name in 24, number 2 wide in 12, planets 3 wide in 18, production 5 wide in 18.
  const std::string velor = "Velor                    2            5                  90             ENEMY";
  const std::string tharn = "Tharn                    1            3                 150               *";
  const std::string dead = "In Civil Disorder        3            0                   0             Dead";
  EXPECT_TRUE(Has(sent, velor + "\r\n" + tharn + "\r\n" + dead + "\r\n" + rule + "\r\n")) << sent;
}

TEST(ListEmpires, FiltersAndTheAliveColumn) {
  const auto empires = ThreeEmpires();
  struct Case {
    int filter;
    int viewer;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  // Filter 2 shows only the viewer's enemies. Filter 5 replaces the star and the enemy status with
  // ALIVE or Dead, even on the viewer's own row. Viewer 0 has no empire, so no row can be marked
  // as own or enemy.
  const Case cases[] = {
      {2, 1, {"Velor"}, {"Tharn", "In Civil"}},
      {3, 1, {"Velor", "Tharn"}, {"In Civil"}},
      {5, 2, {"ALIVE"}, {"In Civil", "*"}},
      {1, 0, {"Neutral", "Dead"}, {"*", "ENEMY"}},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    PagingState paging = kPagingAsk;
    ListEmpires(f.s, {&empires, c.viewer, 24}, 1, c.filter, paging);
    const std::string sent = f.Sent();
    for (const std::string& s : c.shown) EXPECT_TRUE(Has(sent, s)) << c.filter << " " << s;
    for (const std::string& s : c.hidden) EXPECT_FALSE(Has(sent, s)) << c.filter << " " << s;
  }
}

TEST(ListEmpires, PagesByThePlayersPageLines) {
  std::vector<EmpireRecord> empires(9);
  // Page lengths 0 and 1 turn paging off. With 6, one row follows the heading, and after that the
  // question comes every five rows.
  for (int pageLines : {0, 1, 6}) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.Type("\r\r\r\r");
    PagingState paging = kPagingAsk;
    ListEmpires(f.s, {&empires, 0, pageLines}, 1, 1, paging);
    const int asked = CountOf(f.Sent(), "More?");
    // Four lines of heading count; a question each time page_lines - 1
    // lines have been written: before empires 2 and 7.
    EXPECT_EQ(asked, pageLines == 6 ? 2 : 0) << pageLines;
  }
  SessionFixture f;
  f.OpenRemoteCall();
  // Answering no at the first question leaves one empire shown, and the closing rule is still
  // printed at the end.
  f.Type("n\r");
  PagingState paging = kPagingAsk;
  ListEmpires(f.s, {&empires, 0, 6}, 1, 1, paging);
  const std::string sent = f.Sent();
  EXPECT_EQ(CountOf(sent, "In Civil Disorder"), 1);
  EXPECT_TRUE(sent.size() > 79 && Has(sent.substr(sent.size() - 83), std::string(79, '-')));
}

TEST(AskEmpireId, ListsOnLAndChecksTheNumber) {
  const auto empires = ThreeEmpires();
  SessionFixture f;
  f.OpenRemoteCall();
  // The l shows the list without counting as an error, 9 lies beyond the three empires, and 2 is
  // accepted.
  f.Type("l\r9\r2\r");
  EXPECT_EQ(AskEmpireId(f.s, {&empires, 1, 24}, 1, 1), 2);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Empire ID or <L>? [0] -> "));
  EXPECT_TRUE(Has(sent, "Empire Name"));
  EXPECT_EQ(CountOf(sent, "Invalid response"), 1);

  f.Type("3\r");  // unowned: not a choice with filter 3
  // Zero means no empire and passes under filter 3 as well, after the two refused answers.
  f.Type("x\r0\r");
  EXPECT_EQ(AskEmpireId(f.s, {&empires, 1, 24}, 1, 3), 0);
  EXPECT_EQ(CountOf(f.Sent(), "Invalid response"), 2);

  // The third wrong answer ends the question with 0, so the 2 behind it is never considered.
  f.Type("7\r8\r9\r2\r");
  EXPECT_EQ(AskEmpireId(f.s, {&empires, 1, 24}, 1, 1), 0);
  EXPECT_TRUE(Has(f.Sent(), "Excessive errors - aborting..."));
  f.s.stacked.clear();
}

TEST(SendWrapped, WrapsOnceAtTheLastBlankBeforeColumn80) {
  SessionFixture f;
  f.OpenRemoteCall();
  // The blank after these 79 characters sits at index 79, the last place where the break may fall,
  // so the first line is filled completely.
  const std::string first = std::string(70, 'a') + " bbbbbbbb";  // 79 characters
  SendWrapped(f.s, first + " cc dd");
  EXPECT_EQ(f.Sent(), first + "\r\ncc dd\r\n");
  SendWrapped(f.s, "short");
  EXPECT_EQ(f.Sent(), "short\r\n");
}

TEST(PauseNotice, ShownOutsideExpertMode) {
  SessionFixture f;
  f.OpenRemoteCall();
  PauseNotice(f.s);
  EXPECT_EQ(f.Sent(), "\r\nCtrl-S will pause and resume output.\r\nCtrl-X or Ctrl-K will abort.\r\n\r\n");
  f.s.expertMode = true;
  PauseNotice(f.s);
  EXPECT_EQ(f.Sent(), "");
}

}  // namespace
}  // namespace va
