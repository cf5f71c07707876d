// Shared pieces of the maintenance end-to-end tests: games made by vautil
// and altered through the record layouts, vamaint runs as the BBS event
// would make them, and a readable snapshot of a game that ignores record
// numbers and dead records.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/game_header.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "platform/game_dir.h"
#include "tests/support/run_program.h"

namespace va::maint_e2e {

using test::Program;
using test::Run;
using test::RunOptions;
using test::RunResult;
using test::TempDir;

// Makes small games on disk by running the real programs, edits their files through the record
// layouts, and turns a game directory into text that can be compared. A test usually creates a
// game, changes it with GameEditor, runs vamaint on the directory, then checks records directly or
// passes two Snapshot texts to SnapshotDifference. The directory is the only state these steps
// share. GameEditor reads and writes the files on each call, so a record fetched before a run must
// be fetched again after it.
inline constexpr const char* kRestoreNoticeStart =
    "To all players  -  File corruption of one or more primary data bases";

// Clock and seed are fixed so that two runs on copies of one game differ only through their files
// and arguments.
inline std::vector<std::pair<std::string, std::string>> MaintEnv() {
  return {{"VA_NOW", "2026-03-04T21:05"}, {"VA_SEED", "4242"}, {"VA_TOKEN_WAIT_MS", "0"}};
}

// Nothing is asserted here; the caller has to check exit_code before using the directory.
inline RunResult NewGame(const std::string& dir, const std::string& days = "1111111") {
  RunOptions o;
  o.cwd = dir;
  o.env = {{"VA_SEED", "20260304"}, {"VA_NOW", "2026-03-04T04:00"}};
  return Run(Program("vautil"), {"--new-game", "4", "--days", days}, o);
}

inline RunResult RunMaint(const std::string& dir, const std::vector<std::string>& args,
                          std::vector<std::pair<std::string, std::string>> extra_env = {}) {
  RunOptions o;
  o.cwd = dir;
  o.env = MaintEnv();
  // Added after the fixed variables; the crash tests pass VA_CRASH_AFTER_OPS this way.
  for (auto& kv : extra_env) o.env.push_back(kv);
  return Run(Program("vamaint"), args, o);
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A report's text without its first line (who it is from), as one string.
inline std::string ReportBody(const std::vector<std::string>& lines) {
  std::string text;
  // Lines are joined without a separator, so a phrase broken over two report lines can still be
  // found. A report of one line or none gives an empty string.
  for (size_t i = 1; i < lines.size(); ++i) text += lines[i];
  return text;
}

inline void CopyDir(const std::string& from, const std::string& to) {
  // The target directory must exist. Files of the same name are overwritten, others already there
  // stay, and subdirectories are not copied because the recursive option is absent.
  for (const auto& entry : std::filesystem::directory_iterator(from))
    std::filesystem::copy(entry.path(), to + "/" + entry.path().filename().string(),
                          std::filesystem::copy_options::overwrite_existing);
}

// The game as the door would change it between two maintenance runs.
struct GameEditor {
  explicit GameEditor(const std::string& path) : dir(path) {}
  GameDir dir;

  // Returns copies in file order, so empire e is at index e - 1; a change reaches the game only
  // through SetEmpire.
  std::vector<EmpireRecord> Empires() {
    std::vector<EmpireRecord> e;
    RecordFile<EmpireRecord>(dir, kEmpireFile).ReadAll(e);
    return e;
  }
  // A failed ASSERT leaves only this function; a caller that must stop as well needs
  // ASSERT_NO_FATAL_FAILURE around the call.
  void SetEmpire(int e, const EmpireRecord& r) { ASSERT_TRUE(RecordFile<EmpireRecord>(dir, kEmpireFile).Write(e, r)); }
  void MakePlayer(int e, const std::string& player, const std::string& name) {
    EmpireRecord r = Empires()[e - 1];
    r.ownership = kPlayer;
    r.player_name = player;
    // The stored name has a fixed width: "BOB" gets spaces up to kNameWidth, and a longer name is
    // cut.
    r.player_name.resize(EmpireRecord::kNameWidth, ' ');
    r.empire_name = name;
    SetEmpire(e, r);
  }
  int AddReport(int e, const std::vector<std::string>& lines, uint16_t year = 3000) {
    EmpireRecord r = Empires()[e - 1];
    RecordFile<ReportRecord> file(dir, kReportFile);
    ReportRecord common;
    common.year = year;
    int k = AppendTextItem<ReportChain>(file, r, lines, common);
    // The ends of the report chain are kept in the empire record, so it must be written back or
    // the new report could not be reached.
    SetEmpire(e, r);
    return k;
  }
  // k is the record number AddReport returned, or the empire's first_report.
  void DeleteReport(int e, int k) {
    EmpireRecord r = Empires()[e - 1];
    RecordFile<ReportRecord> file(dir, kReportFile);
    ASSERT_TRUE(DeleteTextItem<ReportChain>(file, r, k));
    SetEmpire(e, r);
  }
  int AddMessage(int to, int from, const std::vector<std::string>& lines) {
    EmpireRecord r = Empires()[to - 1];
    RecordFile<MessageRecord> file(dir, kMessageFile);
    MessageRecord common;
    common.year = 3000;
    // The message joins the recipient's chain only; the sender appears just as a number in the
    // records.
    common.sender = static_cast<uint8_t>(from);
    int k = AppendTextItem<MessageChain>(file, r, lines, common);
    SetEmpire(to, r);
    return k;
  }
  // Takes the empire's first fleet out of its chain (the record stays, dead).
  void DropFirstFleet(int e) {
    EmpireRecord r = Empires()[e - 1];
    RecordFile<FleetRecord> file(dir, kFleetFile);
    ASSERT_TRUE(UnlinkUnit<FleetChain>(file, r, r.first_fleet));
    SetEmpire(e, r);
  }
  // k is a record number in the fleet file, not a fleet_id. EXPECT is used because ASSERT cannot
  // be used in a function that returns a value.
  FleetRecord Fleet(int k) {
    FleetRecord f;
    EXPECT_TRUE(RecordFile<FleetRecord>(dir, kFleetFile).Read(k, f));
    return f;
  }
  void SetFleet(int k, const FleetRecord& f) { ASSERT_TRUE(RecordFile<FleetRecord>(dir, kFleetFile).Write(k, f)); }
  PlanetRecord Planet(int n) {
    PlanetRecord p;
    EXPECT_TRUE(RecordFile<PlanetRecord>(dir, kPlanetFile).Read(n, p));
    return p;
  }
  void SetPlanet(int n, const PlanetRecord& p) { ASSERT_TRUE(RecordFile<PlanetRecord>(dir, kPlanetFile).Write(n, p)); }
  uint16_t Year() {
    std::vector<uint8_t> bytes;
    dir.ReadAll(kHeaderFile, bytes);
    // A header file that is missing or too short gives year 0.
    return bytes.size() >= GameHeader::kSize ? GameHeader::Decode(bytes).year : 0;
  }
  void SetYear(uint16_t year) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dir.ReadAll(kHeaderFile, bytes));
    // The whole header is decoded and encoded again so that its other fields keep their values.
    GameHeader h = GameHeader::Decode(bytes);
    h.year = year;
    auto e = h.Encode();
    ASSERT_TRUE(dir.ReplaceAll(kHeaderFile, std::vector<uint8_t>(e.begin(), e.end())));
  }
  // Every item of the empire's report chain, as its lines.
  std::vector<std::vector<std::string>> Reports(int e) {
    std::vector<std::vector<std::string>> items;
    RecordFile<ReportRecord> file(dir, kReportFile);
    TextWalk walk = WalkTextChain<ReportChain>(file, Empires()[e - 1]);
    EXPECT_TRUE(walk.ok()) << "report chain of empire " << e;
    for (const TextItem& item : walk.items) items.push_back(ReadItemLines<ReportChain>(file, item.record, item.line_count));
    return items;
  }
};

