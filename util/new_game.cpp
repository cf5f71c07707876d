/*
 * Builds the records of a new game in memory. CreateNewGame generates a galaxy and passes it to
 * BuildNewGame, which goes through the empires in order, adds each one's starting fleets to a
 * single list and fills in the empire record that points to them. Record numbers count from 1 and
 * 0 ends a chain, so they are one above the vector index.
 */
#include "util/new_game.h"

namespace va {

Schedule EveryDay() {
  Schedule days{};
  for (int d = 1; d <= 7; ++d) days[d] = true;
  return days;
}

std::vector<EmpireRecord> UnreservedEmpires(int empire_count) {
  return std::vector<EmpireRecord>(static_cast<size_t>(empire_count));
}

std::vector<FleetRecord> StartingFleets(int e, const PlanetRecord& home, int first_record) {
  std::vector<FleetRecord> fleets;
  for (int id = 1; id <= kStartingFleets; ++id) {
    // Record numbers run through all empires. With first_record 5 the fleets are records 5 to 8,
    // their next links 6, 7, 8, 0 and their prev links 0, 5, 6, 7.
    int k = first_record + id - 1;
    FleetRecord f = NewFleetInSystem(e, home.x, home.y);
    f.fleet_id = static_cast<uint16_t>(id);
    f.self = static_cast<uint16_t>(k);
    f.next = id == kStartingFleets ? 0 : static_cast<uint16_t>(k + 1);
    f.prev = id == 1 ? 0 : static_cast<uint16_t>(k - 1);
    f.mission = 5;  // guard the home world
    f.roe = 6;
    if (id <= 2) {
      f.cruisers = 1;
      f.etacs = 1;
    } else {
      f.destroyers = 1;
    }
    // Has to follow the ship counts, since the speed is worked out from the fleet as filled so
    // far.
    f.max_speed = MaxSpeed(f);
    fleets.push_back(f);
  }
  return fleets;
}

namespace {

// The starting state of empire e besides its owner and names.
void CompleteEmpire(EmpireRecord& empire, int home_planet, int first_fleet) {
  empire.page_lines = 24;
  empire.first_message = empire.last_message = 0;
  empire.first_report = empire.last_report = 0;
  empire.first_fleet = static_cast<uint16_t>(first_fleet);
  empire.last_fleet = static_cast<uint16_t>(first_fleet + kStartingFleets - 1);
  empire.first_base = empire.last_base = 0;
  empire.first_ipbm = empire.last_ipbm = 0;
  empire.home_planet_note = {static_cast<uint8_t>(home_planet), static_cast<uint8_t>(home_planet)};
  empire.last_played_year = 0;
  empire.planet_count = 1;
  empire.tax_rate = 0;
  empire.total_production = kHomePotential;
  empire.autopilot = false;
  empire.enemy.fill(false);
}

}  // namespace

NewGame BuildNewGame(Galaxy galaxy, const std::vector<EmpireRecord>& reservations, const Schedule& days) {
  NewGame game;
  int n = galaxy.empire_count;
  game.header.year = kNewGameYear;
  game.header.empire_count = static_cast<uint8_t>(n);
  game.header.maintenance_days = days;
  // Slot 0 stands for no day and is cleared whatever the caller passed.
  game.header.maintenance_days[0] = false;

  game.empires = UnreservedEmpires(n);
  for (int e = 1; e <= n; ++e) {
    EmpireRecord& empire = game.empires[e - 1];
    if (static_cast<size_t>(e) <= reservations.size()) {
      const EmpireRecord& r = reservations[e - 1];
      empire.ownership = r.ownership;
      empire.player_name = r.player_name;
      empire.empire_name = r.empire_name;
    }
    // Taken before the fleets are added: empire 1 starts at record 1, empire 2 at 5.
    int first_fleet = static_cast<int>(game.fleets.size()) + 1;
    int home = galaxy.home_planet[e];
    for (const FleetRecord& f : StartingFleets(e, galaxy.planets[home - 1], first_fleet)) game.fleets.push_back(f);
    CompleteEmpire(empire, home, first_fleet);
  }
  // The planets are copied first because the next line moves the galaxy away.
  game.planets = galaxy.planets;
  game.galaxy = std::move(galaxy);
  return game;
}

NewGame CreateNewGame(int empire_count, Rng& rng, const std::vector<EmpireRecord>& reservations,
                      const Schedule& days) {
  return BuildNewGame(GenerateGalaxy(empire_count, rng), reservations, days);
}

}  // namespace va
