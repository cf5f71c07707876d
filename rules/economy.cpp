#include "rules/economy.h"

namespace va {

// Not built yet.
void RunEconomy(RulesContext&) {}

}  // namespace va
