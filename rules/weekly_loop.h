// The 52 weeks of a year: the yearly shuffle of the work list, then each
// week every live object moves, meets the foreign objects in its place and
// carries on its mission.
#pragma once

#include "rules/rules_context.h"

namespace va {

constexpr int kWeeksPerYear = 52;
constexpr uint32_t kOrderKeys = 65500;

// Every entry draws a key below 65500; the list is ordered by key, highest
// first, equal keys keeping their order. The place index and record maps
// follow.
void ShuffleWorkList(RulesContext& ctx);

void RunWeeks(RulesContext& ctx);

}  // namespace va
