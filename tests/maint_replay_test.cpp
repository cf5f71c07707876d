// Replays of whole games through the real vamaint, compared file by file
// with the SHA-256 digests of the files an earlier build made from the same
// game, seed and clock. A change that only makes maintenance faster must
// leave every digest as it is.
//
// The digests live in tests/maint_replay_digests.txt. Only a deliberate
// change of the game's rules or file contents may renew them:
//   VA_REPLAY_WRITE=$PWD/tests/maint_replay_digests.txt build/bin/maint_replay_test
// and the new file is committed with that change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "gamedb/missions.h"
#include "tests/maint_e2e_fixture.h"
#include "tests/support/sha256.h"

#ifndef VA_REPLAY_DIGESTS
#error "VA_REPLAY_DIGESTS names the reference digests"
#endif

namespace va {
namespace {

using namespace maint_e2e;

// Case, step and file -> digest.
using Digests = std::map<std::string, std::string>;

void DigestDirectory(const std::string& path, const std::string& prefix, Digests& out) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) out[prefix + " " + name] = test::Sha256Hex(test::ReadFileBytes(path + "/" + name));
}

Digests ReadDigests(const std::string& file) {
  Digests d;
  std::ifstream in(file);
  std::string kase, step, name, digest;
  while (in >> kase >> step >> name >> digest) d[kase + " " + step + " " + name] = digest;
  return d;
}

void SetAllAtWar(GameEditor& g) {
  std::vector<EmpireRecord> empires = g.Empires();
  for (int e = 1; e <= static_cast<int>(empires.size()); ++e) {
    EmpireRecord r = empires[e - 1];
    for (int o = 1; o <= static_cast<int>(empires.size()); ++o) r.enemy[o] = o != e;
    g.SetEmpire(e, r);
  }
}

// Every fleet gets orders. At war it sets out against the home world of the
// next empire (patrols, bombardments, invasions, blitzes); in peace it
// explores and settles the worlds (moves, scouting, views, colonisation),
// each with the ships its mission needs.
void GiveFleetsOrders(GameEditor& g, bool war) {
  std::vector<EmpireRecord> empires = g.Empires();
  int count = static_cast<int>(empires.size());
  int worlds = RecordFile<PlanetRecord>(g.dir, kPlanetFile).Count();
  std::vector<std::pair<int, int>> homes(count + 1, {1, 1});
  for (int n = worlds; n >= 1; --n) {
    PlanetRecord p = g.Planet(n);
    if (p.owner >= 1 && p.owner <= count) homes[p.owner] = {p.x, p.y};
  }
  const uint8_t war_missions[] = {kMissionPatrol, kMissionBombard, kMissionInvade, kMissionBlitz, kMissionMove};
  const uint8_t peace_missions[] = {kMissionMove, kMissionScoutSector, kMissionScoutSystem, kMissionView,
                                    kMissionColonize};
  int fleets = RecordFile<FleetRecord>(g.dir, kFleetFile).Count();
  for (int k = 1; k <= fleets; ++k) {
    FleetRecord f = g.Fleet(k);
    if (f.owner < 1 || f.owner > count) continue;
    if (war) {
      int foe = f.owner % count + 1;
      f.mission = war_missions[k % 5];
      f.target_x = static_cast<uint8_t>(homes[foe].first);
      f.target_y = static_cast<uint8_t>(homes[foe].second);
      f.roe = 10;
      f.cruisers = static_cast<uint16_t>(f.cruisers + 20);
      f.battleships = static_cast<uint16_t>(f.battleships + 5);
      f.loaded_transports = static_cast<uint16_t>(f.loaded_transports + 10);
    } else {
      PlanetRecord world = g.Planet(1 + (k * 7) % worlds);
      f.mission = peace_missions[k % 5];
      f.target_x = world.x;
      f.target_y = world.y;
      f.scouts = static_cast<uint16_t>(f.scouts + 2);
      f.etacs = static_cast<uint16_t>(f.etacs + 1);
    }
    f.target_z = 1;
    f.max_speed = MaxSpeed(f);
    f.speed = f.max_speed;
    g.SetFleet(k, f);
  }
}

struct ReplayCase {
  const char* name;
  int empires;       // 0: the benchmark's largest game of kind `war` instead
  int players;       // the first empires become players
  bool war;          // all at war, fleets sent against their neighbours
  std::vector<std::vector<std::string>> runs;  // vamaint's switches, run by run
};

