#include "rules/contacts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  const uint64_t* marks = nullptr;  // every empire's sighting marks, packed
  uint32_t records = 0;
  int shift = 0;  // where the owner's marks sit in each word

  // The owner's mark on a work-file record, as SeenMarks::Mark.
  uint8_t Mark(int record) const {
    const uint32_t r = static_cast<uint32_t>(record) - 1u;
    return r < records ? Mark(marks[r + 1]) : 0;
  }
  // The owner's mark in a place entry's copy of the marks.
  uint8_t Mark(uint64_t packed) const { return records ? static_cast<uint8_t>(packed >> shift & 3u) : 0; }

  void Read(GameState& g, const SeenMarks& seen, const WorkEntry& me) {
    Read(g, me);
    const bool known = owner >= 1 && owner <= SeenMarks::kEmpires;
    marks = seen.Packed();
    records = known ? static_cast<uint32_t>(seen.Size()) : 0;
    shift = known ? SeenMarks::Shift(owner) : 0;
  }

 private:
  void Read(GameState& g, const WorkEntry& me) {
    if (me.kind == WorkKind::kStarbase) {
      const StarbaseRecord& b = g.BaseOf(me);
      owner = b.owner;
      intercepts = false;
      watchfulness = StarbaseWatchfulness(b);
    } else {
      const FleetRecord& f = std::as_const(g).FleetOf(me);
      owner = f.owner;
      intercepts = FleetIntercepts(f);
      watchfulness = FleetWatchfulness(f);
    }
  }
};

bool ResolveContactsAt(RulesContext& ctx, int entry_index);

}  // namespace

bool ResolveContacts(RulesContext& ctx, int entry_index) {
  if (entry_index < 0 || entry_index >= static_cast<int>(ctx.game.work.size())) return false;
  return ResolveContactsAt(ctx, entry_index);
}

