/*
 * Pins the byte strings of the ANSI builders, then feeds sequences to the local interpreter and
 * reads cursor, cells and attribute back from the fixture's screen. Builder results are compared
 * after ansiColors is switched on, apart from one check of the plain state. The interpreter is
 * called both directly and through SendText, where the door's output mixes text with sequences.
 * The last test follows a saved line back out to the caller.
 */
#include "door/ansi.h"

#include <gtest/gtest.h>

#include "door/door_test_fixture.h"

namespace va {
namespace {

TEST(AnsiBuilders, EmptyWithoutColoursExactWithThem) {
  DoorFixture f;
  // Colours are off in a fresh fixture: a bare sequence vanishes, while text inside a highlight is
  // kept without its colours.
  EXPECT_EQ(AnsiGoto(f.door, 5, 10), "");
  EXPECT_EQ(Highlight(f.door, "Y"), "Y");
  f.door.term.ansiColors = true;
  // The call takes the column first, the sequence the row first, so (5, 10) becomes 10;5.
  EXPECT_EQ(AnsiGoto(f.door, 5, 10), "\x1b[10;5H");
  EXPECT_EQ(AnsiDown(f.door, 3), "\x1b[3B");
  EXPECT_EQ(AnsiSaveCursor(f.door) + AnsiRestoreCursor(f.door), "\x1b[s\x1b[u");
  EXPECT_EQ(AnsiClearScreen(f.door) + AnsiClearEol(f.door), "\x1b[2J\x1b[H\x1b[K");
  // With or without the trailing semicolon, no digit is lost.
  EXPECT_EQ(AnsiColour(f.door, "1;33;44;"), "\x1b[1;33;44m");
  EXPECT_EQ(AnsiColour(f.door, "1;33;44"), "\x1b[1;33;44m");
  EXPECT_EQ(ColourInverse(f.door), "\x1b[0;30;47m");
  EXPECT_EQ(Highlight(f.door, "Y"), "\x1b[1;33;40mY\x1b[0;37m");
  EXPECT_EQ(HighlightOnPanel(f.door, "Y"), "\x1b[1;33;44mY\x1b[0;37;44m");
  EXPECT_EQ(Echo(f.door, "e"), "\x1b[1;37;40me\x1b[0;37m");
}

TEST(AttributeToAnsi, Table) {
  DoorFixture f;
  f.door.term.ansiColors = true;
  // 30 is 0x1E: background 1, foreground 14. 14 is bright (1) plus PC colour 6, which is ANSI 3,
  // hence 33; PC background 1 is ANSI 4, hence 44. In 0x9C the top bit adds the 5 for blink.
  const std::pair<uint8_t, const char*> cases[] = {
      {30, "\x1b[1;33;44m"}, {7, "\x1b[0;37;40m"}, {0x70, "\x1b[0;30;47m"},
      {0x9C, "\x1b[1;5;31;44m"}, {0x03, "\x1b[0;36;40m"},
  };
  for (const auto& [attr, expected] : cases) EXPECT_EQ(AttributeToAnsi(f.door, attr), expected) << int(attr);
}

TEST(ApplyAnsiLocally, Colours) {
  const std::pair<const char*, int> cases[] = {
      {"\x1b[1;33;44m", 30},  // yellow on blue
      {"\x1b[0;37;40m", 7},   // light grey on black
      {"\x1b[0;5;37;41m", 0x47},  // blink is ignored
      {"\x1b[7m", 112 | 8},   // reverse, bright still on from the start
      {"\x1b[0;7m", 112},
  };
  for (const auto& [seq, attr] : cases) {
    // Brightness carries over from one sequence to the next, so each case starts with a new
    // fixture.
    DoorFixture f;
    ApplyAnsiLocally(f.door, seq);
    EXPECT_EQ(f.console.screen().text_attr(), attr) << seq + 1;
  }
  DoorFixture f;
  ApplyAnsiLocally(f.door, "\x1b[0;32m");
  EXPECT_EQ(f.console.screen().text_attr(), 2);
  ApplyAnsiLocally(f.door, "\x1b[m");  // no parameter counts as 1: bright
  EXPECT_EQ(f.console.screen().text_attr(), 10);
  EXPECT_TRUE(f.door.term.brightText);
}

TEST(ApplyAnsiLocally, CursorMovesStayOnTheScreen) {
  struct Case {
    int col, row;
    const char* seq;
    int want_col, want_row;
  };
  // Relative moves stop at the edge (78 + 5 ends at 80), an absolute move to row 30 of 24 is
  // ignored, and a missing count means 1.
  const Case cases[] = {
      {78, 5, "\x1b[5C", 80, 5}, {3, 5, "\x1b[5D", 1, 5},  {3, 2, "\x1b[9A", 3, 1},
      {3, 20, "\x1b[9B", 3, 24}, {1, 1, "\x1b[12;40H", 40, 12}, {7, 7, "\x1b[30;40H", 7, 7},
      {7, 7, "\x1b[C", 8, 7},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    f.console.screen().SetWindow(1, 1, 80, 24);
    f.console.screen().GotoXY(c.col, c.row);
    ApplyAnsiLocally(f.door, c.seq);
    EXPECT_EQ(f.console.screen().WhereX(), c.want_col) << c.seq + 1;
    EXPECT_EQ(f.console.screen().WhereY(), c.want_row) << c.seq + 1;
  }
}

TEST(ApplyAnsiLocally, TheDoorsOwnSequencesThroughSendText) {
  DoorFixture f;
  f.door.term.ansiColors = true;
  Screen& s = f.console.screen();
  s.SetWindow(1, 1, 80, 24);
  SendText(f.door, "junk junk");
  SendText(f.door, AnsiClearScreen(f.door) + AnsiGoto(f.door, 10, 3) + ColourPanel(f.door) + "P" +
                       HighlightOnPanel(f.door, "H") + AnsiSaveCursor(f.door) + "xyz" +
                       AnsiRestoreCursor(f.door) + AnsiClearEol(f.door) + ColourNormal(f.door));
  EXPECT_EQ(f.Row(1), "");  // cleared
  EXPECT_EQ(f.Row(3), "         PH");
  EXPECT_EQ(s.At(10, 3).attr, 0x17);  // light grey on blue
  EXPECT_EQ(s.At(11, 3).attr, 0x1E);  // yellow on blue
  EXPECT_EQ(s.At(12, 3).attr, 0x17);  // xyz cleared in the panel colour
  EXPECT_EQ(s.text_attr(), 7);
  // The caller got the sequences; the mirror never printed them.
  EXPECT_TRUE(Contains(f.Sent(), "\x1b[3;10H"));
}

TEST(ApplyAnsiLocally, CursorMovesNeedTheLocalDisplay) {
  DoorFixture f;
  f.door.call.localDisplay = false;
  f.door.term.ansiColors = true;
  f.console.screen().GotoXY(5, 5);
  SendText(f.door, AnsiGoto(f.door, 1, 1) + AnsiColour(f.door, "1;33;44;"));
  EXPECT_EQ(f.console.screen().WhereX(), 5);
  EXPECT_EQ(f.console.screen().text_attr(), 30);  // colours still follow
}

TEST(EscapeCollector, AnOverlongSequenceIsGivenUp) {
  DoorFixture f(0);
  // The whole word must show: collecting has to end among the digits, before the v could pass for
  // the closing letter.
  SendText(f.door, "\x1b[" + std::string(60, '1') + "visible");
  EXPECT_FALSE(f.door.term.collecting);
  EXPECT_TRUE(Contains(f.Row(1), "visible"));
}

TEST(RedrawLine, SendsColoursWhereTheyChange) {
  DoorFixture f;
  f.door.term.ansiColors = true;
  // a and b share attribute 7, so one colour sequence serves both.
  const SavedLine saved = {{'a', 7}, {'b', 7}, {'c', 30}};
  RedrawLine(f.door, saved);
  EXPECT_EQ(f.Sent(), "\x1b[0;37;40mab\x1b[1;33;44mc");
  EXPECT_EQ(f.door.term.currentLine, saved);
}

}  // namespace
}  // namespace va
