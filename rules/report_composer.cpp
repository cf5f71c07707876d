/*
 * Builds one report at a time in a single reused buffer, where finished lines are followed by the
 * paragraph still being written. Headings and added lines go in above that paragraph; appended
 * text extends it until it is wrapped, which records line ends without moving a character.
 * Delivery passes the lines to the sink for a player's empire and then starts afresh, so a
 * paragraph not yet ended by then is dropped. Positions are kept as offsets, because the buffer
 * may move when it grows.
 */
#include "rules/report_composer.h"

#include <charconv>
#include <cstring>

#include "gamedb/vocabulary.h"
#include "rules/game_state.h"

namespace va {

namespace {
// Indexed by mission number. Each title but the empty first one ends in a blank, so body text can
// be appended directly after it.
constexpr std::string_view kMissionTitles[14] = {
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

// The length of the first line the wrap cuts from `left` characters of text
// (at least one): a line ends after its last blank, and a run of 72
// characters without a blank is cut at 72.
size_t WrappedLineLength(const char* text, size_t left) {
  // Only text shorter than the width skips the search. Exactly 72 characters with the last blank
  // at index 39 still split into 40 and 32.
  if (left < kReportWidth) return left;
  // The C library's search compares many characters at once, where a loop
  // from the end stops at a place that follows no pattern.
  const void* space = memrchr(text, ' ', kReportWidth);
  // The blank stays on the line it ends, so the result is 1 to 72 and the calling loops always
  // advance.
  return space == nullptr ? kReportWidth : static_cast<size_t>(static_cast<const char*>(space) - text) + 1;
}

}  // namespace

// A mission outside 0 to 13 gives an empty view, which adds nothing when appended.
std::string_view MissionReportTitle(int mission) {
  return mission >= 0 && mission <= 13 ? kMissionTitles[mission] : std::string_view();
}

// The longest value has 20 characters with its sign, so the conversion cannot run out of room. No
// terminator is written.
char* WriteLongDecimal(char* out, long long n) { return std::to_chars(out, out + kNumberRoom, n).ptr; }

char* WriteOrdinal(char* out, long long n) {
  // The sign is dropped from the remainder, not from n, because negating the lowest long long
  // would overflow. For -21 this gives d1 = 1 and d2 = 21, hence "-21st".
  long long d1 = n % 10 < 0 ? -(n % 10) : n % 10;
  long long d2 = n % 100 < 0 ? -(n % 100) : n % 100;
  const char* suffix = "th";
  // The last two digits rule out the teens: 112 has d1 = 2 but d2 = 12, so it keeps "th".
  if (d1 == 1 && d2 != 11) suffix = "st";
  else if (d1 == 2 && d2 != 12) suffix = "nd";
  else if (d1 == 3 && d2 != 13) suffix = "rd";
  out = WriteDecimal(out, n);
  out[0] = suffix[0];
  out[1] = suffix[1];
  return out + 2;
}

void AppendDecimal(std::string& out, long long n) {
  char digits[kNumberRoom];
  out.append(digits, WriteDecimal(digits, n));
}

void AppendOrdinalText(std::string& out, long long n) {
  char digits[kNumberRoom + 2];
  out.append(digits, WriteOrdinal(digits, n));
}

ReportLines::ReportLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) push_back(line);
}

ReportLines::ReportLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) push_back(line);
}

// At least doubling keeps repeated growth cheap. Resizing may move the text, so pointers from an
// earlier Reserve and views of lines must not be used afterwards.
void ReportLines::Grow(size_t n) { text_.resize(std::max(2 * text_.size(), used_ + n + kReadableFromLine + 1024)); }

std::vector<std::string> ReportLines::ToStrings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

