#include "rules/computer_empires.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gamedb/vocabulary.h"
#include "rules/commissioning.h"
#include "rules/computer_fleet_orders.h"
#include "rules/friendly_world.h"
#include "rules/test_game.h"

namespace va {
namespace {

using test::TestGame;

// The first random draw of a year with one rogue world is that world's
// defence roll: find a seed that makes it `r`.
uint64_t SeedWithFirstDraw(uint32_t r) {
  for (uint64_t seed = 1;; ++seed) {
    Rng probe(seed);
    if (probe.Below(100) == r) return seed;
  }
}

class RecordingConsole : public MaintConsole {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  bool Has(std::string_view text) const {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }
  std::vector<std::string> lines;
};

constexpr const char* kRogueLine = "Assigning fleet orders and build commands for computer controlled empires...";
constexpr const char* kAutopilotLine = "Auto-piloting fleet orders and build commands for inactive players...";

void MakeRogue(TestGame& g, int e) {
  EmpireRecord& r = g.game.Empire(e);
  r.ownership = kRogue;
  r.empire_name = "Rogues";
  r.player_name = std::string(EmpireRecord::kNameWidth, ' ');
}

struct BuildCase {
  const char* name;
  double production;
  double stored;
  int armies, batteries;
  bool base_in_orbit;
  uint32_t roll;  // the world's defence roll R: defences are skipped when R < L x 65 + 35
  // Expected orders: starbase, battleship, cruiser, destroyer, army, battery.
  int starbase, battleship, cruiser, destroyer, army, battery;
};

// Figures worked out by hand from the rules: budget = whole part of
// min(stored, production, or 5 x production under an own base); a starbase
// for 50 at a world of production 50+ without one; then armies and
// batteries toward 10 x production and production; then the biggest
// warships the budget and the world's production allow.
TEST(ComputerBuildsTest, RogueWorldOrdersFollowBudgetAndDefenceTargets) {
  const BuildCase cases[] = {
      // 100: base 50; army, battery (armies/10 = 0.1 > 0), 14 more armies.
      {"bare world, defences rolled", 100, 1000, 0, 0, false, 35, 1, 0, 0, 0, 15, 1},
      // 100: base 50, then a battleship 45 and a destroyer 5.
      {"bare world, defences skipped", 100, 1000, 0, 0, false, 34, 1, 1, 0, 1, 0, 0},
      // Stored goods 12.7 cap the budget at 12: six armies.
      {"poor world, defences rolled", 30, 12.7, 0, 0, false, 99, 0, 0, 0, 0, 6, 0},
      // Production 30 builds no battleship, 12 no cruiser: two destroyers.
      {"poor world, defences skipped", 30, 12.7, 0, 0, false, 0, 0, 0, 0, 2, 0, 0},
      // Base in orbit: budget min(400, 500) = 400; fully defended (L = 1)
      // always skips: 8 battleships 360, 2 cruisers 30, 2 destroyers 10.
      {"defended world under its base", 100, 400, 1000, 100, true, 99, 0, 8, 2, 2, 0, 0},
      // Budget min(1000, 500): 11 battleships 495 and a destroyer.
      {"rich world under its base", 100, 1000, 1000, 100, true, 99, 0, 11, 0, 1, 0, 0},
      // L = min(200/400, 10/40) = 0.25, so R < 51.25 skips; batteries lag
      // armies/10 = 20: two batteries use the whole budget of 40.
      {"batteries lag, defences rolled", 40, 100, 200, 10, false, 52, 0, 0, 0, 0, 0, 2},
      // Production 40: two cruisers 30 and two destroyers 10.
      {"batteries lag, defences skipped", 40, 100, 200, 10, false, 51, 0, 0, 2, 2, 0, 0},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g(4, SeedWithFirstDraw(c.roll));
    MakeRogue(g, 1);
    int n = g.AddPlanet(3, 3, 1, 150, c.production);
    PlanetRecord& p = g.game.Planet(n);
    p.stored_points = c.stored;
    p.armies = static_cast<uint16_t>(c.armies);
    p.ground_batteries = static_cast<uint16_t>(c.batteries);
    if (c.base_in_orbit) g.AddBase(1, 1, 3, 3, 1.0);
    ComputerEmpireOrders(g.ctx);
    EXPECT_EQ(p.build[kStarbase], c.starbase);
    EXPECT_EQ(p.build[kBattleship], c.battleship);
    EXPECT_EQ(p.build[kCruiser], c.cruiser);
    EXPECT_EQ(p.build[kDestroyer], c.destroyer);
    EXPECT_EQ(p.build[kArmy], c.army);
    EXPECT_EQ(p.build[kGroundBattery], c.battery);
    EXPECT_EQ(p.build[kScout] + p.build[kTroopTransport] + p.build[kEtac] + p.build[kIpbm], 0);
  }
}

TEST(ComputerBuildsTest, TaxRateIsProductionOverPotentialTimes65Rounded) {
  struct World {
    int potential;
    double production;
  };
  struct TaxCase {
    std::vector<World> worlds;
    int expected;
  };
  const TaxCase cases[] = {
      {{{100, 50}, {50, 10}}, 26},  // 60 x 65 / 150
      {{{150, 1}}, 0},              // 0.43
      {{{130, 1}}, 1},              // 0.5 rounds up
      {{{100, 100}}, 65},
  };
  for (const TaxCase& c : cases) {
    TestGame g;
    MakeRogue(g, 1);
    g.game.Empire(1).tax_rate = 90;
    int x = 2;
    for (const World& w : c.worlds) g.AddPlanet(x++, 2, 1, w.potential, w.production);
    ComputerEmpireOrders(g.ctx);
    EXPECT_EQ(g.game.Empire(1).tax_rate, c.expected);
  }
}

TEST(CommissioningTest, StardockWarshipsBecomeAFleetWithTheLowestFreeNumberInChainOrder) {
  TestGame g;
  MakeRogue(g, 1);
  int n = g.AddPlanet(5, 6, 1, 100, 10);
  int f1 = g.AddFleet(1, 1, 9, 9, 0.0);
  int f2 = g.AddFleet(1, 2, 9, 9, 0.0);
  int f4 = g.AddFleet(1, 4, 9, 9, 0.0);
  PlanetRecord& p = g.game.Planet(n);
  p.stardock = {0, 3, 2, 1, 4, 2, 1, 2, 0};  // [1..8]
  int marks_before = g.seen.Size();

  CommissionStardock(g.ctx, n, 10);

  ASSERT_EQ(g.game.fleets.size(), 4u);
  const FleetRecord& f = g.game.fleets.back();
  EXPECT_EQ(f.fleet_id, 3);
  EXPECT_EQ(f.destroyers, 3);
  EXPECT_EQ(f.cruisers, 2);
  EXPECT_EQ(f.battleships, 1);
  EXPECT_EQ(f.scouts + f.empty_transports + f.etacs, 0);
  EXPECT_EQ(f.max_speed, 4);
  EXPECT_EQ(f.speed, 0);
  EXPECT_EQ(f.mission, 0);
  EXPECT_EQ(f.roe, 10);
  EXPECT_EQ(f.x, 5);
  EXPECT_EQ(f.y, 6);
  EXPECT_EQ(f.z, 1.0);
  EXPECT_EQ(f.frac_x, 0.5);
  EXPECT_EQ(f.target_x, 5);
  EXPECT_EQ(f.target_y, 6);
  EXPECT_EQ(f.target_z, 1);
  // Linked between the 2nd and the 4th Fleet.
  EXPECT_EQ(g.Fleet(f2).next, f.self);
  EXPECT_EQ(f.next, f4);
  EXPECT_EQ(g.Fleet(f4).prev, f.self);
  EXPECT_EQ(g.game.Empire(1).first_fleet, f1);
  EXPECT_EQ(g.game.Empire(1).last_fleet, f4);

  ASSERT_EQ(g.game.bases.size(), 2u);
  EXPECT_EQ(g.game.bases[0].base_id, 1);
  EXPECT_EQ(g.game.bases[1].base_id, 2);
  for (const StarbaseRecord& b : g.game.bases) {
    EXPECT_EQ(b.assignment, 1);
    EXPECT_FALSE(b.in_transit);
    EXPECT_EQ(b.escort_fleet_id, 0);
    EXPECT_EQ(b.z, 1.0);
  }
  // Scouts, transports and ETACs wait in the stardock.
  EXPECT_EQ(p.stardock[kDestroyer] + p.stardock[kCruiser] + p.stardock[kBattleship] + p.stardock[kStarbase], 0);
  EXPECT_EQ(p.stardock[kScout], 4);
  EXPECT_EQ(p.stardock[kTroopTransport], 2);
  EXPECT_EQ(p.stardock[kEtac], 1);
  EXPECT_TRUE(g.ChainsIntact());

  // In play: three new work entries, each with its own work-file record.
  ASSERT_EQ(g.game.work.size(), 6u);
  EXPECT_EQ(g.seen.Size(), marks_before + 3);
  std::set<int> records;
  for (const WorkEntry& w : g.game.work) records.insert(w.seen_record);
  EXPECT_EQ(records.size(), 6u);
  int e = g.FleetEntry(f.self);
  ASSERT_GE(e, 0);
  EXPECT_EQ(g.game.FindFleetEntry(1, 3), e);
  EXPECT_TRUE(g.game.work[e].in_system);
  EXPECT_EQ(g.game.places.At(5, 6, true).size(), 3u);
}

TEST(CommissioningTest, StopsAtTheUnitLimitAndSplitsStocksPastTheShipLimit) {
  {
    TestGame g;
    MakeRogue(g, 1);
    int n = g.AddPlanet(5, 6, 1, 100, 10);
    for (int id = 1; id < kMaxUnitsPerEmpire; ++id) g.AddFleet(1, id, 9, 9, 0.0);
    PlanetRecord& p = g.game.Planet(n);
    p.stardock[kDestroyer] = 5;
    p.stardock[kStarbase] = 2;
    CommissionStardock(g.ctx, n, 10);
    EXPECT_EQ(UnitsInPlay(g.game, 1), kMaxUnitsPerEmpire);
    EXPECT_EQ(g.game.fleets.back().fleet_id, kMaxUnitsPerEmpire);
    EXPECT_TRUE(g.game.bases.empty());
    EXPECT_EQ(p.stardock[kStarbase], 2);
    EXPECT_TRUE(g.ChainsIntact());
  }
  {
    TestGame g;
    MakeRogue(g, 1);
    int n = g.AddPlanet(5, 6, 1, 100, 10);
    PlanetRecord& p = g.game.Planet(n);
    p.stardock[kBattleship] = 100;
    p.stardock[kDestroyer] = 3900;
    CommissionStardock(g.ctx, n, 6);
    ASSERT_EQ(g.game.fleets.size(), 2u);
    EXPECT_EQ(g.game.fleets[0].TotalShips(), kMaxFleetShips);
    EXPECT_EQ(g.game.fleets[0].battleships, 100);
    EXPECT_EQ(g.game.fleets[1].destroyers, 1000);
    EXPECT_EQ(g.game.fleets[1].roe, 6);
    EXPECT_EQ(p.stardock[kDestroyer], 0);
  }
}

TEST(ComputerEmpiresTest, RogueWorldCommissionsItsStardockAndGuardsItsBase) {
  TestGame g;
  MakeRogue(g, 1);
  int n = g.AddPlanet(5, 6, 1, 100, 10);
  PlanetRecord& p = g.game.Planet(n);
  p.stored_points = 0;  // no new orders to blur the picture
  p.stardock[kCruiser] = 4;
  p.stardock[kStarbase] = 2;
  ComputerEmpireOrders(g.ctx);

  ASSERT_EQ(g.game.fleets.size(), 1u);
  const FleetRecord& f = g.game.fleets[0];
  EXPECT_EQ(f.cruisers, 4);
  // At its own world with warships it guards; the first unescorted base is
  // taken over.
  EXPECT_EQ(f.mission, 4);
  EXPECT_EQ(f.target_id, 1);
  EXPECT_EQ(f.speed, 0);
  EXPECT_EQ(f.roe, 10);
  ASSERT_EQ(g.game.bases.size(), 2u);
  EXPECT_EQ(g.game.bases[0].escort_fleet_id, f.fleet_id);
  EXPECT_EQ(g.game.bases[1].escort_fleet_id, 0);
  EXPECT_FALSE(g.game.bases[1].in_transit);
  EXPECT_EQ(p.stardock[kCruiser] + p.stardock[kStarbase], 0);
  EXPECT_TRUE(g.ChainsIntact());
}

TEST(ComputerEmpiresTest, RogueFleetsMergeAtTheirWorldAndSeekTheBestWorldForItsDistance) {
  TestGame g;
  MakeRogue(g, 1);
  // Near but poor (distance 2 + 1 over production 2 = 1.5) against far but
  // rich (10 + 1 over 40 = 0.275).
  g.AddPlanet(3, 1, 1, 100, 2);
  int rich = g.AddPlanet(11, 1, 1, 100, 40);
  g.game.Planet(1).stored_points = g.game.Planet(rich).stored_points = 0;
  int away = g.AddFleet(1, 1, 1, 1, 0.0, 10);
  g.Fleet(away).scouts = 2;
  g.Fleet(away).roe = 8;
  // Two fleets in the rich world's system merge, whatever their missions.
  int a = g.AddFleet(1, 2, 11, 1, 1.0, 100);
  int b = g.AddFleet(1, 3, 11, 1, 1.0, 50);
  g.Fleet(b).mission = 7;
  g.Fleet(b).speed = 5;
  // A third one there would pass 3000 ships.
  int c = g.AddFleet(1, 4, 11, 1, 1.0, 2900);
  ComputerEmpireOrders(g.ctx);

  const FleetRecord& f = g.Fleet(away);
  EXPECT_EQ(f.mission, 2);
  EXPECT_EQ(f.target_x, 11);
  EXPECT_EQ(f.target_y, 1);
  EXPECT_EQ(f.target_z, 1);
  EXPECT_EQ(f.speed, f.max_speed);
  EXPECT_EQ(f.speed, 6);
  EXPECT_EQ(f.roe, 0);

  EXPECT_TRUE(g.FleetAlive(a));
  EXPECT_FALSE(g.FleetAlive(b));
  EXPECT_TRUE(g.FleetAlive(c));
  EXPECT_EQ(g.Fleet(a).destroyers, 150);
  for (int k : {a, c}) {
    EXPECT_EQ(g.Fleet(k).mission, 5);
    EXPECT_EQ(g.Fleet(k).speed, 0);
    EXPECT_EQ(g.Fleet(k).roe, 10);
    EXPECT_EQ(g.Fleet(k).target_x, 11);
  }
  EXPECT_TRUE(g.ChainsIntact());
}

TEST(ComputerEmpiresTest, RogueBasesMoveToTheBestWorld) {
  TestGame g;
  MakeRogue(g, 1);
  g.AddPlanet(8, 8, 1, 100, 50);
  int far = g.AddBase(1, 1, 2, 2, 0.0);
  int home = g.AddBase(1, 2, 8, 8, 1.0);
  ComputerEmpireOrders(g.ctx);
  EXPECT_EQ(g.Base(far).target_x, 8);
  EXPECT_EQ(g.Base(far).target_y, 8);
  EXPECT_EQ(g.Base(far).assignment, 1);
  EXPECT_TRUE(g.Base(far).in_transit);
  EXPECT_FALSE(g.Base(home).in_transit);
  EXPECT_EQ(g.Base(home).assignment, 1);
}

TEST(ComputerEmpiresTest, RogueWithoutWorldsSendsOutRoamingPatrols) {
  TestGame g(4, 5);
  MakeRogue(g, 2);
  g.AddPlanet(1, 1, 1, 100, 50);
  int scouts = g.AddFleet(2, 1, 4, 4, 0.0, 0);
  g.Fleet(scouts).scouts = 3;
  int warships = g.AddFleet(2, 2, 4, 4, 0.0, 7);
  FleetRecord& w = g.Fleet(warships);
  w.empty_transports = 2;
  w.etacs = 1;
  w.scouts = 1;
  w.max_speed = MaxSpeed(w);
  w.mission = 4;
  w.target_id = 1;
  int base = g.AddBase(2, 1, 4, 4, 0.0);
  g.Base(base).escort_fleet_id = 2;
  g.game.Empire(3).ownership = kRogue;  // a rogue is no player: no enemy

  ComputerEmpireOrders(g.ctx);

  EXPECT_FALSE(g.FleetAlive(scouts));
  ASSERT_TRUE(g.FleetAlive(warships));
  EXPECT_EQ(w.destroyers, 7);
  EXPECT_EQ(w.TotalShips(), 7);
  EXPECT_EQ(w.mission, 3);
  EXPECT_EQ(w.roe, 10);
  EXPECT_EQ(w.target_z, 0);
  EXPECT_EQ(w.max_speed, 6);
  EXPECT_EQ(w.speed, 6);
  EXPECT_FALSE(w.target_x == 4 && w.target_y == 4);
  EXPECT_GE(w.target_x, 1);
  EXPECT_LE(w.target_x, 18);
  EXPECT_GE(w.target_y, 1);
  EXPECT_LE(w.target_y, 18);
  EXPECT_FALSE(g.game.work[g.BaseEntry(base)].alive);
  EXPECT_EQ(g.game.Empire(2).first_base, 0);
  EXPECT_TRUE(g.ChainsIntact());
  const EmpireRecord& rogue = g.game.Empire(2);
  EXPECT_TRUE(rogue.enemy[1]);
  EXPECT_TRUE(rogue.enemy[4]);
  EXPECT_FALSE(rogue.enemy[3]);
}

TEST(ComputerEmpiresTest, CivilDisorderTurnsWorldlessEmpiresRogueAndTheClosingSwitchTurnsAll) {
  auto build = [](TestGame& g) {
    // Empire 1 a player, 2 unowned with a world, 3 unowned without one.
    for (int e : {2, 3}) {
      EmpireRecord& r = g.game.Empire(e);
      r.ownership = kUnowned;
      r.empire_name = "In Civil Disorder";
      r.enemy[4] = true;
    }
    g.game.Empire(2).empire_name = "Old Realm";
    g.game.Empire(4).ownership = kRogue;
    g.AddPlanet(1, 1, 1);
    g.AddPlanet(2, 2, 2);
    g.AddPlanet(3, 3, 4);
  };
  {
    TestGame g;
    build(g);
    ComputerEmpireOrders(g.ctx);
    EXPECT_EQ(g.game.Empire(2).ownership, kUnowned);
    const EmpireRecord& e3 = g.game.Empire(3);
    EXPECT_EQ(e3.ownership, kRogue);
    EXPECT_EQ(e3.empire_name, "Rogues");
    EXPECT_EQ(e3.player_name, std::string(25, ' '));
    EXPECT_TRUE(e3.enemy[1]);   // the player
    EXPECT_TRUE(e3.enemy[4]);   // kept: the game is open
    EXPECT_FALSE(e3.enemy[2]);  // not a player
  }
  {
    TestGame g;
    build(g);
    ConvertUnownedToRogues(g.ctx);
    const EmpireRecord& e2 = g.game.Empire(2);
    EXPECT_EQ(e2.ownership, kRogue);
    EXPECT_EQ(e2.empire_name, "Old Realm");
    EXPECT_FALSE(e2.enemy[4]);
    EXPECT_FALSE(e2.enemy[1]);  // it has a world
    const EmpireRecord& e3 = g.game.Empire(3);
    EXPECT_EQ(e3.ownership, kRogue);
    EXPECT_EQ(e3.empire_name, "Rogues");
    EXPECT_FALSE(e3.enemy[4]);
    EXPECT_TRUE(e3.enemy[1]);
    EXPECT_EQ(g.game.Empire(1).ownership, kPlayer);
  }
}

struct AutopilotCase {
  const char* name;
  int after;
  int year;
  int last_played;
  bool expected;
};

TEST(AutopilotTest, IdlePlayersGoOnAutopilotAfterTheSetYears) {
  const AutopilotCase cases[] = {
      {"idle the set years", 5, 3010, 3005, true},
      {"idle a year less", 5, 3010, 3006, false},
      {"never played, counted from 3000", 5, 3005, 0, true},
      {"never played, a year less", 5, 3004, 0, false},
      {"switch off", 0, 3100, 3000, false},
  };
  for (const AutopilotCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame g;
    RecordingConsole console;
    RulesContext ctx(g.game, g.rng, g.sink, g.seen, console, g.log);
    g.game.setup.autopilot_after_turns = static_cast<uint16_t>(c.after);
    g.game.header.year = static_cast<uint16_t>(c.year);
    for (int e = 1; e <= 4; ++e) g.game.Empire(e).last_played_year = static_cast<uint16_t>(c.year);
    g.game.Empire(2).last_played_year = static_cast<uint16_t>(c.last_played);
    g.AddPlanet(4, 4, 2);
    ComputerEmpireOrders(ctx);
    EXPECT_EQ(g.game.Empire(2).autopilot, c.expected);
    EXPECT_EQ(console.Has(kAutopilotLine), c.expected);
    EXPECT_FALSE(console.Has(kRogueLine));
    EXPECT_EQ(g.game.Empire(2).last_played_year, c.last_played);
    for (int e : {1, 3, 4}) EXPECT_FALSE(g.game.Empire(e).autopilot);
  }
}

TEST(AutopilotTest, PlayerOrdersStandAndAnEmpireWithoutWorldsStillGetsValidOrders) {
  TestGame g;
  RecordingConsole console;
  RulesContext ctx(g.game, g.rng, g.sink, g.seen, console, g.log);
  MakeRogue(g, 3);
  g.AddPlanet(9, 9, 3);
  for (int e : {1, 2}) g.game.Empire(e).autopilot = true;
  // Empire 1: one world with the player's own order, one without.
  int ordered = g.AddPlanet(2, 2, 1, 100, 100);
  int free = g.AddPlanet(6, 2, 1, 100, 100);
  for (int n : {ordered, free}) g.game.Planet(n).stored_points = 500;
  g.game.Planet(ordered).build[kScout] = 1;
  g.game.Planet(free).stardock[kDestroyer] = 4;
  int holding = g.AddFleet(1, 1, 9, 9, 0.0);
  g.Fleet(holding).roe = 8;
  int invading = g.AddFleet(1, 2, 9, 9, 0.0);
  g.Fleet(invading).mission = 7;
  g.Fleet(invading).speed = 6;
  g.Fleet(invading).target_x = 9;
  // Empire 2: no world at all.
  int lost = g.AddFleet(2, 1, 12, 3, 0.4);
  g.Fleet(lost).speed = 3;
  g.Fleet(lost).target_x = 1;

  ComputerEmpireOrders(ctx);

  EXPECT_TRUE(console.Has(kAutopilotLine));
  EXPECT_TRUE(console.Has(kRogueLine));
  EXPECT_EQ(g.game.Empire(1).tax_rate, 65);
  const PlanetRecord& po = g.game.Planet(ordered);
  EXPECT_EQ(po.build[kScout], 1);
  EXPECT_EQ(po.build[kStarbase] + po.build[kBattleship] + po.build[kArmy], 0);
  const PlanetRecord& pf = g.game.Planet(free);
  EXPECT_GT(pf.build[kStarbase] + pf.build[kBattleship], 0);
  // The commissioned fleet guards its world with the autopilot's rules.
  const FleetRecord& fresh = g.game.fleets.back();
  EXPECT_EQ(fresh.fleet_id, 3);
  EXPECT_EQ(fresh.mission, 5);
  EXPECT_EQ(fresh.roe, 6);
  // A fleet without a mission seeks a world; one with a mission keeps it.
  const FleetRecord& h = g.Fleet(holding);
  EXPECT_EQ(h.mission, 2);
  EXPECT_EQ(h.roe, 8);  // only a rogue's fleets go home avoiding combat
  EXPECT_EQ(h.speed, h.max_speed);
  EXPECT_EQ(h.target_x, 6);  // the nearer of two equal worlds
  EXPECT_EQ(h.target_y, 2);
  EXPECT_EQ(g.Fleet(invading).mission, 7);
  EXPECT_EQ(g.Fleet(invading).speed, 6);

  EXPECT_EQ(g.game.Empire(2).tax_rate, 0);
  const FleetRecord& l = g.Fleet(lost);
  EXPECT_EQ(l.mission, 0);
  EXPECT_EQ(l.speed, 0);
  EXPECT_EQ(l.target_x, 12);
  EXPECT_EQ(l.target_y, 3);
  EXPECT_EQ(l.target_z, 0);
  EXPECT_TRUE(g.ChainsIntact());
}

TEST(AutopilotTest, OnlyFleetsHoldingAtAWorldMerge) {
  TestGame g;
  g.game.Empire(1).autopilot = true;
  int n = g.AddPlanet(4, 4, 1, 100, 10);
  g.game.Planet(n).stored_points = 0;
  int keeper = g.AddFleet(1, 1, 4, 4, 1.0, 10);
  int guard = g.AddFleet(1, 2, 4, 4, 1.0, 5);
  g.Fleet(guard).mission = 5;
  g.Fleet(guard).target_x = 4;
  g.Fleet(guard).target_y = 4;
  int passing = g.AddFleet(1, 3, 4, 4, 1.0, 5);
  g.Fleet(passing).mission = 1;
  g.Fleet(passing).speed = 6;
  ComputerEmpireOrders(g.ctx);
  EXPECT_TRUE(g.FleetAlive(keeper));
  EXPECT_FALSE(g.FleetAlive(guard));
  EXPECT_TRUE(g.FleetAlive(passing));
  EXPECT_EQ(g.Fleet(keeper).destroyers, 15);
  EXPECT_EQ(g.Fleet(keeper).mission, 5);
  EXPECT_EQ(g.Fleet(keeper).roe, 6);
  EXPECT_EQ(g.Fleet(passing).mission, 1);
}

// Counts of a damaged planets.dat near 2^31: no sum of them overflows, and
// what leaves the stardock is what a game can hold.
TEST(CommissioningTest, DamagedStockCountsNearTwoToThe31stAreBounded) {
  constexpr int32_t kHuge = 2147483647;
  struct Case {
    int32_t battleships, cruisers, destroyers, starbases;
    int fleets;  // commissioned
    int starbases_made;
  };
  const Case cases[] = {
      // 65535 battleships and one cruiser: 22 fleets (the last holds 1536).
      {kHuge, 1, 0, 0, 22, 0},
      {kHuge, kHuge, kHuge, 0, 66, 0},  // 3 x 65535 ships in fleets of 3000
      {kHuge - 1, kHuge - 1, 2, 0, 44, 0},
      {0, 0, 0, kHuge, 0, 400},  // starbases only up to the unit limit
      {kHuge, kHuge, kHuge, kHuge, 66, 334},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.battleships) + " " + std::to_string(c.cruisers) + " " +
                 std::to_string(c.destroyers) + " " + std::to_string(c.starbases));
    TestGame g;
    MakeRogue(g, 1);
    int n = g.AddPlanet(5, 6, 1, 100, 10);
    for (int id = 1; id <= 100; ++id) g.AddFleet(1, id, 9, 9, 0.0);
    PlanetRecord& p = g.game.Planet(n);
    p.stardock[kBattleship] = c.battleships;
    p.stardock[kCruiser] = c.cruisers;
    p.stardock[kDestroyer] = c.destroyers;
    p.stardock[kStarbase] = c.starbases;
    CommissionStardock(g.ctx, n, 10);
    EXPECT_EQ(static_cast<int>(g.game.fleets.size()) - 100, c.fleets);
    EXPECT_EQ(static_cast<int>(g.game.bases.size()), c.starbases_made);
    EXPECT_LE(UnitsInPlay(g.game, 1), kMaxUnitsPerEmpire);
    int64_t commissioned = 0;
    for (size_t k = 100; k < g.game.fleets.size(); ++k) {
      EXPECT_LE(g.game.fleets[k].TotalShips(), kMaxFleetShips);
      EXPECT_GT(g.game.fleets[k].TotalShips(), 0);
      commissioned += g.game.fleets[k].TotalShips();
    }
    int64_t stock = 0;
    for (int32_t count : {c.battleships, c.cruisers, c.destroyers}) stock += std::min<int32_t>(count, 65535);
    EXPECT_EQ(commissioned, stock);
    for (int t : {kBattleship, kCruiser, kDestroyer}) EXPECT_EQ(p.stardock[t], 0);
    EXPECT_GE(p.stardock[kStarbase], 0);
    EXPECT_TRUE(g.ChainsIntact());
  }
}

