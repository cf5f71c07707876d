// The 52 weeks of a year: the yearly shuffle of the work list, then each
// week every live object moves, meets the foreign objects in its place and
// carries on its mission.
#pragma once

#include "rules/rules_context.h"

namespace va {

void RunWeeks(RulesContext& ctx);

}  // namespace va