void MakeGame(const std::string& path, const ReplayCase& c) {
  if (c.empires == 0) {
    // Thousands of units and, at war, busy report bases: reports filed in
    // many blocks, escorts, crowded places. A change of the benchmark's
    // games renews their digests too.
    RunResult r = Run(Program("maint_bench"), {"--write", path, c.war ? "war" : "peace"}, RunOptions{});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    return;
  }
  RunOptions o;
  o.cwd = path;
  o.env = {{"VA_SEED", "20260304"}, {"VA_NOW", "2026-03-04T04:00"}};
  RunResult r = Run(Program("vautil"), {"--new-game", std::to_string(c.empires)}, o);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  GameEditor g(path);
  for (int e = 1; e <= c.players; ++e) g.MakePlayer(e, "PLAYER " + std::to_string(e), "Realm " + std::to_string(e));
  g.AddReport(1, {"From your Fleet Command Center:", "Old report.", "<end of transmission>"}, 2990);
  int dropped = g.AddReport(2, {"From your Fleet Command Center:", "Deleted report.", "<end of transmission>"});
  g.AddReport(2, {"From your Fleet Command Center:", "Kept report.", "<end of transmission>"});
  g.DeleteReport(2, dropped);
  g.AddMessage(2, 1, {"Hello.", "Peace?"});
  g.AddMessage(1, 2, {"Never."});
  if (c.war) SetAllAtWar(g);
  GiveFleetsOrders(g, c.war);
}

const ReplayCase kCases[] = {
    {"peace4", 4, 2, false, {{"/I"}, {"/I"}, {"/I", "/Y=2", "/R"}}},
    {"war4", 4, 2, true, {{"/C"}, {"/I"}, {"/I", "/Y=3"}, {"/I", "/R"}}},
    {"peace9", 9, 5, false, {{"/I", "/Y=2"}, {"/I"}}},
    {"war16", 16, 10, true, {{"/C"}, {"/I", "/Y=2"}, {"/I", "/R"}}},
    {"war25", 25, 8, true, {{"/I"}, {"/C"}, {"/I", "/Y=4", "/R"}}},
    {"bench_peace", 0, 0, false, {{"/I"}, {"/I", "/Y=4"}}},
    {"bench_war", 0, 0, true, {{"/I"}, {"/I", "/R"}, {"/I", "/Y=4"}}},
};

TEST(MaintReplayTest, EveryGameFileMatchesTheReferenceRunByRun) {
  const char* write_to = std::getenv("VA_REPLAY_WRITE");
  Digests reference = ReadDigests(VA_REPLAY_DIGESTS);
  if (!write_to) {
    ASSERT_FALSE(reference.empty()) << "no digests in " << VA_REPLAY_DIGESTS;
  }
  Digests got;
  for (const ReplayCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeGame(dir.path(), c));
    DigestDirectory(dir.path(), std::string(c.name) + " 0", got);
    for (size_t run = 0; run < c.runs.size(); ++run) {
      RunResult r = RunMaint(dir.path(), c.runs[run]);
      ASSERT_EQ(r.exit_code, 0) << r.out;
      DigestDirectory(dir.path(), std::string(c.name) + " " + std::to_string(run + 1), got);
    }
    // The games at war must have fought, or they replay nothing of combat.
    std::string reports;
    for (unsigned char b : test::ReadFileBytes(dir.path() + "/" + kReportFile)) reports += static_cast<char>(b);
    size_t battles = 0;
    for (size_t at = reports.find("intercepted "); at != std::string::npos; at = reports.find("intercepted ", at + 1))
      ++battles;
    if (c.war) {
      EXPECT_GT(battles, 0u) << "no battle in " << c.name;
    }
    std::printf("%s: %zu bytes of reports, %zu interceptions\n", c.name, reports.size(), battles);
  }
  if (write_to) {
    std::ofstream out(write_to);
    for (const auto& [key, digest] : got) out << key << " " << digest << "\n";
    ASSERT_TRUE(out.good()) << write_to;
    GTEST_SKIP() << "wrote " << got.size() << " digests to " << write_to;
  }
  std::vector<std::string> missing, extra, changed;
  for (const auto& [key, digest] : reference) {
    auto at = got.find(key);
    if (at == got.end()) {
      missing.push_back(key);
    } else if (at->second != digest) {
      changed.push_back(key);
    }
  }
  for (const auto& [key, digest] : got)
    if (!reference.count(key)) extra.push_back(key);
  auto list = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& k : v) s += "\n  " + k;
    return s;
  };
  EXPECT_TRUE(changed.empty()) << "files that differ from the reference (case, run, file):" << list(changed);
  EXPECT_TRUE(missing.empty()) << "files the reference has and this replay lacks:" << list(missing);
  EXPECT_TRUE(extra.empty()) << "files this replay made that the reference lacks:" << list(extra);
}

}  // namespace
}  // namespace va
