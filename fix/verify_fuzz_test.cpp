// Random and mutated game files through the whole utility: it must neither
// crash nor hang, and whatever it accepts must come out consistent, so that
// a second repair changes nothing.
#include <gtest/gtest.h>

#include <random>

#include "fix/fix_test_game.h"
#include "gamedb/repair.h"

namespace va {
namespace {

using fixtest::RunFixWith;
using fixtest::Snapshot;
using fixtest::TempDir;
using fixtest::WriteSmallGame;

// The names Mutate picks from, covering the nine data files that a repair replaces.
const char* kFiles[] = {kHeaderFile, kSetupFile,   kEmpireFile,  kPlanetFile, kFleetFile,
                        kStarbaseFile, kIpbmFile, kMessageFile, kReportFile};

// Spoils the game in one to four rounds. Every choice comes from gen, so a seed named in a failure
// message is enough to repeat the case. The same file may be hit more than once.
void Mutate(GameDir& dir, std::mt19937& gen) {
  int rounds = 1 + static_cast<int>(gen() % 4);
  for (int r = 0; r < rounds; ++r) {
    const char* name = kFiles[gen() % std::size(kFiles)];
    std::vector<uint8_t> bytes;
    dir.ReadAll(name, bytes);
    switch (gen() % 6) {
      // Shares its code with case 1, so changed bytes come up twice as often as the other kinds of
      // damage.
      case 0:  // a few bytes changed
      case 1:
        // The test for an empty file also prevents a remainder by zero in the index below.
        for (int i = 0, n = 1 + static_cast<int>(gen() % 12); i < n && !bytes.empty(); ++i)
          bytes[gen() % bytes.size()] = static_cast<uint8_t>(gen());
        break;
      case 2:  // cut short
        // The new length is at least one byte short of the old one, and it may fall in the middle
        // of a record.
        bytes.resize(bytes.empty() ? 0 : gen() % bytes.size());
        break;
      case 3:  // random bytes appended
        for (int i = 0, n = static_cast<int>(gen() % 300); i < n; ++i) bytes.push_back(static_cast<uint8_t>(gen()));
        break;
      case 4:  // wholly random
        bytes.resize(gen() % 700);
        for (auto& b : bytes) b = static_cast<uint8_t>(gen());
        break;
      case 5:  // gone
        dir.Remove(name);
        // Goes to the next round past the ReplaceAll below, which would create the file again.
        continue;
    }
    dir.ReplaceAll(name, bytes);
  }
}

// Checks the rules that a repaired game must keep, by walking the chains of every empire. A failed
// ASSERT leaves only this function, so the caller still goes on to its second repair.
void ExpectConsistent(GameDir& dir, int seed) {
  GameHeader h;
  ASSERT_TRUE(RecordFile<GameHeader>(dir, kHeaderFile).Read(1, h)) << seed;
  std::vector<EmpireRecord> empires;
  RecordFile<EmpireRecord>(dir, kEmpireFile).ReadAll(empires);
  ASSERT_EQ(static_cast<int>(empires.size()), h.empire_count) << seed;
  RecordFile<FleetRecord> fleets(dir, kFleetFile);
  RecordFile<StarbaseRecord> bases(dir, kStarbaseFile);
  int units = 0;
  for (int k = 1; k <= h.empire_count; ++k) {
    const EmpireRecord& e = empires[k - 1];
    auto fw = CheckUnitChainStrict<FleetChain>(fleets, e, k);
    auto bw = CheckUnitChainStrict<StarbaseChain>(bases, e, k);
    ASSERT_TRUE(fw.ok() && bw.ok()) << "seed " << seed << " empire " << k;
    units += static_cast<int>(fw.records.size() + bw.records.size());
    // The limit of 500 is for fleets and starbases together, not for each kind.
    EXPECT_LE(fw.records.size() + bw.records.size(), 500u);
    for (int r : fw.records) {
      FleetRecord f;
      fleets.Read(r, f);
      EXPECT_TRUE(FleetQualifies(f, h.empire_count, h.MapSize())) << seed;
      EXPECT_LE(f.speed, f.max_speed) << seed;
      EXPECT_LE(f.roe, 10) << seed;
    }
    EXPECT_EQ(e.first_message | e.last_message | e.first_report | e.last_report | e.first_ipbm, 0) << seed;
  }
  // The chains were walked strictly, so equal totals mean that each record in the two files
  // belongs to an empire's chain and none is left over.
  EXPECT_EQ(units, fleets.Count() + bases.Count()) << "unreachable records, seed " << seed;
  EXPECT_EQ(dir.Size(kIpbmFile) + dir.Size(kMessageFile) + dir.Size(kReportFile), 0) << seed;
}

// A mutated game may end in a repair or in a halt. After a halt the directory must be unchanged;
// after a repair it must be consistent, and a second repair must find nothing left to alter.
TEST(VerifyFuzzTest, MutatedGamesNeverCrashAndComeOutConsistent) {
  int repaired = 0;
  for (int seed = 1; seed <= 300; ++seed) {
    std::mt19937 gen(seed);
    TempDir tmp;
    GameDir dir(tmp.path());
    WriteSmallGame(dir);
    Mutate(dir, gen);
    auto before = Snapshot(dir);
    std::string out = RunFixWith(dir, "yy");
    // This line is printed only once the replacement is under way, so it tells a finished repair
    // from a halt.
    bool done = out.find("Replacing old files with regenerated files.") != std::string::npos;
    for (const std::string& name : dir.List()) EXPECT_FALSE(LowerName(name).ends_with(".new")) << seed << out;
    if (!done) {
      EXPECT_NE(out.find("VAFix halted."), std::string::npos) << seed << out;
      EXPECT_TRUE(Snapshot(dir) == before) << "a halted run changed the files, seed " << seed;
      continue;
    }
    ++repaired;
    ExpectConsistent(dir, seed);
    auto once = Snapshot(dir);
    RunFixWith(dir, "yy");
    EXPECT_TRUE(Snapshot(dir) == once) << "a second repair changed the game, seed " << seed;
  }
  EXPECT_GT(repaired, 50);  // the loop must reach the later steps, not only the halts
}

}  // namespace
}  // namespace va
