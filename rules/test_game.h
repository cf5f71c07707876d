// A small game built in memory for the year's rules: empires, worlds,
// fleets, starbases and IPBMs chained as the files chain them, with the work
// list, and a rules context with a fixed seed that collects reports and log
// lines. Header-only and free of gtest, so the benchmarks build on it too.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "rules/rules_context.h"

namespace va::test {

class TestGame {
 public:
  explicit TestGame(int empire_count = 4, uint64_t seed = 1) : rng(seed), ctx(game, rng, sink, seen, console, log) {
    game.header.empire_count = static_cast<uint8_t>(empire_count);
    game.header.year = 3000;
    game.empires.resize(empire_count);
    for (int e = 1; e <= empire_count; ++e) {
      EmpireRecord& r = game.Empire(e);
      r.ownership = kPlayer;
      r.empire_name = "Empire" + std::to_string(e);
      r.tax_rate = 50;
    }
    ctx.report.SetStardate(1, 3000);
  }

  int AddPlanet(int x, int y, int owner, int potential = 100, double production = 50) {
    PlanetRecord p;
    p.x = static_cast<uint8_t>(x);
    p.y = static_cast<uint8_t>(y);
    p.owner = static_cast<uint8_t>(owner);
    p.potential = static_cast<uint8_t>(potential);
    p.production = production;
    p.status = 2;
    p.name = owner == 0 ? "Unowned" : "World" + std::to_string(game.planets.size() + 1);
    game.planets.push_back(p);
    if (owner != 0) ++game.Empire(owner).planet_count;
    game.knowledge.resize(game.planets.size());
    game.IndexPlanets();
    return game.PlanetCount();
  }

  // A fleet of `destroyers` destroyers holding at (x, y, z); returns its
  // record number. Set ships and orders on Fleet(record), then Ready().
  int AddFleet(int owner, int id, int x, int y, double z, int destroyers = 10) {
    FleetRecord f;
    f.fleet_id = static_cast<uint16_t>(id);
    f.owner = static_cast<uint8_t>(owner);
    f.x = static_cast<uint8_t>(x);
    f.y = static_cast<uint8_t>(y);
    f.z = z;
    f.destroyers = static_cast<uint16_t>(destroyers);
    f.max_speed = MaxSpeed(f);
    f.roe = 6;
    f.target_x = f.x;
    f.target_y = f.y;
    f.target_z = static_cast<uint8_t>(std::lround(z));
    VectorStore<FleetRecord> store(game.fleets);
    int k = AppendUnit<FleetChain>(store, game.Empire(owner), f);
    AddEntry(WorkKind::kFleet, owner, k, id, x, y, z);
    return k;
  }

  int AddBase(int owner, int id, int x, int y, double z) {
    StarbaseRecord b;
    b.base_id = static_cast<uint16_t>(id);
    b.owner = static_cast<uint8_t>(owner);
    b.x = static_cast<uint8_t>(x);
    b.y = static_cast<uint8_t>(y);
    b.z = z;
    b.target_x = b.x;
    b.target_y = b.y;
    b.assignment = static_cast<uint8_t>(std::lround(z));
    VectorStore<StarbaseRecord> store(game.bases);
    int k = AppendUnit<StarbaseChain>(store, game.Empire(owner), b);
    AddEntry(WorkKind::kStarbase, owner, k, id, x, y, z);
    return k;
  }

  // An IPBM at (x, y) on its way to (target_x, target_y).
  int AddIpbm(int owner, int id, int x, int y, int target_x, int target_y) {
    IpbmRecord m;
    m.ipbm_id = static_cast<uint16_t>(id);
    m.owner = static_cast<uint8_t>(owner);
    m.x = static_cast<uint8_t>(x);
    m.y = static_cast<uint8_t>(y);
    m.target_x = static_cast<uint8_t>(target_x);
    m.target_y = static_cast<uint8_t>(target_y);
    VectorStore<IpbmRecord> store(game.ipbms);
    int k = AppendUnit<IpbmChain>(store, game.Empire(owner), m);
    AddEntry(WorkKind::kIpbm, owner, k, id, x, y, 0);
    return k;
  }

  FleetRecord& Fleet(int record) { return game.Fleet(record); }
  StarbaseRecord& Base(int record) { return game.Base(record); }
  int FleetEntry(int record) const { return game.EntryOfFleetRecord(record); }
  int BaseEntry(int record) const { return game.EntryOfBaseRecord(record); }
  bool FleetAlive(int record) const {
    int i = FleetEntry(record);
    return i >= 0 && game.work[i].alive;
  }
  // Rebuilds the indexes after a test changed places directly.
  void Ready() {
    game.IndexPlanets();
    game.ReindexWork();
  }
  // Brings the work entry of a fleet in line with its record.
  void PlaceFleet(int record) {
    const FleetRecord& f = Fleet(record);
    game.SetWorkPlace(FleetEntry(record), f.x, f.y, std::lround(f.z) == 1);
  }

  // The reports delivered to `empire`, in order.
  std::vector<std::vector<std::string>> ReportsTo(int empire) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : sink.reports)
      if (r.empire == empire) out.push_back(r.lines);
    return out;
  }
  // A report's lines after the heading, joined back into running text.
  static std::string Body(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 1; i < lines.size(); ++i) {
      if (lines[i] == kEndOfTransmission) break;
      text += lines[i];
    }
    return text;
  }

  // Every chain of every empire passes the strict check.
  bool ChainsIntact() {
    VectorStore<FleetRecord> fleets(game.fleets);
    VectorStore<StarbaseRecord> bases(game.bases);
    for (int e = 1; e <= game.EmpireCount(); ++e) {
      if (!CheckUnitChainStrict<FleetChain>(fleets, game.Empire(e), e).ok()) return false;
      if (!CheckUnitChainStrict<StarbaseChain>(bases, game.Empire(e), e).ok()) return false;
    }
    return true;
  }

  GameState game;
  Rng rng;
  CollectingReportSink sink;
  MemorySeenMarks seen;
  NullConsole console;
  CollectingLog log;
  RulesContext ctx;

 private:
  void AddEntry(WorkKind kind, int owner, int record, int number, int x, int y, double z) {
    WorkEntry w;
    w.owner = static_cast<uint8_t>(owner);
    w.x = static_cast<uint8_t>(x);
    w.y = static_cast<uint8_t>(y);
    w.kind = kind;
    w.in_system = std::lround(z) == 1;
    w.record = record;
    w.number = static_cast<uint16_t>(number);
    w.seen_record = seen.Add();
    game.AddWorkEntry(w);
  }
};

}  // namespace va::test
