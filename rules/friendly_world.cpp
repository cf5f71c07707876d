#include "rules/friendly_world.h"

#include <algorithm>

#include "rules/movement.h"

namespace va {

FriendlyWorld FindFriendlyWorld(const RulesContext& ctx, const FleetRecord& fleet, int mode) {
  const GameState& game = ctx.game;
  FriendlyWorld best;
  double best_score = 0;
  SpacePoint from{static_cast<double>(fleet.x), static_cast<double>(fleet.y), fleet.z};
  bool skip_own_system = mode == kSeekHomeWorld && fleet.z >= 0.5;
  for (int n = 1; n <= game.PlanetCount(); ++n) {
    const PlanetRecord& p = game.planets[n - 1];
    if (p.owner != fleet.owner) continue;
    if (skip_own_system && p.x == fleet.x && p.y == fleet.y) continue;
    double score = Distance(from, {static_cast<double>(p.x), static_cast<double>(p.y), 1.0});
    if (mode == kBestWorldForProduction) score /= std::max(p.production, 1.0);
    // Equal scores keep world order: only a strictly better one replaces.
    if (!best.found || score < best_score) {
      best = {true, n, p.x, p.y};
      best_score = score;
    }
  }
  return best;
}

}  // namespace va
