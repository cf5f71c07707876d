// Computer-controlled empires on games made by vautil --new-game and altered
// through gamedb: the closing switch, rogue tax rates, builds and
// commissioning, the autopilot switch (all through vamaint), and a 25-empire
// game of 24 rogues and one invading player played for 30 years in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"
#include "maint/integrity_check.h"
#include "platform/game_dir.h"
#include "platform/rng.h"
#include "rules/computer_empires.h"
#include "rules/year.h"
#include "tests/support/run_program.h"

namespace va {
namespace {

using test::Program;
using test::RunOptions;
using test::TempDir;

constexpr const char* kAutopilotLine = "Auto-piloting fleet orders and build commands for inactive players...";

struct Game {
  TempDir tmp;
  GameDir dir{tmp.path()};

  explicit Game(int empires, const char* seed = "4711") {
    auto r = test::Run(Program("vautil"), {"--new-game", std::to_string(empires)}, Options(seed));
    EXPECT_EQ(r.exit_code, 0) << r.out;
  }

  RunOptions Options(const char* seed = "99") const {
    RunOptions o;
    o.cwd = tmp.path();
    o.env = {{"VA_SEED", seed}, {"VA_NOW", "2024-03-01T22:00"}};
    o.timeout_ms = 300000;
    return o;
  }

  test::RunResult Maint(const std::vector<std::string>& args) {
    auto r = test::Run(Program("vamaint"), args, Options());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r;
  }

  template <class R>
  std::vector<R> All(const char* file) {
    std::vector<R> out;
    RecordFile<R>(dir, file).ReadAll(out);
    return out;
  }
  template <class R>
  void Put(const char* file, const std::vector<R>& records) {
    ASSERT_TRUE(RecordFile<R>(dir, file).ReplaceAll(records));
  }
  std::vector<EmpireRecord> Empires() { return All<EmpireRecord>(kEmpireFile); }
  std::vector<PlanetRecord> Planets() { return All<PlanetRecord>(kPlanetFile); }
  GameHeader Header() {
    GameHeader h;
    RecordFile<GameHeader>(dir, kHeaderFile).Read(1, h);
    return h;
  }
  void SetHeader(const GameHeader& h) { ASSERT_TRUE(RecordFile<GameHeader>(dir, kHeaderFile).Write(1, h)); }
  void SetSetup(const SetupRecord& s) { ASSERT_TRUE(RecordFile<SetupRecord>(dir, kSetupFile).Write(1, s)); }
  SetupRecord Setup() {
    SetupRecord s;
    RecordFile<SetupRecord>(dir, kSetupFile).Read(1, s);
    return s;
  }

