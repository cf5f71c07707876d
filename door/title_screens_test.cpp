/*
 * Checks the banner builders by the rows they return, and the title sequence by the bytes the
 * caller receives or the rows on the local screen. The call tests open a remote call, queue
 * keystrokes and only then run AskAnsiAndTitle, reading the result through Sent afterwards. The
 * answer to the colour question decides ansiColors, which in turn selects plain or escape-coded
 * output.
 */
#include "door/title_screens.h"

#include <gtest/gtest.h>

#include "door/session_test_fixture.h"

namespace va {
namespace {

TEST(BlockBanner, FiveEvenRowsOfBlocks) {
  const auto rows = BlockBanner("Hi 7?~");
  ASSERT_EQ(rows.size(), 5u);
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), rows[0].size());
    for (char c : row) {
      // Where char is signed, a byte such as 219 would read as -37 and fail the range check, hence
      // the cast.
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(c == ' ' || (u >= 219 && u <= 223)) << static_cast<int>(u);
    }
  }
  // A blank is four columns; a character without a glyph adds nothing.
  EXPECT_EQ(BlockBanner("H H")[0].size(), BlockBanner("HH")[0].size() + 4);
  EXPECT_EQ(BlockBanner("H~H")[0], BlockBanner("HH")[0]);
  // Lower case is drawn, as capitals.
  EXPECT_EQ(BlockBanner("abc"), BlockBanner("ABC"));
  for (char c : std::string(".,:;?!'\"#$%&*()-=+[]@<>|/\\_0123456789"))
    EXPECT_FALSE(BlockBanner(std::string(1, c))[0].empty()) << c;
}

TEST(ShowBanner, AsteriskBoxWithoutColours) {
  SessionFixture f;
  // Three characters, a blank on each side and the two border asterisks make each row 7 wide.
  const std::vector<std::string> box = {"*******", "*     *", "* Hi! *", "*     *", "*******"};
  EXPECT_EQ(ShowBanner(f.s, "Hi!"), box);
  f.s.term.ansiColors = true;
  EXPECT_EQ(ShowBanner(f.s, "Hi!"), BlockBanner("Hi!"));
}

TEST(AskAnsiAndTitle, PlainTitleWithoutColours) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.Type("n\r");
  // The Return for the pause, once the door asks for it.
  f.link.every_read = [&f] {
    const std::string sent(f.line->to_caller.begin(), f.line->to_caller.end());
    // The prompt is 15 characters long, and the size test keeps the subtraction from wrapping.
    // Requiring an empty to_door queues no second Return while one is still unread.
    if (f.line->to_door.empty() && sent.size() > 15 && sent.compare(sent.size() - 15, 15, "(Press Return) ") == 0)
      f.Type("\r");
  };
  AskAnsiAndTitle(f.s);
  const std::string sent = f.Sent();
  EXPECT_FALSE(f.s.term.ansiColors);
  EXPECT_EQ(sent.find('\x1b'), std::string::npos);
  // rfind with position 0 matches only at the start, so nothing may be sent before the question.
  EXPECT_TRUE(sent.rfind("\r\nDisplay ANSI Colors Y/[N] -> ", 0) == 0) << sent;
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "\r\n";
  EXPECT_TRUE(Has(sent, "n\r\n" + ten + "  .      #")) << sent;
  EXPECT_TRUE(Has(sent, ". Ver 1.11 \r\n"));
  EXPECT_TRUE(Has(sent, "(Press Return) "));
}

TEST(AskAnsiAndTitle, StarLinesFollowTheLineSpeed) {
  struct Case {
    int port;
    int32_t speed;
    int stars;
  };
  // A remote call counts as 4800 at most: speed / 100 lines,
  // then speed / 200 more.
  const Case cases[] = {{1, 2400, 36}, {1, 9600, 72}, {1, 38400, 72}, {1, 300, 4}};
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.s.call.comPort = static_cast<uint8_t>(c.port);
    f.s.call.lineSpeed = c.speed;
    f.Type("y\r\r");
    AskAnsiAndTitle(f.s);
    EXPECT_TRUE(f.s.term.ansiColors);
    const std::string sent = f.Sent();
    // One such sequence is counted per star line: 2400 gives 24 + 12 = 36, and 300 gives 3 + 1 = 4
    // because the division drops the remainder.
    EXPECT_EQ(CountOf(sent, "\x1b[4B"), c.stars) << c.speed;
    EXPECT_TRUE(Has(sent, "\x1b[0;30;47m Ver 1.11 \x1b[0;37;40m")) << c.speed;
  }
}

TEST(SnoopDisabledTitle, FixedLocalTitle) {
  SessionFixture f;
  SnoopDisabledTitle(f.s);
  const std::string title = "Vorathi Ascendra (tm) Ver 1.11";
  // The title has 30 characters, so 40 - 15 - 1 leaves 24 blanks and it starts in column 25.
  EXPECT_EQ(f.Row(4), std::string(40 - title.size() / 2 - 1, ' ') + title);
  EXPECT_EQ(f.Row(7), std::string(30, ' ') + "Snoop is Disabled");
  EXPECT_EQ(f.console.screen().At(31, 7).attr, 14);
  EXPECT_FALSE(f.console.screen().CursorVisible());
  EXPECT_EQ(f.console.screen().WhereY(), 10);
  EXPECT_EQ(f.console.screen().WhereX(), 1);
}

}  // namespace
}  // namespace va
