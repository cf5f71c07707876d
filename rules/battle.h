// Fleet combat: the battle units, the two sides, and the battle itself,
// volley by volley, with fleeing, scattering and escapes. The simulation
// works only on the two sides and the random numbers, so the planetary
// assault reuses the units, the target choice, the fire test, the shot and
// the removal of losses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedb/fleet_record.h"
#include "platform/rng.h"

namespace va {

class MaintConsole;
struct GameState;
struct RulesContext;

enum BattleUnitType : uint8_t {
  kUnitDestroyer = 1,
  kUnitCruiser = 2,
  kUnitBattleship = 3,
  kUnitScout = 4,
  kUnitEmptyTransport = 5,
  kUnitLoadedTransport = 6,
  kUnitEtac = 7,
  kUnitStarbase = 8,
  kUnitGroundBattery = 11,  // the world's defence in an assault
};
constexpr int kBattleUnitTypes = 11;

struct BattleUnitSpec {
  uint8_t range;
  uint16_t hit_points;
  uint8_t max_damage;
  uint8_t speed;
  uint8_t armour;
  uint8_t hit_chance;  // percent
  uint8_t strength;    // what the unit adds to its side's battle strength
  uint8_t side_speed;  // what the unit allows its side to move (a base: 1)
  const char* loss_trace;
};

// Indexed by BattleUnitType; unused slots are zero.
extern const BattleUnitSpec kBattleUnitTable[kBattleUnitTypes + 1];

struct BattleUnit {
  uint8_t type = 0;
  uint8_t range = 0;
  uint8_t owner = 0;
  uint16_t hit_points = 0;
  uint8_t max_damage = 0;
  uint8_t speed = 0;
  uint8_t armour = 0;
  uint8_t hit_chance = 0;
  int target = 0;  // 1-based place in the enemy's list, 0 = none
};

inline BattleUnit MakeBattleUnit(int type, int owner) {
  const BattleUnitSpec& s = kBattleUnitTable[type];
  BattleUnit u;
  u.type = static_cast<uint8_t>(type);
  u.range = s.range;
  u.owner = static_cast<uint8_t>(owner);
  u.hit_points = s.hit_points;
  u.max_damage = s.max_damage;
  u.speed = s.speed;
  u.armour = s.armour;
  u.hit_chance = s.hit_chance;
  return u;
}

// Ship counts by battle unit type (index 1..8; 8 is the starbase).
using UnitCounts = std::array<int, kBattleUnitTypes + 1>;
UnitCounts FleetUnitCounts(const FleetRecord& fleet);
// Writes counts back into a fleet's ship fields (the base slot is ignored).
void SetFleetShips(FleetRecord& fleet, const UnitCounts& counts);
// Without the base.
inline int ShipTotal(const UnitCounts& c) {
  return c[kUnitDestroyer] + c[kUnitCruiser] + c[kUnitBattleship] + c[kUnitScout] + c[kUnitEmptyTransport] +
         c[kUnitLoadedTransport] + c[kUnitEtac];
}

enum class BattleChoice { kFight, kFlee, kScatter };

struct BattleSide {
  int owner = 0;
  std::vector<BattleUnit> units;
  int warships = 0;      // the first `warships` units are the warships
  int strength = 0;      // of the living units
  int max_range = 0;     // greatest weapon range
  int speed = 0;         // the fleet's max_speed at first, then the slowest unit
  int roe = 0;
  bool flee = false;
  bool scatter = false;
  int scatter_volley = 0;
  UnitCounts out{};      // ships that come out of the battle, by type
  int initial_units = 0;
  bool has_base = false;       // a starbase fights on this side (its unit is last)
  bool base_destroyed = false;
  int common_target = 0;       // the target an earlier unit took this volley

  bool base_alive() const { return has_base && !base_destroyed; }
  bool breaking_off() const { return flee || scatter; }
};

// Appends the fleet's ships in battle order: battleships, cruisers,
// destroyers (the warships), scouts, empty and loaded transports, ETACs.
void AddFleetUnits(BattleSide& side, const FleetRecord& fleet);
void AddBaseUnit(BattleSide& side);
// Strength, greatest range and slowest speed of the living units.
void RecountSide(BattleSide& side);

// `a` when `c`, else `b`, as arithmetic: where `c` is as random as a draw,
// the compiler must not turn the choice into a branch.
inline int SelectIf(bool c, int a, int b) { return b ^ ((a ^ b) & -static_cast<int>(c)); }

// A random place 1..count in a list; a single choice (or none) needs no draw.
inline int RandomPlace(Rng& rng, int count) {
  return count <= 1 ? 1 : static_cast<int>(rng.Below(static_cast<uint32_t>(count))) + 1;
}

// The enemy as one side's fire sees it. Nothing leaves either side during a
// fire, so one view serves a whole fire; the rule pieces read the enemy
// through it (its hit points stay live in the units).
struct Foes {
  const BattleUnit* units;
  int count;
  int warships;  // the first `warships` units are the warships
  bool breaking_off;
  bool scatter;
  int scatter_volley;

