#include "rules/battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The battle put together from the rule pieces one call at a time, as a
// model for SimulateBattle, which runs the same rules in one pass.
struct ModelBattle {
  BattleSide& s1;
  BattleSide& s2;
  Rng& rng;
  int range = 0;
  int volley = 1;
  bool surprise = false;

  BattleSide& Side(int n) { return n == 1 ? s1 : s2; }
  BattleSide& Enemy(int n) { return n == 1 ? s2 : s1; }

  void Decide(int n) {
    BattleSide& own = Side(n);
    bool base_holds = n == 2 && own.base_alive();
    BattleChoice c = DecideBattle(own, Enemy(n), base_holds ? 10 : own.roe);
    bool can_scatter = n == 1 ? own.initial_units > 1
                              : !(own.initial_units == 1 || (own.initial_units == 2 && own.has_base));
    if (c == BattleChoice::kScatter && !can_scatter) c = base_holds ? BattleChoice::kFight : BattleChoice::kFlee;
    if (c == BattleChoice::kFlee && base_holds) c = can_scatter ? BattleChoice::kScatter : BattleChoice::kFight;
    own.flee = c == BattleChoice::kFlee;
    own.scatter = c == BattleChoice::kScatter;
    if (own.scatter) own.scatter_volley = volley;
  }

  void Fire(int n) {
    BattleSide& own = Side(n);
    BattleSide& enemy = Enemy(n);
    own.common_target = 0;
    for (int i = 0; i < static_cast<int>(own.units.size()); ++i) {
      if (own.units[i].max_damage == 0) continue;
      int t = ChooseTarget(own, i, enemy, rng);
      if (t == 0) continue;
      if (PassesFireTest(own.units[i], enemy.units[t - 1], enemy, range, volley))
        Shoot(own.units[i], enemy.units[t - 1], rng);
    }
  }

  // Each far unit looks for a pursuer that keeps up with it; the ones that
  // find none leave, counted as come out of the battle.
  void Escape(int n) {
    BattleSide& own = Side(n);
    BattleSide& enemy = Enemy(n);
    int e = volley - own.scatter_volley;
    int gap = 30 - range;
    std::vector<BattleUnit> stay;
    std::vector<int> new_place(own.units.size() + 1, 0);
    int lost_warships = 0;
    for (int i = 0; i < static_cast<int>(own.units.size()); ++i) {
      const BattleUnit& u = own.units[i];
      bool gone = false;
      if (u.speed * e >= gap) {
        gone = true;
        if ((u.speed - enemy.speed) * e < gap)
          for (const BattleUnit& v : enemy.units)
            if (v.target == i + 1 &&
                (v.range >= (u.speed - v.speed) * e || v.range >= range || v.speed > u.speed))
              gone = false;
      }
      if (gone) {
        ++own.out[u.type];
        lost_warships += i < own.warships;
      } else {
        stay.push_back(u);
        new_place[i + 1] = static_cast<int>(stay.size());
      }
    }
    if (stay.size() == own.units.size()) return;
    own.units = stay;
    own.warships -= lost_warships;
    own.common_target = 0;
    for (BattleUnit& v : enemy.units)
      if (v.target >= 1 && v.target < static_cast<int>(new_place.size())) v.target = new_place[v.target];
    if (enemy.common_target >= 1 && enemy.common_target < static_cast<int>(new_place.size()))
      enemy.common_target = new_place[enemy.common_target];
  }

  bool AnyShotPossible(int n) {
    BattleSide& enemy = Enemy(n);
    for (const BattleUnit& u : Side(n).units)
      if (u.max_damage > 0 && u.target >= 1 && u.target <= static_cast<int>(enemy.units.size()) &&
          PassesFireTest(u, enemy.units[u.target - 1], enemy, range, volley))
        return true;
    return false;
  }