template <class Record>
std::string Hex(const Record& r) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : r.Encode()) {
    // High half first: byte 0x2f becomes "2f".
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

template <class Chain>
void DumpUnits(std::ostringstream& out, GameDir& dir, const char* file, const EmpireRecord& e, int number) {
  RecordFile<typename Chain::Record> store(dir, file);
  ChainWalk walk = WalkUnitChain<Chain>(store, e, number);
  // The mark makes a damaged chain differ from a sound one even if the same units were reached.
  out << file << (walk.ok() ? "" : " BROKEN") << ":\n";
  for (int k : walk.records) {
    typename Chain::Record r;
    store.Read(k, r);
    // Packing may renumber records, so the links are cleared in this copy: the same fleet at
    // record 7 or record 3 gives the same text. Chain order still counts.
    r.self = r.prev = r.next = 0;
    out << "  " << Hex(r) << "\n";
  }
}

// Everything a player or the next run would see, without record numbers,
// dead records or the restore notice.
inline std::string Snapshot(const std::string& path) {
  GameDir dir(path);
  std::ostringstream out;
  std::vector<uint8_t> bytes;
  dir.ReadAll(kHeaderFile, bytes);
  if (bytes.size() >= GameHeader::kSize) out << "header " << Hex(GameHeader::Decode(bytes)) << "\n";
  std::vector<EmpireRecord> empires;
  RecordFile<EmpireRecord>(dir, kEmpireFile).ReadAll(empires);
  std::vector<PlanetRecord> planets;
  RecordFile<PlanetRecord>(dir, kPlanetFile).ReadAll(planets);
  for (const PlanetRecord& p : planets) out << "planet " << Hex(p) << "\n";
  for (int e = 1; e <= static_cast<int>(empires.size()); ++e) {
    EmpireRecord r = empires[e - 1];
    out << "empire " << e << "\n";
    DumpUnits<FleetChain>(out, dir, kFleetFile, r, e);
    DumpUnits<StarbaseChain>(out, dir, kStarbaseFile, r, e);
    DumpUnits<IpbmChain>(out, dir, kIpbmFile, r, e);
    RecordFile<ReportRecord> reports(dir, kReportFile);
    TextWalk rw = WalkTextChain<ReportChain>(reports, r);
    out << "reports" << (rw.ok() ? "" : " BROKEN") << ":\n";
    for (const TextItem& item : rw.items) {
      auto lines = ReadItemLines<ReportChain>(reports, item.record, item.line_count);
      ReportRecord first;
      reports.Read(item.record, first);
      if (lines.size() > 1 && lines[1].rfind(kRestoreNoticeStart, 0) == 0) continue;
      out << "  year " << first.year << "\n";
      for (const std::string& l : lines) out << "  | " << l << "\n";
    }
    RecordFile<MessageRecord> messages(dir, kMessageFile);
    TextWalk mw = WalkTextChain<MessageChain>(messages, r);
    out << "messages" << (mw.ok() ? "" : " BROKEN") << ":\n";
    for (const TextItem& item : mw.items) {
      MessageRecord first;
      messages.Read(item.record, first);
      // The cast prints the sender as a number; a uint8_t would be streamed as a character.
      out << "  year " << first.year << " from " << int(first.sender) << "\n";
      for (const std::string& l : ReadItemLines<MessageChain>(messages, item.record, item.line_count))
        out << "  | " << l << "\n";
    }
    // These are record numbers too, cleared only now because the walks above start from them.
    r.first_fleet = r.last_fleet = r.first_base = r.last_base = r.first_ipbm = r.last_ipbm = 0;
    r.first_report = r.last_report = r.first_message = r.last_message = 0;
    out << "record " << Hex(r) << "\n";
  }
  return out.str();
}

// "" when the two snapshots agree, else the first lines where they differ.
inline std::string SnapshotDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  int line = 1;
  while (true) {
    bool ga = static_cast<bool>(std::getline(sa, la));
    bool gb = static_cast<bool>(std::getline(sb, lb));
    // Both texts ended without a differing line, as when only the final newline differs.
    if (!ga && !gb) return "";
    if (!ga || !gb || la != lb) {
      std::string context;
      for (int i = 0; i < 3; ++i) {
        context += "\n  got:      " + (ga ? la : "(end)") + "\n  expected: " + (gb ? lb : "(end)");
        ga = ga && static_cast<bool>(std::getline(sa, la));
        gb = gb && static_cast<bool>(std::getline(sb, lb));
      }
      return "line " + std::to_string(line) + ":" + context;
    }
    ++line;
  }
}

