/*
 * Loads a small game from disk and checks what reaches memory and what is left behind: tokens, log
 * lines and text sent to the caller. Most tests build a GameFixture, change its files, call
 * LoadFiles and then look at f.game, so changes to disk must come before that call. The escort
 * test needs no files and fills a LoadedGame by hand. One test also saves, to show that the order
 * built at load is the order written back.
 */
#include "door/game_load.h"

#include <gtest/gtest.h>

#include "door/game_save.h"
#include "door/game_test_fixture.h"
#include "gamedb/missions.h"
#include "gamedb/tokens.h"

namespace va {
namespace {

// Links stay record numbers after the load, not positions in the vector: the appended fleet sits
// in slot 2 with self 4, and slot 1 points to it with next 4. Record 3 belongs to empire 2 and is
// not loaded.
TEST(GameLoad, ReadsTheGameAndTheCallersOwnChainsWithTheirRecordNumbers) {
  GameFixture f;
  f.AppendFleetOnDisk(1, 9);  // record 4
  f.LoadFiles();
  EXPECT_FALSE(f.call.s.call.doorClosing);
  EXPECT_EQ(f.game.header.year, 3004);
  EXPECT_EQ(f.game.loadedYear, 3004);
  EXPECT_EQ(f.game.empireCount(), 4);
  EXPECT_EQ(f.game.planetCount(), 20);
  ASSERT_EQ(f.game.fleets.size(), 3u);
  EXPECT_EQ(f.game.fleets[2].fleet_id, 9);
  EXPECT_EQ(f.game.fleets[2].self, 4);
  EXPECT_EQ(f.game.fleets[1].next, 4);
  EXPECT_TRUE(f.game.planetsFile.present);
  EXPECT_TRUE(f.game.fleetsFile.present);
  for (const char* tok : {kAscendraTok, kPlayerTok, kPlanetsTok, kFleetsTok}) EXPECT_FALSE(f.call.dir.Exists(tok));
}

TEST(GameLoad, FleetsAndStarbasesAreInNumberOrderWhateverTheChainOrder) {
  struct Case {
    std::vector<int> chain_ids;  // fleet_id of each record along the chain
    std::vector<int> loaded_ids;
    std::vector<int> loaded_records;
  };
  // In the second row records 1, 2 and 4 carry ids 7, 2 and 3. Sorted by id they load as 2, 3, 7,
  // which are records 2, 4 and 1.
  const Case cases[] = {
      {{1, 2, 9}, {1, 2, 9}, {1, 2, 4}},
      {{7, 2, 3}, {2, 3, 7}, {2, 4, 1}},
      {{9, 5, 1}, {1, 5, 9}, {4, 2, 1}},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.AppendFleetOnDisk(1, 0);  // record 4, the chain's third
    const int records[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
      FleetRecord r = f.ReadFleet(records[i]);
      r.fleet_id = static_cast<uint16_t>(c.chain_ids[i]);
      f.Fleets().Write(records[i], r);
    }
    // Starbases 3, 1 along their chain.
    EmpireRecord e = f.ReadEmpire(1);
    std::vector<StarbaseRecord> bases;
    VectorStore<StarbaseRecord> store(bases);
    // Base 3 becomes record 1 and base 1 record 2, so after sorting the first base has self 2 and
    // the saved chain runs 2, 1.
    for (int id : {3, 1}) {
      StarbaseRecord b;
      b.owner = 1, b.base_id = static_cast<uint16_t>(id), b.x = b.y = 2;
      AppendUnit<StarbaseChain>(store, e, b);
    }
    f.Bases().ReplaceAll(bases);
    // AppendUnit changed the base chain's ends only in e; without this write the load would find
    // no bases for empire 1.
    f.Empires().Write(1, e);

    f.LoadFiles();
    std::vector<int> ids, selves;
    for (const FleetRecord& r : f.game.fleets) ids.push_back(r.fleet_id), selves.push_back(r.self);
    EXPECT_EQ(ids, c.loaded_ids);
    EXPECT_EQ(selves, c.loaded_records);
    ASSERT_EQ(f.game.bases.size(), 2u);
    EXPECT_EQ(f.game.bases[0].base_id, 1);
    EXPECT_EQ(f.game.bases[0].self, 2);
    // The save writes the chains in that order.
    ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
    EXPECT_EQ(f.FleetIdsOf(1), c.loaded_ids);
    EXPECT_EQ(f.FleetChainOf(1).records, c.loaded_records);
    auto base_store = f.Bases();
    EXPECT_EQ(CheckUnitChainStrict<StarbaseChain>(base_store, f.ReadEmpire(1), 1).records,
              (std::vector<int>{2, 1}));
  }
}

TEST(GameLoad, NoUnitTokenIsTakenForACallerWithoutUnits) {
  GameFixture f;
  uint8_t zero[1] = {0};
  // Both tokens are already there, so a load that asked for either would have to wait and tell the
  // caller so.
  for (const char* tok : {kBasesTok, kDoorIpbmTok}) f.call.dir.CreateExclusive(tok, zero);
  f.LoadFiles();  // empire 1 has no bases and no IPBMs
  EXPECT_FALSE(Has(f.Sent(), "Another player is accessing the database."));
  EXPECT_FALSE(f.call.s.call.doorClosing);
}

// A bad link costs the caller the rest of the chain, not the call: the load keeps the fleets it
// reached, ends the chain at the last of them and logs the record where it stopped.
TEST(GameLoad, BrokenChainLoadsAsFarAsItGoes) {
  GameFixture f;
  FleetRecord second = f.ReadFleet(2);
  second.next = 77;  // past the end of the file
  f.Fleets().Write(2, second);
  f.LoadFiles();
  EXPECT_FALSE(f.call.s.call.doorClosing);
  ASSERT_EQ(f.game.fleets.size(), 2u);
  EXPECT_EQ(f.game.fleets[1].next, 0);
  EXPECT_EQ(f.game.player().last_fleet, 2);
  EXPECT_TRUE(Has(f.Log(), "Fleet chain of empire 1 stops at record 77")) << f.Log();
}

struct MissingFileCase {
  const char* file;
  const char* shown;
  const char* logged;
};

TEST(GameLoad, UnreadableFilesCloseTheDoorWithTheirOwnLines) {
  const MissingFileCase cases[] = {
      {kHeaderFile, "Unable to open file \"Ascendra.Dat\".   Please notify your sysop!",
       "Unable to open file \"ascendra.dat\""},
      {kEmpireFile, "Unable to open file \"Players.Dat\".   Please notify your sysop!",
       "Unable to open file \"players.dat\""},
      {kPlanetFile, "Unable to open file \"Planets.Dat\".   Please notify your sysop!",
       "Unable to open file \"planets.dat\""},
      {kFleetFile, "Unable to open file \"Fleets.Dat\".   Please notify your sysop!",
       "Unable to open file \"fleets.dat\""},
  };
  for (const MissingFileCase& c : cases) {
    SCOPED_TRACE(c.file);
    GameFixture f;
    f.call.dir.Remove(c.file);
    f.LoadFiles();
    EXPECT_TRUE(f.call.s.call.doorClosing);
    std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, c.shown)) << sent;
    EXPECT_TRUE(Has(sent, "Aborting..."));
    EXPECT_TRUE(Has(f.Log(), c.logged));
    // A failed step must release its token too, or the next caller would wait for a file nobody is
    // reading.
    for (const char* tok : {kAscendraTok, kPlayerTok, kPlanetsTok, kFleetsTok}) EXPECT_FALSE(f.call.dir.Exists(tok));
  }
}

