/*
 * Checks the economy rules by working out the expected figures a second time. The tests set up a
 * planet, run the phase or BuildOrderedUnits alone, and compare the result with hand-worked costs
 * or with GrownProduction. Where an exact figure depends on chance, a second Rng with the same
 * seed repeats the draws, so it must ask for the same ranges in the same order as the phase:
 * starbase factor if a base counts, then growth, then the high-tax loss.
 */
#include "rules/economy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gamedb/vocabulary.h"
#include "rules/test_game.h"

namespace va {
namespace {

using test::TestGame;

constexpr uint64_t kSeed = 77;

// Production after a normal year, from the sine-curve rule written with
// arcsin (the rule's arctangent form is the same angle).
double GrownProduction(double production, int potential, int tax, double cf, int sbf, int r) {
  // Needs production no greater than potential, as asin of more than 1 is NaN.
  double a = std::asin(production / potential) + cf * 0.1308996939 * (1 - (tax - sbf + 5 - r) * 1.42857 / 100);
  a = std::min(std::max(a, 0.0), std::acos(-1.0) / 2);
  return std::round(potential * std::sin(a) * 1000) / 1000;
}

struct GrowthCase {
  const char* name;
  int tax;
  int status;
  double production;
  double capture_factor;
  int status_after;
};

TEST(EconomyTest, GrowthAndIncomeFollowTheTaxRateAndCaptureState) {
  // The just captured world has factor 0, so its angle stays put: production 40 and the 200 points
  // come out unchanged while the status moves on.
  const GrowthCase cases[] = {
      {"regular", 50, 2, 50, 1.0, 2},      {"no tax", 0, 2, 1, 1.0, 2},
      {"high tax", 100, 2, 50, 1.0, 2},    {"just captured", 60, 0, 40, 0.0, 1},
      {"recently captured", 60, 1, 40, 0.5, 2}, {"tax 75", 75, 2, 90, 1.0, 2},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t(4, kSeed);
    int n = t.AddPlanet(3, 3, 1, 100, c.production);
    t.game.Planet(n).status = static_cast<uint8_t>(c.status);
    t.game.Planet(n).stored_points = 200;
    t.game.Empire(1).tax_rate = static_cast<uint8_t>(c.tax);
    RunEconomy(t.ctx);

    Rng replay(kSeed);
    int r = static_cast<int>(replay.Below(11));
    double expected = GrownProduction(c.production, 100, c.tax, c.capture_factor, 0, r);
    // The second draw is made only above tax 70. At tax 100 a fraction of 0.5 takes off 30
    // percent.
    if (c.tax > 70) expected *= 1 - (c.tax - 70) * (replay.Fraction() + 0.5) / 100;
    expected = std::max(expected, 1.0);
    const PlanetRecord& p = t.game.Planet(n);
    EXPECT_NEAR(p.production, expected, 1e-9);
    EXPECT_NEAR(p.stored_points, 200 + c.tax * expected / 100 * c.capture_factor, 1e-9);
    EXPECT_EQ(p.status, c.status_after);
  }
}

TEST(EconomyTest, UntaxedSmallWorldGrowsWithinTheRuleBounds) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    TestGame t(4, seed);
    int n = t.AddPlanet(3, 3, 1, 100, 1.0);
    t.game.Empire(1).tax_rate = 0;
    RunEconomy(t.ctx);
    // With tax 0 and r from 0 to 10 the growth step is scaled by about 0.929 to 1.071, which takes
    // a world at 1 of 100 to between 13.12 and 14.97.
    EXPECT_GE(t.game.Planet(n).production, 13.1);
    EXPECT_LE(t.game.Planet(n).production, 15.0);
  }
}

