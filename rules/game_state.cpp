/*
 * Keeps the game's work list searchable by place, by owner and number, and by fleet or base
 * record. PlaceIndex holds one list per place, sorted by work index, with copies of the marks and
 * visibility of the live entries. GameState changes the work list and passes each change on, so
 * entries should be added, moved and killed through its methods. After a wholesale change,
 * ReindexWork rebuilds the maps, the places and the visibility store together.
 */
#include "rules/game_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "rules/visibility.h"

namespace va {

namespace {

// NaN marks a missing value and is unequal to itself, which is why later tests read v != v and v
// == v.
constexpr double kNotKnown = std::numeric_limits<double>::quiet_NaN();

// The first of the n entries from `first` (in work-list order) whose index
// is not below `index`. Lists differ in length and the index falls anywhere
// in them, so each halving is a select rather than a branch.
PlaceEntry* FirstNotBelow(PlaceEntry* first, size_t n, int index) {
  // An empty list must return early because the last line reads an entry. For indices 2, 5, 9 and
  // a wanted 6, the loop settles on 5 and the final step moves on to 9. The result may be one past
  // the end.
  if (n == 0) return first;
  while (n > 1) {
    const size_t half = n / 2;
    first = first[half].index < index ? first + half : first;
    n -= half;
  }
  return first + (first->index < index);
}

PlaceEntry EntryOf(int index, const WorkEntry& w, uint64_t marks, double visibility) {
  PlaceEntry e;
  e.marks = marks;
  // A starbase takes the common starbase value at once, whatever the caller passed.
  e.visibility = w.kind == WorkKind::kStarbase ? StarbaseVisibility() : visibility;
  e.index = index;
  e.record = w.record;
  e.seen_record = w.seen_record;
  e.owner = w.owner;
  e.kind = w.kind;
  return e;
}

}  // namespace

// A map of size 18 gives a stride of 19, room for coordinates 0 to 18; a size outside 1 to 255
// gives 256. A new stride renumbers the places, so the old lists are dropped and stay empty until
// Rebuild.
void PlaceIndex::SetMapSize(int map_size) {
  const uint32_t stride = map_size >= 1 && map_size <= 255 ? static_cast<uint32_t>(map_size) + 1 : 256;
  if (stride == stride_) return;
  stride_ = stride;
  lists_.clear();
  NumberPlaces();
}

// The table covers every pair of byte coordinates, on the map or off it. The shift leaves the
// lowest bit of each key free.
void PlaceIndex::NumberPlaces() {
  sector_key_.resize(256 * 256);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) sector_key_[y << 8 | x] = PlaceNumber(x, y) << 1;
}

void PlaceIndex::Rebuild(const std::vector<WorkEntry>& work, const uint64_t* marks, size_t count) {
  // Emptied one by one, not dropped, so that their storage is used again.
  for (auto& list : lists_) list.clear();
  for (int i = 0; i < static_cast<int>(work.size()); ++i) {
    const WorkEntry& w = work[i];
    if (!w.alive) continue;
    uint32_t k = Key(w.x, w.y, w.in_system);
    if (!Made(k)) lists_.resize(k + 1);
    // A negative record becomes a huge number here, fails the test against count and gets marks of
    // 0.
    const size_t r = static_cast<size_t>(w.seen_record);
    // Ascending i: already in order.
    lists_[k].push_back(EntryOf(i, w, marks && r < count ? marks[r] : 0, kNotKnown));
  }
}

void PlaceIndex::Add(int index, const WorkEntry& w, uint64_t marks) { Insert(EntryOf(index, w, marks, kNotKnown), w); }

void PlaceIndex::Insert(const PlaceEntry& e, const WorkEntry& w) {
  uint32_t k = Key(w.x, w.y, w.in_system);
  if (!Made(k)) lists_.resize(k + 1);
  std::vector<PlaceEntry>& v = lists_[k];
  // The storage is kept, so the later entries usually move down in place.
  PlaceEntry* at = FirstNotBelow(v.data(), v.size(), e.index);
  v.insert(v.begin() + (at - v.data()), e);
}

