// The friendly-world search: the nearest world of the fleet's owner (mode 0
// and 1, mode 1 passing over the world of the system the fleet is in), or
// the one with the best distance for its production (mode 2).
#pragma once

#include <array>
#include <span>
#include <vector>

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

// Each owner's worlds in planet order, listed once for many searches made
// while no world changes hands (the computer empires' orders).
class WorldsByOwner {
 public:
  explicit WorldsByOwner(const GameState& game);
  std::span<const int> Of(int owner) const {
    return owner >= 0 && owner < static_cast<int>(worlds_.size()) ? std::span<const int>(worlds_[owner])
                                                                   : std::span<const int>();
  }

 private:
  std::array<std::vector<int>, 256> worlds_;  // planet numbers by owner
};

// The same search over the listed worlds of the fleet's owner: the same
// world as the search above while the lists are current.
FriendlyWorld FindFriendlyWorld(const RulesContext& ctx, const FleetRecord& fleet, int mode,
                                const WorldsByOwner& worlds);

}  // namespace va
