// The fleet settings a player changes by hand: rules of engagement, a
// fleet's number, and the armies its transports carry (the planet menu
// offers loading and unloading as well).
#pragma once

#include "door/door_session.h"
#include "door/loaded_game.h"

namespace va {

// C: asks for a fleet and its rules of engagement.
void ChangeRulesOfEngagement(DoorSession& s);
// A: gives a fleet a free number; the starbase it guards and every fleet
// ordered to join it follow the new number.
void RenameFleet(DoorSession& s);
// L and U: move armies between one of the caller's planets and the
// transports of a fleet in its system. The planet's armies plus the fleet's
// loaded transports stay the same.
void LoadArmies(DoorSession& s);
void UnloadArmies(DoorSession& s);

// The fleet of `index` takes the new number; the starbase it guards and the
// fleets joining it are re-aimed, and the list is put back in number order.
// Returns the fleet's new index.
int RenumberFleet(LoadedGame& game, int index, int newId);
// Puts the caller's fleets back in number order, leaving each slot's record
// number and links where they were.
void SortFleetsById(LoadedGame& game);

}  // namespace va
