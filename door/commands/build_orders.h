// Build orders: what a planet's points allow, the build-order dialogue, the
// list and the abort of a planet's orders, and the walk to the next planet
// that can build.
#pragma once

#include <array>
#include <cstdint>

#include "door/commands/command_screen.h"
#include "door/door_session.h"
#include "gamedb/planet_record.h"

namespace va {

// The most of each unit type (1..10) that may be ordered now on a planet
// with `available` points, its standing orders counted; type 8 never.
struct BuildLimits {
  std::array<int32_t, 11> most{};
  int highest = 0;  // the highest type offered, 0 when none
  bool Offered(int type) const { return type >= 1 && type <= 10 && most[type] >= 1; }
};
BuildLimits BuildMaxima(const PlanetRecord& planet, int32_t available);

// Adds n units of `type` to the planet's orders when the limits allow that
// many; false (and nothing changed) otherwise. Every order of the door goes
// through here, so the orders never cost more than `available`.
bool OrderUnits(PlanetRecord& planet, int32_t available, int type, int32_t n);

// "You have spent S out of A points.  You have L points left to spend."
std::string SpentLine(int32_t spent, int32_t available);

// The dialogue of the Build menu's I for planet n with its points available.
void IssueBuildOrders(DoorSession& s, int n, int32_t available);
void ListBuildOrders(DoorSession& s, int n);
void AbortBuildOrders(DoorSession& s, int n);
// The next own planet after `current` (wrapping round) with points to build;
// 0 and a notice when there is none.
int NextBuildPlanet(DoorSession& s, int current);

// The header of the Build menu for planet n: starbase support and points.
void BuildPlanetHeader(DoorSession& s, int n);

}  // namespace va

namespace va {

// The Build menu (the planet menu's B): choose a planet that can build, then
// the menu on it until Q.
void BuildMenu(DoorSession& s);
const CommandScreen& BuildCommandScreen();

}  // namespace va
