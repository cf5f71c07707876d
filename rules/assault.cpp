// Planetary assault: the starbases at the world are fought first; then, by
// the mission, the duel with the ground batteries, the bombardment, the
// landing and the ground combat; then the capture, the reports, the fleet's
// new state, the defeated empire's turn to the rogues and the knowledge
// marks that tell other empires the world was attacked.
#include "rules/assault.h"

#include <vector>

#include "rules/assault_steps.h"
#include "rules/encounter.h"
#include "rules/sightings.h"
#include "rules/unit_removal.h"

namespace va {

namespace {

constexpr int kBombardVolleys = 20;
// Blitz has no count of its own and uses the invasion's.
constexpr int kLandingBombardVolleys = 12;
constexpr double kRogueProductionShare = 0.75;

bool AttackMission(int m) { return m == kBombard || m == kInvade || m == kBlitz; }

// Fights the defender's starbases orbiting the world. The assault goes on
// only when the fleet chose to fight every one and still stands ready.
bool PassStarbases(RulesContext& ctx, int entry, int defender) {
  GameState& g = ctx.game;
  const FleetRecord& start = g.FleetOf(g.work[entry]);
  std::vector<int> bases;
  for (int j : g.places.At(start.x, start.y, true)) {
    const WorkEntry& w = g.work[j];
    if (w.alive && w.kind == WorkKind::kStarbase && w.owner == defender) bases.push_back(j);
  }
  for (int b : bases) {
    if (!g.work[b].alive) continue;
    FleetRecord& f = g.FleetOf(g.work[entry]);
    ctx.StartReport(f.owner);
    ctx.report.FleetHeading(f);
    ctx.report.Append("There is an alien starbase orbiting the target world. ");
    EncounterDecision d = DecideAboutStarbase(ctx, entry, b, kDecisionReported);
    ctx.report.EndOfTransmission();
    ctx.Deliver(f.owner);
    if (!d.fight) return false;
    FightBattle(ctx, entry, b, d.surprise);
    if (!g.work[entry].alive || !AttackMission(g.FleetOf(g.work[entry]).mission)) return false;
  }
  return true;
}

// The surviving units become the fleet; it holds where it stands, or
// leaves play when nothing is left.
void ApplyFleetResult(AssaultRun& run) {
  GameState& g = run.ctx.game;
  FleetRecord& f = g.FleetOf(g.work[run.entry]);
  UnitCounts counts{};
  for (const BattleUnit& u : run.fleet.units) ++counts[u.type];
  SetFleetShips(f, counts);
  f.mission = 0;
  f.speed = 0;
  f.target_x = f.x;
  f.target_y = f.y;
  f.target_z = static_cast<uint8_t>(RoundedDepth(f.z));
  if (ShipTotal(counts) == 0) {
    RemoveFleet(g, run.entry);
    return;
  }
  f.max_speed = MaxSpeed(f);
  if (FleetStrength(f) == 0) f.roe = 0;
}

// An empire in civil disorder that has lost its last world, or whose worlds
// are badly run down, is taken over by the computer.
void TurnDefeatedEmpireRogue(RulesContext& ctx, int defender, int attacker) {
  GameState& g = ctx.game;
  EmpireRecord& e = g.Empire(defender);
  if (e.ownership != kUnowned) return;
  double production = 0, potential = 0;
  int worlds = 0;
  for (const PlanetRecord& p : g.planets) {
    if (p.owner != defender) continue;
    ++worlds;
    production += p.production;
    potential += p.potential;
  }
  if (worlds > 0 && production >= kRogueProductionShare * potential) return;
  e.ownership = kRogue;
  e.empire_name = "Rogues";
  e.player_name = std::string(EmpireRecord::kNameWidth, ' ');
  e.enemy.fill(false);
  e.enemy[attacker] = true;
}

void MarkWorldAttacked(GameState& g, int planet, int kind) {
  if (static_cast<int>(g.knowledge.size()) < g.PlanetCount()) g.knowledge.resize(g.PlanetCount());
  uint8_t mark = kind == kBombard ? kKnowBombarded : kind == kInvade ? kKnowInvaded : kKnowBlitzed;
  for (uint8_t& m : g.knowledge[planet - 1])
    if (m != kKnowNothing && m != kKnowViewed) m = mark;
}

}  // namespace

AssaultSummary Assault(RulesContext& ctx, int entry) {
  AssaultSummary s;
  GameState& g = ctx.game;
  if (entry < 0 || entry >= static_cast<int>(g.work.size())) return s;
  const WorkEntry& w = g.work[entry];
  if (!w.alive || w.kind != WorkKind::kFleet) return s;
  const FleetRecord& f0 = g.FleetOf(w);
  int planet = g.PlanetAt(f0.x, f0.y);
  if (!AttackMission(f0.mission) || planet == 0) return s;
  int defender = g.Planet(planet).owner;
  int attacker = f0.owner;
  if (defender < 1 || defender > g.EmpireCount() || defender == attacker) return s;
  if (!PassStarbases(ctx, entry, defender)) return s;

  const FleetRecord& f = g.FleetOf(g.work[entry]);
  AssaultRun run{ctx, entry, f.mission, planet, attacker, defender, f, g.Planet(planet), {}, {}};
  run.fleet.owner = attacker;
  AddFleetUnits(run.fleet, f);
  RecountSide(run.fleet);
  run.batteries.owner = defender;
  PlanetRecord& world = run.World();
  run.batteries.units.assign(world.ground_batteries, MakeGroundBattery(defender));

  if (run.kind != kBlitz && world.ground_batteries > 0) {
    DuelWithBatteries(run);
    world.ground_batteries = static_cast<uint16_t>(run.batteries.units.size());
    CollateralDamage(run);
  }
  if (run.FleetAlive()) Bombard(run, run.kind == kBombard ? kBombardVolleys : kLandingBombardVolleys);
  // An invasion lands nobody while a battery still stands; a blitz lands
  // through their fire.
  if (run.kind != kBombard && run.FleetAlive() && (run.kind == kBlitz || run.batteries.units.empty())) {
    ApproachAndLand(run);
    world.ground_batteries = static_cast<uint16_t>(run.batteries.units.size());
    if (run.landed > 0) {
      GroundCombat(run);
      if (run.captured) CaptureWorld(run);
    }
  }

  WriteAssaultReports(run);
  ApplyFleetResult(run);
  TurnDefeatedEmpireRogue(ctx, defender, attacker);
  MarkWorldAttacked(g, planet, run.kind);
  RaiseSightingMark(ctx, entry, defender, kEngaged);

  s.took_place = true;
  s.kind = run.kind;
  s.planet = planet;
  s.attacker = attacker;
  s.defender = defender;
  s.fleet_destroyed = run.fleet.units.empty();
  s.captured = run.captured;
  s.landed = run.landed;
  s.armies_lost_on_board = run.fleet_before.loaded_transports - run.landed - run.LoadedTransports();
  s.attackers_killed = run.landed - run.survivors;
  s.defenders_killed = run.bombed_armies + run.defenders_killed_ground;
  return s;
}

void RunAssault(RulesContext& ctx, int entry_index) { Assault(ctx, entry_index); }

}  // namespace va
