/*
 * Draws text, frames and prompts cell by cell on the console's screen model and reads the answers
 * from its keyboard. Input passes through BoxScreen::ReadKey, which presents the screen before it
 * waits, so drawing code need not do so itself. When the keyboard closes, ReadKey sets
 * input_ended_ and answers Esc from then on; a loop that waits for some other key must test that
 * flag. ReadNumber builds on ReadLine, and the centred texts share CenteredColumn.
 */
#include "util/box.h"

#include <algorithm>

#include "platform/keyboard.h"

namespace va {
namespace {

// Code page 437 frame characters.
constexpr uint8_t kTopLeft = 218, kHorizontal = 196, kTopRight = 191, kVertical = 179, kBottomLeft = 192,
                  kBottomRight = 217;

constexpr int kKeyEnter = 13;
constexpr int kKeyBackspace = 8;
constexpr int kMessageRow = 12;
// The longest single wait in ReadKey; after it the loop presents the screen and looks for a closed
// keyboard again.
constexpr int kKeyWaitMs = 1000;

bool Printable(int key) { return key >= 32 && key <= 254 && key != 127; }

}  // namespace

Palette ColourPalette() { return Palette{0x0E, 0x0F, 0x1F, 0x4F, 0x4F}; }
Palette MonoPalette() { return Palette{0x07, 0x0F, 0x70, 0x0F, 0x70}; }

// Marks take no cell on the screen, so layout must use this count: "~F1~ key" has 8 characters and
// a length of 6.
size_t MarkedLength(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != kMark; }));
}

int CenteredColumn(size_t length) {
  // Answers before the cast, so a huge length never reaches the int. Below that, half the length
  // is rounded down: 32 and 33 both give column 24, 78 gives 1, and 80 would give 0 but for the
  // max.
  if (length > static_cast<size_t>(Screen::kWidth)) return 1;
  return std::max(1, 40 - static_cast<int>(length / 2));
}

void BoxScreen::WriteMarked(std::string_view text) {
  // Cell by cell: a text that reaches the right edge neither wraps nor
  // scrolls the screen.
  Screen& s = screen();
  const int row = s.CursorRow();
  int col = s.CursorCol();
  bool high = false;
  for (char c : text) {
    if (c == kMark) {
      high = !high;
      continue;
    }
    // Past the last column nothing is drawn but col still counts on; the cursor is brought back to
    // the edge after the loop.
    if (col <= Screen::kWidth) s.Put(col, row, static_cast<uint8_t>(c), high ? colours_.highlight : colours_.normal);
    ++col;
  }
  s.GotoXY(std::min(col, static_cast<int>(Screen::kWidth)), row);
  s.SetTextAttr(colours_.normal);
}

void BoxScreen::WriteMarked(int col, int row, std::string_view text, bool line_end) {
  screen().GotoXY(col, row);
  WriteMarked(text);
  if (line_end) screen().GotoXY(1, std::min(row + 1, static_cast<int>(Screen::kHeight)));
}

// Marks are not interpreted here and would print as "~". Callers that need the cursor after the
// text place it themselves, as ShowUntilKey does.
void BoxScreen::WriteAt(int col, int row, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= Screen::kWidth; ++i)
    screen().Put(col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
}

void BoxScreen::CenterLine(int row, std::string_view text) {
  const int col = CenteredColumn(MarkedLength(text));
  // A line longer than the row is cut rather than wrapped onto the next.
  std::string fitting;
  size_t shown = 0;
  for (char c : text) {
    // Stops before the first visible character that has no cell left: at column 1 that is the
    // 81st. Marks do not count towards the room.
    if (c != kMark && shown == static_cast<size_t>(Screen::kWidth - col + 1)) break;
    if (c != kMark) ++shown;
    fitting.push_back(c);
  }
  WriteMarked(col, row, fitting);
}

bool BoxScreen::Box(int left, int top, int right, int bottom) {
  // Equal corners are legal, so a box may be a single row, column or cell. The full screen, 1,1 to
  // 80,25, is refused although both corners lie on it.
  const bool legal = left < right + 1 && top < bottom + 1 && left >= 1 && top >= 1 && right <= Screen::kWidth &&
                     bottom <= Screen::kHeight && !(right == Screen::kWidth && bottom == Screen::kHeight);
  if (!legal) {
    Clear();
    WriteMarked(17, 12, "Illegal data inputted into PROCEDURE BOX.");
    // Without the input_ended_ test this would spin for ever once the keyboard is gone, since
    // ReadKey then returns Esc and never Enter.
    for (int key = ReadKey(); key != kKeyEnter && !input_ended_; key = ReadKey()) {
    }
    return false;
  }
  const uint8_t a = colours_.normal;
  Screen& s = screen();
  for (int col = left + 1; col < right; ++col) {
    s.Put(col, top, kHorizontal, a);
    s.Put(col, bottom, kHorizontal, a);
  }
  for (int row = top + 1; row < bottom; ++row) {
    s.Put(left, row, kVertical, a);
    s.Put(right, row, kVertical, a);
  }
  // Corners come last and in this order: in a box of one cell they overwrite one another and the
  // bottom right one remains.
  s.Put(left, top, kTopLeft, a);
  s.Put(right, top, kTopRight, a);
  s.Put(left, bottom, kBottomLeft, a);
  s.Put(right, bottom, kBottomRight, a);
  return true;
}

