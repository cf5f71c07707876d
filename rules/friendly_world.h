// The friendly-world search: the nearest world of the fleet's owner (mode 0
// and 1, mode 1 passing over the world of the system the fleet is in), or
// the one with the best distance for its production (mode 2).
#pragma once

#include "rules/rules_context.h"

namespace va {

enum FriendlyWorldMode : int { kNearestWorld = 0, kSeekHomeWorld = 1, kBestWorldForProduction = 2 };

struct FriendlyWorld {
  bool found = false;
  int planet = 0;  // planet number when found
  int x = 0;
  int y = 0;
};

FriendlyWorld FindFriendlyWorld(const RulesContext& ctx, const FleetRecord& fleet, int mode);

}  // namespace va
