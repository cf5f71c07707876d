/*
 * Holds the mission table and answers what a fleet may do with it. Lookups go through FindMission,
 * so an unknown code yields no text, no fighting and a refusal. MissionOfferedInMenu tests ships
 * and the empire's counts before a target is known, while MissionConditionHolds tests ships and
 * the actual target of the fleet's current mission.
 */
#include "gamedb/missions.h"

namespace va {

namespace {
constexpr uint8_t W = kNeedsWarships, T = kNeedsLoadedTransports, S = kNeedsScouts, E = kNeedsEtacs,
                  N = kNeedsNothing;
using MT = MissionTarget;
}  // namespace

// Invade needs only loaded transports, as the door offers it; the fighting
// missions are the ones whose rules of engagement the door asks for.
const MissionInfo kMissions[kMissionCount] = {
    {kMissionNone, "None (hold position)", N, MT::kAnywhere, false},
    {kMissionMove, "Move Fleet (only)", N, MT::kAnywhere, false},
    {kMissionSeekHome, "Seek Home", N, MT::kHomeWorld, false},
    {kMissionPatrol, "Patrol a Sector", W, MT::kAnywhere, true},
    {kMissionGuardStarbase, "Guard a Starbase", W, MT::kOwnStarbase, true},
    {kMissionGuardWorld, "Guard/Blockade a World", W, MT::kWorld, true},
    {kMissionBombard, "Bombard a World", W, MT::kForeignWorld, true},
    {kMissionInvade, "Invade a World", T, MT::kForeignWorld, false},
    {kMissionBlitz, "Blitz a World", T, MT::kForeignWorld, false},
    {kMissionView, "View a World", N, MT::kWorld, false},
    {kMissionScoutSector, "Scout a Sector", S, MT::kAnywhere, false},
    {kMissionScoutSystem, "Scout a Star System", S, MT::kForeignWorld, false},
    {kMissionColonize, "Colonize a World", E, MT::kForeignWorld, false},
    {kMissionJoin, "Join another fleet", N, MT::kOtherOwnFleet, false},
};

// The code is used directly as an index, so the rows of kMissions must stay in code order. Callers
// must handle null for a code outside the table.
const MissionInfo* FindMission(int code) {
  if (code < 0 || code >= kMissionCount) return nullptr;
  return &kMissions[code];
}

std::string_view MissionMenuText(int code) {
  const MissionInfo* m = FindMission(code);
  return m ? m->menu_text : "";
}

bool MissionFights(int code) {
  const MissionInfo* m = FindMission(code);
  return m && m->fights;
}

int MinimumRoe(int code) { return MissionFights(code) ? 1 : 0; }

// Every requirement bit that is set must be met, and a mask with none of these bits passes any
// fleet. Empty transports do not satisfy the loaded transport bit.
bool FleetHasShips(const FleetRecord& f, uint8_t ships) {
  if ((ships & kNeedsWarships) && !f.HasWarships()) return false;
  if ((ships & kNeedsLoadedTransports) && f.loaded_transports == 0) return false;
  if ((ships & kNeedsScouts) && f.scouts == 0) return false;
  if ((ships & kNeedsEtacs) && f.etacs == 0) return false;
  return true;
}

namespace {
bool TargetHolds(const FleetRecord& f, MissionTarget target, const MissionFacts& facts) {
  // A negative owner means there is no planet at the target, while owner 0, unowned, still counts
  // as a planet.
  const bool planet = facts.target_planet_owner >= 0;
  const bool world = planet && f.target_z == 1;
  switch (target) {
    case MT::kAnywhere:
      return true;
    case MT::kHomeWorld:
      return planet && facts.owner_has_world;
    case MT::kWorld:
      return world;
    case MT::kForeignWorld:
      // For a fleet of owner 3, planet owners 0 and 5 pass, 3 and -1 fail; any of them fails when
      // target_z is not 1.
      return world && facts.target_planet_owner != f.owner;
    case MT::kOwnStarbase:
      return facts.target_starbase_exists;
    case MT::kOtherOwnFleet:
      return facts.target_fleet_exists;
  }
  return false;
}
}  // namespace

bool MissionConditionHolds(const FleetRecord& f, const MissionFacts& facts) {
  const MissionInfo* m = FindMission(f.mission);
  if (!m) return false;
  return FleetHasShips(f, m->ships) && TargetHolds(f, m->target, facts);
}

bool MissionOfferedInMenu(int code, const FleetRecord& f, const MenuFacts& facts) {
  const MissionInfo* m = FindMission(code);
  if (!m || !FleetHasShips(f, m->ships)) return false;
  switch (m->target) {
    case MT::kHomeWorld:
      return facts.planet_count > 0;
    case MT::kOwnStarbase:
      return facts.starbase_count > 0;
    case MT::kOtherOwnFleet:
      // One fleet alone has no other to join, so at least two are needed.
      return facts.fleet_count > 1;
    default:
      // The remaining kinds depend on the sector the player has yet to choose, so the ships alone
      // decide here.
      return true;
  }
}

}  // namespace va
