#include "rules/game_state.h"

#include <algorithm>
#include <cmath>

namespace va {

void PlaceIndex::Rebuild(const std::vector<WorkEntry>& work) {
  buckets_.clear();
  for (int i = 0; i < static_cast<int>(work.size()); ++i)
    if (work[i].alive) Add(i, work[i]);
}

// Each place's list is kept in work-list order, so a look-up copies it
// without sorting.
void PlaceIndex::Add(int index, const WorkEntry& e) {
  auto& v = buckets_[Key(e.x, e.y, e.in_system)];
  v.insert(std::lower_bound(v.begin(), v.end(), index), index);
}

void PlaceIndex::Remove(int index, const WorkEntry& e) {
  auto it = buckets_.find(Key(e.x, e.y, e.in_system));
  if (it == buckets_.end()) return;
  auto& v = it->second;
  auto pos = std::lower_bound(v.begin(), v.end(), index);
  if (pos != v.end() && *pos == index) v.erase(pos);
  if (v.empty()) buckets_.erase(it);
}

void PlaceIndex::Move(int index, const WorkEntry& before, const WorkEntry& after) {
  if (Key(before.x, before.y, before.in_system) == Key(after.x, after.y, after.in_system)) return;
  Remove(index, before);
  Add(index, after);
}

std::vector<int> PlaceIndex::At(int x, int y, bool in_system) const {
  auto it = buckets_.find(Key(x, y, in_system));
  if (it == buckets_.end()) return {};
  return it->second;
}

const std::vector<int>& PlaceIndex::View(int x, int y, bool in_system) const {
  static const std::vector<int> kNone;
  auto it = buckets_.find(Key(x, y, in_system));
  return it == buckets_.end() ? kNone : it->second;
}

void PlaceIndex::CopyAt(int x, int y, bool in_system, std::vector<int>& out) const {
  const std::vector<int>& v = View(x, y, in_system);
  out.assign(v.begin(), v.end());
}

void GameState::IndexPlanets() {
  int s = MapSize();
  planet_at_.assign(static_cast<size_t>(s + 1) * (s + 1), 0);
  for (int n = 1; n <= PlanetCount(); ++n) {
    const PlanetRecord& p = planets[n - 1];
    if (p.x >= 1 && p.x <= s && p.y >= 1 && p.y <= s) planet_at_[p.y * (s + 1) + p.x] = n;
  }
}

int GameState::PlanetAt(int x, int y) const {
  int s = MapSize();
  if (x < 1 || x > s || y < 1 || y > s || planet_at_.empty()) return 0;
  return planet_at_[y * (s + 1) + x];
}

int GameState::FindFleetEntry(int owner, int number, bool live_only) const {
  for (int i = 0; i < static_cast<int>(work.size()); ++i) {
    const WorkEntry& w = work[i];
    if (w.kind == WorkKind::kFleet && w.owner == owner && w.number == number && (w.alive || !live_only))
      return i;
  }
  return -1;
}

int GameState::FindBaseEntry(int owner, int number, bool live_only) const {
  for (int i = 0; i < static_cast<int>(work.size()); ++i) {
    const WorkEntry& w = work[i];
    if (w.kind == WorkKind::kStarbase && w.owner == owner && w.number == number && (w.alive || !live_only))
      return i;
  }
  return -1;
}

void GameState::SetWorkPlace(int index, int x, int y, bool in_system) {
  WorkEntry before = work[index];
  WorkEntry& w = work[index];
  w.x = static_cast<uint8_t>(x);
  w.y = static_cast<uint8_t>(y);
  w.in_system = in_system;
  if (w.alive) places.Move(index, before, w);
}

int GameState::AddWorkEntry(const WorkEntry& entry) {
  work.push_back(entry);
  int index = static_cast<int>(work.size()) - 1;
  if (entry.alive) places.Add(index, entry);
  auto& map = entry.kind == WorkKind::kFleet ? fleet_entry_ : base_entry_;
  if (entry.kind != WorkKind::kIpbm) {
    if (static_cast<int>(map.size()) <= entry.record) map.resize(entry.record + 1, -1);
    map[entry.record] = index;
  }
  return index;
}

void GameState::KillWorkEntry(int index) {
  WorkEntry& w = work[index];
  if (!w.alive) return;
  places.Remove(index, w);
  w.alive = false;
}

int GameState::EntryOfFleetRecord(int record) const {
  return record >= 0 && record < static_cast<int>(fleet_entry_.size()) ? fleet_entry_[record] : -1;
}

int GameState::EntryOfBaseRecord(int record) const {
  return record >= 0 && record < static_cast<int>(base_entry_.size()) ? base_entry_[record] : -1;
}

void GameState::ReindexWork() {
  fleet_entry_.assign(fleets.size() + 1, -1);
  base_entry_.assign(bases.size() + 1, -1);
  for (int i = 0; i < static_cast<int>(work.size()); ++i) {
    const WorkEntry& w = work[i];
    if (w.kind == WorkKind::kFleet && w.record < static_cast<int>(fleet_entry_.size())) fleet_entry_[w.record] = i;
    if (w.kind == WorkKind::kStarbase && w.record < static_cast<int>(base_entry_.size())) base_entry_[w.record] = i;
  }
  places.Rebuild(work);
}

const char* PlaceWord(double z) { return InSystem(z) ? "System(" : "Sector("; }

std::string PlaceOpen(int x, int y, double z) {
  return std::string(PlaceWord(z)) + std::to_string(x) + "," + std::to_string(y);
}

}  // namespace va
