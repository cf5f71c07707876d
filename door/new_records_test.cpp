/*
 * Checks that creating and removing units keeps the loaded list, the chains and the files in step,
 * and that refusals write nothing. The cases load the fixture's files, change the game in memory
 * and, where they save, compare the disk with what SaveGame should have made of it. The expected
 * numbers rest on the fixture: empire 1 starts with fleets 1 and 2, and the fleet file holds three
 * records.
 */
#include "door/new_records.h"

#include <gtest/gtest.h>

#include "door/game_save.h"
#include "door/game_test_fixture.h"
#include "gamedb/missions.h"

namespace va {
namespace {

TEST(NewRecords, NewFleetTakesTheLowestFreeNumberAndTheListStaysSorted) {
  GameFixture f;
  f.AppendFleetOnDisk(1, 4);  // empire 1: fleets 1, 2, 4 at records 1, 2, 4
  f.LoadFiles();
  ASSERT_EQ(f.game.fleets.size(), 3u);
  FleetRecord tmpl = GameFixture::Fleet(1, 0);
  // Mission and speed are nonzero so that the zeros checked below prove they were reset.
  tmpl.mission = 3;
  tmpl.speed = 4;
  tmpl.etacs = 1;

  int index = CreateFleetRecord(f.call.s, f.game, tmpl);
  // Number 3 fills the gap between 2 and 4, so the new fleet sorts to index 2, ahead of fleet 4.
  ASSERT_EQ(index, 2);
  const FleetRecord& made = f.game.fleets[index];
  EXPECT_EQ(made.fleet_id, 3);
  EXPECT_EQ(made.mission, 0);
  EXPECT_EQ(made.speed, 0);
  EXPECT_EQ(made.max_speed, 3);
  // The slots keep their record numbers; the contents moved.
  std::vector<int> ids, selves;
  for (const FleetRecord& r : f.game.fleets) ids.push_back(r.fleet_id), selves.push_back(r.self);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
  // Record 5 was the one appended, but after sorting it belongs to fleet 4, while fleet 3 has the
  // older record 4.
  EXPECT_EQ(selves, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(f.game.player().last_fleet, 5);
  // Its record number is taken at once by a placeholder that no reader can
  // take for a fleet; the save fills it in and links it.
  EXPECT_EQ(f.Fleets().Count(), 5);
  const FleetRecord placeholder = f.ReadFleet(5);
  EXPECT_EQ(placeholder.fleet_id, 0);
  EXPECT_EQ(placeholder.owner, 0);
  EXPECT_EQ(placeholder.TotalShips(), 0);
  EXPECT_EQ(placeholder.self, 5);
  // The chain on disk still runs through the old records, because linking waits for the save.
  EXPECT_EQ(f.FleetIdsOf(1), (std::vector<int>{1, 2, 4}));

  ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  EXPECT_EQ(f.FleetIdsOf(1), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(f.Fleets().Count(), 5);
  EXPECT_EQ(f.ReadFleet(4).fleet_id, 3);
  EXPECT_EQ(f.ReadFleet(4).etacs, 1);
  EXPECT_EQ(f.ReadFleet(5).fleet_id, 4);
  EXPECT_TRUE(f.FleetChainOf(1).ok());
}

// With no base file and no base chain in use, creation may start the file. The second base shows
// that the identity taken after the first write is accepted.
TEST(NewRecords, StarbaseStartsTheBaseFileAndChain) {
  GameFixture f;
  f.call.dir.Remove(kStarbaseFile);
  f.LoadFiles();
  StarbaseRecord tmpl;
  tmpl.escort_fleet_id = 7;
  tmpl.x = tmpl.y = 2;
  tmpl.assignment = 1;
  EXPECT_EQ(CreateStarbaseRecord(f.call.s, f.game, tmpl), 1);
  EXPECT_EQ(CreateStarbaseRecord(f.call.s, f.game, tmpl), 2);
  ASSERT_EQ(f.game.bases.size(), 2u);
  EXPECT_EQ(f.game.bases[0].escort_fleet_id, 0);
  EXPECT_EQ(f.game.player().first_base, 1);
  EXPECT_EQ(f.game.player().last_base, 2);
  ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  auto store = f.Bases();
  ChainWalk walk = CheckUnitChainStrict<StarbaseChain>(store, f.ReadEmpire(1), 1);
  EXPECT_TRUE(walk.ok());
  EXPECT_EQ(walk.records, (std::vector<int>{1, 2}));
  // A token left in place would block later work on the base file.
  EXPECT_FALSE(f.call.dir.Exists(kBasesTok));
}

TEST(NewRecords, RefusesWhenTheFileWentMissingOrWasReplaced) {
  {
    GameFixture f;
    f.LoadFiles();
    f.call.dir.Remove(kFleetFile);
    EXPECT_EQ(CreateFleetRecord(f.call.s, f.game, GameFixture::Fleet(1, 0)), -1);
    EXPECT_TRUE(Has(f.Sent(), "Unable to open file \"fleets.dat\".   Please notify your sysop!"));
    EXPECT_TRUE(Has(f.Log(), "Unable to open file \"fleets.dat\""));
    EXPECT_TRUE(f.call.s.call.doorClosing);
    EXPECT_FALSE(f.call.dir.Exists(kFleetFile));
  }
  {
    GameFixture f;
    f.LoadFiles();
    std::vector<FleetRecord> all;
    f.Fleets().ReadAll(all);
    // The contents stay the same, so it is the file's identity that gives the replacement away,
    // not a different count.
    f.Fleets().ReplaceAll(all);  // packed by maintenance meanwhile
    EXPECT_EQ(CreateFleetRecord(f.call.s, f.game, GameFixture::Fleet(1, 0)), -1);
    EXPECT_EQ(f.Fleets().Count(), 3);
    EXPECT_EQ(f.game.fleets.size(), 2u);
    EXPECT_TRUE(f.call.s.call.doorClosing);
  }
}

TEST(NewRecords, NothingBeyondFiveHundredUnits) {
  GameFixture f;
  f.LoadFiles();
  StarbaseRecord base;
  // 498 bases and the two loaded fleets make 500 units. The door stays open here, unlike after a
  // file failure.
  f.game.bases.assign(498, base);
  EXPECT_EQ(CreateStarbaseRecord(f.call.s, f.game, base), 0);
  EXPECT_EQ(f.Bases().Count(), 0);
  EXPECT_FALSE(f.call.s.call.doorClosing);
}

TEST(NewRecords, TokenLeftBehindWritesNothing) {
  GameFixture f;
  f.LoadFiles();
  uint8_t zero[1] = {0};
  // Plays another holder of the token: TokenGuard cannot get it, so creation stops before it looks
  // at the fleet file.
  f.call.dir.CreateExclusive(kFleetsTok, zero);
  EXPECT_EQ(CreateFleetRecord(f.call.s, f.game, GameFixture::Fleet(1, 0)), -1);
  EXPECT_EQ(f.Fleets().Count(), 3);
  EXPECT_EQ(f.game.fleets.size(), 2u);
  EXPECT_TRUE(f.call.s.call.tokensBlocked);
}

TEST(NewRecords, RemovedFleetIsWrittenBackDead) {
  GameFixture f;
  f.AppendFleetOnDisk(1, 4);  // empire 1: fleets 1, 2, 4 at records 1, 2, 4
  StarbaseRecord base;
  base.owner = 1, base.base_id = 3, base.x = base.y = 2, base.z = 1.0, base.escort_fleet_id = 2;
  f.LoadFiles();
  f.game.bases = {base};
  FleetRecord& guard = f.game.fleets[1];
  guard.mission = kMissionGuardStarbase, guard.target_id = 3;
  FleetRecord& joiner = f.game.fleets[2];
  // Speed, destination and a depth of 0.2 differ from the resting values, so the checks below can
  // see each one being reset; the depth rounds to 0.
  joiner.mission = kMissionJoin, joiner.target_id = 2, joiner.speed = 3, joiner.target_x = 9, joiner.z = 0.2;

  RemoveLoadedFleet(f.call.s, 1);
  ASSERT_EQ(f.game.fleets.size(), 2u);
  EXPECT_EQ(f.game.fleets[1].fleet_id, 4);
  EXPECT_EQ(f.game.fleets[1].mission, kMissionNone);  // its host is gone
  EXPECT_EQ(f.game.fleets[1].speed, 0);
  EXPECT_EQ(f.game.fleets[1].target_x, f.game.fleets[1].x);
  EXPECT_EQ(f.game.fleets[1].target_z, 0);
  EXPECT_EQ(f.game.bases[0].escort_fleet_id, 0);
  // The link is a record number, not a fleet number; fleet 4 happens to sit at record 4.
  EXPECT_EQ(f.game.fleets[0].next, 4);
  EXPECT_EQ(f.game.player().last_fleet, 4);
  // Nothing reaches the disk before the save.
  EXPECT_EQ(f.ReadFleet(2).fleet_id, 2);
  f.game.bases.clear();  // the base above was never on disk

  ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  EXPECT_EQ(f.FleetIdsOf(1), (std::vector<int>{1, 4}));
  const FleetRecord dead = f.ReadFleet(2);
  EXPECT_EQ(dead.fleet_id, 0);
  EXPECT_EQ(dead.TotalShips(), 0);
  EXPECT_EQ(dead.next, 0);
  EXPECT_EQ(dead.prev, 0);
  // The dead record leaves the chain but keeps its place, so the records behind it keep their
  // numbers.
  EXPECT_EQ(dead.self, 2);
  EXPECT_TRUE(f.game.removedFleets.empty());
}

// The new fleet takes record 4 and is removed before its first save. The record stays in the file
// without number or ships, and the chain is fleets 1 and 2 as before.
TEST(NewRecords, FleetCreatedAndRemovedInOneCallLeavesADeadRecord) {
  GameFixture f;
  f.LoadFiles();
  FleetRecord tmpl = GameFixture::Fleet(1, 0);
  const int index = CreateFleetRecord(f.call.s, tmpl);
  ASSERT_EQ(index, 2);
  EXPECT_EQ(f.game.fleets[index].self, 4);
  RemoveLoadedFleet(f.call.s, index);
  ASSERT_EQ(SaveGame(f.call.s, f.game), SaveResult::kSaved);
  EXPECT_EQ(f.FleetIdsOf(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(f.ReadFleet(4).fleet_id, 0);
  EXPECT_EQ(f.ReadFleet(4).TotalShips(), 0);
}

}  // namespace
}  // namespace va
