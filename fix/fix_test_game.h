// Test fixture: a small consistent game of 4 empires written through gamedb
// into a temporary directory, and a script of keys.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fix/vafix.h"
#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/game_header.h"
#include "gamedb/missions.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"
#include "platform/game_dir.h"
#include "tests/support/game_builder.h"
#include "tests/support/temp_dir.h"

namespace va::fixtest {

class ScriptKeys : public KeySource {
 public:
  explicit ScriptKeys(std::string_view keys) : keys_(keys.begin(), keys.end()) {}
  int NextKey() override {
    if (keys_.empty()) return -1;
    int k = static_cast<unsigned char>(keys_.front());
    keys_.pop_front();
    return k;
  }

 private:
  std::deque<char> keys_;
};

using ::va::test::TempDir;

// Four empires on an 18 x 18 map; empire e owns planet e at (4e, 4) and has
// fleets 1 to 3 there, chained in file order. Planets 5 to 20 are unowned.
inline void WriteSmallGame(GameDir& dir) {
  test::GameBuilder g(4, 3004);
  for (int n = 1; n <= 20; ++n) {
    PlanetRecord p;
    p.x = static_cast<uint8_t>(n <= 4 ? 4 * n : n - 4);
    p.y = static_cast<uint8_t>(n <= 4 ? 4 : 12);
    p.potential = 100;
    p.production = n <= 4 ? 80.5 : 10;
    p.status = 2;
    p.owner = static_cast<uint8_t>(n <= 4 ? n : 0);
    g.planets.push_back(p);
  }
  for (int e = 1; e <= 4; ++e) {
    EmpireRecord& emp = g.Empire(e);
    emp.last_played_year = 3002;
    emp.tax_rate = 50;
    for (int id = 1; id <= 3; ++id) {
      FleetRecord f;
      f.fleet_id = static_cast<uint16_t>(id);
      f.owner = static_cast<uint8_t>(e);
      f.x = f.target_x = static_cast<uint8_t>(4 * e);
      f.y = f.target_y = 4;
      f.z = 1.0;
      f.target_z = 1;
      f.destroyers = static_cast<uint16_t>(id == 3 ? 0 : 5);
      f.scouts = static_cast<uint16_t>(id == 3 ? 2 : 0);
      f.roe = static_cast<uint8_t>(id == 3 ? 0 : 6);
      f.max_speed = MaxSpeed(f);
      g.AddFleet(f);
    }
  }
  g.WriteTo(dir);
}

// Every file of the directory with its bytes.
inline std::vector<std::pair<std::string, std::vector<uint8_t>>> Snapshot(const GameDir& dir) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  auto names = dir.List();
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::vector<uint8_t> bytes;
    dir.ReadAll(name, bytes);
    files.emplace_back(name, std::move(bytes));
  }
  return files;
}

// Runs the utility in-process with plenty of memory and disk.
inline std::string RunFixWith(GameDir& dir, std::string_view keys) {
  std::ostringstream out;
  ScriptKeys script(keys);
  FixContext ctx{dir, out, script};
  ctx.available_memory_bytes = 64ull << 20;
  ctx.free_disk_bytes = 1ull << 30;
  RunFix(ctx);
  return out.str();
}

}  // namespace va::fixtest
