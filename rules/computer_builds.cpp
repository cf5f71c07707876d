#include "rules/computer_builds.h"

#include <algorithm>
#include <cmath>

#include "gamedb/vocabulary.h"

namespace va {

namespace {

constexpr int kStarbaseCost = 50;
constexpr int kBatteryCost = 20;
constexpr int kArmyCost = 2;

// Warships in the order they are preferred: cost, and the production a world
// needs to build one.
struct WarshipChoice {
  int type;
  int cost;
};
constexpr WarshipChoice kWarshipChoices[] = {{kBattleship, 45}, {kCruiser, 15}, {kDestroyer, 5}};

void Order(PlanetRecord& p, int type, int& budget, int cost) {
  if (p.build[type] < 65535) ++p.build[type];
  budget -= cost;
}

// The whole part of the smaller of the stored goods and the production, or
// five times the production at a world with its own base in orbit.
int BuildBudget(const GameState& game, const PlanetRecord& p) {
  double reach = OwnBaseOrbits(game, p) ? 5.0 * p.production : p.production;
  return static_cast<int>(std::max(0.0, std::min(p.stored_points, reach)));
}

// How far the world's defences are from their targets: 1 when armies and
// batteries both stand at target, 0 when there is no army target.
double DefenceLevel(const PlanetRecord& p, int army_target, int battery_target) {
  if (army_target <= 0) return 0.0;
  double level = static_cast<double>(p.armies) / army_target;
  if (battery_target > 0) level = std::min(level, static_cast<double>(p.ground_batteries) / battery_target);
  return level;
}

void OrderDefences(PlanetRecord& p, int& budget, int army_target, int battery_target) {
  for (;;) {
    int armies = p.armies + p.build[kArmy];
    int batteries = p.ground_batteries + p.build[kGroundBattery];
    if (p.production >= 20 && batteries < battery_target && armies / 10.0 > batteries && budget >= kBatteryCost) {
      Order(p, kGroundBattery, budget, kBatteryCost);
    } else if (p.production >= 2 && armies < army_target && budget >= kArmyCost) {
      Order(p, kArmy, budget, kArmyCost);
    } else {
      return;
    }
  }
}

void OrderWarships(PlanetRecord& p, int& budget) {
  for (;;) {
    const WarshipChoice* pick = nullptr;
    for (const WarshipChoice& c : kWarshipChoices) {
      if (p.production >= c.cost && budget >= c.cost) {
        pick = &c;
        break;
      }
    }
    if (pick == nullptr) return;
    Order(p, pick->type, budget, pick->cost);
  }
}

}  // namespace

int ComputerTaxRate(const GameState& game, int empire) {
  double potential = 0, production = 0;
  for (const PlanetRecord& p : game.planets) {
    if (p.owner != empire) continue;
    potential += p.potential;
    production += p.production;
  }
  if (potential <= 0) return 0;
  return static_cast<int>(std::clamp(std::lround(production * 65.0 / potential), 0L, 100L));
}

bool OwnBaseOrbits(const GameState& game, const PlanetRecord& p) {
  for (int i : game.places.At(p.x, p.y, true)) {
    const WorkEntry& w = game.work[i];
    if (w.alive && w.kind == WorkKind::kStarbase && w.owner == p.owner && !game.bases[w.record - 1].in_transit)
      return true;
  }
  return false;
}

void OrderComputerBuilds(RulesContext& ctx, int planet) {
  GameState& game = ctx.game;
  PlanetRecord& p = game.Planet(planet);
  int budget = BuildBudget(game, p);
  int army_target = static_cast<int>(10 * p.production);
  int battery_target = static_cast<int>(p.production);
  // Well-defended worlds seldom add defences; bare ones do so in 65 of 100
  // years.
  int r = static_cast<int>(ctx.rng.Below(100));
  bool skip_defences = r < DefenceLevel(p, army_target, battery_target) * 65 + 35;

  if (!OwnBaseOrbits(game, p) && p.production >= kStarbaseCost && budget >= kStarbaseCost)
    Order(p, kStarbase, budget, kStarbaseCost);
  if (!skip_defences) OrderDefences(p, budget, army_target, battery_target);
  OrderWarships(p, budget);
}

}  // namespace va
