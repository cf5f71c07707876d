// The game as one maintenance run holds it in memory: the header and setup,
// every empire, planet, fleet, starbase and IPBM record, the work list of all
// mobile objects and the knowledge marks. The year's rules work on this.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"

namespace va {

enum class WorkKind : uint8_t { kFleet = 1, kStarbase = 2, kIpbm = 3 };

// One mobile object in play. `record` is its record number in its file
// (fleets, bases or ipbms below); `number` its fleet_id, base_id or ipbm_id.
struct WorkEntry {
  uint8_t owner = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  bool alive = true;
  WorkKind kind = WorkKind::kFleet;
  bool in_system = false;
  // Whether GameState keeps the fleet's visibility: read here, in the entry
  // the loop walks, rather than in the table by record.
  bool visibility_kept = false;
  int record = 0;
  uint16_t number = 0;
  uint16_t key = 0;
  // Record of the object in the work file (Main.Tem), fixed for the run so
  // that the yearly reordering keeps each object's marks with the object.
  int seen_record = 0;
};

// Knowledge marks an empire holds of a world (kept for one run only).
enum KnowledgeMark : uint8_t {
  kKnowNothing = 0,
  kKnowViewed = 1,
  kKnowScouted = 2,
  kKnowColonized = 3,
  kKnowInvaded = 4,
  kKnowBombarded = 6,
  kKnowBlitzed = 7,
};

// Asks for the cache line holding `p` ahead of its use. Written so that the
// compiler keeps it: GCC drops a loop of bare __builtin_prefetch calls.
inline void PrefetchLine(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 (%0)" : : "r"(p));
#else
  __builtin_prefetch(p);
#endif
}

// What a contact check needs of an object, kept in its place's list so that
// a mover's checks read one short contiguous list. The first five do not
// change while the object is in play.
struct PlaceEntry {
  int32_t index = 0;        // in the work list
  int32_t record = 0;       // WorkEntry::record
  int32_t seen_record = 0;  // WorkEntry::seen_record
  uint8_t owner = 0;
  WorkKind kind = WorkKind::kFleet;
  // Every empire's sighting marks on the object, packed as SeenMarks holds
  // them; whoever changes a live object's marks changes them here too.
  uint64_t marks = 0;
  // A fleet's kept visibility as GameState keeps it (NaN while not known);
  // a starbase's fixed one.
  double visibility = 0;
};

// Which live work entries share a place (sector and in-system flag), so that
// contacts are found without scanning every pair of objects. The lists sit
// in one flat array indexed by place; each is in work-list order.
class PlaceIndex {
 public:
  // The work-list indices of one place's list.
  class Indices {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = int;
      using difference_type = std::ptrdiff_t;
      using pointer = const int*;
      using reference = int;
      explicit Iterator(const PlaceEntry* p) : p_(p) {}
      int operator*() const { return p_->index; }
      Iterator& operator++() {
        ++p_;
        return *this;
      }
      bool operator!=(const Iterator& o) const { return p_ != o.p_; }
      bool operator==(const Iterator& o) const { return p_ == o.p_; }

     private:
      const PlaceEntry* p_;
    };
    Indices(const PlaceEntry* b, const PlaceEntry* e) : b_(b), e_(e) {}
    Iterator begin() const { return Iterator(b_); }
    Iterator end() const { return Iterator(e_); }
    size_t size() const { return static_cast<size_t>(e_ - b_); }

   private:
    const PlaceEntry* b_;
    const PlaceEntry* e_;
  };