namespace {

// How the observer treats what it already knows of an object.
enum class Watch { kBase, kIntercepting, kPassive };

Watch WatchOf(bool base_observer, bool intercepts) {
  return base_observer ? Watch::kBase : intercepts ? Watch::kIntercepting : Watch::kPassive;
}

// Whether the observer goes on to draw for an object with mark `m`.
template <Watch kWatch>
inline bool DrawsFor(bool fleet_target, uint8_t m) {
  if constexpr (kWatch == Watch::kBase) return m <= kSighted;
  if constexpr (kWatch == Watch::kIntercepting) return true;
  return fleet_target ? m <= kIdentified : m == kUnseen;
}

inline bool Draws(Watch watch, bool fleet_target, uint8_t m) {
  switch (watch) {
    case Watch::kBase: return DrawsFor<Watch::kBase>(fleet_target, m);
    case Watch::kIntercepting: return DrawsFor<Watch::kIntercepting>(fleet_target, m);
    case Watch::kPassive: return DrawsFor<Watch::kPassive>(fleet_target, m);
  }
  return false;
}

// The percent chance of noticing the object.
inline double Odds(double visibility, const Observer& obs, uint8_t m) {
  return visibility * obs.watchfulness + 10.0 * m;
}

// One sighting that succeeded its draw; true when a battle followed.
bool Sight(RulesContext& ctx, int entry_index, bool base, const PlaceEntry& e, uint8_t m, bool intercepts) {
  if (base) {
    StarbaseIdentifies(ctx, entry_index, e.index, m);
    return false;
  }
  if (e.kind == WorkKind::kFleet) return FleetSightsFleet(ctx, entry_index, e.index, m, intercepts);
  return FleetSightsStarbase(ctx, entry_index, e.index, m, intercepts);
}

// The checks after the first sighting, over a copy of the rest of the list:
// a sighting may have moved or killed entries, so each is read from the work
// list again, as it now stands, and the observer after each sighting.
bool CheckRest(RulesContext& ctx, int entry_index, const WorkEntry& me, Observer& obs,
               const std::vector<PlaceEntry>& rest) {
  GameState& g = ctx.game;
  const bool base = me.kind == WorkKind::kStarbase;
  for (const PlaceEntry& e : rest) {
    const int j = e.index;
    if (!g.work[entry_index].alive) break;
    if (j == entry_index) continue;
    // IPBMs are neither seen nor fought.
    if (e.owner == me.owner || e.kind == WorkKind::kIpbm) continue;
    if (!g.work[j].alive) continue;
    const uint8_t m = obs.Mark(e.seen_record);
    const bool fleet = e.kind == WorkKind::kFleet;
    if (!Draws(WatchOf(base, obs.intercepts), fleet, m)) continue;
    double visibility = fleet ? g.KnowVisibility(e.record) : StarbaseVisibility();
    if (!ctx.rng.PercentTest(Odds(visibility, obs, m))) continue;
    if (Sight(ctx, entry_index, base, e, m, obs.intercepts)) return true;
    obs.Read(g, ctx.seen, g.work[entry_index]);
  }
  return false;
}

// Until a draw succeeds nothing but draws happens, and every entry of the
// list is alive and in place. So the entries that are drawn for are picked
// out first, without a branch on each (which way the tests go is beyond
// prediction) and with every mark read at once; the draws follow in list
// order.
template <Watch kWatch>
bool Check(RulesContext& ctx, int entry_index, const WorkEntry& me, Observer& obs, const PlaceEntry* list, int n) {
  GameState& g = ctx.game;
  constexpr int kBatch = 64;
  int candidate[kBatch];
  uint8_t mark[kBatch];
  for (int from = 0; from < n; from += kBatch) {
    const int to = std::min(n, from + kBatch);
    int c = 0;
    for (int k = from; k < to; ++k) {
      const PlaceEntry& e = list[k];
#ifdef VA_CHECK_KEPT_VISIBILITY
      // A change of marks that bypassed the sighting functions would leave
      // the place index's copy stale.
      if (obs.Mark(e.marks) != obs.Mark(e.seen_record)) {
        std::fprintf(stderr, "place index marks of work entry %d are stale\n", e.index);
        std::abort();
      }
#endif
      const uint8_t m = obs.Mark(e.marks);
      const bool fleet = e.kind == WorkKind::kFleet;
      // IPBMs are neither seen nor fought.
      const bool draws = (e.index != entry_index) & (e.owner != me.owner) & (e.kind != WorkKind::kIpbm) &
                         DrawsFor<kWatch>(fleet, m);
      candidate[c] = k;
      mark[c] = m;
      c += draws;
    }
    for (int t = 0; t < c; ++t) {
      const PlaceEntry& e = list[candidate[t]];
      const uint8_t m = mark[t];
      double visibility = e.visibility;
#ifdef VA_CHECK_KEPT_VISIBILITY
      // The copy follows the kept value, or a writer bypassed the keeper.
      if (e.kind == WorkKind::kFleet && visibility == visibility && visibility != g.KnowVisibility(e.record)) {
        std::fprintf(stderr, "place index visibility of work entry %d is stale\n", e.index);
        std::abort();
      }
#endif
      // NaN while a fleet's visibility is not known.
      if (visibility != visibility) visibility = g.KnowVisibility(e.record);
      if (!ctx.rng.PercentTest(Odds(visibility, obs, m))) continue;
      // The first sighting: what follows may move or kill entries, so the
      // rest of the list is copied first. The buffer is kept between calls
      // (contacts never nest).
      static thread_local std::vector<PlaceEntry> rest;
      rest.assign(list + candidate[t] + 1, list + n);
      if (Sight(ctx, entry_index, kWatch == Watch::kBase, e, m, obs.intercepts)) return true;
      obs.Read(g, ctx.seen, g.work[entry_index]);
      return CheckRest(ctx, entry_index, me, obs, rest);
    }
  }
  return false;
}

// The objects that share the mover's place come from the place index, so a
// week costs what the crowded places cost, not every pair of objects. The
// draws are made here from the place's compact list and the mover's own
// sighting row; only a draw that succeeds goes on to the sighting rules.
bool ResolveContactsAt(RulesContext& ctx, int entry_index) {
  GameState& g = ctx.game;
  const WorkEntry me = g.work[entry_index];
  if (!me.alive || me.kind == WorkKind::kIpbm) return false;
  const bool base = me.kind == WorkKind::kStarbase;
  if (base && !StarbaseObserves(g.BaseOf(me))) return false;

  std::span<const PlaceEntry> live = g.places.Entries(me.x, me.y, me.in_system);
  if (live.size() < 2) return false;
  const PlaceEntry* list = live.data();
  const int n = static_cast<int>(live.size());
  Observer obs;
  obs.Read(g, ctx.seen, me);

  switch (WatchOf(base, obs.intercepts)) {
    case Watch::kBase: return Check<Watch::kBase>(ctx, entry_index, me, obs, list, n);
    case Watch::kIntercepting: return Check<Watch::kIntercepting>(ctx, entry_index, me, obs, list, n);
    case Watch::kPassive: return Check<Watch::kPassive>(ctx, entry_index, me, obs, list, n);
  }
  return false;
}

}  // namespace

}  // namespace va
