#include "rules/weekly_loop.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gamedb/vocabulary.h"
#include "rules/contacts.h"
#include "rules/escort_index.h"
#include "rules/fleet_missions.h"
#include "rules/movement.h"
#include "rules/starbase_assignments.h"

namespace va {

namespace {

// Orders the entries by key, highest first, equal keys keeping their order:
// a byte of the key at a time, low byte first, each pass counting the
// entries of every byte value and placing them in turn (so stable), rather
// than comparing keys that are random.
void SortByKeyHighestFirst(std::vector<WorkEntry>& work) {
  std::vector<WorkEntry> placed(work.size());
  for (int shift : {0, 8}) {
    // Byte values from the highest: slot 255 - byte.
    std::array<uint32_t, 257> start{};
    for (const WorkEntry& w : work) ++start[256 - (w.key >> shift & 255)];
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (const WorkEntry& w : work) placed[start[255 - (w.key >> shift & 255)]++] = w;
    work.swap(placed);
  }
}

}  // namespace

void ShuffleWorkList(RulesContext& ctx) {
  GameState& game = ctx.game;
  for (WorkEntry& w : game.work) w.key = static_cast<uint16_t>(ctx.rng.Below(kOrderKeys));
  // The same order as an exchange sort that swaps only strictly ascending
  // neighbours.
  SortByKeyHighestFirst(game.work);
  game.ReindexWork(ctx.seen.Packed(), static_cast<size_t>(ctx.seen.Size()) + 1);
}

namespace {

// The year's shuffled order reads the records all over memory: asking for
// the record of an object a few places ahead while this one is handled hides
// most of the wait. The kinds come mixed in random order, so the record is
// found by table rather than by branches on the kind. The table is taken at
// the start of each week: a file that grows during the week leaves it
// behind, which costs no more than prefetches that miss (a prefetch never
// faults, and an entry whose record is not in its file asks for the start
// of the file).
class RecordPrefetcher {
 public:
  explicit RecordPrefetcher(const GameState& game)
      : first_{0, Start(game.fleets), Start(game.bases), Start(game.ipbms)},
        span_{0, Span(game.fleets), Span(game.bases), Span(game.ipbms)} {}
  // Inlined by force: as a call that returns nothing the compiler drops it.
  [[gnu::always_inline]] void Prefetch(const WorkEntry& w) const {
    static constexpr size_t kBytes[4] = {0, sizeof(FleetRecord), sizeof(StarbaseRecord), sizeof(IpbmRecord)};
    const size_t kind = static_cast<uint8_t>(w.kind) & 3u;
    const size_t at = (static_cast<size_t>(w.record) - 1) * kBytes[kind];
    const size_t in_file = size_t{0} - static_cast<size_t>(at < span_[kind]);  // all ones or 0
    // As a number: the last line may lie past the file.
    const uintptr_t p = first_[kind] + (at & in_file);
    PrefetchLine(reinterpret_cast<const void*>(p));
    PrefetchLine(reinterpret_cast<const void*>(p + 63));
  }

