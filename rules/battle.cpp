#include "rules/battle.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

#include "rules/battle_report.h"
#include "rules/rules_context.h"
#include "rules/sightings.h"
#include "rules/unit_removal.h"

namespace va {

const BattleUnitSpec kBattleUnitTable[kBattleUnitTypes + 1] = {
    {0, 0, 0, 0, 0, 0, 0, 0, ""},
    {10, 3, 4, 6, 0, 55, 2, 6, "destroyer killed      "},
    {15, 9, 12, 5, 1, 50, 7, 5, "cruiser killed        "},
    {20, 27, 36, 4, 2, 45, 21, 4, "battleship killed!    "},
    {0, 3, 0, 6, 0, 55, 0, 6, "scout killed          "},
    {0, 5, 0, 5, 1, 40, 0, 5, "troop transport killed"},
    {0, 5, 0, 5, 1, 40, 0, 5, "troop transport killed"},
    {0, 18, 0, 3, 1, 40, 0, 3, "ETAC ship killed      "},
    {25, 60, 36, 0, 3, 60, 30, 1, "STARBASE KILLED!!!!!!!"},
    {0, 0, 0, 0, 0, 0, 0, 0, ""},
    {0, 0, 0, 0, 0, 0, 0, 0, ""},
    {20, 16, 36, 0, 1, 55, 0, 0, "ground battery killed "},
};

UnitCounts FleetUnitCounts(const FleetRecord& f) {
  UnitCounts c{};
  c[kUnitBattleship] = f.battleships;
  c[kUnitCruiser] = f.cruisers;
  c[kUnitDestroyer] = f.destroyers;
  c[kUnitScout] = f.scouts;
  c[kUnitEmptyTransport] = f.empty_transports;
  c[kUnitLoadedTransport] = f.loaded_transports;
  c[kUnitEtac] = f.etacs;
  return c;
}

void SetFleetShips(FleetRecord& f, const UnitCounts& c) {
  f.battleships = static_cast<uint16_t>(c[kUnitBattleship]);
  f.cruisers = static_cast<uint16_t>(c[kUnitCruiser]);
  f.destroyers = static_cast<uint16_t>(c[kUnitDestroyer]);
  f.scouts = static_cast<uint16_t>(c[kUnitScout]);
  f.empty_transports = static_cast<uint16_t>(c[kUnitEmptyTransport]);
  f.loaded_transports = static_cast<uint16_t>(c[kUnitLoadedTransport]);
  f.etacs = static_cast<uint16_t>(c[kUnitEtac]);
}

void AddFleetUnits(BattleSide& side, const FleetRecord& f) {
  static constexpr uint8_t kOrder[] = {kUnitBattleship, kUnitCruiser, kUnitDestroyer, kUnitScout,
                                       kUnitEmptyTransport, kUnitLoadedTransport, kUnitEtac};
  const UnitCounts c = FleetUnitCounts(f);
  const int total = ShipTotal(c);
  // Warships first, so that they hold the first places of the list; room
  // for a base behind them.
  const size_t at = side.units.size();
  side.units.reserve(at + total + 1);
  side.units.resize(at + total);
  BattleUnit* p = side.units.data() + at;
  for (uint8_t type : kOrder) {
    const int count = c[type];
    if (count == 0) continue;
    const BattleUnit unit = MakeBattleUnit(type, f.owner);
    for (BattleUnit* end = p + count; p != end; ++p) *p = unit;
  }
  side.warships += c[kUnitBattleship] + c[kUnitCruiser] + c[kUnitDestroyer];
}

void AddBaseUnit(BattleSide& side) {
  side.units.push_back(MakeBattleUnit(kUnitStarbase, side.owner));
  side.has_base = true;
}

void RecountSide(BattleSide& side) {
  side.strength = 0;
  side.max_range = 0;
  int speed = -1;
  for (const BattleUnit& u : side.units) {
    const BattleUnitSpec& s = kBattleUnitTable[u.type];
    side.strength += s.strength;
    side.max_range = std::max<int>(side.max_range, u.range);
    if (speed < 0 || s.side_speed < speed) speed = s.side_speed;
  }
  side.speed = speed < 0 ? 0 : speed;
}

namespace {

// A side's units by type, kept in step with its losses, so that the figures
// of a decision need no walk over the units.
struct UnitTally {
  std::array<int, kBattleUnitTypes + 1> count{};
  uint32_t present = 0;  // bit t: count[t] > 0
  int strength = 0;      // of the units counted
  // The greatest range and slowest speed of the types in `figured`, worked
  // out only when the types present change.
  uint32_t figured = 0;
  int max_range = 0, speed = 0;

