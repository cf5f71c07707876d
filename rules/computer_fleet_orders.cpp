/*
 * Gives each computer-run empire's fleets and bases their orders for the year, for rogues and for
 * players on autopilot. OwnerLists gathers work-list indices per owner, and the order functions
 * walk those indices and write straight into the fleet and base records. Fleets sharing one of the
 * empire's worlds can be merged; a fleet given orders then travels to the best world, guards it,
 * or holds where it is if the empire has none. A guarding fleet and its base point at each other
 * through target_id and escort_fleet_id, so both sides must change together.
 */
#include "rules/computer_fleet_orders.h"

#include <cmath>
#include <vector>

#include "rules/friendly_world.h"
#include "rules/merge.h"
#include "rules/unit_removal.h"

namespace va {

namespace {

constexpr uint8_t kRogueRoe = 10;
constexpr uint8_t kAutopilotRoe = 6;

// Depths are compared after rounding, so units whose exact z differs slightly still count as side
// by side.
bool SamePlace(int x1, int y1, double z1, int x2, int y2, double z2) {
  return x1 == x2 && y1 == y2 && RoundedDepth(z1) == RoundedDepth(z2);
}

// A guard fleet keeps others only when the base it guards stands beside it.
bool GuardsBaseBeside(const GameState& game, const FleetRecord& f) {
  int b = game.FindBaseEntry(f.owner, f.target_id);
  if (b < 0) return false;
  // Record numbers in work entries start at 1, hence the -1.
  const StarbaseRecord& base = game.bases[game.work[b].record - 1];
  return SamePlace(base.x, base.y, base.z, f.x, f.y, f.z);
}

// A rogue's fleets qualify whatever their mission or speed; an autopilot fleet must be standing
// still, so a player's moving fleets are left alone.
bool MayKeep(const GameState& game, const FleetRecord& f, bool rogue) {
  if (rogue) return true;
  if (f.speed != 0) return false;
  if (f.mission == 0 || f.mission == 5) return true;
  return f.mission == 4 && GuardsBaseBeside(game, f);
}

// Stricter than MayKeep: on autopilot a mission 4 fleet can take others in but is not absorbed
// itself.
bool MayBeAbsorbed(const FleetRecord& f, bool rogue) {
  return rogue || ((f.mission == 0 || f.mission == 5) && f.speed == 0);
}

void Hold(FleetRecord& f) {
  f.mission = 0;
  f.speed = 0;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = static_cast<uint8_t>(RoundedDepth(f.z));
}

// An unescorted base of the owner beside a fleet that guards the world.
void TakeOverUnescortedBase(GameState& game, FleetRecord& f) {
  for (int i : game.places.At(f.x, f.y, InSystem(f.z))) {
    const WorkEntry& w = game.work[i];
    if (!w.alive || w.kind != WorkKind::kStarbase || w.owner != f.owner) continue;
    StarbaseRecord& base = game.BaseOf(w);
    if (base.escort_fleet_id != 0 || !SamePlace(base.x, base.y, base.z, f.x, f.y, f.z)) continue;
    f.mission = 4;
    f.target_id = base.base_id;
    f.target_x = base.x;
    f.target_y = base.y;
    f.target_z = static_cast<uint8_t>(RoundedDepth(base.z));
    // This back link is what ReleaseGuardedBase searches for later, and a nonzero value keeps
    // other fleets from taking the same base.
    base.escort_fleet_id = f.fleet_id;
    return;
  }
}

// A guard given new orders lets go of its base, so that the base is free
// for whichever fleet guards the world next (this one included). `bases`
// holds the live bases of `empire`.
void ReleaseGuardedBase(GameState& game, const OwnerLists& lists, const FleetRecord& f, int empire,
                        const std::vector<int>& bases) {
  if (f.mission != 4) return;
  // A record that names another owner is its owner's business.
  const std::vector<int> others = f.owner == empire ? std::vector<int>{} : lists.LiveBases(game, f.owner);
  for (int i : f.owner == empire ? bases : others) {
    StarbaseRecord& base = game.BaseOf(game.work[i]);
    if (base.escort_fleet_id == f.fleet_id) base.escort_fleet_id = 0;
  }
}

void OrderFleet(RulesContext& ctx, const OwnerLists& lists, FleetRecord& f, bool rogue, int empire,
                const std::vector<int>& bases) {
  FriendlyWorld world = FindFriendlyWorld(ctx, f, kBestWorldForProduction, lists.worlds());
  bool there = world.found && f.x == world.x && f.y == world.y && InSystem(f.z);
  // Must come before the mission is overwritten, because the release acts only while it is still
  // 4. A fleet without warships already at its world gets no new orders below, so it keeps its
  // base.
  if (!world.found || !there || f.HasWarships()) ReleaseGuardedBase(ctx.game, lists, f, empire, bases);
  if (!world.found) {
    Hold(f);
    return;
  }
  if (!there) {
    if (f.max_speed == 0) f.max_speed = MaxSpeed(f);
    f.target_x = static_cast<uint8_t>(world.x);
    f.target_y = static_cast<uint8_t>(world.y);
    f.target_z = 1;
    f.target_id = 0;
    f.mission = 2;
    f.speed = f.max_speed;
    if (rogue) f.roe = 0;
  } else if (f.HasWarships()) {
    // The world itself is the guard's target, so nothing later sends the
    // holding fleet off again.
    f.target_x = static_cast<uint8_t>(world.x);
    f.target_y = static_cast<uint8_t>(world.y);
    f.target_z = 1;
    f.target_id = 0;
    f.mission = 5;
    f.speed = 0;
    f.max_speed = MaxSpeed(f);
    // A rogue's guard is set to 10 regardless; on autopilot only a roe of 0 is replaced, so a
    // player's 8 stays 8.
    if (rogue)
      f.roe = kRogueRoe;
    else if (f.roe == 0)
      f.roe = kAutopilotRoe;
  }
  if (f.mission == 5 && f.speed == 0) TakeOverUnescortedBase(ctx.game, f);
}

}  // namespace

OwnerLists::OwnerLists(const GameState& game) : worlds_(game) {
  // Marks where the lists end. Dead units are listed too; Live filters them when asked.
  listed_ = game.work.size();
  for (size_t i = 0; i < listed_; ++i) {
    const WorkEntry& w = game.work[i];
    if (w.kind == WorkKind::kFleet || w.kind == WorkKind::kStarbase) units_[w.owner].push_back(static_cast<int>(i));
  }
}

// Returns work indices in ascending order. Entries appended since construction are found by
// scanning from listed_: with 12 listed and 18 now present, 12 to 17 are checked. This relies on
// entries keeping their index, with losses shown only by the alive flag.
std::vector<int> OwnerLists::Live(const GameState& game, int owner, WorkKind kind) const {
  std::vector<int> out;
  auto take = [&](size_t i) {
    const WorkEntry& w = game.work[i];
    if (w.alive && w.kind == kind && w.owner == owner) out.push_back(static_cast<int>(i));
  };
  if (owner >= 0 && owner < static_cast<int>(units_.size()))
    for (int i : units_[owner]) take(static_cast<size_t>(i));
  for (size_t i = listed_; i < game.work.size(); ++i) take(i);
  return out;
}

void MergeFleetsAtWorlds(RulesContext& ctx, int empire, bool rogue) {
  GameState& game = ctx.game;
  for (const PlanetRecord& p : game.planets) {
    if (p.owner != empire) continue;
    std::vector<int> here;
    for (int i : game.places.At(p.x, p.y, true)) {
      const WorkEntry& w = game.work[i];
      if (w.kind == WorkKind::kFleet && w.owner == empire) here.push_back(i);
    }
    for (int keeper : here) {
      // Alive is tested again because an earlier keeper may have absorbed this fleet. With rogue
      // fleets of 100, 50 and 2900 ships, the first grows to 150 and the third stays apart, as
      // 3050 would pass the limit.
      if (!game.work[keeper].alive || !MayKeep(game, game.FleetOf(game.work[keeper]), rogue)) continue;
      for (int other : here) {
        if (other == keeper || !game.work[other].alive) continue;
        if (!MayBeAbsorbed(game.FleetOf(game.work[other]), rogue)) continue;
        MergeFleets(ctx, keeper, other);  // refuses past the ship limit
      }
    }
  }
}

void GiveComputerFleetOrders(RulesContext& ctx, const OwnerLists& lists, int empire, bool rogue) {
  GameState& game = ctx.game;
  // One list serves the whole loop, since ordering fleets neither adds nor removes bases. Earlier
  // fleets get first pick of the unescorted ones.
  const std::vector<int> bases = lists.LiveBases(game, empire);
  for (int i : lists.LiveFleets(game, empire)) {
    FleetRecord& f = game.FleetOf(game.work[i]);
    if (rogue || f.mission == 0) OrderFleet(ctx, lists, f, rogue, empire, bases);
  }
}

void GiveRogueBaseOrders(RulesContext& ctx, const OwnerLists& lists, int empire) {
  GameState& game = ctx.game;
  for (int i : lists.LiveBases(game, empire)) {
    StarbaseRecord& base = game.BaseOf(game.work[i]);
    // The world search takes a fleet, so a temporary one with the base's owner and position stands
    // in for it.
    FleetRecord probe;
    probe.owner = base.owner;
    probe.x = base.x;
    probe.y = base.y;
    probe.z = base.z;
    FriendlyWorld world = FindFriendlyWorld(ctx, probe, kBestWorldForProduction, lists.worlds());
    if (!world.found) continue;
    base.target_x = static_cast<uint8_t>(world.x);
    base.target_y = static_cast<uint8_t>(world.y);
    base.assignment = 1;
    base.in_transit = !(base.x == world.x && base.y == world.y && InSystem(base.z));
  }
}

void SendRoamingPatrols(RulesContext& ctx, const OwnerLists& lists, int empire) {
  GameState& game = ctx.game;
  // Drawn on the map of a square game; never fewer than two columns, so a
  // new sector can always be found.
  int span = 9 * static_cast<int>(std::sqrt(static_cast<double>(game.EmpireCount())));
  // The root is cut to a whole number first: 4 to 8 empires give 18, 9 give 27.
  if (span < 2) span = 2;
  for (int i : lists.LiveFleets(game, empire)) {
    FleetRecord& f = game.FleetOf(game.work[i]);
    if (!f.HasWarships()) {
      RemoveFleet(game, i);
      continue;
    }
    f.scouts = 0;
    f.empty_transports = 0;
    f.loaded_transports = 0;
    f.etacs = 0;
    // Computed after the other ship types are cleared, so the speed is that of the warships alone.
    f.max_speed = MaxSpeed(f);
    f.roe = kRogueRoe;
    f.mission = 3;
    f.target_id = 0;
    f.target_z = 0;
    f.speed = f.max_speed;
    int tx, ty;
    // Redraws both coordinates until the sector differs from the fleet's own, so the number of
    // random draws varies.
    do {
      tx = static_cast<int>(ctx.rng.Below(span)) + 1;
      ty = static_cast<int>(ctx.rng.Below(span)) + 1;
    } while (tx == f.x && ty == f.y);
    f.target_x = static_cast<uint8_t>(tx);
    f.target_y = static_cast<uint8_t>(ty);
  }
  // Each base is looked at as the one before it has left play.
  for (int i : lists.LiveBases(game, empire))
    if (game.work[i].alive) RemoveStarbase(game, i);
}

}  // namespace va
