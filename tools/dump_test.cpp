/*
 * Builds a small game directory in a temporary place, runs the dump over it and searches the
 * printed text for expected lines. SetUp writes the files and keeps the empire records in memory;
 * a test then damages links through EditFleet, or through empires_ followed by an explicit write,
 * and calls Dump or DumpFile. A change made only in empires_ stays invisible to the dump until it
 * reaches a file. The argument test at the end needs no directory.
 */
#include "tools/dump.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/game_header.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"

namespace va {
namespace {

// Two empires; empire 1 has fleets at records 1, 2, 3 and a message of two
// lines; empire 2 has fleet 4 and a report.
class DumpTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place and returns the same buffer, so the pattern
    // must be a writable array. root_ copies the text before the array goes out of scope.
    char pattern[] = "/tmp/va_dump_test_XXXXXX";
    root_ = mkdtemp(pattern);
    dir_ = std::make_unique<GameDir>(root_);
    GameHeader h;
    h.empire_count = 4;
    ASSERT_TRUE(RecordFile<GameHeader>(*dir_, kHeaderFile).ReplaceAll({h}));
    PlanetRecord p;
    p.x = 3;
    p.y = 4;
    p.potential = 100;
    p.production = 100.0;
    p.name = "Not Named Yet";
    ASSERT_TRUE(RecordFile<PlanetRecord>(*dir_, kPlanetFile).ReplaceAll({p}));

    empires_.resize(2);
    RecordFile<FleetRecord> fleets(*dir_, kFleetFile);
    // Appending in this order is what gives the fleets the record numbers the tests name. Owners
    // count from 1 and the vector from 0, so owner 2 links into empires_[1].
    for (int owner : {1, 1, 1, 2}) {
      FleetRecord f;
      f.owner = static_cast<uint8_t>(owner);
      f.fleet_id = 1;
      f.destroyers = 1;
      f.z = 1.0;
      ASSERT_NE(AppendUnit<FleetChain>(fleets, empires_[owner - 1], f), 0);
    }
    RecordFile<MessageRecord> messages(*dir_, kMessageFile);
    MessageRecord m;
    m.sender = 2;
    m.year = 3001;
    ASSERT_NE(AppendTextItem<MessageChain>(messages, empires_[0], {"Hello", "there"}, m), 0);
    RecordFile<ReportRecord> reports(*dir_, kReportFile);
    ReportRecord r;
    r.year = 3001;
    ASSERT_NE(AppendTextItem<ReportChain>(reports, empires_[1], {"From HQ:", "<end of transmission>"}, r), 0);
    // Must follow the appends: they set the first and last links in the records in memory, and
    // player.dat receives those links only here.
    SaveEmpires();
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void SaveEmpires() { ASSERT_TRUE(RecordFile<EmpireRecord>(*dir_, kEmpireFile).ReplaceAll(empires_)); }
  // Reads record k, counted from 1, and writes the whole record back, so fields the edit leaves
  // alone keep their values. A failed ASSERT_TRUE leaves only this helper; the calling test goes
  // on.
  void EditFleet(int k, const std::function<void(FleetRecord&)>& edit) {
    RecordFile<FleetRecord> fleets(*dir_, kFleetFile);
    FleetRecord f;
    ASSERT_TRUE(fleets.Read(k, f));
    edit(f);
    ASSERT_TRUE(fleets.Write(k, f));
  }
  std::string Dump(const std::vector<std::string>& files = {}) {
    std::ostringstream out;
    const int code = RunVadump(*dir_, files, out);
    // A broken chain is what a script checking the game must be told.
    EXPECT_EQ(code, out.str().find("Broken chains: 0\n") == std::string::npos ? 1 : 0) << out.str();
    return out.str();
  }

