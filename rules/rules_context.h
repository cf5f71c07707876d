// What the rules of a maintenance year work with: the game in memory, the
// random numbers, where reports, console lines and log lines go, and the
// sighting marks of the work file.
#pragma once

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

// The sighting marks, one WorkRecord per work-list object (Main.Tem).
class SeenMarks {
 public:
  virtual ~SeenMarks() = default;
  virtual WorkRecord Read(int record) = 0;
  // One empire's mark (1..25) on the record, without copying the record.
  virtual uint8_t Mark(int record, int empire) { return Read(record).seen_by[empire]; }
  virtual void Write(int record, const WorkRecord& marks) = 0;
  virtual void Clear(int record) { Write(record, WorkRecord{}); }
  // A record for an object that joins the work list; returns its number.
  virtual int Add() = 0;
  // Puts what changed since the last flush into the work file (the weekly
  // loop calls it at the end of every week).
  virtual void Flush() {}
};

class MemorySeenMarks : public SeenMarks {
 public:
  explicit MemorySeenMarks(int records = 0) : marks_(records) {}
  WorkRecord Read(int record) override { return record >= 1 && record <= Size() ? marks_[record - 1] : WorkRecord{}; }
  uint8_t Mark(int record, int empire) override {
    return record >= 1 && record <= Size() ? marks_[record - 1].seen_by[empire] : 0;
  }
  void Write(int record, const WorkRecord& m) override {
    if (record >= 1 && record <= Size()) marks_[record - 1] = m;
  }
  int Add() override {
    marks_.emplace_back();
    return Size();
  }
  int Size() const { return static_cast<int>(marks_.size()); }

 private:
  std::vector<WorkRecord> marks_;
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