  bool Volley() {
    Fire(1);
    if (!(surprise && volley == 1)) Fire(2);
    RemoveLostUnits(s1, s2, 0, nullptr);
    RemoveLostUnits(s2, s1, 0, nullptr);
    if (s1.units.empty() || s2.units.empty()) return true;
    surprise = false;
    if (s2.scatter)
      Escape(2);
    else if (s1.scatter)
      Escape(1);
    if (s1.units.empty() || s2.units.empty()) return true;
    if (!s1.scatter && !s2.scatter) {
      RecountSide(s1);
      RecountSide(s2);
      Decide(2);
      if (!s2.scatter) Decide(1);
    }
    for (BattleSide* s : {&s1, &s2}) range = std::max(0, range + (s->breaking_off() ? s->speed : -s->speed));
    bool end = (s1.breaking_off() && range > s2.max_range && s1.speed >= s2.speed) ||
               (s2.breaking_off() && range > s1.max_range && s2.speed >= s1.speed);
    ++volley;
    end = end || (s1.warships == 0 && s2.warships == 0) || range >= 31;
    return end || ((s1.breaking_off() || s2.breaking_off()) && s1.speed == s2.speed && !AnyShotPossible(1) &&
                   !AnyShotPossible(2));
  }

  BattleOutcome Run(bool interception_surprise) {
    BattleOutcome outcome;
    for (BattleSide* s : {&s1, &s2}) {
      s->initial_units = static_cast<int>(s->units.size());
      s->flee = s->scatter = false;
      s->out.fill(0);
      int fleet_speed = s->speed;
      RecountSide(*s);
      if (fleet_speed > 0) s->speed = fleet_speed;
    }
    if (s1.units.empty() || s2.units.empty()) return outcome;
    surprise = !(s1.has_base || s2.has_base) && interception_surprise && rng.PercentTest(50);
    outcome.surprise = surprise;
    range = 5 + static_cast<int>(rng.Below(surprise ? 5 : 20));
    Decide(1);
    if (s1.breaking_off() && surprise) {
      s1.flee = true;
      s1.scatter = false;
    } else {
      outcome.took_place = true;
      while (!Volley() && volley <= kMaxVolleys) {
      }
    }
    outcome.volleys = volley;
    for (BattleSide* s : {&s1, &s2})
      for (const BattleUnit& u : s->units) ++s->out[u.type];
    return outcome;
  }
};

// Everything a battle leaves in a side, as one comparable text.
std::string SideState(const BattleSide& s) {
  std::string t;
  for (const BattleUnit& u : s.units)
    t += std::to_string(u.type) + ":" + std::to_string(u.hit_points) + ">" + std::to_string(u.target) + " ";
  t += "| warships " + std::to_string(s.warships) + " strength " + std::to_string(s.strength) + " range " +
       std::to_string(s.max_range) + " speed " + std::to_string(s.speed) + " flee " + std::to_string(s.flee) +
       " scatter " + std::to_string(s.scatter) + "@" + std::to_string(s.scatter_volley) + " base " +
       std::to_string(s.base_destroyed) + " common " + std::to_string(s.common_target) + " out";
  for (int c : s.out) t += " " + std::to_string(c);
  return t;
}

