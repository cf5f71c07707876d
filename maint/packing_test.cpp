/*
 * Runs PackUnits over hand-built fleet tables and checks both results: the records it returns and
 * the empire links it rewrites in place. A link n means records[n - 1] and 0 ends a chain, so each
 * table must list its records in number order.
 */
#include "maint/packing.h"

#include <gtest/gtest.h>

namespace va {
namespace {

FleetRecord Fleet(int id, int owner, int self, int prev, int next) {
  FleetRecord f;
  f.fleet_id = static_cast<uint16_t>(id);
  f.owner = static_cast<uint8_t>(owner);
  f.self = static_cast<uint16_t>(self);
  f.prev = static_cast<uint16_t>(prev);
  f.next = static_cast<uint16_t>(next);
  return f;
}

TEST(PackingTest, UnreachableRecordsGoAndChainsAreRenumbered) {
  // Empire 1: 3 -> 1 -> 6 (record 3's prev is stale); empire 2: 4; records 2
  // and 5 are dead; empire 3 has none but a stale last link.
  std::vector<FleetRecord> records = {
      Fleet(11, 1, 1, 3, 6), Fleet(99, 1, 2, 0, 0), Fleet(10, 1, 3, 8, 1),
      Fleet(20, 2, 4, 0, 0), Fleet(98, 2, 5, 4, 0), Fleet(12, 1, 6, 1, 0),
  };
  std::vector<EmpireRecord> empires(3);
  empires[0].first_fleet = 3;
  empires[0].last_fleet = 2;  // stale
  empires[1].first_fleet = 4;
  empires[1].last_fleet = 4;
  // The walk starts from the first link alone, so this leftover must not bring record 5 back.
  empires[2].last_fleet = 5;

  // Records 3, 1, 6 become 1, 2, 3; record 4 keeps its number only because three records are
  // placed before it.
  std::vector<FleetRecord> packed = PackUnits<FleetChain>(records, empires);
  ASSERT_EQ(packed.size(), 4u);
  const int ids[] = {10, 11, 12, 20};
  const int prevs[] = {0, 1, 2, 0};
  const int nexts[] = {2, 3, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(packed[i].fleet_id, ids[i]) << i;
    EXPECT_EQ(packed[i].self, i + 1) << i;
    EXPECT_EQ(packed[i].prev, prevs[i]) << i;
    EXPECT_EQ(packed[i].next, nexts[i]) << i;
  }
  EXPECT_EQ(empires[0].first_fleet, 1);
  EXPECT_EQ(empires[0].last_fleet, 3);
  EXPECT_EQ(empires[1].first_fleet, 4);
  EXPECT_EQ(empires[1].last_fleet, 4);
  EXPECT_EQ(empires[2].first_fleet, 0);
  EXPECT_EQ(empires[2].last_fleet, 0);
}

TEST(PackingTest, ACircularChainEnds) {
  // The links run 1 -> 2 -> 1; the walk stops at two entries, the record count, and the second
  // record's next becomes 0.
  std::vector<FleetRecord> records = {Fleet(1, 1, 1, 0, 2), Fleet(2, 1, 2, 1, 1)};
  std::vector<EmpireRecord> empires(1);
  empires[0].first_fleet = 1;
  std::vector<FleetRecord> packed = PackUnits<FleetChain>(records, empires);
  EXPECT_EQ(packed.size(), 2u);
  EXPECT_EQ(packed.back().next, 0);
}

}  // namespace
}  // namespace va
