// Test fixture: a scratch game directory and a small game written into it
// through the record layouts.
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

namespace va::testing_game {

class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/va_maint_XXXXXX";
    path_ = mkdtemp(name) ? name : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct Game {
  GameHeader header;
  SetupRecord setup = SetupRecord::Defaults();
  std::vector<EmpireRecord> empires;
  std::vector<PlanetRecord> planets;
  std::vector<FleetRecord> fleets;
  std::vector<StarbaseRecord> bases;
  std::vector<ReportRecord> reports;
  std::vector<MessageRecord> messages;
};

// Four empires, 20 planets, two fleets per empire chained in record order;
// empires 1 and 2 are players, 3 a rogue, 4 unowned. Every day is a
// maintenance day.
inline Game SmallGame() {
  Game g;
  g.header.year = 3000;
  g.header.empire_count = 4;
  for (int d = 1; d <= 7; ++d) g.header.maintenance_days[d] = true;
  for (int e = 1; e <= 4; ++e) {
    EmpireRecord r;
    r.ownership = e <= 2 ? kPlayer : e == 3 ? kRogue : kUnowned;
    r.empire_name = "Empire " + std::to_string(e);
    g.empires.push_back(r);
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
  VectorStore<FleetRecord> store(g.fleets);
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
      AppendUnit<FleetChain>(store, g.empires[e - 1], r);
    }
  return g;
}

template <class Record>
std::vector<uint8_t> Encoded(const std::vector<Record>& records) {
  std::vector<uint8_t> bytes;
  for (const Record& r : records) {
    auto b = r.Encode();
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

inline void WriteGame(GameDir& dir, const Game& g) {
  auto h = g.header.Encode();
  dir.ReplaceAll(kHeaderFile, std::vector<uint8_t>(h.begin(), h.end()));
  auto s = g.setup.Encode();
  dir.ReplaceAll(kSetupFile, std::vector<uint8_t>(s.begin(), s.end()));
  dir.ReplaceAll(kEmpireFile, Encoded(g.empires));
  dir.ReplaceAll(kPlanetFile, Encoded(g.planets));
  dir.ReplaceAll(kFleetFile, Encoded(g.fleets));
  dir.ReplaceAll(kStarbaseFile, Encoded(g.bases));
  dir.ReplaceAll(kReportFile, Encoded(g.reports));
  dir.ReplaceAll(kMessageFile, Encoded(g.messages));
}

template <class Record>
std::vector<Record> ReadAllRecords(GameDir& dir, const char* name) {
  std::vector<Record> out;
  RecordFile<Record>(dir, name).ReadAll(out);
  return out;
}

}  // namespace va::testing_game
