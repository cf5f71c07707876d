#include "rules/battle_report.h"

#include <gtest/gtest.h>

#include "rules/test_game.h"

namespace va {
namespace {

using test::TestGame;

// What a battle leaves behind besides its reports.
struct Aftermath {
  std::vector<std::array<uint8_t, FleetRecord::kSize>> fleets;
  std::vector<bool> alive;
  uint32_t next_draw = 0;
  std::vector<std::vector<std::string>> reports[3];  // [empire]
  bool sent_home[3] = {};                             // [empire]: the fleet's orders became mission 2
};

enum class Scene {
  kUnarmedDefender,  // side 2 is a few unarmed ships: it tends to scatter and regroup
  kGuardedTarget,    // side 1 arrives to bombard a world that a stronger fleet guards: it tends to flee
};

// Side 1 (empire 1) attacks side 2 (empire 2), with the given ownerships;
// the unarmed defender is on `mission` to (target, target).
Aftermath Fight(Scene scene, uint64_t seed, Ownership first, Ownership second, int mission = 1, int target = 7) {
  TestGame t(4, seed);
  t.game.Empire(1).ownership = first;
  t.game.Empire(2).ownership = second;
  t.game.Empire(1).enemy[2] = t.game.Empire(2).enemy[1] = true;
  t.AddPlanet(2, 2, 1);
  t.AddPlanet(9, 9, 2);
  int a, d;
  if (scene == Scene::kUnarmedDefender) {
    a = t.AddFleet(1, 1, 5, 5, 0.0, 0);
    t.Fleet(a).cruisers = 12;
    t.Fleet(a).roe = 10;
    d = t.AddFleet(2, 2, 5, 5, 0.0, 0);
    t.Fleet(d).scouts = 6;
    t.Fleet(d).etacs = 1;
    t.Fleet(d).mission = static_cast<uint8_t>(mission);
    t.Fleet(d).target_x = t.Fleet(d).target_y = static_cast<uint8_t>(target);
  } else {
    t.AddPlanet(5, 5, 2);
    a = t.AddFleet(1, 1, 5, 5, 1.0, 8);
    t.Fleet(a).roe = 4;
    t.Fleet(a).mission = 6;
    t.Fleet(a).speed = 3;
    d = t.AddFleet(2, 2, 5, 5, 1.0, 0);
    t.Fleet(d).battleships = 30;
    t.Fleet(d).mission = 5;
    t.Fleet(d).speed = 0;
  }
  for (int k : {a, d}) t.Fleet(k).max_speed = MaxSpeed(t.Fleet(k));
  t.Ready();
  FightBattle(t.ctx, t.FleetEntry(a), t.FleetEntry(d), false);

  Aftermath out;
  for (const FleetRecord& f : t.game.fleets) out.fleets.push_back(f.Encode());
  for (const WorkEntry& w : t.game.work) out.alive.push_back(w.alive);
  out.next_draw = t.rng.Below(1u << 30);
  for (int e = 1; e <= 2; ++e) out.reports[e] = t.ReportsTo(e);
  out.sent_home[1] = t.FleetAlive(a) && t.Fleet(a).mission == 2;
  out.sent_home[2] = t.FleetAlive(d) && t.Fleet(d).mission == 2;
  return out;
}

// A side whose empire keeps no reports fights the same battle and gets the
// same orders after it (regrouping, flight home) as a player would: only its
// report is missing.
TEST(BattleReportTest, SidesThatKeepNoReportsFightAndRegroupAsPlayersDo) {
  struct Case {
    const char* name;
    Scene scene;
    int silent;  // the side whose empire is not a player
    Ownership ownership;
  };
  const Case cases[] = {
      {"rogue defender scatters", Scene::kUnarmedDefender, 2, kRogue},
      {"unowned defender scatters", Scene::kUnarmedDefender, 2, kUnowned},
      {"rogue attacker", Scene::kUnarmedDefender, 1, kRogue},
      {"rogue attacker flees a guarded world", Scene::kGuardedTarget, 1, kRogue},
      {"unowned defender of a guarded world", Scene::kGuardedTarget, 2, kUnowned},
  };
  for (const Case& c : cases) {
    int sent_home = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      Aftermath players = Fight(c.scene, seed, kPlayer, kPlayer);
      Aftermath mixed = Fight(c.scene, seed, c.silent == 1 ? c.ownership : kPlayer,
                             c.silent == 2 ? c.ownership : kPlayer);
      EXPECT_EQ(mixed.fleets, players.fleets);
      EXPECT_EQ(mixed.alive, players.alive);
      EXPECT_EQ(mixed.next_draw, players.next_draw);
      int other = 3 - c.silent;
      EXPECT_EQ(mixed.reports[other], players.reports[other]);
      EXPECT_EQ(players.reports[c.silent].size(), 1u);
      EXPECT_TRUE(mixed.reports[c.silent].empty());
      sent_home += mixed.sent_home[c.silent];
    }
    // The orders that follow a battle were among what ran unreported.
    if ((c.scene == Scene::kUnarmedDefender && c.silent == 2) || (c.scene == Scene::kGuardedTarget && c.silent == 1)) {
      EXPECT_GT(sent_home, 0) << c.name;
    }
  }
}

// A fleet that scattered regroups at its owner's nearest other world, and
// its report says which mission it gave up for it.
TEST(BattleReportTest, ScatteredFleetSaysWhichMissionItGaveUp) {
  struct Case {
    int mission, target;
    const char* gave_up;
  } cases[] = {
      {0, 7, ""},
      {1, 7, "abort our mission and to "},
      {5, 9, "abort our mission of guarding planet \"World2\" and to "},
      {5, 8, "abort our mission of guarding the world in System(8,8) and to "},
      {9, 8, "abort our mission of viewing the world in System(8,8) and to "},
      {12, 8, "abort our mission of colonizing the world in System(8,8) and to "},
  };
  for (const Case& c : cases) {
    const std::string expected = std::string("After reassembling our fleet, we've decided to ") + c.gave_up +
                                 "seek the safety of a friendly controlled solar system at maximum speed. Until "
                                 "ordered otherwise, we are going to avoid contact with alien crafts. Our new "
                                 "destination is planet \"World2\", located in System(9,9). ";
    int regrouped = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      Aftermath a = Fight(Scene::kUnarmedDefender, seed, kPlayer, kPlayer, c.mission, c.target);
      if (!a.sent_home[2]) continue;
      ++regrouped;
      ASSERT_EQ(a.reports[2].size(), 1u);
      std::string body = TestGame::Body(a.reports[2][0]);
      EXPECT_NE(body.find(expected), std::string::npos) << c.mission << ": " << body;
    }
    EXPECT_GT(regrouped, 0) << c.mission;
  }
}

