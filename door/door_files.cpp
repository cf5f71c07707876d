/*
 * Finds the file a BBS leaves for the door, reads the caller's name, port, speed and minutes from
 * it, and words the error screen when that fails. LocateDoorFile splits the argument into
 * directory and name; ReadDoorFile then settles the actual file, derives its kind from the name
 * and hands the content to the fixed-record, DOOR32 or layout-driven parser. The table
 * kDoorFileKinds ties these steps together, giving names, search order and line layouts.
 * ApplyEventClamp works on the parsed data afterwards, and DoorFileError turns a status and
 * location into text. Nothing is kept between calls; results travel in DoorFileResult and
 * DoorFileData.
 */
#include "door/door_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "gamedb/vocabulary.h"
#include "platform/game_dir.h"

namespace va {

namespace {

// Longest line kept by SplitDoorFileLines; it also bounds a joined first and last name and the
// caller's first name.
constexpr size_t kLineCapacity = 255;
// A door file is a few hundred bytes; more than this is not a door file, and
// a device or pipe named by mistake must not be read for ever.
constexpr int64_t kMaxDoorFileBytes = 64 * 1024;
// ParsePcboardRecord reads at fixed offsets up to 125, so a shorter record must be refused before
// any field is touched.
constexpr size_t kPcboardRecord = 128;

}  // namespace

// name, port, word, speed, minutes as each kind keeps them.
const DoorFileKindEntry kDoorFileKinds[] = {
    {DoorFileKind::kPcboard, "PCBOARD.SYS", "PCBOARD.SYS", {}},
    {DoorFileKind::kCallinfo, "CALLINFO.BBS", "CALLINFO.BBS",
     {1, 0, 29, 28, "REMOTE", true, 2, 5, false, false, 0}},
    {DoorFileKind::kInfo, "INFO.BBS", "INFO.BBS",
     {1, 0, 3, 2, "LOCAL", false, 2, 7, false, false, 0}},
    {DoorFileKind::kChain, "CHAIN.TXT", "CHAIN.TXT",
     {2, 0, 21, 20, "KB", false, 20, 16, true, false, 0}},
    {DoorFileKind::kSfdoors, "SFDOORS.DAT", "SFDOORS.DAT",
     {2, 0, 6, 0, "", false, 5, 7, false, false, 0}},
    {DoorFileKind::kDorinfo, "DORINFO", "DORINFO?.SYS",
     {7, 8, 4, 0, "", false, 5, 12, false, false, 0}},
    {DoorFileKind::kDoorSys, "DOOR.SYS", "DOOR.SYS",
     {10, 0, 1, 0, "", false, 5, 19, false, true, 37}},
    // Comm type, descriptor, speed, name (or handle) and minutes: read by
    // ParseDoor32 below.
    {DoorFileKind::kDoor32, "DOOR32.SYS", "DOOR32.SYS", {6, 0, 0, 0, "", false, 3, 9, false, false, 0}},
    {DoorFileKind::kLastuser, "LASTUSER.BBS", "LASTUSER.BBS", {}},
};
const int kDoorFileKindCount = static_cast<int>(std::size(kDoorFileKinds));

const DoorFileKindEntry& DoorFileKindInfo(DoorFileKind kind) {
  for (const DoorFileKindEntry& e : kDoorFileKinds)
    if (e.kind == kind) return e;
  // A kind without a row of its own gets the last row, so the function can return a reference in
  // every case.
  return kDoorFileKinds[kDoorFileKindCount - 1];
}

DoorFileKind DoorFileKindFromName(std::string_view name) {
  const std::string upper = UpperText(name);
  // Any name containing DORINFO counts, because a node digit varies within it. A DORINFO1.DEF
  // given by name is therefore accepted, while the directory search looks only for DORINFO?.SYS.
  if (upper.find("DORINFO") != std::string::npos) return DoorFileKind::kDorinfo;
  for (const DoorFileKindEntry& e : kDoorFileKinds)
    if (upper == e.name) return e.kind;
  return DoorFileKind::kUnknown;
}

bool MatchesDoorFilePattern(std::string_view name, std::string_view pattern) {
  // A question mark stands for exactly one character, so equal lengths are required, and the loop
  // below can index both texts with the same i. Only the name is upper-cased; patterns must
  // already be in capitals.
  if (name.size() != pattern.size()) return false;
  const std::string upper = UpperText(name);
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != upper[i]) return false;
  return true;
}

