// Taking destroyed or merged units out of play: the work entry dies, escort
// links to a removed fleet are cleared, and the record leaves its owner's
// chain (it stays in the file until packing).
#pragma once

#include "rules/rules_context.h"

namespace va {

void RemoveFleet(GameState& game, int entry_index);
void RemoveStarbase(GameState& game, int entry_index);

}  // namespace va
