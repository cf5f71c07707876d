#include "rules/fleet_missions.h"

#include "gamedb/vocabulary.h"
#include "rules/fleet_missions_steps.h"
#include "rules/friendly_world.h"
#include "rules/merge.h"
#include "rules/movement.h"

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

std::string TargetSystem(const FleetRecord& f) {
  return "System(" + std::to_string(f.target_x) + "," + std::to_string(f.target_y);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

uint8_t& Mark(GameState& game, int planet, int empire) {
  if (static_cast<int>(game.knowledge.size()) < game.PlanetCount()) game.knowledge.resize(game.PlanetCount());
  return game.knowledge[planet - 1][empire];
}

void SendFleetReport(RulesContext& ctx, const FleetRecord& f, const std::string& text) {
  ctx.StartReport(f.owner);
  ctx.report.FleetHeading(f);
  ctx.report.Append(text);
  ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}

void EndWithoutWorld(RulesContext& ctx, FleetRecord& f) {
  SendFleetReport(ctx, f, "We have arrived at our destination and are awaiting new orders.");
  f.mission = 0;
  f.speed = 0;
}

void MoveMission(RulesContext& ctx, FleetRecord& f) {
  if (!AtTarget(f)) return;
  SendFleetReport(ctx, f, "We have arrived at our destination and are awaiting new orders.");
  f.speed = 0;
  f.mission = 0;
}

void SeekHomeMission(RulesContext& ctx, FleetRecord& f) {
  GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  if (p != 0 && game.Planet(p).owner == f.owner) {
    bool arrived = InTargetSector(f) && (f.z == TargetDepth(f.target_z) || (InSystem(f.z) && game.week == 52));
    if (!arrived) return;
    SendFleetReport(ctx, f, "We have arrived at our destination and are awaiting new orders.");
    f.speed = 0;
    f.mission = 0;
    return;
  }
  // A target sector without a world is named by its system alone.
  std::string text = "Since we have lost control of ";
  if (p != 0) text += "planet " + Quoted(game.Planet(p).name) + " in ";
  text += TargetSystem(f);
  FriendlyWorld home = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (home.found) {
    const PlanetRecord& w = game.Planet(home.planet);
    text += "), we are changing course and heading for a different friendly world. ";
    text += "Our new destination is planet " + Quoted(w.name) + " in System(" + std::to_string(w.x) + "," +
            std::to_string(w.y) + ").";
    SendFleetReport(ctx, f, text);
    f.target_x = static_cast<uint8_t>(home.x);
    f.target_y = static_cast<uint8_t>(home.y);
    return;
  }
  text += "), we are holding our current position and awaiting new orders.";
  SendFleetReport(ctx, f, text);
  Hold(f);
}

void PatrolMission(RulesContext& ctx, FleetRecord& f) {
  if (!f.HasWarships()) {
    SendFleetReport(ctx, f,
                    std::string("Since we have lost all of our warships in combat, we must abort our mission of ") +
                        "patrolling " + (f.target_z >= 1 ? "System(" : "Sector(") + std::to_string(f.target_x) +
                        "," + std::to_string(f.target_y) + "). " + "We are holding position and awaiting new orders.");
    f.mission = 0;
    f.speed = 0;
    return;
  }
  if (AtTarget(f) && f.speed != 0) {
    f.speed = 0;
    SendFleetReport(ctx, f, "We have arrived at our destination and are beginning our patrolling assignment.");
  }
}

void GuardStarbaseMission(RulesContext& ctx, const UnitDirectory& dir, int index) {
  GameState& game = ctx.game;
  FleetRecord& f = game.FleetOf(game.work[index]);
  int b = dir.Base(game, f.owner, f.target_id);
  if (b < 0) {
    ctx.log.Log("Fleet assigned to an unknown starbase.");
    f.speed = 0;
    f.mission = 0;
    return;
  }
  const WorkEntry& be = game.work[b];
  if (!be.alive) {
    SendFleetReport(ctx, f,
                    "In light of the destruction of Starbase " + std::to_string(f.target_id) +
                        ", we are holding our current position in " + PlaceOpen(f.x, f.y, f.z) +
                        ") and are awaiting new orders.");
    f.speed = 0;
    f.mission = 0;
    return;
  }
  const WorkEntry& me = game.work[index];
  bool arrived = me.x == be.x && me.y == be.y && me.in_system == be.in_system && f.speed != 0;
  if (!arrived) return;
  f.speed = 0;
  int keeper = -1;
  for (int i : game.places.At(me.x, me.y, me.in_system)) {
    const WorkEntry& w = game.work[i];
    if (i == index || w.kind != WorkKind::kFleet || w.owner != me.owner) continue;
    const FleetRecord& g = game.FleetOf(w);
    if (g.mission == 4 && g.target_id == f.target_id && g.speed == 0) {
      keeper = i;
      break;
    }
  }
  std::string text = "We have arrived at Starbase " + std::to_string(f.target_id);
  if (keeper < 0) {
    text += " and are beginning our guard/escort mission.";
    SendFleetReport(ctx, f, text);
    game.BaseOf(be).escort_fleet_id = f.fleet_id;
    return;
  }
  const FleetRecord& k = game.FleetOf(game.work[keeper]);
  if (FitsInOneFleet(k, f)) {
    text += " and are merging with the " + Ordinal(k.fleet_id) + " Fleet.";
    SendFleetReport(ctx, f, text);
    MergeFleets(ctx, keeper, index);
    return;
  }
  text += " and have found the " + Ordinal(k.fleet_id) + " Fleet already guarding it. " +
          "However, since a fleet cannot have more than " + "3000" + " ships, we cannot " +
          "merge with them. We are therefore aborting our mission and are awaiting new orders.";
  SendFleetReport(ctx, f, text);
  f.mission = 0;
}

void GuardWorldMission(RulesContext& ctx, FleetRecord& f) {
  GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  // Only a report needs the sector's text.
  auto sector = [&f] { return std::to_string(f.target_x) + "," + std::to_string(f.target_y); };
  if (!f.HasWarships()) {
    std::string text = "Since we have lost all of our warships in combat, we must abort our mission of ";
    text += "guarding/blockading ";
    if (p != 0 && game.Planet(p).owner == f.owner)
      text += "world " + Quoted(game.Planet(p).name) + " in Sector(";
    else
      text += "the world in Sector(";
    text += sector() + "). " + "We are holding position and awaiting new orders.";
    SendFleetReport(ctx, f, text);
    f.mission = 0;
    f.speed = 0;
    return;
  }
  if (!AtTarget(f) || f.speed == 0) return;
  if (p == 0) {
    EndWithoutWorld(ctx, f);
    return;
  }
  f.speed = 0;
  SendFleetReport(ctx, f,
                  "We have arrived at planet " + Quoted(game.Planet(p).name) + " in Sector(" + sector() +
                      ") and are beginning our guarding/blockading assignment.");
}

void JoinMission(RulesContext& ctx, const UnitDirectory& dir, int index) {
  GameState& game = ctx.game;
  FleetRecord& f = game.FleetOf(game.work[index]);
  int t = dir.Fleet(game, f.owner, f.target_id);
  if (t == index) {
    // A fleet cannot join itself.
    Hold(f);
    f.target_id = 0;
    return;
  }
  if (t < 0 || !game.work[t].alive) {
    SendFleetReport(ctx, f,
                    "In light of the destruction of the " + Ordinal(f.target_id) + " Fleet" +
                        ", we are holding our current position in " + PlaceOpen(f.x, f.y, f.z) +
                        ") and are awaiting new orders.");
    f.speed = 0;
    f.mission = 0;
    return;
  }
  FleetRecord& other = game.FleetOf(game.work[t]);
  f.target_x = other.x;
  f.target_y = other.y;
  f.target_z = static_cast<uint8_t>(RoundedDepth(other.z));
  if (!(InTargetSector(f) && f.z == f.target_z)) return;
  bool mutual = other.mission == 13 && other.target_id == f.fleet_id;
  if (FitsInOneFleet(f, other)) {
    SendFleetReport(ctx, f, "We have joined the " + Ordinal(other.fleet_id) + " Fleet and are now merging with them.");
    // The merge also stops the other fleet when it was joining this one.
    MergeFleets(ctx, t, index);
    return;
  }
  SendFleetReport(ctx, f,
                  "We have reached the " + Ordinal(other.fleet_id) + " Fleet but cannot merge with them. " +
                      "If we merged, we would have more than " + "3000" + " starships in the resulting fleet. " +
                      "We are thus aborting our mission and are awaiting new orders.");
  f.mission = 0;
  f.speed = 0;
  if (mutual) {
    other.mission = 0;
    other.speed = 0;
  }
}

}  // namespace missions

void FleetMissionStep(RulesContext& ctx, const UnitDirectory& dir, int index) {
  using namespace missions;
  GameState& game = ctx.game;
  const WorkEntry& w = game.work[index];
  if (!w.alive || w.kind != WorkKind::kFleet) return;
  FleetRecord& f = game.FleetOf(w);
  if (!f.HasWarships()) f.roe = 0;
  switch (f.mission) {
    case 0: f.speed = 0; break;
    case 1: MoveMission(ctx, f); break;
    case 2: SeekHomeMission(ctx, f); break;
    case 3: PatrolMission(ctx, f); break;
    case 4: GuardStarbaseMission(ctx, dir, index); break;
    case 5: GuardWorldMission(ctx, f); break;
    case 6:
    case 7:
    case 8: AssaultGate(ctx, index); break;
    case 9: ViewMission(ctx, f); break;
    case 10: ScoutSectorMission(ctx, f); break;
    case 11: ScoutSystemMission(ctx, f); break;
    case 12: ColonizeMission(ctx, f); break;
    case 13: JoinMission(ctx, dir, index); break;
    default: break;
  }
}

}  // namespace va