 private:
  template <class Record>
  static uintptr_t Start(const std::vector<Record>& file) {
    return reinterpret_cast<uintptr_t>(file.data());
  }
  template <class Record>
  static size_t Span(const std::vector<Record>& file) {
    return file.size() * sizeof(Record);
  }
  uintptr_t first_[4];  // by kind: none, fleet, starbase, IPBM
  size_t span_[4];      // bytes
};

// The contact step reads the mover's place list, scattered like the records:
// the head of the one after next and the entries of the next are asked for
// (the head a step before the entries that it points to). The place key of
// the next was worked out for its head a step before: `key` carries it
// over, and returns the key of the one after next. (An object that moved
// meanwhile has the old one, which costs no more than a prefetch that
// misses.)
[[gnu::always_inline]] inline void PrefetchPlace(const GameState& game, int next, int after, uint32_t& key) {
  if (HoldsEntry(game.work, next)) game.places.PrefetchEntries(key);
  if (HoldsEntry(game.work, after)) {
    const WorkEntry& w = game.work[after];
    key = game.places.KeyOf(w.x, w.y, w.in_system);
    game.places.PrefetchHead(key);
  }
}

// Almost every step leaves a freshly started report behind (a delivery
// starts the next one), so the composer is restarted only when it holds
// something or is still discarding.
[[gnu::always_inline]] inline void StartReport(ReportComposer& report) {
  if (report.Busy()) report.Start();
}

// At the end of a fleet's week (in which it may have died). The fleet's
// record is at hand now; the others' contact checks this week would
// otherwise each fetch it from memory to work its visibility out. A fleet
// alone in its place is left to the checks, if any come.
void KnowVisibilityInCompany(GameState& game, int i) {
  const WorkEntry& w = game.work[i];
#ifdef VA_CHECK_KEPT_VISIBILITY
  if (w.alive && w.visibility_kept == std::isnan(game.KeptVisibility(w.record))) {
    std::fprintf(stderr, "work entry %d does not know whether its visibility is kept\n", i);
    std::abort();
  }
#endif
  // A fleet's visibility is nearly always kept already: one branch on the
  // work entry's tests, and the place's list is read only past it.
  if (w.alive & !w.visibility_kept) [[unlikely]] {
    if (game.places.Entries(w.x, w.y, w.in_system).size() > 1) game.KnowVisibility(w.record);
  }
}

// One object's week, the kinds told apart once: an IPBM only moves (it
// never checks contacts and has no step of its own); a fleet and a starbase
// meet their contacts, then take their own steps.
template <WorkKind kKind>
void RunObjectWeek(RulesContext& ctx, const UnitDirectory& directory, EscortIndex& escorts, int i) {
  GameState& game = ctx.game;
  if constexpr (kKind == WorkKind::kFleet)
    MoveFleetEntry(ctx, i);
  else if constexpr (kKind == WorkKind::kStarbase)
    MoveStarbaseEntry(ctx, i, &escorts);
  else
    MoveIpbmEntry(ctx, i);
  if constexpr (kKind != WorkKind::kIpbm) {
    if (game.work[i].alive) ResolveContacts(ctx, i);
    StartReport(ctx.report);
    if (game.work[i].alive) {
      if constexpr (kKind == WorkKind::kFleet)
        FleetMissionStep(ctx, directory, i);
      else
        StarbaseAssignmentStep(ctx, i);
    }
  }
  StartReport(ctx.report);
  if constexpr (kKind == WorkKind::kFleet) KnowVisibilityInCompany(game, i);
}

void RunObjectWeek(RulesContext& ctx, const UnitDirectory& directory, EscortIndex& escorts, int i) {
  switch (ctx.game.work[i].kind) {
    [[likely]] case WorkKind::kFleet:
      return RunObjectWeek<WorkKind::kFleet>(ctx, directory, escorts, i);
    case WorkKind::kStarbase:
      return RunObjectWeek<WorkKind::kStarbase>(ctx, directory, escorts, i);
    case WorkKind::kIpbm:
      return RunObjectWeek<WorkKind::kIpbm>(ctx, directory, escorts, i);
  }
}

}  // namespace

void RunWeeks(RulesContext& ctx) {
  GameState& game = ctx.game;
  game.IndexPlanets();
  if (static_cast<int>(game.knowledge.size()) < game.PlanetCount()) game.knowledge.resize(game.PlanetCount());
  ShuffleWorkList(ctx);
  UnitDirectory directory;
  directory.Build(game);
  // Guard orders are all given before the weeks begin.
  EscortIndex escorts;
  escorts.Build(game);
  for (int i = 0; i < 4; ++i) ctx.console.Line("");
  for (int week = 1; week <= kWeeksPerYear; ++week) {
    game.week = week;
    ctx.report.SetStardate(week, game.header.year);
    ctx.console.ClearWindow();
    ctx.console.Progress("Beginning the " + Ordinal(week) + " week of year " + std::to_string(game.header.year));
    const RecordPrefetcher records(game);
    uint32_t key = HoldsEntry(game.work, 1) ? game.places.KeyOf(game.work[1].x, game.work[1].y, game.work[1].in_system) : 0;
    for (int i = 0; HoldsEntry(game.work, i); ++i) {
      if (HoldsEntry(game.work, i + 4)) records.Prefetch(game.work[i + 4]);
      PrefetchPlace(game, i + 1, i + 2, key);
      if (game.work[i].alive) RunObjectWeek(ctx, directory, escorts, i);
    }
  }
  // Nothing reads the work file during the run (the marks are read from
  // memory, and a killed run is restored from the backups), so a year's
  // marks go out in one flush rather than 52.
  ctx.seen.Flush();
  ctx.console.ClearWindow();
}

}  // namespace va
