// The fleet missions 0 to 13: their menu texts, what a fleet must carry and
// where it must aim for a mission to stand (the repair utility's conditions),
// and what the door's mission menu asks before it offers one. The two sets of
// requirements are kept side by side in one table because they do not agree
// everywhere (Invade a World, and which missions get rules of engagement).
#pragma once

#include <cstdint>
#include <string_view>

#include "gamedb/fleet_record.h"

namespace va {

enum MissionCode : uint8_t {
  kMissionNone = 0,
  kMissionMove = 1,
  kMissionSeekHome = 2,
  kMissionPatrol = 3,
  kMissionGuardStarbase = 4,
  kMissionGuardWorld = 5,
  kMissionBombard = 6,
  kMissionInvade = 7,
  kMissionBlitz = 8,
  kMissionView = 9,
  kMissionScoutSector = 10,
  kMissionScoutSystem = 11,
  kMissionColonize = 12,
  kMissionJoin = 13,
};
constexpr int kMissionCount = 14;

// Ship kinds a mission needs (bits).
enum MissionShips : uint8_t {
  kNeedsNothing = 0,
  kNeedsWarships = 1,
  kNeedsLoadedTransports = 2,
  kNeedsScouts = 4,
  kNeedsEtacs = 8,
};

// What the mission's destination must be for the mission to stand.
enum class MissionTarget : uint8_t {
  kAnywhere,      // no condition on the destination
  kOwnWorld,      // the planet in the target sector belongs to the fleet's owner
  kWorld,         // a planet in the target sector, target_z 1
  kForeignWorld,  // as kWorld, owned by another empire or by nobody
  kOwnStarbase,   // the owner has a starbase with base_id = target_id
  kOwnFleet,      // the owner has another fleet with fleet_id = target_id
};

// What else the door's menu asks of the empire before offering a mission.
enum class MenuEmpireNeed : uint8_t { kNothing, kOwnsPlanet, kHasStarbase, kHasOtherFleet };

struct MissionInfo {
  uint8_t code;
  const char* menu_text;
  // The condition for the mission to stand (repair).
  uint8_t ships;
  MissionTarget target;
  bool roe_given_when_zero;  // repair gives a fleet with roe 0 rules of engagement 6
  // The door's mission menu.
  uint8_t menu_ships;
  MenuEmpireNeed menu_empire;
  bool menu_asks_roe;  // the door asks for rules of engagement when roe is 0
};

// The table, indexed by code.
extern const MissionInfo kMissions[kMissionCount];

// The entry for a code, or nullptr when the code is above 13.
const MissionInfo* FindMission(int code);
std::string_view MissionMenuText(int code);

// True when the fleet carries every ship kind in `ships`.
bool FleetHasShips(const FleetRecord& fleet, uint8_t ships);

// What a mission's condition looks at besides the fleet itself.
struct MissionFacts {
  int target_planet_owner = -1;  // owner of the planet in the target sector; -1 when none
  bool target_starbase_exists = false;  // the owner has a starbase numbered target_id
  bool target_fleet_exists = false;     // the owner has another fleet numbered target_id
};

// The mission condition: whether the fleet's mission may stand. A code above
// 13 never stands.
bool MissionConditionHolds(const FleetRecord& fleet, const MissionFacts& facts);

// What the door's menu looks at besides the fleet.
struct MenuFacts {
  int planet_count = 0;    // planets the empire owns
  int starbase_count = 0;  // starbases the empire has
  int fleet_count = 0;     // fleets the empire has, this one included
};

// Whether the door's mission menu offers the mission to the fleet.
bool MissionOfferedInMenu(int code, const FleetRecord& fleet, const MenuFacts& facts);

}  // namespace va
