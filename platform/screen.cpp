/*
 * Turns a stream of text bytes into changes on a row-major grid of cells. Window and cursor are
 * kept in absolute 1-based coordinates, so a cell's index is (row - 1) * kWidth + col - 1; GotoXY
 * converts from window-relative positions. Write handles control bytes, stores the others and
 * moves down through NewLine, which calls ScrollUp on the window's last row. The window and text
 * attribute in force at the time decide where output lands and how blanked cells are coloured.
 */
#include "platform/screen.h"

#include <algorithm>

namespace va {

Screen::Screen() { cells_.fill(Cell{}); }

const Cell& Screen::At(int col, int row) const {
  // Static because the function returns a reference, which must outlive the call.
  static const Cell blank{};
  if (col < 1 || col > kWidth || row < 1 || row > kHeight) return blank;
  return cells_[(row - 1) * kWidth + (col - 1)];
}

std::array<uint8_t, Screen::kWidth> Screen::RowText(int row) const {
  std::array<uint8_t, kWidth> text{};
  for (int col = 1; col <= kWidth; ++col) text[col - 1] = At(col, row).ch;
  return text;
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
  left = std::clamp(left, 1, kWidth);
  // Left is clamped first because it is the lower bound here: left 90, right 10 becomes 80 and 80,
  // so the window keeps at least one column.
  right = std::clamp(right, left, kWidth);
  top = std::clamp(top, 1, kHeight);
  bottom = std::clamp(bottom, top, kHeight);
  window_ = Window{left, top, right, bottom};
  cursor_col_ = left;
  cursor_row_ = top;
}

void Screen::GotoXY(int col, int row) {
  const int abs_col = window_.left + col - 1;
  const int abs_row = window_.top + row - 1;
  // Like the PC, a position outside the window is ignored.
  if (abs_col < window_.left || abs_col > window_.right) return;
  if (abs_row < window_.top || abs_row > window_.bottom) return;
  cursor_col_ = abs_col;
  cursor_row_ = abs_row;
}

void Screen::SetCursorShape(uint8_t start, uint8_t end) {
  cursor_start_ = start;
  cursor_end_ = end;
}

void Screen::ScrollUp() {
  for (int row = window_.top; row < window_.bottom; ++row) {
    for (int col = window_.left; col <= window_.right; ++col) {
      // With row 1-based, row * kWidth starts the row below. Going top down reads each row before
      // it is overwritten.
      cells_[(row - 1) * kWidth + col - 1] = cells_[row * kWidth + col - 1];
    }
  }
  for (int col = window_.left; col <= window_.right; ++col) {
    cells_[(window_.bottom - 1) * kWidth + col - 1] = Cell{' ', text_attr_};
  }
}

void Screen::NewLine() {
  // The column stays as it is, so a lone LF continues below the same column.
  if (cursor_row_ >= window_.bottom) {
    ScrollUp();
    cursor_row_ = window_.bottom;
  } else {
    ++cursor_row_;
  }
}

void Screen::Write(uint8_t ch) {
  // The cursor may have been left outside a window that changed since.
  cursor_col_ = std::clamp(cursor_col_, window_.left, window_.right);
  cursor_row_ = std::clamp(cursor_row_, window_.top, window_.bottom);
  switch (ch) {
    case 13:
      cursor_col_ = window_.left;
      return;
    case 10:
      NewLine();
      return;
    case 8:
      if (cursor_col_ > window_.left) --cursor_col_;
      return;
    case 7:
      ++bells_;
      return;
    default:
      break;
  }
  cells_[(cursor_row_ - 1) * kWidth + cursor_col_ - 1] = Cell{ch, text_attr_};
  // The wrap happens at once, so filling the window's bottom right cell already scrolls it.
  if (cursor_col_ >= window_.right) {
    cursor_col_ = window_.left;
    NewLine();
  } else {
    ++cursor_col_;
  }
}

void Screen::WriteText(const char* text) {
  while (*text) Write(static_cast<uint8_t>(*text++));
}

void Screen::ClearWindow() {
  for (int row = window_.top; row <= window_.bottom; ++row) {
    for (int col = window_.left; col <= window_.right; ++col) {
      cells_[(row - 1) * kWidth + col - 1] = Cell{' ', text_attr_};
    }
  }
  cursor_col_ = window_.left;
  cursor_row_ = window_.top;
}

void Screen::ClearEol() {
  // Clamped copies are used, so clearing leaves the cursor where it was.
  const int col0 = std::clamp(cursor_col_, window_.left, window_.right);
  const int row = std::clamp(cursor_row_, window_.top, window_.bottom);
  for (int col = col0; col <= window_.right; ++col) {
    cells_[(row - 1) * kWidth + col - 1] = Cell{' ', text_attr_};
  }
}

void Screen::Put(int col, int row, uint8_t ch, uint8_t attr) {
  if (col < 1 || col > kWidth || row < 1 || row > kHeight) return;
  cells_[(row - 1) * kWidth + col - 1] = Cell{ch, attr};
}

}  // namespace va
