// Naming a place: the map's size, the coordinate prompt, and the planet in a
// sector.
#pragma once

#include <string_view>

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

// Sectors per side: 9 x the nearest whole number to the root of the empire
// count.
int MapSize(const LoadedGame& game);

// prompt + " or <A>bort:" and the default (0 = none). Returns a coordinate
// 1..map size, or 0 when the caller aborted, gave too many wrong answers or
// the call ended.
int AskCoordinate(DoorSession& s, std::string_view prompt, int defaultValue);
inline int AskCoordinates(DoorSession& s, std::string_view prompt, int defaultValue) {
  return AskCoordinate(s, prompt, defaultValue);
}

// The lowest-numbered planet in sector (x, y), or 0.
int FindPlanetAt(const LoadedGame& game, int x, int y);

}  // namespace va
