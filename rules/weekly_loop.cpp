#include "rules/weekly_loop.h"

namespace va {

// Not built yet.
void RunWeeks(RulesContext&) {}

}  // namespace va