void PlaceIndex::Erase(std::vector<PlaceEntry>& v, PlaceEntry* pos) { v.erase(v.begin() + (pos - v.data())); }

// The list is found through the coordinates in w, so w must still describe the place where the
// entry is listed. Gives null if that place has no list or the list lacks the index.
PlaceEntry* PlaceIndex::Locate(int index, const WorkEntry& w, std::vector<PlaceEntry>*& list) {
  const uint32_t k = Key(w.x, w.y, w.in_system);
  if (!Made(k)) return nullptr;
  list = &lists_[k];
  PlaceEntry* pos = FirstNotBelow(list->data(), list->size(), index);
  return pos != list->data() + list->size() && pos->index == index ? pos : nullptr;
}

void PlaceIndex::SetMarks(int index, const WorkEntry& w, uint64_t marks) {
  std::vector<PlaceEntry>* list = nullptr;
  if (PlaceEntry* e = Locate(index, w, list)) e->marks = marks;
}

void PlaceIndex::SetVisibility(int index, const WorkEntry& w, double visibility) {
  std::vector<PlaceEntry>* list = nullptr;
  if (PlaceEntry* e = Locate(index, w, list)) e->visibility = visibility;
}

const PlaceEntry* PlaceIndex::Listed(int index, const WorkEntry& w) const {
  std::vector<PlaceEntry>* list = nullptr;
  // Locate itself only reads; the cast lets the const lookup share it.
  return const_cast<PlaceIndex*>(this)->Locate(index, w, list);
}

uint64_t PlaceIndex::Remove(int index, const WorkEntry& w) {
  std::vector<PlaceEntry>* list = nullptr;
  PlaceEntry* e = Locate(index, w, list);
  if (!e) return 0;
  const uint64_t marks = e->marks;
  Erase(*list, e);
  return marks;
}

// `before` must hold the old place. The entry takes its marks and visibility along, and one that
// was not listed is added as new.
void PlaceIndex::Move(int index, const WorkEntry& before, const WorkEntry& after) {
  const uint32_t to = Key(after.x, after.y, after.in_system);
  if (Key(before.x, before.y, before.in_system) == to) return;
  // The place entered is rarely in the cache: its head is asked for while
  // the entry leaves the old place.
  if (Made(to)) PrefetchLine(&lists_[to]);
  std::vector<PlaceEntry>* list = nullptr;
  PlaceEntry* e = Locate(index, before, list);
  if (!e) {
    Add(index, after);
    return;
  }
  // Copied first, because Erase shifts the entries and Insert may move the lists.
  const PlaceEntry moved = *e;
  Erase(*list, e);
  Insert(moved, after);
}

std::vector<int> PlaceIndex::At(int x, int y, bool in_system) const {
  // The copy stays usable while entries move, whereas a View points into the list itself and lasts
  // only until that list changes.
  Indices v = View(x, y, in_system);
  return std::vector<int>(v.begin(), v.end());
}

PlaceIndex::Indices PlaceIndex::View(int x, int y, bool in_system) const {
  const std::vector<PlaceEntry>* v = Find(x, y, in_system);
  if (!v || v->empty()) return Indices(nullptr, nullptr);
  return Indices(v->data(), v->data() + v->size());
}

void GameState::IndexPlanets() {
  int s = MapSize();
  planet_map_size_ = s;
  // 0 means no planet. On a map of size 18, a planet at x 3, y 2 lands in cell 2 * 19 + 3 = 41.
  // Planets off the map are not entered, and of two in one sector the higher number wins.
  planet_at_.assign(static_cast<size_t>(s + 1) * (s + 1), 0);
  for (int n = 1; n <= PlanetCount(); ++n) {
    const PlanetRecord& p = planets[n - 1];
    if (p.x >= 1 && p.x <= s && p.y >= 1 && p.y <= s) planet_at_[p.y * (s + 1) + p.x] = n;
  }
}