  explicit Foes(const BattleSide& side)
      : units(side.units.data()),
        count(static_cast<int>(side.units.size())),
        warships(side.warships),
        breaking_off(side.breaking_off()),
        scatter(side.scatter),
        scatter_volley(side.scatter_volley) {}
};

constexpr double kWreckRefire = 85;       // percent, in fleet battles
constexpr double kTakeCommonTarget = 30;  // percent, in ChooseTargetWith
constexpr uint64_t kTakeCommonTargetBound = Rng::PercentBound(kTakeCommonTarget);

// The target choice that fleet battles and assaults share: a unit keeps a
// living target; it shoots again at a wreck of this volley with
// `wreck_refire` percent (0: never); else, with 30 percent, it takes its
// side's common target while that still lives (and leaves it to the others
// when it can finish it alone); else `pick` draws a place in the enemy's list,
// which becomes the common target. Returns the place, 0 when the enemy has
// no units.
template <class Pick>
inline int ChooseTargetWith(BattleUnit& u, const Foes& foes, int& common_target, Rng& rng, double wreck_refire,
                            Pick pick) {
  const int n = foes.count;
  if (n == 0) return u.target = 0;
  const int kept = u.target;
  if (kept >= 1 && kept <= n) {
    if (foes.units[kept - 1].hit_points > 0) return kept;
    if (wreck_refire > 0 && rng.PercentTest(wreck_refire)) return kept;
  }
  const int common = common_target;
  if (common >= 1 && common <= n && rng.PercentTest(kTakeCommonTarget) && foes.units[common - 1].hit_points > 0) {
    if (u.max_damage >= foes.units[common - 1].hit_points) common_target = 0;
    return u.target = common;
  }
  const int fresh = pick();
  common_target = fresh;
  return u.target = fresh;
}

template <class Pick>
inline int ChooseTargetWith(BattleSide& own, int unit_index, BattleSide& enemy, Rng& rng, double wreck_refire,
                            Pick pick) {
  return ChooseTargetWith(own.units[unit_index], Foes(enemy), own.common_target, rng, wreck_refire, pick);
}

// How many of the enemy's first places a fleet unit at `place` (1-based)
// draws a new target among: the warships while they are worth chasing,
// which is always for a unit at a warship's place and for the others unless
// the enemy breaks off; else all the enemy's units.
inline int FreshTargetPlaces(const Foes& foes, int place) {
  const bool warships_only = (foes.warships > 0) & ((foes.warships >= place) | !foes.breaking_off);
  return SelectIf(warships_only, foes.warships, foes.count);
}

// The fleet battle's choice: ChooseTargetWith with wrecks shot at again
// with kWreckRefire percent and a new target drawn among `places`
// (FreshTargetPlaces of the unit's place, which a fire loop works out once
// for each half). The common target's 30 percent test decides whether the
// fresh draw happens, and nothing foresees it, so once the kept target is
// given up both words are read ahead and the choice is worked out without a
// branch on them; a test holds this to ChooseTargetWith.
inline int ChooseTargetAmong(BattleUnit& u, int places, const Foes& foes, int& common_target, Rng& rng) {
  const int n = foes.count;
  if (n == 0) return u.target = 0;
  const int kept = u.target;
  if (static_cast<unsigned>(kept - 1) < static_cast<unsigned>(n)) {
    if (foes.units[kept - 1].hit_points > 0) return kept;
    if (rng.PercentTest(kWreckRefire)) return kept;
  }
  rng.Reserve(2);
  const int common = common_target;
  const bool common_in = static_cast<unsigned>(common - 1) < static_cast<unsigned>(n);
  const int common_hit_points = foes.units[SelectIf(common_in, common - 1, 0)].hit_points;
  const bool takes_common =
      common_in & ((rng.Peek(0) >> 11) < kTakeCommonTargetBound) & (common_hit_points > 0);
  // One place needs no draw, and is place 1 of any word.
  const int fresh = static_cast<int>(Rng::BelowOf(rng.Peek(common_in), static_cast<uint32_t>(places))) + 1;
  rng.Skip(common_in + (!takes_common & (places > 1)));
  const int left_common = SelectIf(u.max_damage >= common_hit_points, 0, common);
  common_target = SelectIf(takes_common, left_common, fresh);
  return u.target = SelectIf(takes_common, common, fresh);
}

// The same for the unit at `place`.
inline int ChooseTarget(BattleUnit& u, int place, const Foes& foes, int& common_target, Rng& rng) {
  return ChooseTargetAmong(u, FreshTargetPlaces(foes, place), foes, common_target, rng);
}

inline int ChooseTarget(BattleSide& own, int unit_index, BattleSide& enemy, Rng& rng) {
  return ChooseTarget(own.units[unit_index], unit_index + 1, Foes(enemy), own.common_target, rng);
}

// PercentTest's bound (Rng::PercentBound) for every hit chance.
inline constexpr std::array<uint64_t, 256> kHitChanceBound = [] {
  std::array<uint64_t, 256> bound{};
  for (int p = 0; p < 256; ++p) bound[p] = Rng::PercentBound(p);
  return bound;
}();

// Whether the unit reaches its target at this range; against a scattering
// side the distance shrinks or grows with the difference of speeds.
inline bool PassesFireTest(const BattleUnit& unit, const BattleUnit& target, const Foes& target_side, int range,
                           int volley) {
  int distance = range;
  if (target_side.scatter)
    distance = range - (static_cast<int>(unit.speed) - static_cast<int>(target.speed)) *
                           (volley - target_side.scatter_volley);
  return unit.range >= distance;
}

inline bool PassesFireTest(const BattleUnit& unit, const BattleUnit& target, const BattleSide& target_side,
                           int range, int volley) {
  return PassesFireTest(unit, target, Foes(target_side), range, volley);
}

// One shot: hits with the unit's hit chance for a random damage + 1 - armour,
// no more than the target has left. Returns the damage dealt. The damage is
// drawn only on a hit; the shot reads both words ahead and draws one or two,
// so that nothing branches on the hit, which no processor can foresee.
// ShootArmed is the shot of a unit known to be armed.
inline int ShootArmed(const BattleUnit& unit, BattleUnit& target, Rng& rng) {
  rng.Reserve(2);
  const bool hit = (rng.Peek(0) >> 11) < kHitChanceBound[unit.hit_chance];
  const int roll = static_cast<int>(Rng::BelowOf(rng.Peek(1), unit.max_damage)) + 1 - target.armour;
  rng.Skip(1 + hit);
  const int hp = target.hit_points;
  int damage = SelectIf(hit, roll, 0);
  damage = damage < 0 ? 0 : damage;
  damage = damage > hp ? hp : damage;
  target.hit_points = static_cast<uint16_t>(hp - damage);
  return damage;
}

inline int Shoot(const BattleUnit& unit, BattleUnit& target, Rng& rng) {
  if (unit.max_damage == 0) return 0;
  return ShootArmed(unit, target, rng);
}

// Takes the units without hit points out of the side; enemy targets follow
// the new places. Returns how many left. `trace_side` 0 means no trace.
int RemoveLostUnits(BattleSide& side, BattleSide& enemy, int trace_side, MaintConsole* trace);

// The ROE table: whether a fleet of strength `own` accepts a fight against
// `enemy`.
bool RoeAccepts(int roe, double own, double enemy);

// The side's decision to fight on, flee or scatter.
BattleChoice DecideBattle(const BattleSide& own, const BattleSide& enemy, int roe);

struct BattleOutcome {
  bool took_place = false;
  bool surprise = false;  // the battle's own surprise, after its 50 percent test
  int volleys = 0;
};

// A battle never runs longer than this many volleys; a stalemate of units
// that cannot hurt each other ends there.
constexpr int kMaxVolleys = 500;

// Runs the battle between the two prepared sides. Afterwards each side's
// `out` holds the ships that came out of it (escaped or surviving) and
// `base_destroyed` tells the base's fate.
BattleOutcome SimulateBattle(BattleSide& side1, BattleSide& side2, bool interception_surprise, Rng& rng,
                             MaintConsole* trace = nullptr);

// ---- The battle between objects of the game ----

// The escort of a starbase: the first live fleet of the base's owner in its
// place guarding it (mission 4 for that base); -1 when none.
int FindEscortEntry(GameState& game, int base_entry);
// The starbase that a fleet holding at its post (mission 4, speed 0) guards,
// when that base stands in the fleet's place; -1 when none.
int FindGuardedBaseEntry(GameState& game, int fleet_entry);

// One side of a battle as the reports see it.
struct BattleParty {
  int owner = 0;
  int fleet_entry = -1;  // -1: no fleet on this side
  int base_entry = -1;   // -1: no starbase on this side
  uint16_t fleet_id = 0;
  uint16_t base_id = 0;
  UnitCounts before{};   // at the start (the base in slot kUnitStarbase)
  UnitCounts after{};    // what came out of the battle
  bool fled = false;
  bool scattered = false;

  bool fleet_survived() const { return fleet_entry >= 0 && ShipTotal(after) > 0; }
  bool base_survived() const { return base_entry >= 0 && after[kUnitStarbase] > 0; }
  bool survived() const { return fleet_survived() || base_survived(); }
};

struct BattleRecord {
  BattleParty side[2];
  BattleOutcome outcome;
  int x = 0, y = 0;
  double z = 0;
};

// Side 1 (a fleet) attacks side 2 (a fleet, with the base it guards, or a
// starbase, with its escort). Applies the losses to the records, removes
// destroyed units from play and from their chains, raises side 2's mark of
// side 1 to engaged, writes both reports with the orders that follow.
// Returns whether a battle took place.
bool FightBattle(RulesContext& ctx, int side1_entry, int side2_entry, bool interception_surprise);

}  // namespace va
