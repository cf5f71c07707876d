#include "rules/contacts.h"

#include <vector>

#include "rules/sightings.h"
#include "rules/visibility.h"

namespace va {

// The objects that share the mover's place come from the place index, so a
// week costs what the crowded places cost, not every pair of objects.
bool ResolveContacts(RulesContext& ctx, int entry_index) {
  GameState& g = ctx.game;
  if (entry_index < 0 || entry_index >= static_cast<int>(g.work.size())) return false;
  const WorkEntry me = g.work[entry_index];
  if (!me.alive || me.kind == WorkKind::kIpbm) return false;
  if (me.kind == WorkKind::kStarbase && !StarbaseObserves(g.BaseOf(me))) return false;

  // A battle may kill entries of this place, so the loop walks a copy; the
  // buffer is kept between calls (contacts never nest) to spare allocations.
  static thread_local std::vector<int> here;
  g.places.CopyAt(me.x, me.y, me.in_system, here);
  for (int j : here) {
    if (!g.work[entry_index].alive) break;
    if (j == entry_index) continue;
    const WorkEntry& other = g.work[j];
    // IPBMs are neither seen nor fought.
    if (!other.alive || other.owner == me.owner || other.kind == WorkKind::kIpbm) continue;
    if (me.kind == WorkKind::kStarbase) {
      StarbaseWatches(ctx, entry_index, j);
      continue;
    }
    bool battle = other.kind == WorkKind::kFleet ? FleetMeetsFleet(ctx, entry_index, j)
                                                 : FleetMeetsStarbase(ctx, entry_index, j);
    if (battle) return true;
  }
  return false;
}

}  // namespace va
