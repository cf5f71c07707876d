#include "rules/fleet_missions.h"

#include <cmath>
#include <utility>

#include "gamedb/vocabulary.h"
#include "rules/fleet_missions_steps.h"
#include "rules/friendly_world.h"
#include "rules/merge.h"
#include "rules/movement.h"
#include "rules/visibility.h"

namespace va {

void UnitDirectory::Build(const GameState& game) {
  size_t size = static_cast<size_t>(game.EmpireCount() + 1) * kNumbers;
  fleets_.assign(size, -1);
  bases_.assign(size, -1);
  for (int i = 0; i < static_cast<int>(game.work.size()); ++i) {
    const WorkEntry& w = game.work[i];
    if (w.owner > game.EmpireCount() || w.number >= kNumbers) continue;
    std::vector<int>* table = w.kind == WorkKind::kFleet ? &fleets_ : w.kind == WorkKind::kStarbase ? &bases_ : nullptr;
    if (table == nullptr) continue;
    int& slot = (*table)[static_cast<size_t>(w.owner) * kNumbers + w.number];
    if (slot < 0) slot = i;
  }
  built_ = true;
}

int UnitDirectory::Lookup(const std::vector<int>& table, int owner, int number) const {
  size_t slot = static_cast<size_t>(owner) * kNumbers + number;
  return slot < table.size() && number < kNumbers ? table[slot] : -1;
}

int UnitDirectory::Fleet(const GameState& game, int owner, int number) const {
  if (!built_ || owner > game.EmpireCount() || number >= kNumbers) return game.FindFleetEntry(owner, number, false);
  return Lookup(fleets_, owner, number);
}

int UnitDirectory::Base(const GameState& game, int owner, int number) const {
  if (!built_ || owner > game.EmpireCount() || number >= kNumbers) return game.FindBaseEntry(owner, number, false);
  return Lookup(bases_, owner, number);
}

namespace missions {

bool InTargetSector(const FleetRecord& f) { return f.x == f.target_x && f.y == f.target_y; }

bool AtTarget(const FleetRecord& f) { return InTargetSector(f) && f.z == TargetDepth(f.target_z); }

void Hold(FleetRecord& f) {
  f.mission = 0;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = static_cast<uint8_t>(RoundedDepth(f.z));
  f.speed = 0;
}

uint8_t RequiredSpeed(FleetRecord& f) {
  if (f.max_speed == 0) f.max_speed = MaxSpeed(f);
  return f.max_speed;
}

void LeaveSystem(FleetRecord& f) {
  f.mission = 1;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = 0;
  if (f.speed == 0) f.speed = RequiredSpeed(f);
}

uint8_t& Mark(GameState& game, int planet, int empire) {
  if (static_cast<int>(game.knowledge.size()) < game.PlanetCount()) game.knowledge.resize(game.PlanetCount());
  return game.knowledge[planet - 1][empire];
}

void EndWithoutWorld(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "We have arrived at our destination and are awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

void MoveMission(RulesContext& ctx, int index, const FleetRecord& f) {
  if (!AtTarget(f)) return;
  SendFleetReport(ctx, f, "We have arrived at our destination and are awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.speed = 0;
  m.mission = 0;
}

void SeekHomeMission(RulesContext& ctx, int index, const FleetRecord& f) {
  GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  if (p != 0 && game.Planet(p).owner == f.owner) {
    bool arrived = InTargetSector(f) && (f.z == TargetDepth(f.target_z) || (InSystem(f.z) && game.week == 52));
    if (!arrived) return;
    SendFleetReport(ctx, f, "We have arrived at our destination and are awaiting new orders.");
    FleetRecord& m = Writable(ctx, index);
    m.speed = 0;
    m.mission = 0;
    return;
  }
  // A target sector without a world is named by its system alone.
  auto lost = [&](ReportComposer& r) {
    r.Append("Since we have lost control of ");
    if (p != 0) {
      r.Append("planet \"");
      r.Append(game.Planet(p).name);
      r.Append("\" in ");
    }
    AppendPiece(r, TargetSystemOf{f});
  };
  FriendlyWorld home = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (home.found) {
    const PlanetRecord& w = game.Planet(home.planet);
    SendFleetReport(ctx, f, lost, "), we are changing course and heading for a different friendly world. ",
                    "Our new destination is planet \"", w.name, "\" in System(", Number{w.x}, ",", Number{w.y},
                    ").");
    FleetRecord& m = Writable(ctx, index);
    m.target_x = static_cast<uint8_t>(home.x);
    m.target_y = static_cast<uint8_t>(home.y);
    return;
  }
  SendFleetReport(ctx, f, lost, "), we are holding our current position and awaiting new orders.");
  Hold(Writable(ctx, index));
}

void PatrolMission(RulesContext& ctx, int index, const FleetRecord& f) {
  if (!f.HasWarships()) {
    SendFleetReport(ctx, f, "Since we have lost all of our warships in combat, we must abort our mission of ",
                    "patrolling ", f.target_z >= 1 ? "System(" : "Sector(", Number{f.target_x}, ",",
                    Number{f.target_y}, "). ", "We are holding position and awaiting new orders.");
    FleetRecord& m = Writable(ctx, index);
    m.mission = 0;
    m.speed = 0;
    return;
  }
  if (AtTarget(f) && f.speed != 0) {
    Writable(ctx, index).speed = 0;
    SendFleetReport(ctx, f, "We have arrived at our destination and are beginning our patrolling assignment.");
  }
}

void GuardStarbaseMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f) {
  GameState& game = ctx.game;
  int b = dir.Base(game, f.owner, f.target_id);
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
  bool arrived = me.x == be.x && me.y == be.y && me.in_system == be.in_system && f.speed != 0;
  if (!arrived) return;
  Writable(ctx, index).speed = 0;
  int keeper = -1;
  const GameState& reader = game;
  for (const PlaceEntry& e : game.places.Entries(me.x, me.y, me.in_system)) {
    int i = e.index;
    const WorkEntry& w = game.work[i];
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
    game.BaseOf(be).escort_fleet_id = f.fleet_id;
    return;
  }
  const FleetRecord& k = reader.FleetOf(game.work[keeper]);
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
  Writable(ctx, index).mission = 0;
}

void GuardWorldMission(RulesContext& ctx, int index, const FleetRecord& f) {
  GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  if (!f.HasWarships()) {
    auto world = [&](ReportComposer& r) {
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
    return;
  }
  if (!AtTarget(f) || f.speed == 0) return;
  if (p == 0) {
    EndWithoutWorld(ctx, index, f);
    return;
  }
  Writable(ctx, index).speed = 0;
  SendFleetReport(ctx, f, "We have arrived at planet \"", game.Planet(p).name, "\" in Sector(", Number{f.target_x},
                  ",", Number{f.target_y}, ") and are beginning our guarding/blockading assignment.");
}

void JoinMission(RulesContext& ctx, const UnitDirectory& dir, int index, const FleetRecord& f) {
  GameState& game = ctx.game;
  int t = dir.Fleet(game, f.owner, f.target_id);
  if (t == index) {
    // A fleet cannot join itself.
    FleetRecord& m = Writable(ctx, index);
    Hold(m);
    m.target_id = 0;
    return;
  }
  if (t < 0 || !game.work[t].alive) {
    SendFleetReport(ctx, f, "In light of the destruction of the ", OrdinalOf{f.target_id}, " Fleet",
                    ", we are holding our current position in ", PlaceOpenOf{f.x, f.y, f.z},
                    ") and are awaiting new orders.");
    FleetRecord& m = Writable(ctx, index);
    m.speed = 0;
    m.mission = 0;
    return;
  }
  // The joined fleet's place comes from its work entry, which follows its
  // record's sector and rounded depth; the record itself, far away in
  // memory, is read only once the joiner has caught up. It is only read,
  // unless both give up on each other.
  const WorkEntry& te = game.work[t];
  const uint8_t tz = te.in_system ? 1 : 0;
  if (f.target_x != te.x || f.target_y != te.y || f.target_z != tz) {
    FleetRecord& m = Writable(ctx, index);
    m.target_x = te.x;
    m.target_y = te.y;
    m.target_z = tz;
  }
  if (!(InTargetSector(f) && f.z == f.target_z)) return;
  const FleetRecord& other = std::as_const(game).FleetOf(te);
  bool mutual = other.mission == 13 && other.target_id == f.fleet_id;
  if (FitsInOneFleet(f, other)) {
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
  if (mutual) {
    FleetRecord& o = game.FleetOf(game.work[t]);
    o.mission = 0;
    o.speed = 0;
  }
}

}  // namespace missions

void FleetMissionStep(RulesContext& ctx, const UnitDirectory& dir, int index) {
  using namespace missions;
  GameState& game = ctx.game;
  const WorkEntry& w = game.work[index];
  if (!w.alive || w.kind != WorkKind::kFleet) return;
  // Read first: most weeks most fleets have nothing to change.
  const FleetRecord& f = std::as_const(game).FleetOf(w);
  if (f.roe != 0 && !f.HasWarships()) Writable(ctx, index).roe = 0;
  switch (f.mission) {
    case 0:
      if (f.speed != 0) Writable(ctx, index).speed = 0;
      break;
    case 1: MoveMission(ctx, index, f); break;
    case 2: SeekHomeMission(ctx, index, f); break;
    case 3: PatrolMission(ctx, index, f); break;
    case 4: GuardStarbaseMission(ctx, dir, index, f); break;
    case 5: GuardWorldMission(ctx, index, f); break;
    case 6:
    case 7:
    case 8: AssaultGate(ctx, index, f); break;
    case 9: ViewMission(ctx, index, f); break;
    case 10: ScoutSectorMission(ctx, index, f); break;
    case 11: ScoutSystemMission(ctx, index, f); break;
    case 12: ColonizeMission(ctx, index, f); break;
    case 13: JoinMission(ctx, dir, index, f); break;
    default: break;
  }
}

}  // namespace va
