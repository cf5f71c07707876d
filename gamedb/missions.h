// The fleet missions 0 to 13 in one table that the door's mission menu and
// the repair utility both read: the menu text, the ships a mission needs,
// what its destination must be, and whether it fights (asks for rules of
// engagement). The door offers a mission when the fleet has the ships and
// the empire has what the destination needs; the repair keeps a mission
// while the ships and the destination still hold, so an order the door can
// give is never cancelled or changed by the repair.
#pragma once

#include <cstdint>
#include <string_view>

#include "gamedb/fleet_record.h"

namespace va {

enum Mission : uint8_t {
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

// Rules of engagement: 0..10; the value a fighting mission starts with.
constexpr uint8_t kMaxRoe = 10;
constexpr uint8_t kDefaultRoe = 6;

// Ship kinds a mission needs (bits).
enum MissionShips : uint8_t {
  kNeedsNothing = 0,
  kNeedsWarships = 1,
  kNeedsLoadedTransports = 2,
  kNeedsScouts = 4,
  kNeedsEtacs = 8,
};

// What a mission's destination must be.
enum class MissionTarget : uint8_t {
  kAnywhere,      // no condition on the destination
  kHomeWorld,     // a world in the target sector while the owner owns any world
                  // (maintenance heads for another own world when that one is lost)
  kWorld,         // a world in the target sector, target_z 1, whoever owns it
  kForeignWorld,  // as kWorld, owned by another empire or by nobody
  kOwnStarbase,   // the owner has a starbase with base_id = target_id
  kOtherOwnFleet, // the owner has another fleet with fleet_id = target_id
};

struct MissionInfo {
  Mission code;
  const char* menu_text;
  uint8_t ships;         // MissionShips bits
  MissionTarget target;
  // Fighting missions: the door asks a fleet with roe 0 for its rules of
  // engagement (1..10, default 6); the repair gives such a fleet 6.
  bool fights;
};

// The table, indexed by code.
extern const MissionInfo kMissions[kMissionCount];

// The entry for a code, or nullptr when the code is above 13.
const MissionInfo* FindMission(int code);
std::string_view MissionMenuText(int code);
// Whether the mission fights; false for codes above 13.
bool MissionFights(int code);
// The lowest rules of engagement a fleet on the mission may choose: 1 for a
// fighting mission, else 0.
int MinimumRoe(int code);

// True when the fleet carries every ship kind in `ships`.
bool FleetHasShips(const FleetRecord& fleet, uint8_t ships);

// What a mission's condition looks at besides the fleet itself.
struct MissionFacts {
  int target_planet_owner = -1;         // owner of the planet in the target sector; -1 when none
  bool target_starbase_exists = false;  // the owner has a starbase numbered target_id
  bool target_fleet_exists = false;     // the owner has another fleet numbered target_id
  bool owner_has_world = false;         // the owner owns at least one world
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