void BoxScreen::Clear() {
  Screen& s = screen();
  // The window is widened first because ClearWindow blanks only the current window, in the
  // attribute set just before it.
  s.SetWindow(1, 1, Screen::kWidth, Screen::kHeight);
  s.SetTextAttr(colours_.normal);
  s.ClearWindow();
}

void BoxScreen::ClearRows(int top, int bottom) {
  for (int row = top; row <= bottom; ++row)
    for (int col = 1; col <= Screen::kWidth; ++col) screen().Put(col, row, ' ', colours_.normal);
}

void BoxScreen::Header(std::string_view title) {
  Clear();
  Box(1, 1, Screen::kWidth, 3);
  for (int col = 2; col < Screen::kWidth; ++col) screen().Put(col, 2, ' ', colours_.title);
  const std::string text(title);
  WriteAt(CenteredColumn(text.size()), 2, text, colours_.title);
}

void BoxScreen::ShowCursor(bool on) {
  // An underline when input is expected; start line bit 0x20 hides it.
  if (on) {
    screen().SetCursorShape(6, 7);
  } else {
    screen().SetCursorShape(0x20, 0);
  }
}

int BoxScreen::ReadKey() {
  if (input_ended_) return kKeyEsc;
  for (;;) {
    console_.Present();
    // Waiting keys are taken before the closed state is checked, so input that arrived before the
    // end is still delivered.
    if (console_.KeyPressed()) return console_.ReadKey();
    if (console_.InputClosed()) {
      input_ended_ = true;
      return kKeyEsc;
    }
    console_.WaitForKey(kKeyWaitMs);
  }
}

void BoxScreen::ShowUntilKey(std::string_view text) {
  ClearRows(kMessageRow, kMessageRow);
  const int col = CenteredColumn(MarkedLength(text));
  // The whole message in the warning colours, marks included.
  std::string plain;
  for (char c : text)
    if (c != kMark) plain.push_back(c);
  WriteAt(col, kMessageRow, plain, colours_.warning);
  screen().GotoXY(std::min(col + static_cast<int>(plain.size()), static_cast<int>(Screen::kWidth)), kMessageRow);
  ReadKey();
  ClearRows(kMessageRow, kMessageRow);
}

bool BoxScreen::AskYesNo(int col, int row, std::string_view question, bool default_yes) {
  WriteMarked(col, row, question);
  ShowCursor(true);
  bool yes = default_yes;
  for (;;) {
    const int key = ReadKey();
    if (key == 'y' || key == 'Y') {
      yes = true;
    } else if (key == 'n' || key == 'N') {
      yes = false;
    } else if (key == kKeyEnter) {
      yes = default_yes;
    } else if (key == kKeyEsc) {
      // Esc means no even when the default is yes, so a lost keyboard never confirms a question.
      yes = false;
    } else {
      continue;
    }
    break;
  }
  // Keeps the answer off the question: "Save? [Y]/N" gets a space, while one ending in a space or
  // a mark does not.
  if (!question.empty() && question.back() != ' ' && question.back() != kMark) screen().Write(' ');
  screen().SetTextAttr(colours_.highlight);
  screen().Write(yes ? 'Y' : 'N');
  screen().SetTextAttr(colours_.normal);
  ShowCursor(false);
  // The answer is drawn after the last ReadKey, so without this it would stay unseen until the
  // next wait.
  console_.Present();
  return yes;
}

bool BoxScreen::ReadLine(int max_length, std::string& line) {
  line.clear();
  ShowCursor(true);
  Screen& s = screen();
  s.SetTextAttr(colours_.highlight);
  bool answered = false;
  for (;;) {
    const int key = ReadKey();
    if (key == kKeyEnter) {
      answered = true;
      break;
    }
    // The characters typed so far stay in line; a caller must look at the result before using it.
    if (key == kKeyEsc) break;
    if (key == kKeyBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      s.Write(8);
      s.Put(s.CursorCol(), s.CursorRow(), ' ', colours_.normal);
      continue;
    }
    if (IsExtendedKey(key) || !Printable(key)) continue;
    // The last column is never typed into, whatever max_length allows. A field at column 48
    // therefore takes 32 characters, columns 48 to 79.
    if (static_cast<int>(line.size()) >= max_length || s.CursorCol() >= Screen::kWidth) {
      Beep();
      continue;
    }
    line.push_back(static_cast<char>(key));
    s.Write(static_cast<uint8_t>(key));
  }
  s.SetTextAttr(colours_.normal);
  ShowCursor(false);
  return answered;
}

bool BoxScreen::ReadNumber(int col, int row, int lo, int hi, bool allow_empty, int& value) {
  const int width = Screen::kWidth - col;
  for (;;) {
    WriteAt(col, row, std::string(static_cast<size_t>(width + 1), ' '), colours_.normal);
    screen().GotoXY(col, row);
    std::string line;
    if (!ReadLine(std::min(width, 80), line)) return false;
    if (line.empty() && allow_empty) return true;
    const size_t first = line.find_first_not_of(' ');
    const std::string text = first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1);
    // At most five digits reach stoi, so it can neither overflow nor throw. A sign or an inner
    // space makes the entry invalid, and a line of blanks is refused even with allow_empty.
    bool digits = !text.empty() && text.size() <= 5;
    for (char c : text) digits = digits && c >= '0' && c <= '9';
    const int n = digits ? std::stoi(text) : -1;
    // 255 is a ceiling of its own: a larger hi does not widen the range. value is written only
    // here, so a refused or abandoned entry leaves it as it was.
    if (digits && n >= lo && n <= hi && n <= 255) {
      value = n;
      return true;
    }
    Beep();
  }
}

}  // namespace va
