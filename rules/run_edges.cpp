#include "rules/run_edges.h"

namespace va {

// Not built yet.
void MergeGuardFleetsAtStart(RulesContext&) {}
void CleanUpAfterLastYear(RulesContext&) {}

}  // namespace va