std::string TrimBlanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(begin, end - begin));
}

// CR, LF and CR LF each end one line. Empty lines are kept, because the parsers address fields by
// line number and a dropped line would shift all later ones.
std::vector<std::string> SplitDoorFileLines(std::span<const uint8_t> bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // characters seen since the last line end
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = bytes[i];
    if (c == 26) break;  // Ctrl-Z ends a DOS text file
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    open = true;
    // Characters beyond the capacity are dropped, not carried over to a new line, so the numbering
    // of later lines holds.
    if (line.size() < kLineCapacity) line.push_back(static_cast<char>(c));
  }
  // A last line without a line end still counts, also when Ctrl-Z cut it short. A file that does
  // end in a line end gets no extra empty line.
  if (open) lines.push_back(line);
  return lines;
}

// Takes the number out of forms such as "COM1:": the colon goes, then the leading letters, leaving
// 1. False means there was nothing to read, and port is then left untouched. Numbers above 4 and
// text that is not a number give port 0, a local call, and still return true.
bool ParsePortField(std::string_view line, uint8_t& port) {
  std::string text = TrimBlanks(line);
  if (text.empty()) return false;
  // Only one trailing character is removed. "COM1::" keeps a colon after its digit and so ends up
  // as local.
  if (!std::isdigit(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty()) return false;
  size_t first_digit = 0;
  while (first_digit < text.size() && !std::isdigit(static_cast<unsigned char>(text[first_digit])))
    ++first_digit;
  text.erase(0, first_digit);
  port = 0;
  int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return true;  // not a number: local
    // The cap at 1000 keeps a long run of digits from overflowing int while staying well above the
    // highest port.
    value = std::min(value * 10 + (c - '0'), 1000);
  }
  if (!text.empty() && value <= 4) port = static_cast<uint8_t>(value);
  return true;
}

namespace {

// A whole 32-bit number with an optional sign and nothing else.
bool ParseLong(std::string_view text, int64_t& out) {
  // Twelve characters cannot overflow the 64-bit sum, so the 32-bit range can be tested once at
  // the end. By then out has been written, so callers must go by the return value.
  if (text.empty() || text.size() > 12) return false;
  size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (i == text.size()) return false;
  int64_t value = 0;
  for (size_t k = i; k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    value = value * 10 + (text[k] - '0');
  }
  out = text[0] == '-' ? -value : value;
  return out >= std::numeric_limits<int32_t>::min() && out <= std::numeric_limits<int32_t>::max();
}

// A decimal real: sign, digits, optional fraction and exponent.
bool ParseReal(std::string_view text, double& out) {
  // The syntax is checked by hand because strtod alone would also take "inf", hexadecimal numbers
  // and trailing text. "5." and ".5" pass; a lone "." does not.
  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i > start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool whole = digits();
  bool fraction = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (!whole && !fraction) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return false;
  }
  if (i != text.size()) return false;
  // strtod reports a range error only through errno and does not clear it on success, so an old
  // value must be reset first.
  errno = 0;
  out = std::strtod(std::string(text).c_str(), nullptr);
  return errno != ERANGE;
}

}  // namespace

// Only the first word counts: "2400 BAUD" gives 2400. Text that is not a number, zero and negative
// values fall back to 2400.
int32_t ParseSpeedField(std::string_view line) {
  std::string text = TrimBlanks(line);
  const size_t blank = text.find(' ', 1);
  if (blank != std::string::npos) text.resize(blank);
  int64_t value = 0;
  if (!ParseLong(text, value) || value <= 0) return 2400;
  return static_cast<int32_t>(value);
}

void ParseNameField(std::string_view line, std::string& firstName, std::string& fullName) {
  // Control characters would reach the caller's terminal as commands.
  std::string clean;
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    clean.push_back(u < 32 || u == 127 ? ' ' : c);
  }
  // Trimming comes after the replacement, so control characters at either end vanish as well. The
  // first name keeps its case; the full name is upper-cased and cut or padded to 25 characters. A
  // blank name gives an empty first name and 25 blanks, which ReadDoorFile later refuses.
  const std::string name = TrimBlanks(clean);
  // A one-word name (most handles) is the caller's first name as well.
  const size_t blank = name.find(' ');
  firstName = name.substr(0, std::min(blank, kLineCapacity));
  fullName = UpperText(name);
  fullName.resize(25, ' ');
}