  void Remove(int type) {
    strength -= kBattleUnitTable[type].strength;
    if (--count[type] == 0) present &= ~(1u << type);
  }
};

}  // namespace

// The new places a compaction gives a side's units, kept from one call to
// the next: map[p] == p for every p up to `clean`, so a compaction writes
// only the places from its first lost unit on, and puts back only what an
// earlier one left written below that. The enemy's targets follow with one
// load each.
struct PlaceMap {
  std::vector<int> map;
  int clean = -1;

  // Places 0..n of which 0..first are their own.
  int* From(int first, int n) {
    if (static_cast<int>(map.size()) <= n) [[unlikely]]
      Grow(n);
    for (int p = clean + 1; p <= first; ++p) map[p] = p;
    clean = first;
    return map.data();
  }

  [[gnu::noinline]] void Grow(int n) {
    for (int p = static_cast<int>(map.size()); p <= n; ++p) map.push_back(p);
  }
};

// Compacts the side, keeping the order, and maps the enemy's targets to the
// new places (a lost unit's pursuers lose their target). `keep` says which
// units stay; the others are counted in `out` when `escaped`, and taken off
// `tally` when there is one. Nothing before the first unit that goes changes
// place, so only the places after it are mapped. The units before `from`
// are known to stay.
template <class Keep>
static int Compact(BattleSide& side, BattleSide& enemy, Keep keep, bool escaped, int trace_side,
                   MaintConsole* trace, UnitTally* tally = nullptr, int from = 0) {
  BattleUnit* units = side.units.data();
  const int n = static_cast<int>(side.units.size());
  int first = from;
  while (first < n && keep(first, units[first])) ++first;
  if (first == n) return 0;
  // map[p]: the new place of the unit at place p (1-based), 0 when it goes.
  thread_local PlaceMap places_of;
  int* map = places_of.From(first, n);
  int kept = first, lost_warships = 0;
  for (int i = first; i < n; ++i) {
    const BattleUnit& u = units[i];
    if (keep(i, u)) {
      map[i + 1] = kept + 1;
      units[kept++] = u;
      continue;
    }
    map[i + 1] = 0;
    if (i < side.warships) ++lost_warships;
    if (tally) tally->Remove(u.type);
    if (escaped) {
      ++side.out[u.type];
    } else {
      if (u.type == kUnitStarbase) side.base_destroyed = true;
      if (trace && trace_side) trace->Line("side " + std::to_string(trace_side) + ": " + kBattleUnitTable[u.type].loss_trace);
    }
  }
  side.units.erase(side.units.begin() + kept, side.units.end());
  side.warships -= lost_warships;
  side.common_target = 0;
  // Every target is a place of the side or none; anything else is left.
  const unsigned places = static_cast<unsigned>(n);
  for (BattleUnit& e : enemy.units) {
    const unsigned t = static_cast<unsigned>(e.target);
    if (t <= places) e.target = map[t];
  }
  const unsigned t = static_cast<unsigned>(enemy.common_target);
  if (t <= places) enemy.common_target = map[t];
  return n - kept;
}

static int RemoveWrecks(BattleSide& side, BattleSide& enemy, int trace_side, MaintConsole* trace, UnitTally* tally,
                        int from = 0) {
  return Compact(side, enemy, [](int, const BattleUnit& u) { return u.hit_points > 0; }, false, trace_side, trace,
                 tally, from);
}

int RemoveLostUnits(BattleSide& side, BattleSide& enemy, int trace_side, MaintConsole* trace) {
  return RemoveWrecks(side, enemy, trace_side, trace, nullptr);
}

bool RoeAccepts(int roe, double own, double enemy) {
  switch (roe) {
    case 1: return enemy == 0;
    case 2: return enemy == 0 || own / enemy >= 4;
    case 3: return enemy == 0 || own / enemy >= 3;
    case 4: return enemy == 0 || own / enemy >= 2;
    case 5: return enemy == 0 || own / enemy >= 1.5;
    case 6: return enemy == 0 || own / enemy >= 1;
    case 7: return own > 0 && enemy / own <= 1.5;
    case 8: return own > 0 && enemy / own <= 2;
    case 9: return own > 0 && enemy / own <= 3;
    case 10: return true;
    default: return false;  // 0, and anything out of range, never fights
  }
}

BattleChoice DecideBattle(const BattleSide& own, const BattleSide& enemy, int roe) {
  bool fight = (own.strength > 0 && enemy.strength > 0) ? RoeAccepts(roe, own.strength, enemy.strength)
                                                        : own.strength > 0;
  if (fight) return BattleChoice::kFight;
  if (own.strength == 0) return BattleChoice::kScatter;
  if (enemy.strength <= 4 * own.strength) return BattleChoice::kFlee;
  return enemy.speed < own.speed ? BattleChoice::kFlee : BattleChoice::kScatter;
}

namespace {

// The tally of a side, when every unit is of its type's range: then the
// figures come from the tally.
bool TallySide(const BattleSide& side, UnitTally& tally) {
  tally = UnitTally{};
  const BattleUnit* units = side.units.data();
  const size_t n = side.units.size();
  // Units of a type lie together in battle order: each run is checked once.
  for (size_t i = 0, j; i < n; i = j) {
    const BattleUnit& u = units[i];
    if (u.type < 1 || u.type > kBattleUnitTypes || u.range != kBattleUnitTable[u.type].range) return false;
    for (j = i + 1; j < n && units[j].type == u.type && units[j].range == u.range;) ++j;
    tally.count[u.type] += static_cast<int>(j - i);
  }
  for (int t = 1; t <= kBattleUnitTypes; ++t) {
    if (tally.count[t] > 0) tally.present |= 1u << t;
    tally.strength += tally.count[t] * kBattleUnitTable[t].strength;
  }
  tally.figured = ~0u;  // not yet worked out
  return true;
}

// RecountSide from the tally: the same sum, maximum and minimum.
void RecountFromTally(BattleSide& side, UnitTally& tally) {
  if (tally.figured != tally.present) {
    int max_range = 0, speed = -1;
    for (uint32_t bits = tally.present; bits != 0; bits &= bits - 1) {
      const BattleUnitSpec& s = kBattleUnitTable[std::countr_zero(bits)];
      max_range = std::max<int>(max_range, s.range);
      if (speed < 0 || s.side_speed < speed) speed = s.side_speed;
    }
    tally.figured = tally.present;
    tally.max_range = max_range;
    tally.speed = speed < 0 ? 0 : speed;
  }
  side.strength = tally.strength;
  side.max_range = tally.max_range;
  side.speed = tally.speed;
}

struct Battle {
  BattleSide& s1;
  BattleSide& s2;
  Rng& rng;
  MaintConsole* trace;
  int range = 0;
  int volley = 1;
  bool surprise = false;
  bool tallied = false;  // both tallies are usable
  UnitTally tally[2] = {};
  // By side: its strength, range and speed are those of its units (no unit
  // has left since they were taken), so a decision need not take them anew.
  bool figures_current[2] = {false, false};
  // By side: no unit before this place (0-based) is a wreck. Only a shot
  // makes one once the first removal has swept what the side brought in.
  int wrecks_from[2] = {0, 0};

