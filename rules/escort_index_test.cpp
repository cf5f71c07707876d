#include "rules/escort_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rules/merge.h"
#include "rules/test_game.h"
#include "rules/unit_removal.h"

namespace va {
namespace {

using test::TestGame;

// Base 2 of empire 1 in the open space of (3,3); base 5 at (6,6).
// Fleets 1 and 2 guard base 2 beside it, holding still; fleet 3 guards it
// from afar, under way; fleet 4 beside it has no orders; fleet 6 guards
// base 5; fleet 1 of empire 2 beside base 2 guards a base 2 of its own.
struct Guarded {
  TestGame t;
  int base = 0, base5 = 0;
  int f1 = 0, f2 = 0, f3 = 0, f4 = 0, f6 = 0, f7 = 0, foreign = 0;
  EscortIndex index;

  // `shuffled`: the work list in another order than the records, as a
  // year's order leaves it.
  explicit Guarded(bool shuffled = false) {
    base = t.AddBase(1, 2, 3, 3, 0.0);
    base5 = t.AddBase(1, 5, 6, 6, 0.0);
    t.AddBase(1, 700, 6, 6, 0.0);
    f1 = t.AddFleet(1, 1, 3, 3, 0.0);
    f2 = t.AddFleet(1, 2, 3, 3, 0.0);
    f3 = t.AddFleet(1, 3, 8, 8, 0.0);
    f4 = t.AddFleet(1, 4, 3, 3, 0.0);
    f6 = t.AddFleet(1, 6, 6, 6, 0.0);
    f7 = t.AddFleet(1, 7, 6, 6, 0.0);
    foreign = t.AddFleet(2, 1, 3, 3, 0.0);
    for (int k : {f1, f2, f3, foreign}) Guard(k, 2);
    Guard(f6, 5);
    Guard(f7, 700);
    t.Fleet(f3).speed = 4;
    if (shuffled) std::reverse(t.game.work.begin(), t.game.work.end());
    t.Ready();
    index.Build(t.game);
  }
  void Guard(int record, int base_id) {
    t.Fleet(record).mission = 4;
    t.Fleet(record).target_id = static_cast<uint16_t>(base_id);
  }
  // Orders given after the index was built, as the rules report them.
  void Order(int record, int mission, int target_id) {
    t.Fleet(record).mission = static_cast<uint8_t>(mission);
    t.Fleet(record).target_id = static_cast<uint16_t>(target_id);
    index.Note(t.game, t.FleetEntry(record));
  }
  int Entry(int record) const { return t.FleetEntry(record); }
};

// The escort and guards as a walk over the owner's fleet chain finds them.
std::vector<int> ChainGuards(const GameState& game, int owner, int base_id) {
  std::vector<int> out;
  for (int i : OwnerFleetEntries(game, owner)) {
    const FleetRecord& f = game.fleets[game.work[i].record - 1];
    if (f.mission == 4 && f.target_id == base_id) out.push_back(i);
  }
  return out;
}

int ChainEscort(const GameState& game, int base_entry) {
  const WorkEntry& be = game.work[base_entry];
  const StarbaseRecord& base = game.bases[be.record - 1];
  for (int i : ChainGuards(game, be.owner, base.base_id)) {
    const WorkEntry& w = game.work[i];
    if (game.fleets[w.record - 1].speed != 0) continue;
    bool beside = w.x == be.x && w.y == be.y && w.in_system == be.in_system;
    bool named = base.escort_fleet_id != 0 && w.number == base.escort_fleet_id;
    if (beside || named) return i;
  }
  return -1;
}

struct EscortEventCase {
  const char* name;
  std::function<void(Guarded&)> event;
  int escort_id;                   // fleet number of base 2's escort, 0 for none
  std::vector<int> guard_ids;      // fleet numbers guarding base 2, in order
  std::vector<int> base5_guards;   // fleet numbers guarding base 5
  std::vector<int> base700_guards = {7};
};

TEST(EscortIndexTest, KeptRightThroughOrdersLossesMergesAndBases) {
  const EscortEventCase cases[] = {
      {"as built", [](Guarded&) {}, 1, {1, 2, 3}, {6}},
      {"guard orders given", [](Guarded& g) { g.Order(g.f4, 4, 2); }, 1, {1, 2, 3, 4}, {6}},
      {"orders given twice", [](Guarded& g) { g.Order(g.f4, 4, 2); g.Order(g.f4, 4, 2); }, 1, {1, 2, 3, 4}, {6}},
      {"escort given other orders", [](Guarded& g) { g.Order(g.f1, 1, 0); }, 2, {2, 3}, {6}},
      {"escort sent to guard the other base", [](Guarded& g) { g.Order(g.f1, 4, 5); }, 2, {2, 3}, {1, 6}},
      {"orders taken back and given again",
       [](Guarded& g) {
         g.Order(g.f1, 0, 0);
         g.Order(g.f1, 4, 2);
       },
       1, {1, 2, 3}, {6}},
      {"escort under way", [](Guarded& g) { g.t.Fleet(g.f1).speed = 3; }, 2, {1, 2, 3}, {6}},
      {"escort destroyed", [](Guarded& g) { RemoveFleet(g.t.game, g.Entry(g.f1)); }, 2, {2, 3}, {6}},
      {"escort merged into the next guard",
       [](Guarded& g) { ASSERT_TRUE(MergeFleets(g.t.ctx, g.Entry(g.f2), g.Entry(g.f1))); }, 2, {2, 3}, {6}},
      {"next guard merged into the escort",
       [](Guarded& g) { ASSERT_TRUE(MergeFleets(g.t.ctx, g.Entry(g.f1), g.Entry(g.f2))); }, 1, {1, 3}, {6}},
      {"all guards beside it lost",
       [](Guarded& g) {
         RemoveFleet(g.t.game, g.Entry(g.f1));
         RemoveFleet(g.t.game, g.Entry(g.f2));
       },
       0, {3}, {6}},
      {"the guard afar named the escort", [](Guarded& g) { g.t.Base(g.base).escort_fleet_id = 3; }, 1, {1, 2, 3}, {6}},
      {"named guard afar, the others gone",
       [](Guarded& g) {
         g.t.Base(g.base).escort_fleet_id = 3;
         g.t.Fleet(g.f3).speed = 0;
         g.Order(g.f1, 0, 0);
         g.Order(g.f2, 0, 0);
       },
       3, {3}, {6}},
      {"base destroyed, a new base 2 elsewhere",
       [](Guarded& g) {
         RemoveStarbase(g.t.game, g.t.BaseEntry(g.base));
         g.base = g.t.AddBase(1, 2, 8, 8, 0.0);
         g.t.Fleet(g.f3).speed = 0;
       },
       3, {1, 2, 3}, {6}},
      {"other base destroyed", [](Guarded& g) { RemoveStarbase(g.t.game, g.t.BaseEntry(g.base5)); }, 1, {1, 2, 3}, {6}},
      {"guard of base 700 sent to base 2", [](Guarded& g) { g.Order(g.f7, 4, 2); }, 1, {1, 2, 3, 7}, {6}, {}},
      {"guard of base 2 sent to base 700", [](Guarded& g) { g.Order(g.f2, 4, 700); }, 1, {1, 3}, {6}, {2, 7}},
  };
  for (bool shuffled : {false, true})
  for (const EscortEventCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (shuffled ? ", work list reversed" : ""));
    Guarded g(shuffled);
    c.event(g);
    const GameState& game = g.t.game;
    int base_entry = g.t.BaseEntry(g.base);
    int escort = g.index.Escort(game, base_entry);
    EXPECT_EQ(escort, ChainEscort(game, base_entry));
    // The first of the still guards beside the base in work-list order: the
    // table's when the list is in record order.
    if (!shuffled) {
      EXPECT_EQ(escort < 0 ? 0 : game.work[escort].number, c.escort_id);
    }
    std::vector<int> guards = g.index.Guards(game, 1, 2);
    EXPECT_EQ(guards, ChainGuards(game, 1, 2));
    std::vector<int> ids, ids5, ids700;
    for (int i : guards) ids.push_back(game.work[i].number);
    for (int i : g.index.Guards(game, 1, 5)) ids5.push_back(game.work[i].number);
    for (int i : g.index.Guards(game, 1, 700)) ids700.push_back(game.work[i].number);
    // The table names the guards in record order; the lists are in
    // work-list order, which the reversed list turns round.
    std::vector<int> want = c.guard_ids, want5 = c.base5_guards, want700 = c.base700_guards;
    if (shuffled)
      for (std::vector<int>* v : {&want, &want5, &want700}) std::reverse(v->begin(), v->end());
    EXPECT_EQ(ids, want);
    EXPECT_EQ(ids5, want5);
    EXPECT_EQ(ids700, want700);
    EXPECT_EQ(g.index.Guards(game, 1, 700), ChainGuards(game, 1, 700));
    // The other empire's guard of its own base 2 is filed apart.
    EXPECT_EQ(g.index.Guards(game, 2, 2), std::vector<int>{g.Entry(g.foreign)});
  }
}

}  // namespace
}  // namespace va
