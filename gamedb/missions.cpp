#include "gamedb/missions.h"

namespace va {

namespace {
constexpr uint8_t W = kNeedsWarships, T = kNeedsLoadedTransports, S = kNeedsScouts, E = kNeedsEtacs,
                  N = kNeedsNothing;
using MT = MissionTarget;
using ME = MenuEmpireNeed;
}  // namespace

// code, menu text, | repair: ships, target, roe 6 | door menu: ships, empire, asks roe
const MissionInfo kMissions[kMissionCount] = {
    {0, "None (hold position)", N, MT::kAnywhere, false, N, ME::kNothing, false},
    {1, "Move Fleet (only)", N, MT::kAnywhere, false, N, ME::kNothing, false},
    {2, "Seek Home", N, MT::kOwnWorld, false, N, ME::kOwnsPlanet, false},
    {3, "Patrol a Sector", W, MT::kAnywhere, true, W, ME::kNothing, true},
    {4, "Guard a Starbase", W, MT::kOwnStarbase, false, W, ME::kHasStarbase, true},
    {5, "Guard/Blockade a World", W, MT::kWorld, true, W, ME::kNothing, true},
    {6, "Bombard a World", W, MT::kForeignWorld, true, W, ME::kNothing, true},
    {7, "Invade a World", W | T, MT::kForeignWorld, true, T, ME::kNothing, false},
    {8, "Blitz a World", T, MT::kForeignWorld, false, T, ME::kNothing, false},
    {9, "View a World", N, MT::kForeignWorld, false, N, ME::kNothing, false},
    {10, "Scout a Sector", S, MT::kAnywhere, false, S, ME::kNothing, false},
    {11, "Scout a Star System", S, MT::kForeignWorld, false, S, ME::kNothing, false},
    {12, "Colonize a World", E, MT::kForeignWorld, false, E, ME::kNothing, false},
    {13, "Join another fleet", N, MT::kOwnFleet, false, N, ME::kHasOtherFleet, false},
};

const MissionInfo* FindMission(int code) {
  if (code < 0 || code >= kMissionCount) return nullptr;
  return &kMissions[code];
}

std::string_view MissionMenuText(int code) {
  const MissionInfo* m = FindMission(code);
  return m ? m->menu_text : "";
}

bool FleetHasShips(const FleetRecord& f, uint8_t ships) {
  if ((ships & kNeedsWarships) && !f.HasWarships()) return false;
  if ((ships & kNeedsLoadedTransports) && f.loaded_transports == 0) return false;
  if ((ships & kNeedsScouts) && f.scouts == 0) return false;
  if ((ships & kNeedsEtacs) && f.etacs == 0) return false;
  return true;
}

namespace {
bool TargetHolds(const FleetRecord& f, MissionTarget target, const MissionFacts& facts) {
  bool world = facts.target_planet_owner >= 0 && f.target_z == 1;
  switch (target) {
    case MT::kAnywhere:
      return true;
    case MT::kOwnWorld:
      return facts.target_planet_owner >= 0 && facts.target_planet_owner == f.owner;
    case MT::kWorld:
      return world;
    case MT::kForeignWorld:
      return world && facts.target_planet_owner != f.owner;
    case MT::kOwnStarbase:
      return facts.target_starbase_exists;
    case MT::kOwnFleet:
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
  if (!m || !FleetHasShips(f, m->menu_ships)) return false;
  switch (m->menu_empire) {
    case ME::kNothing:
      return true;
    case ME::kOwnsPlanet:
      return facts.planet_count > 0;
    case ME::kHasStarbase:
      return facts.starbase_count > 0;
    case ME::kHasOtherFleet:
      return facts.fleet_count > 1;
  }
  return false;
}

}  // namespace va
