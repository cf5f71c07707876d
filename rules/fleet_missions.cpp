/*
 * Carries out the standing orders of one fleet at a time. FleetMissionStep looks the fleet's
 * mission number up in a table of functions, and the chosen one tests whether the fleet has
 * arrived, lost its target or lost the means to go on. Those tests only read the record; it is
 * taken for change through Writable once something must be altered, mostly in the helpers that
 * also write the report. UnitDirectory turns an owner and a unit number into a work-list index for
 * the missions that aim at a fleet or a starbase, so it must be rebuilt when the work list is
 * reordered.
 */
#include "rules/fleet_missions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "gamedb/vocabulary.h"
#include "rules/fleet_missions_steps.h"
#include "rules/friendly_world.h"
#include "rules/merge.h"
#include "rules/movement.h"
#include "rules/visibility.h"

namespace va {

// Both tables are flat, with a row of kNumbers places for each owner from 0 to EmpireCount() and
// -1 where no unit was found. Dead entries are filed like live ones, so whoever looks a unit up
// must still test alive.
void UnitDirectory::Build(const GameState& game) {
  size_t size = static_cast<size_t>(game.EmpireCount() + 1) * kNumbers;
  fleets_.assign(size, -1);
  bases_.assign(size, -1);
  for (int i = 0; i < static_cast<int>(game.work.size()); ++i) {
    const WorkEntry& w = game.work[i];
    // An owner or number beyond the tables would land in another row or past the end.
    if (w.owner > game.EmpireCount() || w.number >= kNumbers) continue;
    std::vector<int>* table = w.kind == WorkKind::kFleet ? &fleets_ : w.kind == WorkKind::kStarbase ? &bases_ : nullptr;
    if (table == nullptr) continue;
    int& slot = (*table)[static_cast<size_t>(w.owner) * kNumbers + w.number];
    // When two entries share an owner and a number, the one earlier in the work list keeps the
    // place.
    if (slot < 0) slot = i;
  }
  built_ = true;
  joiners_.clear();
  // The joiners are listed by the first FindJoinedFleet after this, so a build without such a call
  // does not pay for the walk.
  joiners_listed_ = false;
  next_joiner_ = 0;
}

void UnitDirectory::ListJoiners(const GameState& game) const {
  // Set apart from the list itself, so that a game without joiners is not walked again at each
  // call.
  joiners_listed_ = true;
  ForEachFleetOnMission(game, 13, [&](const FleetRecord& f, int i) {
    // These have no place in the table. They stay unlisted, and FindJoinedFleet looks their target
    // up directly.
    if (f.owner > game.EmpireCount() || f.target_id >= kNumbers) return;
    joiners_.push_back({i, Lookup(fleets_, f.owner, f.target_id), JoinKey(f.owner, f.target_id)});
  });
  // FindJoinedFleet walks and halves this list by index, so it must be in work-list order.
  std::sort(joiners_.begin(), joiners_.end(), [](const Joiner& a, const Joiner& b) { return a.index < b.index; });
}

// The first call, a call out of order, or one past joiners that no longer
// join.
int UnitDirectory::FindJoinedFleet(const GameState& game, int index, int owner, int target_id) const {
  if (!built_) return Fleet(game, owner, target_id);
  if (!joiners_listed_) ListJoiners(game);
  const size_t n = joiners_.size();
  size_t c = next_joiner_;
  // The kept position is good only if the joiners before it all have a smaller index. With joiners
  // at 4, 9 and 15 and the position at 2, a call for 9 finds 9 just before it, so the search goes
  // back to position 1.
  if (c > n || (c > 0 && joiners_[c - 1].index >= index))
    c = static_cast<size_t>(std::partition_point(joiners_.begin(), joiners_.end(),
                                                 [index](const Joiner& j) { return j.index < index; }) -
                            joiners_.begin());
  while (c < n && joiners_[c].index < index) ++c;
  next_joiner_ = c;
  // Here c is the first joiner not below index, or n when there is none. A fleet that took up
  // joining after the list was made is not in it and gets the direct look-up.
  return Listed(c, index, owner, target_id) ? TakeJoiner(game, c) : Fleet(game, owner, target_id);
}

namespace missions {

// The target becomes the fleet's own place, so no old destination is left behind. The target depth
// is a whole number, hence the rounding.
void Hold(FleetRecord& f) {
  f.mission = 0;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = static_cast<uint8_t>(RoundedDepth(f.z));
  f.speed = 0;
}

uint8_t RequiredSpeed(FleetRecord& f) {
  // A max_speed of 0 stands for not yet worked out; the result is kept in the record for the next
  // call.
  if (f.max_speed == 0) f.max_speed = MaxSpeed(f);
  return f.max_speed;
}

// Turns the orders into a plain move to depth 0 of the same sector, which MoveMission ends on
// arrival. A fleet already under way keeps its speed.
void LeaveSystem(FleetRecord& f) {
  f.mission = 1;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = 0;
  if (f.speed == 0) f.speed = RequiredSpeed(f);
}

void ArriveAndAwaitOrders(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "We have arrived at our destination and are awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

namespace {

// What a mission does on the rare weeks it has something to do lives apart
// from the tests that find whether it has: the tests run for every fleet
// every week and stay short.

[[gnu::cold, gnu::noinline]] void Stop(RulesContext& ctx, int index) { Writable(ctx, index).speed = 0; }

// Home world `p` (0: no world in the target sector) is no longer the owner's.
[[gnu::cold, gnu::noinline]] void SeekAnotherHome(RulesContext& ctx, int index, const FleetRecord& f, int p) {
  GameState& game = ctx.game;
  // A target sector without a world is named by its system alone.
  auto lost = [&](ReportComposer& r) {
    r.Append("Since we have lost control of ");
    if (p != 0) {
      r.Append("planet \"");
      r.Append(game.Planet(p).name);
      r.Append("\" in ");
    }
    // This piece leaves its bracket open, which is why both reports below go on with a closing
    // one.
    AppendPiece(r, TargetSystemOf{f});
  };
  // Both outcomes report before they change the record, because the text names the old target and
  // the new orders overwrite it.
  FriendlyWorld home = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (home.found) {
    const PlanetRecord& w = game.Planet(home.planet);
    SendFleetReport(ctx, f, lost, "), we are changing course and heading for a different friendly world. ",
                    "Our new destination is planet \"", w.name, "\" in System(", Number{w.x}, ",", Number{w.y},
                    ").");
    // Only the target sector changes. The mission stays as it is, so SeekHomeMission tests the new
    // world's owner in its turn.
    FleetRecord& m = Writable(ctx, index);
    m.target_x = static_cast<uint8_t>(home.x);
    m.target_y = static_cast<uint8_t>(home.y);
    return;
  }
  SendFleetReport(ctx, f, lost, "), we are holding our current position and awaiting new orders.");
  Hold(Writable(ctx, index));
}

[[gnu::cold, gnu::noinline]] void AbortPatrol(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "Since we have lost all of our warships in combat, we must abort our mission of ",
                  "patrolling ", f.target_z >= 1 ? "System(" : "Sector(", Number{f.target_x}, ",", Number{f.target_y},
                  "). ", "We are holding position and awaiting new orders.");
  // Unlike Hold, this leaves the target fields as they were.
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

[[gnu::cold, gnu::noinline]] void BeginPatrol(RulesContext& ctx, int index, const FleetRecord& f) {
  // Speed 0 is what marks the patrol as begun: PatrolMission calls this only for a moving fleet,
  // so the arrival is reported once. The mission itself stays.
  Writable(ctx, index).speed = 0;
  SendFleetReport(ctx, f, "We have arrived at our destination and are beginning our patrolling assignment.");
}

[[gnu::cold, gnu::noinline]] void AbortGuardingWorld(RulesContext& ctx, int index, const FleetRecord& f) {
  GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  auto world = [&](ReportComposer& r) {
    // The world is named only while it belongs to the fleet's owner; a foreign world, or none at
    // all, is given by its sector alone.
    if (p != 0 && game.Planet(p).owner == f.owner) {
      r.Append("world \"");
      r.Append(game.Planet(p).name);
      r.Append("\" in Sector(");
    } else {
      r.Append("the world in Sector(");
    }
  };
  SendFleetReport(ctx, f, "Since we have lost all of our warships in combat, we must abort our mission of ",
                  "guarding/blockading ", world, Number{f.target_x}, ",", Number{f.target_y}, "). ",
                  "We are holding position and awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

[[gnu::cold, gnu::noinline]] void BeginGuardingWorld(RulesContext& ctx, int index, const FleetRecord& f, int p) {
  // As with a patrol, stopping keeps GuardWorldMission from reporting the arrival again. The
  // caller has made sure that p is not 0.
  Writable(ctx, index).speed = 0;
  SendFleetReport(ctx, f, "We have arrived at planet \"", ctx.game.Planet(p).name, "\" in Sector(",
                  Number{f.target_x}, ",", Number{f.target_y}, ") and are beginning our guarding/blockading assignment.");
}

[[gnu::cold, gnu::noinline]] void AbortJoiningItself(RulesContext& ctx, int index) {
  FleetRecord& m = Writable(ctx, index);
  // Hold also resets the target place; the number is cleared separately because Hold does not
  // touch it. No report is sent.
  Hold(m);
  m.target_id = 0;
}

[[gnu::cold, gnu::noinline]] void AbortJoiningLostFleet(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "In light of the destruction of the ", OrdinalOf{f.target_id}, " Fleet",
                  ", we are holding our current position in ", PlaceOpenOf{f.x, f.y, f.z},
                  ") and are awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.speed = 0;
  m.mission = 0;
}

[[gnu::cold, gnu::noinline]] void FollowJoinedFleet(RulesContext& ctx, int index, const WorkEntry& te, uint8_t tz) {
  // Copies the place where the joined fleet is now, since it may have moved after the last step.
  FleetRecord& m = Writable(ctx, index);
  m.target_x = te.x;
  m.target_y = te.y;
  m.target_z = tz;
}

// The joiner has caught up with the fleet of work entry `t`.
[[gnu::cold, gnu::noinline]] void ReachJoinedFleet(RulesContext& ctx, int index, const FleetRecord& f, int t) {
  GameState& game = ctx.game;
  const FleetRecord& other = std::as_const(game).FleetOf(game.work[t]);
  // True when the two fleets are under orders to join each other. It decides below whether both
  // must give up.
  bool mutual = other.mission == 13 && other.target_id == f.fleet_id;
  if (FitsInOneFleet(f, other)) {
    // Reported while the joiner still exists: the merge keeps entry t and puts this fleet into it,
    // so f must not be used afterwards.
    SendFleetReport(ctx, f, "We have joined the ", OrdinalOf{other.fleet_id}, " Fleet and are now merging with them.");
    // The merge also stops the other fleet when it was joining this one.
    MergeFleets(ctx, t, index);
    return;
  }
  SendFleetReport(ctx, f, "We have reached the ", OrdinalOf{other.fleet_id}, " Fleet but cannot merge with them. ",
                  "If we merged, we would have more than 3000 starships in the resulting fleet. ",
                  "We are thus aborting our mission and are awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
  // Were only this fleet to give up, the other would still be under orders to join it and would
  // run into the same limit.
  if (mutual) {
    FleetRecord& o = game.FleetOf(game.work[t]);
    o.mission = 0;
    o.speed = 0;
  }
}

}  // namespace

void MoveMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  if (AtTarget(f)) ArriveAndAwaitOrders(ctx, index, f);
}

void HoldMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  if (f.speed != 0) Stop(ctx, index);
}

void SeekHomeMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  const GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  // Planet numbers start at 1 and 0 means no world, so the test for 0 must come before the
  // subtraction. Ownership is tested before arrival: a fleet standing at a world just lost is sent
  // on.
  if (p != 0 && game.planets[p - 1].owner == f.owner) {
    // In week 52 it is enough to be anywhere inside the system; in other weeks the depth must
    // match exactly.
    bool arrived = InTargetSector(f) && (f.z == TargetDepth(f.target_z) || (InSystem(f.z) && game.week == 52));
    if (arrived) ArriveAndAwaitOrders(ctx, index, f);
    return;
  }
  SeekAnotherHome(ctx, index, f, p);
}

void PatrolMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  // Tested before arrival, so that a fleet without warships never begins a patrol.
  if (!f.HasWarships())
    AbortPatrol(ctx, index, f);
  else if (AtTarget(f) && f.speed != 0)
    BeginPatrol(ctx, index, f);
}

void GuardStarbaseMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f) {
  GameState& game = ctx.game;
  int b = dir.Base(game, f.owner, f.target_id);
  // Two kinds of missing base are told apart. One the directory does not know goes to the log
  // only; one that is known but dead is reported to the owner as destroyed.
  if (b < 0) {
    ctx.log.Log("Fleet assigned to an unknown starbase.");
    FleetRecord& m = Writable(ctx, index);
    m.speed = 0;
    m.mission = 0;
    return;
  }
  const WorkEntry& be = game.work[b];
  if (!be.alive) {
    SendFleetReport(ctx, f, "In light of the destruction of Starbase ", Number{f.target_id},
                    ", we are holding our current position in ", PlaceOpenOf{f.x, f.y, f.z},
                    ") and are awaiting new orders.");
    FleetRecord& m = Writable(ctx, index);
    m.speed = 0;
    m.mission = 0;
    return;
  }
  const WorkEntry& me = game.work[index];
  // Measured against the base's present place and not the fleet's target, as a base can move. The
  // speed test leaves out guards that have already settled here.
  bool arrived = me.x == be.x && me.y == be.y && me.in_system == be.in_system && f.speed != 0;
  if (!arrived) return;
  // From here on this fleet counts as a settled guard. Of two guards arriving together, the first
  // to be stepped finds the other still moving and takes up the post; the second then finds the
  // first as its keeper.
  Writable(ctx, index).speed = 0;
  int keeper = -1;
  const GameState& reader = game;
  for (const PlaceEntry& e : game.places.Entries(me.x, me.y, me.in_system)) {
    int i = e.index;
    const WorkEntry& w = game.work[i];
    // The fleet itself must be left out, since it has just been stopped and would pass as its own
    // keeper. The place also lists other kinds of units and other empires' units.
    if (i == index || w.kind != WorkKind::kFleet || w.owner != me.owner) continue;
    const FleetRecord& g = reader.FleetOf(w);
    if (g.mission == 4 && g.target_id == f.target_id && g.speed == 0) {
      keeper = i;
      break;
    }
  }
  if (keeper < 0) {
    SendFleetReport(ctx, f, "We have arrived at Starbase ", Number{f.target_id},
                    " and are beginning our guard/escort mission.");
    // EscortIndex::Escort accepts the fleet named here even when it is not beside the base, as
    // long as it holds still. The mission stays 4.
    game.BaseOf(be).escort_fleet_id = f.fleet_id;
    return;
  }
  const FleetRecord& k = reader.FleetOf(game.work[keeper]);
  // The fleet already on guard is the one that lives on, so the base's guard keeps its number.
  if (FitsInOneFleet(k, f)) {
    SendFleetReport(ctx, f, "We have arrived at Starbase ", Number{f.target_id}, " and are merging with the ",
                    OrdinalOf{k.fleet_id}, " Fleet.");
    MergeFleets(ctx, keeper, index);
    return;
  }
  SendFleetReport(ctx, f, "We have arrived at Starbase ", Number{f.target_id}, " and have found the ",
                  OrdinalOf{k.fleet_id}, " Fleet already guarding it. ",
                  "However, since a fleet cannot have more than 3000 ships, we cannot ",
                  "merge with them. We are therefore aborting our mission and are awaiting new orders.");
  // The speed was already set to 0 on arrival, so only the mission is left to clear.
  Writable(ctx, index).mission = 0;
}

void GuardWorldMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  if (!f.HasWarships()) {
    AbortGuardingWorld(ctx, index, f);
    return;
  }
  if (!AtTarget(f) || f.speed == 0) return;
  int p = ctx.game.PlanetAt(f.target_x, f.target_y);
  // With no world in the target sector there is nothing to guard, and the orders end like a plain
  // move.
  if (p == 0)
    ArriveAndAwaitOrders(ctx, index, f);
  else
    BeginGuardingWorld(ctx, index, f, p);
}

void JoinMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f) {
  const GameState& game = ctx.game;
  int t = dir.JoinedFleet(game, index, f.owner, f.target_id);
  // Must come before the chase, or the fleet would reach itself and be merged with itself.
  if (t == index) {
    // A fleet cannot join itself.
    AbortJoiningItself(ctx, index);
    return;
  }
  // A negative t means no such fleet was found, and it must be tested before it is used as an
  // index.
  if (t < 0 || !game.work[t].alive) {
    AbortJoiningLostFleet(ctx, index, f);
    return;
  }
  // The joined fleet's place comes from its work entry, which follows its
  // record's sector and rounded depth; the record itself, far away in
  // memory, is read only once the joiner has caught up. It is only read,
  // unless both give up on each other.
  const WorkEntry& te = game.work[t];
  const uint8_t tz = te.in_system ? 1 : 0;
  // The target is renewed before the arrival test, which reads it through f. A joiner at (3,3)
  // still aiming at (3,2) can therefore merge in this very step if the other fleet has come to
  // (3,3).
  if (f.target_x != te.x || f.target_y != te.y || f.target_z != tz) FollowJoinedFleet(ctx, index, te, tz);
  // The depth must be exactly 0 or 1: a joiner at depth 0.4 in the right sector is still on its
  // way.
  if (InTargetSector(f) && f.z == f.target_z) ReachJoinedFleet(ctx, index, f, t);
}

}  // namespace missions