// Random battles, plain and with odd units (a worn ship, a gun of another
// range), end exactly as the model does: the same survivors, hit points,
// targets, figures and decisions, after the same draws.
TEST(BattleTest, SimulationAgreesWithTheRulePiecesCalledOneByOne) {
  Rng pick(2024);
  int scattered = 0, fled = 0, odd = 0;
  for (int n = 0; n < 600; ++n) {
    SCOPED_TRACE("battle " + std::to_string(n));
    FleetRecord a = Ships(pick.Below(5), pick.Below(8), pick.Below(20), pick.Below(4), pick.Below(3));
    FleetRecord b = Ships(pick.Below(5), pick.Below(8), pick.Below(20), pick.Below(6), pick.Below(3));
    a.empty_transports = static_cast<uint16_t>(pick.Below(3));
    b.loaded_transports = static_cast<uint16_t>(pick.Below(3));
    if (a.TotalShips() == 0) a.destroyers = 1;
    if (b.TotalShips() == 0) b.scouts = 2;
    a.max_speed = MaxSpeed(a);
    b.max_speed = MaxSpeed(b);
    BattleSide s1 = SideOf(a, 1, static_cast<int>(pick.Below(11)));
    BattleSide s2 = SideOf(b, 2, static_cast<int>(pick.Below(11)));
    if (pick.Below(5) == 0) AddBaseUnit(s2);
    if (pick.Below(6) == 0) {
      ++odd;
      BattleSide& s = pick.Below(2) ? s1 : s2;
      BattleUnit& u = s.units[pick.Below(static_cast<uint32_t>(s.units.size()))];
      switch (pick.Below(3)) {
        case 0: u.hit_points = static_cast<uint16_t>(1 + pick.Below(u.hit_points)); break;
        case 1: u.range = static_cast<uint8_t>(u.range + 1 + pick.Below(6)); break;
        default: u.hit_points = 0;  // a wreck brought into the battle
      }
    }
    bool surprise = pick.Below(2) == 1;
    BattleSide m1 = s1, m2 = s2;
    Rng rng(n + 7), model_rng(n + 7);
    BattleOutcome o = SimulateBattle(s1, s2, surprise, rng);
    BattleOutcome mo = ModelBattle{m1, m2, model_rng}.Run(surprise);
    EXPECT_EQ(o.took_place, mo.took_place);
    EXPECT_EQ(o.surprise, mo.surprise);
    EXPECT_EQ(o.volleys, mo.volleys);
    EXPECT_EQ(SideState(s1), SideState(m1));
    EXPECT_EQ(SideState(s2), SideState(m2));
    EXPECT_EQ(rng.Below(1u << 30), model_rng.Below(1u << 30));
    scattered += s1.scatter || s2.scatter;
    fled += s1.flee || s2.flee;
  }
  // The sample reaches the escapes, the flights and the odd units.
  EXPECT_GT(scattered, 20);
  EXPECT_GT(fled, 20);
  EXPECT_GT(odd, 50);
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

// Removals one after another, the first loss anywhere (before, at or beyond
// the previous one's), sides of any size, against the plain rule: the
// survivors keep their order, a pursuer of a lost unit loses its target,
// the others follow their target to its new place.
TEST(BattleTest, RepeatedRemovalsKeepOrderAndMoveTargetsAsThePlainRule) {
  Rng pick(77);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    BattleSide a = SideOf(Ships(pick.Below(6), pick.Below(10), 1 + pick.Below(40), pick.Below(4)), 1, 6);
    BattleSide b = SideOf(Ships(pick.Below(4), pick.Below(6), 1 + pick.Below(25)), 2, 6);
    // Each unit of `a` carries its original place in its hit points.
    for (size_t i = 0; i < a.units.size(); ++i) a.units[i].hit_points = static_cast<uint16_t>(i + 1);
    while (!a.units.empty()) {
      const int n = static_cast<int>(a.units.size());
      for (BattleUnit& v : b.units) v.target = static_cast<int>(pick.Below(static_cast<uint32_t>(n + 1)));
      b.common_target = static_cast<int>(pick.Below(static_cast<uint32_t>(n + 1)));
      std::vector<uint16_t> before_ids;
      for (const BattleUnit& u : a.units) before_ids.push_back(u.hit_points);
      // A run of losses from a random place, with gaps.
      const int from = static_cast<int>(pick.Below(static_cast<uint32_t>(n)));
      for (int i = from; i < n; ++i)
        if (i == from || pick.Below(3) == 0) a.units[i].hit_points = 0;
      std::vector<uint16_t> want_ids;
      std::vector<int> want_place(n + 1, 0);
      for (int i = 0; i < n; ++i) {
        if (a.units[i].hit_points == 0) continue;
        want_ids.push_back(a.units[i].hit_points);
        want_place[i + 1] = static_cast<int>(want_ids.size());
      }
      std::vector<int> want_targets;
      for (const BattleUnit& v : b.units) want_targets.push_back(want_place[v.target]);
      const int want_common = want_place[b.common_target];

      ASSERT_EQ(RemoveLostUnits(a, b, 0, nullptr), n - static_cast<int>(want_ids.size()));
      std::vector<uint16_t> ids;
      for (const BattleUnit& u : a.units) ids.push_back(u.hit_points);
      ASSERT_EQ(ids, want_ids);
      std::vector<int> targets;
      for (const BattleUnit& v : b.units) targets.push_back(v.target);
      ASSERT_EQ(targets, want_targets);
      ASSERT_EQ(b.common_target, want_common);
    }
  }
}

