/*
 * Checks what a save leaves on disk when something else happened during the call: units appended
 * by other callers, mail filed, a maintenance run, a leftover token. The tests load through a
 * GameFixture, change f.game as the caller would and the disk as someone else would, then call
 * SaveGame and read the files back. A disk change meant as someone else's must come after
 * LoadFiles, or it would simply be loaded. The last test counts the file operations of a load and
 * a save.
 */
#include "door/game_save.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "door/game_test_fixture.h"
#include "door/new_records.h"
#include "gamedb/tokens.h"

namespace va {
namespace {

// The fleet of empire 2 is appended after the load, so the save does not know it. Writing records
// 1 and 2 in place leaves record 4 and the chain of empire 2 whole, and the count stays at 4.
TEST(GameSave, WritesOwnRecordsInPlaceAndKeepsWhatOthersAppended) {
  GameFixture f;
  f.LoadFiles();
  ASSERT_EQ(f.game.fleets.size(), 2u);
  f.game.fleets[1].mission = 1;
  f.game.fleets[1].target_x = 7;
  f.game.planet(2).build[1] = 5;
  f.game.player().tax_rate = 70;
  // Another node commissions a fleet for empire 2 during the call.
  int theirs = f.AppendFleetOnDisk(2, 2);
  ASSERT_EQ(theirs, 4);

  EXPECT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);

