/*
 * Merges one fleet into another of the same empire. MergeFleets refuses unfit pairs first, then
 * redirects the fleets bound for the one that disappears, adds up the ships and removes the
 * emptied fleet. The redirection finds its candidates through the owner's chain of fleet records,
 * so it has to run while that chain is still whole.
 */
#include "rules/merge.h"

#include <algorithm>

#include "gamedb/vocabulary.h"
#include "rules/fleet_missions_steps.h"
#include "rules/unit_removal.h"

namespace va {

bool FitsInOneFleet(const FleetRecord& a, const FleetRecord& b) {
  return a.TotalShips() + b.TotalShips() <= kMaxFleetShips;
}

std::vector<int> OwnerFleetEntries(const GameState& game, int owner) {
  std::vector<int> out;
  if (owner < 1 || owner > game.EmpireCount()) return out;
  int count = static_cast<int>(game.fleets.size());
  int link = game.empires[owner - 1].first_fleet;
  // A link outside the records, such as the closing 0, ends the walk, and the step limit ends it
  // even if the links form a ring.
  for (int steps = 0; link >= 1 && link <= count && steps < count; ++steps) {
    int i = game.EntryOfFleetRecord(link);
    if (i >= 0 && game.work[i].alive && game.work[i].owner == owner) out.push_back(i);
    link = game.fleets[link - 1].next;
  }
  // The chain runs in link order; callers get work-list order.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// Fleets that were on their way to join B now join A instead.
void RetargetJoiners(RulesContext& ctx, int into_index, int from_index) {
  GameState& game = ctx.game;
  const WorkEntry& from = game.work[from_index];
  // Read only: the fleets that are not joiners keep their kept visibility.
  const GameState& reader = game;
  const FleetRecord& a = reader.FleetOf(game.work[into_index]);
  const FleetRecord& b = reader.FleetOf(from);
  for (int i : OwnerFleetEntries(game, from.owner)) {
    const WorkEntry& w = game.work[i];
    if (i == from_index) continue;
    const FleetRecord& joiner = reader.FleetOf(w);
    if (joiner.mission != 13 || joiner.target_id != b.fleet_id) continue;
    FleetRecord& f = game.FleetOf(w);
    // The surviving fleet was itself heading for the one it absorbs. Retargeting would make it
    // chase itself, so it holds with no target and sends no report.
    if (i == into_index) {
      missions::Hold(f);
      f.target_id = 0;
      continue;
    }
    // Only a player-controlled empire keeps the report.
    if (game.Empire(w.owner).ownership == kPlayer) {
      ReportComposer report(game.week, game.header.year);
      report.FleetHeading(f);
      report.Append("Since the ");
      report.AppendOrdinal(b.fleet_id);
      report.Append(" Fleet has merged with the ");
      report.AppendOrdinal(a.fleet_id);
      report.Append(" Fleet, we are now attempting to join the ");
      report.AppendOrdinal(a.fleet_id);
      report.Append(" Fleet.");
      report.EndOfTransmission();
      report.DeliverTo(w.owner, game.Empire(w.owner), ctx.reports);
    }
    // Done for any kind of owner, report or not: if fleet 7 merges into 5, a joiner aimed at 7 now
    // aims at 5.
    f.target_id = a.fleet_id;
  }
}

}  // namespace

bool MergeFleets(RulesContext& ctx, int into_index, int from_index) {
  GameState& game = ctx.game;
  int n = static_cast<int>(game.work.size());
  if (into_index == from_index || into_index < 0 || from_index < 0 || into_index >= n || from_index >= n)
    return false;
  const WorkEntry& into = game.work[into_index];
  const WorkEntry& from = game.work[from_index];
  if (!into.alive || !from.alive || into.kind != WorkKind::kFleet || from.kind != WorkKind::kFleet ||
      into.owner != from.owner)
    return false;
  FleetRecord& a = game.FleetOf(into);
  FleetRecord& b = game.FleetOf(from);
  if (!FitsInOneFleet(a, b)) return false;

  // Must come before RemoveFleet, which unlinks the source from the chain walked here.
  RetargetJoiners(ctx, into_index, from_index);
  a.battleships += b.battleships;
  a.cruisers += b.cruisers;
  a.destroyers += b.destroyers;
  a.empty_transports += b.empty_transports;
  a.loaded_transports += b.loaded_transports;
  a.etacs += b.etacs;
  a.scouts += b.scouts;
  // The slower part limits the whole: limits of 8 and 5 give 5, and a current speed of 7 drops to
  // 5, while a speed of 3 stays.
  a.max_speed = std::min(a.max_speed, b.max_speed);
  if (a.speed > a.max_speed) a.speed = a.max_speed;
  RemoveFleet(game, from_index);
  return true;
}

}  // namespace va