// The kept fleet heading contains the old stardate, so it is forgotten here. With "Stardate:
// 17/3000", 17 characters long, the stamp is 55 blanks and then the stardate.
void ReportComposer::SetStardate(int week, int year) {
  stardate_ = "Stardate: ";
  AppendDecimal(stardate_, week);
  stardate_ += '/';
  AppendDecimal(stardate_, year);
  stamp_.clear();
  has_last_fleet_heading_ = false;
  if (stardate_.size() < kReportWidth) stamp_ = std::string(kReportWidth - stardate_.size(), ' ') + stardate_;
}

// The discarding flag must change before Clear, which derives the paragraph's limit from it.
void ReportComposer::Start() {
  discarding_ = false;
  Clear();
  fresh_ = true;
}

// With the flag already set, Clear puts the paragraph's limit at its start, so later appends keep
// no characters.
void ReportComposer::StartDiscarded() {
  discarding_ = true;
  fresh_ = false;
  Clear();
}

size_t ReportComposer::BeginLine() {
  fresh_ = false;
  // The copy has to precede the rewind, since paragraph() measures up to used_.
  if (lines_.used_ > paragraph_from_) set_aside_.assign(paragraph());
  lines_.used_ = paragraph_from_;
  return paragraph_from_;
}

// The new paragraph gets a limit counted from its new start, so the text set aside fits whole and
// keeps the same room as before: 1990 characters still leave 10.
void ReportComposer::EndLine() {
  lines_.EndLine();
  OpenParagraph();
  if (!set_aside_.empty()) {
    Append(set_aside_);
    set_aside_.clear();
  }
}

// For length 40 and a 17-character stardate, the tail is 15 blanks plus the stardate. From length
// 55 on there is no padding, and the caller cuts what passes column 72.
std::string_view ReportComposer::StampAfter(size_t length) const {
  // Blanks up to the stardate, then the stardate: the end of the stamp.
  if (length + stardate_.size() < stamp_.size()) return std::string_view(stamp_).substr(length);
  return stardate_;
}

void ReportComposer::StampHeading(size_t from) {
  const std::string_view tail = StampAfter(lines_.used_ - from);
  lines_.Put(tail.data(), tail.size());
  if (lines_.used_ - from > kReportWidth) lines_.used_ = from + kReportWidth;
}

std::string ReportComposer::WithStardate(std::string heading) const {
  heading += StampAfter(heading.size());
  if (heading.size() > kReportWidth) heading.resize(kReportWidth);
  return heading;
}

void ReportComposer::WriteFleetHeading(const FleetHeadingKey& key) {
  size_t from = lines_.used_;
  // "From your " and " Fleet, located in " with an ordinal, a place and ")".
  char* out = lines_.Reserve(48 + 4 * kNumberRoom);
  out = WriteText(out, "From your ");
  out = WriteOrdinal(out, key.fleet_id);
  out = WriteText(out, " Fleet, located in ");
  out = WritePlaceOpen(out, key.x, key.y, key.in_system);
  *out++ = ')';
  // used_ must be brought up to date before stamping, which measures the heading by it.
  lines_.used_ = static_cast<size_t>(out - lines_.text_.data());
  StampHeading(from);
}

void ReportComposer::FleetHeading(const FleetRecord& f) {
  if (discarding_) return;
  size_t from = BeginLine();
  const FleetHeadingKey key{f.fleet_id, f.x, f.y, InSystem(f.z)};
  // The mission is not part of the key, so its title is looked up anew even when the heading is
  // copied.
  if (has_last_fleet_heading_ && key == last_fleet_heading_) {
    std::memcpy(lines_.Reserve(kReportWidth), last_fleet_heading_text_, kReportWidth);
    lines_.used_ += kReportWidth;
  } else {
    WriteFleetHeading(key);
    last_fleet_heading_ = key;
    // A copied heading is always taken as 72 characters, so only one of exactly that length is
    // kept.
    has_last_fleet_heading_ = lines_.used_ - from == kReportWidth;
    if (has_last_fleet_heading_) std::memcpy(last_fleet_heading_text_, lines_.text_.data() + from, kReportWidth);
  }
  EndLine();
  // Added after EndLine, so the title follows any paragraph text that was put back.
  Append(MissionReportTitle(f.mission));
}

