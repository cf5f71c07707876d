/*
 * Turns game files into text, one block of "name: value" lines per record, and checks the chains
 * that link records to their empires. ParseVadumpArgs splits the command line into a directory and
 * files, and RunVadump hands each file to DumpFile, which picks the record type from the name and
 * goes on to DumpPlain or DumpChained. Both print through PrintRecords, and DumpChained then walks
 * each empire's chain. A result of -1 means the file was not printed, any other the number of
 * empires with a broken chain; RunVadump turns these into a total and an exit code. Record and
 * empire numbers count from 1, so record k is records[k - 1].
 */
#include "tools/dump.h"

#include <cmath>
#include <cstdio>

#include "gamedb/chains.h"
#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/ipbm_record.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"

namespace va {

// The order here is the order of printing when no file is named. DumpFile finds the record type
// from the name alone, so a name added here must also be known to DumpKindFor.
const char* const kDumpedFiles[10] = {kHeaderFile, kSetupFile,   kEmpireFile,  kPlanetFile, kFleetFile,
                                      kStarbaseFile, kIpbmFile, kMessageFile, kReportFile, kWorkFile};

namespace {

// ---- field printing ----

std::string Quoted(std::string_view s) {
  std::string q = "\"";
  // The bytes are taken as unsigned so that one above 127 reaches the hex branch as a positive
  // number: 0xE9 gives \xE9, where a negative char would print as FFFFFFE9 and be cut off by the
  // buffer.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      // The quote and the backslash get a backslash of their own, so that a \x.. in the output can
      // only stand for an unprintable byte.
      q += '\\';
      q += static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      q += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      q += hex;
    }
  }
  return q + "\"";
}

std::string Decimal(double v) {
  char text[64];
  // Six decimals would lose the digits of a tiny value: 0.00000002 would read as 0.000000. It is
  // printed as 2e-08 instead, while a true zero takes the normal way below.
  if (v != 0 && std::fabs(v) < 1e-4) {
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
  }
  // Trailing zeros are cut, but one digit after the point stays: 100 gives "100.000000" and then
  // "100.0", 3.25 gives "3.25". A real thus still looks different from a whole number.
  std::snprintf(text, sizeof text, "%.6f", v);
  std::string s = text;
  while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  return s;
}

// The int64_t parameter matters: a uint8_t sent straight to the stream would come out as a
// character, not as a number.
void Field(std::ostream& out, const char* name, int64_t v) { out << name << ": " << v << "\n"; }
void Real(std::ostream& out, const char* name, double v) { out << name << ": " << Decimal(v) << "\n"; }
void Text(std::ostream& out, const char* name, std::string_view s) { out << name << ": " << Quoted(s) << "\n"; }
// Prints a[first] to a[last], both ends included, with the bounds in the label, as in
// "build[1..10]:". The subscripts go to the array unchanged, so a range from 1 leaves a[0] out.
// The cast makes byte-sized elements print as numbers.
template <class Array>
void List(std::ostream& out, const char* name, const Array& a, int first, int last) {
  out << name << "[" << first << ".." << last << "]:";
  for (int i = first; i <= last; ++i) out << " " << static_cast<int64_t>(a[i]);
  out << "\n";
}
void RawBytes(std::ostream& out, const char* name, const uint8_t* b, size_t n) {
  out << name << ":";
  for (size_t i = 0; i < n; ++i) out << " " << int(b[i]);
  out << "\n";
}

// ---- one block per record type ----

void Print(std::ostream& out, const GameHeader& h) {
  Field(out, "year", h.year);
  Field(out, "empire_count", h.empire_count);
  List(out, "maintenance_days", h.maintenance_days, 1, 7);
}

void Print(std::ostream& out, const SetupRecord& s) {
  Text(out, "signature", s.signature);
  List(out, "com_irq", s.com_irq, 1, 4);
  List(out, "com_flow_control", s.com_flow_control, 1, 4);
  // The 499 bytes raw[13] to raw[511] are summed up in one line instead of being listed. Each
  // comparison adds 0 or 1, so three non-zero bytes give "reserved: 3 bytes not 0".
  int nonzero = 0;
  for (size_t i = 13; i < 512; ++i) nonzero += s.raw[i] != 0;
  out << "reserved: " << (nonzero == 0 ? "all 0" : std::to_string(nonzero) + " bytes not 0") << "\n";
  Field(out, "snoop_enabled", s.snoop_enabled);
  Field(out, "keystroke_timeout", s.keystroke_timeout);
  Field(out, "remote_timeout_enabled", s.remote_timeout_enabled);
  Field(out, "local_timeout_enabled", s.local_timeout_enabled);
  Field(out, "minimum_time", s.minimum_time);
  Field(out, "purge_after_turns", s.purge_after_turns);
  Field(out, "autopilot_after_turns", s.autopilot_after_turns);
}

