// Commissioning: the starships and starbases waiting in a planet's stardock
// become fleets and starbases in play, each appended to its file at once.
#pragma once

#include <array>

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

// Starships (slots 1..6) or starbases (slot 7) waiting at the planet.
bool HasStarshipsInStardock(const PlanetRecord& planet);

// The next own planet after `current` (wrapping round to it) with anything in
// stardock; 0 with "All of your stardocks are now empty." when none.
int NextStardockPlanet(DoorSession& s, int current);

// Chosen starships by unit type 1..6 (index 0 unused).
using ShipChoice = std::array<int, 7>;

// Forms a fleet at the planet from ships already taken out of its stardock.
// Returns the new fleet's index, or -1 when no record was made: the ships
// then go back into the stardock.
int FormCommissionedFleet(DoorSession& s, int planet, const ShipChoice& chosen);
// Commissions up to `count` starbases from the planet's stardock; the stardock
// loses only those made. Returns how many were made.
int MakeCommissionedStarbases(DoorSession& s, int planet, int count);

// The commands of the commission menu, for a given planet.
void ListStardock(DoorSession& s, int planet);
void CommissionFleet(DoorSession& s, int planet);
void CommissionStarbases(DoorSession& s, int planet);

// The Commission menu, from the planet menu's C.
void CommissionMenu(DoorSession& s);
struct CommandScreen;
const CommandScreen& CommissionCommandScreen();

}  // namespace va
