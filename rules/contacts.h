// The contact step of one object after its move: sightings and
// identification, the encounter decision and battles.
#pragma once

#include "rules/rules_context.h"

namespace va {

// Returns true when a battle took place (the step stops early after one).
bool ResolveContacts(RulesContext& ctx, int entry_index);

}  // namespace va
