// The weekly mission step of a fleet: when it counts as arrived, what it
// does then, when it gives up its mission and what it reports. Missions 6 to
// 8 only gate the planetary assault here.
#pragma once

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
  int Fleet(const GameState& game, int owner, int number) const {
    if (!built_ || owner > game.EmpireCount() || number >= kNumbers) return game.FindFleetEntry(owner, number, false);
    return Lookup(fleets_, owner, number);
  }
  int Base(const GameState& game, int owner, int number) const {
    if (!built_ || owner > game.EmpireCount() || number >= kNumbers) return game.FindBaseEntry(owner, number, false);
    return Lookup(bases_, owner, number);
  }

 private:
  static constexpr int kNumbers = 501;
  static int Lookup(const std::vector<int>& table, int owner, int number) {
    size_t slot = static_cast<size_t>(owner) * kNumbers + number;
    return slot < table.size() && number < kNumbers ? table[slot] : -1;
  }
  std::vector<int> fleets_, bases_;
  bool built_ = false;
};

// Carries on the mission of the live fleet of a work entry for this week.
void FleetMissionStep(RulesContext& ctx, const UnitDirectory& directory, int entry_index);

}  // namespace va