  BattleSide& Side(int n) { return n == 1 ? s1 : s2; }
  BattleSide& Enemy(int n) { return n == 1 ? s2 : s1; }
  UnitTally* Tally(int n) { return tallied ? &tally[n - 1] : nullptr; }

  void Recount(int n) {
    if (tallied)
      RecountFromTally(Side(n), tally[n - 1]);
    else
      RecountSide(Side(n));
  }

  // A side's decision, within what it may do: side 2 cannot flee from its
  // own starbase, and a side too small to scatter cannot scatter. A side
  // barred from both fights on, which keeps its units in the battle until
  // the volley limit or the end rules stop it.
  void Decide(int n) {
    BattleSide& own = Side(n);
    int roe = (n == 2 && own.base_alive()) ? 10 : own.roe;
    BattleChoice c = DecideBattle(own, Enemy(n), roe);
    bool can_flee = !(n == 2 && own.base_alive());
    bool can_scatter = n == 1 ? own.initial_units > 1
                              : !(own.initial_units == 1 || (own.initial_units == 2 && own.has_base));
    if (c == BattleChoice::kScatter && !can_scatter) c = can_flee ? BattleChoice::kFlee : BattleChoice::kFight;
    if (c == BattleChoice::kFlee && !can_flee) c = can_scatter ? BattleChoice::kScatter : BattleChoice::kFight;
    own.flee = c == BattleChoice::kFlee;
    own.scatter = c == BattleChoice::kScatter;
    if (own.scatter) own.scatter_volley = volley;
  }

