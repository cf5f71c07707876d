#include "rules/encounter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rules/test_game.h"

namespace va {
namespace {

using test::TestGame;

// Empire 1's fleet (fast destroyers) meets empire 2's fleet or starbase at
// (5,5) inside the system; empire 1 may own a world at (2,2) to turn to.
struct Scene {
  const char* name;
  int own_world_x;    // 0: empire 1 owns no world to turn to
  int world_owner;    // owner of the world at (5,5), -1 for none
  int mover_mission;
  int mover_roe;
  int other_mission;  // -1: the other is a starbase
  const char* text;   // the reported decision
  int mission_after;  // the mover's mission after the decision
  bool fight;
};

const Scene kScenes[] = {
    {"neutral fleet passing by", 0, -1, 1, 6, 1, "Ignoring alien fleet...", 1, false},
    {"guard against a bombardment of its named world", 0, 1, 5, 10, 6,
     "The alien fleet seems to be preparing to bombard our planet \"World1\". Accelerating to intercept alien fleet...",
     5, true},
    {"guard against a colonizer of an unowned world", 0, 0, 5, 10, 12,
     "The alien fleet seems to be preparing to colonize the world in this solar system. Accelerating to intercept "
     "alien fleet...",
     5, true},
    {"bombarder turned away by a guard, a world to turn to", 2, 2, 6, 0, 5,
     "The alien fleet is blocking our path to the target world. To follow our ROE, we must evade the alien fleet. We "
     "are therefore aborting our mission of bombarding the world in System(5,5). Until ordered otherwise, we will be "
     "seeking the safety of a friendly controlled solar system. Our new destination is planet \"World1\", located in "
     "System(2,2). ",
     2, false},
    {"bombarder turned away by a guard, nowhere to go", 0, 2, 6, 0, 5,
     "The alien fleet is blocking our path to the target world. To follow our ROE, we must evade the alien fleet. We "
     "are therefore aborting our mission of bombarding the world in System(5,5)and are leaving the solar system. Our "
     "new destination is Sector(5,5). ",
     1, false},
    {"invader kept off by a starbase, a world to turn to", 2, 2, 7, 0, -1,
     "The alien starbase is protecting the target world. This base must be eliminated before we can begin the "
     "invasion. However, since our ROE forbids us to attack a starbase, we must abort our mission of invading the "
     "world in System(5,5). Until ordered otherwise, we will be seeking the safety of a friendly controlled solar "
     "system. Our new destination is planet \"World1\", located in System(2,2). ",
     2, false},
    {"invader kept off by a starbase, nowhere to go", 0, 2, 7, 0, -1,
     "The alien starbase is protecting the target world. This base must be eliminated before we can begin the "
     "invasion. However, since our ROE forbids us to attack a starbase, we must abort our mission of invading the "
     "world in System(5,5).",
     0, false},
};

struct Outcome {
  std::string text;
  EncounterDecision decision;
  FleetRecord mover;
  bool mover_changed = false;
  // The fleets' kept visibilities after the decision: the markers set
  // before it unless the record was taken for change (NaN then).
  double mover_kept = 0;
  double other_kept = 0;
};

constexpr double kMoverMarker = -1.0;
constexpr double kOtherMarker = -2.0;

enum class Listener { kPlayer, kNoReports, kSilent };

Outcome Decide(const Scene& s, Listener who) {
  TestGame t(4, 5);
  if (who == Listener::kNoReports) t.game.Empire(1).ownership = kRogue;
  if (s.own_world_x) t.AddPlanet(s.own_world_x, s.own_world_x, 1);
  if (s.world_owner >= 0) t.AddPlanet(5, 5, s.world_owner);
  int m = t.AddFleet(1, 1, 5, 5, 1.0, 10);
  FleetRecord& mf = t.Fleet(m);
  mf.mission = static_cast<uint8_t>(s.mover_mission);
  mf.roe = static_cast<uint8_t>(s.mover_roe);
  mf.target_z = 1;
  mf.speed = 3;
  int other;
  int o = 0;
  if (s.other_mission >= 0) {
    o = t.AddFleet(2, 1, 5, 5, 1.0, 0);
    FleetRecord& of = t.Fleet(o);
    of.battleships = 2;  // slower than the destroyers: the interception needs no draw
    of.max_speed = MaxSpeed(of);
    of.mission = static_cast<uint8_t>(s.other_mission);
    of.target_z = 1;
    other = t.FleetEntry(o);
  } else {
    other = t.BaseEntry(t.AddBase(2, 1, 5, 5, 1.0));
  }
  t.Ready();
  const auto before = t.game.Fleet(m).Encode();
  t.game.KeepVisibility(m, kMoverMarker);
  if (o) t.game.KeepVisibility(o, kOtherMarker);
  int level = who == Listener::kSilent ? kDecisionSilent : kDecisionReported;
  t.ctx.StartReport(1);
  Outcome out;
  out.decision = s.other_mission >= 0 ? DecideAboutFleet(t.ctx, t.FleetEntry(m), other, level)
                                      : DecideAboutStarbase(t.ctx, t.FleetEntry(m), other, level);
  out.text = t.ctx.report.paragraph();
  const GameState& g = t.game;
  out.mover = g.Fleet(m);
  out.mover_changed = out.mover.Encode() != before;
  out.mover_kept = g.KeptVisibility(m);
  out.other_kept = o ? g.KeptVisibility(o) : kOtherMarker;
  return out;
}

// The decision's texts in the report, and the same decision and orders when
// the decision is silent or nobody keeps the report.
TEST(EncounterTest, DecisionTextsAndOrdersWhetherReportedOrNot) {
  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.name);
    Outcome reported = Decide(s, Listener::kPlayer);
    EXPECT_EQ(reported.text, s.text);
    EXPECT_EQ(reported.decision.fight, s.fight);
    const FleetRecord& after = reported.mover;
    EXPECT_EQ(after.mission, s.mission_after);
    if (s.mission_after == 2) {
      EXPECT_EQ(after.target_x, s.own_world_x);
      EXPECT_EQ(after.target_y, s.own_world_x);
    }
    // Only a decision that changes the mover's orders takes its record for
    // change; the other fleet's is only read.
    if (reported.mover_changed)
      EXPECT_TRUE(std::isnan(reported.mover_kept));
    else
      EXPECT_EQ(reported.mover_kept, kMoverMarker);
    EXPECT_EQ(reported.other_kept, kOtherMarker);
    for (Listener who : {Listener::kNoReports, Listener::kSilent}) {
      Outcome quiet = Decide(s, who);
      EXPECT_EQ(quiet.text, "");
      EXPECT_EQ(quiet.mover.Encode(), reported.mover.Encode());
      EXPECT_EQ(quiet.decision.fight, reported.decision.fight);
    }
  }
}

}  // namespace
}  // namespace va
