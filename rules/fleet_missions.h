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
  int Fleet(const GameState& game, int owner, int number) const {
    if (!built_ || owner > game.EmpireCount() || number >= kNumbers) return game.FindFleetEntry(owner, number, false);
    return Lookup(fleets_, owner, number);
  }
  int Base(const GameState& game, int owner, int number) const {
    if (!built_ || owner > game.EmpireCount() || number >= kNumbers) return game.FindBaseEntry(owner, number, false);
    return Lookup(bases_, owner, number);
  }
  // Fleet(owner, target_id) for the joiner of work entry `index`. The slot
  // of a number, scattered in a large table, and the joined fleet's work
  // entry would each be fetched from memory: the joiners are listed once
  // with their targets in work-list order, and the target of the
  // next one is asked for while this one's step runs. Calls in work-list
  // order (the weeks') walk the list; others look it up.
  int JoinedFleet(const GameState& game, int index, int owner, int target_id) const {
    const size_t c = next_joiner_;
    if (Listed(c, index, owner, target_id)) return TakeJoiner(game, c);
    return FindJoinedFleet(game, index, owner, target_id);
  }

 private:
  static constexpr int kNumbers = 501;
  struct Joiner {
    int index;   // the joiner's work entry
    int target;  // Fleet(owner, target_id)
    uint32_t key;  // JoinKey(owner, target_id)
  };
  static uint32_t JoinKey(int owner, int target_id) {
    return static_cast<uint32_t>(owner) << 16 | static_cast<uint32_t>(target_id & 0xFFFF);
  }
  static void PrefetchJoined(const GameState& game, int target) {
    if (target < 0) return;
    // The fields a joiner reads may run into the entry's next line.
    const WorkEntry& w = game.work[target];
    PrefetchLine(&w.owner);
    PrefetchLine(&w.in_system);
  }
  bool Listed(size_t c, int index, int owner, int target_id) const {
    return c < joiners_.size() && joiners_[c].index == index && joiners_[c].key == JoinKey(owner, target_id);
  }
  int TakeJoiner(const GameState& game, size_t c) const {
    next_joiner_ = c + 1;
    if (c + 1 < joiners_.size()) PrefetchJoined(game, joiners_[c + 1].target);
    return joiners_[c].target;
  }
  void ListJoiners(const GameState& game) const;
  int FindJoinedFleet(const GameState& game, int index, int owner, int target_id) const;
  static int Lookup(const std::vector<int>& table, int owner, int number) {
    size_t slot = static_cast<size_t>(owner) * kNumbers + number;
    return slot < table.size() && number < kNumbers ? table[slot] : -1;
  }
  std::vector<int> fleets_, bases_;
  // Made at the first call after Build: most directories never need it.
  mutable std::vector<Joiner> joiners_;
  mutable bool joiners_listed_ = false;
  mutable size_t next_joiner_ = 0;  // where the next call in order looks first
  bool built_ = false;
};

// Carries on the mission of the live fleet of a work entry for this week.
void FleetMissionStep(RulesContext& ctx, const UnitDirectory& directory, int entry_index);

}  // namespace va
