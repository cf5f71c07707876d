// The pick list: items of equal width laid out in as many columns as fit a
// rectangle, rows filled left to right, top to bottom, page after page, with
// the current item in the selection colours.
#pragma once

#include <string>
#include <vector>

#include "util/box.h"

namespace va {

struct PickArea {
  int left, top, right, bottom;
};

// Runs the list from item `start` (1-based). Enter gives the current item's
// number, Esc 0; 0 too when not one column fits. Home and End go to the
// first and last item of the page, the arrows one row or item, PgUp and PgDn
// one page, Ctrl+Left and Ctrl+Right to the ends of the row, Ctrl+Home and
// Ctrl+End to the first and last item; a move that cannot be made beeps.
int PickList(BoxScreen& box, const std::vector<std::string>& items, PickArea area, int start = 1);

}  // namespace va
