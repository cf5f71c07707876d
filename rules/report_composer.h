// Composing a report: a heading naming the sender and the stardate, a body
// word-wrapped into 72-character lines, and "<end of transmission>".
//
// A maintenance year composes tens of thousands of reports, so the composer
// keeps its buffers from one report to the next: a report's lines live in one
// reused string, and a delivery hands the sink views into it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// Decimal and ordinal numbers, as std::to_string and Ordinal write them:
// written at `out`, which has room for kNumberRoom characters (the end is
// returned), or appended to a string.
constexpr size_t kNumberRoom = 24;
char* WriteLongDecimal(char* out, long long n);
inline char* WriteDecimal(char* out, long long n) {
  // Most numbers in reports are coordinates and counts below a hundred, as
  // often of one digit as of two: the units go after the tens when there
  // are any, and over them otherwise.
  if (n < 0 || n >= 100) return WriteLongDecimal(out, n);
  const int two = n >= 10;
  out[0] = static_cast<char>('0' + n / 10);
  out[two] = static_cast<char>('0' + n % 10);
  return out + 1 + two;
}
char* WriteOrdinal(char* out, long long n);

// Text written in place (see ReportComposer::WriteSpace): each writer returns
// the end of what it wrote.
template <size_t N>
char* WriteText(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + (N - 1);
}
inline char* WriteText(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}
// "System(x,y" or "Sector(x,y", in at most kPlaceRoom characters.
constexpr size_t kPlaceRoom = 8 + 2 * kNumberRoom;
inline char* WritePlaceOpen(char* out, int x, int y, bool in_system) {
  // Both words are seven characters long.
  std::memcpy(out, in_system ? "System(" : "Sector(", 7);
  out = WriteDecimal(out + 7, x);
  *out++ = ',';
  return WriteDecimal(out, y);
}
void AppendDecimal(std::string& out, long long n);
void AppendOrdinalText(std::string& out, long long n);

