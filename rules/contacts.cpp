#include "rules/contacts.h"

#include <cmath>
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
  const uint8_t* marks = nullptr;  // the owner's row of sighting marks
  uint32_t records = 0;

  // The owner's mark on a work-file record, as SeenMarks::Mark.
  uint8_t Mark(int record) const {
    return marks && static_cast<uint32_t>(record) - 1u < records ? marks[record] : 0;
  }

  void Read(GameState& g, const SeenMarks& seen, const WorkEntry& me) {
    Read(g, me);
    marks = owner >= 1 && owner <= SeenMarks::kEmpires ? seen.Row(owner) : nullptr;
    records = static_cast<uint32_t>(seen.Size());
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

// What the checks read beside the list, the observer's marks and the kept
// visibilities, is scattered; asking for it all at once lets the reads
// overlap instead of waiting one by one.
void PrefetchChecks(const GameState& g, const SeenMarks& seen, std::span<const PlaceEntry> here, int me_owner, int owner) {
  // Addresses are formed as integers: a prefetch never faults, so a record
  // out of range needs no test here (the checks themselves test it).
  const uintptr_t marks =
      owner >= 1 && owner <= SeenMarks::kEmpires ? reinterpret_cast<uintptr_t>(seen.Row(owner)) : 0;
  for (const PlaceEntry& e : here) {
    if (e.owner == me_owner) continue;
    if (marks) PrefetchLine(reinterpret_cast<const void*>(marks + static_cast<uint32_t>(e.seen_record)));
    if (e.kind == WorkKind::kFleet) g.PrefetchVisibility(e.record);
  }
}

}  // namespace

namespace {

// The weekly loop takes the objects in work-list order, so the place lists
// of the next two are asked for now: the next one's entries (its head was
// asked for a call ago) and the one after's head.
void PrefetchNextPlaces(const GameState& g, int entry_index) {
  const int n = static_cast<int>(g.work.size());
  if (entry_index + 1 < n) {
    const WorkEntry& w = g.work[entry_index + 1];
    g.places.Prefetch(w.x, w.y, w.in_system, true);
  }
  if (entry_index + 2 < n) {
    const WorkEntry& w = g.work[entry_index + 2];
    g.places.Prefetch(w.x, w.y, w.in_system, false);
  }
}

bool ResolveContactsAt(RulesContext& ctx, int entry_index);

}  // namespace

bool ResolveContacts(RulesContext& ctx, int entry_index) {
  if (entry_index < 0 || entry_index >= static_cast<int>(ctx.game.work.size())) return false;
  bool battle = ResolveContactsAt(ctx, entry_index);
  PrefetchNextPlaces(ctx.game, entry_index);
  return battle;
}

namespace {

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
  obs.Read(g, ctx.seen, me);
  PrefetchChecks(g, ctx.seen, live, me.owner, obs.owner);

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
    const uint8_t m = obs.Mark(e.seen_record);
    if (base) {
      if (m > kSighted) continue;
      double visibility = e.kind == WorkKind::kFleet ? g.KnowVisibility(e.record) : StarbaseVisibility();
      if (!ctx.rng.PercentTest(visibility * obs.watchfulness + 10.0 * m)) continue;
      detach(k);
      StarbaseIdentifies(ctx, entry_index, j, m);
    } else {
      bool battle;
      if (e.kind == WorkKind::kFleet) {
        if (!obs.intercepts && m > kIdentified) continue;
        if (!ctx.rng.PercentTest(g.KnowVisibility(e.record) * obs.watchfulness + 10.0 * m)) continue;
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
    obs.Read(g, ctx.seen, g.work[entry_index]);
  }
  return false;
}

}  // namespace

}  // namespace va
