// Cost of game-file lookups in a crowded game directory (a BBS node
// directory may hold hundreds of files besides the game's): single
// lookups of a present file, of an absent token and of a file copied from
// DOS in capitals, and report filing as maintenance does it (one item of
// six lines appended to results.dat and chained per empire).
//
// Prints: files in the directory, then microseconds per lookup of each
// kind and per report filed.
//
// Usage: game_dir_bench [reports per size, default 2000]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/record_file.h"
#include "gamedb/text_records.h"
#include "platform/game_dir.h"

namespace va {
namespace {

namespace fs = std::filesystem;

double MicrosPer(int n, auto&& body) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) body(i);
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / n;
}

void Touch(const fs::path& path) { std::fclose(std::fopen(path.c_str(), "wb")); }

void RunSize(int fillers, int reports) {
  fs::path root = fs::temp_directory_path() / ("va_gamedir_bench." + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  for (int i = 0; i < fillers; ++i) Touch(root / ("node" + std::to_string(i) + ".log"));
  Touch(root / "results.dat");
  Touch(root / "PLAYER.DAT");
  GameDir dir(root.string());

  volatile bool sink = false;
  double present = MicrosPer(20000, [&](int) { sink = dir.Exists("results.dat"); });
  double absent = MicrosPer(20000, [&](int) { sink = dir.Exists("Fleets.Tok"); });
  double capitals = MicrosPer(20000, [&](int) { sink = dir.Exists("player.dat"); });

  std::vector<EmpireRecord> empires(25);
  RecordFile<ReportRecord> file(dir, "results.dat");
  std::vector<std::string> lines(6, std::string(60, 'x'));
  ReportRecord common;
  common.year = 3000;
  double filing = MicrosPer(reports, [&](int i) {
    if (AppendTextItem<ReportChain>(file, empires[i % 25], lines, common) == 0) std::abort();
  });

  std::printf("%7d %10.2f %10.2f %10.2f %12.1f\n", fillers + 2, present, absent, capitals, filing);
  fs::remove_all(root);
}

}  // namespace
}  // namespace va

int main(int argc, char** argv) {
  int reports = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (reports < 1) reports = 1;
  std::printf("%7s %10s %10s %10s %12s\n", "files", "present", "absent", "capitals", "us/report");
  for (int fillers : {0, 100, 500, 1000}) va::RunSize(fillers, reports);
  return 0;
}
