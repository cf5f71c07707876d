// New fleets and starbases made during maintenance: a record appended to its
// file, numbered with the lowest number free among the owner's units of its
// kind, linked into the owner's chain in number order, and put into play (a
// work-list entry with its own record in the work file).
#pragma once

#include "rules/rules_context.h"

namespace va {

// The owner's fleets and starbases in play (the 500-unit limit counts both).
int UnitsInPlay(const GameState& game, int owner);

// Appends `fleet` (owner and place set by the caller; fleet_id and the links
// are set here). Returns its work-list index, -1 when the owner already has
// kMaxUnitsPerEmpire units in play.
int CreateFleet(RulesContext& ctx, FleetRecord fleet);
// The same for a starbase.
int CreateStarbase(RulesContext& ctx, StarbaseRecord base);

// Commissioning at one world of a computer-run empire: the warships in its
// stardock become fleets of up to kMaxFleetShips ships with `roe` (0 for a
// fleet without strength), then each stored starbase becomes a base, while
// the owner stays below the unit limit. Scouts, transports and ETACs stay.
void CommissionStardock(RulesContext& ctx, int planet, uint8_t roe);

}  // namespace va
