// The per-empire chains: fleets, starbases and IPBMs (doubly linked through
// next/prev, one record per unit) and messages and reports (items of several
// consecutive records, linked through the item's first record). Every walk is
// bounded by the store's record count, so a looping chain or a link past the
// end of the file stops the walk with a reason instead of hanging.
//
// A Store is anything with int Count(), bool Read(int k, R&),
// bool Write(int k, const R&) and int Append(const R&): a RecordFile for the
// door, a VectorStore for programs that hold a file in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"

namespace va {

template <class Record>
class VectorStore {
 public:
  explicit VectorStore(std::vector<Record>& records) : records_(records) {}
  int Count() const { return static_cast<int>(records_.size()); }
  bool Read(int k, Record& out) const {
    if (k < 1 || k > Count()) return false;
    out = records_[k - 1];
    return true;
  }
  bool Write(int k, const Record& r) {
    if (k < 1 || k > Count() + 1) return false;
    if (k == Count() + 1)
      records_.push_back(r);
    else
      records_[k - 1] = r;
    return true;
  }
  int Append(const Record& r) {
    records_.push_back(r);
    return Count();
  }

 private:
  std::vector<Record>& records_;
};

// Chain traits: which empire fields anchor the chain.
struct FleetChain {
  using Record = FleetRecord;
  static uint16_t& First(EmpireRecord& e) { return e.first_fleet; }
  static uint16_t& Last(EmpireRecord& e) { return e.last_fleet; }
  static uint16_t First(const EmpireRecord& e) { return e.first_fleet; }
  static uint16_t Number(const Record& r) { return r.fleet_id; }
};
struct StarbaseChain {
  using Record = StarbaseRecord;
  static uint16_t& First(EmpireRecord& e) { return e.first_base; }
  static uint16_t& Last(EmpireRecord& e) { return e.last_base; }
  static uint16_t First(const EmpireRecord& e) { return e.first_base; }
  static uint16_t Number(const Record& r) { return r.base_id; }
};
struct IpbmChain {
  using Record = IpbmRecord;
  static uint16_t& First(EmpireRecord& e) { return e.first_ipbm; }
  static uint16_t& Last(EmpireRecord& e) { return e.last_ipbm; }
  static uint16_t First(const EmpireRecord& e) { return e.first_ipbm; }
  static uint16_t Number(const Record& r) { return r.ipbm_id; }
};
struct MessageChain {
  using Record = MessageRecord;
  static int32_t& First(EmpireRecord& e) { return e.first_message; }
  static int32_t& Last(EmpireRecord& e) { return e.last_message; }
  static int32_t First(const EmpireRecord& e) { return e.first_message; }
};
struct ReportChain {
  using Record = ReportRecord;
  static int32_t& First(EmpireRecord& e) { return e.first_report; }
  static int32_t& Last(EmpireRecord& e) { return e.last_report; }
  static int32_t First(const EmpireRecord& e) { return e.first_report; }
};

enum class ChainStatus { kOk, kBadLink, kWrongOwner, kLoop, kReadError };

struct ChainWalk {
  std::vector<int> records;  // record numbers in chain order, as far as the walk got
  ChainStatus status = ChainStatus::kOk;
  int bad_record = 0;        // the link at which the walk stopped
  bool ok() const { return status == ChainStatus::kOk; }
};

std::string_view ChainStatusText(ChainStatus status);

// Walks a unit chain from the empire's first link along next. Checks that
// every link lies inside the store and every record's owner is the empire;
// does not look at prev, self or the last link.
template <class Chain, class Store>
ChainWalk WalkUnitChain(const Store& store, const EmpireRecord& empire, int empire_no) {
  ChainWalk walk;
  int count = store.Count();
  int link = Chain::First(empire);
  typename Chain::Record r;
  while (link != 0) {
    if (link < 1 || link > count) {
      walk.status = ChainStatus::kBadLink;
      walk.bad_record = link;
      return walk;
    }
    if (static_cast<int>(walk.records.size()) >= count) {
      walk.status = ChainStatus::kLoop;
      walk.bad_record = link;
      return walk;
    }
    if (!store.Read(link, r)) {
      walk.status = ChainStatus::kReadError;
      walk.bad_record = link;
      return walk;
    }
    if (r.owner != empire_no) {
      walk.status = ChainStatus::kWrongOwner;
      walk.bad_record = link;
      return walk;
    }
    walk.records.push_back(link);
    link = r.next;
  }
  return walk;
}

// Strict check for tools: also prev mirrors next, self is the record number
// and the last link names the chain's end.
template <class Chain, class Store>
ChainWalk CheckUnitChainStrict(const Store& store, const EmpireRecord& empire, int empire_no) {
  ChainWalk walk = WalkUnitChain<Chain>(store, empire, empire_no);
  if (!walk.ok()) return walk;
  int prev = 0;
  typename Chain::Record r;
  for (int k : walk.records) {
    store.Read(k, r);
    if (r.self != k || r.prev != prev) {
      walk.status = ChainStatus::kBadLink;
      walk.bad_record = k;
      return walk;
    }
    prev = k;
  }
  EmpireRecord copy = empire;
  if (Chain::Last(copy) != prev) {
    walk.status = ChainStatus::kBadLink;
    walk.bad_record = Chain::Last(copy);
  }
  return walk;
}

// Appends `record` at the end of the store and of the empire's chain: its
// self, prev and next are set here, the old last record's next is rewritten,
// and the empire's first and last links follow. Returns the new record
// number, 0 on a write failure (the chain is then unchanged).
template <class Chain, class Store>
int AppendUnit(Store& store, EmpireRecord& empire, typename Chain::Record record) {
  int k = store.Count() + 1;
  int last = Chain::Last(empire);
  typename Chain::Record tail;
  bool has_tail = Chain::First(empire) != 0 && last >= 1 && last <= store.Count() && store.Read(last, tail);
  record.self = static_cast<uint16_t>(k);
  record.prev = has_tail ? static_cast<uint16_t>(last) : 0;
  record.next = 0;
  if (!store.Write(k, record)) return 0;
  if (has_tail) {
    tail.next = static_cast<uint16_t>(k);
    if (!store.Write(last, tail)) return 0;
  } else {
    Chain::First(empire) = static_cast<uint16_t>(k);
  }
  Chain::Last(empire) = static_cast<uint16_t>(k);
  return k;
}

// Takes record k out of the empire's chain: its neighbours are linked to each
// other, or the empire's first or last link moves. The record stays in the
// store (it is garbage until packing).
template <class Chain, class Store>
bool UnlinkUnit(Store& store, EmpireRecord& empire, int k) {
  typename Chain::Record r, other;
  if (!store.Read(k, r)) return false;
  int count = store.Count();
  if (r.prev != 0 && r.prev <= count && store.Read(r.prev, other)) {
    other.next = r.next;
    if (!store.Write(r.prev, other)) return false;
  } else {
    Chain::First(empire) = r.next;
  }
  if (r.next != 0 && r.next <= count && store.Read(r.next, other)) {
    other.prev = r.prev;
    if (!store.Write(r.next, other)) return false;
  } else {
    Chain::Last(empire) = r.prev;
  }
  return true;
}

// One item of a text chain: the record number of its first record and its
// line count as stored (at least 1 is used, so a 0 never stalls a walk).
struct TextItem {
  int record = 0;
  int line_count = 0;
};

struct TextWalk {
  std::vector<TextItem> items;
  ChainStatus status = ChainStatus::kOk;
  int bad_record = 0;
  bool ok() const { return status == ChainStatus::kOk; }
};

template <class Chain, class Store>
TextWalk WalkTextChain(const Store& store, const EmpireRecord& empire) {
  TextWalk walk;
  int count = store.Count();
  int64_t link = Chain::First(empire);
  typename Chain::Record r;
  while (link != 0) {
    if (link < 1 || link > count) {
      walk.status = ChainStatus::kBadLink;
      walk.bad_record = static_cast<int>(link);
      return walk;
    }
    if (static_cast<int>(walk.items.size()) >= count) {
      walk.status = ChainStatus::kLoop;
      walk.bad_record = static_cast<int>(link);
      return walk;
    }
    if (!store.Read(static_cast<int>(link), r)) {
      walk.status = ChainStatus::kReadError;
      walk.bad_record = static_cast<int>(link);
      return walk;
    }
    walk.items.push_back({static_cast<int>(link), r.line_count});
    link = r.next_link;
  }
  return walk;
}

// The lines of the item at record k: line_count records (at least one),
// stopping at the end of the store.
template <class Chain, class Store>
std::vector<std::string> ReadItemLines(const Store& store, int k, int line_count) {
  std::vector<std::string> lines;
  int n = line_count < 1 ? 1 : line_count;
  int count = store.Count();
  for (int i = 0; i < n && k + i <= count; ++i) {
    typename Chain::Record r;
    if (!store.Read(k + i, r)) break;
    lines.push_back(r.text);
  }
  return lines;
}

// Appends an item of lines for the empire. `common` carries the fields every
// record of the item shares (year, and sender for messages); text, links and
// line_count are set here. Returns the item's record number, 0 on failure.
template <class Chain, class Store>
int AppendTextItem(Store& store, EmpireRecord& empire, const std::vector<std::string>& lines,
                   typename Chain::Record common) {
  if (lines.empty() || lines.size() > 255) return 0;
  int k = store.Count() + 1;
  int last = static_cast<int>(Chain::Last(empire));
  typename Chain::Record tail;
  bool has_tail = Chain::First(empire) != 0 && last >= 1 && last <= store.Count() && store.Read(last, tail);
  common.line_count = static_cast<uint8_t>(lines.size());
  common.prev_link = has_tail ? last : 0;
  common.next_link = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    typename Chain::Record r = common;
    r.text = lines[i];
    if (!store.Write(k + static_cast<int>(i), r)) return 0;
  }
  if (has_tail) {
    tail.next_link = k;
    if (!store.Write(last, tail)) return 0;
  } else {
    Chain::First(empire) = k;
  }
  Chain::Last(empire) = k;
  return k;
}

// Takes the item at record k out of the empire's chain; its records stay in
// the file until packing.
template <class Chain, class Store>
bool DeleteTextItem(Store& store, EmpireRecord& empire, int k) {
  typename Chain::Record r, other;
  if (!store.Read(k, r)) return false;
  int count = store.Count();
  if (r.prev_link > 0 && r.prev_link <= count && store.Read(r.prev_link, other)) {
    other.next_link = r.next_link;
    if (!store.Write(r.prev_link, other)) return false;
  } else {
    Chain::First(empire) = r.next_link;
  }
  if (r.next_link > 0 && r.next_link <= count && store.Read(r.next_link, other)) {
    other.prev_link = r.prev_link;
    if (!store.Write(r.next_link, other)) return false;
  } else {
    Chain::Last(empire) = r.prev_link;
  }
  return true;
}

}  // namespace va