// How many numbers `rng` has drawn since it was `fresh` (same seed), up to 8.
int DrawsTaken(Rng& rng, Rng fresh) {
  uint64_t next = rng.Below(1u << 31);
  for (int k = 0; k <= 8; ++k) {
    Rng probe = fresh;
    for (int j = 0; j < k; ++j) probe.Below(2);
    if (probe.Below(1u << 31) == next) return k;
  }
  return -1;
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
  // The fleet battle's choice shoots again at a wreck with 85 percent.
  int kept_wreck = 0;
  for (uint64_t seed = 1; seed <= 4000; ++seed) {
    Rng rng(seed);
    BattleSide own = SideOf(Ships(0, 0, 1), 1, 6);
    BattleSide enemy = SideOf(Ships(0, 0, 3), 2, 6);
    own.units[0].target = 2;
    enemy.units[1].hit_points = 0;
    kept_wreck += ChooseTarget(own, 0, enemy, rng) == 2 && DrawsTaken(rng, Rng(seed)) == 1;
  }
  EXPECT_NEAR(kept_wreck, 3400, 80);
}

// A shot hits with the shooter's chance (one draw; a hit draws the damage
// too) for 1..max damage less the target's armour, never more than the
// target has left; an unarmed unit neither draws nor deals damage.
TEST(BattleTest, ShotHitsWithItsChanceForDamageLessArmour) {
  struct Case {
    int shooter, target, target_hit_points;
    int min_damage, max_damage;  // of a hit
    double hit_chance;           // percent
  } cases[] = {
      {kUnitDestroyer, kUnitDestroyer, 3, 1, 3, 55},  // 1..4, but only 3 hit points
      {kUnitDestroyer, kUnitBattleship, 27, 0, 2, 55},  // armour 2 stops a 1 or 2
      {kUnitBattleship, kUnitStarbase, 60, 0, 33, 45},
      {kUnitCruiser, kUnitCruiser, 9, 0, 9, 50},  // armour 1: 0..11, no more than 9
      {kUnitStarbase, kUnitCruiser, 2, 0, 2, 60},
      {kUnitScout, kUnitDestroyer, 3, 0, 0, 0},
  };
  constexpr int kShots = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shooter) + " at " + std::to_string(c.target));
    const BattleUnit shooter = MakeBattleUnit(c.shooter, 1);
    int hits = 0, lowest = 1000, highest = -1;
    for (int n = 0; n < kShots; ++n) {
      BattleUnit target = MakeBattleUnit(c.target, 2);
      target.hit_points = static_cast<uint16_t>(c.target_hit_points);
      Rng rng(n + 1);
      const Rng fresh = rng;
      int dealt = Shoot(shooter, target, rng);
      EXPECT_EQ(target.hit_points, c.target_hit_points - dealt);
      int draws = DrawsTaken(rng, fresh);
      if (shooter.max_damage == 0) {
        EXPECT_EQ(draws, 0);
        EXPECT_EQ(dealt, 0);
        continue;
      }
      ASSERT_TRUE(draws == 1 || draws == 2) << draws;
      if (draws == 1) {
        EXPECT_EQ(dealt, 0);  // a miss
        continue;
      }
      ++hits;
      lowest = std::min(lowest, dealt);
      highest = std::max(highest, dealt);
    }
    if (c.hit_chance == 0) continue;
    EXPECT_NEAR(100.0 * hits / kShots, c.hit_chance, 3);
    EXPECT_EQ(lowest, c.min_damage);
    EXPECT_EQ(highest, c.max_damage);
  }
}

