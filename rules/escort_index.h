// Which fleets guard which starbase, so that moving a base finds its escort
// and its other guards without walking the owner's whole fleet list.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "rules/game_state.h"

namespace va {

// Guards are filed by their owner and the number of the base they guard, in
// work-list order. The index may hold fleets that have since stopped
// guarding or died: every look-up checks the records and drops those, so it
// stays right as long as every fleet given guard orders after Build is
// passed to Note. Work-list indices must not move (no reordering) while it
// is in use.
class EscortIndex {
 public:
  // Files every live fleet of the work list that guards a base.
  void Build(const GameState& game);
  // A fleet whose orders changed: filed when it now guards a base (again).
  void Note(const GameState& game, int fleet_entry);
  // Work-list indices of the live fleets of `owner` guarding base
  // `base_id`, in work-list order. Valid until the index next changes.
  const std::vector<int>& Guards(const GameState& game, int owner, int base_id) {
    // Most bases have no guard: answered here, without a call.
    std::vector<int>* list = Find(owner, base_id);
    return list == nullptr ? none_ : Prune(game, *list, owner, base_id);
  }

  // The escort of the starbase of work entry `base_entry`: the first guard
  // that holds still and either stands at the base's place or, when the
  // base names an escort, is that fleet. -1 when none.
  int Escort(const GameState& game, int base_entry);

 private:
  // Owners 0..25 and base numbers 0..500 (every number a game hands out)
  // have a place in a flat table; anything beyond goes to a map.
  static constexpr int kOwners = 26;
  static constexpr int kNumbers = 501;
  static uint32_t Key(int owner, int base_id) {
    return (static_cast<uint32_t>(owner) << 16) | static_cast<uint32_t>(base_id & 0xFFFF);
  }
  // The list of (owner, base_id), nullptr when none (most bases have no
  // guard, and every base asks each week).
  std::vector<int>* Find(int owner, int base_id) {
    if (owner >= 0 && owner < kOwners && base_id >= 0 && base_id < kNumbers) {
      // The bits are asked first: they stay at hand, where the slot of a
      // base asked once a week has been fetched from memory again.
      const int k = owner * kNumbers + base_id;
      if (filed_.empty() || ((filed_[k / 64] >> (k % 64)) & 1) == 0) return nullptr;
      return &lists_[slot_[k] - 1];
    }
    return FindOther(owner, base_id);
  }
  std::vector<int>* FindOther(int owner, int base_id);
  // Drops the entries of `list` that no longer guard; returns it.
  static std::vector<int>& Prune(const GameState& game, std::vector<int>& list, int owner, int base_id);
  // The list of (owner, base_id), made when there is none.
  std::vector<int>& Make(int owner, int base_id);
  // A filed entry that still counts as a guard of `base_id`.
  static bool StillGuards(const GameState& game, int entry, int owner, int base_id);
  std::vector<int> slot_;  // 1 + index into lists_, 0 for none
  std::vector<uint64_t> filed_;  // a bit per slot: whether it is not 0
  std::unordered_map<uint32_t, int> other_slots_;
  std::vector<std::vector<int>> lists_;
  std::vector<int> none_;  // the guards of a base without any
};

}  // namespace va