  EXPECT_EQ(f.ReadFleet(2).mission, 1);
  EXPECT_EQ(f.ReadFleet(2).target_x, 7);
  EXPECT_EQ(f.Fleets().Count(), 4);
  EXPECT_EQ(f.FleetIdsOf(2), (std::vector<int>{1, 2}));
  EXPECT_TRUE(f.FleetChainOf(2).ok());
  EXPECT_TRUE(f.FleetChainOf(1).ok());
  PlanetRecord p;
  f.Planets().Read(2, p);
  EXPECT_EQ(p.build[1], 5);
  EXPECT_EQ(f.ReadEmpire(1).tax_rate, 70);
  EXPECT_EQ(f.ReadEmpire(1).last_played_year, 3004);
  for (const char* tok : {kFleetsTok, kPlanetsTok, kBasesTok, kPlayerTok}) EXPECT_FALSE(f.call.dir.Exists(tok));
}

TEST(GameSave, CallerWithoutFleetsLeavesTheFleetFileAlone) {
  GameFixture f;
  f.LoadFiles();
  f.game.playerEmpire = 3;  // empire 3 has no fleets
  // GameChangedSinceLoad wants the stored empire to be kPlayer with the caller's name, so the disk
  // record is changed below as well; the names already agree because both come from the same file.
  f.game.empire(3).ownership = kPlayer;
  EmpireRecord e3 = f.ReadEmpire(3);
  e3.ownership = kPlayer;
  f.Empires().Write(3, e3);
  // The loaded fleets are empire 1's; left here they would be linked into the chain of empire 3.
  // With no slots WriteSlots returns before it opens the file.
  f.game.fleets.clear();
  int theirs = f.AppendFleetOnDisk(2, 2);
  std::string before = f.FileBytes(kFleetFile);

  EXPECT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  EXPECT_EQ(f.FileBytes(kFleetFile), before);
  EXPECT_EQ(f.ReadFleet(theirs).owner, 2);
}

TEST(GameSave, NewFleetsAfterExistingOnesLinkAtTheEndEvenWithOthersAppendingBetween) {
  GameFixture f;
  f.LoadFiles();
  FleetRecord tmpl = GameFixture::Fleet(1, 0);
  // CreateFleetRecord returns a slot index, and the record is on disk at once as a placeholder.
  // That is why the fleet appended next for empire 2 gets 5 and the second new one 6.
  int first_new = CreateFleetRecord(f.call.s, f.game, tmpl);
  ASSERT_GE(first_new, 0);
  int theirs = f.AppendFleetOnDisk(2, 2);  // record 5
  int second_new = CreateFleetRecord(f.call.s, f.game, tmpl);
  ASSERT_GE(second_new, 0);
  EXPECT_EQ(f.game.fleets[first_new].self, 4);
  EXPECT_EQ(f.game.fleets[second_new].self, 6);

  // Three records existed at load, so 6 and then 4 are written first, and 1 and 2 after them.
  // Record 2 gets its link to 4 only when 4 is already complete.
  EXPECT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  EXPECT_EQ(f.Fleets().Count(), 6);  // nothing appended twice
  EXPECT_EQ(f.FleetIdsOf(1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(f.FleetChainOf(1).records, (std::vector<int>{1, 2, 4, 6}));
  EXPECT_EQ(f.ReadFleet(2).next, 4);
  EXPECT_EQ(f.ReadEmpire(1).last_fleet, 6);
  EXPECT_EQ(f.FleetChainOf(2).records, (std::vector<int>{3, theirs}));
}

// The loaded empire record still has the old ends of these chains. WriteEmpire reads the stored
// record again and takes the four message and report fields from it; writing the loaded values
// would cut off what was just filed.
TEST(GameSave, KeepsMessagesAndReportsFiledDuringTheCall) {
  GameFixture f;
  f.LoadFiles();
  int msg = f.SendMessage(1, 2, {"Hello neighbour"});
  int rep = f.FileReport(1, {"From Vorathi Ascendra Maintenance Program:", "<end of transmission>"});

  EXPECT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  EmpireRecord e = f.ReadEmpire(1);
  EXPECT_EQ(e.first_message, msg);
  EXPECT_EQ(e.last_message, msg);
  EXPECT_EQ(e.first_report, rep);
}

// Each change that makes the loaded copy unsafe to write back.
struct ChangedGameCase {
  const char* name;
  void (*change)(GameFixture&);
  const char* logged;
};

const ChangedGameCase kChangedGames[] = {
    {"year", [](GameFixture& f) {
       GameHeader h;
       f.Header().Read(1, h);
       h.year = 3005;
       f.Header().Write(1, h);
     }, "the game year is now 3005, not 3004"},
    {"planets packed", [](GameFixture& f) {
       std::vector<PlanetRecord> all;
       f.Planets().ReadAll(all);
       // The records are the same as before; only the file is new. Comparing contents would miss
       // this, so the save compares the device and inode noted at load.
       f.Planets().ReplaceAll(all);
     }, "planets.dat was replaced"},
    {"fleets packed", [](GameFixture& f) {
       std::vector<FleetRecord> all;
       f.Fleets().ReadAll(all);
       f.Fleets().ReplaceAll(all);
     }, "fleets.dat was replaced"},
    {"empire given away", [](GameFixture& f) {
       EmpireRecord e = f.ReadEmpire(1);
       // Ownership stays kPlayer, so only the name comparison can catch this.
       e.player_name = PadRight("SOMEONE ELSE", 25);
       f.Empires().Write(1, e);
     }, "empire 1 no longer belongs to this caller"},
};

TEST(GameSave, WritesNothingWhenTheGameChangedUnderTheCall) {
  for (const ChangedGameCase& c : kChangedGames) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.LoadFiles();
    f.game.fleets[0].mission = 1;
    f.game.planet(2).build[2] = 9;
    f.game.player().tax_rate = 99;
    c.change(f);
    // Taken after the change, so a difference below can only come from the save itself.
    std::string fleets = f.FileBytes(kFleetFile), planets = f.FileBytes(kPlanetFile),
                empires = f.FileBytes(kEmpireFile);

    EXPECT_EQ(SaveGame(f.call.s, f.game), SaveResult::kGameChanged);
    EXPECT_EQ(f.FileBytes(kFleetFile), fleets);
    EXPECT_EQ(f.FileBytes(kPlanetFile), planets);
    EXPECT_EQ(f.FileBytes(kEmpireFile), empires);
    EXPECT_TRUE(Has(f.Log(), c.logged)) << f.Log();
    EXPECT_TRUE(Has(f.Sent(), "Your new orders of this call were NOT saved.")) << c.name;
    for (const char* tok : {kFleetsTok, kPlanetsTok, kBasesTok, kPlayerTok}) EXPECT_FALSE(f.call.dir.Exists(tok));
  }
}

// A token left behind: nothing written, the tokens taken before it given
// back. When the call has already ended (carrier loss) the waits still run.
TEST(GameSave, LeftoverTokenTimesOutWithNothingWritten) {
  for (bool closing : {false, true}) {
    // The tokens are taken as fleets, planets, bases, player. These three cover a failure with
    // none, two and three tokens already held, which must be given back.
    for (const char* leftover : {kFleetsTok, kBasesTok, kPlayerTok}) {
      SCOPED_TRACE(std::string(leftover) + (closing ? " closing" : ""));
      GameFixture f;
      f.LoadFiles();
      f.game.fleets[0].mission = 1;
      f.game.player().tax_rate = 99;
      uint8_t zero[1] = {0};
      ASSERT_EQ(f.call.dir.CreateExclusive(leftover, zero), GameDir::CreateResult::kCreated);
      std::string fleets = f.FileBytes(kFleetFile), empires = f.FileBytes(kEmpireFile);
      // Set only after the load, whose steps would all skip while it is set.
      f.call.s.call.doorClosing = closing;
      int sleeps = f.call.clock.sleep_calls();

      EXPECT_EQ(SaveGame(f.call.s, f.game), SaveResult::kNoTokens);
      // Ten sleeps are the wait for the one leftover token: those before it are had without
      // sleeping, and a call that is closing waits just as long.
      EXPECT_EQ(f.call.clock.sleep_calls() - sleeps, 10);
      EXPECT_EQ(f.FileBytes(kFleetFile), fleets);
      EXPECT_EQ(f.FileBytes(kEmpireFile), empires);
      if (!closing) {
        std::string sent = f.Sent();
        EXPECT_TRUE(Has(sent, "A timeout error has occured for deletion of token file \"" + std::string(leftover) +
                                  "\"."));
        EXPECT_TRUE(Has(sent, "Please tell your sysop to manually run maintenance with the /F switch."));
      }
      EXPECT_TRUE(Has(f.Log(), "Timeout error for deletion of token file \"" + std::string(leftover) + "\"."));
      EXPECT_TRUE(Has(f.Log(), "Syntax:    VAMaint /F (return)"));
      EXPECT_TRUE(f.call.s.call.tokensBlocked);
      for (const char* tok : {kFleetsTok, kPlanetsTok, kBasesTok, kPlayerTok})
        EXPECT_EQ(f.call.dir.Exists(tok), std::string(tok) == leftover) << tok;
    }
  }
}

}  // namespace
}  // namespace va

