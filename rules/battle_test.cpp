#include "rules/battle.h"

#include <gtest/gtest.h>

namespace va {
namespace {

FleetRecord Ships(int battleships, int cruisers, int destroyers, int scouts = 0, int etacs = 0) {
  FleetRecord f;
  f.owner = 1;
  f.battleships = static_cast<uint16_t>(battleships);
  f.cruisers = static_cast<uint16_t>(cruisers);
  f.destroyers = static_cast<uint16_t>(destroyers);
  f.scouts = static_cast<uint16_t>(scouts);
  f.etacs = static_cast<uint16_t>(etacs);
  f.max_speed = MaxSpeed(f);
  return f;
}

BattleSide SideOf(const FleetRecord& f, int owner, int roe) {
  BattleSide s;
  s.owner = owner;
  AddFleetUnits(s, f);
  s.speed = f.max_speed;
  s.roe = roe;
  return s;
}

TEST(BattleTest, RoeTable) {
  struct Case {
    int roe;
    double own, enemy;
    bool accepts;
  } cases[] = {
      {0, 100, 0, false}, {1, 5, 0, true},    {1, 5, 1, false},  {2, 40, 10, true}, {2, 39, 10, false},
      {3, 30, 10, true},  {4, 19, 10, false}, {5, 15, 10, true}, {6, 10, 10, true}, {6, 9, 10, false},
      {7, 10, 15, true},  {7, 10, 16, false}, {7, 0, 0, false},  {8, 10, 20, true}, {9, 10, 31, false},
      {10, 0, 1000, true}, {11, 100, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RoeAccepts(c.roe, c.own, c.enemy), c.accepts) << c.roe << " " << c.own << " " << c.enemy;
}

TEST(BattleTest, UnitsInBattleOrderWithWarshipsFirst) {
  BattleSide s = SideOf(Ships(1, 1, 1, 2, 1), 1, 6);
  AddBaseUnit(s);
  std::vector<int> types;
  for (const BattleUnit& u : s.units) types.push_back(u.type);
  EXPECT_EQ(types, (std::vector<int>{kUnitBattleship, kUnitCruiser, kUnitDestroyer, kUnitScout, kUnitScout,
                                     kUnitEtac, kUnitStarbase}));
  EXPECT_EQ(s.warships, 3);
  RecountSide(s);
  EXPECT_EQ(s.strength, 21 + 7 + 2 + 30);
  EXPECT_EQ(s.max_range, 25);
  EXPECT_EQ(s.speed, 1);  // the base holds the side to 1
}

TEST(BattleTest, FireTestFollowsRangeAndScatter) {
  BattleUnit d = MakeBattleUnit(kUnitDestroyer, 1);
  BattleUnit b = MakeBattleUnit(kUnitBattleship, 2);
  BattleSide target_side;
  EXPECT_TRUE(PassesFireTest(d, b, target_side, 10, 1));
  EXPECT_FALSE(PassesFireTest(d, b, target_side, 11, 1));
  // The battleship scatters from volley 2: the faster destroyer gains 2 a volley.
  target_side.scatter = true;
  target_side.scatter_volley = 2;
  EXPECT_TRUE(PassesFireTest(d, b, target_side, 14, 4));
  EXPECT_FALSE(PassesFireTest(d, b, target_side, 15, 4));
  // A slower shooter falls behind a scattering target.
  EXPECT_FALSE(PassesFireTest(b, d, target_side, 19, 4));
}

TEST(BattleTest, LossesAreRemovedAndTargetsFollow) {
  BattleSide a = SideOf(Ships(0, 0, 4), 1, 6);
  BattleSide b = SideOf(Ships(0, 0, 2), 2, 6);
  b.units[0].target = 2;  // aims at a[1], which dies
  b.units[1].target = 4;  // aims at a[3], which moves down to place 3
  a.units[1].hit_points = 0;
  EXPECT_EQ(RemoveLostUnits(a, b, 0, nullptr), 1);
  EXPECT_EQ(a.units.size(), 3u);
  EXPECT_EQ(a.warships, 3);
  EXPECT_EQ(b.units[0].target, 0);
  EXPECT_EQ(b.units[1].target, 3);
}

// The choice shared by battles and assaults: a living target is kept; a
// wreck of this volley is shot at again only as often as the caller asks.
TEST(BattleTest, TargetChoiceKeepsLivingTargetsAndRefiresAtWrecksAsAsked) {
  struct Case {
    double wreck_refire;
    int min_kept, max_kept;
  } cases[] = {{0, 0, 0}, {85, 150, 195}};
  for (const Case& c : cases) {
    int kept_alive = 0, kept_wreck = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      Rng rng(seed);
      BattleSide own = SideOf(Ships(0, 0, 1), 1, 6);
      BattleSide enemy = SideOf(Ships(0, 0, 3), 2, 6);
      own.units[0].target = 2;
      auto pick = [] { return 3; };
      kept_alive += ChooseTargetWith(own, 0, enemy, rng, c.wreck_refire, pick) == 2;
      enemy.units[1].hit_points = 0;
      int t = ChooseTargetWith(own, 0, enemy, rng, c.wreck_refire, pick);
      if (t == 2) {
        ++kept_wreck;
      } else {
        EXPECT_EQ(t, 3);
        EXPECT_EQ(own.common_target, 3);  // a fresh pick is the side's common target
      }
    }
    EXPECT_EQ(kept_alive, 200) << c.wreck_refire;
    EXPECT_GE(kept_wreck, c.min_kept) << c.wreck_refire;
    EXPECT_LE(kept_wreck, c.max_kept) << c.wreck_refire;
  }
}

TEST(BattleTest, SurprisedAttackerThatBreaksOffFightsNoBattle) {
  // ROE 0 against any strength: side 1 would flee at once.
  int tried = 0;
  for (uint64_t seed = 1; seed < 40; ++seed) {
    Rng rng(seed);
    BattleSide s1 = SideOf(Ships(0, 5, 0), 1, 0);
    BattleSide s2 = SideOf(Ships(0, 5, 0), 2, 6);
    BattleOutcome o = SimulateBattle(s1, s2, true, rng);
    if (!o.surprise) {
      EXPECT_TRUE(o.took_place);
      continue;
    }
    ++tried;
    EXPECT_FALSE(o.took_place);
    EXPECT_TRUE(s1.flee);
    EXPECT_EQ(ShipTotal(s1.out), 5);
    EXPECT_EQ(ShipTotal(s2.out), 5);
  }
  EXPECT_GT(tried, 0);
}

TEST(BattleTest, LoneStarbaseNeverFleesOrScatters) {
  Rng rng(7);
  BattleSide s1 = SideOf(Ships(40, 0, 0), 1, 10);
  BattleSide s2;
  s2.owner = 2;
  AddBaseUnit(s2);
  s2.speed = 1;
  s2.roe = 10;
  BattleOutcome o = SimulateBattle(s1, s2, false, rng);
  EXPECT_TRUE(o.took_place);
  EXPECT_FALSE(s2.flee);
  EXPECT_FALSE(s2.scatter);
  EXPECT_TRUE(s2.base_destroyed);
  EXPECT_EQ(s2.out[kUnitStarbase], 0);
}

// A side that started with a single unit cannot scatter: where it would, it
// flees instead, and the battle still ends.
TEST(BattleTest, LoneUnitThatWouldScatterFleesInstead) {
  for (int lone_side = 1; lone_side <= 2; ++lone_side) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Rng rng(seed);
      BattleSide lone = SideOf(Ships(0, 0, 0, 1), lone_side, 10);  // one unarmed scout
      BattleSide strong = SideOf(Ships(3, 0, 0), 3 - lone_side, 10);
      BattleSide& s1 = lone_side == 1 ? lone : strong;
      BattleSide& s2 = lone_side == 1 ? strong : lone;
      BattleOutcome o = SimulateBattle(s1, s2, false, rng);
      ASSERT_TRUE(o.took_place);
      EXPECT_LE(o.volleys, kMaxVolleys + 1);
      EXPECT_FALSE(lone.scatter) << lone_side << " " << seed;
      EXPECT_TRUE(lone.flee || lone.out[kUnitScout] == 0) << lone_side << " " << seed;
      EXPECT_EQ(strong.out[kUnitBattleship], 3);
    }
  }
}

