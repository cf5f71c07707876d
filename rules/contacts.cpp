#include "rules/contacts.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/rng.h"
#include "rules/sightings.h"
#include "rules/visibility.h"

namespace va {

namespace {

// What the observer brings to each of its checks; read again after anything
// happened, since a decision or battle may change its orders.
// Read sets every field.
struct Observer {
  int owner;
  bool intercepts;
  double watchfulness;
  const uint64_t* marks;  // every empire's sighting marks, packed
  uint32_t records;
  int shift;           // where the owner's marks sit in each word
  uint64_t mark_mask;  // 3, or 0 for an owner that holds no marks

  // The owner's mark on a work-file record, as SeenMarks::Mark.
  uint8_t Mark(int record) const {
    const uint32_t r = static_cast<uint32_t>(record) - 1u;
    return r < records ? Mark(marks[r + 1]) : 0;
  }
  // The owner's mark in a place entry's copy of the marks.
  uint64_t Mark(uint64_t packed) const { return packed >> shift & mark_mask; }

  // Inlined by force: as a call, the observer goes through memory.
  [[gnu::always_inline]] void Read(GameState& g, const SeenMarks& seen, const WorkEntry& me) {
    Read(g, me);
    const bool known = owner >= 1 && owner <= SeenMarks::kEmpires;
    marks = seen.Packed();
    records = known ? static_cast<uint32_t>(seen.Size()) : 0;
    shift = known ? SeenMarks::Shift(owner) : 0;
    mark_mask = records ? 3u : 0u;
  }

