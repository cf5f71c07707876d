/*
 * Tests the linked lists that run through record stores: each empire's unit chain, kept here in a
 * vector, and chains of multi-line text items in a real file. The EmpireRecord holds both ends of
 * a chain as 1-based record numbers, 0 meaning none. One test builds and dismantles a chain under
 * the strict check, one plants bad links by hand, and one takes text items through append, walk,
 * read and delete.
 */
#include "gamedb/chains.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gamedb/record_file.h"

namespace va {
namespace {

FleetRecord Fleet(int id, int owner) {
  FleetRecord f;
  f.fleet_id = static_cast<uint16_t>(id);
  f.owner = static_cast<uint8_t>(owner);
  f.destroyers = 1;
  return f;
}

TEST(UnitChainTest, AppendWalkAndUnlinkKeepTheChainConsistent) {
  std::vector<FleetRecord> fleets;
  VectorStore<FleetRecord> store(fleets);
  EmpireRecord a, b;
  for (int i = 1; i <= 3; ++i) ASSERT_NE(AppendUnit<FleetChain>(store, a, Fleet(i, 1)), 0);
  // Putting b's fleet in record 4 makes a's chain jump from 3 to 5, so the walk has to follow
  // links rather than neighbouring records.
  ASSERT_EQ(AppendUnit<FleetChain>(store, b, Fleet(1, 2)), 4);
  ASSERT_NE(AppendUnit<FleetChain>(store, a, Fleet(4, 1)), 0);

  EXPECT_EQ(WalkUnitChain<FleetChain>(store, a, 1).records, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_TRUE(CheckUnitChainStrict<FleetChain>(store, a, 1).ok());
  EXPECT_TRUE(CheckUnitChainStrict<FleetChain>(store, b, 2).ok());

  // The removals act on one chain in turn: 2 from the middle, 1 from the head, 5 from the tail,
  // then 3 as the sole record.
  struct Case {
    int remove;
    std::vector<int> left;
  } cases[] = {{2, {1, 3, 5}}, {1, {3, 5}}, {5, {3}}, {3, {}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(UnlinkUnit<FleetChain>(store, a, c.remove));
    ChainWalk walk = CheckUnitChainStrict<FleetChain>(store, a, 1);
    EXPECT_TRUE(walk.ok()) << ChainStatusText(walk.status) << " after removing " << c.remove;
    EXPECT_EQ(walk.records, c.left);
  }
  EXPECT_EQ(a.first_fleet, 0);
  EXPECT_EQ(a.last_fleet, 0);
}

TEST(UnitChainTest, BrokenChainsStopWithAReason) {
  std::vector<FleetRecord> fleets = {Fleet(1, 1), Fleet(2, 1), Fleet(3, 2)};
  VectorStore<FleetRecord> store(fleets);
  EmpireRecord e;
  e.first_fleet = 1;
  // Record n is fleets[n - 1], so these links join records 1 and 2. The prev, self and last_fleet
  // values stay 0, which the plain walk is expected to tolerate.
  fleets[0].next = 2;
  fleets[1].next = 1;  // loop
  EXPECT_EQ(WalkUnitChain<FleetChain>(store, e, 1).status, ChainStatus::kLoop);
  fleets[1].next = 9;  // past the end
  EXPECT_EQ(WalkUnitChain<FleetChain>(store, e, 1).status, ChainStatus::kBadLink);
  fleets[1].next = 3;  // another empire's fleet
  ChainWalk walk = WalkUnitChain<FleetChain>(store, e, 1);
  EXPECT_EQ(walk.status, ChainStatus::kWrongOwner);
  EXPECT_EQ(walk.bad_record, 3);
  EXPECT_EQ(walk.records, (std::vector<int>{1, 2}));
}

TEST(TextChainTest, ItemsAppendDeleteAndSurviveBadLinks) {
  char pattern[] = "/tmp/chains-XXXXXX";
  std::string root = mkdtemp(pattern);
  GameDir dir(root);
  RecordFile<ReportRecord> file(dir, "results.dat");
  EmpireRecord e;
  ReportRecord common;
  common.year = 3001;
  // Each line takes one record: three lines fill records 1 to 3, so the next items start at 4 and
  // 6.
  int first = AppendTextItem<ReportChain>(file, e, {"From A:", "body", "<end of transmission>"}, common);
  int second = AppendTextItem<ReportChain>(file, e, {"From B:", "<end of transmission>"}, common);
  int third = AppendTextItem<ReportChain>(file, e, {"From C:", "<end of transmission>"}, common);
  ASSERT_EQ(first, 1);
  ASSERT_EQ(second, 4);
  ASSERT_EQ(third, 6);
  TextWalk walk = WalkTextChain<ReportChain>(file, e);
  ASSERT_TRUE(walk.ok());
  ASSERT_EQ(walk.items.size(), 3u);
  EXPECT_EQ(ReadItemLines<ReportChain>(file, first, walk.items[0].line_count),
            (std::vector<std::string>{"From A:", "body", "<end of transmission>"}));

  ASSERT_TRUE(DeleteTextItem<ReportChain>(file, e, second));
  walk = WalkTextChain<ReportChain>(file, e);
  ASSERT_EQ(walk.items.size(), 2u);
  EXPECT_EQ(walk.items[1].record, third);
  ReportRecord r;
  ASSERT_TRUE(file.Read(third, r));
  EXPECT_EQ(r.prev_link, first);
  ASSERT_TRUE(DeleteTextItem<ReportChain>(file, e, first));
  ASSERT_TRUE(DeleteTextItem<ReportChain>(file, e, third));
  EXPECT_EQ(e.first_report, 0);
  EXPECT_EQ(e.last_report, 0);

  // A link past the end stops the walk; a line count of 0 still reads a line.
  e.first_report = 99;
  EXPECT_EQ(WalkTextChain<ReportChain>(file, e).status, ChainStatus::kBadLink);
  EXPECT_EQ(ReadItemLines<ReportChain>(file, 6, 0).size(), 1u);
  // Deletion unlinked this item but left its lines in records 6 and 7, the last in the file, so
  // asking for 200 yields 2.
  EXPECT_EQ(ReadItemLines<ReportChain>(file, 6, 200).size(), 2u);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace va