TEST(BattleTest, ScatteringFastShipsGetAwayAndCountAsSurvivors) {
  int escaped_somewhere = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Rng rng(seed);
    BattleSide s1 = SideOf(Ships(1, 0, 0), 1, 10);
    BattleSide s2 = SideOf(Ships(0, 0, 0, 10), 2, 6);  // ten unarmed scouts
    BattleOutcome o = SimulateBattle(s1, s2, false, rng);
    ASSERT_TRUE(o.took_place);
    EXPECT_TRUE(s2.scatter);
    EXPECT_LE(o.volleys, kMaxVolleys + 1);
    EXPECT_EQ(s1.out[kUnitBattleship], 1);  // scouts cannot shoot
    EXPECT_LE(s2.out[kUnitScout], 10);
    escaped_somewhere += s2.out[kUnitScout];
  }
  EXPECT_GT(escaped_somewhere, 0);
}

// Figures are taken anew only for a decision, and nobody decides while a
// side scatters: a side that scatters from the start keeps its fleet's speed
// even when its slowest ship is gone.
TEST(BattleTest, ScatteringSideKeepsTheSpeedItScatteredAt) {
  int etac_lost_scouts_left = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Rng rng(seed);
    BattleSide s1 = SideOf(Ships(0, 0, 0, 6, 1), 1, 10);  // unarmed: scatters
    ASSERT_EQ(s1.speed, 3);
    BattleSide s2 = SideOf(Ships(10, 0, 0), 2, 10);
    BattleOutcome o = SimulateBattle(s1, s2, false, rng);
    ASSERT_TRUE(o.took_place);
    ASSERT_TRUE(s1.scatter);
    EXPECT_EQ(s1.speed, 3) << seed;
    EXPECT_EQ(s2.speed, 4) << seed;
    if (s1.out[kUnitEtac] == 0 && s1.out[kUnitScout] > 0) ++etac_lost_scouts_left;
  }
  EXPECT_GT(etac_lost_scouts_left, 0);
}

