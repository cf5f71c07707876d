// Standing orders for a fleet: the mission menu, its destinations, the
// travel time and ETA, and the travel-time calculator.
#pragma once

#include <vector>

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

// O: picks a fleet, offers its missions, asks the destination and speed and
// stores the order once the player confirms it. An order answered No, or
// abandoned at any question, leaves the fleet as it was.
void GiveOrders(DoorSession& s);
// E: travel time of a fleet to any sector or system; changes nothing.
void CalculateTime(DoorSession& s);

// The missions the menu offers the fleet of `index`, ascending.
std::vector<int> AvailableMissions(const LoadedGame& game, int index);

// Ships of the caller's fleets other than `except` (an index, or -1) that
// are ordered to guard the starbase numbered `baseId`.
int GuardingShips(const LoadedGame& game, int baseId, int except);
constexpr int kMaxGuardShips = 3000;

}  // namespace va
