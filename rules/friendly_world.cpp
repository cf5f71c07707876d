/*
 * Finds a world of the fleet's own empire by scoring candidates on distance, or on distance
 * against production, with one search shared by a full scan and a scan of lists prepared per
 * owner.
 */
#include "rules/friendly_world.h"

#include <algorithm>
#include <ranges>

#include "rules/movement.h"

namespace va {

namespace {

// Searches the worlds numbered by `candidates` (in planet order, a superset
// of the owner's worlds).
template <class Numbers>
FriendlyWorld Search(const GameState& game, const FleetRecord& fleet, int mode, const Numbers& candidates) {
  FriendlyWorld best;
  double best_score = 0;
  SpacePoint from{static_cast<double>(fleet.x), static_cast<double>(fleet.y), fleet.z};
  // Applies only from depth 0.5 on; a fleet above its own system at a lower depth may still choose
  // that world.
  bool skip_own_system = mode == kSeekHomeWorld && fleet.z >= 0.5;
  for (int n : candidates) {
    const PlanetRecord& p = game.planets[n - 1];
    if (p.owner != fleet.owner) continue;
    if (skip_own_system && p.x == fleet.x && p.y == fleet.y) continue;
    double score = Distance(from, {static_cast<double>(p.x), static_cast<double>(p.y), 1.0});
    // Distance 12 with production 4 scores 3 and beats distance 5 with production 1. The floor of
    // 1.0 avoids dividing by zero.
    if (mode == kBestWorldForProduction) score /= std::max(p.production, 1.0);
    // Equal scores keep world order: only a strictly better one replaces.
    if (!best.found || score < best_score) {
      best = {true, n, p.x, p.y};
      best_score = score;
    }
  }
  return best;
}

}  // namespace

FriendlyWorld FindFriendlyWorld(const RulesContext& ctx, const FleetRecord& fleet, int mode) {
  return Search(ctx.game, fleet, mode, std::views::iota(1, ctx.game.PlanetCount() + 1));
}

WorldsByOwner::WorldsByOwner(const GameState& game) {
  // Ascending numbers keep ties falling to the same world as in the full scan.
  for (int n = 1; n <= game.PlanetCount(); ++n) worlds_[game.planets[n - 1].owner].push_back(n);
}

FriendlyWorld FindFriendlyWorld(const RulesContext& ctx, const FleetRecord& fleet, int mode,
                                const WorldsByOwner& worlds) {
  return Search(ctx.game, fleet, mode, worlds.Of(fleet.owner));
}

}  // namespace va
