// The missions aimed at a world: the gate of bombard, invade and blitz,
// viewing, scouting a sector or a system, and colonising.
#include "gamedb/vocabulary.h"
#include "rules/assault.h"
#include "rules/fleet_missions_steps.h"
#include "rules/movement.h"
#include "rules/world_data.h"

namespace va::missions {

namespace {

// Callers use this only for a world that passed OwnedByEmpire, because the owner number is used to
// look up the empire record.
std::string OwnerText(GameState& game, const PlanetRecord& p) { return EmpireNameText(game.Empire(p.owner), p.owner); }

// A world whose owner names no empire of the game (a foreign tool's file)
// counts as unowned.
bool OwnedByEmpire(const GameState& game, const PlanetRecord& p) {
  // Empire numbers start at 1, so an owner of 0 is unowned too: with 4 empires, owners 1 to 4
  // count, while 0 and 7 do not.
  return p.owner >= 1 && p.owner <= game.EmpireCount();
}

// Indexed by the mission number less 6. Each text begins with the bracket that closes the one left
// open by the target system piece before it.
const char* const kAbortOwnWorld[3] = {
    "), we are aborting our mission to bombard it. ",
    "), we are aborting our mission to invade it. ",
    "), we are aborting our mission to blitz it. ",
};

const char* const kAbortUnownedWorld[3] = {
    ") and have found an unowned world. Since there is nothing to destroy, "
    "we are aborting our bombardment mission and are awaiting new orders.",
    ") and have found an unowned world. Since the world needs terraforming, "
    "we are aborting the invasion and are awaiting new orders.",
    ") and have found an unowned world. Since the world needs terraforming, "
    "we are aborting our blitz mission and are awaiting new orders.",
};

}  // namespace

namespace {

// Turns the assault into a peaceful order towards the same world. A fleet with strength and a
// nonzero roe gets mission 5, any other gets mission 1, and both aim at depth 1. The fleet must be
// on mission 6, 7 or 8, since the text table has three entries.
[[gnu::cold, gnu::noinline]] void AbortAssaultOnOwnWorld(RulesContext& ctx, int index, const FleetRecord& f) {
  int kind = f.mission - 6;  // 0 bombard, 1 invade, 2 blitz
  bool guard = FleetStrength(f) > 0 && f.roe != 0;
  const char* next = guard ? "Until ordered otherwise, we are taking the initiative to guard this new world."
                     : kind == 0 ? "Until ordered otherwise, we are going to simply move to this new world."
                                 : "Until ordered otherwise, we are simply going to move to this new world.";
  SendFleetReport(ctx, f, "Since we now own the world in ", TargetSystemOf{f}, kAbortOwnWorld[kind], next);
  FleetRecord& m = Writable(ctx, index);
  m.mission = static_cast<uint8_t>(guard ? 5 : 1);
  m.target_z = 1;
  // Worked out last, from the record that already holds the new mission and target depth. A fleet
  // already under way keeps its speed.
  if (m.speed == 0) m.speed = RequiredSpeed(m);
}

// Clears the mission only; speed and target stay as they are.
[[gnu::cold, gnu::noinline]] void AbortAssaultOnUnownedWorld(RulesContext& ctx, int index, const FleetRecord& f) {
  int kind = f.mission - 6;
  SendFleetReport(ctx, f, "We have just enterd ", TargetSystemOf{f}, kAbortUnownedWorld[kind]);
  Writable(ctx, index).mission = 0;
}

}  // namespace

// The order of the tests decides when a fleet reacts. A target world that has become the fleet's
// own ends the mission at any distance, while a missing or unowned world is noticed only once the
// fleet is inside the target system. A world of another empire is assaulted from depth 1.0 on, so
// a fleet inside the system but short of that waits with its orders unchanged.
void AssaultGate(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  const GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  bool inside = InTargetSector(f) && InSystem(f.z);
  if (p == 0) {
    if (inside) ArriveAndAwaitOrders(ctx, index, f);
    return;
  }
  // Planet numbers start at 1 and the vector at 0. The 0 that stands for no world was handled
  // above and would index before the first planet here.
  const PlanetRecord& world = game.planets[p - 1];
  if (world.owner == f.owner) {
    AbortAssaultOnOwnWorld(ctx, index, f);
    return;
  }
  if (!inside) return;
  if (!OwnedByEmpire(game, world)) {
    AbortAssaultOnUnownedWorld(ctx, index, f);
    return;
  }
  if (f.z >= 1.0) RunAssault(ctx, index);
}

namespace {

// Unlike an aborted assault, the fleet ends up bound for the sector and not the world: mission 1
// with target depth 0 instead of 1.
[[gnu::cold, gnu::noinline]] void AbortViewingOwnWorld(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "Since we now own the world in ", TargetSystemOf{f}, "), we are aborting our viewing mission. ",
                  "Until ordered otherwise, we are simply going to proceed to Sector(", Number{f.target_x}, ",",
                  Number{f.target_y}, ") and then await new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 1;
  m.target_z = 0;
  if (m.speed == 0) m.speed = RequiredSpeed(m);
}

// The viewer has entered the system of world `p`.
[[gnu::cold, gnu::noinline]] void ViewWorld(RulesContext& ctx, int index, const FleetRecord& f, int p) {
  GameState& game = ctx.game;
  Writable(ctx, index).speed = 0;
  const PlanetRecord& world = game.Planet(p);
  // A reference to what this empire knows of the world, so the assignment after the report changes
  // the game.
  uint8_t& mark = Mark(game, p, f.owner);
  bool owned = OwnedByEmpire(game, world);
  // An unowned world is treated as never seen, whatever the mark says, because the colonized,
  // invaded and blitzed texts name an owner. A world marked invaded that has no owner now gets the
  // full analysis.
  const uint8_t known = owned ? mark : static_cast<uint8_t>(kKnowNothing);
  // Bombarded since it was last seen (or a mark of no meaning): nothing to
  // analyse.
  bool analysed = known == kKnowNothing || known == kKnowViewed || known == kKnowScouted || known == kKnowColonized ||
                  known == kKnowInvaded || known == kKnowBlitzed;
  // Passed to SendFleetReport as one piece of the text. For a mark outside the listed cases it
  // adds nothing, which leaves only the line about moving out.
  auto analysis = [&](ReportComposer& r) {
    switch (known) {
      case kKnowNothing:
      case kKnowViewed:
      case kKnowScouted:
        r.Append("We have entered ");
        AppendPiece(r, TargetSystemOf{f});
        r.Append(") and have completed a long range viewing analysis of ");
        if (owned) {
          r.Append("planet \"");
          r.Append(world.name);
          r.Append("\". The world is owned by ");
          r.Append(OwnerText(game, world));
          r.Append(" and ");
        } else {
          r.Append("the world found within. The world is unowned but ");
        }
        r.Append("has a potential of ");
        r.AppendNumber(world.potential);
        r.Append(" points. ");
        break;
      case kKnowColonized:
        r.Append("The world in ");
        AppendPiece(r, TargetSystemOf{f});
        r.Append(") has been terraformed by ");
        r.Append(OwnerText(game, world));
        r.Append(" since it was last viewed or scouted! ");
        break;
      case kKnowInvaded:
      case kKnowBlitzed:
        r.Append("The world in ");
        AppendPiece(r, TargetSystemOf{f});
        r.Append(known == kKnowInvaded ? ") has been under an invasion attack since it was last viewed or scouted. "
                                       : ") has been under a blitz attack since it was last viewed or scouted. ");
        r.Append("Its present owner is ");
        r.Append(OwnerText(game, world));
        r.Append(". ");
        break;
      default:
        break;
    }
  };
  SendFleetReport(ctx, f, analysis, "Until ordered otherwise, we will be moving out of the solar system.");
  // On an owned world a bombarded mark survives the visit, so a later scout can still report the
  // bombardment. A scouted mark drops to viewed, which makes a later scouting mission report the
  // world afresh.
  if (analysed) mark = kKnowViewed;
  LeaveSystem(Writable(ctx, index));
}

}  // namespace

// Ownership is tested before position, so the fleet gives up on its own world while still on the
// way.
void ViewMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  const GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  // The test of p must come first, as planets[p - 1] has no element for a p of 0.
  if (p != 0 && game.planets[p - 1].owner == f.owner) {
    AbortViewingOwnWorld(ctx, index, f);
    return;
  }
  // The depth must be exactly 1.0; at 0.9 in the right sector nothing happens yet.
  if (!(InTargetSector(f) && f.z == 1.0)) return;
  if (p == 0)
    ArriveAndAwaitOrders(ctx, index, f);
  else
    ViewWorld(ctx, index, f, p);
}