// Clearing comes before the discard check, and it also drops an open paragraph. The heading then
// starts at offset 0.
void ReportComposer::StarbaseHeading(const StarbaseRecord& b) {
  fresh_ = false;
  Clear();
  if (discarding_) return;
  char* out = lines_.Reserve(48 + 4 * kNumberRoom);
  out = WriteText(out, "From Starbase ");
  out = WriteDecimal(out, b.base_id);
  out = WriteText(out, ", located in ");
  out = WritePlaceOpen(out, b.x, b.y, InSystem(b.z));
  *out++ = ')';
  lines_.used_ = static_cast<size_t>(out - lines_.text_.data());
  StampHeading(0);
  EndLine();
}

void ReportComposer::PlanetHeading(const PlanetRecord& p) {
  fresh_ = false;
  Clear();
  if (discarding_) return;
  lines_.Put("From planet \"", 13);
  lines_.Put(p.name.data(), p.name.size());
  // Reserved only after both Puts, since they advance the end of the text and may move the buffer.
  char* out = lines_.Reserve(32 + 2 * kNumberRoom);
  out = WriteText(out, "\" in System(");
  out = WriteDecimal(out, p.x);
  *out++ = ',';
  out = WriteDecimal(out, p.y);
  out = WriteText(out, "):");
  lines_.used_ = static_cast<size_t>(out - lines_.text_.data());
  StampHeading(0);
  EndLine();
}

void ReportComposer::CommandCenterHeading() {
  if (discarding_) return;
  size_t from = BeginLine();
  std::string_view text = "From your Fleet Command Center:";
  lines_.Put(text.data(), text.size());
  StampHeading(from);
  EndLine();
}

void ReportComposer::AddLine(std::string_view line) {
  if (discarding_) return;
  BeginLine();
  line = line.substr(0, kReportWidth);
  lines_.Put(line.data(), line.size());
  EndLine();
}

// The paragraph is already where its lines go: the wrap only marks their ends.
void ReportComposer::EndParagraph() {
  // This pointer stays good through the loop because only the list of ends grows. For a paragraph
  // starting at 72 with 84 characters that wraps into 64 and 20, the ends recorded are 136 and
  // 156.
  const char* text = lines_.text_.data();
  size_t at = paragraph_from_;
  const size_t end = lines_.used_;
  while (at < end) {
    at += WrappedLineLength(text + at, end - at);
    lines_.ends_.push_back(static_cast<uint32_t>(at));
  }
  OpenParagraph();
}

void ReportComposer::EndOfTransmission() {
  if (discarding_) return;
  fresh_ = false;
  EndParagraph();
  lines_.push_back(kEndOfTransmission);
  // Without this the marker would count as open paragraph text, and the next added line would push
  // it down.
  OpenParagraph();
}

void ReportComposer::DeliverTo(int empire, const EmpireRecord& record, ReportSink& sink) {
  if (!discarding_ && record.ownership == kPlayer && !lines_.empty()) sink.Deliver(empire, lines_);
  // Runs after the sink has returned, as it empties the lines the sink was reading. It also ends
  // discarding.
  Start();
}

std::vector<std::string> WrapParagraph(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    size_t take = WrappedLineLength(text.data(), text.size());
    out.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  return out;
}

char* WriteEmpireName(char* out, const std::string& name, int empire) {
  *out++ = '"';
  out = WriteText(out, name);
  out = WriteText(out, "\", (Empire #");
  out = WriteDecimal(out, empire);
  *out++ = ')';
  return out;
}

std::string EmpireNameText(const EmpireRecord& empire, int number) {
  // Sized to the upper bound first, then cut to what was written: a 17-character name and number 3
  // get 57 characters of room and use 32.
  std::string text(EmpireNameRoom(empire.empire_name), '\0');
  text.resize(static_cast<size_t>(WriteEmpireName(text.data(), empire.empire_name, number) - text.data()));
  return text;
}

}  // namespace va