// Unreadable text counts as no time. With seconds set, "1799" becomes 29.98 and is cut to 29
// minutes.
int16_t ParseMinutesField(std::string_view line, bool seconds) {
  double value = 0;
  if (!ParseReal(TrimBlanks(line), value)) return 0;
  if (seconds) value /= 60.0;
  // Converting a double that does not fit the integer type is undefined, so the value is bounded
  // before the cast below.
  if (value > 1e9) value = 1e9;
  if (value < -1e9) value = -1e9;
  // Truncation toward zero; the call keeps 0..32767.
  const int64_t whole = static_cast<int64_t>(value);
  if (whole < 0) return 0;
  return static_cast<int16_t>(std::min<int64_t>(whole, std::numeric_limits<int16_t>::max()));
}

namespace {

bool WordIs(std::string_view line, const char* word) { return UpperText(TrimBlanks(line)) == word; }

// Indexes here count from 0, so lines[8] is the ninth line and nine lines are the least that will
// do. The type and handle are checked before anything is stored in data.
DoorFileStatus ParseDoor32(const std::vector<std::string>& lines, DoorFileData& data) {
  if (lines.size() < 9) return DoorFileStatus::kEndOfFile;
  int64_t comm = 0;
  if (!ParseLong(TrimBlanks(lines[0]), comm) || comm < 0 || comm > 2) return DoorFileStatus::kInvalid;
  int64_t handle = -1;
  // Type 0 is a local call: its handle line is ignored and the handle stays -1. The other types
  // need a handle of 0 or more.
  if (comm != 0 && (!ParseLong(TrimBlanks(lines[1]), handle) || handle < 0)) return DoorFileStatus::kInvalid;
  data.door32CommType = static_cast<int>(comm);
  data.door32Handle = static_cast<int>(handle);
  // This format gives no port number, so 1 merely marks the call as remote for code that tests
  // comPort against 0.
  data.comPort = comm == 0 ? 0 : 1;
  data.lineSpeed = data.comPort == 0 ? 9600 : ParseSpeedField(lines[2]);
  // The seventh line steps in when the sixth is blank, so a caller with only a handle still has a
  // name.
  const std::string& name = TrimBlanks(lines[5]).empty() ? lines[6] : lines[5];
  ParseNameField(name, data.callerFirstName, data.callerFullName);
  data.minutesLeft = ParseMinutesField(lines[8]);
  return DoorFileStatus::kOk;
}

}  // namespace

DoorFileStatus ParseTextDoorFile(DoorFileKind kind, const std::vector<std::string>& lines,
                                 DoorFileData& data) {
  if (kind == DoorFileKind::kDoor32) return ParseDoor32(lines, data);
  const TextLayout& l = DoorFileKindInfo(kind).layout;
  // Line numbers in a layout count from 1 and 0 means the field is absent. A layout without a name
  // line cannot describe a caller, so such a kind is refused here.
  if (l.name_line == 0) return DoorFileStatus::kNotSupported;
  // An absent field passes this test, but line() must not be called for it, as n - 1 would index
  // before the first line.
  auto have = [&](int n) { return n == 0 || static_cast<int>(lines.size()) >= n; };
  auto line = [&](int n) -> const std::string& { return lines[n - 1]; };

  // Every line the kind reads must be there; the port line only when the
  // word line leaves the call remote.
  if (!have(l.word_line)) return DoorFileStatus::kEndOfFile;
  bool local_by_word = false;
  if (l.word_line != 0) {
    const bool word = WordIs(line(l.word_line), l.word);
    // The word can mark either side. With "REMOTE" meaning remote, any other text makes the call
    // local; with "LOCAL" or "KB", only that word does.
    local_by_word = l.word_means_remote ? !word : word;
  }
  // last_required_line is never read as a field; it only sets a minimum length, so that a file cut
  // short is reported as ended too early.
  for (int n : {l.name_line, l.last_name_line, l.speed_line, l.minutes_line, l.last_required_line})
    if (!have(n)) return DoorFileStatus::kEndOfFile;
  if (!local_by_word && !have(l.port_line)) return DoorFileStatus::kEndOfFile;

  data.comPort = 0;
  if (!local_by_word) {
    const std::string& port_line = line(l.port_line);
    // rfind with position 0 can match only at the start, so this asks whether the trimmed line
    // begins with COM in any case.
    if (l.port_begins_com && UpperText(TrimBlanks(port_line)).rfind("COM", 0) != 0)
      return DoorFileStatus::kInvalid;
    if (!ParsePortField(port_line, data.comPort)) return DoorFileStatus::kInvalid;
  }
  // This goes by the port just parsed, not by the word line: a port field that yields 0 also makes
  // the call local, and its speed line is ignored.
  data.lineSpeed = data.comPort == 0 ? 9600 : ParseSpeedField(line(l.speed_line));

  std::string name = line(l.name_line);
  if (l.last_name_line != 0) name = TrimBlanks(name) + " " + TrimBlanks(line(l.last_name_line));
  // Two full lines and a blank make 511 characters, so the joined name is brought back to the
  // limit of a single line.
  if (name.size() > kLineCapacity) name.resize(kLineCapacity);
  ParseNameField(name, data.callerFirstName, data.callerFullName);
  data.minutesLeft = ParseMinutesField(line(l.minutes_line), l.minutes_in_seconds);
  return DoorFileStatus::kOk;
}

