/*
 * Checks the world data block as finished report lines, once for a stocked world and once for an
 * empty stardock, and the range of the estimates. The expected estimates come from a second
 * generator with the game's seed, so they hold only while the block draws for production first and
 * stored goods second.
 */
#include "rules/world_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gamedb/vocabulary.h"
#include "rules/test_game.h"

namespace va {
namespace {

using test::TestGame;

constexpr uint64_t kSeed = 5;

// Restates the formula instead of calling EstimateFigure, so that a change there shows up as a
// difference.
long Estimate(Rng& rng, double truth) {
  double u1 = rng.Fraction(), u2 = rng.Fraction();
  double f = (1.7 + 0.2 * u1 + 0.2 * u2) / 2;
  return std::lround(truth * (f > 1 ? 1 : f));
}

TEST(WorldDataTest, BlockListsTheWorldLineByLine) {
  TestGame t(4, kSeed);
  int p = t.AddPlanet(4, 4, 3, 120, 87.5);
  PlanetRecord& w = t.game.Planet(p);
  w.stored_points = 940;
  w.armies = 17;
  w.ground_batteries = 4;
  w.stardock[kDestroyer] = 3;
  w.stardock[kScout] = 1;
  w.stardock[kTroopTransport] = 2;
  w.stardock[kStarbase] = 1;
  t.ctx.report.Start();
  t.ctx.report.Append("We have compiled the following data:");
  AppendWorldDataBlock(t.ctx, p);

  Rng replay(kSeed);
  long production = Estimate(replay, 87.5);
  long stored = Estimate(replay, 940);
  const std::vector<std::string> expected = {
      "We have compiled the following data:",
      "  Owned by: \"Empire3\", (Empire #3)",
      "  Potential production: 120 points",
      "  Estimated present production: " + std::to_string(production) + " points",
      "  Estimated amount of stored goods: " + std::to_string(stored) + " points",
      "  Number of armies: 17",
      "  Number of ground batteries: 4",
      "Scanning the planet's stardock, we detected 3 destroyers, 1 scout, 2 troop transport ships and 1 starbase.",
  };
  std::vector<std::string> lines = t.ctx.report.lines().ToStrings();
  // The stardock line is longer than a report line: join the wrap back.
  ASSERT_GE(lines.size(), 10u);
  // The first seven lines are one paragraph each; the eighth paragraph wraps over two, and they
  // are joined without adding a space.
  std::vector<std::string> got(lines.begin(), lines.begin() + 7);
  got.push_back(lines[7] + lines[8]);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(lines.back(), "<end of transmission>");
  // The bounds are rounded like the estimate: 74.375 gives 74 and 87.5 gives 88.
  EXPECT_GE(production, std::lround(87.5 * 0.85));
  EXPECT_LE(production, 88);
}

TEST(WorldDataTest, EmptyStardockAndEstimatesStayWithinTheTruth) {
  TestGame t(4, kSeed);
  int p = t.AddPlanet(4, 4, 2, 50, 50);
  t.ctx.report.Start();
  AppendWorldDataBlock(t.ctx, p);
  const auto& lines = t.ctx.report.lines();
  // Six lines of figures, the stardock line and the end mark; closing the still empty first
  // paragraph adds none.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], "  The planet's stardock appears to be empty.");
  for (int i = 0; i < 200; ++i) {
    long e = EstimateFigure(t.rng, 1000);
    EXPECT_GE(e, 850);
    EXPECT_LE(e, 1000);
  }
}

}  // namespace
}  // namespace va
