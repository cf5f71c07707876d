// A starbase's weekly duty: taking up its post when it arrives
// ("Protection & Enhancement" at a world, "Deep-Space Surveillance" in open
// space), and leaving a world its owner has lost.
#pragma once

#include "rules/rules_context.h"

namespace va {

void StarbaseAssignmentStep(RulesContext& ctx, int entry_index);

}  // namespace va
