// What the rules of a maintenance year work with: the game in memory, the
// random numbers, where reports, console lines and log lines go, and the
// sighting marks of the work file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "gamedb/text_records.h"
#include "platform/rng.h"
#include "rules/game_state.h"
#include "rules/report_composer.h"

namespace va {

// The maintenance program's console (progress lines; a window that the
// weekly loop clears).
class MaintConsole {
 public:
  virtual ~MaintConsole() = default;
  virtual void Line(std::string_view text) = 0;
  virtual void ClearWindow() {}
  // A progress line that only a watcher needs (the week lines).
  virtual void Progress(std::string_view text) { Line(text); }
};

// Errors.Txt.
class EventLog {
 public:
  virtual ~EventLog() = default;
  virtual void Log(std::string_view text) = 0;
};

// The sighting marks of the work file (Main.Tem): what each empire (1..25)
// knows of each work-list object, by the object's record. A mark is one of
// the four sighting mark values (anything higher counts as the highest).
// They are held twice: packed two bits an empire into one word a record
// (the place index keeps a copy of each live object's word, which is what
// the contact checks read); and as the file's own bytes, which a flush
// writes.
class SeenMarks {
 public:
  static constexpr int kEmpires = 25;
  static constexpr uint8_t kHighest = 3;

  explicit SeenMarks(int records = 0) { Reset(records); }
  virtual ~SeenMarks() = default;

  int Size() const { return size_; }
  // One empire's mark on the record; 0 out of range.
  uint8_t Mark(int record, int empire) const {
    return record >= 1 && record <= size_ && empire >= 1 && empire <= kEmpires
               ? static_cast<uint8_t>(packed_[record] >> Shift(empire) & 3u)
               : 0;
  }
  bool AnyMark(int record) const { return record >= 1 && record <= size_ && packed_[record] != 0; }
  // Every empire's marks on each record, two bits each at Shift(empire);
  // [0] unused, Size() + 1 words.
  const uint64_t* Packed() const { return packed_.data(); }
  static int Shift(int empire) { return 2 * (empire - 1); }
  void SetMark(int record, int empire, uint8_t value) {
    if (record < 1 || record > size_ || empire < 1 || empire > kEmpires) return;
    if (value > kHighest) value = kHighest;
    uint8_t& held = image_[static_cast<size_t>(record - 1) * WorkRecord::kSize + (empire - 1)];
    if (held == value) return;
    held = value;
    packed_[record] = (packed_[record] & ~(uint64_t{3} << Shift(empire))) | uint64_t{value} << Shift(empire);
    MarkChanged(record);
  }
  // Asks ahead for what raising the empire's mark on the record touches.
  void PrefetchMark(int record, int empire) const {
    if (record < 1 || record > size_ || empire < 1 || empire > kEmpires) return;
    PrefetchLine(&packed_[record]);
    PrefetchLine(&image_[static_cast<size_t>(record - 1) * WorkRecord::kSize + (empire - 1)]);
  }
  WorkRecord Read(int record) const;
  void Write(int record, const WorkRecord& marks);
  void Clear(int record);
  // A record for an object that joins the work list; returns its number.
  int Add();
  // Puts what changed since the last flush into the work file (the weekly
  // loop calls it at the end of every year).
  virtual void Flush() {}

 protected:
  // `records` all-zero records, nothing changed.
  void Reset(int records);
  // Records first..last as the work file holds them.
  const uint8_t* Image(int first) const { return image_.data() + static_cast<size_t>(first - 1) * WorkRecord::kSize; }
  // The records changed since TakeChanged last ran, in ascending order
  // (some may hold again what they held then).
  void TakeChanged(std::vector<int>& records) {
    records.clear();
    if (changed_ == 0) return;
    changed_ = 0;
    // The flags in record order give the list sorted; most are clear, so
    // they are looked at a word at a time.
    const size_t end = is_changed_.size();
    size_t r = 1;
    for (; r + 8 <= end; r += 8) {
      uint64_t word;
      std::memcpy(&word, is_changed_.data() + r, sizeof word);
      if (word == 0) continue;
      for (size_t k = 0; k < 8; ++k) TakeFlag(r + k, records);
    }
    for (; r < end; ++r) TakeFlag(r, records);
  }
  // For a record whose write failed.
  void MarkChangedAgain(int record) {
    if (record >= 1 && record <= size_) MarkChanged(record);
  }