// The search over an owner's listed worlds finds what the search over every
// world finds: nearest, nearest outside the fleet's own system, best for
// production, equal scores, and owners with one world or none.
TEST(ComputerOrderListsTest, ListedWorldsGiveTheWorldTheWholeSearchGives) {
  TestGame g(5);
  // Worlds of owners 0..4 spread over a 20 x 20 map, some at equal distance
  // from the fleets below, productions from 1 to 90.
  uint32_t r = 12345;
  auto next = [&r](uint32_t n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  g.AddPlanet(5, 5, 1);
  g.AddPlanet(9, 5, 1);  // as far from (7,5) as (5,5): world order decides
  g.AddPlanet(7, 5, 1);
  g.AddPlanet(12, 12, 3);  // empire 3's only world
  for (int i = 0; i < 60; ++i) {
    int x = 1 + static_cast<int>(next(20)), y = 1 + static_cast<int>(next(20));
    if (g.game.PlanetAt(x, y) != 0) continue;
    int owner = static_cast<int>(next(5));
    if (owner == 3) owner = 2;
    g.AddPlanet(x, y, owner, 100, 1 + static_cast<double>(next(90)));
  }
  const WorldsByOwner worlds(g.game);
  struct Probe {
    int owner, x, y;
    double z;
  };
  const Probe probes[] = {{1, 7, 5, 1.0}, {1, 7, 5, 0.0}, {1, 5, 5, 1.0}, {1, 5, 5, 0.2}, {2, 1, 1, 0.0},
                          {2, 20, 20, 1.0}, {3, 12, 12, 1.0}, {3, 1, 20, 0.0}, {4, 10, 10, 0.5}, {0, 3, 3, 0.0}};
  for (const Probe& p : probes) {
    FleetRecord f = NewFleetInSystem(p.owner, static_cast<uint8_t>(p.x), static_cast<uint8_t>(p.y));
    f.z = p.z;
    for (int mode : {kNearestWorld, kSeekHomeWorld, kBestWorldForProduction}) {
      SCOPED_TRACE(std::to_string(p.owner) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) + " mode " +
                   std::to_string(mode));
      FriendlyWorld whole = FindFriendlyWorld(g.ctx, f, mode);
      FriendlyWorld listed = FindFriendlyWorld(g.ctx, f, mode, worlds);
      EXPECT_EQ(listed.found, whole.found);
      EXPECT_EQ(listed.planet, whole.planet);
      EXPECT_EQ(listed.x, whole.x);
      EXPECT_EQ(listed.y, whole.y);
    }
  }
  // The cases whose answer is known.
  FleetRecord f = NewFleetInSystem(1, 7, 5);
  EXPECT_EQ(FindFriendlyWorld(g.ctx, f, kNearestWorld, worlds).planet, 3);
  EXPECT_EQ(FindFriendlyWorld(g.ctx, f, kSeekHomeWorld, worlds).planet, 1);
  f = NewFleetInSystem(3, 12, 12);
  EXPECT_FALSE(FindFriendlyWorld(g.ctx, f, kSeekHomeWorld, worlds).found);
  EXPECT_EQ(FindFriendlyWorld(g.ctx, f, kNearestWorld, worlds).planet, 4);
}

