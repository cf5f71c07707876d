// Speed, file work and memory of whole maintenance years: games of 4, 9, 16
// and 25 empires holding 100 to 16000 fleets, starbases and IPBMs on a mix
// of missions, written into a real game directory and run through the
// maintenance driver as vamaint runs it (/I /Y=1: tokens, check, backups,
// the year with its reports filed into results.dat, the save). A second
// kind of game is a war-time game after play: players, rogues and empires
// in civil disorder, all at war, fleets on fighting and scouting missions,
// and report bases already holding hundreds of reports per player; its
// /F /I run (everything but the year) is shown beside it.
//
// Prints: game, empires, units, milliseconds of the run (wall clock, with
// the fsyncs of backups and saves), its processor time, system calls of the
// run on the game directory, report records filed, peak memory of the
// process so far (ru_maxrss). Sizes run from small to large, so the peak belongs to
// the largest game so far.
//
// Usage: maint_bench                 every game, one run each
//        maint_bench --write DIR KIND  writes the largest game of KIND
//                                    (peace or war) into DIR and stops, for
//                                    timing the real vamaint from outside
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "maint/backups.h"
#include "maint/maint_console.h"
#include "maint/maint_run.h"
#include "platform/clock.h"
#include "rules/test_game.h"

namespace va {
namespace {

constexpr uint64_t kSeed = 3000;

struct Shape {
  int empires;
  int units;
  bool war;
};

struct QuietScreen : MaintScreen {
  void Line(std::string_view) override {}
};

// Five worlds per empire on distinct sectors, the first one owned; then the
// units: fleets and a few starbases per empire (at most 500 together), the
// rest IPBMs. At war every empire is every other's enemy, a third of them
// rogues and a third in civil disorder, and the fleets carry warships on
// fighting missions more often.
void BuildGame(test::TestGame& t, const Shape& shape) {
  GameState& game = t.game;
  Rng& rng = t.rng;
  int size = game.MapSize();
  for (int e = 1; e <= shape.empires; ++e) {
    EmpireRecord& r = game.Empire(e);
    r.ownership = e % 3 == 0 ? kRogue : kPlayer;
    if (shape.war && e % 3 == 1 && e > 1) r.ownership = kUnowned;
    r.empire_name = "Bench " + std::to_string(e);
    r.tax_rate = static_cast<uint8_t>(30 + rng.Below(50));
    r.last_played_year = 3000;
    if (shape.war)
      for (int o = 1; o <= shape.empires; ++o) r.enemy[o] = o != e;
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
  const uint8_t war_missions[] = {0, 1, 3, 3, 6, 7, 8, 9, 10, 11, 5, 3};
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
      f.cruisers = static_cast<uint16_t>(rng.Below(shape.war ? 20 : 10));
      f.scouts = static_cast<uint16_t>(rng.Below(3));
      f.etacs = static_cast<uint16_t>(rng.Below(2));
      f.loaded_transports = static_cast<uint16_t>(rng.Below(3));
      if (f.TotalShips() == 0) f.destroyers = 1;
      f.max_speed = MaxSpeed(f);
      f.speed = f.max_speed;
      f.roe = f.HasWarships() ? (shape.war ? 10 : 6) : 0;
      f.mission = shape.war ? war_missions[rng.Below(12)] : static_cast<uint8_t>(rng.Below(14));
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

// The game's files as the door leaves them; at war each player's report
// base already holds 400 reports of this year.
void WriteGame(const std::string& path, const test::TestGame& t, bool war) {
  GameDir dir(path);
  GameState game = t.game;
  game.header.empire_count = static_cast<uint8_t>(game.EmpireCount());
  for (int d = 1; d <= 7; ++d) game.header.maintenance_days[d] = true;
  game.setup = SetupRecord::Defaults();
  std::vector<ReportRecord> reports;
  if (war) {
    VectorStore<ReportRecord> store(reports);
    ReportRecord common;
    common.year = game.header.year;
    for (int n = 0; n < 400; ++n)
      for (int e = 1; e <= game.EmpireCount(); ++e) {
        if (game.Empire(e).ownership != kPlayer) continue;
        std::vector<std::string> lines{"From your Fleet Command Center:"};
        for (int i = 0; i < 6; ++i) lines.push_back("An earlier battle, line " + std::to_string(i) + ".");
        lines.push_back("<end of transmission>");
        AppendTextItem<ReportChain>(store, game.Empire(e), lines, common);
      }
  }
  auto h = game.header.Encode();
  auto s = game.setup.Encode();
  bool ok = dir.ReplaceAll(kHeaderFile, std::vector<uint8_t>(h.begin(), h.end())) &&
            dir.ReplaceAll(kSetupFile, std::vector<uint8_t>(s.begin(), s.end())) &&
            dir.ReplaceAll(kEmpireFile, EncodeRecords(game.empires)) &&
            dir.ReplaceAll(kPlanetFile, EncodeRecords(game.planets)) &&
            dir.ReplaceAll(kFleetFile, EncodeRecords(game.fleets)) &&
            dir.ReplaceAll(kStarbaseFile, EncodeRecords(game.bases)) &&
            dir.ReplaceAll(kIpbmFile, EncodeRecords(game.ipbms)) &&
            dir.ReplaceAll(kReportFile, EncodeRecords(reports)) && dir.ReplaceAll(kMessageFile, {});
  if (!ok) {
    std::fprintf(stderr, "maint_bench: cannot write the game into %s: %s\n", path.c_str(), dir.last_error().c_str());
    std::exit(1);
  }
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct RunFigures {
  double ms = 0;
  double cpu_ms = 0;
  uint64_t calls = 0;
  int code = 0;
};

RunFigures RunMaint(const std::string& path, const std::vector<std::string>& args) {
  FakeClock clock(LocalTime{2026, 3, 4, 21, 5, 0, 3});
  Rng rng(kSeed);
  GameDir dir(path);
  QuietScreen screen;
  MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, {}};
  auto start = std::chrono::steady_clock::now();
  double cpu_start = CpuMs();
  RunFigures f;
  f.code = RunMaintenance(ctx, args);
  f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  f.cpu_ms = CpuMs() - cpu_start;
  f.calls = dir.system_calls();
  return f;
}

int ReportsIn(const std::string& path) {
  return static_cast<int>(std::filesystem::file_size(path + "/" + kReportFile) / ReportRecord::kSize);
}

void RunShape(const Shape& shape) {
  char pattern[] = "/tmp/maint_bench_XXXXXX";
  std::string path = mkdtemp(pattern);
  int units;
  {
    test::TestGame t(shape.empires, kSeed);
    BuildGame(t, shape);
    units = static_cast<int>(t.game.work.size());
    WriteGame(path, t, shape.war);
  }
  std::string copy = path + "/../" + std::filesystem::path(path).filename().string() + "_f";
  if (shape.war) std::filesystem::copy(path, copy);
  int before = ReportsIn(path);
  RunFigures year = RunMaint(path, {"/I", "/Y=1"});
  int filed = ReportsIn(path) - before;
  std::printf("%-6s %7d %7d %9.1f %9.1f %9llu %9d %9ld", shape.war ? "war" : "peace", shape.empires, units, year.ms,
              year.cpu_ms, static_cast<unsigned long long>(year.calls), filed, PeakKilobytes());
  if (shape.war) {
    RunFigures f = RunMaint(copy, {"/F", "/I"});
    std::printf("   /F /I: %.1f ms, cpu %.1f ms, %llu calls", f.ms, f.cpu_ms,
                static_cast<unsigned long long>(f.calls));
    std::filesystem::remove_all(copy);
  }
  if (year.code != 0) std::printf("   (exit %d)", year.code);
  std::printf("\n");
  std::filesystem::remove_all(path);
}

}  // namespace
}  // namespace va

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
    bool war = std::strcmp(argv[3], "war") == 0;
    va::Shape shape = war ? va::Shape{25, 9400, true} : va::Shape{25, 16000, false};
    va::test::TestGame t(shape.empires, va::kSeed);
    va::BuildGame(t, shape);
    va::WriteGame(argv[2], t, war);
    return 0;
  }
  const va::Shape shapes[] = {
      {4, 100, false},    {4, 2000, false},   {9, 1000, false},    {9, 4500, false},
      {16, 4000, false},  {16, 8000, false},  {25, 4000, false},   {25, 12500, false},
      {25, 16000, false}, {9, 2000, true},    {25, 9400, true},
  };
  std::printf("%-6s %7s %7s %9s %9s %9s %9s %9s\n", "game", "empires", "units", "ms/run", "cpu ms", "syscalls",
              "records", "peak KB");
  for (const va::Shape& s : shapes) va::RunShape(s);
  return 0;
}