// Fields sit at fixed byte offsets counted from 0, not on lines. A speed field reading "Local" in
// any case decides that the call is local, and the port byte is then not looked at.
DoorFileStatus ParsePcboardRecord(std::span<const uint8_t> record, DoorFileData& data) {
  if (record.size() < kPcboardRecord) return DoorFileStatus::kPcboardUnreadable;
  auto field = [&](size_t offset, size_t width) {
    return std::string(reinterpret_cast<const char*>(record.data() + offset), width);
  };
  const std::string speed = TrimBlanks(field(18, 5));
  if (UpperText(speed) == "LOCAL") {
    data.comPort = 0;
    data.lineSpeed = 19200;
  } else {
    int64_t value = 0;
    data.lineSpeed = ParseLong(speed, value) && value > 0 ? static_cast<int32_t>(value) : 2400;
    // The cast to an unsigned byte wraps characters below '0' to large values: a blank gives 32 -
    // 48 = -16, thus 240. The single test against 4 therefore catches both sides.
    const int port = static_cast<uint8_t>(record[125] - '0');
    data.comPort = port > 4 ? 0 : static_cast<uint8_t>(port);
  }
  std::string first;
  // Blanks are dropped throughout the field, not just at its ends, so "MARY ANN" becomes
  // "MARYANN". If nothing remains, the first word of the full name serves instead.
  for (char c : field(25, 15))
    if (c != ' ' && static_cast<unsigned char>(c) >= 32 && c != 127) first.push_back(c);
  std::string first_of_full;
  ParseNameField(field(84, 25), first_of_full, data.callerFullName);
  data.callerFirstName = first.empty() ? first_of_full : first;
  // The count is stored low byte first: 45 then 0 is 45 minutes. The cast restores the sign, so
  // 255 and 255 give -1, which is kept as 0.
  const int16_t minutes = static_cast<int16_t>(record[109] | (record[110] << 8));
  data.minutesLeft = minutes < 0 ? 0 : minutes;

  data.eventFixed = false;
  const std::string event = field(112, 5);
  const bool active = record[118] == '1';
  const bool sliding = record[120] == '1';
  // Reads two digits of the event time; position 2, the separator, is not examined. "03:30" gives
  // 3 and 30, thus minute 210.
  auto two = [&](size_t at, int& out) {
    if (!std::isdigit(static_cast<unsigned char>(event[at])) ||
        !std::isdigit(static_cast<unsigned char>(event[at + 1])))
      return false;
    out = (event[at] - '0') * 10 + (event[at + 1] - '0');
    return true;
  };
  int hh = 0;
  int mm = 0;
  // An event time that cannot be read is no event rather than a wrong one.
  if (active && !sliding && two(0, hh) && two(3, mm) && hh < 24 && mm < 60) {
    data.eventFixed = true;
    data.eventMinute = hh * 60 + mm;
  }
  return DoorFileStatus::kOk;
}

