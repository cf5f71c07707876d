// galaxy.map: the printable map of a new galaxy, in pages of at most 18
// columns by 30 rows, top of the map first, each page ended by a form feed.
// Lines end in a line feed only, as text files do here.
#pragma once

#include <string>

#include "util/galaxy.h"

namespace va {

constexpr int kMapPageColumns = 18;
constexpr int kMapPageRows = 30;

// One page: columns first_x..last_x, rows top_y down to bottom_y.
std::string GalaxyMapPage(const Galaxy& galaxy, int first_x, int last_x, int top_y, int bottom_y);
// Every page: column bands left to right, within each the row bands from the top down.
std::string GalaxyMapText(const Galaxy& galaxy);

}  // namespace va