void Print(std::ostream& out, const EmpireRecord& e) {
  Field(out, "ownership", e.ownership);
  Text(out, "player_name", e.player_name);
  Field(out, "page_lines", e.page_lines);
  Text(out, "empire_name", e.empire_name);
  Field(out, "first_message", e.first_message);
  Field(out, "last_message", e.last_message);
  Field(out, "first_report", e.first_report);
  Field(out, "last_report", e.last_report);
  Field(out, "first_fleet", e.first_fleet);
  Field(out, "last_fleet", e.last_fleet);
  Field(out, "first_base", e.first_base);
  Field(out, "last_base", e.last_base);
  Field(out, "first_ipbm", e.first_ipbm);
  Field(out, "last_ipbm", e.last_ipbm);
  RawBytes(out, "home_planet_note", e.home_planet_note.data(), 2);
  Field(out, "last_played_year", e.last_played_year);
  Field(out, "planet_count", e.planet_count);
  Field(out, "tax_rate", e.tax_rate);
  Field(out, "total_production", e.total_production);
  List(out, "enemy", e.enemy, 1, 25);
  Field(out, "autopilot", e.autopilot);
}

void Print(std::ostream& out, const PlanetRecord& p) {
  Field(out, "x", p.x);
  Field(out, "y", p.y);
  Field(out, "potential", p.potential);
  Real(out, "production", p.production);
  Real(out, "stored_points", p.stored_points);
  Text(out, "name", p.name);
  List(out, "build", p.build, 1, 10);
  List(out, "stardock", p.stardock, 1, 8);
  Field(out, "armies", p.armies);
  Field(out, "ground_batteries", p.ground_batteries);
  Field(out, "status", p.status);
  Field(out, "owner", p.owner);
  RawBytes(out, "reserved", p.reserved.data(), 2);
  Field(out, "scorch_earth", p.scorch_earth);
}

void Print(std::ostream& out, const FleetRecord& f) {
  Field(out, "fleet_id", f.fleet_id);
  Field(out, "owner", f.owner);
  Field(out, "next", f.next);
  Field(out, "self", f.self);
  Field(out, "prev", f.prev);
  Field(out, "max_speed", f.max_speed);
  Field(out, "speed", f.speed);
  Field(out, "x", f.x);
  Field(out, "y", f.y);
  Real(out, "frac_x", f.frac_x);
  Real(out, "frac_y", f.frac_y);
  Real(out, "z", f.z);
  Field(out, "mission", f.mission);
  Field(out, "target_x", f.target_x);
  Field(out, "target_y", f.target_y);
  Field(out, "target_z", f.target_z);
  Field(out, "target_id", f.target_id);
  Field(out, "roe", f.roe);
  Field(out, "battleships", f.battleships);
  Field(out, "cruisers", f.cruisers);
  Field(out, "destroyers", f.destroyers);
  Field(out, "empty_transports", f.empty_transports);
  Field(out, "loaded_transports", f.loaded_transports);
  Field(out, "etacs", f.etacs);
  Field(out, "scouts", f.scouts);
  // These two bytes are read by their offset in the raw record, 52 and 53, so this line depends on
  // the record layout and not on a named field.
  RawBytes(out, "reserved", f.raw.data() + 52, 2);
}

void Print(std::ostream& out, const StarbaseRecord& b) {
  Field(out, "escort_fleet_id", b.escort_fleet_id);
  Field(out, "base_id", b.base_id);
  Field(out, "owner", b.owner);
  Field(out, "next", b.next);
  Field(out, "self", b.self);
  Field(out, "prev", b.prev);
  Field(out, "x", b.x);
  Field(out, "y", b.y);
  Real(out, "frac_x", b.frac_x);
  Real(out, "frac_y", b.frac_y);
  Real(out, "z", b.z);
  Field(out, "in_transit", b.in_transit);
  Field(out, "target_x", b.target_x);
  Field(out, "target_y", b.target_y);
  Field(out, "assignment", b.assignment);
}

