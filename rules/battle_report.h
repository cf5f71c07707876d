// The battle reports to both sides (forces, outcome, losses) and the orders
// that follow a battle: regrouping after scattering and the flight to a
// friendly world.
#pragma once

#include <string>
#include <vector>

#include "rules/battle.h"
#include "rules/rules_context.h"

namespace va {

// Pieces that the battle and assault reports share.
// The items joined by ", ", the last by " and ".
std::string JoinedList(const std::vector<std::string>& items);
// A name in quotation marks.
std::string QuotedName(const std::string& name);
// The items of a ship list, in report order: battleships, cruisers,
// destroyers, troop transports (the loaded ones' armies named, then
// `transport_note`), ETAC ships, scouts.
std::vector<std::string> ShipListItems(const UnitCounts& counts, const std::string& transport_note = "");

// "3 battleships, 1 troop transport ship carrying 1 army and 2 scouts. "
// followed by "Starbase n. " when the base slot is set; "" when empty.
std::string ShipListText(const UnitCounts& counts, int base_id);

// Composes and delivers the reports of both sides, with the follow-up
// orders of the surviving fleets.
void WriteBattleReports(RulesContext& ctx, const BattleRecord& battle);

// After scattering: the fleet regroups at the nearest other friendly world
// with `roe` 0 and mission 2. Returns whether it did (texts appended).
bool RegroupAfterScattering(RulesContext& ctx, FleetRecord& fleet);
// After fleeing from its target system: gives up the mission when the
// enemy holds the way (texts appended). `enemy` is the other side.
bool FlightAfterFleeing(RulesContext& ctx, FleetRecord& fleet, const BattleParty& enemy, bool base_fought);

}  // namespace va
