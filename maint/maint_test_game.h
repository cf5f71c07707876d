// Test fixture: a small game made with the tests' game builder, and the
// temporary directory it is written into.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/game_header.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"
#include "gamedb/text_records.h"
#include "platform/game_dir.h"
#include "tests/support/game_builder.h"
#include "tests/support/temp_dir.h"

namespace va::testing_game {

using ScratchDir = ::va::test::TempDir;
using Game = ::va::test::GameBuilder;
using ::va::test::Encoded;

// Four empires, 20 planets, two fleets per empire chained in record order;
// empires 1 and 2 are players, 3 a rogue, 4 unowned. Every day is a
// maintenance day.
inline Game SmallGame() {
  Game g(4, 3000);
  for (int d = 1; d <= 7; ++d) g.header.maintenance_days[d] = true;
  for (int e = 1; e <= 4; ++e) {
    EmpireRecord& r = g.Empire(e);
    r.ownership = e <= 2 ? kPlayer : e == 3 ? kRogue : kUnowned;
    r.empire_name = "Empire " + std::to_string(e);
  }
  for (int n = 1; n <= 20; ++n) {
    PlanetRecord p;
    p.x = static_cast<uint8_t>(n);
    p.y = static_cast<uint8_t>(n % 18 + 1);
    p.potential = 100;
    p.production = n <= 4 ? 50.5 : 0;
    p.owner = static_cast<uint8_t>(n <= 4 ? n : 0);
    p.name = "World " + std::to_string(n);
    g.planets.push_back(p);
  }
  for (int e = 1; e <= 4; ++e)
    for (int f = 1; f <= 2; ++f) {
      FleetRecord r;
      r.fleet_id = static_cast<uint16_t>(f);
      r.owner = static_cast<uint8_t>(e);
      r.x = r.target_x = static_cast<uint8_t>(e);
      r.y = r.target_y = 2;
      r.z = 1.0;
      r.target_z = 1;
      r.destroyers = static_cast<uint16_t>(10 * e + f);
      g.AddFleet(r);
    }
  return g;
}

inline void WriteGame(GameDir& dir, const Game& g) { g.WriteTo(dir); }

template <class Record>
std::vector<Record> ReadAllRecords(GameDir& dir, const char* name) {
  std::vector<Record> out;
  RecordFile<Record>(dir, name).ReadAll(out);
  return out;
}

}  // namespace va::testing_game
