// Planetary assault by a fleet inside its target system on mission 6, 7 or
// 8: bombardment, invasion or blitz.
#pragma once

#include "rules/rules_context.h"

namespace va {

void RunAssault(RulesContext& ctx, int entry_index);

}  // namespace va
