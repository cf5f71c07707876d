// Orders for the fleets and starbases of computer-run empires: merging at
// their worlds, sending fleets to guard the world with the best production
// for its distance, guard fleets taking over unescorted bases, rogue bases
// moving to that world, and the roaming patrols of a rogue without worlds.
#pragma once

#include "rules/rules_context.h"

namespace va {

// At each world of the empire, fleets that may keep others absorb those that
// may be absorbed, within the ship limit. A rogue's fleets all qualify; on
// autopilot only fleets holding there (a guard of a base only beside it).
void MergeFleetsAtWorlds(RulesContext& ctx, int empire, bool rogue);

// Every fleet of a rogue, and every fleet of an autopilot empire without a
// mission, seeks or guards its best world; a fleet left without a world to
// aim at holds where it is.
void GiveComputerFleetOrders(RulesContext& ctx, int empire, bool rogue);

// Each base of a rogue moves to (or stays at) the rogue's best world.
void GiveRogueBaseOrders(RulesContext& ctx, int empire);

// A rogue without worlds: unarmed fleets and all bases leave play; the
// warship fleets shed their other ships and patrol random sectors.
void SendRoamingPatrols(RulesContext& ctx, int empire);

}  // namespace va