 private:
  [[gnu::always_inline]] void Read(GameState& g, const WorkEntry& me) {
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
  if (!HoldsEntry(ctx.game.work, entry_index)) return false;
  return ResolveContactsAt(ctx, entry_index);
}

namespace {

// How the observer treats what it already knows of an object.
enum class Watch { kBase, kIntercepting, kPassive };

constexpr Watch WatchOf(bool base_observer, bool intercepts) {
  return base_observer ? Watch::kBase : intercepts ? Watch::kIntercepting : Watch::kPassive;
}

// Whether the observer goes on to draw for an object with mark `m`.
constexpr bool Draws(Watch watch, bool fleet_target, uint8_t m) {
  switch (watch) {
    case Watch::kBase: return m <= kSighted;
    case Watch::kIntercepting: return true;
    case Watch::kPassive: return fleet_target ? m <= kIdentified : m == kUnseen;
  }
  return false;
}

// Draws as a table, bit kind * 4 + m, so that a list is tested without a
// branch on each entry. IPBMs are neither seen nor fought: their row stays 0.
constexpr uint16_t DrawTableOf(Watch watch) {
  constexpr unsigned kFleetRow = static_cast<unsigned>(WorkKind::kFleet) * 4;
  constexpr unsigned kBaseRow = static_cast<unsigned>(WorkKind::kStarbase) * 4;
  unsigned table = 0;
  for (unsigned m = kUnseen; m <= kEngaged; ++m) {
    if (Draws(watch, true, static_cast<uint8_t>(m))) table |= 1u << (kFleetRow + m);
    if (Draws(watch, false, static_cast<uint8_t>(m))) table |= 1u << (kBaseRow + m);
  }
  return static_cast<uint16_t>(table);
}

constexpr uint16_t kDrawTables[] = {DrawTableOf(Watch::kBase), DrawTableOf(Watch::kIntercepting),
                                    DrawTableOf(Watch::kPassive)};
static_assert(((kDrawTables[0] | kDrawTables[1] | kDrawTables[2]) & 0xFu) == 0, "kind 0 is never drawn for");

// 10.0 * m for each mark, as a load rather than a conversion and a multiply.
constexpr double kMarkBonus[] = {10.0 * 0, 10.0 * 1, 10.0 * 2, 10.0 * 3};

// The percent chance of noticing the object.
inline double Odds(double visibility, const Observer& obs, uint64_t m) {
  return visibility * obs.watchfulness + kMarkBonus[m];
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

void PrefetchMarks(const Observer& obs, const PlaceEntry& e) {
  const uint32_t r = static_cast<uint32_t>(e.seen_record) - 1u;
  if (r < obs.records) PrefetchLine(&obs.marks[r + 1]);
}

// The sighting raises the sighted object's marks in the table by record,
// and the checks after it read each entry's work entry, marks and a fleet's
// kept visibility, all scattered over memory: they are asked for now, and
// arrive while the sighting's rules and reports run.
void PrefetchSighting(const GameState& g, const SeenMarks& seen, const Observer& obs, const PlaceEntry& sighted,
                      const std::vector<PlaceEntry>& rest) {
  seen.PrefetchMark(sighted.seen_record, obs.owner);
  for (const PlaceEntry& e : rest) {
    PrefetchLine(&g.work[static_cast<size_t>(e.index)]);
    PrefetchMarks(obs, e);
    if (e.kind == WorkKind::kFleet) g.PrefetchKeptVisibility(e.record);
  }
}

// The first sighting of a check: what follows may move or kill entries, so
// the rest of the list (`next` .. `end`) is copied first. The buffer is kept
// between calls (contacts never nest). Out of line: it is rare, and the draw
// loop keeps its registers.
[[gnu::noinline]] bool FirstSighting(RulesContext& ctx, int entry_index, const WorkEntry& me, Observer& obs,
                                     const PlaceEntry& sighted, uint8_t m, const PlaceEntry* next,
                                     const PlaceEntry* end) {
  static thread_local std::vector<PlaceEntry> rest;
  const PlaceEntry e = sighted;
  rest.assign(next, end);
  PrefetchSighting(ctx.game, ctx.seen, obs, e, rest);
  if (Sight(ctx, entry_index, me.kind == WorkKind::kStarbase, e, m, obs.intercepts)) return true;
  obs.Read(ctx.game, ctx.seen, ctx.game.work[entry_index]);
  return CheckRest(ctx, entry_index, me, obs, rest);
}

#ifdef VA_CHECK_KEPT_VISIBILITY
// A change of marks that bypassed the sighting functions would leave the
// place index's copy stale.
void VerifyKeptMarks(const Observer& obs, const WorkEntry& me, int entry_index, const PlaceEntry* list, int n) {
  for (int k = 0; k < n; ++k) {
    const PlaceEntry& e = list[k];
    if (obs.Mark(e.marks) != obs.Mark(e.seen_record)) {
      std::fprintf(stderr, "place index marks of work entry %d are stale\n", e.index);
      std::abort();
    }
    // The draw test passes the observer by its owner alone, as one of the
    // owner's own objects.
    if (e.index == entry_index && e.owner != me.owner) {
      std::fprintf(stderr, "place index owner of work entry %d is stale\n", e.index);
      std::abort();
    }
  }
}
#endif

}  // namespace

namespace contacts_detail {

namespace {

uint64_t DrawMaskPortable(const PlaceEntry* list, int n, const DrawTest& t) {
  // From the end, so that each bit is shifted in by a constant.
  uint64_t bits = 0;
  for (int k = n - 1; k >= 0; --k) {
    const PlaceEntry& e = list[k];
    const unsigned m = static_cast<unsigned>(e.marks >> t.shift & t.mark_mask);
    const unsigned row = (static_cast<unsigned>(e.kind) & 3u) << 2;
    const uint64_t draws = (t.table >> (row | m) & 1u) & (e.owner != t.owner ? 1u : 0u);
    bits = bits << 1 | draws;
  }
  return bits;
}

#if defined(__x86_64__)
// Four entries at a time. The word that starts at seen_record (holding the
// owner and kind) and the marks word sit side by side in each entry: one
// 16-byte load per entry, two entries to a register, unpacked into a
// register of four owner words and one of four marks words, all tested at
// once and the results packed into bits. Plain loads beat gathers here.
static_assert(sizeof(PlaceEntry) == 32);
static_assert(offsetof(PlaceEntry, owner) == offsetof(PlaceEntry, seen_record) + 4);
static_assert(offsetof(PlaceEntry, kind) == offsetof(PlaceEntry, owner) + 1);
static_assert(offsetof(PlaceEntry, marks) == offsetof(PlaceEntry, seen_record) + 8);
static_assert(sizeof(PlaceEntry::seen_record) == 4 && sizeof(PlaceEntry::marks) == 8);

struct Avx2Test {
  __m256i mark_mask, row_mask, owner_mask, owner, table;
  __m128i shift;
};

__attribute__((target("avx2"), always_inline)) inline __m128i OwnerAndMarks(const PlaceEntry& e) {
  return _mm_loadu_si128(
      reinterpret_cast<const __m128i*>(reinterpret_cast<const char*>(&e) + offsetof(PlaceEntry, seen_record)));
}

// The bits of entries a, b, c and d, in bits 0 .. 3.
__attribute__((target("avx2"), always_inline)) inline uint64_t DrawGroupAvx2(const PlaceEntry& a, const PlaceEntry& b,
                                                                             const PlaceEntry& c, const PlaceEntry& d,
                                                                             const Avx2Test& t) {
  constexpr int kKindBit = 40;  // in the word that starts at seen_record
  const __m256i ac = _mm256_inserti128_si256(_mm256_castsi128_si256(OwnerAndMarks(a)), OwnerAndMarks(c), 1);
  const __m256i bd = _mm256_inserti128_si256(_mm256_castsi128_si256(OwnerAndMarks(b)), OwnerAndMarks(d), 1);
  const __m256i who = _mm256_unpacklo_epi64(ac, bd);  // a, b, c, d in order
  const __m256i marks = _mm256_unpackhi_epi64(ac, bd);
  const __m256i m = _mm256_and_si256(_mm256_srl_epi64(marks, t.shift), t.mark_mask);
  const __m256i row = _mm256_and_si256(_mm256_srli_epi64(who, kKindBit - 2), t.row_mask);
  const __m256i allowed = _mm256_srlv_epi64(t.table, _mm256_or_si256(row, m));  // in bit 0
  const __m256i same = _mm256_cmpeq_epi64(_mm256_and_si256(who, t.owner_mask), t.owner);
  const __m256i draws = _mm256_slli_epi64(_mm256_andnot_si256(same, allowed), 63);
  return static_cast<uint64_t>(_mm256_movemask_pd(_mm256_castsi256_pd(draws)));
}

__attribute__((target("avx2"))) uint64_t DrawMaskAvx2(const PlaceEntry* list, int n, const DrawTest& test) {
  constexpr int kOwnerBit = 32;  // in the word that starts at seen_record
  const Avx2Test t{_mm256_set1_epi64x(static_cast<long long>(test.mark_mask)),
                   _mm256_set1_epi64x(3 << 2),
                   _mm256_set1_epi64x(0xFFll << kOwnerBit),
                   _mm256_slli_epi64(_mm256_set1_epi64x(static_cast<long long>(test.owner)), kOwnerBit),
                   _mm256_set1_epi64x(static_cast<long long>(test.table)),
                   _mm_cvtsi64_si128(static_cast<long long>(test.shift))};
  if (n < 4) {
    if (n <= 0) return 0;
    // Lanes past the end test the last entry again; their bits are dropped.
    const int last = n - 1;
    const uint64_t bits = DrawGroupAvx2(list[0], list[std::min(1, last)], list[std::min(2, last)], list[last], t);
    return bits & ((uint64_t{1} << n) - 1);
  }
  // Whole groups, then the last four entries, which may overlap the group
  // before: an entry tested twice gives the same bit.
  uint64_t bits = 0;
  int k = 0;
  for (; k + 4 < n; k += 4) bits |= DrawGroupAvx2(list[k], list[k + 1], list[k + 2], list[k + 3], t) << k;
  k = n - 4;
  return bits | DrawGroupAvx2(list[k], list[k + 1], list[k + 2], list[k + 3], t) << k;
}
#endif

const DrawMaskVariant* BuildVariants() {
  static DrawMaskVariant list[3];
  int n = 0;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) list[n++] = {"avx2", DrawMaskAvx2};
#endif
  list[n++] = {"portable", DrawMaskPortable};
  list[n] = {nullptr, nullptr};
  return list;
}

}  // namespace

const DrawMaskVariant* DrawMaskVariants() {
  static const DrawMaskVariant* list = BuildVariants();
  return list;
}

uint16_t DrawTable(bool base_observer, bool intercepts) {
  return kDrawTables[static_cast<int>(WatchOf(base_observer, intercepts))];
}

}  // namespace contacts_detail

namespace {

const contacts_detail::DrawMaskFn kDrawMask = contacts_detail::DrawMaskVariants()[0].fn;

// Until a draw succeeds nothing but draws happens, and every entry of the
// list is alive and in place. So the entries that are drawn for are picked
// out first, as bits, without a branch on each (which way the tests go is
// beyond prediction); the draws follow in list order.
bool Check(RulesContext& ctx, int entry_index, const WorkEntry& me, Observer& obs, const PlaceEntry* list, int n) {
  GameState& g = ctx.game;
  Rng& rng = ctx.rng;
  const contacts_detail::DrawTest test{obs.mark_mask, static_cast<uint64_t>(obs.shift), me.owner,
                                       contacts_detail::DrawTable(me.kind == WorkKind::kStarbase, obs.intercepts)};
#ifdef VA_CHECK_KEPT_VISIBILITY
  VerifyKeptMarks(obs, me, entry_index, list, n);
#endif
  constexpr int kBatch = 64;
  static_assert(kBatch <= Mt19937_64::kAhead);
  const PlaceEntry* const end = list + n;
  for (const PlaceEntry* batch = list; batch != end;) {
    const int count = static_cast<int>(std::min<std::ptrdiff_t>(end - batch, kBatch));
    uint64_t draws = kDrawMask(batch, count, test);
#ifdef VA_CHECK_KEPT_VISIBILITY
    for (const contacts_detail::DrawMaskVariant* v = contacts_detail::DrawMaskVariants(); v->fn; ++v) {
      if (v->fn(batch, count, test) != draws) {
        std::fprintf(stderr, "draw test %s disagrees at work entry %d\n", v->name, entry_index);
        std::abort();
      }
    }
#endif
    // Nothing but these draws happens before the first success, so the
    // words for all of them are reserved at once and read ahead: the
    // engine's index stays out of the loop. Words reserved but not drawn
    // only bring a refill early, which keeps the sequence.
    rng.Reserve(count);
    const uint64_t* const words = rng.Ahead();
    int i = 0;
    for (; draws != 0; ++i, draws &= draws - 1) {
      const PlaceEntry& e = batch[static_cast<unsigned>(std::countr_zero(draws))];
      const uint64_t m = obs.Mark(e.marks);
      double visibility = e.visibility;
#ifdef VA_CHECK_KEPT_VISIBILITY
      // The copy follows the kept value, or a writer bypassed the keeper.
      if (e.kind == WorkKind::kFleet && visibility == visibility && visibility != g.KnowVisibility(e.record)) {
        std::fprintf(stderr, "place index visibility of work entry %d is stale\n", e.index);
        std::abort();
      }
#endif
      // NaN while a fleet's visibility is not known.
      if (visibility != visibility) [[unlikely]]
        visibility = g.KnowVisibility(e.record);
      if (Rng::PercentOf(words[i], Odds(visibility, obs, m))) [[unlikely]] {
        rng.Skip(i + 1);
        return FirstSighting(ctx, entry_index, me, obs, e, static_cast<uint8_t>(m), &e + 1, end);
      }
    }
    rng.Skip(i);
    batch += count;
  }
  return false;
}

// The checks of an observer that shares its place with others. Out of line:
// most objects are turned away before it (IPBMs, objects alone), at the cost
// of a few tests rather than of this frame.
[[gnu::noinline]] bool CheckPlace(RulesContext& ctx, int entry_index, const PlaceEntry* list, int n) {
  const WorkEntry me = ctx.game.work[entry_index];
  Observer obs;
  obs.Read(ctx.game, ctx.seen, me);
  return Check(ctx, entry_index, me, obs, list, n);
}

// The checks at the observer's place, when it shares the place.
inline bool CheckAtPlace(RulesContext& ctx, int entry_index, const WorkEntry& w) {
  std::span<const PlaceEntry> live = ctx.game.places.Entries(w.x, w.y, w.in_system);
  if (live.size() < 2) return false;
  return CheckPlace(ctx, entry_index, live.data(), static_cast<int>(live.size()));
}

// Out of line, so that the usual step (a fleet's) ends in jumps and keeps no
// registers of its own.
[[gnu::noinline]] bool StarbaseContacts(RulesContext& ctx, int entry_index) {
  const WorkEntry& w = ctx.game.work[entry_index];
  if (!StarbaseObserves(ctx.game.BaseOf(w))) return false;
  return CheckAtPlace(ctx, entry_index, w);
}

// The objects that share the mover's place come from the place index, so a
// week costs what the crowded places cost, not every pair of objects. The
// draws are made from the place's compact list and the mover's own sighting
// row; only a draw that succeeds goes on to the sighting rules.
bool ResolveContactsAt(RulesContext& ctx, int entry_index) {
  const WorkEntry& w = ctx.game.work[entry_index];
  if (!w.alive || w.kind == WorkKind::kIpbm) return false;
  if (w.kind == WorkKind::kStarbase) return StarbaseContacts(ctx, entry_index);
  return CheckAtPlace(ctx, entry_index, w);
}

}  // namespace

}  // namespace va
