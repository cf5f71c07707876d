#include "rules/report_composer.h"

#include <charconv>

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

// Cuts a paragraph into lines of at most 72 characters, each handed to
// `line`: a line ends after its last blank, and a run of 72 characters
// without a blank is cut at 72.
template <class Line>
void Wrap(std::string_view text, Line line) {
  while (!text.empty()) {
    if (text.size() < kReportWidth) {
      line(text);
      return;
    }
    size_t space = text.substr(0, kReportWidth).rfind(' ');
    size_t take = space == std::string_view::npos ? kReportWidth : space + 1;
    line(text.substr(0, take));
    text.remove_prefix(take);
  }
}

// "System(x,y" or "Sector(x,y"
void AppendPlace(std::string& out, int x, int y, double z) {
  out += PlaceWord(z);
  AppendDecimal(out, x);
  out += ',';
  AppendDecimal(out, y);
}
}  // namespace

const char* MissionReportTitle(int mission) { return mission >= 0 && mission <= 13 ? kMissionTitles[mission] : ""; }

void AppendDecimal(std::string& out, long long n) {
  // Most numbers in reports are coordinates and counts below a hundred.
  if (n >= 0 && n < 100) {
    if (n >= 10) out.push_back(static_cast<char>('0' + n / 10));
    out.push_back(static_cast<char>('0' + n % 10));
    return;
  }
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

void AppendOrdinalText(std::string& out, long long n) {
  long long d1 = n % 10 < 0 ? -(n % 10) : n % 10;
  long long d2 = n % 100 < 0 ? -(n % 100) : n % 100;
  const char* suffix = "th";
  if (d1 == 1 && d2 != 11) suffix = "st";
  else if (d1 == 2 && d2 != 12) suffix = "nd";
  else if (d1 == 3 && d2 != 13) suffix = "rd";
  AppendDecimal(out, n);
  out += suffix;
}

ReportLines::ReportLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) push_back(line);
}

ReportLines::ReportLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) push_back(line);
}

std::vector<std::string> ReportLines::ToStrings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

void ReportComposer::SetStardate(int week, int year) {
  stardate_ = "Stardate: ";
  AppendDecimal(stardate_, week);
  stardate_ += '/';
  AppendDecimal(stardate_, year);
}

void ReportComposer::Start() {
  Clear();
  discarding_ = false;
}

void ReportComposer::StartDiscarded() {
  Clear();
  discarding_ = true;
}

void ReportComposer::EndHeading(size_t from) {
  std::string& text = lines_.text_;
  int width = 72 - static_cast<int>(stardate_.size());
  if (static_cast<int>(text.size() - from) < width) text.append(width - (text.size() - from), ' ');
  text += stardate_;
  if (text.size() - from > kReportWidth) text.resize(from + kReportWidth);
  lines_.EndLine();
}

std::string ReportComposer::WithStardate(std::string heading) const {
  int width = 72 - static_cast<int>(stardate_.size());
  if (static_cast<int>(heading.size()) < width) heading.append(width - heading.size(), ' ');
  heading += stardate_;
  if (heading.size() > kReportWidth) heading.resize(kReportWidth);
  return heading;
}

void ReportComposer::FleetHeading(const FleetRecord& f) {
  if (discarding_) return;
  std::string& text = lines_.text_;
  size_t from = text.size();
  text += "From your ";
  AppendOrdinalText(text, f.fleet_id);
  text += " Fleet, located in ";
  AppendPlace(text, f.x, f.y, f.z);
  text += ')';
  EndHeading(from);
  Append(MissionReportTitle(f.mission));
}

void ReportComposer::StarbaseHeading(const StarbaseRecord& b) {
  Clear();
  if (discarding_) return;
  std::string& text = lines_.text_;
  text += "From Starbase ";
  AppendDecimal(text, b.base_id);
  text += ", located in ";
  AppendPlace(text, b.x, b.y, b.z);
  text += ')';
  EndHeading(0);
}

void ReportComposer::PlanetHeading(const PlanetRecord& p) {
  Clear();
  if (discarding_) return;
  std::string& text = lines_.text_;
  text += "From planet \"";
  text += p.name;
  text += "\" in System(";
  AppendDecimal(text, p.x);
  text += ',';
  AppendDecimal(text, p.y);
  text += "):";
  EndHeading(0);
}

void ReportComposer::CommandCenterHeading() {
  if (discarding_) return;
  size_t from = lines_.text_.size();
  lines_.text_ += "From your Fleet Command Center:";
  EndHeading(from);
}

void ReportComposer::AddLine(std::string_view line) {
  if (discarding_) return;
  lines_.push_back(line.substr(0, kReportWidth));
}

void ReportComposer::AppendNumber(long long n) {
  if (discarding_) return;
  AppendDecimal(paragraph_, n);
  if (paragraph_.size() > kParagraphLimit) paragraph_.resize(kParagraphLimit);
}

void ReportComposer::AppendOrdinal(long long n) {
  if (discarding_) return;
  AppendOrdinalText(paragraph_, n);
  if (paragraph_.size() > kParagraphLimit) paragraph_.resize(kParagraphLimit);
}

void ReportComposer::EndParagraph() {
  Wrap(paragraph_, [this](std::string_view line) { lines_.push_back(line); });
  paragraph_.clear();
}

void ReportComposer::EndOfTransmission() {
  if (discarding_) return;
  EndParagraph();
  lines_.push_back(kEndOfTransmission);
}

void ReportComposer::DeliverTo(int empire, const EmpireRecord& record, ReportSink& sink) {
  if (!discarding_ && record.ownership == kPlayer && !lines_.empty()) sink.Deliver(empire, lines_);
  Start();
}

std::vector<std::string> WrapParagraph(std::string_view text) {
  std::vector<std::string> out;
  Wrap(text, [&out](std::string_view line) { out.emplace_back(line); });
  return out;
}

std::string EmpireNameText(const EmpireRecord& empire, int number) {
  std::string text = "\"";
  text += empire.empire_name;
  text += "\", (Empire #";
  AppendDecimal(text, number);
  text += ')';
  return text;
}

}  // namespace va
