// vafix run as a sysop would: on games made by vautil --new-game and then
// damaged through gamedb, with the answers given as keys on standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/record_file.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"
#include "platform/game_dir.h"
#include "tests/support/run_program.h"
#include "door/game_load.h"
#include "door/game_save.h"
#include "door/new_records.h"
#include "door/session_test_fixture.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

using test::Program;
using test::RunOptions;
using test::TempDir;

// A directory with the game in a subdirectory, so vafix can be given the
// path from outside it.
struct Game {
  TempDir tmp;
  std::string path = tmp.File("game");
  GameDir dir{path};

  Game() {
    std::filesystem::create_directory(path);
    RunOptions o;
    o.cwd = path;
    o.env = {{"VA_SEED", "1234"}, {"VA_NOW", "2024-03-01T22:00"}};
    auto r = test::Run(Program("vautil"), {"--new-game", "4"}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out;
  }

  test::RunResult Fix(const std::string& keys, std::vector<std::string> args = {}) {
    RunOptions o;
    o.cwd = tmp.path();
    o.input = keys;
    if (args.empty()) args = {path};
    return test::Run(Program("vafix"), args, o);
  }

  std::map<std::string, std::vector<unsigned char>> Files() const {
    std::map<std::string, std::vector<unsigned char>> files;
    for (auto& e : std::filesystem::directory_iterator(path))
      files[e.path().filename().string()] = test::ReadFileBytes(e.path().string());
    return files;
  }

  bool WorkCopiesLeft() const {
    for (auto& [name, bytes] : Files())
      if (LowerName(name).ends_with(".new")) return true;
    return false;
  }
};

bool HasLine(const std::string& out, const std::string& line) {
  return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// Every empire's fleet and starbase chains walk strictly; returns the number
// of fleets reached.
int ExpectChainsConsistent(GameDir& dir) {
  std::vector<EmpireRecord> empires;
  RecordFile<EmpireRecord>(dir, kEmpireFile).ReadAll(empires);
  RecordFile<FleetRecord> fleets(dir, kFleetFile);
  RecordFile<StarbaseRecord> bases(dir, kStarbaseFile);
  int reached = 0;
  for (int k = 1; k <= static_cast<int>(empires.size()); ++k) {
    auto fw = CheckUnitChainStrict<FleetChain>(fleets, empires[k - 1], k);
    auto bw = CheckUnitChainStrict<StarbaseChain>(bases, empires[k - 1], k);
    EXPECT_TRUE(fw.ok()) << "fleets of empire " << k << ": " << ChainStatusText(fw.status);
    EXPECT_TRUE(bw.ok()) << "starbases of empire " << k << ": " << ChainStatusText(bw.status);
    reached += static_cast<int>(fw.records.size());
  }
  EXPECT_EQ(reached, fleets.Count()) << "fleet records that no chain reaches";
  return reached;
}

TEST(VafixE2eTest, DamagedFleetsAreDroppedAndTheRestRechained) {
  Game g;
  RecordFile<FleetRecord> fleets(g.dir, kFleetFile);
  RecordFile<EmpireRecord> empires(g.dir, kEmpireFile);
  int original = fleets.Count();
  ASSERT_EQ(original, 16);
  FleetRecord f;
  ASSERT_TRUE(fleets.Read(2, f));
  FleetRecord twin = f;  // a second fleet with f's number
  FleetRecord huge = f;
  huge.fleet_id = 40, huge.battleships = 3001, huge.cruisers = huge.destroyers = huge.scouts = huge.etacs = 0;
  huge.empty_transports = huge.loaded_transports = 0;
  FleetRecord unnumbered = f;
  unnumbered.fleet_id = 0;
  FleetRecord lost = f;
  lost.fleet_id = 41, lost.x = 19;
  for (const FleetRecord& r : {twin, huge, unnumbered, lost}) ASSERT_GT(fleets.Append(r), 0);
  // Something in every text base, and pointers to it.
  g.dir.ReplaceAll(kMessageFile, std::vector<uint8_t>(MessageRecord::kSize * 3, 1));
  g.dir.ReplaceAll(kReportFile, std::vector<uint8_t>(ReportRecord::kSize * 2, 1));
  g.dir.ReplaceAll(kIpbmFile, std::vector<uint8_t>(IpbmRecord::kSize, 1));
  for (int k = 1; k <= 4; ++k) {
    EmpireRecord e;
    empires.Read(k, e);
    e.first_message = e.last_message = 1, e.first_report = e.last_report = 2, e.first_ipbm = e.last_ipbm = 1;
    empires.Write(k, e);
  }

  auto r = g.Fix("YY");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(HasLine(r.out, "          > Read/Qualify Fleets:    20")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "Replacing old files with regenerated files.")) << r.out;
  EXPECT_FALSE(g.WorkCopiesLeft());

  ASSERT_EQ(fleets.Count(), original);  // the twin replaced its namesake
  EXPECT_EQ(ExpectChainsConsistent(g.dir), original);
  std::vector<FleetRecord> after;
  fleets.ReadAll(after);
  // Sorted by empire, then number; no number twice.
  for (size_t i = 1; i < after.size(); ++i)
    EXPECT_LT(std::pair(after[i - 1].owner, after[i - 1].fleet_id), std::pair(after[i].owner, after[i].fleet_id));
  for (const FleetRecord& a : after) {
    EXPECT_NE(a.fleet_id, 0);
    EXPECT_LE(a.x, 18);
    EXPECT_LE(a.TotalShips(), 3000);
  }
  for (const char* name : {kMessageFile, kReportFile, kIpbmFile}) EXPECT_EQ(g.dir.Size(name), 0) << name;
  for (int k = 1; k <= 4; ++k) {
    EmpireRecord e;
    empires.Read(k, e);
    EXPECT_EQ(e.first_message | e.last_message | e.first_report | e.last_report | e.first_ipbm | e.last_ipbm, 0);
  }

  // A repaired game passes a second repair unchanged.
  auto once = g.Files();
  r = g.Fix("YY");
  EXPECT_TRUE(HasLine(r.out, "Replacing old files with regenerated files.")) << r.out;
  EXPECT_TRUE(g.Files() == once);
}

TEST(VafixE2eTest, HaltsLeaveTheGameByteIdentical) {
  struct Case {
    const char* name;
    void (*damage)(GameDir&);
    const char* keys;
    const char* line;
    int code;  // 0 when the sysop said no, 1 when the repair halted on a problem
  } cases[] = {
      {"wrong empire count",
       [](GameDir& d) {
         RecordFile<GameHeader> header(d, kHeaderFile);
         GameHeader h;
         header.Read(1, h);
         h.empire_count = 9;
         header.Write(1, h);
       },
       "YY", "PROBLEM: Ascendra.dat claims 9 empires but Player.dat holds 4 records.", 1},
      {"answer N at the end", [](GameDir&) {}, "YN", "Erasing temporary work files...", 0},
      {"answer N at the start", [](GameDir&) {}, "N", "Begin restoration? Y/[N] N", 0},
      {"missing setup.dat", [](GameDir& d) { d.Remove(kSetupFile); }, "Y",
       "VAFIX program aborted.... Missing File: Setup.dat", 1},
      {"a door's token", [](GameDir& d) { d.ReplaceAll("fleets.tok", {}); }, "YN",
       "PROBLEM: Token files found: fleets.tok", 1},
  };
  for (const Case& c : cases) {
    Game g;
    c.damage(g.dir);
    auto before = g.Files();
    auto r = g.Fix(c.keys);
    EXPECT_EQ(r.exit_code, c.code) << c.name;
    EXPECT_TRUE(HasLine(r.out, c.line)) << c.name << "\n" << r.out;
    if (std::string(c.keys) != "N") {
      EXPECT_TRUE(HasLine(r.out, "VAFix halted.  Game files were not recovered.")) << c.name << "\n" << r.out;
    }
    EXPECT_TRUE(g.Files() == before) << c.name;
    EXPECT_FALSE(g.WorkCopiesLeft()) << c.name;
  }
}

TEST(VafixE2eTest, DirectoryGivenWithOrWithoutTrailingSlashOrAsCurrent) {
  for (std::string suffix : {"", "/", "cwd"}) {
    Game g;
    RunOptions o;
    o.input = "yy";
    o.cwd = suffix == "cwd" ? g.path : g.tmp.path();
    std::vector<std::string> args;
    if (suffix != "cwd") args = {g.path + suffix};
    auto r = test::Run(Program("vafix"), args, o);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(HasLine(r.out, "Replacing old files with regenerated files.")) << suffix << "\n" << r.out;
    EXPECT_EQ(ExpectChainsConsistent(g.dir), 16) << suffix;
    EXPECT_FALSE(g.WorkCopiesLeft()) << suffix;
  }
}

TEST(VafixE2eTest, CapitalSpellingsAndFileModesSurviveTheReplacement) {
  Game g;
  std::filesystem::rename(g.path + "/player.dat", g.path + "/PLAYER.DAT");
  std::filesystem::permissions(g.path + "/fleets.dat", std::filesystem::perms(0640));
  g.dir.Remove(kStarbaseFile);  // created empty, then replaced like the others
  auto r = g.Fix("YY");
  EXPECT_TRUE(HasLine(r.out, "Replacing old files with regenerated files.")) << r.out;
  auto files = g.Files();
  EXPECT_TRUE(files.count("PLAYER.DAT"));
  EXPECT_FALSE(files.count("player.dat"));
  EXPECT_TRUE(files.count("bases.dat"));
  EXPECT_EQ(std::filesystem::status(g.path + "/fleets.dat").permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640));
}