void Print(std::ostream& out, const IpbmRecord& m) {
  Field(out, "ipbm_id", m.ipbm_id);
  Field(out, "owner", m.owner);
  Field(out, "next", m.next);
  Field(out, "self", m.self);
  Field(out, "prev", m.prev);
  Field(out, "x", m.x);
  Field(out, "y", m.y);
  Real(out, "frac_x", m.frac_x);
  Real(out, "frac_y", m.frac_y);
  Real(out, "z", m.z);
  Field(out, "target_x", m.target_x);
  Field(out, "target_y", m.target_y);
  Field(out, "target_z", m.target_z);
}

void Print(std::ostream& out, const MessageRecord& m) {
  Text(out, "text", m.text);
  Field(out, "prev_link", m.prev_link);
  Field(out, "next_link", m.next_link);
  Field(out, "year", m.year);
  Field(out, "line_count", m.line_count);
  Field(out, "sender", m.sender);
}

void Print(std::ostream& out, const ReportRecord& r) {
  Field(out, "line_count", r.line_count);
  Text(out, "text", r.text);
  Field(out, "prev_link", r.prev_link);
  Field(out, "next_link", r.next_link);
  Field(out, "year", r.year);
}

void Print(std::ostream& out, const WorkRecord& w) { List(out, "seen_by", w.seen_by, 1, 25); }

// ---- chains ----

const char* ChainWord(DumpKind kind) {
  // The word is put after "last_" in the broken chain lines, so it has to match the empire's field
  // names: "base" gives last_base, not last_starbase. Reports take the default, and DumpFile asks
  // only for the five chained kinds.
  switch (kind) {
    case DumpKind::kFleets: return "fleet";
    case DumpKind::kStarbases: return "base";
    case DumpKind::kIpbms: return "ipbm";
    case DumpKind::kMessages: return "message";
    default: return "report";
  }
}

std::string Numbers(const std::vector<int>& records) {
  // Records 3 and 7 give "3 7". An empty chain gives "none", so that an empire without records
  // still has a readable line.
  std::string s;
  for (int k : records) s += (s.empty() ? "" : " ") + std::to_string(k);
  return s.empty() ? "none" : s;
}

// Why a strict check failed, told from the record it stopped at.
template <class Chain, class Records>
std::string StrictReason(Records& records, const EmpireRecord& empire, int empire_no, const ChainWalk& walk,
                         const char* word) {
  // Call this only after the strict check has failed, since the last return takes a wrong last_
  // field as the one cause left. The plain walk comes first: if that fails too, its status is the
  // reason, and the links need no closer look.
  ChainWalk plain = WalkUnitChain<Chain>(VectorStore(records), empire, empire_no);
  std::string at = " at record " + std::to_string(walk.bad_record);
  if (!plain.ok()) return std::string(ChainStatusText(plain.status)) + at;
  // Goes along the chain again with the number of the record before, which is 0 for the first. For
  // a chain 3 7 where record 7 has prev 0, the text is "record 7 has prev 0, expected 3". The
  // first mismatch ends the search.
  int prev = 0;
  for (int k : walk.records) {
    const auto& r = records[k - 1];
    if (r.self != k) return "record " + std::to_string(k) + " has self " + std::to_string(r.self);
    if (r.prev != prev)
      return "record " + std::to_string(k) + " has prev " + std::to_string(r.prev) + ", expected " +
             std::to_string(prev);
    prev = k;
  }
  // Every walked record agreed on self and prev, so what is left is the empire's own last_ field.
  // After the loop prev holds the final record walked, or 0 for an empty chain.
  EmpireRecord copy = empire;
  return std::string("last_") + word + " is " + std::to_string(Chain::Last(copy)) + " but the chain ends at " +
         std::to_string(prev);
}

