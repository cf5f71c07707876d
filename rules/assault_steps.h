// The steps of a planetary assault and the record they share: the fleet's
// battle units, the world's ground batteries as units, and what each step
// did to the world and the fleet, for the reports and the bookkeeping.
#pragma once

#include <string>

#include "rules/battle.h"
#include "rules/rules_context.h"

namespace va {

enum AssaultKind { kBombard = 6, kInvade = 7, kBlitz = 8 };

// Ground battery unit of the world's defence.
BattleUnit MakeGroundBattery(int owner);

// What an assault did; the armies figures let a caller check that no army
// appears or vanishes unreported.
struct AssaultSummary {
  bool took_place = false;  // false when a starbase stopped it
  int kind = 0;
  int planet = 0;
  int attacker = 0;
  int defender = 0;
  bool fleet_destroyed = false;
  bool captured = false;
  int landed = 0;               // armies that left their transports
  int armies_lost_on_board = 0; // died with their transports
  int attackers_killed = 0;     // landed armies that fell in ground combat
  int defenders_killed = 0;     // defending armies killed by bombs or in ground combat
};

struct AssaultRun {
  RulesContext& ctx;
  int entry;
  int kind;
  int planet;
  int attacker;
  int defender;
  FleetRecord fleet_before;
  PlanetRecord world_before;
  BattleSide fleet;
  BattleSide batteries;
  int battery_damage = 0;  // damage dealt to the batteries in the duel
  int landed = 0;
  int defenders_killed_ground = 0;
  int survivors = 0;                // attacking armies after ground combat
  bool captured = false;
  int bombed_armies = 0;  // defending armies killed by bombs

  PlanetRecord& World() { return ctx.game.Planet(planet); }
  bool FleetAlive() const { return !fleet.units.empty(); }
  int LoadedTransports() const;
};

// The whole assault of the fleet of work entry `entry` (RunAssault without
// the summary).
AssaultSummary Assault(RulesContext& ctx, int entry);

// Space duel with the ground batteries (bombard and invade), then the
// collateral damage of the duel to the world.
void DuelWithBatteries(AssaultRun& run);
void CollateralDamage(AssaultRun& run);
// Bombardment of armies, factories, stored goods and stardock.
void Bombard(AssaultRun& run, int volleys);
// Removes stardock ships at random, weighted by their numbers, until the
// stardock's hit points are at most `keep_hit_points`.
void ReduceStardock(PlanetRecord& world, double keep_hit_points, Rng& rng);
double StardockHitPoints(const PlanetRecord& world);
// The approach through the batteries' fire and the landing of the armies of
// the surviving loaded transports (they become empty transports).
void ApproachAndLand(AssaultRun& run);
// Landed armies against the world's armies; then the capture when any
// attackers are left.
void GroundCombat(AssaultRun& run);
void CaptureWorld(AssaultRun& run);

// Reports of both sides, from the world before and after and the fleet's
// units before and after.
void WriteAssaultReports(AssaultRun& run);

// Pieces of the reports (no period at their end).
bool WorldDamaged(const PlanetRecord& before, const PlanetRecord& after, bool captured);
std::string DamageListText(const PlanetRecord& before, const PlanetRecord& after, bool captured);
std::string DefencesText(const PlanetRecord& world);
std::string CapturesText(const PlanetRecord& world);

}  // namespace va
