/*
 * Exercises the in-memory game: the lists of objects by place, the kept visibility of fleets, the
 * unlinking of removed units and a few small helpers. The tests that use a GameState fill its work
 * list by hand and call ReindexWork, which makes the place index and the record maps know those
 * entries. They then change the game through its own calls and compare the copies of one fact held
 * in work entries, place entries and the visibility table. Place calls and removals take work-list
 * indices from 0, while records count from 1.
 */
#include "rules/game_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <utility>

#include "rules/report_composer.h"
#include "rules/unit_removal.h"
#include "rules/visibility.h"

namespace va {
namespace {

TEST(GameStateTest, PlaceIndexFollowsMovesInListOrder) {
  GameState g;
  for (int i = 0; i < 4; ++i) {
    WorkEntry w;
    w.x = 3;
    w.y = 3;
    w.record = i + 1;
    g.work.push_back(w);
  }
  g.ReindexWork();
  EXPECT_EQ(g.places.At(3, 3, false), (std::vector<int>{0, 1, 2, 3}));
  // Entries 2 and 1 leave in two ways, one to another sector and one by the in-system flag alone;
  // the rest must close up as 0, 3 without changing order.
  g.SetWorkPlace(2, 4, 3, false);
  g.SetWorkPlace(1, 3, 3, true);
  EXPECT_EQ(g.places.At(3, 3, false), (std::vector<int>{0, 3}));
  EXPECT_EQ(g.places.At(4, 3, false), (std::vector<int>{2}));
  EXPECT_EQ(g.places.At(3, 3, true), (std::vector<int>{1}));
  g.KillWorkEntry(0);
  EXPECT_EQ(g.places.At(3, 3, false), (std::vector<int>{3}));
}

// Many moves, kills and additions among a few places: every live entry is
// found in its own place's list alone, with the marks set on it, and each
// list stays in work-list order.
TEST(GameStateTest, PlaceIndexFindsEveryEntryAfterManyChanges) {
  GameState g;
  // The fixed seed, used through plain remainders rather than library distributions, gives the
  // same sequence of changes on each run.
  std::mt19937 random(11);
  // Three sectors with two flags make six places, so forty entries crowd the lists and changes
  // often hit the middle of one.
  auto place = [&](WorkEntry& w) {
    w.x = static_cast<uint8_t>(1 + random() % 3);
    w.y = 2;
    w.in_system = random() % 2 == 0;
  };
  for (int i = 0; i < 40; ++i) {
    WorkEntry w;
    w.record = i + 1;
    place(w);
    g.work.push_back(w);
  }
  g.ReindexWork();
  for (int step = 0; step < 600; ++step) {
    const int i = static_cast<int>(random() % g.work.size());
    const int what = static_cast<int>(random() % 10);
    // One step in ten kills, one in ten adds and the others move. The kill does not look at alive
    // first, so killing a dead entry again must do no harm either.
    if (what == 0) {
      g.KillWorkEntry(i);
    } else if (what == 1) {
      WorkEntry w;
      w.record = static_cast<int>(g.work.size()) + 1;
      place(w);
      g.AddWorkEntry(w);
    } else if (g.work[i].alive) {
      // The new place is drawn on a copy, because the index finds an entry by the place its work
      // entry names, and that must still be the old one when the move starts.
      WorkEntry to = g.work[i];
      place(to);
      g.SetWorkPlace(i, to.x, to.y, to.in_system);
    }
    const int j = static_cast<int>(random() % g.work.size());
    // The value is never 0 and differs for each index (entry 0 gets 1, entry 5 gets 16), so marks
    // that ended up on a neighbour would show.
    if (g.work[j].alive) g.places.SetMarks(j, g.work[j], static_cast<uint64_t>(j) * 3 + 1);
  }
  // With x from 1 to 3 the slots used are 2 to 7; x = 3 in system is 3 * 2 + 1 = 7. Filling them
  // by rising index gives work-list order.
  std::vector<std::vector<int>> expected(8);  // by x and in_system
  for (int i = 0; i < static_cast<int>(g.work.size()); ++i) {
    const WorkEntry& w = g.work[i];
    const PlaceEntry* e = g.places.Listed(i, w);
    if (!w.alive) {
      EXPECT_EQ(e, nullptr) << "entry " << i;
      continue;
    }
    expected[w.x * 2 + (w.in_system ? 1 : 0)].push_back(i);
    ASSERT_NE(e, nullptr) << "entry " << i;
    EXPECT_EQ(e->index, i);
    // Marks of 0 belong to an entry that was never drawn for marking. Those set earlier must have
    // survived all later moves.
    if (e->marks != 0) {
      EXPECT_EQ(e->marks, static_cast<uint64_t>(i) * 3 + 1) << "entry " << i;
    }
    WorkEntry elsewhere = w;
    elsewhere.in_system = !w.in_system;
    EXPECT_EQ(g.places.Listed(i, elsewhere), nullptr) << "entry " << i;
  }
  for (int x = 1; x <= 3; ++x)
    for (int s = 0; s < 2; ++s) EXPECT_EQ(g.places.At(x, 2, s == 1), expected[x * 2 + s]) << x << " " << s;
}

// Sectors on and beyond a small map's edges, in and out of system: each is a
// place of its own.
TEST(GameStateTest, EverySectorIsAPlaceOfItsOwn) {
  for (int map_size : {10, 40, 255}) {
    PlaceIndex places;
    places.SetMapSize(map_size);
    const int coords[] = {0, 1, map_size - 1, map_size, map_size + 1, 254, 255};
    std::vector<WorkEntry> work;
    for (int x : coords)
      for (int y : coords)
        for (bool in_system : {false, true}) {
          WorkEntry w;
          // On the 255 map, map_size + 1 is 256 and wraps to 0 here, so the seven coordinates give
          // only 0, 1, 254 and 255: 98 entries share 4 * 4 * 2 = 32 places. On the 10 map all 98
          // places differ.
          w.x = static_cast<uint8_t>(x);
          w.y = static_cast<uint8_t>(y);
          w.in_system = in_system;
          work.push_back(w);
        }
    places.Rebuild(work);
    for (int i = 0; i < static_cast<int>(work.size()); ++i) {
      const WorkEntry& w = work[i];
      // Repeated coordinates (a map edge at 254 or 255) share their place.
      std::vector<int> same;
      for (int j = 0; j < static_cast<int>(work.size()); ++j)
        if (work[j].x == w.x && work[j].y == w.y && work[j].in_system == w.in_system) same.push_back(j);
      EXPECT_EQ(places.At(w.x, w.y, w.in_system), same) << map_size << ": " << int{w.x} << "," << int{w.y};
    }
  }
}

TEST(GameStateTest, PlaceEntriesCarryWhatAContactCheckReads) {
  GameState g;
  const WorkKind kinds[] = {WorkKind::kFleet, WorkKind::kStarbase, WorkKind::kIpbm};
  for (int i = 0; i < 6; ++i) {
    WorkEntry w;
    w.owner = static_cast<uint8_t>(1 + i % 4);
    w.kind = kinds[i % 3];
    w.x = w.y = 7;
    w.in_system = true;
    // Index, record and seen record run in separate ranges (0, 10 and 100 upwards), so a place
    // entry that mixed them up would fail.
    w.record = 10 + i;
    w.seen_record = 100 + i;
    g.work.push_back(w);
  }
  g.ReindexWork();
  g.SetWorkPlace(3, 8, 7, true);
  g.KillWorkEntry(4);
  WorkEntry late = g.work[0];
  late.record = 42;
  late.seen_record = 142;
  int added = g.AddWorkEntry(late);

  std::vector<int> indices;
  for (const PlaceEntry& e : g.places.Entries(7, 7, true)) {
    const WorkEntry& w = g.work[e.index];
    EXPECT_EQ(e.record, w.record);
    EXPECT_EQ(e.seen_record, w.seen_record);
    EXPECT_EQ(e.owner, w.owner);
    EXPECT_EQ(e.kind, w.kind);
    // Entry 1 is the starbase left at this place after entry 4 was killed. The other branch takes
    // IPBMs as well as fleets, and both hold NaN.
    if (w.kind == WorkKind::kStarbase) {
      EXPECT_EQ(e.visibility, StarbaseVisibility());
    } else {
      EXPECT_TRUE(std::isnan(e.visibility));  // a fleet's is worked out when first needed
    }
    indices.push_back(e.index);
  }
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 5, added}));
  EXPECT_EQ(g.places.At(7, 7, true), indices);
  EXPECT_EQ(g.places.At(8, 7, true), std::vector<int>{3});
  EXPECT_TRUE(g.places.Entries(7, 7, false).empty());
  EXPECT_TRUE(g.places.Entries(200, 200, true).empty());  // beyond every place used
}