namespace va {
namespace {

// The file work of a load and a save through the game-directory seam: it
// grows with the files touched, not with the caller's fleets and bases.
TEST(GameLoadAndSave, FileOperationsDoNotGrowWithTheUnits) {
  struct Case {
    int units;  // extra fleets and starbases of empire 1
  };
  const Case cases[] = {{10}, {250}, {480}};
  uint64_t first_load = 0, first_save = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    GameFixture f;
    // Ids go on from the caller's 1 and 2, and records from 4 because empire 2 has record 3. With
    // 10 units the last fleet is record 13 with id 12.
    for (int i = 0; i < c.units; ++i) f.AppendFleetOnDisk(1, 3 + i);
    EmpireRecord e = f.ReadEmpire(1);
    std::vector<StarbaseRecord> bases;
    VectorStore<StarbaseRecord> store(bases);
    for (int i = 0; i < c.units; ++i) {
      StarbaseRecord b;
      b.owner = 1, b.base_id = static_cast<uint16_t>(i + 1), b.x = b.y = 2;
      AppendUnit<StarbaseChain>(store, e, b);
    }
    f.Bases().ReplaceAll(bases);
    f.Empires().Write(1, e);

    uint64_t before = f.call.dir.system_calls();
    f.LoadFiles();
    uint64_t load = f.call.dir.system_calls() - before;
    ASSERT_FALSE(f.call.s.call.doorClosing);
    ASSERT_EQ(f.game.fleets.size(), static_cast<size_t>(c.units + 2));
    ASSERT_EQ(f.game.bases.size(), static_cast<size_t>(c.units));
    EXPECT_EQ(f.game.fleets.back().self, c.units + 3);
    EXPECT_EQ(f.game.fleets.back().fleet_id, c.units + 2);

    for (FleetRecord& fleet : f.game.fleets) fleet.roe = 3;
    for (StarbaseRecord& base : f.game.bases) base.x = 9;
    // One fleet merged away during the call.
    f.game.removedFleets.push_back(f.game.fleets[1]);
    f.game.fleets.erase(f.game.fleets.begin() + 1);
    before = f.call.dir.system_calls();
    // With 10 units the fleets go out as record 1, then records 4 to 13 in one write, and at the
    // end record 2 as a dead fleet. Neighbouring records share a write, so 250 units need no more
    // writes.
    ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
    uint64_t save = f.call.dir.system_calls() - before;

    // What was saved is what the call held.
    ChainWalk chain = f.FleetChainOf(1);
    ASSERT_TRUE(chain.ok());
    ASSERT_EQ(chain.records.size(), static_cast<size_t>(c.units + 1));
    for (int k : chain.records) EXPECT_EQ(f.ReadFleet(k).roe, 3);
    EXPECT_EQ(f.ReadFleet(2).fleet_id, 0);
    auto base_store = f.Bases();
    ChainWalk base_chain = CheckUnitChainStrict<StarbaseChain>(base_store, f.ReadEmpire(1), 1);
    ASSERT_TRUE(base_chain.ok());
    EXPECT_EQ(base_chain.records.size(), static_cast<size_t>(c.units));
    StarbaseRecord last_base;
    ASSERT_TRUE(base_store.Read(c.units, last_base));
    EXPECT_EQ(last_base.x, 9);

    // A handful per file and token (six files each way), whatever the units.
    EXPECT_LT(load, 160u);
    EXPECT_LT(save, 160u);
    // The first row sets the measure; the others may exceed it by two operations at most, where
    // one write per unit would add hundreds.
    if (first_load == 0) {
      first_load = load, first_save = save;
    } else {
      EXPECT_LE(load, first_load + 2);
      EXPECT_LE(save, first_save + 2);
    }
    std::printf("units %d: load %llu, save %llu operations\n", c.units, static_cast<unsigned long long>(load),
                static_cast<unsigned long long>(save));
  }
}

}  // namespace
}  // namespace va