// The maintenance program's own integrity check accepts a repaired game.
TEST(VafixE2eTest, MaintenanceAcceptsTheRepairedGame) {
  if (!std::filesystem::exists(Program("vamaint"))) GTEST_SKIP() << "vamaint is not built";
  Game g;
  RecordFile<FleetRecord> fleets(g.dir, kFleetFile);
  FleetRecord f;
  fleets.Read(3, f);
  f.next = 77, f.fleet_id = 0;  // a broken link and a fleet that cannot stay
  fleets.Write(3, f);
  auto r = g.Fix("YY");
  ASSERT_TRUE(HasLine(r.out, "Replacing old files with regenerated files.")) << r.out;
  RunOptions o;
  o.cwd = g.path;
  o.env = {{"VA_NOW", "2024-03-01T22:00"}, {"VA_TOKEN_WAIT_MS", "10"}};
  auto m = test::Run(Program("vamaint"), {"/F", "/I"}, o);
  EXPECT_EQ(m.exit_code, 0) << m.out;
  EXPECT_EQ(m.out.find("failed integrity check"), std::string::npos) << m.out;
  EXPECT_EQ(m.out.find("restore"), std::string::npos) << m.out;
  EXPECT_EQ(ExpectChainsConsistent(g.dir), 15);
}