// Checks one unit chain per empire and returns how many are broken. Each empire gets one line,
// either its record numbers or the reason for the break with the records walked so far.
template <class Chain>
int CheckUnitChains(std::vector<typename Chain::Record>& records, const std::vector<EmpireRecord>& empires,
                    const std::string& file, std::ostream& out, const char* word) {
  int broken = 0;
  // One slot more than there are records, because it is indexed by record number; slot 0 stays
  // unused and the search for loose records starts at 1.
  std::vector<bool> reached(records.size() + 1, false);
  VectorStore store(records);
  for (size_t i = 0; i < empires.size(); ++i) {
    int e = static_cast<int>(i + 1);
    ChainWalk walk = CheckUnitChainStrict<Chain>(store, empires[i], e);
    // Done for broken chains as well, so that the records reached before the break are not also
    // listed as loose. Those behind the break do appear there, unless another walk reaches them.
    for (int k : walk.records) reached[k] = true;
    if (walk.ok()) {
      out << "empire " << e << ": " << Numbers(walk.records) << "\n";
    } else {
      ++broken;
      out << "BROKEN CHAIN: " << file << " empire " << e << ": "
          << StrictReason<Chain>(records, empires[i], e, walk, word) << " (walked: " << Numbers(walk.records)
          << ")\n";
    }
  }
  std::vector<int> loose;
  for (size_t k = 1; k < reached.size(); ++k)
    if (!reached[k]) loose.push_back(static_cast<int>(k));
  // Loose records are only reported. They do not add to the count of broken chains and so do not
  // change the exit code.
  if (!loose.empty()) out << "in no chain (dropped at the next packing): " << Numbers(loose) << "\n";
  return broken;
}

// The counterpart for messages and reports. An item can hold several lines and is listed by its
// item.record alone. There is no list of loose records here.
template <class Chain>
int CheckTextChains(std::vector<typename Chain::Record>& records, const std::vector<EmpireRecord>& empires,
                    const std::string& file, std::ostream& out, const char* word) {
  int broken = 0;
  VectorStore store(records);
  for (size_t i = 0; i < empires.size(); ++i) {
    int e = static_cast<int>(i + 1);
    TextWalk walk = WalkTextChain<Chain>(store, empires[i]);
    std::vector<int> items;
    for (const TextItem& item : walk.items) items.push_back(item.record);
    EmpireRecord copy = empires[i];
    int last = static_cast<int>(Chain::Last(copy));
    // A walk can succeed and still not end where the empire says. The last_ field must equal the
    // record of the last item, or 0 when there are no items: items 2 and 5 with a last_ of 4 count
    // as broken.
    int end = items.empty() ? 0 : items.back();
    if (!walk.ok()) {
      ++broken;
      out << "BROKEN CHAIN: " << file << " empire " << e << ": " << ChainStatusText(walk.status) << " at record "
          << walk.bad_record << " (walked: " << Numbers(items) << ")\n";
    } else if (last != end) {
      ++broken;
      out << "BROKEN CHAIN: " << file << " empire " << e << ": last_" << word << " is " << last
          << " but the chain ends at " << end << "\n";
    } else {
      out << "empire " << e << ": " << Numbers(items) << "\n";
    }
  }
  return broken;
}

// The empire file that anchors the chains of `name`: same extension when
// present (Fleets.Sav -> Player.Sav), else player.dat.
std::string EmpireFileFor(GameDir& dir, std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    // The first_ and last_ fields that anchor a chain lie in the empire record, so a backup has to
    // be checked against the empires saved with it; the current player.dat may hold other record
    // numbers.
    std::string sibling = "player" + std::string(name.substr(dot));
    if (dir.Exists(sibling)) return dir.FindName(sibling);
  }
  return dir.FindName(kEmpireFile);
}

// Reads the whole file into records, which the caller can go on to use for the chain check, and
// prints it. When the read fails, one line with the reason is printed and the result is false.
template <class Record>
bool PrintRecords(GameDir& dir, const std::string& name, std::vector<Record>& records, std::ostream& out) {
  if (!RecordFile<Record>(dir, name).ReadAll(records)) {
    out << "=== " << name << ": cannot be read: " << dir.last_error() << " ===\n";
    return false;
  }
  int64_t size = dir.Size(name);
  out << "=== " << name << ": " << records.size() << " record" << (records.size() == 1 ? "" : "s") << " of "
      << Record::kSize << " bytes ===\n";
  for (size_t i = 0; i < records.size(); ++i) {
    out << "--- " << name << " record " << i + 1 << " ---\n";
    // Overload resolution picks the Print for the record type. The overloads are in an unnamed
    // namespace, which argument-dependent lookup does not search, so a Print for a new type must
    // be declared above this template.
    Print(out, records[i]);
  }
  // What is left after dividing the size by the record size: 130 bytes at 60 a record would leave
  // 10. The leftover is reported, but the file still counts as read.
  int64_t partial = size % static_cast<int64_t>(Record::kSize);
  if (partial != 0) out << "PARTIAL RECORD: " << partial << " bytes after the last whole record\n";
  return true;
}

