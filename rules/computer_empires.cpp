#include "rules/computer_empires.h"

namespace va {

// Not built yet: computer empires give no orders.
void ComputerEmpireOrders(RulesContext&) {}

void ConvertUnownedToRogues(RulesContext&) {}

}  // namespace va
