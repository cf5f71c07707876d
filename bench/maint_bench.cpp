// Speed and memory of whole maintenance years, in-process: games of 4, 9, 16
// and 25 empires holding 100 to 16000 fleets, starbases and IPBMs on a mix
// of missions, run with a fixed seed (computer empires, economy and the 52
// weeks, bracketed by the start-of-run merge and the end-of-run clean-up).
//
// Prints: empires, units, milliseconds per year, microseconds per
// unit-week, peak memory of the process so far (ru_maxrss). Sizes run from
// small to large, so the peak belongs to the largest game so far.
//
// Usage: maint_bench [years per game, default 2]
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gamedb/chains.h"
#include "rules/rules_context.h"
#include "rules/run_edges.h"
#include "rules/year.h"

namespace va {
namespace {

constexpr uint64_t kSeed = 3000;

class CountingSink : public ReportSink {
 public:
  void Deliver(int, const std::vector<std::string>&) override { ++delivered; }
  long delivered = 0;
};

class NullLog : public EventLog {
 public:
  void Log(std::string_view) override {}
};

struct Shape {
  int empires;
  int units;
};

WorkEntry Entry(WorkKind kind, int owner, int record, int number, int x, int y, double z, int seen) {
  WorkEntry w;
  w.owner = static_cast<uint8_t>(owner);
  w.x = static_cast<uint8_t>(x);
  w.y = static_cast<uint8_t>(y);
  w.kind = kind;
  w.in_system = std::lround(z) == 1;
  w.record = record;
  w.number = static_cast<uint16_t>(number);
  w.seen_record = seen;
  return w;
}

// Five worlds per empire on distinct sectors, the first one owned; then the
// units: fleets and a few starbases per empire (at most 500 together), the
// rest IPBMs.
void BuildGame(GameState& game, MemorySeenMarks& seen, const Shape& shape, Rng& rng) {
  game.header.empire_count = static_cast<uint8_t>(shape.empires);
  game.header.year = 3000;
  game.empires.assign(shape.empires, EmpireRecord{});
  int size = game.MapSize();
  for (int e = 1; e <= shape.empires; ++e) {
    EmpireRecord& r = game.Empire(e);
    r.ownership = e % 3 == 0 ? kRogue : kPlayer;
    r.empire_name = "Bench " + std::to_string(e);
    r.tax_rate = static_cast<uint8_t>(30 + rng.Below(50));
  }
  std::vector<bool> used(static_cast<size_t>(size + 1) * (size + 1), false);
  for (int n = 0; n < 5 * shape.empires; ++n) {
    int x, y;
    do {
      x = 1 + static_cast<int>(rng.Below(size));
      y = 1 + static_cast<int>(rng.Below(size));
    } while (used[static_cast<size_t>(y) * (size + 1) + x]);
    used[static_cast<size_t>(y) * (size + 1) + x] = true;
    PlanetRecord p;
    p.x = static_cast<uint8_t>(x);
    p.y = static_cast<uint8_t>(y);
    p.potential = static_cast<uint8_t>(20 + rng.Below(130));
    p.production = p.potential / 2.0;
    p.status = 2;
    p.owner = static_cast<uint8_t>(n < shape.empires ? n + 1 : 0);
    p.build[1] = static_cast<uint16_t>(rng.Below(5));
    game.planets.push_back(p);
  }
  game.knowledge.assign(game.planets.size(), {});
  game.IndexPlanets();

  int per_empire = std::min(500, shape.units / shape.empires);
  int bases = std::max(1, per_empire / 20);
  int placed = 0;
  for (int e = 1; e <= shape.empires; ++e) {
    for (int id = 1; id <= per_empire; ++id, ++placed) {
      int x = 1 + static_cast<int>(rng.Below(size)), y = 1 + static_cast<int>(rng.Below(size));
      double z = rng.Below(2) ? 1.0 : 0.0;
      if (id <= bases) {
        StarbaseRecord b;
        b.base_id = static_cast<uint16_t>(id);
        b.owner = static_cast<uint8_t>(e);
        b.x = static_cast<uint8_t>(x);
        b.y = static_cast<uint8_t>(y);
        b.z = z;
        b.target_x = static_cast<uint8_t>(1 + rng.Below(size));
        b.target_y = b.y;
        b.assignment = 0;
        b.in_transit = true;
        VectorStore<StarbaseRecord> store(game.bases);
        int k = AppendUnit<StarbaseChain>(store, game.Empire(e), b);
        game.work.push_back(Entry(WorkKind::kStarbase, e, k, id, x, y, z, seen.Add()));
        continue;
      }
      FleetRecord f;
      f.fleet_id = static_cast<uint16_t>(id);
      f.owner = static_cast<uint8_t>(e);
      f.x = static_cast<uint8_t>(x);
      f.y = static_cast<uint8_t>(y);
      f.z = z;
      f.destroyers = static_cast<uint16_t>(rng.Below(30));
      f.cruisers = static_cast<uint16_t>(rng.Below(10));
      f.scouts = static_cast<uint16_t>(rng.Below(3));
      f.etacs = static_cast<uint16_t>(rng.Below(2));
      f.loaded_transports = static_cast<uint16_t>(rng.Below(3));
      if (f.TotalShips() == 0) f.destroyers = 1;
      f.max_speed = MaxSpeed(f);
      f.speed = f.max_speed;
      f.roe = f.HasWarships() ? 6 : 0;
      f.mission = static_cast<uint8_t>(rng.Below(14));
      f.target_x = static_cast<uint8_t>(1 + rng.Below(size));
      f.target_y = static_cast<uint8_t>(1 + rng.Below(size));
      f.target_z = static_cast<uint8_t>(rng.Below(2));
      f.target_id = static_cast<uint16_t>(1 + rng.Below(per_empire));
      VectorStore<FleetRecord> store(game.fleets);
      int k = AppendUnit<FleetChain>(store, game.Empire(e), f);
      game.work.push_back(Entry(WorkKind::kFleet, e, k, id, x, y, z, seen.Add()));
    }
  }
  for (int id = 1; placed < shape.units; ++placed, ++id) {
    int e = 1 + id % shape.empires;
    IpbmRecord m;
    m.ipbm_id = static_cast<uint16_t>(id);
    m.owner = static_cast<uint8_t>(e);
    m.x = static_cast<uint8_t>(1 + rng.Below(size));
    m.y = static_cast<uint8_t>(1 + rng.Below(size));
    m.target_x = static_cast<uint8_t>(1 + rng.Below(size));
    m.target_y = static_cast<uint8_t>(1 + rng.Below(size));
    VectorStore<IpbmRecord> store(game.ipbms);
    int k = AppendUnit<IpbmChain>(store, game.Empire(e), m);
    game.work.push_back(Entry(WorkKind::kIpbm, e, k, id, m.x, m.y, 0, seen.Add()));
  }
  game.ReindexWork();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void RunShape(const Shape& shape, int years) {
  GameState game;
  MemorySeenMarks seen;
  Rng rng(kSeed);
  BuildGame(game, seen, shape, rng);
  CountingSink sink;
  NullConsole console;
  NullLog log;
  RulesContext ctx(game, rng, sink, seen, console, log);
  int units = static_cast<int>(game.work.size());
  auto start = std::chrono::steady_clock::now();
  MergeGuardFleetsAtStart(ctx);
  for (int y = 0; y < years; ++y) RunGameYear(ctx);
  CleanUpAfterLastYear(ctx);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / years;
  std::printf("%7d %7d %12.1f %14.3f %12ld %10ld\n", shape.empires, units, ms, ms * 1000.0 / (units * 52.0),
              PeakKilobytes(), sink.delivered / years);
}

}  // namespace
}  // namespace va

int main(int argc, char** argv) {
  int years = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
  const va::Shape shapes[] = {
      {4, 100},   {4, 1000},  {4, 2000},   {9, 100},    {9, 1000},  {9, 4500},
      {16, 1000}, {16, 4000}, {16, 8000},  {25, 1000},  {25, 4000}, {25, 12500}, {25, 16000},
  };
  std::printf("%7s %7s %12s %14s %12s %10s\n", "empires", "units", "ms/year", "us/unit-week", "peak KB", "reports/yr");
  for (const va::Shape& s : shapes) va::RunShape(s, years);
  return 0;
}
