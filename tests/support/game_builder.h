// The one game builder of the tests: a game held as plain records, which a
// test configures (empires, worlds, fleets and starbases chained as the
// files chain them) and writes into a game directory, or hands to the code
// under test as it is. Door, maintenance and repair tests build on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"
#include "platform/game_dir.h"

namespace va::test {

template <class Record>
std::vector<uint8_t> Encoded(const std::vector<Record>& records) {
  std::vector<uint8_t> bytes;
  for (const Record& r : records) {
    auto b = r.Encode();
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

struct GameBuilder {
  GameHeader header;
  SetupRecord setup = SetupRecord::Defaults();
  std::vector<EmpireRecord> empires;
  std::vector<PlanetRecord> planets;
  std::vector<FleetRecord> fleets;
  std::vector<StarbaseRecord> bases;
  std::vector<IpbmRecord> ipbms;
  std::vector<ReportRecord> reports;
  std::vector<MessageRecord> messages;

  // `empire_count` unowned empires without worlds or units; no planets yet.
  explicit GameBuilder(int empire_count = 4, int year = 3000) {
    header.empire_count = static_cast<uint8_t>(empire_count);
    header.year = static_cast<uint16_t>(year);
    empires.resize(static_cast<size_t>(empire_count));
  }

  EmpireRecord& Empire(int e) { return empires[static_cast<size_t>(e - 1)]; }
  PlanetRecord& Planet(int n) { return planets[static_cast<size_t>(n - 1)]; }
  FleetRecord& Fleet(int record) { return fleets[static_cast<size_t>(record - 1)]; }

  // Empire e belongs to a player of that name (padded as the file holds it).
  GameBuilder& Player(int e, const std::string& player_name, const std::string& empire_name) {
    EmpireRecord& r = Empire(e);
    r.ownership = kPlayer;
    r.player_name = player_name;
    r.player_name.resize(EmpireRecord::kNameWidth, ' ');
    r.empire_name = empire_name;
    return *this;
  }

  // Appends a planet (counted for its owner); returns its number.
  int AddPlanet(const PlanetRecord& planet) {
    planets.push_back(planet);
    if (planet.owner != 0 && planet.owner <= empires.size()) ++Empire(planet.owner).planet_count;
    return static_cast<int>(planets.size());
  }
  int AddPlanet(int x, int y, int owner, const std::string& name = "", double production = 50) {
    PlanetRecord p;
    p.x = static_cast<uint8_t>(x);
    p.y = static_cast<uint8_t>(y);
    p.owner = static_cast<uint8_t>(owner);
    p.potential = 100;
    p.production = production;
    p.status = 2;
    p.name = name;
    return AddPlanet(p);
  }

  // Appends the fleet at the end of its owner's chain; returns its record.
  int AddFleet(const FleetRecord& fleet) {
    VectorStore<FleetRecord> store(fleets);
    return AppendUnit<FleetChain>(store, Empire(fleet.owner), fleet);
  }
  // A fleet of destroyers holding its place, with rules of engagement 6.
  int AddFleet(int owner, int id, int x, int y, double z = 1.0, int destroyers = 5) {
    FleetRecord f;
    f.owner = static_cast<uint8_t>(owner);
    f.fleet_id = static_cast<uint16_t>(id);
    f.x = f.target_x = static_cast<uint8_t>(x);
    f.y = f.target_y = static_cast<uint8_t>(y);
    f.z = z;
    f.target_z = static_cast<uint8_t>(RoundedDepth(z));
    f.destroyers = static_cast<uint16_t>(destroyers);
    f.roe = destroyers > 0 ? 6 : 0;
    f.max_speed = MaxSpeed(f);
    return AddFleet(f);
  }
  int AddBase(const StarbaseRecord& base) {
    VectorStore<StarbaseRecord> store(bases);
    return AppendUnit<StarbaseChain>(store, Empire(base.owner), base);
  }
  int AddBase(int owner, int id, int x, int y, double z = 1.0) {
    StarbaseRecord b;
    b.owner = static_cast<uint8_t>(owner);
    b.base_id = static_cast<uint16_t>(id);
    b.x = b.target_x = static_cast<uint8_t>(x);
    b.y = b.target_y = static_cast<uint8_t>(y);
    b.z = z;
    b.assignment = static_cast<uint8_t>(RoundedDepth(z));
    return AddBase(b);
  }

  // Writes every game file (setup.dat too) into `dir`, replacing what was there.
  void WriteTo(GameDir& dir) const {
    auto h = header.Encode();
    dir.ReplaceAll(kHeaderFile, std::vector<uint8_t>(h.begin(), h.end()));
    auto s = setup.Encode();
    dir.ReplaceAll(kSetupFile, std::vector<uint8_t>(s.begin(), s.end()));
    dir.ReplaceAll(kEmpireFile, Encoded(empires));
    dir.ReplaceAll(kPlanetFile, Encoded(planets));
    dir.ReplaceAll(kFleetFile, Encoded(fleets));
    dir.ReplaceAll(kStarbaseFile, Encoded(bases));
    dir.ReplaceAll(kIpbmFile, Encoded(ipbms));
    dir.ReplaceAll(kReportFile, Encoded(reports));
    dir.ReplaceAll(kMessageFile, Encoded(messages));
  }
};

}  // namespace va::test
