/*
 * Drives the screen toolkit and the pick list with scripted keys on a headless console, then looks
 * at the return value, the cells drawn, the bells rung and the keys left over. Keys are pushed
 * before the call under test, because that call reads them without returning in between. A script
 * that runs out acts as a closed keyboard, which the toolkit turns into Esc, so a wait with no
 * keys left ends instead of hanging.
 */
#include "util/box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "util/pick_list.h"

namespace va {
namespace {

// The string counts from 0 and the screen from 1: column c is at index c - 1, which is why the
// tests below look at 47 for column 48.
std::string RowText(const Screen& s, int row) {
  auto text = s.RowText(row);
  return std::string(text.begin(), text.end());
}

// The console must be declared before the box, which is built with a reference to it. A new
// Fixture for a case starts with no bells rung and no keys waiting.
struct Fixture {
  HeadlessConsole console;
  BoxScreen box{console, ColourPalette()};
};

TEST(BoxTest, CentredLinesStartInColumnOneFromSeventyNineCharacters) {
  // The pairs sit around the steps of the formula: 77 / 2 is 38 and gives column 2, 78 / 2 is 39
  // and gives column 1. Lengths 80 and 81 check that the column goes no further left and that the
  // 81st character is dropped.
  const std::pair<size_t, int> cases[] = {{1, 40}, {2, 39}, {32, 24}, {33, 24}, {77, 2},
                                          {78, 1}, {79, 1}, {80, 1},  {81, 1}};
  for (const auto& [length, col] : cases) {
    Fixture f;
    const std::string text(length, 'x');
    f.box.CenterLine(5, text);
    EXPECT_EQ(CenteredColumn(length), col) << length;
    EXPECT_EQ(f.console.screen().At(col, 5).ch, 'x') << length;
    EXPECT_EQ(f.console.screen().At(col - 1, 5).ch, ' ') << length;
    // The text stays on its row, cut at the edge of the screen.
    EXPECT_EQ(RowText(f.console.screen(), 5).find_last_of('x') + 1, std::min<size_t>(col - 1 + length, 80)) << length;
    EXPECT_EQ(RowText(f.console.screen(), 6), std::string(80, ' ')) << length;
  }
}

TEST(BoxTest, MarksSwitchColoursAndAreNotPrinted) {
  Fixture f;
  // The last mark switches the colour with no text after it and must leave no cell behind, so the
  // seventh cell is still blank.
  f.box.WriteMarked(3, 4, "Ab~Cd~Ef~");
  const Screen& s = f.console.screen();
  EXPECT_EQ(RowText(s, 4).substr(2, 7), "AbCdEf ");
  const Palette p = ColourPalette();
  const uint8_t expected[] = {p.normal, p.normal, p.highlight, p.highlight, p.normal, p.normal};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.At(3 + i, 4).attr, expected[i]) << i;
  EXPECT_EQ(MarkedLength("~F1~ key"), 6u);
}

TEST(BoxTest, BoxFramesLegalCornersAndRefusesOthers) {
  Fixture f;
  ASSERT_TRUE(f.box.Box(1, 1, 80, 5));
  const Screen& s = f.console.screen();
  EXPECT_EQ(s.At(1, 1).ch, 218);
  EXPECT_EQ(s.At(80, 1).ch, 191);
  EXPECT_EQ(s.At(1, 5).ch, 192);
  EXPECT_EQ(s.At(80, 5).ch, 217);
  EXPECT_EQ(s.At(40, 1).ch, 196);
  EXPECT_EQ(s.At(1, 3).ch, 179);
  EXPECT_EQ(s.At(80, 3).ch, 179);
  EXPECT_TRUE(f.box.Box(5, 5, 5, 5));  // a single cell is allowed

  struct Corners {
    int left, top, right, bottom;
  };
  // In order: left and top below 1, left beyond right, top beyond bottom, right and bottom off the
  // screen, and last the full screen, which is refused although its corners are on it.
  const Corners illegal[] = {{0, 1, 10, 5}, {1, 0, 10, 5}, {11, 1, 10, 5}, {1, 6, 10, 5}, {1, 1, 81, 5},
                             {1, 1, 10, 26}, {1, 1, 80, 25}};
  for (const Corners& c : illegal) {
    Fixture g;
    // The x must be read and ignored before Enter ends the wait; keys_left shows that both were
    // consumed.
    g.console.PushKeys("x\r");
    EXPECT_FALSE(g.box.Box(c.left, c.top, c.right, c.bottom)) << c.left << "," << c.top << "," << c.right;
    EXPECT_EQ(RowText(g.console.screen(), 12).substr(16, 41), "Illegal data inputted into PROCEDURE BOX.");
    EXPECT_EQ(g.console.keys_left(), 0u);  // waited for Enter, past the x
  }
}

TEST(BoxTest, NumberInputAcceptsZeroTo255AndBeepsAtTheRest) {
  struct Case {
    const char* keys;
    bool allow_empty;
    int lo, hi;
    bool answered;
    int value;
    int bells;
  };
  // value starts at 9, so a result of 9 means it was left alone: an empty line where that is
  // allowed, or Esc after a digit. Bells count the refused entries: "abc" and "-1" ring twice
  // before 7 is taken, and 8 rings once where hi is 7.
  const Case cases[] = {
      {"42\r", true, 0, 255, true, 42, 0},      {"\r", true, 0, 255, true, 9, 0},
      {"\r5\r", false, 0, 255, true, 5, 1},     {"300\r255\r", true, 0, 255, true, 255, 1},
      {"abc\r-1\r7\r", true, 0, 255, true, 7, 2}, {" 12 \r", true, 0, 255, true, 12, 0},
      {"8\r3\r", true, 0, 7, true, 3, 1},        {"1\x1b", true, 0, 255, false, 9, 0},
      {"12\b\b4\r", true, 0, 255, true, 4, 0},  {"000\r", true, 0, 255, true, 0, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.console.PushKeys(c.keys);
    int value = 9;
    EXPECT_EQ(f.box.ReadNumber(48, 7, c.lo, c.hi, c.allow_empty, value), c.answered) << c.keys;
    EXPECT_EQ(value, c.value) << c.keys;
    EXPECT_EQ(f.console.bell_count(), c.bells) << c.keys;
  }
  // A refused entry is blanked before the next.
  Fixture f;
  // Were the field not blanked, typing 1 over 300 would leave "100" on the screen.
  f.console.PushKeys("300\r1\r");
  int value = 0;
  ASSERT_TRUE(f.box.ReadNumber(48, 7, 0, 255, true, value));
  EXPECT_EQ(RowText(f.console.screen(), 7).substr(47, 4), "1   ");
}

TEST(BoxTest, YesNoTakesOnlyItsKeysAndEchoesTheAnswer) {
  struct Case {
    const char* keys;
    bool default_yes;
    bool yes;
    char echo;
  };
  // Esc gives no against a default of yes. In the last case x, q and 7 are skipped without an
  // answer. The question fills columns 1 to 17 and ends in a space, so the echo lands in column
  // 18.
  const Case cases[] = {{"y", false, true, 'Y'}, {"N", true, false, 'N'}, {"\r", true, true, 'Y'},
                        {"\r", false, false, 'N'}, {"\x1b", true, false, 'N'}, {"xq7Y", false, true, 'Y'}};
  for (const Case& c : cases) {
    Fixture f;
    f.console.PushKeys(c.keys);
    EXPECT_EQ(f.box.AskYesNo(1, 3, "Continue? Y/[N]: ", c.default_yes), c.yes) << c.keys;
    EXPECT_EQ(f.console.screen().At(18, 3).ch, c.echo) << c.keys;
    EXPECT_EQ(f.console.keys_left(), 0u);
  }
}

TEST(BoxTest, WhenTheKeyboardIsGoneEveryWaitEnds) {
  Fixture f;
  int value = 3;
  std::string line;
  // An empty line is not allowed here, so only the Esc answer can end the loop; were it taken as a
  // refused entry, the call would never return.
  EXPECT_FALSE(f.box.ReadNumber(1, 1, 0, 255, false, value));
  EXPECT_FALSE(f.box.ReadLine(20, line));
  EXPECT_FALSE(f.box.AskYesNo(1, 2, "Save? [Y]/N", true));
  EXPECT_TRUE(f.box.input_ended());
  EXPECT_EQ(value, 3);
}

// Numbers are padded to two digits and the text with blanks to the given width, so items of width
// 6 read "No.09 " and "No.10 ".
std::vector<std::string> Items(int n, int width) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) {
    std::string s = (i < 10 ? "No.0" : "No.") + std::to_string(i);
    s.resize(static_cast<size_t>(width), ' ');
    items.push_back(s);
  }
  return items;
}