// Random compositions: every battle ends within the volley bound, no side
// gains ships, and no destroyed base comes back.
TEST(BattleTest, EveryBattleEndsAndNothingIsCreated) {
  Rng pick(99);
  for (int n = 0; n < 300; ++n) {
    Rng rng(n + 1);
    FleetRecord a = Ships(pick.Below(4), pick.Below(6), pick.Below(12), pick.Below(3), pick.Below(2));
    FleetRecord b = Ships(pick.Below(4), pick.Below(6), pick.Below(12), pick.Below(3), pick.Below(2));
    if (a.TotalShips() == 0) a.destroyers = 1;
    if (b.TotalShips() == 0) b.scouts = 1;
    a.max_speed = MaxSpeed(a);
    b.max_speed = MaxSpeed(b);
    BattleSide s1 = SideOf(a, 1, static_cast<int>(pick.Below(11)));
    BattleSide s2 = SideOf(b, 2, static_cast<int>(pick.Below(11)));
    bool base = pick.Below(4) == 0;
    if (base) AddBaseUnit(s2);
    BattleOutcome o = SimulateBattle(s1, s2, pick.Below(2) == 1, rng);
    EXPECT_LE(o.volleys, kMaxVolleys + 1);
    UnitCounts ca = FleetUnitCounts(a), cb = FleetUnitCounts(b);
    for (int t = kUnitDestroyer; t <= kUnitEtac; ++t) {
      EXPECT_LE(s1.out[t], ca[t]);
      EXPECT_LE(s2.out[t], cb[t]);
    }
    EXPECT_EQ(s2.out[kUnitStarbase], base && !s2.base_destroyed ? 1 : 0);
  }
}

}  // namespace
}  // namespace va