// Gives the first match in list order, or -1. Without live_only, a dead entry can be returned.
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
  // The old place is needed to find the entry in its list. A dead entry is not listed, so only its
  // own fields change.
  WorkEntry before = work[index];
  WorkEntry& w = work[index];
  w.x = static_cast<uint8_t>(x);
  w.y = static_cast<uint8_t>(y);
  w.in_system = in_system;
  if (w.alive) places.Move(index, before, w);
}

int GameState::AddWorkEntry(const WorkEntry& added) {
  // A copy: `added` may be an entry of the list that push_back moves.
  const WorkEntry entry = added;
  work.push_back(entry);
  // The copied entry may carry the flag of the one it came from, but nothing is kept for the new
  // one yet.
  work.back().visibility_kept = false;
  int index = static_cast<int>(work.size()) - 1;
  if (entry.alive) places.Add(index, entry);
  if (entry.kind == WorkKind::kFleet) ForgetVisibility(entry.record);
  auto& map = entry.kind == WorkKind::kFleet ? fleet_entry_ : base_entry_;
  // The third kind has no map by record. For the others, a later entry for the same record
  // replaces the earlier index.
  if (entry.kind != WorkKind::kIpbm) {
    if (static_cast<int>(map.size()) <= entry.record) map.resize(entry.record + 1, -1);
    map[entry.record] = index;
  }
  return index;
}

// The entry stays in the work list so that other indices remain valid, and the record maps still
// lead to it. A second call does nothing.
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

void GameState::ReindexWork(const uint64_t* marks, size_t count) {
  // One element more than the records, which are numbered from 1.
  fleet_entry_.assign(fleets.size() + 1, -1);
  base_entry_.assign(bases.size() + 1, -1);
  for (int i = 0; i < static_cast<int>(work.size()); ++i) {
    WorkEntry& w = work[i];
    w.visibility_kept = false;
    if (w.kind == WorkKind::kFleet && w.record < static_cast<int>(fleet_entry_.size())) fleet_entry_[w.record] = i;
    if (w.kind == WorkKind::kStarbase && w.record < static_cast<int>(base_entry_.size())) base_entry_[w.record] = i;
  }
  // Must precede Rebuild, since the keys depend on the stride and a new stride clears the lists.
  places.SetMapSize(MapSize());
  places.Rebuild(work, marks, count);
  visibility_.assign(fleets.size() + 1, kVisibilityUnknown);
}

// Passes a visibility on to the work entry and its place; NaN withdraws it. The checks on kind and
// record guard against a map that no longer matches the list.
void GameState::CopyVisibility(int record, double v) {
  const int i = EntryOfFleetRecord(record);
  if (i < 0 || i >= static_cast<int>(work.size())) return;
  WorkEntry& w = work[i];
  if (w.kind != WorkKind::kFleet || w.record != record) return;
  w.visibility_kept = v == v;
  if (w.alive) places.SetVisibility(i, w, v);
}

// Works the value out and keeps it; the check build also compares a kept
// value with a fresh one (a writer that bypassed Fleet and FleetOf would
// leave a stale value).
double GameState::WorkOutVisibility(int record) {
  double v = KeptVisibility(record);
  // Only a missing value is worked out, so later calls get the kept one.
  if (v != v) {
    v = FleetVisibility(fleets[record - 1]);
    KeepVisibility(record, v);
  }
#ifdef VA_CHECK_KEPT_VISIBILITY
  else if (v != FleetVisibility(fleets[record - 1])) {
    std::fprintf(stderr, "kept visibility of fleet record %d is stale\n", record);
    std::abort();
  }
#endif
  return v;
}


}  // namespace va