  // Every armed unit chooses its target and shoots. Nothing leaves either
  // side during the fire, so one view of the enemy serves the whole loop;
  // the fire test is plain range unless the enemy scatters.
  void Fire(int n) {
    if (Enemy(n).scatter)
      FireAt<true>(n);
    else
      FireAt<false>(n);
  }

  template <bool kScattering>
  void FireAt(int n) {
    BattleSide& own = Side(n);
    BattleSide& enemy = Enemy(n);
    BattleUnit* units = own.units.data();
    const int count = static_cast<int>(own.units.size());
    BattleUnit* foe_units = enemy.units.data();
    const Foes foes(enemy);
    const int range = this->range, volley = this->volley;
    Rng& rng = this->rng;
    int common = 0;
    int& wrecks_from = this->wrecks_from[2 - n];
    unsigned first_wreck = static_cast<unsigned>(wrecks_from);
    own.common_target = 0;
    // A battle ends as soon as a side has no units, so this never happens.
    if (foes.count == 0) return;
    // The places a fresh target is drawn among, for a unit at a place of
    // the enemy's warships and for one behind them.
    const int near_places = FreshTargetPlaces(foes, 1);
    const int far_places = FreshTargetPlaces(foes, foes.warships + 1);
    for (int i = 0; i < count; ++i) {
      BattleUnit& u = units[i];
      if (u.max_damage == 0) continue;
      const int places = i < foes.warships ? near_places : far_places;
      const int t = ChooseTargetAmong(u, places, foes, common, rng);
      BattleUnit& target = foe_units[t - 1];
      const bool in_range = kScattering ? PassesFireTest(u, target, foes, range, volley) : u.range >= range;
      if (in_range) {
        ShootArmed(u, target, rng);
        // All ones for a target still afloat: a minimum without a branch.
        const unsigned place = static_cast<unsigned>(t - 1) | (0u - (target.hit_points != 0));
        first_wreck = std::min(first_wreck, place);
      }
    }
    own.common_target = common;
    wrecks_from = static_cast<int>(std::min(first_wreck, unsigned{INT_MAX}));
  }

  // Units of a scattering side that are far enough get away unless a
  // pursuer that targets them can keep up with them.
  void Escape(int n) {
    BattleSide& own = Side(n);
    BattleSide& enemy = Enemy(n);
    const int e = volley - own.scatter_volley;
    const int gap = 30 - range;
    const int count = static_cast<int>(own.units.size());
    const BattleUnit* units = own.units.data();
    // 0: stays; 1: far enough, unless held; 2: held by a pursuer.
    thread_local std::vector<uint8_t> state;
    state.assign(count, 0);
    bool any = false;
    for (int i = 0; i < count; ++i)
      if (units[i].speed * e >= gap) state[i] = 1, any = true;
    if (!any) return;
    for (const BattleUnit& v : enemy.units) {
      int t = v.target;
      if (t < 1 || t > count || state[t - 1] != 1) continue;
      const BattleUnit& u = units[t - 1];
      if ((static_cast<int>(u.speed) - enemy.speed) * e >= gap) continue;
      if (v.range >= (static_cast<int>(u.speed) - static_cast<int>(v.speed)) * e || v.range >= range ||
          v.speed > u.speed)
        state[t - 1] = 2;
    }
    const uint8_t* s = state.data();
    if (Compact(own, enemy, [s](int i, const BattleUnit&) { return s[i] != 1; }, true, 0, nullptr, Tally(n)) > 0)
      figures_current[n - 1] = false;
  }

  void RemoveWrecksOf(int n) {
    BattleSide& own = Side(n);
    const int from = wrecks_from[n - 1];
    if (from >= static_cast<int>(own.units.size())) return;
    if (RemoveWrecks(own, Enemy(n), n, trace, Tally(n), from) > 0) figures_current[n - 1] = false;
    wrecks_from[n - 1] = INT_MAX;
  }

  void RecountForDecision(int n) {
    if (figures_current[n - 1]) return;
    Recount(n);
    figures_current[n - 1] = true;
  }

  void Close(int n) {
    BattleSide& own = Side(n);
    range += own.breaking_off() ? own.speed : -own.speed;
    if (range < 0) range = 0;
  }

  bool AnyShotPossible(int n) {
    BattleSide& own = Side(n);
    BattleSide& enemy = Enemy(n);
    for (const BattleUnit& u : own.units)
      if (u.max_damage > 0 && u.target >= 1 && u.target <= static_cast<int>(enemy.units.size()) &&
          PassesFireTest(u, enemy.units[u.target - 1], enemy, range, volley))
        return true;
    return false;
  }

