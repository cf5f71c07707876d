/*
 * Renders the galaxy grid as fixed-width text. GalaxyMapText cuts the map into column and row
 * bands, and GalaxyMapPage draws one such rectangle with its labels and rulings.
 */
#include "util/galaxy_map.h"

#include <algorithm>

namespace va {

std::string GalaxyMapPage(const Galaxy& g, int first_x, int last_x, int top_y, int bottom_y) {
  std::string page = " -|";
  for (int x = first_x; x <= last_x; ++x) page += "---|";
  page += "\n";
  for (int y = top_y; y >= bottom_y; --y) {
    page += std::to_string(y);
    // Pads the row label to three characters, the width of the left margin.
    page += y < 10 ? " |" : "|";
    for (int x = first_x; x <= last_x; ++x) page += g.Kind(x, y) != kEmptySector ? " *  " : "    ";
    page += "\n -|";
    for (int x = first_x; x <= last_x; ++x) page += "- -|";
    page += "\n";
  }
  page += "   ";
  for (int x = first_x; x <= last_x; ++x) {
    if (x < 10) page += ' ';
    page += std::to_string(x);
    page += "  ";
  }
  page += "\n\f";
  return page;
}

std::string GalaxyMapText(const Galaxy& g) {
  int s = g.map_size;
  // Rounds up, so a partial band gets its own page: 45 columns give 62 / 18 = 3 bands.
  int bands_x = (s + kMapPageColumns - 1) / kMapPageColumns;
  int bands_y = (s + kMapPageRows - 1) / kMapPageRows;
  std::string text;
  for (int c = 1; c <= bands_x; ++c) {
    int first_x = kMapPageColumns * (c - 1) + 1;
    int last_x = std::min(kMapPageColumns * c, s);
    for (int r = bands_y; r >= 1; --r) {
      // Bands are measured from the top edge, so the lowest one is the short one: with 45 rows the
      // pages cover 45 to 16, then 15 to 1.
      int top_y = s - kMapPageRows * (bands_y - r);
      int bottom_y = std::max(top_y - kMapPageRows + 1, 1);
      text += GalaxyMapPage(g, first_x, last_x, top_y, bottom_y);
    }
  }
  return text;
}

}  // namespace va
