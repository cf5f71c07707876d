// The world's ground batteries against the fleet: the space duel before a
// bombardment or invasion, its collateral damage to the world, and the
// approach of the transports through the batteries' fire.
#include <algorithm>
#include <cmath>

#include "rules/assault_steps.h"

namespace va {

namespace {

constexpr int kDuelStartRange = 25;
constexpr int kDuelVolleys = 10;
constexpr double kTransportPreference = 40;

// Places (1-based) of the fleet's transports, empty and loaded, which lie
// together after the scouts.
void TransportPlaces(const BattleSide& fleet, int& first, int& last) {
  first = last = 0;
  for (int i = 0; i < static_cast<int>(fleet.units.size()); ++i) {
    uint8_t t = fleet.units[i].type;
    if (t == kUnitEmptyTransport || t == kUnitLoadedTransport) {
      if (first == 0) first = i + 1;
      last = i + 1;
    }
  }
}

// One side's fire at this range. Returns the damage dealt.
template <class Pick>
int Fire(BattleSide& own, BattleSide& enemy, int range, Rng& rng, Pick pick) {
  int dealt = 0;
  own.common_target = 0;
  for (int i = 0; i < static_cast<int>(own.units.size()); ++i) {
    const BattleUnit& u = own.units[i];
    if (u.max_damage == 0 || u.range < range || enemy.units.empty()) continue;
    int t = ChooseTargetWith(own, i, enemy, rng, 0, pick);
    dealt += Shoot(own.units[i], enemy.units[t - 1], rng);
  }
  return dealt;
}

// The fleet moves at the pace of its slowest unit.
int FleetSpeed(BattleSide& fleet) {
  RecountSide(fleet);
  return std::max(fleet.speed, 1);
}

}  // namespace

BattleUnit MakeGroundBattery(int owner) { return MakeBattleUnit(kUnitGroundBattery, owner); }

int AssaultRun::LoadedTransports() const {
  int n = 0;
  for (const BattleUnit& u : fleet.units) n += u.type == kUnitLoadedTransport;
  return n;
}

void DuelWithBatteries(AssaultRun& run) {
  Rng& rng = run.ctx.rng;
  BattleSide& fleet = run.fleet;
  BattleSide& guns = run.batteries;
  int range = kDuelStartRange;
  for (int volley = 1; volley <= kDuelVolleys; ++volley) {
    if (fleet.units.empty() || guns.units.empty() || fleet.warships == 0) break;
    run.battery_damage += Fire(fleet, guns, range, rng, [&] { return RandomPlace(rng, static_cast<int>(guns.units.size())); });
    Fire(guns, fleet, range, rng, [&] { return RandomPlace(rng, fleet.warships); });
    RemoveLostUnits(fleet, guns, 0, nullptr);
    RemoveLostUnits(guns, fleet, 0, nullptr);
    range = std::max(0, range - FleetSpeed(fleet));
  }
}

void CollateralDamage(AssaultRun& run) {
  PlanetRecord& w = run.World();
  int before = run.world_before.ground_batteries;
  int destroyed = before - static_cast<int>(run.batteries.units.size());
  double p = std::max({1.0, std::sqrt(0.3 * run.battery_damage), before > 0 ? 100.0 * destroyed / before : 0.0});
  auto factor = [](double f) { return std::clamp(f, 0.0, 1.0); };
  w.production *= factor((100 - p) / 100);
  w.stored_points *= factor((100 - 1.5 * p) / 100);
  ReduceStardock(w, StardockHitPoints(w) * factor((100 - 2 * p) / 100), run.ctx.rng);
}

void ApproachAndLand(AssaultRun& run) {
  Rng& rng = run.ctx.rng;
  BattleSide& fleet = run.fleet;
  BattleSide& guns = run.batteries;
  if (run.LoadedTransports() == 0) return;
  // Only the batteries fire: the fleet is bringing its transports down, not
  // fighting.
  for (int range = kDuelStartRange; range > 0 && !guns.units.empty(); range -= FleetSpeed(fleet)) {
    int first = 0, last = 0;
    TransportPlaces(fleet, first, last);
    auto pick = [&] {
      if (rng.PercentTest(kTransportPreference)) return first - 1 + RandomPlace(rng, last - first + 1);
      return RandomPlace(rng, last);
    };
    Fire(guns, fleet, range, rng, pick);
    RemoveLostUnits(fleet, guns, 0, nullptr);
    if (run.LoadedTransports() == 0) break;
  }
  for (BattleUnit& u : fleet.units) {
    if (u.type != kUnitLoadedTransport) continue;
    u.type = kUnitEmptyTransport;
    ++run.landed;
  }
}

}  // namespace va
