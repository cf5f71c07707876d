// A call on an in-memory game for the command-center tests: four empires
// (an 18 x 18 map), the caller playing empire 1, no planets or units until
// a test adds them.
#pragma once

#include <string>

#include "door/session_test_fixture.h"
#include "gamedb/vocabulary.h"

namespace va {

struct CommandFixture : SessionFixture {
  CommandFixture() {
    OpenRemoteCall();
    LoadedGame& g = s.game;
    g.header.year = 3010;
    g.header.empire_count = 4;
    g.empires.resize(4);
    g.empires[0].ownership = kPlayer;
    g.empires[0].player_name = PadRight("JANE DOE", 25);
    g.empires[0].empire_name = "Jane's Realm";
    g.playerEmpire = 1;
  }

  // Planet number n (the list grows as needed), owned by `owner`.
  PlanetRecord& AddPlanet(int x, int y, int owner = 0, std::string name = "Unowned") {
    PlanetRecord p;
    p.x = static_cast<uint8_t>(x);
    p.y = static_cast<uint8_t>(y);
    p.potential = 100;
    p.production = 50;
    p.stored_points = 100;
    p.status = 2;
    p.owner = static_cast<uint8_t>(owner);
    p.name = std::move(name);
    s.game.planets.push_back(p);
    if (owner >= 1 && owner <= 4) ++s.game.empires[owner - 1].planet_count;
    return s.game.planets.back();
  }
  // One of the caller's fleets, in a system at the centre of (x, y).
  FleetRecord& AddFleet(int id, int x, int y, double z = 1.0) {
    FleetRecord f;
    f.fleet_id = static_cast<uint16_t>(id);
    f.owner = 1;
    f.self = static_cast<uint16_t>(s.game.fleets.size() + 1);
    f.x = f.target_x = static_cast<uint8_t>(x);
    f.y = f.target_y = static_cast<uint8_t>(y);
    f.z = z;
    f.target_z = z >= 0.5 ? 1 : 0;
    f.destroyers = 2;
    f.max_speed = 6;
    f.roe = 6;
    s.game.fleets.push_back(f);
    return s.game.fleets.back();
  }
  // One of the caller's starbases, at rest in the system of (x, y).
  StarbaseRecord& AddBase(int id, int x, int y, double z = 1.0) {
    StarbaseRecord b;
    b.base_id = static_cast<uint16_t>(id);
    b.owner = 1;
    b.self = static_cast<uint16_t>(s.game.bases.size() + 1);
    b.x = b.target_x = static_cast<uint8_t>(x);
    b.y = b.target_y = static_cast<uint8_t>(y);
    b.z = z;
    b.assignment = z >= 0.5 ? 1 : 0;
    s.game.bases.push_back(b);
    return s.game.bases.back();
  }
};

}  // namespace va