 private:
  // Only records whose bytes changed are listed: at each flush the writer
  // looks at these alone, not at every record between the lowest and the
  // highest.
  void MarkChanged(int record) {
    changed_ += is_changed_[record] ^ 1u;
    is_changed_[record] = 1;
  }
  void TakeFlag(size_t record, std::vector<int>& records) {
    if (!is_changed_[record]) return;
    is_changed_[record] = 0;
    records.push_back(static_cast<int>(record));
  }
  std::vector<uint64_t> packed_;  // by record, [0] unused
  std::vector<uint8_t> image_;    // Size() records of WorkRecord::kSize bytes
  int size_ = 0;
  std::vector<uint8_t> is_changed_;  // by record, [0] unused
  size_t changed_ = 0;               // how many flags are set
};

inline void SeenMarks::Reset(int records) {
  size_ = records < 0 ? 0 : records;
  packed_.assign(static_cast<size_t>(size_) + 1, 0);
  image_.assign(static_cast<size_t>(size_) * WorkRecord::kSize, 0);
  is_changed_.assign(static_cast<size_t>(size_) + 1, 0);
  changed_ = 0;
}

inline WorkRecord SeenMarks::Read(int record) const {
  WorkRecord marks;
  if (record < 1 || record > size_) return marks;
  const uint8_t* bytes = Image(record);
  for (int e = 1; e <= kEmpires; ++e) marks.seen_by[e] = bytes[e - 1];
  return marks;
}

inline void SeenMarks::Write(int record, const WorkRecord& marks) {
  if (record < 1 || record > size_) return;
  for (int e = 1; e <= kEmpires; ++e) SetMark(record, e, marks.seen_by[e]);
}

inline void SeenMarks::Clear(int record) {
  if (record < 1 || record > size_) return;
  // Most objects that move are known to nobody: one word tells.
  if (packed_[record] == 0) return;
  packed_[record] = 0;
  std::fill_n(image_.data() + static_cast<size_t>(record - 1) * WorkRecord::kSize, WorkRecord::kSize, uint8_t{0});
  MarkChanged(record);
}

inline int SeenMarks::Add() {
  ++size_;
  packed_.push_back(0);
  image_.resize(static_cast<size_t>(size_) * WorkRecord::kSize, 0);
  is_changed_.resize(static_cast<size_t>(size_) + 1, 0);
  // A new record extends the file even while it is all zeros.
  MarkChanged(size_);
  return size_;
}

// Marks held in memory only (tests and benchmarks).
class MemorySeenMarks : public SeenMarks {
 public:
  explicit MemorySeenMarks(int records = 0) : SeenMarks(records) {}
};

class NullConsole : public MaintConsole {
 public:
  void Line(std::string_view) override {}
};

class CollectingLog : public EventLog {
 public:
  void Log(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

struct RulesContext {
  GameState& game;
  Rng& rng;
  ReportSink& reports;
  SeenMarks& seen;
  MaintConsole& console;
  EventLog& log;
  ReportComposer report{1, 3000};  // the report under construction

  RulesContext(GameState& g, Rng& r, ReportSink& rep, SeenMarks& s, MaintConsole& c, EventLog& l)
      : game(g), rng(r), reports(rep), seen(s), console(c), log(l), report(1, g.header.year) {}

  // Starts a report that will be delivered to `empire`. Only
  // player-controlled empires keep reports, and no rule of a year makes an
  // empire player-controlled, so for the others the text is not composed.
  // The code that composes it still runs in full: only the text is dropped.
  void StartReport(int empire) {
    if (game.Empire(empire).ownership == kPlayer)
      report.Start();
    else
      report.StartDiscarded();
  }
  // Delivers the report under construction to `empire` (dropped unless the
  // empire is player-controlled) and starts a new one.
  void Deliver(int empire) { report.DeliverTo(empire, game.Empire(empire), reports); }
};

}  // namespace va
