#include "rules/contacts.h"

#include <span>
#include <utility>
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

// The other fleets' records are scattered over the fleet file; asking at
// once for those whose visibility is not known lets their reads overlap
// instead of waiting one by one.
void PrefetchFleets(const GameState& g, std::span<const PlaceEntry> here, int owner) {
  for (const PlaceEntry& e : here) {
    if (e.kind != WorkKind::kFleet || e.owner == owner) continue;
    double v = g.KeptVisibility(e.record);
    if (v == v) continue;
    const char* p = reinterpret_cast<const char*>(&g.fleets[e.record - 1]);
    __builtin_prefetch(p);
    __builtin_prefetch(p + sizeof(FleetRecord) - 1);
  }
}

// A fleet's visibility is worked out once and kept until its record may
// change: every writer takes the record through GameState::Fleet or FleetOf,
// which forget it.
[[gnu::noinline]] double WorkOutVisibility(GameState& g, int record) {
  double v = FleetVisibility(std::as_const(g).Fleet(record));
  g.KeepVisibility(record, v);
  return v;
}

inline double KnownVisibility(GameState& g, int record) {
  double v = g.KeptVisibility(record);
  return v == v ? v : WorkOutVisibility(g, record);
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

  // The loop walks the place's list as it stood at the start. Until a draw
  // succeeds nothing but draws happens, so the list itself is walked; before
  // the first sighting, which may move or kill entries, the rest of it is
  // copied. The buffer is kept between calls (contacts never nest).
  static thread_local std::vector<PlaceEntry> rest;
  std::span<const PlaceEntry> live = g.places.Entries(me.x, me.y, me.in_system);
  if (live.size() < 2) return false;
  const PlaceEntry* list = live.data();
  int n = static_cast<int>(live.size());
  Observer obs;
  obs.Read(g, me);
  PrefetchFleets(g, live, me.owner);

  // While settled, every entry of the list is alive and in place. After a
  // sighting, entries are read from the work list again, as they now stand.
  bool settled = true;
  auto detach = [&](int& k) {
    if (!settled) return;
    settled = false;
    rest.assign(list + k + 1, list + n);
    list = rest.data();
    n = static_cast<int>(rest.size());
    k = -1;
  };
  for (int k = 0; k < n; ++k) {
    const PlaceEntry e = list[k];
    const int j = e.index;
    if (!settled && !g.work[entry_index].alive) break;
    if (j == entry_index) continue;
    // IPBMs are neither seen nor fought.
    if (e.owner == me.owner || e.kind == WorkKind::kIpbm) continue;
    if (!settled && !g.work[j].alive) continue;
    const uint8_t m = ctx.seen.Mark(e.seen_record, obs.owner);
    if (base) {
      if (m > kSighted) continue;
      double visibility = e.kind == WorkKind::kFleet ? KnownVisibility(g, e.record) : StarbaseVisibility();
      if (!ctx.rng.PercentTest(visibility * obs.watchfulness + 10.0 * m)) continue;
      detach(k);
      StarbaseIdentifies(ctx, entry_index, j, m);
    } else {
      bool battle;
      if (e.kind == WorkKind::kFleet) {
        if (!obs.intercepts && m > kIdentified) continue;
        if (!ctx.rng.PercentTest(KnownVisibility(g, e.record) * obs.watchfulness + 10.0 * m)) continue;
        detach(k);
        battle = FleetSightsFleet(ctx, entry_index, j, m, obs.intercepts);
      } else {
        if (!obs.intercepts && m != kUnseen) continue;
        if (!ctx.rng.PercentTest(StarbaseVisibility() * obs.watchfulness + 10.0 * m)) continue;
        detach(k);
        battle = FleetSightsStarbase(ctx, entry_index, j, m, obs.intercepts);
      }
      if (battle) return true;
    }
    obs.Read(g, g.work[entry_index]);
  }
  return false;
}

}  // namespace va