// The ship list as the battle reports and the assault reports write it.
TEST(BattleReportTest, ShipListText) {
  auto counts = [](std::initializer_list<std::pair<int, int>> items) {
    UnitCounts c{};
    for (auto [type, n] : items) c[type] = n;
    return c;
  };
  struct Case {
    UnitCounts counts;
    int base_id;
    const char* text;
  };
  const Case cases[] = {
      {counts({}), 0, ""},
      {counts({{kUnitStarbase, 1}}), 0, ""},
      {counts({{kUnitStarbase, 1}}), 7, "Starbase 7. "},
      {counts({{kUnitCruiser, 1}}), 0, "1 cruiser. "},
      {counts({{kUnitBattleship, 2}, {kUnitScout, 1}}), 0, "2 battleships and 1 scout. "},
      {counts({{kUnitBattleship, 3}, {kUnitDestroyer, 1}, {kUnitEmptyTransport, 1}, {kUnitLoadedTransport, 1},
               {kUnitEtac, 2}, {kUnitStarbase, 1}}),
       12,
       "3 battleships, 1 destroyer, 2 troop transport ships carrying 1 army and 2 ETAC ships. Starbase 12. "},
      {counts({{kUnitLoadedTransport, 4}}), 0, "4 troop transport ships carrying 4 armies. "},
      {counts({{kUnitEmptyTransport, 1}}), 0, "1 troop transport ship. "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShipListText(c.counts, c.base_id), c.text);
    // The item list gives the same words.
    std::vector<std::string> items = ShipListItems(c.counts);
    std::string joined = items.empty() ? "" : JoinedList(items) + ". ";
    if (c.counts[kUnitStarbase] && c.base_id) joined += "Starbase " + std::to_string(c.base_id) + ". ";
    EXPECT_EQ(joined, c.text);
  }
}

}  // namespace
}  // namespace va
