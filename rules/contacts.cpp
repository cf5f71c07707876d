#include "rules/contacts.h"

#include <vector>

#include "rules/sightings.h"
#include "rules/visibility.h"

namespace va {

namespace {

// What the observer brings to each of its checks; read again after anything
// happened, since a decision or battle may change its orders.
struct Observer {
  int owner = 0;
  bool intercepts = false;
  double watchfulness = 0;

  void Read(GameState& g, const WorkEntry& me) {
    if (me.kind == WorkKind::kStarbase) {
      const StarbaseRecord& b = g.BaseOf(me);
      owner = b.owner;
      intercepts = false;
      watchfulness = StarbaseWatchfulness(b);
    } else {
      const FleetRecord& f = g.FleetOf(me);
      owner = f.owner;
      intercepts = FleetIntercepts(f);
      watchfulness = FleetWatchfulness(f);
    }
  }
};

// The other fleets' records are scattered over the fleet file; asking for
// them all at once lets their reads overlap instead of waiting one by one.
void PrefetchFleets(const GameState& g, const std::vector<PlaceEntry>& here, int owner) {
  for (const PlaceEntry& e : here) {
    if (e.kind != WorkKind::kFleet || e.owner == owner) continue;
    const char* p = reinterpret_cast<const char*>(&g.fleets[e.record - 1]);
    __builtin_prefetch(p);
    __builtin_prefetch(p + sizeof(FleetRecord) - 1);
  }
}

}  // namespace

// The objects that share the mover's place come from the place index, so a
// week costs what the crowded places cost, not every pair of objects. The
// draws are made here from the place's compact list and the mover's own
// sighting row; only a draw that succeeds goes on to the sighting rules.
bool ResolveContacts(RulesContext& ctx, int entry_index) {
  GameState& g = ctx.game;
  if (entry_index < 0 || entry_index >= static_cast<int>(g.work.size())) return false;
  const WorkEntry me = g.work[entry_index];
  if (!me.alive || me.kind == WorkKind::kIpbm) return false;
  const bool base = me.kind == WorkKind::kStarbase;
  if (base && !StarbaseObserves(g.BaseOf(me))) return false;

  // A battle may kill entries of this place, so the loop walks a copy; the
  // buffer is kept between calls (contacts never nest) to spare allocations.
  static thread_local std::vector<PlaceEntry> here;
  g.places.CopyAt(me.x, me.y, me.in_system, here);
  if (here.size() < 2) return false;
  Observer obs;
  obs.Read(g, me);
  PrefetchFleets(g, here, me.owner);

  // Until a draw succeeds nothing but the draws has happened, so every
  // entry of the copy is still alive and in place. After one, entries are
  // read from the work list again, as they now stand.
  bool settled = true;
  for (const PlaceEntry& e : here) {
    const int j = e.index;
    if (!settled && !g.work[entry_index].alive) break;
    if (j == entry_index) continue;
    // IPBMs are neither seen nor fought.
    if (e.owner == me.owner || e.kind == WorkKind::kIpbm) continue;
    if (!settled && !g.work[j].alive) continue;
    const uint8_t m = ctx.seen.Mark(e.seen_record, obs.owner);
    if (base) {
      if (m > kSighted) continue;
      double visibility = e.kind == WorkKind::kFleet ? FleetVisibility(g.fleets[e.record - 1]) : StarbaseVisibility();
      if (!ctx.rng.PercentTest(visibility * obs.watchfulness + 10.0 * m)) continue;
      StarbaseIdentifies(ctx, entry_index, j, m);
    } else {
      bool battle;
      if (e.kind == WorkKind::kFleet) {
        if (!obs.intercepts && m > kIdentified) continue;
        if (!ctx.rng.PercentTest(FleetVisibility(g.fleets[e.record - 1]) * obs.watchfulness + 10.0 * m)) continue;
        battle = FleetSightsFleet(ctx, entry_index, j, m, obs.intercepts);
      } else {
        if (!obs.intercepts && m != kUnseen) continue;
        if (!ctx.rng.PercentTest(StarbaseVisibility() * obs.watchfulness + 10.0 * m)) continue;
        battle = FleetSightsStarbase(ctx, entry_index, j, m, obs.intercepts);
      }
      if (battle) return true;
    }
    settled = false;
    obs.Read(g, g.work[entry_index]);
  }
  return false;
}

}  // namespace va