// False means the next event is under five minutes away; exactly five is still accepted. Without a
// fixed event nothing changes, and the minimum time is not applied either.
bool ApplyEventClamp(const DoorFileData& data, int startMinute, int minimumTime, int16_t& minutesLeft,
                     int& minutesToEvent) {
  minutesToEvent = 0;
  if (!data.eventFixed) return true;
  int32_t to_event = data.eventMinute - startMinute;
  // An event earlier in the day than the start belongs to tomorrow: start 1430 and event 10 give
  // -1420, thus 20 minutes.
  if (to_event < 0) to_event += 1440;
  minutesToEvent = to_event;
  // The minimum is applied before the event limit so that the event wins: 10 minutes left with a
  // minimum of 30 and an event in 20 ends up as 20.
  if (minimumTime > minutesLeft) minutesLeft = static_cast<int16_t>(minimumTime);
  if (to_event < 5) return false;
  if (to_event < minutesLeft) minutesLeft = static_cast<int16_t>(to_event);
  return true;
}

DoorFileLocation LocateDoorFile(std::string_view argument) {
  DoorFileLocation where;
  if (argument.empty()) return where;
  std::string arg(argument);
  // For a directory the name stays empty, which tells ReadDoorFile to search it. The added slash
  // matters because messages join directory and name directly.
  if (GameDir(arg).IsDirectory()) {
    where.directory = arg.back() == '/' ? arg : arg + "/";
    return where;
  }
  const size_t slash = arg.rfind('/');
  if (slash == std::string::npos) {
    where.name = arg;
  } else {
    where.directory = arg.substr(0, slash + 1);
    where.name = arg.substr(slash + 1);
  }
  return where;
}

namespace {

// The directory's entries matching `accept`, the exact spelling first, then
// the others in name order so that the choice does not depend on the disk.
template <class Accept>
std::string FindEntry(const GameDir& dir, std::string_view exact, Accept accept) {
  std::vector<std::string> names = dir.List();
  std::sort(names.begin(), names.end());
  for (const std::string& n : names)
    if (n == exact) return n;
  for (const std::string& n : names)
    if (accept(n)) return n;
  return {};
}

}  // namespace

// The name is replaced by the spelling found on disk before the file is opened, so later messages
// show the real file. Each failure returns at once with its status and with whatever location is
// known by then.
DoorFileResult ReadDoorFile(const DoorFileLocation& where) {
  DoorFileResult result;
  result.where = where;
  const GameDir dir(where.directory);

  if (where.name.empty()) {
    // Table order is the priority: with both PCBOARD.SYS and DOOR.SYS present, the first is taken.
    // LASTUSER.BBS comes last, so it is picked only when nothing else matches, and is then
    // reported as unsupported instead of as no file at all.
    for (const DoorFileKindEntry& e : kDoorFileKinds) {
      const std::string found =
          FindEntry(dir, "", [&](const std::string& n) { return MatchesDoorFilePattern(n, e.search_pattern); });
      if (!found.empty()) {
        result.where.name = found;
        break;
      }
    }
    if (result.where.name.empty()) {
      result.status = DoorFileStatus::kNoDoorFile;
      return result;
    }
  } else {
    // The comparison ignores case, so "door.sys" finds DOOR.SYS on a disk that tells them apart;
    // an exact match still goes first.
    const std::string want = LowerName(where.name);
    const std::string found =
        FindEntry(dir, where.name, [&](const std::string& n) { return LowerName(n) == want; });
    if (found.empty()) {
      result.status = DoorFileStatus::kNotFound;
      return result;
    }
    result.where.name = found;
  }

  result.kind = DoorFileKindFromName(result.where.name);
  if (result.kind == DoorFileKind::kUnknown || result.kind == DoorFileKind::kLastuser) {
    result.status = DoorFileStatus::kNotSupported;
    return result;
  }

  const int64_t size = dir.Size(result.where.name);
  if (result.kind == DoorFileKind::kPcboard) {
    if (size < 0) {
      result.status = DoorFileStatus::kPcboardCannotOpen;
      return result;
    }
    std::vector<uint8_t> record(kPcboardRecord);
    if (!dir.ReadAt(result.where.name, 0, record)) {
      result.status = DoorFileStatus::kPcboardUnreadable;
      return result;
    }
    result.status = ParsePcboardRecord(record, result.data);
  } else {
    if (size < 0) {
      result.status = DoorFileStatus::kCannotOpen;
      return result;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(size, kMaxDoorFileBytes)));
    if (!dir.ReadAt(result.where.name, 0, bytes)) {
      result.status = DoorFileStatus::kCannotOpen;
      return result;
    }
    result.status = ParseTextDoorFile(result.kind, SplitDoorFileLines(bytes), result.data);
  }
  // The full name is padded to 25 characters and so is never empty itself; only trimming shows
  // that it is blank. The check stands here to cover all the parsers.
  if (result.status == DoorFileStatus::kOk && TrimBlanks(result.data.callerFullName).empty())
    result.status = DoorFileStatus::kNoCallerName;
  return result;
}

