// The door's load and save of the largest empire (500 units: 475 fleets and
// 25 starbases) in a 25-empire game written into a real directory by this
// program: the file steps of the call's load and the whole save, as the door
// runs them, with the tokens taken and released.
//
// Two layouts of the unit files: packed (each empire's records together, as
// after a packing) and interleaved (the empires' records taken in turn, as
// units commissioned over many calls leave them; the save then writes each
// record on its own, since the records between belong to other empires).
//
// Prints per layout: microseconds per load and per save, and the system
// calls each makes on the game directory.
//
// Usage: door_bench [repetitions, default 200]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "door/door_context.h"
#include "door/game_load.h"
#include "door/game_save.h"
#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/link.h"
#include "platform/rng.h"

namespace va {
namespace {

namespace fs = std::filesystem;

constexpr int kEmpires = 25;
constexpr int kFleets = 475;
constexpr int kBases = 25;

template <class Record>
void WriteFile(GameDir& dir, const char* name, const std::vector<Record>& records) {
  if (!RecordFile<Record>(dir, name).ReplaceAll(records)) {
    std::fprintf(stderr, "door_bench: cannot write %s: %s\n", name, dir.last_error().c_str());
    std::exit(1);
  }
}

void WriteGame(GameDir& dir, bool interleaved) {
  GameHeader header;
  header.year = 3010;
  header.empire_count = kEmpires;
  std::vector<EmpireRecord> empires(kEmpires);
  std::vector<PlanetRecord> planets(5 * kEmpires);
  for (int e = 1; e <= kEmpires; ++e) {
    EmpireRecord& r = empires[e - 1];
    r.ownership = kPlayer;
    r.player_name = "PLAYER " + std::to_string(e);
    r.player_name.resize(EmpireRecord::kNameWidth, ' ');
    r.empire_name = "Bench " + std::to_string(e);
    r.planet_count = 5;
    for (int n = 0; n < 5; ++n) {
      PlanetRecord& p = planets[(e - 1) * 5 + n];
      p.owner = static_cast<uint8_t>(e);
      p.x = static_cast<uint8_t>(1 + (e * 5 + n) % 45);
      p.y = static_cast<uint8_t>(1 + (e * 7 + n) % 45);
      p.potential = 100;
      p.production = 80;
    }
  }
  std::vector<FleetRecord> fleets;
  std::vector<StarbaseRecord> bases;
  VectorStore<FleetRecord> fleet_store(fleets);
  VectorStore<StarbaseRecord> base_store(bases);
  auto add_fleet = [&](int e, int id) {
    FleetRecord f;
    f.owner = static_cast<uint8_t>(e);
    f.fleet_id = static_cast<uint16_t>(id);
    f.x = f.y = static_cast<uint8_t>(1 + id % 45);
    f.z = 1.0;
    f.cruisers = static_cast<uint16_t>(id % 10);
    f.destroyers = 1;
    f.roe = 6;
    f.mission = static_cast<uint8_t>(id % 14);
    AppendUnit<FleetChain>(fleet_store, empires[e - 1], f);
  };
  auto add_base = [&](int e, int id) {
    StarbaseRecord b;
    b.owner = static_cast<uint8_t>(e);
    b.base_id = static_cast<uint16_t>(id);
    b.x = b.y = static_cast<uint8_t>(1 + id % 45);
    AppendUnit<StarbaseChain>(base_store, empires[e - 1], b);
  };
  if (interleaved) {
    for (int id = 1; id <= kFleets; ++id)
      for (int e = 1; e <= kEmpires; ++e) add_fleet(e, id);
    for (int id = 1; id <= kBases; ++id)
      for (int e = 1; e <= kEmpires; ++e) add_base(e, id);
  } else {
    for (int e = 1; e <= kEmpires; ++e) {
      for (int id = 1; id <= kFleets; ++id) add_fleet(e, id);
      for (int id = 1; id <= kBases; ++id) add_base(e, id);
    }
  }
  WriteFile(dir, kHeaderFile, std::vector<GameHeader>{header});
  WriteFile(dir, kEmpireFile, empires);
  WriteFile(dir, kPlanetFile, planets);
  WriteFile(dir, kFleetFile, fleets);
  WriteFile(dir, kStarbaseFile, bases);
  WriteFile(dir, kIpbmFile, std::vector<IpbmRecord>{});
}

struct Figures {
  double load_us = 0, save_us = 0;
  uint64_t load_calls = 0, save_calls = 0;
};

// The call's file steps of the load, for empire 13 (the middle of the files).
void Load(DoorContext& door, LoadedGame& game) {
  game = LoadedGame();
  LoadHeader(door, game);
  LoadEmpires(door, game);
  game.playerEmpire = 13;
  LoadStarbases(door, game);
  LoadPlanets(door, game);
  LoadFleets(door, game);
  LoadIpbms(door, game);
  if (door.call.doorClosing || game.fleets.size() != kFleets || game.bases.size() != kBases) {
    std::fprintf(stderr, "door_bench: the load failed\n");
    std::exit(1);
  }
}

Figures RunLayout(bool interleaved, int repetitions) {
  fs::path root = fs::temp_directory_path() / ("va_door_bench." + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  GameDir dir(root.string());
  WriteGame(dir, interleaved);
  FakeClock clock(LocalTime{2024, 3, 5, 14, 0, 0, 2});
  Rng rng(1);
  HeadlessConsole console;
  NullLink link;
  DoorContext door(clock, rng, dir, console, link);
  LoadedGame game;

  Figures fig;
  Load(door, game);  // warms the directory listing and the page cache
  uint64_t calls = dir.system_calls();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repetitions; ++i) Load(door, game);
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  fig.load_us = spent.count() / repetitions;
  fig.load_calls = (dir.system_calls() - calls) / repetitions;

  double saving = 0;
  uint64_t save_calls = 0;
  for (int i = 0; i < repetitions; ++i) {
    Load(door, game);
    for (FleetRecord& f : game.fleets) f.speed = static_cast<uint8_t>(i % 3);
    calls = dir.system_calls();
    start = std::chrono::steady_clock::now();
    if (SaveGame(door, game) != SaveResult::kSaved) {
      std::fprintf(stderr, "door_bench: the save failed\n");
      std::exit(1);
    }
    spent = std::chrono::steady_clock::now() - start;
    saving += spent.count();
    save_calls += dir.system_calls() - calls;
  }
  fig.save_us = saving / repetitions;
  fig.save_calls = save_calls / repetitions;
  fs::remove_all(root);
  return fig;
}

}  // namespace
}  // namespace va

int main(int argc, char** argv) {
  int repetitions = argc > 1 ? std::atoi(argv[1]) : 200;
  if (repetitions < 1) repetitions = 1;
  std::printf("layout        load us  load calls   save us  save calls\n");
  for (bool interleaved : {false, true}) {
    va::Figures f = va::RunLayout(interleaved, repetitions);
    std::printf("%-11s %9.1f %11llu %9.1f %11llu\n", interleaved ? "interleaved" : "packed", f.load_us,
                static_cast<unsigned long long>(f.load_calls), f.save_us,
                static_cast<unsigned long long>(f.save_calls));
  }
  return 0;
}