  std::string root_;
  std::unique_ptr<GameDir> dir_;
  // The copy in memory of player.dat: empire n is at index n - 1.
  std::vector<EmpireRecord> empires_;
};

TEST_F(DumpTest, PrintsEveryRecordUnderItsFieldNames) {
  std::string out = Dump();
  // The headings pin the record sizes, so a change to a file layout fails here. The two-line
  // message fills two records, yet its chain reads "empire 1: 1": a chain lists the first record
  // of a message, not its further lines.
  for (const char* expected :
       {"=== ascendra.dat: 1 record of 10 bytes ===", "empire_count: 4\n", "maintenance_days[1..7]: 0 0 0 0 0 0 0\n",
        "=== player.dat: 2 records of 110 bytes ===", "--- player.dat record 2 ---", "first_fleet: 4\n",
        "empire_name: \"In Civil Disorder\"\n", "player_name: \"                         \"\n",
        "=== planets.dat: 1 record of 97 bytes ===", "production: 100.0\n", "stored_points: 0.0\n",
        "name: \"Not Named Yet\"\n", "build[1..10]: 0 0 0 0 0 0 0 0 0 0\n",
        "=== fleets.dat: 4 records of 54 bytes ===", "--- fleets.dat record 3 ---", "z: 1.0\n", "frac_x: 0.5\n",
        "=== messages.dat: 2 records of 85 bytes ===", "text: \"there\"\n", "sender: 2\n",
        "=== results.dat: 2 records of 84 bytes ===", "text: \"<end of transmission>\"\n",
        "=== fleets.dat chains of the empires in player.dat ===\nempire 1: 1 2 3\nempire 2: 4\n",
        "=== messages.dat chains of the empires in player.dat ===\nempire 1: 1\nempire 2: none\n",
        "Broken chains: 0\n"})
    EXPECT_NE(out.find(expected), std::string::npos) << "missing: " << expected << "\n" << out;
  EXPECT_EQ(out.find("BROKEN CHAIN"), std::string::npos);
  EXPECT_EQ(out.find("setup.dat"), std::string::npos) << "absent files are skipped";
}

TEST_F(DumpTest, FlagsEachKindOfBrokenUnitChain) {
  struct Case {
    const char* name;
    // Takes the fixture by reference, so EditFleet, SaveEmpires and empires_ must stay public: a
    // derived test class may not reach protected members through a DumpTest&.
    std::function<void(DumpTest&)> damage;
    const char* reason;
  };
  // Each damage spoils one link of the chain 1 2 3 and expects one reason. Some leave a second
  // mismatch: with record 3 leading to 4, record 4 also has prev 0 instead of 3, but the foreign
  // owner is the reason expected. With record 3 leading back to 1, the circle is expected rather
  // than the prev of record 1.
  const Case cases[] = {
      {"next past the end", [](DumpTest& t) { t.EditFleet(2, [](FleetRecord& f) { f.next = 9; }); },
       "BROKEN CHAIN: fleets.dat empire 1: link past the end of the file or out of step at record 9 (walked: 1 2)"},
      {"self wrong", [](DumpTest& t) { t.EditFleet(2, [](FleetRecord& f) { f.self = 3; }); },
       "BROKEN CHAIN: fleets.dat empire 1: record 2 has self 3"},
      {"prev wrong", [](DumpTest& t) { t.EditFleet(3, [](FleetRecord& f) { f.prev = 1; }); },
       "BROKEN CHAIN: fleets.dat empire 1: record 3 has prev 1, expected 2"},
      {"last wrong",
       [](DumpTest& t) {
         // This link lives in the empire record, not in a fleet, so the change has to be saved
         // before the dump can see it.
         t.empires_[0].last_fleet = 2;
         t.SaveEmpires();
       },
       "BROKEN CHAIN: fleets.dat empire 1: last_fleet is 2 but the chain ends at 3"},
      {"wrong owner", [](DumpTest& t) { t.EditFleet(3, [](FleetRecord& f) { f.next = 4; }); },
       "BROKEN CHAIN: fleets.dat empire 1: record of another owner at record 4"},
      {"loop", [](DumpTest& t) { t.EditFleet(3, [](FleetRecord& f) { f.next = 1; }); },
       "BROKEN CHAIN: fleets.dat empire 1: chain runs in a circle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.damage(*this);
    std::string out = Dump({"fleets.dat"});
    EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    EXPECT_NE(out.find("empire 2: 4\n"), std::string::npos) << "the other empire's chain is still shown";
    // The damage must count as one broken chain, with the intact chain of empire 2 adding nothing.
    EXPECT_NE(out.find("Broken chains: 1\n"), std::string::npos) << out;
    TearDown();
  }
}

TEST_F(DumpTest, FlagsBrokenMessageAndReportChains) {
  // messages.dat has two records, so a first link of 7 points past its end before a single record
  // is walked.
  empires_[0].first_message = 7;
  // Record 2 exists but holds the second line of the report. The chain ends at the first line,
  // record 1, so a last link of 2 is wrong although it lies within the file.
  empires_[1].last_report = 2;
  SaveEmpires();
  // The capitals in the first name check that a file is found without regard to case; the result
  // is still printed as messages.dat. The count of 2 below is the sum over both files.
  std::string out = Dump({"MESSAGES.DAT", "results.dat"});
  EXPECT_NE(out.find("BROKEN CHAIN: messages.dat empire 1: link past the end"), std::string::npos) << out;
  EXPECT_NE(out.find("BROKEN CHAIN: results.dat empire 2: last_report is 2 but the chain ends at 1"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Broken chains: 2\n"), std::string::npos);
}

TEST_F(DumpTest, UnreachedRecordsAndPartialRecordsAreShown) {
  // Ending the chain at record 2 and moving last_fleet there too keeps it whole: 1 2. Record 3 is
  // then unreachable, which is reported but does not count as a broken chain.
  EditFleet(2, [](FleetRecord& f) { f.next = 0; });
  empires_[0].last_fleet = 2;
  SaveEmpires();
  // Five bytes are less than the 54 of a fleet record, so they can only be a partial record after
  // the fourth.
  dir_->Append(kFleetFile, std::vector<uint8_t>(5, 0));
  std::string out = Dump({"fleets.dat"});
  EXPECT_NE(out.find("in no chain (dropped at the next packing): 3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("PARTIAL RECORD: 5 bytes"), std::string::npos) << out;
  EXPECT_NE(out.find("Broken chains: 0\n"), std::string::npos);
}

TEST_F(DumpTest, BackupsAreCheckedAgainstTheBackupEmpireFile) {
  ASSERT_TRUE(dir_->Copy(kFleetFile, "Fleets.Sav"));  // created as fleets.sav
  empires_[0].first_fleet = 2;  // player.dat now disagrees, Player.Sav does not
  // The backup chain now starts at record 2, whose prev is 1 where a first record needs 0. The
  // player.dat on disk still starts at 1 and would show no break, so the expected line proves
  // which empire file was used.
  ASSERT_TRUE(RecordFile<EmpireRecord>(*dir_, "Player.Sav").ReplaceAll(empires_));
  empires_[0].first_fleet = 1;
  std::string out = Dump({"Fleets.Sav"});
  EXPECT_NE(out.find("=== fleets.sav chains of the empires in player.sav ==="), std::string::npos) << out;
  EXPECT_NE(out.find("BROKEN CHAIN: fleets.sav empire 1: record 2 has prev 1, expected 0"), std::string::npos)
      << out;
}

TEST_F(DumpTest, AFileNamedWithItsPathIsFoundThere) {
  // The directory given is the root, so the fleet file can be reached only through the path in its
  // name. The heading must still show the bare name in lower case.
  GameDir elsewhere("/");
  std::ostringstream out;
  EXPECT_EQ(DumpFile(elsewhere, dir_->path() + "/FLEETS.DAT", out), 0);
  EXPECT_NE(out.str().find("=== fleets.dat: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("chains of the empires in player.dat"), std::string::npos) << out.str();
}

TEST(DumpArgsTest, TheFirstArgumentIsTheDirectoryUnlessItNamesAGameFile) {
  struct Case {
    std::vector<std::string> args;
    std::string dir;
    std::vector<std::string> files;
  };
  // "game" is no known file name and so becomes the directory, while PLANETS.DAT in the same place
  // is taken as a file and leaves the directory at ".". Fleet.Tmp and player.new show that other
  // extensions count as game files too.
  const Case cases[] = {
      {{}, ".", {}},
      {{"/srv/game"}, "/srv/game", {}},
      {{"PLANETS.DAT"}, ".", {"PLANETS.DAT"}},
      {{"game", "fleets.dat", "Main.Tem"}, "game", {"fleets.dat", "Main.Tem"}},
      {{"Fleet.Tmp", "player.new"}, ".", {"Fleet.Tmp", "player.new"}},
  };
  for (const Case& c : cases) {
    VadumpArgs parsed;
    std::string error;
    ASSERT_TRUE(ParseVadumpArgs(c.args, parsed, error));
    EXPECT_EQ(parsed.dir, c.dir);
    EXPECT_EQ(parsed.files, c.files);
  }
  VadumpArgs parsed;
  std::string error;
  EXPECT_FALSE(ParseVadumpArgs({"--bogus"}, parsed, error));
}

}  // namespace
}  // namespace va
