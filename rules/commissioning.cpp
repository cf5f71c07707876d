#include "rules/commissioning.h"

#include <algorithm>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/vocabulary.h"
#include "rules/economy.h"

namespace va {

namespace {

// The lowest number 1..kMaxUnitsPerEmpire that no unit of the chain carries,
// 0 when all are taken.
template <class Chain>
int LowestFreeNumber(const std::vector<typename Chain::Record>& file, const ChainWalk& walk) {
  std::vector<bool> used(kMaxUnitsPerEmpire + 1, false);
  for (int k : walk.records) {
    int n = Chain::Number(file[k - 1]);
    if (n >= 1 && n <= kMaxUnitsPerEmpire) used[n] = true;
  }
  for (int n = 1; n <= kMaxUnitsPerEmpire; ++n)
    if (!used[n]) return n;
  return 0;
}

// Appends the record and links it in before the first unit of the chain
// with a higher number. Returns the new record number.
template <class Chain>
int LinkInNumberOrder(std::vector<typename Chain::Record>& file, EmpireRecord& empire, const ChainWalk& walk,
                      typename Chain::Record record) {
  int number = Chain::Number(record);
  int after = 0, before = 0;
  for (int k : walk.records) {
    if (Chain::Number(file[k - 1]) > number) {
      before = k;
      break;
    }
    after = k;
  }
  int k = static_cast<int>(file.size()) + 1;
  record.self = static_cast<uint16_t>(k);
  record.prev = static_cast<uint16_t>(after);
  record.next = static_cast<uint16_t>(before);
  file.push_back(record);
  if (after != 0)
    file[after - 1].next = static_cast<uint16_t>(k);
  else
    Chain::First(empire) = static_cast<uint16_t>(k);
  if (before != 0)
    file[before - 1].prev = static_cast<uint16_t>(k);
  else
    Chain::Last(empire) = static_cast<uint16_t>(k);
  return k;
}

// A chain that the integrity check let through but that does not walk
// cleanly gets the new unit at its end instead.
template <class Chain>
int AddToChain(std::vector<typename Chain::Record>& file, EmpireRecord& empire, const ChainWalk& walk,
               typename Chain::Record record) {
  if (walk.ok()) return LinkInNumberOrder<Chain>(file, empire, walk, record);
  VectorStore<typename Chain::Record> store(file);
  return AppendUnit<Chain>(store, empire, record);
}

int PutInPlay(RulesContext& ctx, WorkKind kind, int owner, int record, int number, int x, int y, double z) {
  WorkEntry w;
  w.owner = static_cast<uint8_t>(owner);
  w.x = static_cast<uint8_t>(x);
  w.y = static_cast<uint8_t>(y);
  w.kind = kind;
  w.in_system = InSystem(z);
  w.record = record;
  w.number = static_cast<uint16_t>(number);
  w.seen_record = ctx.seen.Add();
  return ctx.game.AddWorkEntry(w);
}

// A new fleet or starbase of `record.owner`: the lowest free number, linked
// into the owner's chain and put into play; -1 at the unit limit.
template <class Chain>
int CreateUnit(RulesContext& ctx, WorkKind kind, std::vector<typename Chain::Record>& file,
               typename Chain::Record record, uint16_t Chain::Record::*number_field) {
  GameState& game = ctx.game;
  int owner = record.owner;
  if (UnitsInPlay(game, owner) >= kMaxUnitsPerEmpire) return -1;
  EmpireRecord& empire = game.Empire(owner);
  VectorStore<typename Chain::Record> store(file);
  ChainWalk walk = WalkUnitChain<Chain>(store, empire, owner);
  int number = LowestFreeNumber<Chain>(file, walk);
  if (number == 0) return -1;
  record.*number_field = static_cast<uint16_t>(number);
  int k = AddToChain<Chain>(file, empire, walk, record);
  if (k == 0) return -1;
  return PutInPlay(ctx, kind, owner, k, number, record.x, record.y, record.z);
}

// A stored count as commissioning uses it: a damaged file may hold anything
// up to 2^31, but no game stores more than the economy's cap.
int StoredCount(const PlanetRecord& p, int type) {
  return static_cast<int>(std::clamp<int32_t>(p.stardock[type], 0, kCountCap));
}

// In 64 bits, so that no stock of a damaged file can overflow the sum.
int64_t StoredWarships(const PlanetRecord& p) {
  return int64_t{StoredCount(p, kDestroyer)} + StoredCount(p, kCruiser) + StoredCount(p, kBattleship);
}

// Moves up to `room` ships of one type from the stardock into `count`.
int TakeShips(PlanetRecord& p, int type, uint16_t& count, int room) {
  int n = std::min(StoredCount(p, type), room);
  count = static_cast<uint16_t>(n);
  p.stardock[type] = StoredCount(p, type) - n;
  return n;
}

}  // namespace

int UnitsInPlay(const GameState& game, int owner) {
  int n = 0;
  for (const WorkEntry& w : game.work)
    if (w.alive && w.owner == owner && (w.kind == WorkKind::kFleet || w.kind == WorkKind::kStarbase)) ++n;
  return n;
}

int CreateFleet(RulesContext& ctx, FleetRecord fleet) {
  return CreateUnit<FleetChain>(ctx, WorkKind::kFleet, ctx.game.fleets, fleet, &FleetRecord::fleet_id);
}

int CreateStarbase(RulesContext& ctx, StarbaseRecord base) {
  return CreateUnit<StarbaseChain>(ctx, WorkKind::kStarbase, ctx.game.bases, base, &StarbaseRecord::base_id);
}

void CommissionStardock(RulesContext& ctx, int planet, uint8_t roe) {
  GameState& game = ctx.game;
  PlanetRecord& p = game.Planet(planet);
  int owner = p.owner;
  // A fleet holds at most kMaxFleetShips ships: a larger stock leaves as
  // several fleets, heaviest ships first.
  while (UnitsInPlay(game, owner) < kMaxUnitsPerEmpire && StoredWarships(p) > 0) {
    FleetRecord f = NewFleetInSystem(owner, p.x, p.y);
    int room = kMaxFleetShips;
    room -= TakeShips(p, kBattleship, f.battleships, room);
    room -= TakeShips(p, kCruiser, f.cruisers, room);
    TakeShips(p, kDestroyer, f.destroyers, room);
    f.max_speed = MaxSpeed(f);
    f.roe = FleetStrength(f) > 0 ? roe : 0;
    if (CreateFleet(ctx, f) < 0) {
      p.stardock[kBattleship] += f.battleships;
      p.stardock[kCruiser] += f.cruisers;
      p.stardock[kDestroyer] += f.destroyers;
      break;
    }
  }
  if (p.stardock[kStarbase] > kCountCap) p.stardock[kStarbase] = kCountCap;
  while (p.stardock[kStarbase] > 0 && UnitsInPlay(game, owner) < kMaxUnitsPerEmpire) {
    if (CreateStarbase(ctx, NewStarbaseInOrbit(owner, p.x, p.y)) < 0) break;
    --p.stardock[kStarbase];
  }
}

}  // namespace va
