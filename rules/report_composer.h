// Composing a report: a heading naming the sender and the stardate, a body
// word-wrapped into 72-character lines, and "<end of transmission>".
#pragma once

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

// Where finished reports go: the maintenance program files them into the
// addressee's report chain (only player-controlled empires get them).
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Deliver(int empire, const std::vector<std::string>& lines) = 0;
};

// Collects every delivered report, for tests.
class CollectingReportSink : public ReportSink {
 public:
  struct Delivered {
    int empire;
    std::vector<std::string> lines;
  };
  void Deliver(int empire, const std::vector<std::string>& lines) override { reports.push_back({empire, lines}); }
  std::vector<Delivered> reports;
};

class ReportComposer {
 public:
  ReportComposer(int week, int year) : week_(week), year_(year) {}
  void SetStardate(int week, int year) {
    week_ = week;
    year_ = year;
  }

  // Empties the line list and the paragraph buffer.
  void Start();
  // Headings. The fleet heading is added as the next line and puts the
  // fleet's mission title into the paragraph buffer; the starbase and planet
  // headings start the report.
  void FleetHeading(const FleetRecord& fleet);
  void StarbaseHeading(const StarbaseRecord& base);
  void PlanetHeading(const PlanetRecord& planet);
  void CommandCenterHeading();
  // A line added as it is (for example the maintenance program's sender line).
  void AddLine(std::string_view line);
  void Append(std::string_view text);
  void EndParagraph();
  void EndOfTransmission();
  // Hands the lines to the sink when the empire is player-controlled, and
  // starts a new report either way.
  void DeliverTo(int empire, const EmpireRecord& record, ReportSink& sink);

  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& paragraph() const { return paragraph_; }

  // The heading padded so that "Stardate: week/year" ends at column 72.
  std::string WithStardate(std::string heading) const;

 private:
  int week_;
  int year_;
  std::vector<std::string> lines_;
  std::string paragraph_;
};

// Word wrap of a paragraph into lines of at most 72 characters.
std::vector<std::string> WrapParagraph(std::string_view text);

// "\"name\", (Empire #n)"
std::string EmpireNameText(const EmpireRecord& empire, int number);

// The mission title a fleet heading puts into the paragraph ("" for 0).
const char* MissionReportTitle(int mission);

}  // namespace va
