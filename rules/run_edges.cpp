/*
 * Runs the work that stands outside the yearly loop. Before the first year, the fleets guarding a
 * starbase are gathered into one of them, found through the place index. After the last year,
 * fleets whose join or guard target is gone are reported and lose their mission, then each live
 * fleet has its orders settled. Both steps change the fleet records in place and send reports
 * through the shared context.
 */
#include "rules/run_edges.h"

#include <utility>

#include "gamedb/vocabulary.h"
#include "rules/fleet_missions.h"
#include "rules/fleet_missions_steps.h"
#include "rules/merge.h"
#include "rules/movement.h"

namespace va {

void MergeGuardFleetsAtStart(RulesContext& ctx) {
  GameState& game = ctx.game;
  ctx.console.Line("Merging joint fleets and setting required speeds...");
  for (int b = 0; b < static_cast<int>(game.work.size()); ++b) {
    const WorkEntry& be = game.work[b];
    if (!be.alive || be.kind != WorkKind::kStarbase) continue;
    uint16_t base_id = game.BaseOf(be).base_id;
    // The first matching guard in place order becomes the keeper, and later ones are measured
    // against it as it stands then, so each merge leaves less room for the next fleet.
    int keeper = -1;
    for (int i : game.places.At(be.x, be.y, be.in_system)) {
      const WorkEntry& w = game.work[i];
      if (!w.alive || w.kind != WorkKind::kFleet || w.owner != be.owner) continue;
      FleetRecord& f = game.FleetOf(w);
      if (f.mission != 4 || f.target_id != base_id) continue;
      if (keeper < 0) {
        keeper = i;
        continue;
      }
      // A fleet that would pass the ship limit stays a guard of its own.
      if (!FitsInOneFleet(game.FleetOf(game.work[keeper]), f)) continue;
      // Sent before the merge, while the record still describes the fleet that is reporting.
      missions::SendFleetReport(ctx, f, "We have arrived at Starbase ", missions::Number{base_id},
                                " and are now merged with the ",
                                missions::OrdinalOf{std::as_const(game).FleetOf(game.work[keeper]).fleet_id}, " Fleet.");
      MergeFleets(ctx, keeper, i);
    }
  }
}

namespace {

// Rounding alone is not arrival: a fleet at depth 4.7 bound for depth 5 is still short of it, even
// if 4.7 rounds to 5, because 5 > 4.7.
bool AtItsTarget(const FleetRecord& f) {
  int tz = TargetDepth(f.target_z);
  return f.x == f.target_x && f.y == f.target_y && RoundedDepth(f.z) == tz && !(tz > f.z);
}

// Without a mission a fleet is made to stand still with its target on its own position; a
// max_speed of 0 also forces the rewrite. With a mission, only a fleet that has speed 0 and is not
// yet at its target is given a speed.
void SettleOrders(FleetRecord& f) {
  if (f.mission == 0) {
    bool settled = f.max_speed != 0 && f.speed == 0 && f.target_x == f.x && f.target_y == f.y &&
                   f.target_z == RoundedDepth(f.z);
    if (settled) return;
    f.speed = 0;
    f.max_speed = MaxSpeed(f);
    f.target_x = f.x;
    f.target_y = f.y;
    f.target_z = static_cast<uint8_t>(RoundedDepth(f.z));
    return;
  }
  if (f.speed != 0 || AtItsTarget(f)) return;
  f.speed = missions::RequiredSpeed(f);
}

}  // namespace

void CleanUpAfterLastYear(RulesContext& ctx) {
  GameState& game = ctx.game;
  UnitDirectory directory;
  directory.Build(game);
  for (int i = 0; i < static_cast<int>(game.work.size()); ++i) {
    const WorkEntry& w = game.work[i];
    if (!w.alive || w.kind != WorkKind::kFleet) continue;
    FleetRecord& f = game.FleetOf(w);
    if (f.mission != 13) continue;
    int t = directory.Fleet(game, w.owner, f.target_id);
    // A target that is missing, dead or the fleet itself ends the join.
    if (t >= 0 && t != i && game.work[t].alive) continue;
    missions::SendFleetReport(ctx, f, "In light of the destruction of the ", missions::OrdinalOf{f.target_id},
                              " Fleet, we are holding our current position in ",
                              missions::PlaceOpenOf{f.x, f.y, f.z}, ") and are awaiting new orders.");
    // Cleared after the report, whose text names the lost target.
    f.mission = 0;
    f.target_id = 0;
  }
  for (int i = 0; i < static_cast<int>(game.work.size()); ++i) {
    const WorkEntry& w = game.work[i];
    if (!w.alive || w.kind != WorkKind::kFleet) continue;
    FleetRecord& f = game.FleetOf(w);
    if (f.mission == 4) {
      int b = directory.Base(game, w.owner, f.target_id);
      if (b < 0 || !game.work[b].alive) {
        missions::SendFleetReport(ctx, f, "In light of the destruction of Starbase ", missions::Number{f.target_id},
                                  ", we are holding our current position in ", missions::PlaceOpenOf{f.x, f.y, f.z},
                                  ") and are awaiting new orders.");
        f.mission = 0;
        f.target_id = 0;
      }
    }
    // Runs after the mission checks, so a fleet released in either pass takes its current position
    // as its target.
    SettleOrders(f);
  }
}

}  // namespace va
