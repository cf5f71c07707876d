// Naming one of the caller's fleets or starbases by its number. Units are
// given as indexes into the call's lists (s.game.fleets, s.game.bases);
// kNoUnit means none (aborted, not found, nothing to choose).
#pragma once

#include <string_view>

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

constexpr int kNoUnit = -1;

// The caller's fleet or starbase with that number.
int FindFleetByID(const LoadedGame& game, int fleetId);
int FindStarbaseByID(const LoadedGame& game, int baseId);
inline int FindOwnFleet(const LoadedGame& game, int fleetId) { return FindFleetByID(game, fleetId); }
inline int FindOwnStarbase(const LoadedGame& game, int baseId) { return FindStarbaseByID(game, baseId); }

// prompt + " (lowest - highest) or ..." and the default fleet (an index, or
// kNoUnit). Asking with a default when there is only one fleet offers that
// fleet. A number without a fleet is asked again without counting as an
// error; the fourth wrong answer gives up.
int AskFleetID(DoorSession& s, std::string_view prompt, int defaultIndex = kNoUnit);
inline int AskFleetId(DoorSession& s, std::string_view prompt, int defaultIndex = kNoUnit) {
  return AskFleetID(s, prompt, defaultIndex);
}

// The same for starbases, with the default given as a base number (0 = none);
// a lone starbase is always the default. Only "A" aborts.
int AskStarbaseID(DoorSession& s, std::string_view prompt, int defaultId = 0);
inline int AskStarbaseId(DoorSession& s, std::string_view prompt, int defaultId = 0) {
  return AskStarbaseID(s, prompt, defaultId);
}

}  // namespace va