TEST(PickListTest, KeysMoveThroughRowsColumnsAndPages) {
  const int U = ExtendedKey(kScanUp), D = ExtendedKey(kScanDown), L = ExtendedKey(kScanLeft),
            R = ExtendedKey(kScanRight), H = ExtendedKey(kScanHome), E = ExtendedKey(kScanEnd),
            PU = ExtendedKey(kScanPgUp), PD = ExtendedKey(kScanPgDn), CL = ExtendedKey(kScanCtrlLeft),
            CR = ExtendedKey(kScanCtrlRight), CH = ExtendedKey(kScanCtrlHome), CE = ExtendedKey(kScanCtrlEnd);
  struct Case {
    const char* name;
    int count, width;      // items and their width
    PickArea area;
    std::vector<int> keys;  // Enter is added
    int picked;
    int bells;
  };
  const PickArea one_column{1, 8, 62, 17};  // 10 rows of one column, as the empire list
  // An item of width 6 takes 7 columns with its leading blank, so 30 columns hold four of them and
  // leave two over.
  const PickArea grid{1, 1, 30, 2};          // 4 columns of 7, 2 rows: 8 items a page
  // Picks count from 1. In the grid, down adds 4 and page down 8: from 1 two downs reach 9, and a
  // third would need 13 of 12, so it beeps and stays. In the single column a page is 10: End, page
  // down, page down goes 10, 20 and then stops at 25 without a bell, as the page still changed.
  const Case cases[] = {
      {"down three", 25, 60, one_column, {D, D, D}, 4, 0},
      {"up at the top beeps", 25, 60, one_column, {U}, 1, 1},
      {"page down", 25, 60, one_column, {D, PD}, 12, 0},
      {"page down onto a short page stops at the last", 25, 60, one_column, {E, PD, PD}, 25, 0},
      {"page down on the last page beeps", 25, 60, one_column, {CE, PD}, 25, 1},
      {"page up", 25, 60, one_column, {PD, PD, PU}, 11, 0},
      {"end of the page, home of the page", 25, 60, one_column, {PD, E, H, R}, 12, 0},
      {"ctrl end, ctrl home", 25, 60, one_column, {CE, CH}, 1, 0},
      {"right in a grid", 12, 6, grid, {R, R}, 3, 0},
      {"down in a grid is one row", 12, 6, grid, {R, D}, 6, 0},
      {"down past the end beeps", 12, 6, grid, {D, D, D}, 9, 1},
      {"ctrl right, ctrl left", 12, 6, grid, {D, CR, L, CL}, 5, 0},
      {"left at the first beeps", 12, 6, grid, {L}, 1, 1},
      {"page down keeps the slot", 12, 6, grid, {R, PD}, 10, 0},
      {"keys that are not moves are ignored", 12, 6, grid, {'x', ExtendedKey(kScanF1), R}, 2, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (int k : c.keys) f.console.PushKey(k);
    f.console.PushKey(13);
    EXPECT_EQ(PickList(f.box, Items(c.count, c.width), c.area), c.picked) << c.name;
    EXPECT_EQ(f.console.bell_count(), c.bells) << c.name;
  }
  Fixture f;
  f.console.PushKeys("\x1b");
  // Esc gives 0, which cannot be mistaken for a pick because items count from 1.
  EXPECT_EQ(PickList(f.box, Items(3, 6), grid), 0);
  EXPECT_EQ(PickList(f.box, Items(3, 40), grid), 0);  // not one column fits
}

TEST(PickListTest, TheCurrentItemIsDrawnAcrossItsColumnInTheSelectionColours) {
  Fixture f;
  f.console.PushKey(ExtendedKey(kScanRight));
  // Right moves to item 2 and page down to item 10. With no key left the next wait answers Esc, so
  // the list returns with page 2 still on the screen.
  f.console.PushKey(ExtendedKey(kScanPgDn));  // the drawn page of the last wait is checked
  PickList(f.box, Items(12, 6), PickArea{1, 1, 30, 2});
  const Screen& s = f.console.screen();
  // Page 2 holds items 9 to 12; item 10 is current (slot 2: columns 8 to 14).
  EXPECT_EQ(RowText(s, 1).substr(0, 28), " No.09  No.10  No.11  No.12 ");
  const Palette p = ColourPalette();
  // The bar covers the leading blank as well as the six characters of the item; the cells on both
  // sides must stay normal.
  for (int col = 8; col <= 14; ++col) EXPECT_EQ(s.At(col, 1).attr, p.select) << col;
  EXPECT_EQ(s.At(7, 1).attr, p.normal);
  EXPECT_EQ(s.At(15, 1).attr, p.normal);
  // Page 1 filled this row with items 5 to 8, so turning to the shorter page has to blank it.
  EXPECT_EQ(RowText(s, 2), std::string(80, ' '));
}

}  // namespace
}  // namespace va
