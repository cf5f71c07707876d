// Merging one fleet into another: fleets that were joining the merged fleet
// are sent after the keeper, the ships are added, the keeper's top speed
// falls to the slower of the two, and the merged fleet leaves play.
#pragma once

#include <vector>

#include "rules/rules_context.h"

namespace va {

// Work-list indices of the live fleets of `owner`, in work-list order, found
// along the owner's fleet chain (at most 500) rather than the whole list.
std::vector<int> OwnerFleetEntries(const GameState& game, int owner);

// True when the two fleets together stay within kMaxFleetShips.
bool FitsInOneFleet(const FleetRecord& a, const FleetRecord& b);

// Merges the fleet of work entry `from_index` into that of `into_index`.
// Refuses (returns false, changes nothing) when the entries are not two
// different live fleets of one owner or the result would pass
// kMaxFleetShips. Reports of the retargeted joiners are composed apart, so
// the report under construction in ctx is left as it is.
bool MergeFleets(RulesContext& ctx, int into_index, int from_index);

}  // namespace va
