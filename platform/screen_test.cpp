/*
 * Drives the screen through its public calls and checks rows, attributes and cursor, using windows
 * smaller than the screen to show that output stays inside.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace va {
namespace {

std::string Row(const Screen& s, int row) {
  const auto text = s.RowText(row);
  std::string r(text.begin(), text.end());
  // For a blank row the search gives npos, and adding 1 wraps to 0, so the result is empty.
  return r.substr(0, r.find_last_not_of(' ') + 1);
}

TEST(Screen, WritesWrapAndScrollInsideTheWindow) {
  Screen s;
  s.Put(1, 25, 'S', 0x71);
  s.SetWindow(1, 1, 80, 24);
  s.SetTextAttr(0x1E);
  s.WriteText(std::string(85, 'a').c_str());
  EXPECT_EQ(Row(s, 1), std::string(80, 'a'));
  EXPECT_EQ(Row(s, 2), "aaaaa");
  // The cursor starts on row 2: 22 line feeds reach row 24 and the 23rd scrolls.
  for (int i = 0; i < 23; ++i) s.WriteText("\r\nline");
  EXPECT_EQ(Row(s, 1), "aaaaa");  // scrolled up one
  EXPECT_EQ(Row(s, 24), "line");
  EXPECT_EQ(s.At(1, 25).ch, 'S');  // the status row never scrolls
  EXPECT_EQ(s.At(10, 24).attr, 0x1E);  // the new row has the text colours
}

TEST(Screen, BackspaceClearAndCursor) {
  Screen s;
  s.SetWindow(1, 9, 80, 24);
  // Two backspaces go from column 4 to 2, so X replaces b.
  s.WriteText("abc\b\bX");
  EXPECT_EQ(Row(s, 9), "aXc");
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.CursorRow(), 9);
  s.ClearEol();
  EXPECT_EQ(Row(s, 9), "aX");
  s.GotoXY(5, 30);  // outside the window: ignored
  EXPECT_EQ(s.WhereX(), 3);
  s.WriteText("\a");
  EXPECT_EQ(s.bells(), 1);
  s.SetCursorShape(0x27, 7);
  EXPECT_FALSE(s.CursorVisible());
  s.ClearWindow();
  EXPECT_EQ(Row(s, 9), "");
  EXPECT_EQ(s.WhereY(), 1);
}

}  // namespace
}  // namespace va