// The lines of one report, kept end to end in a single buffer. The composer
// writes its open paragraph into the same buffer, after the last line, so
// that wrapping it only marks where its lines end.
class ReportLines {
 public:
  ReportLines() = default;
  ReportLines(std::initializer_list<std::string_view> lines);
  explicit ReportLines(const std::vector<std::string>& lines);

  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](size_t i) const {
    uint32_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_.data() + from, ends_[i] - from);
  }
  std::string_view back() const { return (*this)[size() - 1]; }
  void clear() {
    used_ = 0;
    ends_.clear();
  }
  void push_back(std::string_view line) {
    Put(line.data(), line.size());
    EndLine();
  }
  std::vector<std::string> ToStrings() const;

  // So many characters can be read from the start of any line (past the
  // text's end they hold anything), for readers that copy a fixed width.
  static constexpr size_t kReadableFromLine = 80;

 private:
  friend class ReportComposer;
  // Room for `n` more characters at the end of the text, and past them the
  // room kReadableFromLine promises.
  char* Reserve(size_t n) {
    if (text_.size() - used_ < n + kReadableFromLine) Grow(n);
    return text_.data() + used_;
  }
  void Grow(size_t n);
  void Put(const char* text, size_t n) {
    char* out = Reserve(n);
    if (n != 0) std::memcpy(out, text, n);
    used_ += n;
  }
  void EndLine() {
    Reserve(0);  // an empty line may be the first thing written
    ends_.push_back(static_cast<uint32_t>(used_));
  }

  std::string text_;  // its size is the room; the first used_ characters hold text
  size_t used_ = 0;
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
  // Whether anything was asked of it since the last Start (so it may hold
  // text or be discarding): a fresh report then needs a Start. Asked once or
  // twice for every object every week, so it is one flag that each writer
  // lowers, not a look at the text.
  bool Busy() const { return !fresh_; }

  // Headings. The fleet heading is added as the next line and puts the
  // fleet's mission title into the paragraph buffer; the starbase and planet
  // headings start the report.
  void FleetHeading(const FleetRecord& fleet);
  void StarbaseHeading(const StarbaseRecord& base);
  void PlanetHeading(const PlanetRecord& planet);
  void CommandCenterHeading();
  // A line added as it is (for example the maintenance program's sender line).
  void AddLine(std::string_view line);
  // Text for the paragraph, which keeps its first kParagraphLimit characters
  // (none while discarding).
  void Append(std::string_view text) {
    // Copied whole and then cut, so that a copy of a known length is a few
    // moves.
    fresh_ = false;
    char* out = lines_.Reserve(text.size());
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    KeepWritten(text.size());
  }
  // For text written in place: room for `n` characters at the end of the
  // paragraph, and where the text written there ends. Like Append, the
  // paragraph keeps what fits.
  char* WriteSpace(size_t n) {
    fresh_ = false;
    return lines_.Reserve(n);
  }
  void Written(const char* end) { KeepWritten(static_cast<size_t>(end - (lines_.text_.data() + lines_.used_))); }
  // The number in decimal, as std::to_string writes it.
  void AppendNumber(long long n) { Written(WriteDecimal(WriteSpace(kNumberRoom), n)); }
  // "1st", "2nd", "11th", ...
  void AppendOrdinal(long long n) { Written(WriteOrdinal(WriteSpace(kNumberRoom + 2), n)); }
  void EndParagraph();
  void EndOfTransmission();
  // Hands the lines to the sink when the empire is player-controlled, and
  // starts a new report either way.
  void DeliverTo(int empire, const EmpireRecord& record, ReportSink& sink);

  const ReportLines& lines() const { return lines_; }
  std::string_view paragraph() const {
    return std::string_view(lines_.text_.data() + paragraph_from_, lines_.used_ - paragraph_from_);
  }

  // The heading padded so that "Stardate: week/year" ends at column 72.
  std::string WithStardate(std::string heading) const;

 private:
  // Clears the report but keeps discarding what a discarded one gets.
  void Clear() {
    lines_.clear();
    OpenParagraph();
  }
  // The paragraph starts at the end of the text.
  void OpenParagraph() {
    paragraph_from_ = lines_.used_;
    paragraph_limit_ = discarding_ ? paragraph_from_ : paragraph_from_ + kParagraphLimit;
  }
  size_t Room() const { return paragraph_limit_ - lines_.used_; }
  // Keeps the characters of the last `n` written that fit the paragraph.
  void KeepWritten(size_t n) { lines_.used_ += std::min(n, Room()); }
  // A line goes in above the open paragraph: BeginLine sets the paragraph
  // aside and returns where the line starts, EndLine puts it back below.
  size_t BeginLine();
  void EndLine();
  // What follows a heading of `length` characters: blanks so that the
  // stardate ends at column 72, and the stardate (the line is then cut at
  // 72 characters).
  std::string_view StampAfter(size_t length) const;
  // Pads the line begun at `from` and ends it with the stardate, cut at 72
  // characters.
  void StampHeading(size_t from);

  // The text of a fleet heading, and the one made last: a fleet's reports of
  // one contact (a sighting, then its identification) share their heading.
  struct FleetHeadingKey {
    uint16_t fleet_id = 0;
    uint8_t x = 0, y = 0;
    bool in_system = false;
    bool operator==(const FleetHeadingKey&) const = default;
  };
  void WriteFleetHeading(const FleetHeadingKey& key);

  std::string stardate_;  // "Stardate: week/year"
  FleetHeadingKey last_fleet_heading_;
  // A stamped heading is always 72 characters long.
  char last_fleet_heading_text_[kReportWidth] = {};
  bool has_last_fleet_heading_ = false;  // made since the stardate was set
  // A heading line of blanks ending in the stardate: the tail of a heading
  // shorter than that line.
  std::string stamp_;
  ReportLines lines_;
  size_t paragraph_from_ = 0;   // the open paragraph begins here in the text
  size_t paragraph_limit_ = kParagraphLimit;  // and may run up to here
  std::string set_aside_;       // the open paragraph while a line goes in above it
  bool discarding_ = false;
  bool fresh_ = true;  // nothing asked of it since the last Start
};

// Word wrap of a paragraph into lines of at most 72 characters.
std::vector<std::string> WrapParagraph(std::string_view text);

// "\"name\", (Empire #n)"
std::string EmpireNameText(const EmpireRecord& empire, int number);
// The same written in place, in at most EmpireNameRoom(name) characters.
inline size_t EmpireNameRoom(const std::string& name) { return name.size() + 16 + kNumberRoom; }
char* WriteEmpireName(char* out, const std::string& name, int empire);

// The mission title a fleet heading puts into the paragraph ("" for 0).
std::string_view MissionReportTitle(int mission);


}  // namespace va