  // One volley; returns true when the battle is over.
  bool Volley() {
    Fire(1);
    if (!(surprise && volley == 1)) Fire(2);
    RemoveWrecksOf(1);
    RemoveWrecksOf(2);
    if (s1.units.empty() || s2.units.empty()) return true;
    surprise = false;

    if (s2.scatter)
      Escape(2);
    else if (s1.scatter)
      Escape(1);
    if (s1.units.empty() || s2.units.empty()) return true;

    // Strengths, ranges and speeds are taken anew only for a decision; a
    // scattering side keeps the speed it scattered at.
    if (!s1.scatter && !s2.scatter) {
      RecountForDecision(1);
      RecountForDecision(2);
      Decide(2);
      if (!s2.scatter) Decide(1);
    }

    Close(1);
    Close(2);

    bool end = false;
    if (s1.breaking_off() && range > s2.max_range && s1.speed >= s2.speed) end = true;
    if (s2.breaking_off() && range > s1.max_range && s2.speed >= s1.speed) end = true;
    ++volley;
    if (s1.warships == 0 && s2.warships == 0) end = true;
    if (range >= 31) end = true;
    if (!end && (s1.breaking_off() || s2.breaking_off()) && s1.speed == s2.speed && !AnyShotPossible(1) &&
        !AnyShotPossible(2))
      end = true;
    return end;
  }
};

}  // namespace

BattleOutcome SimulateBattle(BattleSide& side1, BattleSide& side2, bool interception_surprise, Rng& rng,
                             MaintConsole* trace) {
  BattleOutcome outcome;
  Battle b{side1, side2, rng, trace};
  b.tallied = TallySide(side1, b.tally[0]) && TallySide(side2, b.tally[1]);
  for (int n = 1; n <= 2; ++n) {
    BattleSide* s = &b.Side(n);
    s->initial_units = static_cast<int>(s->units.size());
    s->flee = s->scatter = false;
    s->out.fill(0);
    int fleet_speed = s->speed;
    b.Recount(n);
    // At the start a side moves at its fleet's top speed (a lone base at 1).
    if (fleet_speed > 0) s->speed = fleet_speed;
  }
  if (side1.units.empty() || side2.units.empty()) return outcome;

  bool base_involved = side1.has_base || side2.has_base;
  b.surprise = !base_involved && interception_surprise && rng.PercentTest(50);
  outcome.surprise = b.surprise;
  b.range = 5 + static_cast<int>(rng.Below(b.surprise ? 5 : 20));

  b.Decide(1);
  if (side1.breaking_off() && b.surprise) {
    // Side 1 thinks better of it before a shot is fired.
    side1.flee = true;
    side1.scatter = false;
  } else {
    outcome.took_place = true;
    while (!b.Volley() && b.volley <= kMaxVolleys) {
    }
  }
  outcome.volleys = b.volley;
  for (int n = 1; n <= 2; ++n) {
    BattleSide& s = b.Side(n);
    if (b.tallied) {
      for (int t = 1; t <= kBattleUnitTypes; ++t) s.out[t] += b.tally[n - 1].count[t];
    } else {
      for (const BattleUnit& u : s.units) ++s.out[u.type];
    }
  }
  return outcome;
}

}  // namespace va

// ---- The battle between objects of the game ----