namespace {

[[gnu::cold, gnu::noinline]] void AbortScoutingSector(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "Since we have lost all of our scouts, we must abort our mission of ", "scouting Sector(",
                  Number{f.target_x}, ",", Number{f.target_y}, "). ",
                  "We are holding our current position and awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

// Keeps the mission, so the fleet goes on scouting. Clearing the speed also stops the arrival
// report from being sent again, because ScoutSectorMission asks for a nonzero speed.
[[gnu::cold, gnu::noinline]] void BeginScoutingSector(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "We have arrived at our destination and are beginning to scout this sector.");
  Writable(ctx, index).speed = 0;
}

}  // namespace

// The loss of the scouts is tested first and ends the mission wherever the fleet is. A fleet
// already halted at its target passes both tests and simply stays.
void ScoutSectorMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  if (f.scouts == 0)
    AbortScoutingSector(ctx, index, f);
  else if (AtTarget(f) && f.speed != 0)
    BeginScoutingSector(ctx, index, f);
}

namespace {

[[gnu::cold, gnu::noinline]] void AbortScoutingSystem(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "Since we have lost all of our scouts, we must abort our mission of ", "scouting ",
                  TargetSystemOf{f}, "). ", "We are holding our current position and are awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

// A scout at its target: in orbit around the world it watches, if any.
[[gnu::noinline]] void ScoutAtTarget(RulesContext& ctx, int index, const FleetRecord& f) {
  GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  if (p == 0) {
    ArriveAndAwaitOrders(ctx, index, f);
    return;
  }
  const PlanetRecord& world = game.Planet(p);
  // A change to the fleet's own flag is noticed only here at the target, whereas the viewing,
  // assault and colonising missions test for it on the way.
  if (world.owner == f.owner) {
    SendFleetReport(ctx, f, "Since we now control ", TargetSystemOf{f}, "),",
                    " we are aborting our scouting mission. Until ordered otherwise, we will be simply holding "
                    "our posistion and awaiting new orders.");
    FleetRecord& m = Writable(ctx, index);
    m.mission = 0;
    m.speed = 0;
    return;
  }
  // The mission is kept, so the scout stays in orbit and comes through here again on later calls.
  if (f.speed != 0) Writable(ctx, index).speed = 0;
  uint8_t& mark = Mark(game, p, f.owner);
  // Must be a copy: the mark is overwritten below, before the report text is chosen by its earlier
  // value.
  const uint8_t known = mark;
  bool owned = OwnedByEmpire(game, world);
  bool changed_since = known == kKnowColonized || known == kKnowInvaded || known == kKnowBombarded ||
                       known == kKnowBlitzed;
  // Scouted already (or a mark of no meaning): nothing new to tell.
  bool news = known == kKnowNothing || known == kKnowViewed || changed_since;
  // The data block is left out only for an unowned world with no change on record. If that world
  // was merely viewed before, the report is a single statement of its potential.
  bool block = owned || changed_since;
  // Set even when there is nothing to tell. The next call then finds the mark at scouted and stays
  // silent until something such as FoundColony changes it.
  mark = kKnowScouted;
  if (!news) return;
  ctx.StartReport(f.owner);
  ctx.report.FleetHeading(f);
  // Only the wording is skipped for a discarded report; its ending and the delivery below still
  // run.
  if (!ctx.report.discarding()) {
    ReportComposer& r = ctx.report;
    switch (known) {
      case kKnowNothing:
      case kKnowViewed:
        if (owned) {
          r.Append("We are in extended orbit around planet \"");
          r.Append(world.name);
          r.Append("\" and have compiled the following data:");
        } else {
          r.Append("We are in extended orbit around the world in ");
          AppendPiece(r, TargetSystemOf{f});
          r.Append("). The world is unowned but has a potential value of ");
          r.AppendNumber(world.potential);
          r.Append(" points.");
        }
        break;
      case kKnowColonized:
        r.Append("We have an update concerning the world in ");
        AppendPiece(r, TargetSystemOf{f});
        r.Append("). The world is no longer unowned but has been terraformed and colonized. ");
        r.Append("We have compiled the following data:");
        break;
      // The return on no news has already removed every other mark, so the last text below can
      // only mean a blitz.
      default:  // invaded, bombarded or blitzed since
        r.Append("We have an update concerning the world in ");
        AppendPiece(r, TargetSystemOf{f});
        r.Append(known == kKnowInvaded    ? "). The world has been attacked by an invasion fleet. "
                 : known == kKnowBombarded ? "). The world has been bombarded. "
                                           : "). The world has been attacked by a blitzing fleet. ");
        r.Append("We have compiled the following new data concerning this world:");
        break;
    }
  }
  if (block)
    AppendWorldDataBlock(ctx, p);
  else
    ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}

}  // namespace

// There is no test of speed here, unlike in ScoutSectorMission, so a halted scout keeps watching
// the world. Repeated reports are held back by the mark instead.
void ScoutSystemMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  if (f.scouts == 0)
    AbortScoutingSystem(ctx, index, f);
  else if (AtTarget(f))
    ScoutAtTarget(ctx, index, f);
}

