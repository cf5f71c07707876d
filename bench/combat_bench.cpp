// Cost of the contact step (sightings, decisions, battles) per unit-week,
// from 1000 to 16000 fleets and starbases of 25 empires at war.
//
// "spread": the galaxy grows with the number of units, so that each place
// holds about as many objects at every size; the cost per unit-week must
// then stay flat (within a factor of 2), which it does only when finding the
// objects that share a place does not look at every pair of units.
// "one map": all sizes on the 45 x 45 map of a 25-empire game, where places
// grow crowded; shown for comparison.
//
// "battles": the battle alone (both sides built from fleet records, then
// fought out) over a fixed mix of fleets of up to 60 ships, one in five
// with a starbase on side 2.
//
// Usage: combat_bench [unit-weeks per measurement, default 2000000]
//        combat_bench --battles N   (the battles alone)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "rules/battle.h"
#include "rules/contacts.h"
#include "rules/movement.h"
#include "rules/test_game.h"

namespace va {
namespace {

constexpr int kEmpires = 25;

struct Run {
  double us_per_unit_week = 0;
  long battles = 0;
};

// One year of 52 weeks on a fresh galaxy; returns the time taken in ms.
int64_t OneYear(int units, int side, uint64_t seed, Clock& clock, long& unit_weeks, long& battles) {
  test::TestGame t(kEmpires, seed);
  Rng pick(seed * 7919 + units);
  auto coord = [&] { return 1 + static_cast<int>(pick.Below(static_cast<uint32_t>(side))); };
  for (int e = 1; e <= kEmpires; ++e)
    for (int k = 1; k <= kEmpires; ++k) t.game.Empire(e).enemy[k] = k != e;
  for (int i = 0; i < units; ++i) {
    int owner = 1 + i % kEmpires;
    int id = 1 + i / kEmpires;
    double z = pick.Below(2) ? 1.0 : 0.0;
    if (i % 10 == 9) {
      int rec = t.AddBase(owner, id, coord(), coord(), z);
      t.Base(rec).in_transit = false;
      continue;
    }
    int rec = t.AddFleet(owner, id, coord(), coord(), z, 1 + static_cast<int>(pick.Below(20)));
    FleetRecord& f = t.Fleet(rec);
    f.cruisers = static_cast<uint16_t>(pick.Below(6));
    f.scouts = static_cast<uint16_t>(pick.Below(2));
    f.max_speed = MaxSpeed(f);
    f.roe = static_cast<uint8_t>(pick.Below(11));
    if (pick.Below(3) == 0) {
      f.mission = 3;  // patrolling where it stands
      f.speed = 0;
    } else {
      f.mission = 1;
      f.target_x = static_cast<uint8_t>(coord());
      f.target_y = static_cast<uint8_t>(coord());
      f.target_z = static_cast<uint8_t>(pick.Below(2));
      f.speed = f.max_speed;
    }
  }
  t.Ready();

  int64_t start = clock.MonotonicMs();
  for (int week = 1; week <= 52; ++week) {
    t.game.week = week;
    for (int i = 0; i < static_cast<int>(t.game.work.size()); ++i) {
      if (!t.game.work[i].alive) continue;
      MoveObject(t.ctx, i);
      if (ResolveContacts(t.ctx, i)) ++battles;
      t.ctx.report.Start();
      ++unit_weeks;
    }
  }
  return clock.MonotonicMs() - start;
}

// Enough fresh years that every size plays about the same number of
// unit-weeks.
Run Measure(int units, int side, long unit_weeks_wanted, Clock& clock) {
  long unit_weeks = 0, battles = 0;
  int64_t ms = 0;
  for (uint64_t seed = 1; unit_weeks < unit_weeks_wanted; ++seed) ms += OneYear(units, side, seed, clock, unit_weeks, battles);
  return {1000.0 * static_cast<double>(ms) / unit_weeks, battles};
}

FleetRecord BattleFleet(Rng& pick, int owner) {
  FleetRecord f;
  f.owner = static_cast<uint8_t>(owner);
  f.battleships = static_cast<uint16_t>(pick.Below(5));
  f.cruisers = static_cast<uint16_t>(pick.Below(10));
  f.destroyers = static_cast<uint16_t>(pick.Below(30));
  f.scouts = static_cast<uint16_t>(pick.Below(4));
  f.empty_transports = static_cast<uint16_t>(pick.Below(4));
  f.loaded_transports = static_cast<uint16_t>(pick.Below(4));
  f.etacs = static_cast<uint16_t>(pick.Below(3));
  if (f.TotalShips() == 0) f.destroyers = 1;
  f.max_speed = MaxSpeed(f);
  f.roe = static_cast<uint8_t>(pick.Below(11));
  return f;
}

// `battles` battles; prints the cost of one and of one volley.
void MeasureBattles(long battles, Clock& clock) {
  Rng pick(4242);
  std::vector<FleetRecord> fleets;
  std::vector<bool> based;
  for (long i = 0; i < 256; ++i) {
    fleets.push_back(BattleFleet(pick, 1));
    fleets.push_back(BattleFleet(pick, 2));
    based.push_back(pick.Below(5) == 0);
  }
  Rng rng(7);
  long volleys = 0, took_place = 0;
  int64_t start = clock.MonotonicMs();
  for (long n = 0; n < battles; ++n) {
    const size_t k = static_cast<size_t>(n % 256);
    BattleSide s1, s2;
    s1.owner = 1;
    s2.owner = 2;
    AddFleetUnits(s1, fleets[2 * k]);
    AddFleetUnits(s2, fleets[2 * k + 1]);
    if (based[k]) AddBaseUnit(s2);
    s1.speed = fleets[2 * k].max_speed;
    s2.speed = fleets[2 * k + 1].max_speed;
    s1.roe = fleets[2 * k].roe;
    s2.roe = fleets[2 * k + 1].roe;
    BattleOutcome o = SimulateBattle(s1, s2, n % 2 == 1, rng);
    volleys += o.volleys;
    took_place += o.took_place;
  }
  int64_t ms = clock.MonotonicMs() - start;
  std::printf("battles: %ld (%ld fought, %ld volleys): %.3f us per battle, %.3f us per volley\n", battles, took_place,
              volleys, 1000.0 * static_cast<double>(ms) / battles,
              volleys > 0 ? 1000.0 * static_cast<double>(ms) / volleys : 0.0);
}

int Main(int argc, char** argv) {
  if (argc > 2 && std::string_view(argv[1]) == "--battles") {
    std::unique_ptr<Clock> clock = MakeSystemClock();
    MeasureBattles(std::max(1000L, std::atol(argv[2])), *clock);
    return 0;
  }
  long unit_weeks = argc > 1 ? std::atol(argv[1]) : 2000000;
  if (unit_weeks < 1000) unit_weeks = 2000000;
  std::unique_ptr<Clock> clock = MakeSystemClock();
  const int sizes[] = {1000, 2000, 4000, 8000, 16000};
  double lo = 0, hi = 0;
  std::printf("%8s %12s %10s %14s %10s\n", "units", "spread us", "battles", "one map us", "battles");
  for (int units : sizes) {
    // About one object per four places (sector and depth) at every size.
    int side = 1;
    while (2 * side * side < 4 * units) ++side;
    if (side > 250) side = 250;
    Run spread = Measure(units, side, unit_weeks, *clock);
    Run crowded = Measure(units, 45, unit_weeks, *clock);
    std::printf("%8d %12.3f %10ld %14.3f %10ld\n", units, spread.us_per_unit_week, spread.battles,
                crowded.us_per_unit_week, crowded.battles);
    if (lo == 0 || spread.us_per_unit_week < lo) lo = spread.us_per_unit_week;
    if (spread.us_per_unit_week > hi) hi = spread.us_per_unit_week;
  }
  double ratio = lo > 0 ? hi / lo : 0;
  std::printf("spread: highest / lowest cost per unit-week = %.2f (%s)\n", ratio,
              ratio <= 2.0 ? "flat within a factor of 2" : "NOT flat");
  MeasureBattles(std::max(1000L, unit_weeks / 20), *clock);
  return 0;
}

}  // namespace
}  // namespace va

int main(int argc, char** argv) { return va::Main(argc, argv); }