// The shot reads its words ahead: it must draw and deal exactly what the
// plain rule does (the hit test, then the damage only on a hit), wherever
// the engine stands, so across every refill.
TEST(BattleTest, ShotDrawsAsThePlainRuleWhereverTheEngineStands) {
  const int shooters[] = {kUnitDestroyer, kUnitCruiser, kUnitBattleship, kUnitStarbase, kUnitGroundBattery};
  const int targets[] = {kUnitDestroyer, kUnitBattleship, kUnitStarbase, kUnitScout};
  for (int s : shooters) {
    for (int t : targets) {
      SCOPED_TRACE(std::to_string(s) + " at " + std::to_string(t));
      const BattleUnit shooter = MakeBattleUnit(s, 1);
      Rng rng(1000 + s * 16 + t), plain = rng;
      for (int n = 0; n < 1500; ++n) {
        BattleUnit target = MakeBattleUnit(t, 2);
        target.hit_points = static_cast<uint16_t>(1 + n % target.hit_points);
        int want = 0;
        if (plain.PercentTest(shooter.hit_chance)) {
          want = static_cast<int>(plain.Below(shooter.max_damage)) + 1 - target.armour;
          want = std::clamp(want, 0, static_cast<int>(target.hit_points));
        }
        const int before = target.hit_points;
        ASSERT_EQ(Shoot(shooter, target, rng), want) << "shot " << n;
        ASSERT_EQ(target.hit_points, before - want);
        // A plain draw between shots moves the shots across the refills.
        if (n % 7 == 0) {
          ASSERT_EQ(rng.Below(1000), plain.Below(1000));
        }
      }
      EXPECT_EQ(rng.Below(1u << 30), plain.Below(1u << 30));
    }
  }
}

// The fleet battle's choice reads its draws ahead; it must choose, leave the
// common target and draw exactly as ChooseTargetWith with the fleet battle's
// refire chance and fresh places, from every kind of state (kept targets
// alive, wrecked, gone or out of the list; common targets the same; enemies
// with and without warships, breaking off or not; units that finish the
// common target and that do not) and wherever the engine stands.
TEST(BattleTest, FleetTargetChoiceAgreesWithTheSharedChoice) {
  Rng pick(909);
  int took_common = 0, drew_fresh = 0, kept_wreck = 0, left_common = 0;
  for (int n = 0; n < 20000; ++n) {
    SCOPED_TRACE("case " + std::to_string(n));
    BattleSide enemy = SideOf(Ships(pick.Below(3), pick.Below(3), pick.Below(4), pick.Below(4)), 2, 6);
    if (enemy.units.empty() || pick.Below(8) == 0) AddBaseUnit(enemy);
    const int count = static_cast<int>(enemy.units.size());
    for (BattleUnit& e : enemy.units) {
      if (pick.Below(4) == 0) e.hit_points = 0;
      else if (pick.Below(3) == 0) e.hit_points = static_cast<uint16_t>(1 + pick.Below(e.hit_points));
    }
    enemy.flee = pick.Below(2) == 1;
    BattleUnit u = MakeBattleUnit(static_cast<int>(1 + pick.Below(3)), 1);
    u.target = static_cast<int>(pick.Below(static_cast<uint32_t>(count) + 3)) - 1;
    const int original = u.target;
    const int common = static_cast<int>(pick.Below(static_cast<uint32_t>(count) + 3)) - 1;
    const int place = static_cast<int>(1 + pick.Below(10));
    const Foes foes(enemy);

    Rng rng(n / 50 + 1);
    for (int skip = static_cast<int>(pick.Below(700)); skip > 0; --skip) rng.Below(2);
    Rng shared_rng = rng;
    BattleUnit shared_u = u;
    int fleet_common = common, shared_common = common;
    const int t = ChooseTarget(u, place, foes, fleet_common, rng);
    const int want = ChooseTargetWith(shared_u, foes, shared_common, shared_rng, kWreckRefire,
                                      [&] { return RandomPlace(shared_rng, FreshTargetPlaces(foes, place)); });
    ASSERT_EQ(t, want);
    ASSERT_EQ(u.target, shared_u.target);
    ASSERT_EQ(fleet_common, shared_common);
    ASSERT_EQ(rng.Below(1u << 30), shared_rng.Below(1u << 30));
    if (t == original && enemy.units[t - 1].hit_points == 0) {
      ++kept_wreck;
    } else if (t != original && t == common) {
      ++took_common;
      left_common += fleet_common == 0;
    } else if (t != original) {
      ++drew_fresh;
    }
  }
  // The sample reaches every way out of the choice.
  EXPECT_GT(took_common, 300);
  EXPECT_GT(left_common, 100);
  EXPECT_GT(drew_fresh, 3000);
  EXPECT_GT(kept_wreck, 300);
}

