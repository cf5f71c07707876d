// The local text screen as a model: 80 x 25 cells of CP437 character and PC
// attribute (foreground bits 0..3, background 4..6, blink 7), a window that
// text output stays inside, a cursor and its shape. Backends (console.h) show
// the model; nothing else draws on the terminal.
#pragma once

#include <array>
#include <cstdint>

namespace va {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// Inclusive, 1-based screen coordinates.
struct Window {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
};

class Screen {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 25;

  Screen();

  // Cell at absolute column and row (1-based); out of range gives a blank.
  const Cell& At(int col, int row) const;
  // Text of a whole row (absolute), CP437 bytes.
  std::array<uint8_t, kWidth> RowText(int row) const;

  // Window, clamped to the screen; the cursor goes to its top left.
  void SetWindow(int left, int top, int right, int bottom);
  const Window& window() const { return window_; }

  // Cursor relative to the window (1-based), as text output sees it.
  void GotoXY(int col, int row);
  int WhereX() const { return cursor_col_ - window_.left + 1; }
  int WhereY() const { return cursor_row_ - window_.top + 1; }
  // Absolute cursor.
  int CursorCol() const { return cursor_col_; }
  int CursorRow() const { return cursor_row_; }

  // Cursor shape as the PC's start and end scan lines; start line with bit
  // 0x20 set hides the cursor.
  void SetCursorShape(uint8_t start, uint8_t end);
  uint8_t cursor_start() const { return cursor_start_; }
  uint8_t cursor_end() const { return cursor_end_; }
  bool CursorVisible() const { return (cursor_start_ & 0x20) == 0; }

  uint8_t text_attr() const { return text_attr_; }
  void SetTextAttr(uint8_t attr) { text_attr_ = attr; }
  void SetTextColour(uint8_t foreground) { text_attr_ = (text_attr_ & 0x70) | (foreground & 0x8F); }
  void SetTextBackground(uint8_t background) { text_attr_ = (text_attr_ & 0x8F) | ((background & 7) << 4); }

  // Writes one character at the cursor with the text attribute, as a PC text
  // screen does: CR to column 1, LF one row down, BS one column left (not
  // erasing), BEL counted as a bell, others stored and the cursor advanced;
  // past the window's right edge the text wraps, and below its bottom the
  // window scrolls up one row.
  void Write(uint8_t ch);
  void WriteText(const char* text);
  // Clears the window with the text attribute; cursor to its top left.
  void ClearWindow();
  // Clears from the cursor to the window's right edge.
  void ClearEol();
  // Stores a cell directly (absolute coordinates), bypassing the window.
  void Put(int col, int row, uint8_t ch, uint8_t attr);

  // Bells written since construction.
  int bells() const { return bells_; }

 private:
  void ScrollUp();
  void NewLine();

  std::array<Cell, kWidth * kHeight> cells_{};
  Window window_{};
  int cursor_col_ = 1;
  int cursor_row_ = 1;
  uint8_t cursor_start_ = 7;
  uint8_t cursor_end_ = 7;
  uint8_t text_attr_ = 7;
  int bells_ = 0;
};

}  // namespace va