namespace {

// Ends the mission on the spot; the target is kept in the record but no longer pursued.
[[gnu::cold, gnu::noinline]] void AbortColonizing(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "Since we have lost all of our ETAC ships, we must abort our mission of ",
                  "colonizing the world in ", TargetSystemOf{f}, "). ",
                  "We are holding our current position and awaiting new orders.");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

// Reached at any distance from the target, since ColonizeMission tests ownership before arrival.
[[gnu::cold, gnu::noinline]] void AbortColonizingOwnWorld(RulesContext& ctx, int index, const FleetRecord& f) {
  SendFleetReport(ctx, f, "Since we now own the world in ", TargetSystemOf{f},
                  "), we are holding our current position and are awaiting new orders.");
  Hold(Writable(ctx, index));
}

// World `p` of the colonists' target belongs to an empire.
[[gnu::noinline]] void ColonistsMeetAliens(RulesContext& ctx, int index, const FleetRecord& f, int p, bool at_depth) {
  GameState& game = ctx.game;
  const PlanetRecord& world = game.Planet(p);
  uint8_t& mark = Mark(game, p, f.owner);
  // The empire knows nothing of this world, so the colonists can find the aliens only by getting
  // there. Until then they fly on with no report.
  if (mark == kKnowNothing) {
    if (!at_depth) return;
    auto named = [&](ReportComposer& r) {
      // This is the name FoundColony gives a new colony, and the two strings must stay the same.
      // For such a world the piece adds nothing and the sentence runs straight on to its owner.
      if (world.name == "Not Named Yet") return;
      r.Append(", named \"");
      r.Append(world.name);
      r.Append("\", ");
    };
    SendFleetReport(ctx, f, "We have entered ", TargetSystemOf{f}, ") and have ",
                    "determined that aliens are already living on the world found within! We have gone ahead "
                    "and performed a long range viewing analysis and have determined that the world ",
                    named, "is owned by ", OwnerText(game, world), " and ", "has a potential of ",
                    Number{world.potential}, " points. ",
                    "We are aborting our mission and are leaving the alien solar system.");
    // From now on the empire knows of the world, so its next colonists take the branch below and
    // can turn back before arriving.
    mark = kKnowViewed;
    LeaveSystem(Writable(ctx, index));
    return;
  }
  // Depends on the numeric order of the marks: a value above kKnowScouted leaves the fleet and its
  // orders untouched.
  if (mark > kKnowScouted) return;
  // The mark is viewed or scouted here. A fleet already at the target depth has to leave the
  // system, while one still on the way stops where it is.
  if (at_depth) {
    SendFleetReport(ctx, f,
                    "We have received information from the Fleet Command Center notifying us that the world in ",
                    TargetSystemOf{f}, "), is inhabited by aliens. We are therefore aborting our mission ",
                    "and are leaving the alien solar system.");
    LeaveSystem(Writable(ctx, index));
  } else {
    SendFleetReport(ctx, f,
                    "We have received information from the Fleet Command Center notifying us that the world in ",
                    TargetSystemOf{f}, ") is inhabited by aliens. We are therefore aborting our mission ",
                    "and are holding our current position until further orders.");
    Hold(Writable(ctx, index));
  }
}

// The colonists have arrived at unowned world `p`.
[[gnu::cold, gnu::noinline]] void FoundColony(RulesContext& ctx, int index, const FleetRecord& f, int p) {
  GameState& game = ctx.game;
  PlanetRecord& world = game.Planet(p);
  // The world has changed hands before the report is sent, and fleets handled later in the same
  // pass already see the new owner.
  world.owner = f.owner;
  world.armies = 1;
  world.production = 1.0;
  world.status = 2;
  world.name = "Not Named Yet";
  EmpireRecord& empire = game.Empire(f.owner);
  // The count stops at 255 instead of going further.
  if (empire.planet_count < 255) ++empire.planet_count;
  // Empires that already knew something of the world now hold outdated knowledge. Their mark
  // becomes colonized, which makes ViewWorld and ScoutAtTarget announce the change. A zero mark
  // stays, so those empires still discover the world for themselves.
  for (int e = 1; e <= game.EmpireCount() && e <= 25; ++e) {
    uint8_t& m = Mark(game, p, e);
    if (m != 0) m = kKnowColonized;
  }
  SendFleetReport(ctx, f,
                  "We have arrived at our target world, successfully terraformed it, and have started a new colony. "
                  "We await new orders...");
  FleetRecord& m = Writable(ctx, index);
  m.mission = 0;
  m.speed = 0;
}

}  // namespace

