/*
 * Builds the ANSI escape sequences for cursor, clearing and colour, and carries out such sequences
 * on the local screen. The builders pass through Csi, which yields an empty string while
 * term.ansiColors is off, so callers can join the results to text without testing for colour
 * themselves. In the other direction ApplyAnsiLocally splits a sequence into numbers and a command
 * letter, then moves the cursor, clears or recolours. Brightness and the saved cursor live in
 * door.term and last from one sequence to the next.
 */
#include "door/ansi.h"

#include <algorithm>
#include <cctype>

#include "door/terminal.h"

namespace va {

namespace {
// Indexed by PC colour, giving the ANSI one: red and blue trade bits, so PC 1 (blue) is ANSI 4 and
// PC 4 (red) is ANSI 1.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Csi(const DoorContext& door, const std::string& body) {
  if (!door.term.ansiColors) return {};
  return "\x1b[" + body;
}

// Attribute contribution of one colour parameter (30..47).
int ColourCodeAttribute(int code) {
  // Foreground fills the low bits, background the next ones: 33 gives 6, 44 gives 1 * 16 = 16.
  if (code >= 30 && code <= 37) return PcFromAnsiColour(code - 30);
  if (code >= 41 && code <= 47) return PcFromAnsiColour(code - 40) * 16;
  return 0;  // 38, 39, 40
}

struct Parameters {
  int count = 0;
  int value[4] = {0, 0, 0, 0};
};

// Every non-digit counts as a separator; no number at all means a 1.
Parameters ParseParameters(std::string_view body) {
  Parameters p;
  size_t i = 0;
  // Stops after four numbers, the size of value; later ones are ignored.
  while (i < body.size() && p.count < 4) {
    while (i < body.size() && !std::isdigit(static_cast<unsigned char>(body[i]))) ++i;
    if (i >= body.size()) break;
    int number = 0;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) {
      // The cap keeps a long run of digits from overflowing the int.
      number = std::min(number * 10 + (body[i] - '0'), 9999);
      ++i;
    }
    p.value[p.count++] = number;
  }
  if (p.count == 0) {
    p.count = 1;
    p.value[0] = 1;
  }
  return p;
}

// Adds up the colours of the list, then settles brightness apart from them: "1;33;44" gives 6 + 16
// = 22, and the bright bit makes it 30.
void ApplyColour(DoorContext& door, const Parameters& p) {
  Screen& screen = door.screen();
  int value = 0;
  bool reverse = false, normal = false, bright = false;
  for (int i = 0; i < p.count; ++i) {
    const int code = p.value[i];
    if (code >= 30 && code <= 47) value += ColourCodeAttribute(code);
    if (code == 7) reverse = true;
    if (code == 0) normal = true;
    if (code == 1) bright = true;
  }
  if (reverse) value = 112;
  // Normal is applied before bright, so a list holding both 0 and 1 ends bright in whatever order
  // they stand.
  if (normal) door.term.brightText = false;
  if (bright) door.term.brightText = true;
  uint8_t attr = screen.text_attr();
  // A sum of 0, as from "1" alone, keeps the present colours and changes just the bright bit.
  if (value > 0) attr = static_cast<uint8_t>(value);
  attr = door.term.brightText ? (attr | 8) : (attr & ~8);
  screen.SetTextAttr(attr);
}
}  // namespace

int AnsiFromPcColour(int pc) { return kAnsiOfPc[pc & 7]; }

int PcFromAnsiColour(int ansi) {
  for (int pc = 0; pc < 8; ++pc) {
    if (kAnsiOfPc[pc] == (ansi & 7)) return pc;
  }
  return 0;
}

// Takes the column first but sends the row first: column 5, row 12 becomes "12;5H".
std::string AnsiGoto(const DoorContext& door, int column, int row) {
  return Csi(door, std::to_string(row) + ";" + std::to_string(column) + "H");
}
std::string AnsiDown(const DoorContext& door, int count) {
  return Csi(door, std::to_string(count) + "B");
}
std::string AnsiSaveCursor(const DoorContext& door) { return Csi(door, "s"); }
std::string AnsiRestoreCursor(const DoorContext& door) { return Csi(door, "u"); }
// Terminals of today leave the cursor where it was on a clear; the home that
// follows puts every screen at the top, and old ANSI drivers home there anyway.
std::string AnsiClearScreen(const DoorContext& door) { return Csi(door, "2J") + Csi(door, "H"); }
std::string AnsiClearEol(const DoorContext& door) { return Csi(door, "K"); }

std::string AnsiColour(const DoorContext& door, std::string_view parameters) {
  // Lists come with a semicolon after each item; one without the last
  // semicolon must not lose its last digit.
  if (!parameters.empty() && parameters.back() == ';') parameters.remove_suffix(1);
  return Csi(door, std::string(parameters) + "m");
}

