/*
 * Plays single assaults on a small fixed map and checks the world, the fleet, the summary and the
 * wording of both reports. AssaultScene builds the map and the attacking fleet; a test then alters
 * the records, calls Run and reads the outcome through the same live references. The random stream
 * starts from a fixed seed, so one test can replay the capture's draws and demand exact values,
 * while others check bounds, army balances or pieces of text. The damage list and the stardock
 * reduction are tested directly on bare planet records.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rules/assault.h"
#include "rules/assault_steps.h"
#include "rules/economy.h"
#include "rules/test_game.h"
#include "rules/year.h"

namespace va {
namespace {

using test::TestGame;

// Shared by the scene's game and the twin generator in the exact-value test, which must start from
// the same state.
constexpr uint64_t kSeed = 7;

// Empire 1 attacks the world of empire 2 at (5,5) with its 1st Fleet, which
// stands inside the system at depth 1.0.
struct AssaultScene {
  TestGame t{4, kSeed};
  int world = 0;
  int fleet = 0;

  AssaultScene(int mission, int destroyers, int loaded) {
    // The order of these calls matters: the target is expected to be "World1", and the rogue test
    // reaches the defender's other world as Planet(3). The target starts with production 50 out of
    // a potential of 100.
    world = t.AddPlanet(5, 5, 2, 100, 50);
    t.AddPlanet(1, 1, 1);  // the attacker's home
    t.AddPlanet(9, 9, 2);  // the defender keeps another world
    fleet = t.AddFleet(1, 1, 5, 5, 1.0, destroyers);
    FleetRecord& f = t.Fleet(fleet);
    f.loaded_transports = static_cast<uint16_t>(loaded);
    f.mission = static_cast<uint8_t>(mission);
    // Worked out after the ships are set, since the speed is derived from the fleet record.
    f.max_speed = MaxSpeed(f);
    f.speed = f.max_speed;
    f.roe = 10;
    // Comes after the planets and the fleet are in place; tests that add a starbase later call it
    // again.
    t.Ready();
  }
  PlanetRecord& World() { return t.game.Planet(world); }
  FleetRecord& Fleet() { return t.Fleet(fleet); }
  AssaultSummary Run() { return Assault(t.ctx, t.FleetEntry(fleet)); }
  // Returns the body of the n-th report to that empire, or an empty string when there are fewer,
  // so a missing report fails a text check instead of reading past the end.
  std::string ReportTo(int empire, size_t n = 0) {
    auto r = t.ReportsTo(empire);
    return n < r.size() ? TestGame::Body(r[n]) : "";
  }
  // Counts armies on planets and aboard living fleets, to be compared before and after Run.
  int ArmiesInPlay() {
    int n = 0;
    for (const PlanetRecord& p : t.game.planets) n += p.armies;
    for (const WorkEntry& w : t.game.work)
      if (w.alive && w.kind == WorkKind::kFleet) n += t.game.FleetOf(w).loaded_transports;
    return n;
  }
};

TEST(AssaultTest, InvasionOfAnUndefendedWorldCapturesItWithExactValues) {
  AssaultScene s(kInvade, 1, 6);
  PlanetRecord& w = s.World();
  w.stored_points = 100;
  w.stardock[1] = 10;
  w.build[3] = 2;
  w.status = 2;
  // Six armies against none: the bombs stop at once, nothing fires, so the
  // capture makes the only draws.
  Rng twin(kSeed);
  // The twin must draw in CaptureWorld's order: the production share, then the common stardock
  // fraction, then the share for destroyers, the only stocked type.
  double production = 50 * (twin.Below(200) / 1000.0 + 0.2);
  double u = twin.Fraction();
  // Multiplies in the same order as ScaleStardock, so that both sides truncate the same product.
  int destroyers = static_cast<int>(10 * u * (twin.Below(800) / 1000.0 + 0.2));

  AssaultSummary r = s.Run();
  ASSERT_TRUE(r.took_place);
  EXPECT_TRUE(r.captured);
  EXPECT_EQ(w.owner, 1);
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.armies, 6);
  EXPECT_EQ(w.ground_batteries, 0);
  EXPECT_EQ(w.build[3], 0);
  // The square root of 100. The reports therefore speak of 10 points captured and 90% of the goods
  // destroyed.
  EXPECT_DOUBLE_EQ(w.stored_points, 10.0);
  EXPECT_DOUBLE_EQ(w.production, production);
  EXPECT_EQ(w.stardock[1], destroyers);
  // The attacker had its home and gains this world; the defender had two and keeps one.
  EXPECT_EQ(s.t.game.Empire(1).planet_count, 2);
  EXPECT_EQ(s.t.game.Empire(2).planet_count, 1);
  const FleetRecord& f = s.Fleet();
  EXPECT_EQ(f.loaded_transports, 0);
  EXPECT_EQ(f.empty_transports, 6);
  EXPECT_EQ(f.destroyers, 1);
  EXPECT_EQ(f.mission, 0);
  EXPECT_EQ(f.speed, 0);

  // The loss texts are built from the twin's numbers, because the factory percentage and the
  // destroyers left depend on the draws.
  long fac = std::lround((1 - production / 50) * 100);
  std::string lost_dock = destroyers < 10 ? ", and " + std::string(destroyers == 0 ? "all" : "some") +
                                                " of the ship(s) in stardock including " +
                                                std::to_string(10 - destroyers) +
                                                (10 - destroyers == 1 ? " destroyer" : " destroyers")
                                          : "";
  std::string damage = std::to_string(fac) + "% of the factories" + (destroyers < 10 ? ", " : " and ") +
                       "90% of the stored goods (production points)" + lost_dock;
  std::string captures =
      "10 production point(s) worth of goods" +
      (destroyers ? " and " + std::to_string(destroyers) + (destroyers == 1 ? " destroyer" : " destroyers") : "");
  EXPECT_EQ(s.ReportTo(1),
            "Invasion mission report: We have successfully invaded and taken planet \"World1\" from "
            "\"Empire2\", (Empire #2). Unfortunately for them, the target world had no planetary defenses. "
            "In the attack, we managed to capture " + captures + ". We managed to destroy " + damage +
                ". Our force initially contained 1 destroyer and 6 troop transport ships carrying 6 armies. "
                "We suffered no losses. After the smoke cleared, we had 6 armies enforcing control on the "
                "planet. We are holding our position and are awaiting new orders.");
  EXPECT_EQ(s.ReportTo(2),
            "We have been invaded and conquored by the 1st Fleet of empire \"Empire1\", (Empire #1). The "
            "invading fleet initially contained 1 destroyer and 6 troop transport ships carrying 6 armies. We "
            "failed to inflict any alien casualties. We had no defensive forces at the time of the attack. "
            "Unfortunately, the aliens managed to capture " + captures + ". In the attack, we lost " + damage + ".");
}

TEST(AssaultTest, DefendedWorldRepelsAWeakInvasion) {
  AssaultScene s(kInvade, 1, 2);
  // Two landed armies face sixty that strike first, so the invasion is expected to fail.
  s.World().armies = 60;
  int before = s.ArmiesInPlay();
  AssaultSummary r = s.Run();
  ASSERT_TRUE(r.took_place);
  EXPECT_FALSE(r.captured);
  EXPECT_EQ(s.World().owner, 2);
  EXPECT_GT(s.World().armies, 0);
  EXPECT_EQ(r.landed, 2);
  EXPECT_EQ(r.attackers_killed, 2);
  // The transports that brought the armies down come back empty.
  EXPECT_EQ(s.Fleet().loaded_transports, 0);
  EXPECT_EQ(s.Fleet().empty_transports, 2);
  // The fallen of both sides account for the whole difference; no army died aboard a transport
  // here.
  EXPECT_EQ(s.ArmiesInPlay(), before - r.attackers_killed - r.defenders_killed);
  EXPECT_EQ(s.ReportTo(1).rfind("Invasion mission report: Our invasion attempt was defeated. We failed to take planet "
                                "\"World1\" from \"Empire2\", (Empire #2). The target world was defended by 60 armies",
                                0),
            0u);
  // Names armies only: the two transports came back empty, and LossText counts loaded and empty
  // ones together.
  EXPECT_NE(s.ReportTo(1).find("In the raid, we lost 2 armies. "), std::string::npos);
  EXPECT_EQ(s.ReportTo(2).rfind("We have just repelled an invasion attempt by the 1st Fleet of empire", 0), 0u);
  EXPECT_NE(s.ReportTo(2).find("We managed to destroy 2 armies. Our defensive force consisted of 60 armies. "),
            std::string::npos);
}

TEST(AssaultTest, InvasionLandsNobodyWhileBatteriesStand) {
  AssaultScene s(kInvade, 1, 3);
  s.World().ground_batteries = 40;
  s.World().armies = 1;
  AssaultSummary r = s.Run();
  EXPECT_FALSE(r.captured);
  EXPECT_EQ(r.landed, 0);
  EXPECT_EQ(s.World().owner, 2);
  EXPECT_GT(s.World().ground_batteries, 0);
  // The batteries aim at warships in the duel; the loaded transports stay
  // loaded, or the fleet is gone with them.
  if (!r.fleet_destroyed) {
    // A surviving fleet has lost its single destroyer but still carries all three armies.
    EXPECT_EQ(s.Fleet().loaded_transports, 3);
    EXPECT_EQ(s.Fleet().destroyers, 0);
  }
}

TEST(AssaultTest, BombardmentLowersProductionAndBatteries) {
  AssaultScene s(kBombard, 0, 0);
  s.Fleet().battleships = 12;
  PlanetRecord& w = s.World();
  w.production = 80;
  w.potential = 100;
  w.stored_points = 300;
  w.ground_batteries = 6;
  w.armies = 30;
  // Planet numbers start at 1 and this table at 0, hence the subtraction. Two empires get
  // different levels so that the checks below can tell them apart: the scouted entry becomes
  // bombarded, while the viewed one stays.
  s.t.game.knowledge[s.world - 1][3] = kKnowScouted;
  s.t.game.knowledge[s.world - 1][4] = kKnowViewed;
  AssaultSummary r = s.Run();
  ASSERT_TRUE(r.took_place);
  EXPECT_EQ(w.owner, 2);
  // Bombing neither changes the owner nor resets the status, as a capture would.
  EXPECT_EQ(w.status, 2);
  EXPECT_LT(w.production, 80);
  EXPECT_LT(w.ground_batteries, 6);
  EXPECT_LT(w.stored_points, 300);
  EXPECT_EQ(s.Fleet().mission, 0);
  EXPECT_EQ(s.t.game.knowledge[s.world - 1][3], kKnowBombarded);
  EXPECT_EQ(s.t.game.knowledge[s.world - 1][4], kKnowViewed);
  EXPECT_EQ(s.ReportTo(1).rfind("Bombardment mission report: We have just concluded a bombing run against planet "
                                "\"World1\", currently owned by \"Empire2\", (Empire #2). The target world was "
                                "defended by 6 ground batteries and 30 armies. We managed to destroy ",
                                0),
            0u);
  EXPECT_EQ(s.ReportTo(2).rfind("We have been bombarded by the 1st Fleet of empire \"Empire1\", (Empire #1). "
                                "The bombarding fleet initially contained 12 battleships. ",
                                0),
            0u);
}

TEST(AssaultTest, BombardmentOfANakedWorldStopsWhenNothingIsLeft) {
  AssaultScene s(kBombard, 20, 0);
  PlanetRecord& w = s.World();
  // With no production, goods, armies or batteries, the bombs find nothing to destroy and the
  // report must take its "We regret" wording.
  w.production = 0;
  w.stored_points = 0;
  AssaultSummary r = s.Run();
  ASSERT_TRUE(r.took_place);
  // Equal positions mean that the long passage begins at the first "We regret".
  EXPECT_EQ(s.ReportTo(1).find("We regret that we were unable to inflict any noticeable damage or casualties. Our "
                               "force initially contained 20 destroyers. We suffered no losses. We are holding"),
            s.ReportTo(1).find("We regret"));
  // Needed because the comparison above would also hold if neither text were found.
  EXPECT_NE(s.ReportTo(1).find("We regret"), std::string::npos);
}

TEST(AssaultTest, BlitzLandsArmiesWithoutWarships) {
  AssaultScene s(kBlitz, 0, 12);
  s.World().ground_batteries = 2;
  s.World().armies = 2;
  int before = s.ArmiesInPlay();
  AssaultSummary r = s.Run();
  ASSERT_TRUE(r.took_place);
  EXPECT_GT(r.landed, 0);
  // Every army either landed or died aboard, so none of the twelve may still be in a transport.
  EXPECT_EQ(r.landed + r.armies_lost_on_board, 12);
  EXPECT_EQ(s.Fleet().loaded_transports, 0);
  EXPECT_EQ(s.Fleet().empty_transports, r.landed);
  EXPECT_EQ(s.ArmiesInPlay(),
            before - r.armies_lost_on_board - r.attackers_killed - r.defenders_killed);
  // The outcome is left to the draws, so the ownership and army checks apply only to a capture.
  if (r.captured) {
    EXPECT_EQ(s.World().owner, 1);
    EXPECT_EQ(s.World().armies, r.landed - r.attackers_killed);
    EXPECT_EQ(s.ReportTo(1).rfind("Blitz mission report: We have successfully blitzed and taken planet", 0), 0u);
  }
}

TEST(AssaultTest, CapturedEmptyEmpireInCivilDisorderTurnsRogue) {
  struct Case {
    uint8_t ownership;
    bool keeps_other_world;
    bool rogue;
  };
  // Going rogue takes both conditions: the empire is unowned and it has lost its last world. Each
  // of the other two rows breaks one of them.
  const Case cases[] = {
      {kUnowned, false, true},
      {kUnowned, true, false},  // its other world runs at full production
      {kPlayer, false, false},
  };
  for (const Case& c : cases) {
    AssaultScene s(kInvade, 1, 6);
    EmpireRecord& d = s.t.game.Empire(2);
    d.ownership = c.ownership;
    // Set beforehand so that the test can see the conversion clear it.
    d.enemy[3] = true;
    if (!c.keeps_other_world) {
      // The owner and the planet count must change together, or the empire would still seem to
      // hold a second world.
      s.t.game.Planet(3).owner = 0;
      d.planet_count = 1;
    } else {
      s.t.game.Planet(3).production = s.t.game.Planet(3).potential;
    }
    ASSERT_TRUE(s.Run().captured);
    EXPECT_EQ(d.ownership == kRogue, c.rogue) << int(c.ownership) << c.keeps_other_world;
    if (c.rogue) {
      EXPECT_EQ(d.empire_name, "Rogues");
      EXPECT_TRUE(d.enemy[1]);
      EXPECT_FALSE(d.enemy[3]);
    }
    // The new owner is never the one converted.
    EXPECT_EQ(s.t.game.Empire(1).ownership, kPlayer);
  }
}

TEST(AssaultTest, ScorchedWorldLosesHalfItsProductionAndGoodsAndItsStardock) {
  AssaultScene s(kBlitz, 0, 10);
  PlanetRecord& w = s.World();
  w.scorch_earth = true;
  w.stored_points = 100;
  w.stardock[2] = 5;
  // No army defends the world, so the blitz factor is 1.0 and only the random shares and the
  // scorching reduce it.
  ASSERT_TRUE(s.Run().captured);
  EXPECT_FALSE(w.scorch_earth);
  EXPECT_EQ(w.stardock[2], 0);
  // Blitz with no defenders: production x (0.85 .. 1.0), then halved.
  EXPECT_LE(w.production, 25.0);
  // The lowest share gives 50 x 0.85 / 2 = 21.25.
  EXPECT_GE(w.production, 50 * 0.85 / 2);
  std::string scorched = "When we realized that the battle was lost, we tried to destroy anything we thought the "
                         "aliens could use. We estimate that the production of the world is down to " +
                         std::to_string(static_cast<long>(w.production)) + " point(s) out of a possible 100. ";
  EXPECT_NE(s.ReportTo(2).find(scorched), std::string::npos) << s.ReportTo(2);
}

TEST(AssaultTest, StarbaseRefusedByROEStopsTheAssault) {
  AssaultScene s(kInvade, 1, 6);
  // The scene's default of 10 is replaced so that the fleet declines the starbase.
  s.Fleet().roe = 1;  // refuses a strength of 30
  s.t.AddBase(2, 1, 5, 5, 1.0);
  s.t.Ready();
  AssaultSummary r = s.Run();
  EXPECT_FALSE(r.took_place);
  EXPECT_EQ(s.World().owner, 2);
  EXPECT_NE(s.ReportTo(1).find("There is an alien starbase orbiting the target world. The alien starbase is "
                               "protecting the target world."),
            std::string::npos);
  // The order to invade must not stay in force after the refusal.
  EXPECT_NE(s.Fleet().mission, kInvade);
}

TEST(AssaultTest, StarbaseIsFoughtFirstThenTheWorld) {
  AssaultScene s(kInvade, 0, 8);
  // Enough battleships to destroy the starbase and still carry the invasion through in the same
  // assault.
  s.Fleet().battleships = 40;
  int base = s.t.AddBase(2, 1, 5, 5, 1.0);
  s.t.Ready();
  AssaultSummary r = s.Run();
  EXPECT_FALSE(s.t.game.work[s.t.BaseEntry(base)].alive);
  ASSERT_TRUE(r.took_place);
  EXPECT_TRUE(r.captured);
  EXPECT_TRUE(s.t.ChainsIntact());
}

TEST(AssaultTest, DamageListNamesWhatTheAttackDestroyed) {
  PlanetRecord before;
  before.production = 50;
  before.stored_points = 100;
  before.armies = 10;
  before.ground_batteries = 4;
  // Index 1 holds two destroyers and index 3 one battleship. The expected text names the
  // battleship first because the list follows the word table, not the index.
  before.stardock = {0, 2, 0, 1, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    void (*change)(PlanetRecord&);
    bool captured;
    const char* text;
  };
  const Case cases[] = {
      {"nothing", [](PlanetRecord&) {}, false, "none of the factories and no stored goods worth mentioning"},
      {"some of everything",
       [](PlanetRecord& a) {
         a.ground_batteries = 3;
         a.armies = 9;
         a.production = 25;
         a.stored_points = 75;
         a.stardock[1] = 1;
       },
       false,
       "1 ground battery, 1 army, 50% of the factories, 25% of the stored goods (production points), and some "
       "of the ship(s) in stardock including 1 destroyer"},
      {"all of it, captured",
       [](PlanetRecord& a) {
         a.ground_batteries = 0;
         a.armies = 12;  // the victors
         // A loss of 99.8% rounds to 100 and is capped at 99, whereas the goods, which have no
         // cap, show 100%.
         a.production = 0.1;
         a.stored_points = 0;
         a.stardock = {};
       },
       true,
       "all of the ground batteries, all of the armies, 99% of the factories, 100% of the stored goods "
       "(production points), and all of the ship(s) in stardock including 1 battleship and 2 destroyers"},
  };
  for (const Case& c : cases) {
    PlanetRecord after = before;
    c.change(after);
    EXPECT_EQ(DamageListText(before, after, c.captured), c.text) << c.name;
    // Damage is expected in every case but the first, so the yes-or-no answer is checked against
    // the same changes as the text.
    EXPECT_EQ(WorldDamaged(before, after, c.captured), std::string(c.name) != "nothing") << c.name;
  }
}

TEST(AssaultTest, ReduceStardockRemovesShipsUntilTheDamageIsPaid) {
  PlanetRecord w;
  // The ships are worth 3, 9 and 27 points each, 390 in total, so at least 90 points must go.
  w.stardock = {0, 10, 10, 10, 0, 0, 0, 0, 0};  // 30 + 90 + 270 hit points
  Rng rng(3);
  ReduceStardock(w, 300, rng);
  EXPECT_LE(StardockHitPoints(w), 300);
  // Removal stops once the total is at or below 300. The last ship taken is worth at most 27, so
  // more than 273 must remain.
  EXPECT_GT(StardockHitPoints(w), 300 - 27);
  for (int t = 1; t <= 8; ++t) EXPECT_GE(w.stardock[t], 0);
}

TEST(AssaultTest, WorldCapturedInAYearConvertsOverTheNextYears) {
  AssaultScene s(kInvade, 1, 6);
  s.World().production = 40;
  // The assault takes place inside the full year here, not through Run, and the world must still
  // have status 0 when that year ends.
  RunGameYear(s.t.ctx);
  EXPECT_EQ(s.World().owner, 1);
  EXPECT_EQ(s.World().status, 0);
  // Each further economy step raises the status by one, from 0 to 1 and then to 2.
  RunEconomy(s.t.ctx);
  EXPECT_EQ(s.World().status, 1);
  RunEconomy(s.t.ctx);
  EXPECT_EQ(s.World().status, 2);
}

}  // namespace
}  // namespace va