template <class Record>
int DumpPlain(GameDir& dir, const std::string& name, std::ostream& out) {
  std::vector<Record> records;
  return PrintRecords(dir, name, records, out) ? 0 : -1;
}

// Prints the records first, so they are shown even when the chains cannot be checked. Without a
// readable empire file the result is 0, not -1: the file itself was printed.
template <class Chain, bool kText>
int DumpChained(GameDir& dir, const std::string& name, DumpKind kind, std::ostream& out) {
  std::vector<typename Chain::Record> records;
  if (!PrintRecords(dir, name, records, out)) return -1;
  std::string empire_file = EmpireFileFor(dir, name);
  std::vector<EmpireRecord> empires;
  if (empire_file.empty() ||
      !RecordFile<EmpireRecord>(dir, empire_file).ReadAll(empires)) {
    out << "(chains not checked: no empire file)\n";
    return 0;
  }
  out << "=== " << name << " chains of the empires in " << empire_file << " ===\n";
  // The branch not taken is never instantiated, so text chains need not fit the unit chain code,
  // which reads self and prev from each record.
  if constexpr (kText)
    return CheckTextChains<Chain>(records, empires, name, out, ChainWord(kind));
  else
    return CheckUnitChains<Chain>(records, empires, name, out, ChainWord(kind));
}

}  // namespace

// Tells the record type from the name alone, without opening anything and without regard to case
// or directory. Main.Tem is tested before the list of extensions, which does not have .tem. On
// false, kind is left unset and must not be used.
bool DumpKindFor(std::string_view file_name, DumpKind& kind) {
  std::string lower = LowerName(file_name);
  size_t slash = lower.rfind('/');
  if (slash != std::string::npos) lower = lower.substr(slash + 1);
  // The split is at the first dot: "Fleets.Sav" gives fleets and .sav, while "fleets.dat.sav"
  // gives the extension .dat.sav and is refused. A name without a dot has an empty extension and
  // is refused too.
  size_t dot = lower.find('.');
  std::string stem = lower.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : lower.substr(dot);
  struct Entry {
    const char* stem;
    DumpKind kind;
  };
  static const Entry kStems[] = {
      {"ascendra", DumpKind::kHeader}, {"setup", DumpKind::kSetup},       {"player", DumpKind::kEmpires},
      {"planets", DumpKind::kPlanets}, {"fleets", DumpKind::kFleets},     {"fleet", DumpKind::kFleets},
      {"bases", DumpKind::kStarbases}, {"base", DumpKind::kStarbases},    {"ipbm", DumpKind::kIpbms},
      {"messages", DumpKind::kMessages}, {"results", DumpKind::kReports},
  };
  if (stem == "main" && ext == ".tem") {
    kind = DumpKind::kWork;
    return true;
  }
  if (ext != ".dat" && ext != ".sav" && ext != ".new" && ext != ".tmp") return false;
  for (const Entry& e : kStems) {
    if (stem == e.stem) {
      kind = e.kind;
      return true;
    }
  }
  return false;
}

