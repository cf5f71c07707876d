// The weekly mission step of a fleet: when it counts as arrived, what it
// does then, when it gives up its mission and what it reports. Missions 6 to
// 8 only gate the planetary assault here.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/rules_context.h"

namespace va {

// The first work entry of each owner's fleet and starbase numbers, built
// once the year's order is fixed, so that a week does not search the whole
// list for every guard and joiner. Entries die but never move within a
// year, so the first entry stays the first.
class UnitDirectory {
 public:
  void Build(const GameState& game);
  // Work-list index of the first entry (alive or not), -1 when none. Falls
  // back to searching the list when not built.
  int Fleet(const GameState& game, int owner, int number) const;
  int Base(const GameState& game, int owner, int number) const;
  // Fleet or Base for the fleet of work entry `index`, which joins or guards
  // `number`: the answer is kept with the entry, so the weekly steps read it
  // in work-list order instead of looking it up all over the table. The
  // table does not change once built, so the kept answer stays right.
  int JoinTarget(const GameState& game, int index, int owner, int number) const;
  int GuardedBase(const GameState& game, int index, int owner, int number) const;
  // The entry last found for work entry `index` (any kind), -1 when none:
  // a hint for asking ahead, possibly out of date.
  int LastTarget(int index) const {
    return static_cast<size_t>(index) < kept_.size() ? kept_[index].target : -1;
  }
  // The world in sector (x, y) (GameState::PlanetAt) for the fleet of work
  // entry `index`, kept with the entry like its target: the worlds of the
  // map do not move.
  int WorldAt(const GameState& game, int index, int x, int y) const {
    if (static_cast<size_t>(index) < kept_.size()) {
      Kept& k = kept_[index];
      if (k.world >= 0 && k.world_x == x && k.world_y == y) return k.world;
      int p = game.PlanetAt(x, y);
      if (p <= 0x7FFF && x >= 0 && x <= 0xFF && y >= 0 && y <= 0xFF) {
        k.world = static_cast<int16_t>(p);
        k.world_x = static_cast<uint8_t>(x);
        k.world_y = static_cast<uint8_t>(y);
      }
      return p;
    }
    return game.PlanetAt(x, y);
  }
  // Asks ahead for what the step of work entry `index` will read: the entry
  // it last found and, for a joined fleet, its record; the owner of the
  // world it last looked at; and the kept answers of the entries further on.
  void PrefetchFor(const GameState& game, int index) const {
    if (static_cast<size_t>(index) + 16 < kept_.size()) PrefetchLine(&kept_[index + 16]);
    if (static_cast<size_t>(index) >= kept_.size()) return;
    const Kept& k = kept_[index];
    if (k.world > 0 && static_cast<size_t>(k.world) <= game.planets.size())
      PrefetchLine(&game.planets[k.world - 1].owner);
    if (k.target < 0) return;
    PrefetchLine(game.work.data() + k.target);
    if (k.kind == 1 && k.record > 0) {
      const char* p = reinterpret_cast<const char*>(game.fleets.data() + (k.record - 1));
      PrefetchLine(p);
      PrefetchLine(p + sizeof(FleetRecord) - 1);
    }
  }

 private:
  static constexpr int kNumbers = 501;
  int Lookup(const std::vector<int>& table, int owner, int number) const;
  struct Kept {
    int32_t target = -1;
    int32_t record = 0;  // the target entry's record, fixed with the entry
    uint16_t number = 0;
    uint8_t kind = 0;  // 0 none, 1 a fleet joined, 2 a base guarded
    uint8_t world_x = 0, world_y = 0;
    int16_t world = -1;  // -1 none kept
  };
  int KeptLookup(const GameState& game, int index, int owner, int number, uint8_t kind) const;
  std::vector<int> fleets_, bases_;
  mutable std::vector<Kept> kept_;  // by work-list index
  bool built_ = false;
};

// Carries on the mission of the live fleet of a work entry for this week.
void FleetMissionStep(RulesContext& ctx, const UnitDirectory& directory, int entry_index);

}  // namespace va