std::string ColourNormal(const DoorContext& door) { return AnsiColour(door, "0;37;40;"); }
std::string ColourInverse(const DoorContext& door) { return AnsiColour(door, "0;30;47;"); }
std::string ColourBright(const DoorContext& door) { return AnsiColour(door, "1;37;40;"); }
std::string ColourPanel(const DoorContext& door) { return AnsiColour(door, "0;37;44;"); }
std::string ColourPanelBright(const DoorContext& door) { return AnsiColour(door, "1;37;44;"); }
std::string ColourAlert(const DoorContext& door) { return AnsiColour(door, "0;37;41;"); }

// Ends in the plain panel colours, not those in force before, so it suits text on the blue panel;
// Highlight and Echo return to grey on black.
std::string HighlightOnPanel(const DoorContext& door, std::string_view text) {
  return AnsiColour(door, "1;33;44;") + std::string(text) + AnsiColour(door, "0;37;44;");
}
std::string Highlight(const DoorContext& door, std::string_view text) {
  return AnsiColour(door, "1;33;40;") + std::string(text) + AnsiColour(door, "0;37;");
}
std::string Echo(const DoorContext& door, std::string_view text) {
  return AnsiColour(door, "1;37;40;") + std::string(text) + AnsiColour(door, "0;37;");
}

// Attribute 30 is foreground 14 on background 1, which gives "1;33;44;". A background above 7
// carries the blink bit, sent as 5.
std::string AttributeToAnsi(const DoorContext& door, uint8_t attribute) {
  int foreground = attribute % 16;
  int background = attribute / 16 % 16;
  std::string list;
  if (foreground >= 8) {
    list = "1;";
    foreground -= 8;
  } else {
    list = "0;";
  }
  if (background > 7) {
    list += "5;";
    background -= 8;
  }
  list += std::to_string(30 + AnsiFromPcColour(foreground)) + ";";
  list += std::to_string(40 + AnsiFromPcColour(background)) + ";";
  return AnsiColour(door, list);
}

void RedrawLine(DoorContext& door, const SavedLine& saved) {
  door.term.currentLine.clear();
  // No attribute equals -1, so the first character sends its colour; after that a colour goes out
  // just where it changes.
  int previous = -1;
  for (const LineChar& lc : saved) {
    if (lc.attr != previous) SendText(door, AttributeToAnsi(door, lc.attr));
    previous = lc.attr;
    SendChar(door, lc.ch);
  }
  door.console.Present();
}

// Expects one sequence per call, since the last character alone is taken as the command.
void ApplyAnsiLocally(DoorContext& door, std::string_view sequence) {
  while (!sequence.empty() && (sequence.front() == '\x1b' || sequence.front() == '[')) {
    sequence.remove_prefix(1);
  }
  if (sequence.empty()) return;
  const Parameters p = ParseParameters(sequence);
  const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(sequence.back())));
  // Colours are handled before the localDisplay test, so the attribute and brightText stay current
  // even with the local display off.
  if (command == 'M') {
    ApplyColour(door, p);
    return;
  }
  if (!door.call.localDisplay) return;
  Screen& screen = door.screen();
  const int col = screen.WhereX();
  const int row = screen.WhereY();
  const int n = p.value[0];
  switch (command) {
    case 'A':
      screen.GotoXY(col, std::max(row - n, 1));
      break;
    case 'B':
      screen.GotoXY(col, std::min(row + n, 24));
      break;
    case 'C':
      screen.GotoXY(std::min(col + n, 80), row);
      break;
    case 'D':
      screen.GotoXY(std::max(col - n, 1), row);
      break;
    case 'H':
      if (p.count == 0) {
        screen.GotoXY(1, 1);
      } else if (p.count >= 2 && p.value[0] >= 1 && p.value[0] <= 24 && p.value[1] >= 1 &&
          p.value[1] <= 80) {
        // A position outside 80 columns by 24 rows is ignored, whereas the relative moves above
        // stop at the edge.
        screen.GotoXY(p.value[1], p.value[0]);
      }
      break;
    case 'J':
      if (n == 2) screen.ClearWindow();
      break;
    case 'K':
      screen.ClearEol();
      break;
    case 'S':
      // There is one slot, so a second save replaces the first.
      door.term.savedCol = col;
      door.term.savedRow = row;
      break;
    case 'U':
      if (door.term.savedCol >= 1 && door.term.savedCol <= 80 && door.term.savedRow >= 1 &&
          door.term.savedRow <= 24) {
        screen.GotoXY(door.term.savedCol, door.term.savedRow);
      }
      break;
    default:
      break;
  }
}

}  // namespace va
