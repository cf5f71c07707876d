// The two steps of a maintenance run that frame its years: the merge of
// fleets that guard one starbase (before the first year) and the clean-up of
// orbits and orders (after the last year).
#pragma once

#include "rules/rules_context.h"

namespace va {

// "Merging joint fleets and setting required speeds..."
void MergeGuardFleetsAtStart(RulesContext& ctx);
void CleanUpAfterLastYear(RulesContext& ctx);

}  // namespace va
