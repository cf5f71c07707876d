/*
 * Runs the integrity check on a small game written to a scratch directory. Records are damaged
 * before the write and files removed after it, so the check meets both on disk. The first two
 * tests go through Check(), which keeps the directory to itself; the last one handles the
 * directory directly, because it looks there afterwards for the file created.
 */
#include "maint/integrity_check.h"

#include <gtest/gtest.h>

#include "maint/maint_test_game.h"

namespace va {
namespace {

using testing_game::Game;
using testing_game::ScratchDir;
using testing_game::SmallGame;
using testing_game::WriteGame;

// Writes the game, removes `remove` (when given) and checks the .dat set.
bool Check(const Game& g, GameState& state, const char* remove = nullptr) {
  ScratchDir scratch;
  GameDir dir(scratch.path());
  WriteGame(dir, g);
  if (remove) dir.Remove(remove);
  // The check takes the header from the state and does not read its file, so the empire count has
  // to be put there first.
  state.header = g.header;
  return RunIntegrityCheck(dir, kDataFiles, state);
}

TEST(IntegrityCheckTest, BuildsTheWorkListFromTheChains) {
  Game g = SmallGame();
  // Stale tail links, prev and self, as a door may leave them, do not fail.
  g.empires[0].last_fleet = 7;
  g.fleets[1].prev = 9;
  g.fleets[1].self = 4;
  StarbaseRecord base;
  base.base_id = 3;
  base.owner = 2;
  base.x = 6;
  base.y = 7;
  base.z = 0.2;
  g.bases.push_back(base);
  g.empires[1].first_base = 1;
  GameState state;
  ASSERT_TRUE(Check(g, state));
  // Eight fleets and the one starbase; fleets are walked first, so the base comes last, at index
  // 8.
  ASSERT_EQ(state.work.size(), 9u);
  EXPECT_EQ(state.work[0].kind, WorkKind::kFleet);
  EXPECT_EQ(state.work[0].owner, 1);
  EXPECT_EQ(state.work[0].record, 1);
  EXPECT_TRUE(state.work[0].in_system);
  const WorkEntry& b = state.work[8];
  EXPECT_EQ(b.kind, WorkKind::kStarbase);
  EXPECT_EQ(b.owner, 2);
  EXPECT_EQ(b.number, 3);
  EXPECT_EQ(b.x, 6);
  EXPECT_FALSE(b.in_system);
  for (size_t i = 0; i < state.work.size(); ++i) EXPECT_EQ(state.work[i].seen_record, static_cast<int>(i) + 1);
  EXPECT_EQ(state.EmpireCount(), 4);
  EXPECT_EQ(state.PlanetCount(), 20);
}

TEST(IntegrityCheckTest, BrokenChainsFail) {
  struct Case {
    const char* what;
    void (*damage)(Game&);
    const char* remove;
  };
  // Indexes count from 0 and links from 1: fleets[1].next = 1 sends record 2 back to record 1.
  const Case cases[] = {
      {"owner differs at a chain head", [](Game& g) { g.fleets[2].owner = 1; }, nullptr},
      {"owner differs inside a chain", [](Game& g) { g.fleets[3].owner = 4; }, nullptr},
      {"link past the end", [](Game& g) { g.fleets[0].next = 40; }, nullptr},
      {"chain in a circle", [](Game& g) { g.fleets[1].next = 1; }, nullptr},
      {"first_base without a base file", [](Game& g) { g.empires[0].first_base = 1; }, kStarbaseFile},
      {"fleet chains without a fleet file", [](Game&) {}, kFleetFile},
      {"no planet file", [](Game&) {}, kPlanetFile},
      {"no empire file", [](Game&) {}, kEmpireFile},
  };
  for (const Case& c : cases) {
    Game g = SmallGame();
    c.damage(g);
    GameState state;
    EXPECT_FALSE(Check(g, state, c.remove)) << c.what;
    // Without the planet file the check fails after the empires were read, so the empty tables
    // show that a failure undoes what was loaded.
    EXPECT_TRUE(state.work.empty()) << c.what;
    EXPECT_TRUE(state.empires.empty()) << c.what;
  }
}

TEST(IntegrityCheckTest, MissingBaseFilePassesWithoutBasesAndIsCreated) {
  ScratchDir scratch;
  GameDir dir(scratch.path());
  Game g = SmallGame();
  WriteGame(dir, g);
  dir.Remove(kStarbaseFile);
  GameState state;
  state.header = g.header;
  ASSERT_TRUE(RunIntegrityCheck(dir, kDataFiles, state));
  EXPECT_EQ(CreateMissingUnitFiles(dir), 1);
  EXPECT_EQ(dir.Size(kStarbaseFile), 0);
}

}  // namespace
}  // namespace va