int DumpFile(GameDir& dir, std::string_view requested, std::ostream& out) {
  // A file named with its path is taken in its own directory.
  size_t slash = requested.rfind('/');
  // "saves/Fleets.Sav" opens the directory saves and asks for Fleets.Sav there, so the empire file
  // is looked for beside it as well. For "/fleets.dat" the part before the slash is empty, hence
  // the "/". The part after the last slash has none, so this recurses only once.
  if (slash != std::string_view::npos) {
    GameDir own(slash == 0 ? "/" : std::string(requested.substr(0, slash)));
    return DumpFile(own, requested.substr(slash + 1), out);
  }
  DumpKind kind;
  if (!DumpKindFor(requested, kind)) {
    out << "=== " << requested << ": not a game file vadump knows ===\n";
    return -1;
  }
  std::string name = dir.FindName(requested);
  if (name.empty()) {
    out << "=== " << requested << ": not found in " << dir.path() << " ===\n";
    return -1;
  }
  switch (kind) {
    case DumpKind::kHeader: return DumpPlain<GameHeader>(dir, name, out);
    case DumpKind::kSetup: return DumpPlain<SetupRecord>(dir, name, out);
    case DumpKind::kEmpires: return DumpPlain<EmpireRecord>(dir, name, out);
    case DumpKind::kPlanets: return DumpPlain<PlanetRecord>(dir, name, out);
    case DumpKind::kWork: return DumpPlain<WorkRecord>(dir, name, out);
    case DumpKind::kFleets: return DumpChained<FleetChain, false>(dir, name, kind, out);
    case DumpKind::kStarbases: return DumpChained<StarbaseChain, false>(dir, name, kind, out);
    case DumpKind::kIpbms: return DumpChained<IpbmChain, false>(dir, name, kind, out);
    case DumpKind::kMessages: return DumpChained<MessageChain, true>(dir, name, kind, out);
    case DumpKind::kReports: return DumpChained<ReportChain, true>(dir, name, kind, out);
  }
  return -1;
}

// Fills parsed from left to right and stops at the first help, version or unknown option, leaving
// later arguments unread. It returns false only for an unknown option, with the text in error.
bool ParseVadumpArgs(const std::vector<std::string>& args, VadumpArgs& parsed, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h" || a == "-?") {
      parsed.help = true;
      return true;
    }
    if (a == "--version") {
      parsed.version = true;
      return true;
    }
    if (!a.empty() && a[0] == '-') {
      error = "unknown option \"" + a + "\"";
      return false;
    }
    DumpKind kind;
    // Only the first argument can be the directory, and only when it does not name a game file:
    // "fleets.dat" is a file, "games/one" a directory. Later names are taken as files unchecked,
    // and DumpFile reports those it does not know.
    if (i == 0 && !DumpKindFor(a, kind))
      parsed.dir = a;
    else
      parsed.files.push_back(a);
  }
  return true;
}

// The file list repeats kDumpedFiles by hand, and codes 0 and 1 come from RunVadump, so a change
// to either has to be made here too.
std::string VadumpHelp() {
  return "vadump [DIR] [FILE...] - print game files as readable records\n"
         "\n"
         "DIR is the game directory (the current one when not given). Without FILE it\n"
         "prints every game file present: ascendra.dat, setup.dat, player.dat,\n"
         "planets.dat, fleets.dat, bases.dat, ipbm.dat, messages.dat, results.dat,\n"
         "Main.Tem. Backups and copies (Fleets.Sav, player.new, Fleet.Tmp ...) can be\n"
         "named too. After each fleet, starbase, IPBM, message and report file the\n"
         "chains of every empire are checked; a broken one is shown on a line starting\n"
         "\"BROKEN CHAIN:\".\n"
         "\n"
         "Exit code 0 when the chains are whole, 1 when a chain is broken or a game\n"
         "file is missing, 2 on bad arguments.\n";
}

int RunVadump(GameDir& dir, const std::vector<std::string>& files, std::ostream& out) {
  int broken = 0, printed = 0, unread = 0;
  if (files.empty()) {
    for (const char* name : kDumpedFiles) {
      // With no files named, an absent one is passed over in silence. Only when none of the ten is
      // there does the run end with 1, before the line with the total.
      if (!dir.Exists(name)) continue;
      int r = DumpFile(dir, name, out);
      if (r >= 0) broken += r;
      ++printed;
    }
    if (printed == 0) {
      out << "No game files in " << dir.path() << ".\n";
      return 1;
    }
  } else {
    for (const std::string& name : files) {
      int r = DumpFile(dir, name, out);
      // The -1 must stay out of the sum: two broken chains and one file not found have to give a
      // total of 2, not 1. The unread file is counted apart and still makes the exit code 1.
      if (r >= 0)
        broken += r;
      else
        ++unread;
    }
  }
  out << "Broken chains: " << broken << "\n";
  return broken > 0 || unread > 0 ? 1 : 0;
}

}  // namespace va