// The listed fleets and bases of an owner are the live ones a search of the
// whole work list finds, in its order, after units were added and lost.
TEST(ComputerOrderListsTest, ListedUnitsAreTheLiveOnesOfTheWholeList) {
  TestGame g(3);
  for (int id = 1; id <= 6; ++id) {
    g.AddFleet(1 + id % 3, id, id, 2, 0.0);
    g.AddBase(1 + (id + 1) % 3, id, id, 4, 1.0);
  }
  g.Ready();
  const OwnerLists lists(g.game);
  // Lost after the lists were made, and new ones (as commissioning adds
  // them) of every owner.
  g.game.KillWorkEntry(g.FleetEntry(2));
  g.game.KillWorkEntry(g.BaseEntry(4));
  for (int id = 7; id <= 9; ++id) {
    g.AddFleet(1 + id % 3, id, id, 6, 1.0);
    g.AddBase(1 + id % 3, id, id, 8, 1.0);
  }
  g.game.KillWorkEntry(g.FleetEntry(8));
  for (WorkKind kind : {WorkKind::kFleet, WorkKind::kStarbase}) {
    for (int owner = 0; owner <= 4; ++owner) {
      std::vector<int> expected;
      for (int i = 0; i < static_cast<int>(g.game.work.size()); ++i) {
        const WorkEntry& w = g.game.work[i];
        if (w.alive && w.kind == kind && w.owner == owner) expected.push_back(i);
      }
      EXPECT_EQ(kind == WorkKind::kFleet ? lists.LiveFleets(g.game, owner) : lists.LiveBases(g.game, owner), expected)
          << "owner " << owner;
    }
  }
}

}  // namespace
}  // namespace va
