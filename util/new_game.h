// The records of a new game, built in memory from a generated galaxy before
// any file is written: the header, the empire records (with the sysop's
// reservations), the planets and the four starting fleets of every empire.
#pragma once

#include <array>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/planet_record.h"
#include "util/galaxy.h"

namespace va {

constexpr int kNewGameYear = 3000;
constexpr int kStartingFleets = 4;  // per empire

// Maintenance days [1..7], Sunday first.
using Schedule = std::array<bool, 8>;
Schedule EveryDay();

struct NewGame {
  Galaxy galaxy;
  GameHeader header;
  std::vector<EmpireRecord> empires;  // empire e at empires[e - 1]
  std::vector<PlanetRecord> planets;  // planet n at planets[n - 1]
  std::vector<FleetRecord> fleets;    // record k at fleets[k - 1]
};

// empire_count empires in civil disorder: the records the reservation
// editor starts from.
std::vector<EmpireRecord> UnreservedEmpires(int empire_count);

// The four fleets of empire e at its home world, records first_record to
// first_record + 3, chained in that order.
std::vector<FleetRecord> StartingFleets(int e, const PlanetRecord& home, int first_record);

// Builds every record of the game from the galaxy. `reservations` holds one
// record per empire whose ownership, player_name and empire_name are kept
// (fewer records, or none, leave the rest in civil disorder).
NewGame BuildNewGame(Galaxy galaxy, const std::vector<EmpireRecord>& reservations, const Schedule& days);

// GenerateGalaxy followed by BuildNewGame.
NewGame CreateNewGame(int empire_count, Rng& rng, const std::vector<EmpireRecord>& reservations,
                      const Schedule& days);

}  // namespace va