  PlaceIndex() { NumberPlaces(); }
  // Sectors 1 .. map_size on each axis are the usual places.
  void SetMapSize(int map_size);
  // `marks` by seen record (`count` of them), or null for none set.
  void Rebuild(const std::vector<WorkEntry>& work, const uint64_t* marks = nullptr, size_t count = 0);
  // Keeps the entry's marks and visibility: a unit that changes place clears
  // its marks itself, and its owner forgets a visibility that changed.
  void Move(int index, const WorkEntry& before, const WorkEntry& after);
  // Returns the entry (null when it was not listed); valid until the index
  // next changes.
  const PlaceEntry* Listed(int index, const WorkEntry& entry) const;
  // Returns the marks the entry carried (0 when it was not listed).
  uint64_t Remove(int index, const WorkEntry& entry);
  // A new entry: a fleet's visibility not known, as its owner holds it.
  void Add(int index, const WorkEntry& entry, uint64_t marks = 0);
  // The entry's copy of its marks.
  void SetMarks(int index, const WorkEntry& entry, uint64_t marks);
  // The entry's copy of its fleet's kept visibility.
  void SetVisibility(int index, const WorkEntry& entry, double visibility);
  // Indices of the live entries at the place, in work-list order.
  std::vector<int> At(int x, int y, bool in_system) const;
  // The same list without a copy: valid only until the index next changes,
  // so only for loops that move and kill nothing.
  Indices View(int x, int y, bool in_system) const;
  // A place's number for the prefetches below; fixed while the map size is.
  uint32_t KeyOf(int x, int y, bool in_system) const { return Key(x, y, in_system); }
  // Ask ahead for a place's list head, and (once the head has arrived) for
  // its entries.
  void PrefetchHead(uint32_t k) const {
    if (Made(k)) PrefetchLine(&lists_[k]);
  }
  // Lists differ in length from one object to the next, so a loop over the
  // lines would mispredict its end; a fixed number of lines is asked for,
  // the last of the list again where it is shorter (an empty list asks for
  // its head, which may have no storage). A list of one entry, the mover's
  // own, asks for its head too: the contact step finds nobody to read there,
  // and the lines in flight are better spent on records. Worked out as
  // numbers, not pointers: the lines may lie past the list. The hardware
  // follows a longer list on its own.
  static constexpr int kPrefetchedLines = 4;
  void PrefetchEntries(uint32_t k) const {
    if (!Made(k)) return;
    const std::vector<PlaceEntry>* v = &lists_[k];
    const bool company = v->size() > 1;
    const uintptr_t bytes = company ? v->size() * sizeof(PlaceEntry) : 0;
    const uintptr_t first = reinterpret_cast<uintptr_t>(company ? static_cast<const void*>(v->data()) : v);
    const uintptr_t last = first + bytes - (bytes != 0);
    for (uintptr_t i = 0; i < kPrefetchedLines; ++i)
      PrefetchLine(reinterpret_cast<const void*>(std::min(first + 64 * i, last)));
  }
  // The place's entries, valid until the index next changes.
  std::span<const PlaceEntry> Entries(int x, int y, bool in_system) const {
    const std::vector<PlaceEntry>* v = Find(x, y, in_system);
    return v ? std::span<const PlaceEntry>(v->data(), v->size()) : std::span<const PlaceEntry>();
  }

