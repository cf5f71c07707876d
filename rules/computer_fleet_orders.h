// Orders for the fleets and starbases of computer-run empires: merging at
// their worlds, sending fleets to guard the world with the best production
// for its distance, guard fleets taking over unescorted bases, rogue bases
// moving to that world, and the roaming patrols of a rogue without worlds.
#pragma once

#include <array>
#include <vector>

#include "rules/friendly_world.h"
#include "rules/rules_context.h"

namespace va {

// What the computer empires' orders search again and again, listed once
// before them: each owner's fleets and starbases, and each owner's worlds.
// Meanwhile work entries are only appended (commissioning) or killed, and no
// world changes hands, so the lists, the entries appended since and a test
// of life answer as a search of the whole game would.
class OwnerLists {
 public:
  explicit OwnerLists(const GameState& game);
  // Work-list indices of the owner's live fleets (or starbases), in order.
  std::vector<int> LiveFleets(const GameState& game, int owner) const { return Live(game, owner, WorkKind::kFleet); }
  std::vector<int> LiveBases(const GameState& game, int owner) const { return Live(game, owner, WorkKind::kStarbase); }
  const WorldsByOwner& worlds() const { return worlds_; }

 private:
  std::vector<int> Live(const GameState& game, int owner, WorkKind kind) const;
  std::array<std::vector<int>, 256> units_;  // fleet and starbase entries by owner
  size_t listed_ = 0;                       // work entries looked at
  WorldsByOwner worlds_;
};

// At each world of the empire, fleets that may keep others absorb those that
// may be absorbed, within the ship limit. A rogue's fleets all qualify; on
// autopilot only fleets holding there (a guard of a base only beside it).
void MergeFleetsAtWorlds(RulesContext& ctx, int empire, bool rogue);

// Every fleet of a rogue, and every fleet of an autopilot empire without a
// mission, seeks or guards its best world; a fleet left without a world to
// aim at holds where it is.
void GiveComputerFleetOrders(RulesContext& ctx, const OwnerLists& lists, int empire, bool rogue);

// Each base of a rogue moves to (or stays at) the rogue's best world.
void GiveRogueBaseOrders(RulesContext& ctx, const OwnerLists& lists, int empire);

// A rogue without worlds: unarmed fleets and all bases leave play; the
// warship fleets shed their other ships and patrol random sectors.
void SendRoamingPatrols(RulesContext& ctx, const OwnerLists& lists, int empire);

}  // namespace va
