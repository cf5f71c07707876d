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
#include <cstdio>
#include <cstdlib>

#include "rules/rules_context.h"
#include "rules/run_edges.h"
#include "rules/test_game.h"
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

// Five worlds per empire on distinct sectors, the first one owned; then the
// units: fleets and a few starbases per empire (at most 500 together), the
// rest IPBMs.
void BuildGame(test::TestGame& t, const Shape& shape) {
  GameState& game = t.game;
  Rng& rng = t.rng;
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
    int potential = 20 + static_cast<int>(rng.Below(130));
    t.AddPlanet(x, y, n < shape.empires ? n + 1 : 0, potential, potential / 2.0);
    game.planets.back().build[1] = static_cast<uint16_t>(rng.Below(5));
  }

  int per_empire = std::min(500, shape.units / shape.empires);
  int bases = std::max(1, per_empire / 20);
  int placed = 0;
  for (int e = 1; e <= shape.empires; ++e) {
    for (int id = 1; id <= per_empire; ++id, ++placed) {
      int x = 1 + static_cast<int>(rng.Below(size)), y = 1 + static_cast<int>(rng.Below(size));
      double z = rng.Below(2) ? 1.0 : 0.0;
      if (id <= bases) {
        StarbaseRecord& b = t.Base(t.AddBase(e, id, x, y, z));
        b.target_x = static_cast<uint8_t>(1 + rng.Below(size));
        b.assignment = 0;
        b.in_transit = true;
        continue;
      }
      FleetRecord& f = t.Fleet(t.AddFleet(e, id, x, y, z, static_cast<int>(rng.Below(30))));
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
    }
  }
  for (int id = 1; placed < shape.units; ++placed, ++id) {
    int e = 1 + id % shape.empires;
    int x = 1 + static_cast<int>(rng.Below(size)), y = 1 + static_cast<int>(rng.Below(size));
    int target_x = 1 + static_cast<int>(rng.Below(size)), target_y = 1 + static_cast<int>(rng.Below(size));
    t.AddIpbm(e, id, x, y, target_x, target_y);
  }
  t.Ready();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void RunShape(const Shape& shape, int years) {
  test::TestGame t(shape.empires, kSeed);
  BuildGame(t, shape);
  // Reports are counted and log lines dropped, so the peak memory is the game's.
  CountingSink sink;
  NullConsole console;
  NullLog log;
  RulesContext ctx(t.game, t.rng, sink, t.seen, console, log);
  int units = static_cast<int>(t.game.work.size());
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
