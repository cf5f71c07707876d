// Rogue empires, empires in civil disorder turned rogue, and empires on
// autopilot: their tax rates, builds, commissioning and orders, once a year
// before the economy.
#pragma once

#include "rules/rules_context.h"

namespace va {

void ComputerEmpireOrders(RulesContext& ctx);

// The /C switch: every empire still unowned becomes a rogue empire (its
// enemy flags cleared first). The driver calls it once, in the run that was
// given the switch, before the first year, so that it also takes effect in
// a run that processes no years.
void ConvertUnownedToRogues(RulesContext& ctx);

// The parts of the year's step, in their order.
// Unowned empires that own no world (all of them when `game_closed`)
// become rogues; rogues without worlds declare every player their enemy.
void SettleCivilDisorder(RulesContext& ctx, bool game_closed);
// Players idle for the setup's autopilot_after_turns years go on autopilot.
void SwitchOnAutopilot(RulesContext& ctx);

}  // namespace va