 private:
  // Places of the map are numbered densely, so that the lists' heads the
  // units use sit close together; a sector beyond the map (only in a damaged
  // game) gets a number past them.
  uint32_t Key(int x, int y, bool in_system) const {
    const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    // Sectors are bytes: the number comes from the table made for the map.
    const uint32_t even = (ux | uy) < 256 ? sector_key_[uy << 8 | ux] : PlaceNumber(ux, uy) << 1;
    return even | (in_system ? 1u : 0u);
  }
  uint32_t PlaceNumber(uint32_t ux, uint32_t uy) const {
    return ux < stride_ && uy < stride_ ? uy * stride_ + ux : stride_ * stride_ + (uy << 8 | ux);
  }
  // Whether the list of key k has been made; compared in bytes, as a count
  // of lists takes a division.
  bool Made(uint32_t k) const {
    const char* first = reinterpret_cast<const char*>(lists_.data());
    const char* end = reinterpret_cast<const char*>(lists_.data() + lists_.size());
    return size_t{k} * sizeof(lists_[0]) < static_cast<size_t>(end - first);
  }
  // Fills sector_key_ for stride_.
  void NumberPlaces();
  // The entry of work entry `index` in its place's list (`list`), null when
  // it is not listed.
  PlaceEntry* Locate(int index, const WorkEntry& w, std::vector<PlaceEntry>*& list);
  void Insert(const PlaceEntry& entry, const WorkEntry& at);
  // Drops the entry at `pos` from its list.
  void Erase(std::vector<PlaceEntry>& list, PlaceEntry* pos);
  const std::vector<PlaceEntry>* Find(int x, int y, bool in_system) const {
    uint32_t k = Key(x, y, in_system);
    return Made(k) ? &lists_[k] : nullptr;
  }
  // Emptied lists keep their storage: objects come back to busy places.
  std::vector<std::vector<PlaceEntry>> lists_;
  uint32_t stride_ = 256;  // sectors 0 .. stride_ - 1 on each axis
  std::vector<uint32_t> sector_key_;  // PlaceNumber(x, y) << 1 at [y << 8 | x]
};

// Whether the work list holds entry `i` (any int, negative too): compared in
// bytes, as a count of entries takes a division.
[[gnu::always_inline]] inline bool HoldsEntry(const std::vector<WorkEntry>& work, int i) {
  const char* first = reinterpret_cast<const char*>(work.data());
  const char* end = reinterpret_cast<const char*>(std::to_address(work.end()));
  return static_cast<size_t>(i) * sizeof(WorkEntry) < static_cast<size_t>(end - first);
}

struct GameState {
  GameHeader header;
  SetupRecord setup;
  std::vector<EmpireRecord> empires;      // empire e at [e - 1]
  std::vector<PlanetRecord> planets;      // planet n at [n - 1]
  std::vector<FleetRecord> fleets;        // record k of fleets.dat at [k - 1]
  std::vector<StarbaseRecord> bases;      // record k of bases.dat at [k - 1]
  std::vector<IpbmRecord> ipbms;          // record k of ipbm.dat at [k - 1]
  std::vector<WorkEntry> work;            // the work list, in this year's order
  PlaceIndex places;
  // knowledge[n - 1][e]: what empire e last learnt of planet n.
  std::vector<std::array<uint8_t, 26>> knowledge;
  int week = 1;  // 1..52 during the weekly loop

  int EmpireCount() const { return static_cast<int>(empires.size()); }
  int PlanetCount() const { return static_cast<int>(planets.size()); }
  int MapSize() const { return header.MapSize(); }
  EmpireRecord& Empire(int e) { return empires[e - 1]; }
  PlanetRecord& Planet(int n) { return planets[n - 1]; }
  // Whoever may change a fleet record takes it through Fleet or FleetOf,
  // which forget its kept visibility; readers use the const forms.
  FleetRecord& Fleet(int record) {
    ForgetVisibility(record);
    return fleets[record - 1];
  }
  const FleetRecord& Fleet(int record) const { return fleets[record - 1]; }
  StarbaseRecord& Base(int record) { return bases[record - 1]; }
  IpbmRecord& Ipbm(int record) { return ipbms[record - 1]; }
  FleetRecord& FleetOf(const WorkEntry& w) {
    ForgetVisibility(w.record);
    return fleets[w.record - 1];
  }
  const FleetRecord& FleetOf(const WorkEntry& w) const { return fleets[w.record - 1]; }
  StarbaseRecord& BaseOf(const WorkEntry& w) { return bases[w.record - 1]; }
  IpbmRecord& IpbmOf(const WorkEntry& w) { return ipbms[w.record - 1]; }