TEST(GameLoad, PreparedGameHasCurrentPlanetAndOnlyEscortsThatStillGuard) {
  LoadedGame game;
  game.empires.resize(4);
  game.planets.resize(20);
  game.playerEmpire = 3;
  game.player().planet_count = 2;
  game.planet(9).owner = 3;
  game.planet(14).owner = 3;
  FleetRecord guard;
  guard.fleet_id = 5;
  guard.mission = kMissionGuardStarbase;
  guard.target_id = 1;
  guard.x = guard.y = 4;
  // Depths need not be equal: a base at 1.0 keeps this escort, one at 0.2 loses it.
  guard.z = 0.8;
  game.fleets.push_back(guard);
  struct {
    const char* name;
    uint16_t escort;
    uint16_t base_id;
    uint8_t x;
    double z;
    bool kept;
  } cases[] = {
      {"guarding", 5, 1, 4, 1.0, true},       {"other base", 5, 2, 4, 1.0, false},
      {"other sector", 5, 1, 5, 1.0, false},  {"other depth", 5, 1, 4, 0.2, false},
      {"no such fleet", 6, 1, 4, 1.0, false},
  };
  for (const auto& c : cases) {
    StarbaseRecord base;
    base.escort_fleet_id = c.escort;
    base.base_id = c.base_id;
    base.x = c.x;
    base.y = 4;
    base.z = c.z;
    // The bases go into one game in row order; the check below relies on index i still meaning row
    // i after escorts are dropped.
    game.bases.push_back(base);
  }
  PrepareLoadedGame(game);
  EXPECT_EQ(game.currentPlanet, 9);
  for (size_t i = 0; i < game.bases.size(); ++i)
    EXPECT_EQ(game.bases[i].escort_fleet_id != 0, cases[i].kept) << cases[i].name;

  // Planets 9 and 14 still name empire 3 as owner; the count of 0 alone makes the answer 0.
  game.player().planet_count = 0;
  EXPECT_EQ(FirstOwnPlanet(game), 0);
}

}  // namespace
}  // namespace va