DoorFileErrorScreen DoorFileError(DoorFileStatus status, const DoorFileLocation& where) {
  const std::string x = where.directory + where.name;
  const std::string& p = where.directory;
  const std::vector<std::string> recheck = {
      "SOLUTION: Recheck your file.  If you want VORATHI ASCENDRA to read",
      "          a particular door file then specify it while calling it:",
      "                (example: VAGAME /DOORPATH/DOOR.SYS",
  };
  std::vector<std::string> problem;
  std::vector<std::string> solution;
  DoorFileErrorScreen screen;
  // Cleared only for the missing-file case, whose screen ends right after the solution text.
  bool blank_after_solution = true;
  switch (status) {
    case DoorFileStatus::kNotFound:
      problem = {"PROBLEM: Door File: " + x,
                 "         was not found in the directory. Recheck your path and/or File Name"};
      screen.log = "VAGAME: Could not find File: " + x;
      break;
    case DoorFileStatus::kCannotOpen:
      problem = {"PROBLEM: Door File: " + x, "         could not be opened by VORATHI ASCENDRA"};
      solution = {"SOLUTION: Make certain it is not a hidden file, any floppy drives",
                  "          are closed with the correct diskette in them, and that",
                  "          the file is not somehow corrupted."};
      screen.log = "VAGAME: Could not open Door File: " + x;
      break;
    case DoorFileStatus::kNotSupported:
      problem = {"PROBLEM: Door File: " + x, "         is not supported by this version of VORATHI ASCENDRA"};
      solution = {"SOLUTION: Recheck your file name, use one of the standard doorfile",
                  "          types if you can generate it, or contact Halvarsoft",
                  "          with the specifications of your Door File with a request",
                  "          for us to add support of this File to the game.",
                  "",
                  std::string(19, ' ') + "ATTN: VORATHI ASCENDRA",
                  std::string(19, ' ') + "HALVARSOFT"};
      screen.log = "VAGAME: File: " + x + " is not supported by this game.";
      break;
    case DoorFileStatus::kNoDoorFile:
      problem = {"PROBLEM: Cannot Find a Door File in path: " + p};
      solution = {"SOLUTION: Recheck your path and directory contents to be sure that",
                  "          one of the door file types supported by VORATHI ASCENDRA", "          exists."};
      blank_after_solution = false;
      screen.log = "VAGAME: could not find a Door File in path: " + p;
      break;
    case DoorFileStatus::kInvalid:
      problem = {"PROBLEM: Door File: " + x, "         is invalid (does not contain the doorgame information",
                 "         specified for this type of door file)."};
      solution = recheck;
      screen.log = "VAGAME: found invalid data in file: " + x;
      break;
    case DoorFileStatus::kEndOfFile:
      problem = {"PROBLEM: An abnormal End Of File was encountered while reading", "         Door File: " + x};
      solution = recheck;
      screen.log = "VAGAME: found an unexpected End Of File in File: " + x;
      break;
    case DoorFileStatus::kNoCallerName:
      problem = {"PROBLEM: Door File: " + x, "         gives no caller name (the user name is blank)."};
      solution = {"SOLUTION: Set up the BBS to write the caller's name into the door file."};
      screen.log = "VAGAME: no caller name in File: " + x + " - call refused.";
      break;
    // Both PCBOARD.SYS failures return early with a log line only, leaving the screen lines empty.
    case DoorFileStatus::kPcboardCannotOpen:
      screen.log = "Unable to open file \"" + x + "\".";
      return screen;
    case DoorFileStatus::kPcboardUnreadable:
      screen.log = "Error reading PCBOARD.SYS file.";
      return screen;
    case DoorFileStatus::kOk:
      return screen;
  }
  // The other errors share this frame: two blank lines, the problem, one blank line, then the
  // solution if there is one. A new status needs its own case above, or it would show blank lines
  // and log nothing.
  screen.lines = {"", ""};
  screen.lines.insert(screen.lines.end(), problem.begin(), problem.end());
  screen.lines.push_back("");
  if (!solution.empty()) {
    screen.lines.insert(screen.lines.end(), solution.begin(), solution.end());
    if (blank_after_solution) screen.lines.push_back("");
  }
  return screen;
}

}  // namespace va