  void MakePlayer(int e, const std::string& name, uint16_t last_played) {
    auto empires = Empires();
    EmpireRecord& r = empires[e - 1];
    r.ownership = kPlayer;
    r.player_name = name + std::string(EmpireRecord::kNameWidth - name.size(), ' ');
    r.empire_name = name;
    r.last_played_year = last_played;
    Put(kEmpireFile, empires);
  }
};

bool HasLine(const std::string& out, const std::string& line) {
  return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

int HomeWorld(const std::vector<PlanetRecord>& planets, int empire) {
  for (int n = 1; n <= static_cast<int>(planets.size()); ++n)
    if (planets[n - 1].owner == empire) return n;
  return 0;
}

// Orders of one world worked out from the build rules, for either result
// of the defence roll: [type] = count.
using Orders = std::array<int, 11>;
Orders ExpectedOrders(const PlanetRecord& p, bool base_in_orbit, bool defences) {
  Orders o{};
  double reach = base_in_orbit ? 5 * p.production : p.production;
  int budget = static_cast<int>(std::min(p.stored_points, reach));
  int army_target = static_cast<int>(10 * p.production), battery_target = static_cast<int>(p.production);
  if (!base_in_orbit && p.production >= 50 && budget >= 50) o[7] = 1, budget -= 50;
  while (defences) {
    int a = p.armies + o[9], b = p.ground_batteries + o[10];
    if (p.production >= 20 && b < battery_target && a / 10.0 > b && budget >= 20)
      ++o[10], budget -= 20;
    else if (p.production >= 2 && a < army_target && budget >= 2)
      ++o[9], budget -= 2;
    else
      break;
  }
  for (;;) {
    if (p.production >= 45 && budget >= 45)
      ++o[3], budget -= 45;
    else if (p.production >= 15 && budget >= 15)
      ++o[2], budget -= 15;
    else if (p.production >= 5 && budget >= 5)
      ++o[1], budget -= 5;
    else
      break;
  }
  return o;
}

// What the economy made of the orders: ships and bases in the stardock,
// armies and batteries added on the world.
Orders Built(const PlanetRecord& before, const PlanetRecord& after) {
  Orders o{};
  for (int t = 1; t <= 7; ++t) o[t] = after.stardock[t] - before.stardock[t];
  o[9] = after.armies - before.armies;
  o[10] = after.ground_batteries - before.ground_batteries;
  return o;
}

TEST(ComputerEmpiresE2eTest, ClosingSwitchAloneConvertsAndRogueWorldsTaxBuildAndCommission) {
  Game g(4);
  g.MakePlayer(1, "ALICE", 3000);
  // Rogue-to-be home worlds with goods to spend: one growing, one with full
  // defences (the roll cannot matter), one short of goods.
  auto planets = g.Planets();
  int h2 = HomeWorld(planets, 2), h3 = HomeWorld(planets, 3), h4 = HomeWorld(planets, 4);
  planets[h2 - 1].production = 60, planets[h2 - 1].stored_points = 400;
  planets[h3 - 1].stored_points = 900, planets[h3 - 1].armies = 1000, planets[h3 - 1].ground_batteries = 100;
  planets[h4 - 1].stored_points = 37.5;
  g.Put(kPlanetFile, planets);

  auto r = g.Maint({"/C", "/I"});
  EXPECT_EQ(g.Header().year, 3000) << r.out;
  auto empires = g.Empires();
  EXPECT_EQ(empires[0].ownership, kPlayer);
  for (int e = 2; e <= 4; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(empires[e - 1].ownership, kRogue);
    EXPECT_EQ(empires[e - 1].empire_name, "Rogues");
    EXPECT_EQ(empires[e - 1].player_name, std::string(25, ' '));
  }

  planets = g.Planets();
  g.Maint({"/I"});
  EXPECT_EQ(g.Header().year, 3001);
  auto after = g.Planets();
  empires = g.Empires();
  for (int e = 2; e <= 4; ++e) {
    SCOPED_TRACE(e);
    double q = 0, pot = 0;
    for (const PlanetRecord& p : planets)
      if (p.owner == e) q += p.production, pot += p.potential;
    EXPECT_EQ(empires[e - 1].tax_rate, std::lround(q * 65 / pot));
    int n = HomeWorld(planets, e);
    Orders built = Built(planets[n - 1], after[n - 1]);
    Orders rolled = ExpectedOrders(planets[n - 1], false, true);
    Orders skipped = ExpectedOrders(planets[n - 1], false, false);
    EXPECT_TRUE(built == rolled || built == skipped);
    EXPECT_NE(built, Orders{});
  }
  EXPECT_EQ(Built(planets[h3 - 1], after[h3 - 1]), ExpectedOrders(planets[h3 - 1], false, false));
  EXPECT_EQ(after[h2 - 1].stardock[7], 1);

  // The next year the stardock's warships join the rogue's fleets and its
  // starbases come into play at the world; transports and the like stay.
  auto fleets_before = g.All<FleetRecord>(kFleetFile);
  g.Maint({"/I"});
  auto fleets = g.All<FleetRecord>(kFleetFile);
  auto bases = g.All<StarbaseRecord>(kStarbaseFile);
  for (int e = 2; e <= 4; ++e) {
    SCOPED_TRACE(e);
    int n = HomeWorld(after, e);
    int warships_before = 0, warships_now = 0;
    for (const FleetRecord& f : fleets_before)
      if (f.owner == e) warships_before += f.Warships();
    for (const FleetRecord& f : fleets)
      if (f.owner == e) warships_now += f.Warships();
    const PlanetRecord& w = after[n - 1];
    EXPECT_EQ(warships_now, warships_before + w.stardock[1] + w.stardock[2] + w.stardock[3]);
    int own_bases = static_cast<int>(std::count_if(bases.begin(), bases.end(), [&](const StarbaseRecord& b) {
      return b.owner == e && b.x == w.x && b.y == w.y && b.assignment == 1;
    }));
    EXPECT_EQ(own_bases, w.stardock[7]);
  }
  // Chains come back strict from packing.
  empires = g.Empires();
  VectorStore<FleetRecord> fs(fleets);
  VectorStore<StarbaseRecord> bs(bases);
  for (int e = 1; e <= 4; ++e) {
    EXPECT_TRUE(CheckUnitChainStrict<FleetChain>(fs, empires[e - 1], e).ok());
    EXPECT_TRUE(CheckUnitChainStrict<StarbaseChain>(bs, empires[e - 1], e).ok());
  }
}

TEST(ComputerEmpiresE2eTest, IdlePlayersGoOnAutopilotAfterTheSetYears) {
  struct Case {
    int after_turns;
    bool expected;
  };
  for (Case c : {Case{6, true}, Case{7, false}}) {
    SCOPED_TRACE(c.after_turns);
    Game g(4);
    GameHeader h = g.Header();
    h.year = 3006;
    g.SetHeader(h);
    SetupRecord s = g.Setup();
    s.autopilot_after_turns = static_cast<uint16_t>(c.after_turns);
    g.SetSetup(s);
    g.MakePlayer(1, "IDLE", 3000);
    g.MakePlayer(2, "ACTIVE", 3005);
    g.MakePlayer(3, "NEVER", 0);  // assigned by the sysop, never called

    auto r = g.Maint({"/I"});
    EXPECT_EQ(HasLine(r.out, kAutopilotLine), c.expected) << r.out;
    auto empires = g.Empires();
    EXPECT_EQ(empires[0].autopilot, c.expected);
    EXPECT_FALSE(empires[1].autopilot);
    EXPECT_EQ(empires[2].autopilot, c.expected);
    EXPECT_EQ(empires[2].last_played_year, 0);
    EXPECT_EQ(empires[0].last_played_year, 3000);
  }
}

// /C with /Y=n converts and then processes the years, on the largest game.
TEST(ComputerEmpiresE2eTest, ClosingWithYearsRunsTwentyFourRoguesForThirtyYears) {
  Game g(25);
  g.MakePlayer(1, "LONER", 3000);
  auto r = g.Maint({"/C", "/Y=30", "/I"});
  EXPECT_EQ(g.Header().year, 3030) << r.out;
  EXPECT_TRUE(HasLine(r.out, "Assigning fleet orders and build commands for computer controlled empires...")) << r.out;
  auto empires = g.Empires();
  auto fleets = g.All<FleetRecord>(kFleetFile);
  auto bases = g.All<StarbaseRecord>(kStarbaseFile);
  VectorStore<FleetRecord> fs(fleets);
  VectorStore<StarbaseRecord> bs(bases);
  for (int e = 1; e <= 25; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(empires[e - 1].ownership, e == 1 ? kPlayer : kRogue);
    EXPECT_TRUE(CheckUnitChainStrict<FleetChain>(fs, empires[e - 1], e).ok());
    auto bw = CheckUnitChainStrict<StarbaseChain>(bs, empires[e - 1], e);
    EXPECT_TRUE(bw.ok());
    if (e > 1) {
      EXPECT_GT(bw.records.size(), 0u);  // every rogue world raised a starbase
    }
  }
  EXPECT_FALSE(g.dir.Exists(kErrorLogFile)) << test::ReadFileText(g.tmp.File("Errors.Txt"));
}

// 24 rogues and one player who sends invasion fleets at the nearest rogue
// worlds; the year's rules run in-process for 30 years.
class RogueWar {
 public:
  explicit RogueWar(Game& g) : rng_(20240301), ctx_(game_, rng_, sink_, seen_, console_, log_) {
    g.MakePlayer(1, "INVADER", 3000);
    game_.header = g.Header();
    game_.setup = g.Setup();
    std::string why;
    EXPECT_TRUE(RunIntegrityCheck(g.dir, kDataFiles, game_, &why)) << why;
    seen_ = MemorySeenMarks(static_cast<int>(game_.work.size()));
    ctx_.report.SetStardate(1, game_.header.year);
  }

  GameState game_;
  Rng rng_;
  CollectingReportSink sink_;
  MemorySeenMarks seen_;
  NullConsole console_;
  CollectingLog log_;
  RulesContext ctx_;
};

int Distance2(const PlanetRecord& a, const PlanetRecord& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

TEST(ComputerEmpiresE2eTest, TwentyFourRoguesAndAnInvaderPlayThirtyYears) {
  Game g(25);
  // The invasion forces, written into the player's fleets through gamedb:
  // each of its four fleets goes for one of the nearest rogue worlds.
  auto planets = g.Planets();
  int home = HomeWorld(planets, 1);
  std::vector<int> targets;
  for (int e = 2; e <= 25; ++e) targets.push_back(HomeWorld(planets, e));
  std::sort(targets.begin(), targets.end(), [&](int a, int b) {
    return Distance2(planets[a - 1], planets[home - 1]) < Distance2(planets[b - 1], planets[home - 1]);
  });
  auto fleets = g.All<FleetRecord>(kFleetFile);
  int sent = 0;
  for (FleetRecord& f : fleets) {
    if (f.owner != 1) continue;
    const PlanetRecord& t = planets[targets[sent++] - 1];
    f.battleships = static_cast<uint16_t>(60 + 40 * sent);
    f.cruisers = 20;
    f.loaded_transports = 120;
    f.empty_transports = f.etacs = f.scouts = f.destroyers = 0;
    f.max_speed = MaxSpeed(f);
    f.speed = f.max_speed;
    f.mission = 7;
    f.target_x = t.x, f.target_y = t.y, f.target_z = 1;
    f.roe = 10;
  }
  ASSERT_EQ(sent, 4);
  // The first target's owner has a fleet out at the far side of the map: it
  // is still on its way home when its world falls.
  int first_victim = planets[targets[0] - 1].owner;
  for (FleetRecord& f : fleets) {
    if (f.owner != first_victim) continue;
    const PlanetRecord& t = planets[targets[0] - 1];
    f.x = static_cast<uint8_t>(t.x > 22 ? 1 : 45), f.y = static_cast<uint8_t>(t.y > 22 ? 1 : 45), f.z = 0;
    f.target_x = f.x, f.target_y = f.y, f.target_z = 0;
    f.mission = 0, f.speed = 0;
    f.battleships = f.cruisers = f.etacs = f.scouts = f.empty_transports = f.loaded_transports = 0;
    f.destroyers = 20;
    f.max_speed = MaxSpeed(f);
    break;
  }
  g.Put(kFleetFile, fleets);

  RogueWar war(g);
  GameState& game = war.game_;
  ConvertUnownedToRogues(war.ctx_);  // the /C of the run
  for (int e = 2; e <= 25; ++e) ASSERT_EQ(game.Empire(e).ownership, kRogue);

  int captures = 0, patrol_orders = 0;
  std::vector<int> fleets_made(26, 0), bases_made(26, 0);
  std::vector<bool> worldless_seen(26, false);
  for (int year = 0; year < 30; ++year) {
    std::vector<uint8_t> owners;
    for (const PlanetRecord& p : game.planets) owners.push_back(p.owner);
    std::vector<bool> worldless(26, true);
    for (const PlanetRecord& p : game.planets) worldless[p.owner] = false;
    size_t fleets_before = game.fleets.size(), bases_before = game.bases.size();

    RunGameYear(war.ctx_);

    for (size_t k = fleets_before; k < game.fleets.size(); ++k) ++fleets_made[game.fleets[k].owner];
    for (size_t k = bases_before; k < game.bases.size(); ++k) ++bases_made[game.bases[k].owner];
    for (int n = 0; n < game.PlanetCount(); ++n)
      if (owners[n] != 1 && game.planets[n].owner == 1) ++captures;
    // A rogue that had no world when its orders were made: no bases left,
    // only warships, and patrols sent out.
    for (int e = 2; e <= 25; ++e) {
      if (!worldless[e]) continue;
      worldless_seen[e] = true;
      for (const WorkEntry& w : game.work) {
        if (!w.alive || w.owner != e) continue;
        ASSERT_EQ(w.kind, WorkKind::kFleet) << "a worldless rogue kept a starbase";
        const FleetRecord& f = game.FleetOf(w);
        EXPECT_EQ(f.TotalShips(), f.Warships());
        patrol_orders += f.mission == 3;
      }
    }
    VectorStore<FleetRecord> fs(game.fleets);
    VectorStore<StarbaseRecord> bs(game.bases);
    for (int e = 1; e <= 25; ++e) {
      ASSERT_TRUE(CheckUnitChainStrict<FleetChain>(fs, game.Empire(e), e).ok()) << "year " << year << " empire " << e;
      ASSERT_TRUE(CheckUnitChainStrict<StarbaseChain>(bs, game.Empire(e), e).ok()) << "year " << year;
    }
  }
  EXPECT_EQ(game.header.year, 3030);
  EXPECT_TRUE(war.log_.lines.empty()) << war.log_.lines.front();

  // Each battle the player fought left it one report that opens so.
  int battles = 0;
  for (const auto& r : war.sink_.reports) {
    std::string text;
    for (const std::string& l : r.lines) text += l + "\n";
    for (const char* opening : {"We were attacked by", "We were ambushed by", "We managed to catch",
                                "We successfully intercepted", "We lost all contact with"})
      if (text.find(opening) != std::string::npos) {
        ++battles;
        break;
      }
  }
  int rogues_without_worlds = 0;
  for (int e = 2; e <= 25; ++e) {
    SCOPED_TRACE(e);
    rogues_without_worlds += worldless_seen[e];
    // Every rogue world commissions a starbase in the third year; warships
    // wait for years in which it does not spend its budget on defences.
    EXPECT_GT(bases_made[e], 0);
    if (!worldless_seen[e] && HomeWorld(game.planets, e) != 0) {
      EXPECT_GT(fleets_made[e], 0);
    }
  }
  std::printf("battles %d, captures %d, rogues without worlds %d, patrol orders %d\n", battles, captures,
              rogues_without_worlds, patrol_orders);
  EXPECT_GT(battles, 0);
  EXPECT_GT(captures, 0);
  EXPECT_GT(rogues_without_worlds, 0);
  EXPECT_TRUE(worldless_seen[first_victim]);
  EXPECT_GT(patrol_orders, 0);
}

}  // namespace
}  // namespace va