// Each case starts from a fresh game in which fleet record 2 has a known visibility of 1.25,
// applies one touch, and looks at the table, the copy in the place entry and the flag in the work
// entry. All three must change together or not at all.
TEST(GameStateTest, KeptVisibilityIsForgottenWhenTheRecordIsTakenForChange) {
  struct Case {
    const char* name;
    std::function<void(GameState&)> touch;
    bool forgets;
  };
  const Case cases[] = {
      {"Fleet", [](GameState& g) { g.Fleet(2).battleships = 9; }, true},
      {"FleetOf", [](GameState& g) { g.FleetOf(g.work[1]).mission = 3; }, true},
      {"new entry for the record", [](GameState& g) { g.AddWorkEntry(g.work[1]); }, true},
      {"reindex", [](GameState& g) { g.ReindexWork(); }, true},
      {"const reads", [](GameState& g) {
         // The const reference selects the overloads that do not call ForgetVisibility; through g
         // itself the same reads would forget the value.
         const GameState& c = std::as_const(g);
         (void)c.Fleet(2).battleships;
         (void)c.FleetOf(g.work[1]).mission;
       }, false},
      {"another fleet", [](GameState& g) { g.Fleet(1).battleships = 9; }, false},
      {"a move to another place", [](GameState& g) { g.SetWorkPlace(1, 5, 6, true); }, false},
  };
  // A contact check reads the copy in the fleet's place entry; the weekly
  // loop reads whether one is kept in the work entry.
  auto copy = [](const GameState& g, int record) {
    const int i = g.EntryOfFleetRecord(record);
    const PlaceEntry* e = g.places.Listed(i, g.work[i]);
    // An unlisted fleet gives -1.0, which is neither NaN nor the kept 1.25.
    return e ? e->visibility : -1.0;
  };
  auto kept = [](const GameState& g, int record) { return g.work[g.EntryOfFleetRecord(record)].visibility_kept; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState g;
    for (int r = 1; r <= 2; ++r) {
      g.fleets.emplace_back();
      WorkEntry w;
      w.record = r;
      g.work.push_back(w);
    }
    g.ReindexWork();
    EXPECT_TRUE(std::isnan(g.KeptVisibility(2)));
    EXPECT_TRUE(std::isnan(copy(g, 2)));
    EXPECT_FALSE(kept(g, 2));
    g.KeepVisibility(2, 1.25);
    EXPECT_EQ(g.KeptVisibility(2), 1.25);
    EXPECT_EQ(copy(g, 2), 1.25);
    EXPECT_TRUE(kept(g, 2));
    c.touch(g);
    EXPECT_EQ(std::isnan(g.KeptVisibility(2)), c.forgets);
    EXPECT_EQ(std::isnan(copy(g, 2)), c.forgets);
    EXPECT_EQ(kept(g, 2), !c.forgets);
    // Not being NaN is too weak here, as the -1.0 of an unlisted fleet would pass; the exact value
    // shows that the copy went along with the move.
    if (!c.forgets) {
      EXPECT_EQ(copy(g, 2), 1.25);
    }
  }
}