// A door call on the game in this process: the caller is empire 1.
struct DoorCallOn {
  SessionFixture call;
  explicit DoorCallOn(const std::string& path) : call(path) {
    call.OpenRemoteCall();
    LoadHeader(call.s, call.s.game);
    LoadEmpires(call.s, call.s.game);
    call.s.game.playerEmpire = 1;
    LoadStarbases(call.s, call.s.game);
    LoadPlanets(call.s, call.s.game);
    LoadFleets(call.s, call.s.game);
    LoadIpbms(call.s, call.s.game);
  }
  LoadedGame& game() { return call.s.game; }
  // Merges the fleet at `from` into the one at `into`, as the merge command does.
  void Merge(int from, int into) {
    FleetRecord& host = game().fleets[into];
    const FleetRecord& gone = game().fleets[from];
    host.battleships += gone.battleships, host.cruisers += gone.cruisers, host.destroyers += gone.destroyers;
    host.empty_transports += gone.empty_transports, host.loaded_transports += gone.loaded_transports;
    host.etacs += gone.etacs, host.scouts += gone.scouts;
    RemoveLoadedFleet(call.s, from);
  }
};

// (owner, fleet_id) -> ship counts, of every fleet the chains reach.
std::map<std::pair<int, int>, std::vector<int>> LiveFleets(GameDir& dir) {
  std::vector<EmpireRecord> empires;
  RecordFile<EmpireRecord>(dir, kEmpireFile).ReadAll(empires);
  RecordFile<FleetRecord> fleets(dir, kFleetFile);
  std::map<std::pair<int, int>, std::vector<int>> live;
  for (int k = 1; k <= static_cast<int>(empires.size()); ++k) {
    for (int record : CheckUnitChainStrict<FleetChain>(fleets, empires[k - 1], k).records) {
      FleetRecord f;
      fleets.Read(record, f);
      live[{f.owner, f.fleet_id}] = {f.battleships, f.cruisers, f.destroyers, f.empty_transports,
                                     f.loaded_transports, f.etacs, f.scouts};
    }
  }
  return live;
}

TEST(VafixE2eTest, FleetsRemovedOrAppendedByADoorCallStayDead) {
  Game g;
  RecordFile<EmpireRecord> empires(g.dir, kEmpireFile);
  EmpireRecord e;
  empires.Read(1, e);
  e.ownership = kPlayer;
  e.player_name = PadRight("JANE DOE", 25);
  empires.Write(1, e);

  {
    // A call that merged the 2nd Fleet into the 1st and saved.
    DoorCallOn door(g.path);
    ASSERT_EQ(door.game().fleets.size(), 4u);
    door.game().player().player_name = PadRight("JANE DOE", 25);
    door.Merge(1, 0);
    ASSERT_EQ(SaveGame(door.call.s, door.game()), SaveResult::kSaved);
  }
  const auto saved = LiveFleets(g.dir);
  ASSERT_EQ(saved.count({1, 2}), 0u);
  ASSERT_EQ(saved.size(), 15u);
  {
    // A call that detached ships into a new fleet and merged the 4th Fleet
    // into the 3rd, then died before its save.
    DoorCallOn door(g.path);
    ASSERT_EQ(door.game().fleets.size(), 3u);
    FleetRecord detached = door.game().fleets[1];
    detached.battleships = detached.cruisers = detached.empty_transports = detached.loaded_transports = 0;
    detached.etacs = detached.scouts = 0;
    detached.destroyers = 1;
    door.game().fleets[1].destroyers -= 1;
    ASSERT_GE(CreateFleetRecord(door.call.s, detached), 0);
    door.Merge(2, 1);
  }
  EXPECT_EQ(LiveFleets(g.dir), saved);

  auto r = g.Fix("YY");
  ASSERT_TRUE(HasLine(r.out, "Replacing old files with regenerated files.")) << r.out;
  // Neither the merged fleets nor the unsaved new one came back, and every
  // fleet has the ships of the last save.
  EXPECT_EQ(LiveFleets(g.dir), saved);
  EXPECT_EQ(ExpectChainsConsistent(g.dir), 15);
}

}  // namespace
}  // namespace va
