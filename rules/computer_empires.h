// Rogue empires, empires in civil disorder turned rogue, and empires on
// autopilot: their tax rates, builds, commissioning and orders, once a year
// before the economy.
#pragma once

#include "rules/rules_context.h"

namespace va {

void ComputerEmpireOrders(RulesContext& ctx);
// The /C switch: every empire still unowned becomes a rogue empire.
void ConvertUnownedToRogues(RulesContext& ctx);

}  // namespace va
