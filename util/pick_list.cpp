/*
 * Lets the sysop pick one item from a list laid out in a grid. PickList works out the grid once
 * from the longest item and the area, then redraws the page, waits for a key and moves until Enter
 * or Esc. The current item is kept as a position from 0, from which page and row follow by
 * division; callers see numbers from 1, which leaves 0 free for "nothing picked".
 */
#include "util/pick_list.h"

#include <algorithm>

#include "platform/keyboard.h"

namespace va {
namespace {

struct Layout {
  int width = 0;    // of one column: the longest item plus one
  int columns = 0;
  int rows = 0;
  int per_page() const { return columns * rows; }
};

void DrawPage(BoxScreen& box, const std::vector<std::string>& items, PickArea area, const Layout& layout,
              int current) {
  // Rounds down to the start of the page: with 3 columns and 10 rows a page holds 30, so item 34
  // is on the page that starts at 30.
  const int page_first = current / layout.per_page() * layout.per_page();
  box.ClearRows(area.top, area.bottom);
  for (int i = page_first; i < page_first + layout.per_page() && i < static_cast<int>(items.size()); ++i) {
    const int slot = i - page_first;
    // Slots fill a row before the next one starts: with 3 columns, slot 4 is in column 1 of row 1,
    // both counted from 0.
    const int col = area.left + slot % layout.columns * layout.width;
    const int row = area.top + slot / layout.columns;
    std::string cell = " " + items[static_cast<size_t>(i)];
    // Padding to the full width makes the highlight equally wide on long and short items.
    cell.resize(static_cast<size_t>(layout.width), ' ');
    box.WriteAt(col, row, cell, i == current ? box.colours().select : box.colours().normal);
  }
}

}  // namespace

int PickList(BoxScreen& box, const std::vector<std::string>& items, PickArea area, int start) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return 0;
  Layout layout;
  // The extra one is for the blank that DrawPage puts before the item. It also keeps the width
  // above zero for the division below.
  for (const std::string& item : items) layout.width = std::max(layout.width, static_cast<int>(item.size()) + 1);
  layout.columns = (area.right - area.left + 1) / layout.width;
  layout.rows = area.bottom - area.top + 1;
  // Must come before the paging, which divides by columns and rows.
  if (layout.columns < 1 || layout.rows < 1) return 0;
  const int page = layout.per_page();
  int current = std::clamp(start, 1, n) - 1;
  box.ShowCursor(false);
  for (;;) {
    DrawPage(box, items, area, layout, current);
    const int key = box.ReadKey();
    if (key == 13) return current + 1;
    if (key == kKeyEsc) return 0;
    if (!IsExtendedKey(key)) continue;
    const int page_first = current / page * page;
    const int page_last = std::min(page_first + page, n) - 1;
    const int row_first = current / layout.columns * layout.columns;
    const int row_last = std::min(row_first + layout.columns, n) - 1;
    // Anything below 0 means no move. Up and Left may simply fall below 0, while moves past the
    // end are set to -1.
    int next = -1;
    switch (ScanCode(key)) {
      case kScanHome: next = page_first; break;
      case kScanEnd: next = page_last; break;
      case kScanUp: next = current - layout.columns; break;
      case kScanDown: next = current + layout.columns < n ? current + layout.columns : -1; break;
      case kScanLeft: next = current - 1; break;
      case kScanRight: next = current + 1 < n ? current + 1 : -1; break;
      case kScanPgUp: next = page_first > 0 ? current - page : -1; break;
      // A short last page is met by stopping at the last item: with 35 items, 30 to a page,
      // position 20 would go to 50 and lands on 34.
      case kScanPgDn: next = page_first + page < n ? std::min(current + page, n - 1) : -1; break;
      case kScanCtrlLeft: next = row_first; break;
      case kScanCtrlRight: next = row_last; break;
      case kScanCtrlHome: next = 0; break;
      case kScanCtrlEnd: next = n - 1; break;
      // Goes on with the outer loop, so a key without a meaning here is ignored without a beep.
      default: continue;
    }
    if (next < 0 || next == current) {
      box.Beep();
      continue;
    }
    current = next;
  }
}

}  // namespace va
