/*
 * Keeps, for a pair of owner and starbase number, a sorted list of the work-list indices of the
 * fleets guarding that base. Build fills the lists from scratch; Note adds one fleet without
 * taking it out of its former list. That is left to the look-ups, which go through Prune and
 * StillGuards and shorten the stored list as they read it. A slot holds its list's position plus
 * one, so 0 can mean no list.
 */
#include "rules/escort_index.h"

#include <algorithm>

namespace va {

bool EscortIndex::StillGuards(const GameState& game, int entry, int owner, int base_id) {
  const WorkEntry& w = game.work[entry];
  if (!w.alive || w.kind != WorkKind::kFleet || w.owner != owner) return false;
  // A record whose fleet left play may carry a newer fleet's entry.
  if (game.EntryOfFleetRecord(w.record) != entry) return false;
  const FleetRecord& f = game.fleets[w.record - 1];
  return f.mission == 4 && f.target_id == base_id;
}

std::vector<int>* EscortIndex::FindOther(int owner, int base_id) {
  auto it = other_slots_.find(Key(owner, base_id));
  return it == other_slots_.end() || it->second == 0 ? nullptr : &lists_[it->second - 1];
}

std::vector<int>& EscortIndex::Make(int owner, int base_id) {
  int* slot;
  if (owner >= 0 && owner < kOwners && base_id >= 0 && base_id < kNumbers) {
    if (slot_.empty()) {
      slot_.assign(kOwners * kNumbers, 0);
      filed_.assign((kOwners * kNumbers + 63) / 64, 0);
    }
    // Find works out the same k: owner 1 and base 2 give 1 * 501 + 2 = 503, which is bit 55 of
    // filed_[7].
    const int k = owner * kNumbers + base_id;
    slot = &slot_[k];
    filed_[k / 64] |= uint64_t{1} << (k % 64);
  } else {
    slot = &other_slots_[Key(owner, base_id)];
  }
  if (*slot == 0) {
    // Growing lists_ may move the lists, so a reference got earlier from Make or Guards must not
    // be used after this.
    lists_.emplace_back();
    *slot = static_cast<int>(lists_.size());
  }
  return lists_[*slot - 1];
}

void EscortIndex::Build(const GameState& game) {
  slot_.assign(kOwners * kNumbers, 0);
  filed_.assign((kOwners * kNumbers + 63) / 64, 0);
  other_slots_.clear();
  lists_.clear();
  // The lists are put in work-list order after.
  ForEachFleetOnMission(game, 4, [&](const FleetRecord& f, int i) {
    if (game.work[i].alive) Make(game.work[i].owner, f.target_id).push_back(i);
  });
  for (std::vector<int>& v : lists_) std::sort(v.begin(), v.end());
}

void EscortIndex::Note(const GameState& game, int entry) {
  if (entry < 0 || entry >= static_cast<int>(game.work.size())) return;
  const WorkEntry& w = game.work[entry];
  if (w.kind != WorkKind::kFleet || w.record < 1 || w.record > static_cast<int>(game.fleets.size())) return;
  const FleetRecord& f = game.fleets[w.record - 1];
  if (!StillGuards(game, entry, w.owner, f.target_id)) return;
  std::vector<int>& v = Make(w.owner, f.target_id);
  auto pos = std::lower_bound(v.begin(), v.end(), entry);
  // A fleet that left and came back may still have its old entry here; the test keeps it from
  // being listed twice.
  if (pos == v.end() || *pos != entry) v.insert(pos, entry);
}

std::vector<int>& EscortIndex::Prune(const GameState& game, std::vector<int>& v, int owner, int base_id) {
  v.erase(std::remove_if(v.begin(), v.end(), [&](int i) { return !StillGuards(game, i, owner, base_id); }), v.end());
  return v;
}

int EscortIndex::Escort(const GameState& game, int base_entry) {
  const WorkEntry& be = game.work[base_entry];
  const StarbaseRecord& base = game.bases[be.record - 1];
  for (int i : Guards(game, be.owner, base.base_id)) {
    const WorkEntry& w = game.work[i];
    // A guard under way is passed over even when the base names it.
    if (game.fleets[w.record - 1].speed != 0) continue;
    bool beside = w.x == be.x && w.y == be.y && w.in_system == be.in_system;
    bool named = base.escort_fleet_id != 0 && w.number == base.escort_fleet_id;
    if (beside || named) return i;
  }
  return -1;
}

}  // namespace va