// Three fleets are chained 1, 2, 3 by prev and next, with 0 at both ends, and fleet 2 is the
// escort of the only starbase. Work entries 0 to 2 are the fleets and entry 3 is the base.
TEST(GameStateTest, RemovingAGuardFleetClearsTheEscortAndUnlinks) {
  GameState g;
  g.empires.resize(1);
  for (int id = 1; id <= 3; ++id) {
    FleetRecord f;
    f.fleet_id = static_cast<uint16_t>(id);
    f.owner = 1;
    f.self = static_cast<uint16_t>(id);
    f.prev = static_cast<uint16_t>(id - 1);
    f.next = static_cast<uint16_t>(id == 3 ? 0 : id + 1);
    f.x = f.y = 5;
    f.z = 1.0;
    f.mission = id == 2 ? 4 : 0;
    f.destroyers = 1;
    g.fleets.push_back(f);
    WorkEntry w;
    w.owner = 1;
    w.record = id;
    w.number = f.fleet_id;
    w.x = w.y = 5;
    w.in_system = true;
    g.work.push_back(w);
  }
  g.Empire(1).first_fleet = 1;
  g.Empire(1).last_fleet = 3;
  StarbaseRecord b;
  b.base_id = 1;
  b.owner = 1;
  b.x = b.y = 5;
  b.z = 1.0;
  b.escort_fleet_id = 2;
  b.self = 1;
  g.bases.push_back(b);
  g.Empire(1).first_base = g.Empire(1).last_base = 1;
  WorkEntry wb;
  wb.owner = 1;
  wb.kind = WorkKind::kStarbase;
  wb.record = 1;
  wb.number = 1;
  wb.x = wb.y = 5;
  wb.in_system = true;
  g.work.push_back(wb);
  g.ReindexWork();

  // Index 1 is fleet record 2, the middle of the chain, so both neighbours must be joined to each
  // other.
  RemoveFleet(g, 1);
  EXPECT_FALSE(g.work[1].alive);
  EXPECT_EQ(g.bases[0].escort_fleet_id, 0);
  EXPECT_EQ(g.fleets[0].next, 3);
  EXPECT_EQ(g.fleets[2].prev, 1);
  RemoveFleet(g, 1);  // a second removal changes nothing
  EXPECT_EQ(g.fleets[0].next, 3);
  RemoveStarbase(g, 3);
  EXPECT_EQ(g.Empire(1).first_base, 0);
  EXPECT_EQ(g.Empire(1).last_base, 0);
}

TEST(GameStateTest, DepthAndPlaceWords) {
  EXPECT_TRUE(InSystem(0.5));
  EXPECT_FALSE(InSystem(0.49));
  auto place = [](int x, int y, double z) {
    char text[kPlaceRoom];
    return std::string(text, WritePlaceOpen(text, x, y, InSystem(z)));
  };
  EXPECT_EQ(place(3, 4, 1.0), "System(3,4");
  EXPECT_EQ(place(3, 4, 0.0), "Sector(3,4");
  EXPECT_EQ(place(123, 45, 0.5), "System(123,45");
  FleetRecord f;
  f.battleships = 1000;
  f.cruisers = 10000;
  // The expected sum, 21 for each battleship and 7 for each cruiser, is 91000; in sixteen bits it
  // wraps to 91000 - 65536 = 25464.
  EXPECT_EQ(FleetStrength(f), static_cast<uint16_t>(21000 + 70000));
}

}  // namespace
}  // namespace va