namespace {

void NoMission(RulesContext&, const UnitDirectory&, int, const FleetRecord&) {}

// By mission number, every number a record can hold: the step picks its
// mission's without a test of the number.
constexpr std::array<missions::MissionStep, 256> kMissionSteps = [] {
  using namespace missions;
  std::array<MissionStep, 256> steps{};
  // Filling first leaves no null entry, so a record with mission 14 or above does nothing instead
  // of calling through a null pointer.
  steps.fill(&NoMission);
  steps[0] = &HoldMission;
  steps[1] = &MoveMission;
  steps[2] = &SeekHomeMission;
  steps[3] = &PatrolMission;
  steps[4] = &GuardStarbaseMission;
  steps[5] = &GuardWorldMission;
  steps[6] = steps[7] = steps[8] = &AssaultGate;  // bombard, invade, blitz
  steps[9] = &ViewMission;
  steps[10] = &ScoutSectorMission;
  steps[11] = &ScoutSystemMission;
  steps[12] = &ColonizeMission;
  steps[13] = &JoinMission;
  return steps;
}();

// A fleet without warships has no rules of engagement. Its mission runs from
// here, so that the step itself only ever hands on (and needs no frame).
[[gnu::cold, gnu::noinline]] void DropRulesOfEngagementAndRunMission(RulesContext& ctx, const UnitDirectory& dir,
                                                                    int index, const FleetRecord& f) {
  // Cleared before the mission runs, so that the mission already sees a fleet without rules of
  // engagement.
  missions::Writable(ctx, index).roe = 0;
  kMissionSteps[f.mission](ctx, dir, index, f);
}

}  // namespace

// Takes one work-list index, which must be in range; dead entries and units other than fleets are
// passed over. The mission may merge the fleet into another, so the caller must not count on it
// being alive afterwards.
void FleetMissionStep(RulesContext& ctx, const UnitDirectory& dir, int index) {
  const GameState& game = ctx.game;
  const WorkEntry& w = game.work[index];
  if (!w.alive || w.kind != WorkKind::kFleet) return;
  // Read first: most weeks most fleets have nothing to change.
  const FleetRecord& f = game.FleetOf(w);
  // Both terms are worked out and then tested in one jump: whether a fleet
  // has warships or rules of engagement follows no pattern from one entry to
  // the next. The empty asm makes the first a value, or the compiler jumps
  // on each term in turn.
  unsigned no_warships = !f.HasWarships();
  asm("" : "+r"(no_warships));
  // With roe 6 and no warships both terms are 1 and the detour is taken. It leaves roe at 0, so
  // the fleet goes the short way from then on unless it is given new rules.
  if (((f.roe != 0) & no_warships) != 0)
    DropRulesOfEngagementAndRunMission(ctx, dir, index, f);
  else
    kMissionSteps[f.mission](ctx, dir, index, f);
}

}  // namespace va