TEST(EconomyTest, FullTaxAlwaysShrinksProductionButNeverBelowOne) {
  TestGame t(4, kSeed);
  int n = t.AddPlanet(3, 3, 1, 100, 60);
  t.game.Empire(1).tax_rate = 100;
  double last = 60;
  for (int year = 0; year < 30; ++year) {
    RunEconomy(t.ctx);
    double now = t.game.Planet(n).production;
    // At tax 100 the adjusted tax is 95 to 105, so the growth step is already negative before the
    // high-tax cut is taken as well. Once the floor is reached the value stays at 1, hence the
    // second condition.
    EXPECT_TRUE(now < last || now == 1.0) << "year " << year;
    EXPECT_GE(now, 1.0);
    last = now;
  }
  EXPECT_EQ(last, 1.0);
}

TEST(EconomyTest, OrbitingStarbaseLowersTheEffectiveTaxForGrowthOnly) {
  TestGame t(4, kSeed);
  int n = t.AddPlanet(3, 3, 1, 100, 50);
  t.AddBase(2, 1, 3, 3, 1.0);  // any owner's base counts ...
  t.AddBase(1, 1, 9, 9, 0.0);  // ... but the planet's owner must have one
  t.game.Empire(1).tax_rate = 65;
  t.Ready();
  RunEconomy(t.ctx);
  Rng replay(kSeed);
  // The base draw comes before the growth draw, as RunEconomy asks for the starbase factor first.
  int sbf = static_cast<int>(replay.Below(10));
  int r = static_cast<int>(replay.Below(11));
  double expected = GrownProduction(50, 100, 65, 1.0, sbf, r);
  EXPECT_NEAR(t.game.Planet(n).production, expected, 1e-9);
  // Tax 65 counts in full for income; sbf is taken off it in the growth step alone.
  EXPECT_NEAR(t.game.Planet(n).stored_points, 65 * expected / 100, 1e-9);
}

TEST(EconomyTest, BaseInTransitOrDestroyedGivesNoFactor) {
  for (bool destroyed : {false, true}) {
    TestGame t(4, kSeed);
    int n = t.AddPlanet(3, 3, 1, 100, 50);
    int b = t.AddBase(1, 1, 3, 3, 1.0);
    t.Base(b).in_transit = !destroyed;
    t.Ready();
    if (destroyed) t.game.KillWorkEntry(t.BaseEntry(b));
    RunEconomy(t.ctx);
    Rng replay(kSeed);
    // With no base counted there is no starbase draw, so the growth draw is the first of the seed.
    int r = static_cast<int>(replay.Below(11));
    EXPECT_NEAR(t.game.Planet(n).production, GrownProduction(50, 100, 50, 1.0, 0, r), 1e-9);
  }
}

TEST(EconomyTest, BuildingFillsStardockAndPlanetAndChargesTheCost) {
  PlanetRecord p;
  p.stored_points = 1000;
  p.build[kDestroyer] = 10;     // 50
  p.build[kBattleship] = 2;     // 90
  p.build[kCruiser] = 10;       // 150, into a nearly full stardock
  p.stardock[kCruiser] = 65530;
  p.build[kEtac] = 1;           // 20
  p.build[kArmy] = 5;           // 10
  p.build[kGroundBattery] = 1;  // 20
  p.armies = 65534;
  BuildOrderedUnits(p);
  EXPECT_EQ(p.stardock[kDestroyer], 10);
  EXPECT_EQ(p.stardock[kBattleship], 2);
  // 65530 plus 10 would be 65540; the count stops at the cap, yet all ten cruisers are charged.
  EXPECT_EQ(p.stardock[kCruiser], 65535);
  EXPECT_EQ(p.stardock[kEtac], 1);
  EXPECT_EQ(p.armies, 65535);
  EXPECT_EQ(p.ground_batteries, 1);
  EXPECT_DOUBLE_EQ(p.stored_points, 1000 - 50 - 90 - 150 - 20 - 10 - 20);
  for (int u = 1; u <= 8; ++u) EXPECT_EQ(p.build[u], 0);
}