// A new target is drawn among the enemy's warships while they are worth
// chasing: always for a unit at a warship's place, for the others unless the
// enemy breaks off; without warships among all its units.
TEST(BattleTest, FreshTargetsAreDrawnAmongTheWarshipsWhileWorthChasing) {
  struct Case {
    int warships, scouts;
    bool enemy_breaks_off;
    int place, choices;
  } cases[] = {
      {3, 4, false, 1, 3}, {3, 4, false, 7, 3}, {3, 4, true, 3, 3},
      {3, 4, true, 4, 7},  {0, 4, false, 1, 4}, {0, 4, true, 1, 4},
  };
  for (const Case& c : cases) {
    BattleSide enemy = SideOf(Ships(0, 0, c.warships, c.scouts), 2, 6);
    enemy.flee = c.enemy_breaks_off;
    EXPECT_EQ(FreshTargetPlaces(Foes(enemy), c.place), c.choices)
        << c.warships << " " << c.scouts << " " << c.enemy_breaks_off << " " << c.place;
    // The draws of the choice fall on those places only, and on each of them.
    BattleSide own = SideOf(Ships(0, 0, 8), 1, 6);
    std::vector<int> drawn(enemy.units.size() + 1);
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      Rng rng(seed);
      own.units[c.place - 1].target = 0;
      own.common_target = 0;
      int t = ChooseTarget(own, c.place - 1, enemy, rng);
      ASSERT_GE(t, 1);
      ASSERT_LE(t, c.choices);
      EXPECT_EQ(own.common_target, t);
      ++drawn[t];
    }
    for (int t = 1; t <= c.choices; ++t) EXPECT_GT(drawn[t], 0) << t;
  }
}

// Without a target of its own, a unit takes its side's common target with
// 30 percent while that lives; one that can finish the target alone leaves
// it to the others.
TEST(BattleTest, CommonTargetIsTakenWithThirtyPercentAndLeftWhenItCanBeFinished) {
  struct Case {
    int shooter;
    int common_hit_points;
    bool common_left;  // whether the side's common target is cleared once taken
  } cases[] = {
      {kUnitDestroyer, 3, true},    // 4 damage finishes 3 hit points
      {kUnitDestroyer, 4, true},
      {kUnitDestroyer, 5, false},
      {kUnitBattleship, 27, true},  // 36 damage
      {kUnitCruiser, 13, false},
  };
  for (const Case& c : cases) {
    int taken = 0;
    for (uint64_t seed = 1; seed <= 4000; ++seed) {
      Rng rng(seed);
      BattleSide own = SideOf(Ships(0, 0, 0), 1, 6);
      own.units.push_back(MakeBattleUnit(c.shooter, 1));
      BattleSide enemy = SideOf(Ships(0, 4, 0), 2, 6);
      enemy.units[2].hit_points = static_cast<uint16_t>(c.common_hit_points);
      own.common_target = 3;
      int t = ChooseTarget(own, 0, enemy, rng);
      EXPECT_EQ(own.units[0].target, t);
      if (DrawsTaken(rng, Rng(seed)) == 2) {
        EXPECT_EQ(own.common_target, t);  // the 30 percent failed: a fresh draw
        continue;
      }
      ++taken;
      EXPECT_EQ(t, 3);
      EXPECT_EQ(own.common_target, c.common_left ? 0 : 3);
    }
    EXPECT_NEAR(taken, 1200, 80) << c.shooter;
  }
  // A wreck as the common target is never taken.
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Rng rng(seed);
    BattleSide own = SideOf(Ships(0, 0, 1), 1, 6);
    BattleSide enemy = SideOf(Ships(0, 0, 1), 2, 6);
    enemy.units[0].hit_points = 0;
    own.common_target = 1;
    EXPECT_EQ(ChooseTarget(own, 0, enemy, rng), 1);  // the only place, drawn afresh
    EXPECT_EQ(own.common_target, 1);
    EXPECT_EQ(DrawsTaken(rng, Rng(seed)), 1);  // the 30 percent test; a single place needs no draw
  }
  // Against no units there is no target.
  Rng rng(1);
  BattleSide own = SideOf(Ships(0, 0, 1), 1, 6);
  own.units[0].target = 2;
  BattleSide none;
  EXPECT_EQ(ChooseTarget(own, 0, none, rng), 0);
  EXPECT_EQ(own.units[0].target, 0);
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
