// Bombardment: every armed unit of the fleet picks a target class by the
// mission's shares and hits the world's armies, factories, stored goods or
// stardock; stardock damage then costs ships at random.
#include <algorithm>

#include "rules/assault_steps.h"

namespace va {

namespace {

enum TargetClass { kArmies, kFactories, kStoredGoods, kStardock, kClasses };

// Percent of shots per target class, by mission.
struct BombardmentShares {
  int mission;
  int share[kClasses];
};
constexpr BombardmentShares kBombardmentShares[] = {
    {kBombard, {10, 20, 30, 40}},
    {kInvade, {20, 25, 25, 30}},
    {kBlitz, {0, 0, 0, 100}},
};

const int* SharesOf(int mission) {
  for (const BombardmentShares& s : kBombardmentShares)
    if (s.mission == mission) return s.share;
  return kBombardmentShares[0].share;
}

// A class with nothing left is drawn again, but not for ever.
constexpr int kMaxClassDraws = 1000;

// Hit points of one unit in stardock, by unit type 1..8.
constexpr int kStardockHitPoints[9] = {0, 3, 9, 27, 3, 5, 18, 60, 2};

int32_t DockCount(const PlanetRecord& w, int t) { return std::max<int32_t>(w.stardock[t], 0); }

// Before an invasion the bombs stop once the landing force is sure to win.
bool LandingForceOverwhelms(int landing, int defenders) { return landing >= 4 * defenders && landing - defenders >= 5; }

}  // namespace

double StardockHitPoints(const PlanetRecord& w) {
  double hp = 0;
  for (int t = 1; t <= 8; ++t) hp += static_cast<double>(DockCount(w, t)) * kStardockHitPoints[t];
  return hp;
}

void ReduceStardock(PlanetRecord& w, double keep_hit_points, Rng& rng) {
  double hp = StardockHitPoints(w);
  int64_t total = 0;
  for (int t = 1; t <= 8; ++t) total += DockCount(w, t);
  while (total > 0 && hp > keep_hit_points) {
    int64_t pick = total == 1 ? 0 : rng.Below(static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX)));
    int t = 1;
    while (pick >= DockCount(w, t)) pick -= DockCount(w, t++);
    --w.stardock[t];
    --total;
    hp -= kStardockHitPoints[t];
  }
}

void Bombard(AssaultRun& run, int volleys) {
  PlanetRecord& w = run.World();
  Rng& rng = run.ctx.rng;
  const int* share = SharesOf(run.kind);
  double dock_hit_points = StardockHitPoints(w);
  double dock_damage = 0;
  bool before_landing = run.kind != kBombard;
  auto left = [&](int c) {
    switch (c) {
      case kArmies: return w.armies > 0;
      case kFactories: return w.production > 0;
      case kStoredGoods: return w.stored_points > 0;
      default: return dock_damage < dock_hit_points;
    }
  };
  auto any_left = [&] {
    for (int c = 0; c < kClasses; ++c)
      if (share[c] > 0 && left(c)) return true;
    return false;
  };
  auto draw_class = [&] {
    for (int tries = 0; tries < kMaxClassDraws; ++tries) {
      int r = static_cast<int>(rng.Below(100)) + 1;
      int c = 0;
      for (int sum = share[0]; r > sum && c + 1 < kClasses; sum += share[++c]) {
      }
      if (share[c] > 0 && left(c)) return c;
    }
    // Only reached when the draws keep missing the one class left.
    int c = 0;
    while (!(share[c] > 0 && left(c))) ++c;
    return c;
  };
  bool over = false;
  for (int volley = 1; volley <= volleys && !over; ++volley) {
    for (const BattleUnit& u : run.fleet.units) {
      if (u.max_damage == 0) continue;
      over = (before_landing && LandingForceOverwhelms(run.LoadedTransports(), w.armies)) || !any_left();
      if (over) break;
      int c = draw_class();
      if (!rng.PercentTest(u.hit_chance)) continue;
      // A unit whose greatest damage is 1 can only deal 0: nothing to draw.
      int damage = u.max_damage > 1 ? static_cast<int>(rng.Below(u.max_damage)) - 1 : 0;
      if (damage <= 0) continue;
      switch (c) {
        case kArmies:
          if (damage >= 2) {
            --w.armies;
            ++run.bombed_armies;
          }
          break;
        case kFactories: w.production = std::max(0.0, w.production - damage * 0.1); break;
        case kStoredGoods: w.stored_points = std::max(0.0, w.stored_points - damage * 0.5); break;
        default: dock_damage = std::min(dock_hit_points, dock_damage + 2.0 * damage); break;
      }
    }
  }
  if (dock_damage > 0) ReduceStardock(w, dock_hit_points - dock_damage, rng);
}

}  // namespace va
