// The sysop utility's screen toolkit: marked text ("~" switches between the
// normal and the highlight colour), centred lines, framed boxes, the bell,
// the cursor, key reading and the number and line inputs. Everything draws
// on the console's screen model; keys come from the console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace va {

// Colours of the screen parts, chosen once at start-up.
struct Palette {
  uint8_t normal;
  uint8_t highlight;
  uint8_t title;    // title bars
  uint8_t warning;
  uint8_t select;   // the selection bar of pick lists and the schedule
};
// Yellow text, white on blue titles, white on red warnings and selection.
Palette ColourPalette();
// Grey text, inverse titles and selection, white warnings.
Palette MonoPalette();

constexpr char kMark = '~';

class BoxScreen {
 public:
  BoxScreen(Console& console, Palette colours) : console_(console), colours_(colours) {}

  Console& console() { return console_; }
  Screen& screen() { return console_.screen(); }
  const Palette& colours() const { return colours_; }
  // True once the keyboard is gone; every wait then answers Esc at once.
  bool input_ended() const { return input_ended_; }

  // Marked text at (col, row); with line_end the cursor goes to column 1 of
  // the next row. The colour starts normal at every call.
  void WriteMarked(int col, int row, std::string_view text, bool line_end = false);
  // Marked text at the cursor.
  void WriteMarked(std::string_view text);
  // Plain text in one attribute at (col, row).
  void WriteAt(int col, int row, std::string_view text, uint8_t attr);
  // Centres marked text on the row: column 40 - length / 2, never left of
  // column 1 (a text of 80 characters or more starts there).
  void CenterLine(int row, std::string_view text);
  // Frames the rectangle; corners outside the rules clear the screen, say so
  // and wait for Enter. False then.
  bool Box(int left, int top, int right, int bottom);
  // The whole screen blank in the normal colour, cursor home.
  void Clear();
  // Rows top..bottom blank in the normal colour.
  void ClearRows(int top, int bottom);
  // A screen's title bar over rows 1 to 3.
  void Header(std::string_view title);
  void Beep() { console_.Bell(); }
  void ShowCursor(bool on);

  // Waits for a key and returns it (keyboard.h codes). Esc when the keyboard
  // has gone.
  int ReadKey();
  // A marked message centred on row 12 in the warning colours until a key
  // is pressed; the row is cleared again afterwards.
  void ShowUntilKey(std::string_view text);
  // A marked question at (col, row) answered by Y, N, Enter or Esc in either
  // case; Enter takes the default. The answer is echoed in capitals.
  bool AskYesNo(int col, int row, std::string_view question, bool default_yes);

  // Reads a line at the cursor, echoing it, of at most max_length printable
  // characters (more beep). Backspace erases. Enter ends: true. Esc ends
  // without an answer: false.
  bool ReadLine(int max_length, std::string& line);
  // A whole number from lo to hi typed at (col, row), the field 80 - col
  // characters wide. With allow_empty an empty line keeps `value` (true);
  // otherwise, and for anything that is not such a number, the field is
  // blanked, the bell sounds and the number is read again. Esc keeps
  // `value` and gives false.
  bool ReadNumber(int col, int row, int lo, int hi, bool allow_empty, int& value);

 private:
  Console& console_;
  Palette colours_;
  bool input_ended_ = false;
};

// Length of marked text without its marks.
size_t MarkedLength(std::string_view text);
// Column at which CenterLine puts a text of that length.
int CenteredColumn(size_t length);

}  // namespace va