// A game of four empires made by vautil, empires 1 and 2 taken by players.
inline void MakeTwoPlayerGame(const std::string& path) {
  RunResult r = NewGame(path);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  GameEditor g(path);
  g.MakePlayer(1, "ALICE", "Alician Reach");
  g.MakePlayer(2, "BOB", "Bobbian League");
}

// A game of four empires, two of them players with reports (one deleted)
// and messages, a rogue-free rest, and a dead fleet record.
inline void MakeAlteredGame(const std::string& path) {
  // Stops here if the game could not be made, since a fatal failure inside the helper ends only
  // the helper.
  ASSERT_NO_FATAL_FAILURE(MakeTwoPlayerGame(path));
  GameEditor g(path);
  g.AddReport(1, {"From your Fleet Command Center:", "First report.", "<end of transmission>"});
  int middle = g.AddReport(1, {"From your Fleet Command Center:", "Deleted report.", "<end of transmission>"});
  g.AddReport(2, {"From your Fleet Command Center:", "Bob's report.", "<end of transmission>"});
  g.AddReport(1, {"From your Fleet Command Center:", "Last report.", "<end of transmission>"});
  // Deleted after "Last report." was added, so the gap lies between two live reports. Bob's
  // report, added in between, also mixes two empires' records in the file.
  g.DeleteReport(1, middle);
  g.AddReport(3, {"A report to an empire in civil disorder."});
  g.AddMessage(2, 1, {"Hello Bob.", "Peace?"});
  g.AddMessage(1, 2, {"Never."});
  g.DropFirstFleet(2);
}

}  // namespace va::maint_e2e
