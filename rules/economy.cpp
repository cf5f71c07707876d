/*
 * Moves owned planets on by one year. RunEconomy takes the capture and starbase factors first,
 * then turns build orders into units and charges for them, and last either scorches a world or
 * grows it and adds income, so a year's income comes too late to pay for that year's units. Random
 * numbers come from the generator in the context, so the order of the steps decides which number
 * each one gets.
 */
#include "rules/economy.h"

#include <algorithm>
#include <cmath>

#include "gamedb/vocabulary.h"

namespace va {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kGrowthStep = 0.1308996939;  // pi / 24
constexpr double kMinProduction = 1.0;

uint16_t CappedSum(uint32_t a, uint32_t b) { return a + b >= kCountCap ? kCountCap : static_cast<uint16_t>(a + b); }

void Charge(PlanetRecord& p, double cost) { p.stored_points = std::max(0.0, p.stored_points - cost); }

double ThreeDecimals(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

// Reading the factor also moves the status on, so a second call in the same year would skip a
// stage.
double CaptureFactor(PlanetRecord& p) {
  if (p.status == 0) {
    p.status = 1;
    return 0.0;
  }
  if (p.status == 1) {
    p.status = 2;
    return 0.5;
  }
  return 1.0;
}

int StarbaseFactor(RulesContext& ctx, const PlanetRecord& p) {
  GameState& game = ctx.game;
  if (game.Empire(p.owner).first_base == 0) return 0;
  // Only live bases count: one destroyed in an earlier year of the run no
  // longer orbits anything.
  for (int i : game.places.At(p.x, p.y, true)) {
    const WorkEntry& w = game.work[i];
    if (w.kind == WorkKind::kStarbase && !game.BaseOf(w).in_transit) return static_cast<int>(ctx.rng.Below(10));
  }
  return 0;
}

// Orders are filled in full even if the points run out, since Charge stops at zero. Army and
// battery orders stay set until RunEconomy clears them.
void BuildOrderedUnits(PlanetRecord& p) {
  for (int t = 1; t <= 8; ++t) {
    int64_t sum = static_cast<int64_t>(p.stardock[t]) + p.build[t];
    p.stardock[t] = sum >= kCountCap ? kCountCap : static_cast<int32_t>(sum);
    Charge(p, static_cast<double>(p.build[t]) * UnitCost(t));
    p.build[t] = 0;
  }
  p.armies = CappedSum(p.armies, p.build[kArmy]);
  Charge(p, 2.0 * p.build[kArmy]);
  p.ground_batteries = CappedSum(p.ground_batteries, p.build[kGroundBattery]);
  Charge(p, 20.0 * p.build[kGroundBattery]);
}

void GrowAndEarn(RulesContext& ctx, PlanetRecord& p, int tax, double cf, int sbf) {
  int r = static_cast<int>(ctx.rng.Below(11));
  // A world without potential has no curve to climb; one above its
  // potential is taken as at it.
  if (p.potential > 0) {
    double q = std::clamp(p.production / p.potential, 0.0, 1.0);
    double s = std::sqrt(1.0 - q * q);
    // At full potential s is 0, and this keeps the division below finite.
    if (s == 0.0) s = 0.00001;
    // Growth is a step along a sine curve. With tax 50, sbf 0 and r 5, a world at 50 of 100 moves
    // from angle 0.524 to 0.561 and reaches about 53.2. An adjusted tax above 70 makes g negative.
    double g = cf * kGrowthStep * (1.0 - (tax - sbf + 5 - r) * 1.42857 / 100.0);
    double a = std::clamp(std::atan(q / s) + g, 0.0, kHalfPi);
    p.production = ThreeDecimals(p.potential * std::sin(a));
  }
  if (tax > 70) p.production *= 1.0 - (tax - 70) * (ctx.rng.Fraction() + 0.5) * 1.0 / 100.0;
  if (p.production < kMinProduction) p.production = kMinProduction;
  p.stored_points += tax * p.production / 100.0 * cf;
  if (p.stored_points > kStoredPointsCap) p.stored_points = kStoredPointsCap;
}

void ScorchEarth(RulesContext& ctx, PlanetRecord& p) {
  double stored = std::max(0.0, p.stored_points);
  // A tenth and the root meet at 100 points, so 400 leaves 20 (the root) and 50 leaves 5 (the
  // tenth).
  p.stored_points = std::min(0.1 * stored, std::sqrt(stored));
  p.production *= ctx.rng.Below(20) / 100.0 + 0.3;
  if (p.production < kMinProduction) p.production = kMinProduction;
}

void RunEconomy(RulesContext& ctx) {
  GameState& game = ctx.game;
  for (PlanetRecord& p : game.planets) {
    if (p.owner == 0 || p.owner > game.EmpireCount()) continue;
    double cf = CaptureFactor(p);
    int sbf = StarbaseFactor(ctx, p);
    BuildOrderedUnits(p);
    if (p.scorch_earth)
      ScorchEarth(ctx, p);
    else
      GrowAndEarn(ctx, p, game.Empire(p.owner).tax_rate, cf, sbf);
    p.build.fill(0);
  }
}

}  // namespace va
