#include "rules/assault.h"

namespace va {

// Not built yet: the fleet reaches its target and waits.
void RunAssault(RulesContext&, int) {}

}  // namespace va
