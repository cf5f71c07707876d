// The General Command Center's M: the whole map of the galaxy sent non-stop,
// for the caller to capture to a file. The map is cut into pages of 18
// columns by 30 rows, column bands from the left, row bands from the top,
// each page ending with a form feed.
#pragma once

#include <string>
#include <vector>

#include "door/door_session.h"

namespace va {

struct MapPage {
  int firstColumn = 0, lastColumn = 0;  // x
  int topRow = 0, bottomRow = 0;        // y, top first
};

inline constexpr int kMapPageColumns = 18;
inline constexpr int kMapPageRows = 30;

// The pages of a map of `size` sectors a side, in the order they are sent.
std::vector<MapPage> MapPages(int size);
// The lines of one page (without the empty line before it and the form feed
// after it); planets[x][y] says whether a planet lies in sector (x, y).
std::vector<std::string> MapPageLines(const MapPage& page, const std::vector<std::vector<bool>>& planets);

void SendGalaxyMap(DoorSession& s);

}  // namespace va