  // The planet in sector (x, y), 0 when none. Built by IndexPlanets; the
  // map size is the one the table was built for (working it out from the
  // header takes a search on every call).
  int PlanetAt(int x, int y) const {
    const int s = planet_map_size_;
    if (x < 1 || x > s || y < 1 || y > s || planet_at_.empty()) return 0;
    return planet_at_[y * (s + 1) + x];
  }
  void IndexPlanets();
  // The work-list index of the live fleet (or starbase) of `owner` numbered
  // `number`, -1 when none; the first in work-list order.
  int FindFleetEntry(int owner, int number, bool live_only = true) const;
  int FindBaseEntry(int owner, int number, bool live_only = true) const;
  // Records the object's new place in its work entry and in the index.
  void SetWorkPlace(int index, int x, int y, bool in_system);
  // Adds an object to the work list (commissioning); returns its index.
  int AddWorkEntry(const WorkEntry& entry);
  // Marks the entry dead and drops it from the place index.
  void KillWorkEntry(int index);
  // Entry index of a record, -1 when none (kept by AddWorkEntry).
  int EntryOfFleetRecord(int record) const;
  int EntryOfBaseRecord(int record) const;
  // Rebuilds the record-to-entry maps and the place index (after the
  // yearly reordering of the work list); forgets every kept visibility.
  // `marks`: the packed sighting marks by seen record, when any are set.
  void ReindexWork(const uint64_t* marks = nullptr, size_t count = 0);

  // The visibility of fleet record `record` as the contact step last worked
  // it out, kept until the record may have changed (Fleet, FleetOf, a new
  // work entry for it, ReindexWork); NaN when not known.
  double KeptVisibility(int record) const {
    return static_cast<size_t>(record) < visibility_.size() ? visibility_[record] : kVisibilityUnknown;
  }
  // Asks ahead for the kept visibility of fleet record `record`.
  void PrefetchKeptVisibility(int record) const {
    if (static_cast<size_t>(record) < visibility_.size()) PrefetchLine(&visibility_[record]);
  }
  // The fleet's place entry holds a copy (see PlaceEntry::visibility).
  void KeepVisibility(int record, double v) {
    if (static_cast<size_t>(record) >= visibility_.size()) visibility_.resize(record + 1, kVisibilityUnknown);
    visibility_[record] = v;
    CopyVisibility(record, v);
  }
  // Works the visibility out unless it is kept.
  double KnowVisibility(int record) {
#ifndef VA_CHECK_KEPT_VISIBILITY
    const double v = KeptVisibility(record);
    if (v == v) return v;
#endif
    return WorkOutVisibility(record);
  }
  void ForgetVisibility(int record) {
    // A copy is kept only of a known value.
    if (static_cast<size_t>(record) < visibility_.size() && visibility_[record] == visibility_[record]) {
      visibility_[record] = kVisibilityUnknown;
      CopyVisibility(record, kVisibilityUnknown);
    }
  }

 private:
  std::vector<int> planet_at_;  // map_size * map_size, planet number or 0
  int planet_map_size_ = 0;     // the map size planet_at_ was built for
  std::vector<int> fleet_entry_, base_entry_;
  static constexpr double kVisibilityUnknown = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> visibility_;  // by fleet record
  double WorkOutVisibility(int record);
  void CopyVisibility(int record, double v);
};


// Calls fn(record, entry) for every fleet record on `mission` that has a
// fleet work entry, in file order: in the work list's shuffled order each
// record would be fetched from memory.
template <class Fn>
void ForEachFleetOnMission(const GameState& game, uint8_t mission, Fn fn) {
  for (int r = 1; r <= static_cast<int>(game.fleets.size()); ++r) {
    if (game.fleets[r - 1].mission != mission) continue;
    const int i = game.EntryOfFleetRecord(r);
    if (i < 0 || i >= static_cast<int>(game.work.size())) continue;
    const WorkEntry& w = game.work[i];
    if (w.kind == WorkKind::kFleet && w.record == r) fn(game.fleets[r - 1], i);
  }
}

}  // namespace va
