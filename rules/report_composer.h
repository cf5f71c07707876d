// Composing a report: a heading naming the sender and the stardate, a body
// word-wrapped into 72-character lines, and "<end of transmission>".
//
// A maintenance year composes tens of thousands of reports, so the composer
// keeps its buffers from one report to the next: a report's lines live in one
// reused string, and a delivery hands the sink views into it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gamedb/empire_record.h"
#include "gamedb/fleet_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/starbase_record.h"

namespace va {

constexpr size_t kReportWidth = 72;
constexpr size_t kParagraphLimit = 2000;
inline constexpr const char* kMaintenanceSender = "From Vorathi Ascendra Maintenance Program:";
inline constexpr const char* kEndOfTransmission = "<end of transmission>";

// The lines of one report, kept end to end in a single buffer.
class ReportLines {
 public:
  ReportLines() = default;
  ReportLines(std::initializer_list<std::string_view> lines);
  explicit ReportLines(const std::vector<std::string>& lines);

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const {
    size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(from, ends_[i] - from);
  }
  std::string_view back() const { return (*this)[size() - 1]; }
  void clear() {
    text_.clear();
    ends_.clear();
  }
  void push_back(std::string_view line) {
    text_.append(line);
    EndLine();
  }
  std::vector<std::string> ToStrings() const;

 private:
  friend class ReportComposer;
  void EndLine() { ends_.push_back(static_cast<uint32_t>(text_.size())); }

  std::string text_;
  std::vector<uint32_t> ends_;  // where each line ends in text_
};

// Where finished reports go: the maintenance program files them into the
// addressee's report chain (only player-controlled empires get them). The
// lines are valid only during the call.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Deliver(int empire, const ReportLines& lines) = 0;
};

// Collects every delivered report, for tests.
class CollectingReportSink : public ReportSink {
 public:
  struct Delivered {
    int empire;
    std::vector<std::string> lines;
  };
  void Deliver(int empire, const ReportLines& lines) override { reports.push_back({empire, lines.ToStrings()}); }
  std::vector<Delivered> reports;
};

class ReportComposer {
 public:
  ReportComposer(int week, int year) { SetStardate(week, year); }
  void SetStardate(int week, int year);

  // Empties the line list and the paragraph buffer.
  void Start();
  // Starts a report that nobody keeps (its addressee is not player-controlled):
  // until the next Start or delivery, text is dropped instead of composed.
  void StartDiscarded();
  bool discarding() const { return discarding_; }

  // Headings. The fleet heading is added as the next line and puts the
  // fleet's mission title into the paragraph buffer; the starbase and planet
  // headings start the report.
  void FleetHeading(const FleetRecord& fleet);
  void StarbaseHeading(const StarbaseRecord& base);
  void PlanetHeading(const PlanetRecord& planet);
  void CommandCenterHeading();
  // A line added as it is (for example the maintenance program's sender line).
  void AddLine(std::string_view line);
  void Append(std::string_view text) {
    if (discarding_) return;
    paragraph_.append(text);
    if (paragraph_.size() > kParagraphLimit) paragraph_.resize(kParagraphLimit);
  }
  // The number in decimal, as std::to_string writes it.
  void AppendNumber(long long n);
  // "1st", "2nd", "11th", ...
  void AppendOrdinal(long long n);
  void EndParagraph();
  void EndOfTransmission();
  // Hands the lines to the sink when the empire is player-controlled, and
  // starts a new report either way.
  void DeliverTo(int empire, const EmpireRecord& record, ReportSink& sink);

  const ReportLines& lines() const { return lines_; }
  const std::string& paragraph() const { return paragraph_; }

  // The heading padded so that "Stardate: week/year" ends at column 72.
  std::string WithStardate(std::string heading) const;

 private:
  // Clears the report but keeps discarding what a discarded one gets.
  void Clear() {
    lines_.clear();
    paragraph_.clear();
  }
  // Pads the line begun at `from` in the line buffer and ends it with the
  // stardate, cut at 72 characters.
  void EndHeading(size_t from);

  std::string stardate_;  // "Stardate: week/year"
  ReportLines lines_;
  std::string paragraph_;
  bool discarding_ = false;
};

// Word wrap of a paragraph into lines of at most 72 characters.
std::vector<std::string> WrapParagraph(std::string_view text);

// "\"name\", (Empire #n)"
std::string EmpireNameText(const EmpireRecord& empire, int number);

// The mission title a fleet heading puts into the paragraph ("" for 0).
const char* MissionReportTitle(int mission);

// Decimal and ordinal numbers appended to a string, as std::to_string and
// Ordinal write them.
void AppendDecimal(std::string& out, long long n);
void AppendOrdinalText(std::string& out, long long n);

}  // namespace va
