/*
 * Builds banner text and shows the opening screens. BlockBanner turns text into five rows of block
 * characters from a glyph table, AsteriskBanner frames it in plain characters, and ShowBanner
 * picks between them by ansiColors. AskAnsiAndTitle sets that flag from the caller's answer, runs
 * a star field whose length follows the line speed, prints the title and waits for Return.
 * SnoopDisabledTitle writes to the local screen alone.
 */
#include "door/title_screens.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "door/ansi.h"
#include "door/prompts.h"
#include "door/terminal.h"

namespace va {

namespace {

// The program's name in twelve lines of "#", with a few stars about it.
const char* const kTitleBanner[] = {
    "  .      #     #   #####   ######     ###    #######  #     #  #####  *",
    "         #     #  #     #  #     #   #   #      #     #     #    #         .",
    "    *     #   #   #     #  ######   #     #     #     #######    #",
    "          #   #   #     #  #   #    #######     #     #     #    #  .",
    " .         # #    #     #  #    #   #     #     #     #     #    #",
    "            #      #####   #     #  #     #     #     #     #  #####    *",
    "*     ###     ######   ######  #######  #     #  ######   ######     ###",
    "     #   #   #        #        #        ##    #  #     #  #     #   #   #   .",
    "    #     #   #####   #        #####    # #   #  #     #  ######   #     #   *",
    "  . #######        #  #        #        #  #  #  #     #  #   #    #######",
    "    #     #        #  #        #        #   # #  #     #  #    #   #     #    .",
    " *  #     #  ######    ######  #######  #    ##  ######   #     #  #     #",
};

// Five-row glyphs: '#' a full block, '_' a lower half, '^' an upper half,
// '[' a left half, ']' a right half (codes 219 to 223). Lower-case letters
// are drawn as capitals.
struct Glyph {
  char ch;
  // The rows of one glyph share a width, but widths differ between glyphs, from 1 for the full
  // stop to 5 for M. Only the marks that BlockCode knows and blanks belong here.
  const char* rows[5];
};
// Letters are stored as capitals only, as FindGlyph converts its argument before searching. A
// character without an entry is left out of the banner.
const Glyph kGlyphs[] = {
    {'A', {" ## ", "#  #", "####", "#  #", "#  #"}},
    {'B', {"### ", "#  #", "### ", "#  #", "### "}},
    {'C', {" ###", "#   ", "#   ", "#   ", " ###"}},
    {'D', {"### ", "#  #", "#  #", "#  #", "### "}},
    {'E', {"####", "#   ", "### ", "#   ", "####"}},
    {'F', {"####", "#   ", "### ", "#   ", "#   "}},
    {'G', {" ###", "#   ", "# ##", "#  #", " ###"}},
    {'H', {"#  #", "#  #", "####", "#  #", "#  #"}},
    {'I', {"###", " # ", " # ", " # ", "###"}},
    {'J', {"  ##", "   #", "   #", "#  #", " ## "}},
    {'K', {"#  #", "# # ", "##  ", "# # ", "#  #"}},
    {'L', {"#   ", "#   ", "#   ", "#   ", "####"}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #"}},
    {'O', {" ## ", "#  #", "#  #", "#  #", " ## "}},
    {'P', {"### ", "#  #", "### ", "#   ", "#   "}},
    {'Q', {" ## ", "#  #", "#  #", "# ##", " ###"}},
    {'R', {"### ", "#  #", "### ", "# # ", "#  #"}},
    {'S', {" ###", "#   ", " ## ", "   #", "### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#  #", "#  #", "#  #", "#  #", " ## "}},
    {'V', {"#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", " # # ", "  #  ", " # # ", "#   #"}},
    {'Y', {"#   #", " # # ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"####", "   #", "  # ", " #  ", "####"}},
    {'0', {" ## ", "# ##", "## #", "#  #", " ## "}},
    {'1', {" # ", "## ", " # ", " # ", "###"}},
    {'2', {"### ", "   #", " ## ", "#   ", "####"}},
    {'3', {"### ", "   #", " ## ", "   #", "### "}},
    {'4', {"#  #", "#  #", "####", "   #", "   #"}},
    {'5', {"####", "#   ", "### ", "   #", "### "}},
    {'6', {" ## ", "#   ", "### ", "#  #", " ## "}},
    {'7', {"####", "   #", "  # ", " #  ", " #  "}},
    {'8', {" ## ", "#  #", " ## ", "#  #", " ## "}},
    {'9', {" ## ", "#  #", " ###", "   #", " ## "}},
    {'.', {" ", " ", " ", " ", "_"}},
    {',', {"  ", "  ", "  ", " #", "# "}},
    {':', {" ", "_", " ", "_", " "}},
    {';', {"  ", " _", "  ", " #", "# "}},
    {'?', {"### ", "   #", " ## ", "    ", " _  "}},
    {'!', {"#", "#", "#", " ", "_"}},
    {'\'', {"#", "^", " ", " ", " "}},
    {'"', {"# #", "^ ^", "   ", "   ", "   "}},
    {'#', {" # # ", "#####", " # # ", "#####", " # # "}},
    {'$', {" ####", "# #  ", " ### ", "  # #", "#### "}},
    {'%', {"#   #", "   # ", "  #  ", " #   ", "#   #"}},
    {'&', {" #  ", "# # ", " #  ", "# ##", " # #"}},
    {'*', {"     ", " # # ", "  #  ", " # # ", "     "}},
    {'(', {" #", "# ", "# ", "# ", " #"}},
    {')', {"# ", " #", " #", " #", "# "}},
    {'-', {"   ", "   ", "###", "   ", "   "}},
    {'=', {"   ", "###", "   ", "###", "   "}},
    {'+', {"   ", " # ", "###", " # ", "   "}},
    {'[', {"##", "# ", "# ", "# ", "##"}},
    {']', {"##", " #", " #", " #", "##"}},
    {'@', {" ### ", "#   #", "# ###", "# # #", " ### "}},
    {'<', {"  #", " # ", "#  ", " # ", "  #"}},
    {'>', {"#  ", " # ", "  #", " # ", "#  "}},
    {'|', {"[", "[", "[", "[", "["}},
    {'/', {"    #", "   # ", "  #  ", " #   ", "#    "}},
    {'\\', {"#    ", " #   ", "  #  ", "   # ", "    #"}},
    {'_', {"    ", "    ", "    ", "    ", "####"}},
};

const Glyph* FindGlyph(char c) {
  // The cast to unsigned char is required: toupper is undefined for negative values other than
  // EOF, and a plain char above 127 may be negative.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A linear search returns a pointer into the static table, so it stays valid and must not be
  // freed.
  for (const Glyph& g : kGlyphs)
    if (g.ch == upper) return &g;
  return nullptr;
}

char BlockCode(char c) {
  switch (c) {
    case '#': return static_cast<char>(219);
    case '_': return static_cast<char>(220);
    case '[': return static_cast<char>(221);
    case ']': return static_cast<char>(222);
    case '^': return static_cast<char>(223);
  }
  // Blanks in a glyph row end up here, as would a mark that has no case above.
  return ' ';
}

}  // namespace

// Returns five rows of equal length, all empty for an empty text. Each glyph adds its width and
// one blank column, and a space adds four. For "A B" that is 5 + 4 + 5, so each row is 14
// characters long.
std::vector<std::string> BlockBanner(std::string_view text) {
  std::vector<std::string> rows(5);
  for (char c : text) {
    if (c == ' ') {
      for (std::string& row : rows) row += "    ";
      continue;
    }
    const Glyph* g = FindGlyph(c);
    // A character without a glyph takes no room, not even the separating blank.
    if (!g) continue;
    size_t width = 0;
    for (const char* r : g->rows) width = std::max(width, std::strlen(r));
    for (int r = 0; r < 5; ++r) {
      std::string strip;
      for (const char* p = g->rows[r]; *p; ++p) strip.push_back(BlockCode(*p));
      // Padding to the widest row keeps the following glyphs lined up even if one row in the table
      // were shorter.
      strip.resize(width, ' ');
      rows[r] += strip + " ";
    }
  }
  size_t longest = 0;
  for (const std::string& row : rows) longest = std::max(longest, row.size());
  for (std::string& row : rows) row.resize(longest, ' ');
  return rows;
}

// The border is four wider than the text, for a star and a blank on each side. For "HI" the outer
// rows are six stars, the middle row is "* HI *" and the two between hold only the side stars.
std::vector<std::string> AsteriskBanner(std::string_view text) {
  const std::string stars(text.size() + 4, '*');
  const std::string blank = "* " + std::string(text.size(), ' ') + " *";
  return {stars, blank, "* " + std::string(text) + " *", blank, stars};
}

std::vector<std::string> ShowBanner(const DoorSession& s, std::string_view text) {
  return s.term.ansiColors ? BlockBanner(text) : AsteriskBanner(text);
}

// Sends one line of the star field: one star in the left half of row 23 and one in the right, then
// a move down and a new line. The sequences go out as one string, so the cursor jumps and the
// stars stay together.
void StarLine(DoorSession& s) {
  std::string line = AnsiColour(s, "1");
  for (int half = 0; half < 2; ++half) {
    // With Below(40) giving 0 to 39, the columns are 1 to 40 for the first star and 41 to 80 for
    // the second.
    const int column = static_cast<int>(s.rng.Below(40)) + 1 + 40 * half;
    std::string colour = AnsiColour(s, "1;37");
    // Nine draws in a hundred, 91 to 99, replace bright white with one of the colours 31 to 35.
    if (s.rng.Below(100) >= 91) colour = AnsiColour(s, "1;" + std::to_string(31 + s.rng.Below(5)));
    line += AnsiGoto(s, column, 23) + colour + ".";
  }
  // Cursor-down stops at the bottom row of the screen, so the line feed that SendLine adds there
  // scrolls the earlier stars up by one row.
  line += AnsiDown(s, 4);
  SendLine(s, line);
}

void AskAnsiAndTitle(DoorSession& s) {
  // The speed is held between 0 and 9600, and to 4800 at most for a remote call, because it sets
  // the number of star lines below. At 2400 there are 24 lines and then 12 more; below 100 there
  // are none.
  int speed = std::min<int32_t>(s.call.lineSpeed, 9600);
  if (s.remote() && speed > 4800) speed = 4800;
  speed = std::max(speed, 0);

  // An abort left over from earlier output would otherwise cut the second star loop short.
  s.term.abortOutput = false;
  SendLine(s, "");
  s.term.ansiColors = AskYesNo(s, "Display ANSI Colors", kDefaultNo);

  if (s.term.ansiColors) {
    SendLine(s, ColourNormal(s) + AnsiClearScreen(s));
    // This first run ignores abortOutput and stops early only when the door closes. An abort key
    // pressed meanwhile leaves the flag set, so the second run is then skipped altogether.
    for (int i = 0; i < speed / 100 && !s.call.doorClosing; ++i) StarLine(s);
    SendText(s, ColourNormal(s));
    for (int i = 0; i < speed / 200 && !s.term.abortOutput && !s.call.doorClosing; ++i) StarLine(s);
    SendText(s, ColourNormal(s));
  } else {
    // Without ANSI there is no clear-screen sequence, so ten empty lines separate the title from
    // what was there before.
    for (int i = 0; i < 10; ++i) SendLine(s, "");
  }

  SendText(s, AnsiColour(s, "1;33"));
  for (const char* line : kTitleBanner) SendLine(s, line);
  // The inverse colour for the version text ends with ColourNormal, which also ends the colour set
  // before the banner.
  SendLine(s, std::string(61, ' ') + "." + ColourInverse(s) + " " + kVersionText + " " + ColourNormal(s));
  SendLine(s, "        .                                                   .      .");
  SendLine(s, "");
  SendLine(s, "");
  PressReturn(s);
}

void SnoopDisabledTitle(DoorSession& s) {
  Screen& screen = s.screen();
  // The attribute is set before clearing so that the cleared window takes it as well.
  screen.SetTextAttr(14);
  screen.ClearWindow();
  ShowLocalCursor(s, false);
  const std::string title = std::string("Vorathi Ascendra (tm) ") + kVersionText;
  // Half the title's length is taken off column 40 to centre it: a title of 30 characters would
  // start in column 25.
  screen.GotoXY(40 - static_cast<int>(title.size()) / 2, 4);
  screen.WriteText(title.c_str());
  screen.GotoXY(31, 7);
  screen.WriteText("Snoop is Disabled");
  screen.GotoXY(1, 10);
  // Nothing is sent to the caller here, so the console has to be told to show the new screen.
  s.console.Present();
}

}  // namespace va
