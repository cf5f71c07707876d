#include "rules/report_composer.h"

#include "gamedb/vocabulary.h"
#include "rules/game_state.h"

namespace va {

namespace {
const char* const kMissionTitles[14] = {
    "",
    "Move mission report: ",
    "Seek-Home mission report: ",
    "Patrol mission report: ",
    "Guard Starbase mission report: ",
    "Guard/Blockade World mission report: ",
    "Bombardment mission report: ",
    "Invasion mission report: ",
    "Blitz mission report: ",
    "Viewing mission report: ",
    "Scouting mission report: ",
    "Scouting mission report: ",
    "Colonization mission report: ",
    "Join mission report: ",
};
}  // namespace

const char* MissionReportTitle(int mission) { return mission >= 0 && mission <= 13 ? kMissionTitles[mission] : ""; }

void ReportComposer::Start() {
  lines_.clear();
  paragraph_.clear();
}

std::string ReportComposer::WithStardate(std::string heading) const {
  std::string s = "Stardate: " + std::to_string(week_) + "/" + std::to_string(year_);
  int n = 71 - static_cast<int>(s.size());
  if (static_cast<int>(heading.size()) < n + 1) heading.append(n + 1 - heading.size(), ' ');
  heading += s;
  if (heading.size() > kReportWidth) heading.resize(kReportWidth);
  return heading;
}

void ReportComposer::FleetHeading(const FleetRecord& f) {
  std::string heading = "From your " + Ordinal(f.fleet_id) + " Fleet, located in " + PlaceOpen(f.x, f.y, f.z) + ")";
  lines_.push_back(WithStardate(heading));
  Append(MissionReportTitle(f.mission));
}

void ReportComposer::StarbaseHeading(const StarbaseRecord& b) {
  Start();
  lines_.push_back(WithStardate("From Starbase " + std::to_string(b.base_id) + ", located in " +
                                PlaceOpen(b.x, b.y, b.z) + ")"));
}

void ReportComposer::PlanetHeading(const PlanetRecord& p) {
  Start();
  lines_.push_back(WithStardate("From planet \"" + p.name + "\" in System(" + std::to_string(p.x) + "," +
                                std::to_string(p.y) + "):"));
}

void ReportComposer::CommandCenterHeading() { lines_.push_back(WithStardate("From your Fleet Command Center:")); }

void ReportComposer::AddLine(std::string_view line) {
  std::string l(line);
  if (l.size() > kReportWidth) l.resize(kReportWidth);
  lines_.push_back(l);
}

void ReportComposer::Append(std::string_view text) {
  size_t room = kParagraphLimit - paragraph_.size();
  paragraph_.append(text.substr(0, std::min(room, text.size())));
}

void ReportComposer::EndParagraph() {
  for (std::string& line : WrapParagraph(paragraph_)) lines_.push_back(std::move(line));
  paragraph_.clear();
}

void ReportComposer::EndOfTransmission() {
  EndParagraph();
  lines_.push_back(kEndOfTransmission);
}

void ReportComposer::DeliverTo(int empire, const EmpireRecord& record, ReportSink& sink) {
  if (record.ownership == kPlayer && !lines_.empty()) sink.Deliver(empire, lines_);
  Start();
}

std::vector<std::string> WrapParagraph(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    if (text.size() < kReportWidth) {
      out.emplace_back(text);
      break;
    }
    std::string_view head = text.substr(0, kReportWidth);
    size_t space = head.rfind(' ');
    // A run of 72 characters without a blank is cut at 72.
    size_t take = space == std::string_view::npos ? kReportWidth : space + 1;
    out.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  return out;
}

std::string EmpireNameText(const EmpireRecord& empire, int number) {
  return "\"" + empire.empire_name + "\", (Empire #" + std::to_string(number) + ")";
}

}  // namespace va