TEST(EconomyTest, BuildingBeyondTheStoredGoodsLeavesNothingNegative) {
  PlanetRecord p;
  p.stored_points = 100;
  p.build[kBattleship] = 5;
  BuildOrderedUnits(p);
  EXPECT_EQ(p.stardock[kBattleship], 5);
  EXPECT_EQ(p.stored_points, 0.0);
}

TEST(EconomyTest, UnownedWorldIsLeftAlone) {
  TestGame t(4, kSeed);
  int n = t.AddPlanet(3, 3, 0, 100, 20);
  t.game.Planet(n).build[kDestroyer] = 4;
  t.game.Planet(n).stored_points = 7;
  RunEconomy(t.ctx);
  EXPECT_EQ(t.game.Planet(n).build[kDestroyer], 4);
  EXPECT_EQ(t.game.Planet(n).production, 20);
  EXPECT_EQ(t.game.Planet(n).stored_points, 7);
}

TEST(EconomyTest, OwnedWorldEndsTheYearWithoutOrders) {
  TestGame t(4, kSeed);
  int n = t.AddPlanet(3, 3, 1, 100, 20);
  PlanetRecord& p = t.game.Planet(n);
  p.stored_points = 500;
  p.build[kArmy] = 10;
  p.build[kGroundBattery] = 2;
  p.build[kScout] = 1;
  RunEconomy(t.ctx);
  for (int u = 1; u <= 10; ++u) EXPECT_EQ(p.build[u], 0) << u;
  EXPECT_EQ(p.armies, 10);
  EXPECT_EQ(p.ground_batteries, 2);
  EXPECT_EQ(p.stardock[kScout], 1);
  Rng replay(kSeed);
  int r = static_cast<int>(replay.Below(11));
  double grown = GrownProduction(20, 100, 50, 1.0, 0, r);
  // Ten armies cost 20, two batteries 40 and the scout 15, all taken off before the income at tax
  // 50 is added.
  EXPECT_NEAR(p.stored_points, 500 - 20 - 40 - 15 + 50 * grown / 100, 1e-9);
}

struct ScorchCase {
  double stored;
  double stored_after;
};

TEST(EconomyTest, ScorchEarthBurnsStoredGoodsAndFactories) {
  const ScorchCase cases[] = {{400, 20}, {50, 5}, {0, 0}, {-30, 0}};
  for (const ScorchCase& c : cases) {
    SCOPED_TRACE(c.stored);
    TestGame t(4, kSeed);
    int n = t.AddPlanet(3, 3, 1, 100, 80);
    PlanetRecord& p = t.game.Planet(n);
    p.stored_points = c.stored;
    p.scorch_earth = true;
    p.build[kArmy] = 0;
    RunEconomy(t.ctx);
    Rng replay(kSeed);
    double factor = static_cast<int>(replay.Below(20)) / 100.0 + 0.3;
    // An exact match also shows that a scorched world earns no income that year.
    EXPECT_DOUBLE_EQ(p.stored_points, c.stored_after);
    EXPECT_NEAR(p.production, 80 * factor, 1e-9);
    EXPECT_TRUE(p.scorch_earth);
  }
}

TEST(EconomyTest, BrokenWorldsDoNotStopThePhase) {
  TestGame t(4, kSeed);
  // Zero potential skips the growth step, which would otherwise divide by it.
  int no_potential = t.AddPlanet(3, 3, 1, 0, 5);
  // 90 of 40 is clamped to a ratio of 1, so the sine can bring back no more than 40.
  int above = t.AddPlanet(5, 5, 1, 40, 90);
  RunEconomy(t.ctx);
  const PlanetRecord& a = t.game.Planet(no_potential);
  EXPECT_TRUE(std::isfinite(a.production));
  EXPECT_TRUE(std::isfinite(a.stored_points));
  EXPECT_GE(a.production, 1.0);
  const PlanetRecord& b = t.game.Planet(above);
  EXPECT_TRUE(std::isfinite(b.production));
  EXPECT_LE(b.production, 40.0);
}

}  // namespace
}  // namespace va
