// One game year of maintenance, in its order: the computer-controlled
// empires' orders, the economy, the 52 weeks; then the year number grows.
#pragma once

#include "rules/rules_context.h"

namespace va {

void RunGameYear(RulesContext& ctx);

}  // namespace va