namespace va {

int FindEscortEntry(GameState& g, int base_entry) {
  const WorkEntry& b = g.work[base_entry];
  const StarbaseRecord& base = g.BaseOf(b);
  for (int j : g.places.View(b.x, b.y, b.in_system)) {
    const WorkEntry& w = g.work[j];
    if (!w.alive || w.kind != WorkKind::kFleet || w.owner != b.owner) continue;
    const FleetRecord& f = std::as_const(g).FleetOf(w);
    if (f.mission == 4 && f.target_id == base.base_id) return j;
  }
  return -1;
}

int FindGuardedBaseEntry(GameState& g, int fleet_entry) {
  const WorkEntry& w = g.work[fleet_entry];
  const FleetRecord& f = std::as_const(g).FleetOf(w);
  if (f.mission != 4 || f.speed != 0) return -1;
  for (int j : g.places.View(w.x, w.y, w.in_system)) {
    const WorkEntry& b = g.work[j];
    if (b.alive && b.kind == WorkKind::kStarbase && b.owner == w.owner && b.number == f.target_id) return j;
  }
  return -1;
}

namespace {

void JoinFleet(GameState& g, BattleSide& side, BattleParty& party, int entry) {
  const FleetRecord& f = std::as_const(g).FleetOf(g.work[entry]);
  party.fleet_entry = entry;
  party.fleet_id = f.fleet_id;
  AddFleetUnits(side, f);
  side.speed = f.max_speed != 0 ? f.max_speed : MaxSpeed(f);
  side.roe = f.roe;
  UnitCounts c = FleetUnitCounts(f);
  for (int t = kUnitDestroyer; t <= kUnitEtac; ++t) party.before[t] = c[t];
}

void JoinBase(GameState& g, BattleSide& side, BattleParty& party, int entry) {
  party.base_entry = entry;
  party.base_id = g.BaseOf(g.work[entry]).base_id;
  party.before[kUnitStarbase] = 1;
  // The base's unit comes after the ships of its escort.
  AddBaseUnit(side);
}

// The ships that came out of the battle become the fleet; a fleet with none
// leaves play, as does a destroyed starbase.
void ApplyLosses(GameState& g, const BattleParty& party) {
  if (party.fleet_entry >= 0 && g.work[party.fleet_entry].alive) {
    FleetRecord& f = g.FleetOf(g.work[party.fleet_entry]);
    SetFleetShips(f, party.after);
    if (ShipTotal(party.after) == 0) {
      RemoveFleet(g, party.fleet_entry);
    } else {
      f.max_speed = MaxSpeed(f);
      if (f.speed > f.max_speed) f.speed = f.max_speed;
    }
  }
  if (party.base_entry >= 0 && party.after[kUnitStarbase] == 0 && g.work[party.base_entry].alive)
    RemoveStarbase(g, party.base_entry);
}

}  // namespace

bool FightBattle(RulesContext& ctx, int side1_entry, int side2_entry, bool interception_surprise) {
  GameState& g = ctx.game;
  int n = static_cast<int>(g.work.size());
  if (side1_entry < 0 || side1_entry >= n || side2_entry < 0 || side2_entry >= n) return false;
  const WorkEntry& w1 = g.work[side1_entry];
  const WorkEntry& w2 = g.work[side2_entry];
  if (!w1.alive || !w2.alive || w1.kind != WorkKind::kFleet || w2.kind == WorkKind::kIpbm) return false;

  BattleRecord r;
  BattleSide side1, side2;
  // The unit lists keep their room from one battle to the next.
  thread_local std::vector<BattleUnit> room[2];
  side1.units.swap(room[0]);
  side2.units.swap(room[1]);
  side1.units.clear();
  side2.units.clear();
  side1.owner = r.side[0].owner = w1.owner;
  side2.owner = r.side[1].owner = w2.owner;
  JoinFleet(g, side1, r.side[0], side1_entry);
  if (w2.kind == WorkKind::kFleet) {
    JoinFleet(g, side2, r.side[1], side2_entry);
    int base = FindGuardedBaseEntry(g, side2_entry);
    if (base >= 0) {
      JoinBase(g, side2, r.side[1], base);
      RaiseSightingMark(ctx, base, w1.owner, kEngaged);
    }
  } else {
    int escort = FindEscortEntry(g, side2_entry);
    if (escort >= 0) JoinFleet(g, side2, r.side[1], escort);
    JoinBase(g, side2, r.side[1], side2_entry);
    if (escort < 0) {
      side2.speed = kBattleUnitTable[kUnitStarbase].side_speed;
      side2.roe = 10;
    }
  }
  const FleetRecord& f1 = std::as_const(g).FleetOf(w1);
  r.x = f1.x;
  r.y = f1.y;
  r.z = f1.z;

  r.outcome = SimulateBattle(side1, side2, interception_surprise, ctx.rng, nullptr);
  BattleSide* sides[2] = {&side1, &side2};
  for (int s = 0; s < 2; ++s) {
    BattleParty& p = r.side[s];
    p.fled = sides[s]->flee;
    p.scattered = sides[s]->scatter;
    p.after = r.outcome.took_place ? sides[s]->out : p.before;
    if (p.base_entry >= 0) p.after[kUnitStarbase] = sides[s]->base_destroyed ? 0 : 1;
  }
  room[0].swap(side1.units);
  room[1].swap(side2.units);
  if (r.outcome.took_place) {
    ApplyLosses(g, r.side[0]);
    ApplyLosses(g, r.side[1]);
    RaiseSightingMark(ctx, side1_entry, w2.owner, kEngaged);
  }
  WriteBattleReports(ctx, r);
  return r.outcome.took_place;
}

}  // namespace va
