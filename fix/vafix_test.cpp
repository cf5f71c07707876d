/*
 * Runs the whole repair on games in temporary directories and checks both the console lines and
 * the files left behind. A typical test writes a small game, damages it through the record types,
 * feeds scripted keys to the utility and reads the result back. Snapshots of the directory serve
 * where the game must stay untouched or must equal the outcome of another repair. The memory and
 * disk figures are given by hand where a test builds its own FixContext, so the machine it runs on
 * does not decide the result.
 */
#include "fix/vafix.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "fix/fix_test_game.h"
#include "gamedb/starbase_record.h"
#include "gamedb/text_records.h"
#include "gamedb/tokens.h"

namespace va {
namespace {

using fixtest::RunFixWith;
using fixtest::Snapshot;
using fixtest::TempDir;
using fixtest::WriteSmallGame;

// Matches whole lines only. The newline put in front lets the first line match too, while a last
// line without its newline does not count.
bool HasLine(const std::string& out, const std::string& line) {
  return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// Names are compared in lower case, so a work copy is found however its name is spelled on disk.
std::vector<std::string> WorkCopiesLeft(const GameDir& dir) {
  std::vector<std::string> left;
  for (const std::string& name : dir.List())
    if (LowerName(name).ends_with(".new")) left.push_back(name);
  return left;
}

// One run over several kinds of damage at once. Of the 15 fleets read, the duplicate and the two
// unfit ones go, which leaves the 12 that the cross-reference step counts.
TEST(VafixTest, RepairsADamagedGameWithItsLines) {
  TempDir tmp;
  GameDir dir(tmp.path());
  WriteSmallGame(dir);
  RecordFile<FleetRecord> fleets(dir, kFleetFile);
  RecordFile<EmpireRecord> empires(dir, kEmpireFile);
  FleetRecord f;
  fleets.Read(1, f);
  fleets.Append(f);  // a second fleet 1 of empire 1
  // A new fleet number keeps this record from being a duplicate of fleet 1, so only its ship count
  // can rule it out.
  f.fleet_id = 9, f.destroyers = 3001;
  fleets.Append(f);  // too many ships
  // The ship count is made good again, so that the position is the only fault of this third
  // record.
  f.destroyers = 1, f.x = 19;
  fleets.Append(f);  // off the map
  // A starbase of empire 2 escorted by its fleet 1 on a guard mission, and
  // a starbase whose escort is on another mission.
  RecordFile<StarbaseRecord> bases(dir, kStarbaseFile);
  StarbaseRecord b;
  b.owner = 2, b.base_id = 4, b.x = 8, b.y = 4, b.z = 1.0, b.target_x = 8, b.target_y = 4, b.assignment = 1;
  // Base 4 names fleet 1 as its escort, and that fleet is given a guard mission with target 4
  // below. Both sides agree, so the link must survive the repair.
  b.escort_fleet_id = 1;
  bases.Append(b);
  // Base 5 claims fleet 2, which has no guard mission for it, so the repair must clear this escort
  // to 0.
  b.base_id = 5, b.escort_fleet_id = 2;
  bases.Append(b);
  FleetRecord guard;
  fleets.Read(4, guard);  // empire 2's fleet 1
  ASSERT_EQ(guard.owner, 2);
  guard.mission = kMissionGuardStarbase, guard.target_id = 4;
  fleets.Write(4, guard);
  // Two zeroed records, so that the check for size 0 at the end proves the message file was really
  // emptied.
  dir.ReplaceAll(kMessageFile, std::vector<uint8_t>(MessageRecord::kSize * 2, 0));
  EmpireRecord e;
  empires.Read(3, e);
  // Links into the message, report and IPBM files, which the repair empties; left as they are,
  // they would point at records that no longer exist.
  e.first_message = e.last_message = 1, e.first_report = 2, e.first_ipbm = e.last_ipbm = 1;
  empires.Write(3, e);

  // The first y begins the restoration and the second makes the changes permanent.
  std::string out = RunFixWith(dir, "yy");
  for (const char* line : {
           "Vorathi Ascendra (TM) FIX Utility, Ver 1.0",
           "Begin restoration? Y/[N] Y",
           "STEP 1: Test for Conditions that would cause VAFIX to ABORT...",
           "      > Memory Test Passed (65536K for workspace).",
           "      > Disk Workspace Test passed (1024.00 MB).",
           "      > Required Game Files are present.",
           "STEP 2: Verifying Game Files and Copying them to Temporary Workfiles...",
           "      > Verifying Ascendra.dat --> Ascendra.new: ...Verified",
           "      > Verifying Setup.dat -----> Setup.new: ......Verified",
           "      > Verifying Planets.dat ---> Planets.new: . 20...Verified",
           "      > Verifying Fleets and Starbases:",
           "          > Read/Qualify Fleets:    15",
           "          > Read/Qualify Bases:      2",
           "          > Sort Fleet & Base IDs: ...Sorted.",
           "          > Checking for Duplicate Fleets/Bases: ...Done",
           "          > Check if any player's Fleets & Bases Exceed Maximum: ...Done",
           "      > Verifying Fleets.dat ----> Fleets.new: ..",
           "      > Verifying Bases.dat -----> Bases.new: ......Verified",
           "      > Verifying Player.dat ----> Player.new: .....Verified",
           "      > Creating Empty Messages.New",
           "      > Creating Empty Results.New",
           "      > Creating Empty IPBM.New",
           "STEP 3: Cross Reference Missions with Starbase & Fleet Attributes...",
           "      > Cross Reference Base Escorts:     2...Done",
           "      > Cross Reference Fleet Missions:    12...Done",
           "The current game of Vorathi Ascendra (TM) has been successfully restored.",
           "Make these changes permanent? [Y]/N Y",
           "Replacing old files with regenerated files.",
       })
    EXPECT_TRUE(HasLine(out, line)) << "missing: " << line << "\n" << out;
  EXPECT_EQ(out.find("halted"), std::string::npos) << out;
  EXPECT_TRUE(WorkCopiesLeft(dir).empty());

  ASSERT_EQ(fleets.Count(), 12);  // the duplicate kept once, the two bad ones gone
  for (int k = 1; k <= 4; ++k) {
    empires.Read(k, e);
    EXPECT_TRUE((CheckUnitChainStrict<FleetChain>(fleets, e, k).ok())) << k;
    EXPECT_TRUE((CheckUnitChainStrict<StarbaseChain>(bases, e, k).ok())) << k;
    // The OR of the six links is 0 only when each one of them is 0.
    EXPECT_EQ(e.first_message | e.last_message | e.first_report | e.last_report | e.first_ipbm | e.last_ipbm, 0);
    EXPECT_EQ(e.planet_count, 1);
    EXPECT_EQ(e.total_production, 80);
  }
  EXPECT_EQ(dir.Size(kMessageFile), 0);
  // The surviving fleet 1 of empire 1 is the later record (the duplicate).
  fleets.Read(1, f);
  EXPECT_EQ(f.owner, 1);
  EXPECT_EQ(f.fleet_id, 1);
  ASSERT_EQ(bases.Count(), 2);
  bases.Read(1, b);
  EXPECT_EQ(b.escort_fleet_id, 1);
  bases.Read(2, b);
  EXPECT_EQ(b.escort_fleet_id, 0);
  std::vector<uint8_t> header;
  dir.ReadAll(kHeaderFile, header);
  // Comparing with a vector of seven also fixes the length of the header: three bytes, then seven
  // that are each 1, ten in all.
  EXPECT_EQ(std::vector<uint8_t>(header.begin() + 3, header.end()), std::vector<uint8_t>(7, 1));
}

// The tally adds the productions with their fractions, and the cut to a whole number comes once,
// on the sum.
TEST(VafixTest, EmpireTotalIsTheWholePartOfTheSumAsMaintenanceKeepsIt) {
  TempDir tmp;
  GameDir dir(tmp.path());
  WriteSmallGame(dir);
  RecordFile<PlanetRecord> planets(dir, kPlanetFile);
  PlanetRecord p;
  planets.Read(5, p);
  p.owner = 4, p.production = 10.7;  // with planet 4's 80.5: 91.2 cut to 91, not 80 + 10
  planets.Write(5, p);
  RunFixWith(dir, "yy");
  EmpireRecord e;
  RecordFile<EmpireRecord>(dir, kEmpireFile).Read(4, e);
  // Planet 5 has changed hands in the file, so empire 4 must now be credited with it beside planet
  // 4.
  EXPECT_EQ(e.planet_count, 2);
  EXPECT_EQ(e.total_production, 91);
}

// One way for a run to end without a repair. The cases below fill the fields by position, so a new
// field must go at the end or every case has to be adjusted.
struct HaltCase {
  const char* name;
  std::function<void(GameDir&)> damage;
  std::string keys;
  // Both figures are in bytes; the defaults are 64 MB of memory and 1 GB of disk.
  uint64_t memory = 64ull << 20, disk = 1ull << 30;
  // Each entry must appear as a whole line of the output; their order is not checked.
  std::vector<std::string> lines;
  int code = 1;  // 0 when the sysop said no, 1 when the repair halted on a problem
};

// Covers refusals at each question as well as problems found in steps 1 and 2. In the memory case
// 100K is offered and 28K more is asked for, so the floor is 128K; in the disk case 1000K falls
// short of 1 MB, which is 1024K.
TEST(VafixTest, EveryHaltLeavesTheGameAsItWas) {
  std::vector<HaltCase> cases = {
      {"no", [](GameDir&) {}, "n", 64ull << 20, 1ull << 30, {"Begin restoration? Y/[N] N"}, 0},
      {"end of input", [](GameDir&) {}, "", 64ull << 20, 1ull << 30, {"Begin restoration? Y/[N] N"}, 0},
      {"other keys ignored", [](GameDir&) {}, "xq\x1b", 64ull << 20, 1ull << 30, {"Begin restoration? Y/[N] N"}, 0},
      {"final no",
       [](GameDir&) {},
       "yn",
       64ull << 20,
       1ull << 30,
       {"Make these changes permanent? [Y]/N N", "Erasing temporary work files...",
        "VAFix halted.  Game files were not recovered."},
       0},
      {"final esc", [](GameDir&) {}, "y\x1b", 64ull << 20, 1ull << 30, {"Make these changes permanent? [Y]/N N"}, 0},
      {"memory",
       [](GameDir&) {},
       "y",
       100 * 1024,
       1ull << 30,
       {"PROBLEM: Insufficient Memory Available to Fix Files.",
        "         Only 100K found available for Memory Workspace.",
        "         VAFIX needs an additional 28K of free memory.", "VAFix halted.  Game files were not recovered."}},
      {"disk",
       [](GameDir&) {},
       "y",
       64ull << 20,
       1000 * 1024,
       {"         Only 1000K found available", "         VAFIX needs at least 1MB of Disk WorkSpace to run."}},
      {"missing setup", [](GameDir& d) { d.Remove(kSetupFile); }, "y", 64ull << 20, 1ull << 30,
       {"VAFIX program aborted.... Missing File: Setup.dat"}},
      {"missing planets first", [](GameDir& d) {
         // Two files are missing, but the message must name Planets.dat, so the order in which the
         // files are looked for is part of what is tested.
         d.Remove(kSetupFile);
         d.Remove(kPlanetFile);
       }, "y",
       64ull << 20, 1ull << 30, {"VAFIX program aborted.... Missing File: Planets.dat"}},
      {"token refused",
       [](GameDir& d) {
         // Two token files are present. The first key begins the run and the n refuses to go on in
         // spite of them, which halts it in step 1.
         d.ReplaceAll("Main.Tok", {});
         d.ReplaceAll("fleets.tok", {});
       },
       "yn",
       64ull << 20,
       1ull << 30,
       {"         Repair the files anyway? Y/[N] N"}},
      {"wrong empire count",
       [](GameDir& d) {
         GameHeader h;
         // 9 is a count that a game may have, so the run gets past that check and halts because
         // Player.dat holds only 4 records.
         h.empire_count = 9;
         d.ReplaceAll(kHeaderFile, h.Encode());
       },
       "yy", 64ull << 20, 1ull << 30,
       {"PROBLEM: Ascendra.dat claims 9 empires but Player.dat holds 4 records."}},
      {"empty setup", [](GameDir& d) { d.ReplaceAll(kSetupFile, {}); }, "yy", 64ull << 20, 1ull << 30,
       {"PROBLEM: Setup.dat holds no setup record."}},
      {"planet off the map",
       [](GameDir& d) {
         RecordFile<PlanetRecord> planets(d, kPlanetFile);
         PlanetRecord p;
         planets.Read(7, p);
         // Map coordinates start at 1, so 0 is just outside. The message numbers planets from 1,
         // as the records are, and shows x as it stands in the file, here 3.
         p.y = 0;
         planets.Write(7, p);
       },
       "yy", 64ull << 20, 1ull << 30, {"PROBLEM: Planet 7 lies outside the map, at (3,0)."}},
  };
  for (const HaltCase& c : cases) {
    TempDir tmp;
    GameDir dir(tmp.path());
    WriteSmallGame(dir);
    dir.Remove(kIpbmFile);  // created empty by step 1, and taken away again on a halt
    c.damage(dir);
    // Taken after the damage, since a halted run must leave the game as it found it, faults
    // included.
    auto before = Snapshot(dir);
    std::ostringstream out;
    fixtest::ScriptKeys keys(c.keys);
    FixContext ctx{dir, out, keys};
    ctx.available_memory_bytes = c.memory;
    ctx.free_disk_bytes = c.disk;
    EXPECT_EQ(RunFix(ctx), c.code) << c.name;
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(out.str(), line)) << c.name << ": " << line << "\n" << out.str();
    // Compares the whole directory, so a leftover work copy or a newly created IPBM file fails the
    // case as surely as a changed data file.
    EXPECT_TRUE(Snapshot(dir) == before) << c.name << "\n" << out.str();
  }
}

// A repair killed after each step of putting its files in place: the next
// run finishes the replacement first, and the game is exactly what an
// uninterrupted repair makes of it, never a mix of old and new files.
TEST(VafixTest, KilledWhileReplacingTheNextRunFinishesTheSet) {
  // The same damage goes to the reference game and to each killed one; otherwise their repaired
  // files could not be compared.
  auto damage = [](GameDir& dir) {
    RecordFile<FleetRecord> fleets(dir, kFleetFile);
    FleetRecord f;
    fleets.Read(1, f);
    fleets.Append(f);  // a second fleet 1 of empire 1
    RecordFile<PlanetRecord> planets(dir, kPlanetFile);
    PlanetRecord p;
    planets.Read(2, p);
    // A production that no planet should have, so the planets are damaged as well as the fleets.
    p.production = -5;
    planets.Write(2, p);
  };
  TempDir ref_tmp;
  GameDir ref(ref_tmp.path());
  WriteSmallGame(ref);
  damage(ref);
  auto damaged = Snapshot(ref);
  RunFixWith(ref, "yy");
  auto repaired = Snapshot(ref);
  // If the repair changed nothing, the comparison with the repaired state below would prove
  // nothing.
  ASSERT_NE(repaired, damaged);

  // Must match the number of times the repair calls after_replace_step; with a larger number the
  // last child would end normally and the exit code check would fail.
  const int steps = 1 + 9;  // the marker, then each of the nine files
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("killed after step " + std::to_string(n));
    TempDir tmp;
    GameDir dir(tmp.path());
    WriteSmallGame(dir);
    damage(dir);
    // The repair runs in a child process, so that it can be ended abruptly while the parent goes
    // on to inspect the files it left.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::ostringstream out;
      fixtest::ScriptKeys keys("yy");
      FixContext ctx{dir, out, keys};
      ctx.available_memory_bytes = 64ull << 20;
      ctx.free_disk_bytes = 1ull << 30;
      int done = 0;
      ctx.after_replace_step = [&done, n] {
        // Exit code 9 tells the parent that the child stopped exactly at step n. For n = 3 that is
        // after the marker and two files, so seven files are still waiting as work copies.
        if (++done == n) _exit(9);  // no destructor, no flush: as a kill leaves it
      };
      RunFix(ctx);
      // Reached only when the repair made fewer than n steps. It also keeps the child from going
      // on into the parent's checks and the remaining tests.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the repair ended before step " << n;
    // Holds for n = 10 too, when all nine files are in place: the marker goes only after the last
    // file, so a kill at that point is still noticed by the next run.
    EXPECT_TRUE(dir.Exists(kRepairTok));

    std::string out = RunFixWith(dir, "n");  // finishes, then the sysop declines a new repair
    EXPECT_TRUE(HasLine(out, "Finishing the replacement from the regenerated files...")) << out;
    EXPECT_TRUE(HasLine(out, "The repaired game files are in place.")) << out;
    EXPECT_FALSE(dir.Exists(kRepairTok));
    EXPECT_TRUE(WorkCopiesLeft(dir).empty());
    // The only proof that old and new files were not mixed: the directory equals that of the
    // repair that was never interrupted.
    EXPECT_TRUE(Snapshot(dir) == repaired);
  }
  // A run with no marker says nothing of it.
  EXPECT_EQ(RunFixWith(ref, "n").find("Finishing the replacement"), std::string::npos);
}

// The directory is never created, and the problem must show the full path as it was given.
TEST(VafixTest, AMissingDirectoryIsNamed) {
  TempDir tmp;
  GameDir dir(tmp.path() + "/nowhere");
  std::string out = RunFixWith(dir, "yy");
  EXPECT_TRUE(HasLine(out, "PROBLEM: " + tmp.path() + "/nowhere is not a directory.")) << out;
  EXPECT_TRUE(HasLine(out, "VAFix halted.  Game files were not recovered.")) << out;
}

// Three questions are answered with y: begin, go on in spite of the token, and make the changes
// permanent. The token is written as Main.Tok but reported in lower case.
TEST(VafixTest, TokensAreNamedAndTheSysopMayGoOn) {
  TempDir tmp;
  GameDir dir(tmp.path());
  WriteSmallGame(dir);
  dir.ReplaceAll("Main.Tok", {});
  std::string out = RunFixWith(dir, "yyy");
  EXPECT_TRUE(HasLine(out, "PROBLEM: Token files found: main.tok")) << out;
  EXPECT_TRUE(HasLine(out, "Replacing old files with regenerated files.")) << out;
  EXPECT_TRUE(dir.Exists("Main.Tok"));  // left for its owner to release
}

// With nothing in the sort table both work copies must still be written, empty, or the final step
// would lack a replacement for these two files. The starbase file is removed beforehand, so its
// absence must not halt the run.
TEST(VafixTest, AGameWithoutUnitsGetsEmptyFleetAndBaseFiles) {
  TempDir tmp;
  GameDir dir(tmp.path());
  WriteSmallGame(dir);
  dir.Remove(kStarbaseFile);
  // Every fleet without ships: none qualifies.
  std::vector<FleetRecord> fleets;
  RecordFile<FleetRecord> file(dir, kFleetFile);
  file.ReadAll(fleets);
  // The test counts on the small game's fleets having no other ships than these two types, so that
  // zeroing them leaves every fleet empty.
  for (FleetRecord& f : fleets) f.destroyers = f.scouts = 0;
  file.ReplaceAll(fleets);
  std::string out = RunFixWith(dir, "yy");
  EXPECT_TRUE(HasLine(out, "Replacing old files with regenerated files.")) << out;
  EXPECT_EQ(dir.Size(kFleetFile), 0);
  EXPECT_EQ(dir.Size(kStarbaseFile), 0);
  EmpireRecord e;
  RecordFile<EmpireRecord>(dir, kEmpireFile).Read(2, e);
  // Without fleets the empire has no chain, so both ends must be 0.
  EXPECT_EQ(e.first_fleet | e.last_fleet, 0);
  EXPECT_TRUE(WorkCopiesLeft(dir).empty());
}

// The limit applies to the units that qualify, before duplicates are dropped. That is why 16001
// records halt the run although they describe only 2000 different fleets.
TEST(VafixTest, MoreQualifyingUnitsThanTheSortTableHoldsHalts) {
  TempDir tmp;
  GameDir dir(tmp.path());
  WriteSmallGame(dir);
  std::vector<FleetRecord> fleets(16001);
  for (size_t i = 0; i < fleets.size(); ++i) {
    FleetRecord& f = fleets[i];
    // The owner changes every 500 records and the fleet number runs from 1 to 500, so the pattern
    // repeats after 2000. Record 0, record 2000 and the last one, 16000, are all fleet 1 of empire
    // 1: 16000 / 500 = 32, and 32 % 4 = 0.
    f.owner = static_cast<uint8_t>(1 + i / 500 % 4), f.fleet_id = static_cast<uint16_t>(1 + i % 500);
    f.x = f.y = 4, f.destroyers = 1;
  }
  RecordFile<FleetRecord>(dir, kFleetFile).ReplaceAll(fleets);
  auto before = Snapshot(dir);
  std::string out = RunFixWith(dir, "yy");
  EXPECT_NE(out.find("PROBLEM: More than 16000 fleets and starbases qualify"), std::string::npos) << out;
  EXPECT_TRUE(HasLine(out, "VAFix halted.  Game files were not recovered.")) << out;
  EXPECT_TRUE(Snapshot(dir) == before);

  // 16000 fit: the duplicates are dropped and 4 x 500 fleets remain.
  fleets.pop_back();
  RecordFile<FleetRecord>(dir, kFleetFile).ReplaceAll(fleets);
  out = RunFixWith(dir, "yy");
  EXPECT_TRUE(HasLine(out, "Replacing old files with regenerated files.")) << out;
  // Eight copies of each fleet shrink to one, and 500 per empire is just within the limit, so
  // nothing more is cut.
  EXPECT_EQ(RecordFile<FleetRecord>(dir, kFleetFile).Count(), 2000);
}

// Both questions are answered, the last with n; only the text written on the way matters here.
TEST(VafixTest, RunningCountsAreRewrittenInPlaceOnATerminal) {
  TempDir tmp;
  GameDir dir(tmp.path());
  WriteSmallGame(dir);
  std::ostringstream out;
  fixtest::ScriptKeys keys("yn");
  FixContext ctx{dir, out, keys};
  ctx.terminal = true;
  // 1 MB is well above the 128K that step 1 asks for.
  ctx.available_memory_bytes = 1 << 20;
  ctx.free_disk_bytes = 1 << 30;
  RunFix(ctx);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // screen is cleared before anything else is written.
  EXPECT_EQ(out.str().rfind("\x1b[2J", 0), 0u);
  // The planet count is three wide: a blank-padded 1, three backspaces over it, then the 2 in the
  // same place.
  EXPECT_NE(out.str().find("Planets.new: .  1\b\b\b  2\b\b\b"), std::string::npos);
  // The final 20 is not printed a second time, since Finish adds nothing once a count is shown on
  // a terminal.
  EXPECT_NE(out.str().find("\b\b\b 20...Verified\n"), std::string::npos);
}

}  // namespace
}  // namespace va