// The tests run from the cheapest reason to stop to the actual landing. Without ETAC ships the
// mission ends anywhere, and so it does when the world is already the fleet's own. Only a world
// that no empire owns gets as far as the arrival test.
void ColonizeMission(RulesContext& ctx, const UnitDirectory&, int index, const FleetRecord& f) {
  const GameState& game = ctx.game;
  if (f.etacs == 0) {
    AbortColonizing(ctx, index, f);
    return;
  }
  int p = game.PlanetAt(f.target_x, f.target_y);
  // Compares rounded depth, which is enough to find the target empty or inhabited. Founding a
  // colony uses the stricter test below.
  bool at_depth = InTargetSector(f) && RoundedDepth(f.z) == TargetDepth(f.target_z);
  if (p == 0) {
    if (at_depth) ArriveAndAwaitOrders(ctx, index, f);
    return;
  }
  const PlanetRecord& world = game.planets[p - 1];
  if (world.owner == f.owner) {
    AbortColonizingOwnWorld(ctx, index, f);
    return;
  }
  if (OwnedByEmpire(game, world)) {
    ColonistsMeetAliens(ctx, index, f, p, at_depth);
    return;
  }
  // Normally the depth must match the target exactly. In week 52 it is enough to be anywhere
  // inside the system, so a fleet that is nearly there still founds its colony in that week.
  bool arrived = InTargetSector(f) && (f.z == TargetDepth(f.target_z) || (InSystem(f.z) && game.week == 52));
  if (arrived) FoundColony(ctx, index, f, p);
}

}  // namespace va::missions
