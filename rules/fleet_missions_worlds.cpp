// The missions aimed at a world: the gate of bombard, invade and blitz,
// viewing, scouting a sector or a system, and colonising.
#include "gamedb/vocabulary.h"
#include "rules/assault.h"
#include "rules/fleet_missions_steps.h"
#include "rules/movement.h"
#include "rules/world_data.h"

namespace va::missions {

namespace {

std::string OwnerText(GameState& game, const PlanetRecord& p) { return EmpireNameText(game.Empire(p.owner), p.owner); }

// A world whose owner names no empire of the game (a foreign tool's file)
// counts as unowned.
bool OwnedByEmpire(const GameState& game, const PlanetRecord& p) {
  return p.owner >= 1 && p.owner <= game.EmpireCount();
}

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

void AssaultGate(RulesContext& ctx, int index) {
  GameState& game = ctx.game;
  FleetRecord& f = game.FleetOf(game.work[index]);
  int kind = f.mission - 6;  // 0 bombard, 1 invade, 2 blitz
  int p = game.PlanetAt(f.target_x, f.target_y);
  bool inside = InTargetSector(f) && InSystem(f.z);
  if (p == 0) {
    if (inside) EndWithoutWorld(ctx, f);
    return;
  }
  const PlanetRecord& world = game.Planet(p);
  if (world.owner == f.owner) {
    std::string text = "Since we now own the world in " + TargetSystem(f) + kAbortOwnWorld[kind];
    int next_mission;
    if (FleetStrength(f) > 0 && f.roe != 0) {
      text += "Until ordered otherwise, we are taking the initiative to guard this new world.";
      next_mission = 5;
    } else {
      text += kind == 0 ? "Until ordered otherwise, we are going to simply move to this new world."
                        : "Until ordered otherwise, we are simply going to move to this new world.";
      next_mission = 1;
    }
    SendFleetReport(ctx, f, text);
    f.mission = static_cast<uint8_t>(next_mission);
    f.target_z = 1;
    if (f.speed == 0) f.speed = RequiredSpeed(f);
    return;
  }
  if (!inside) return;
  if (!OwnedByEmpire(game, world)) {
    SendFleetReport(ctx, f, "We have just enterd " + TargetSystem(f) + kAbortUnownedWorld[kind]);
    f.mission = 0;
    return;
  }
  if (f.z >= 1.0) RunAssault(ctx, index);
}

void ViewMission(RulesContext& ctx, FleetRecord& f) {
  GameState& game = ctx.game;
  int p = game.PlanetAt(f.target_x, f.target_y);
  if (p != 0 && game.Planet(p).owner == f.owner) {
    std::string sector = std::to_string(f.target_x) + "," + std::to_string(f.target_y);
    SendFleetReport(ctx, f,
                    "Since we now own the world in " + TargetSystem(f) + "), we are aborting our viewing mission. " +
                        "Until ordered otherwise, we are simply going to proceed to Sector(" + sector +
                        ") and then await new orders.");
    f.mission = 1;
    f.target_z = 0;
    if (f.speed == 0) f.speed = RequiredSpeed(f);
    return;
  }
  if (!(InTargetSector(f) && f.z == 1.0)) return;
  if (p == 0) {
    EndWithoutWorld(ctx, f);
    return;
  }
  f.speed = 0;
  const PlanetRecord& world = game.Planet(p);
  uint8_t& mark = Mark(game, p, f.owner);
  bool owned = OwnedByEmpire(game, world);
  std::string text;
  switch (owned ? mark : static_cast<uint8_t>(kKnowNothing)) {
    case kKnowNothing:
    case kKnowViewed:
    case kKnowScouted:
      text = "We have entered " + TargetSystem(f) + ") and have " + "completed a long range viewing analysis of ";
      if (owned)
        text += "planet " + Quoted(world.name) + ". The world is owned by " + OwnerText(game, world) + " and ";
      else
        text += "the world found within. The world is unowned but ";
      text += "has a potential of " + std::to_string(world.potential) + " points. ";
      break;
    case kKnowColonized:
      text = "The world in " + TargetSystem(f) + ") has been terraformed by " + OwnerText(game, world) +
             " since it was last viewed or scouted! ";
      break;
    case kKnowInvaded:
    case kKnowBlitzed:
      text = "The world in " + TargetSystem(f) +
             (mark == kKnowInvaded ? ") has been under an invasion attack since it was last viewed or scouted. "
                                   : ") has been under a blitz attack since it was last viewed or scouted. ") +
             "Its present owner is " + OwnerText(game, world) + ". ";
      break;
    default:  // bombarded since: nothing to analyse
      break;
  }
  bool analysed = !text.empty();
  text += "Until ordered otherwise, we will be moving out of the solar system.";
  SendFleetReport(ctx, f, text);
  if (analysed) mark = kKnowViewed;
  LeaveSystem(f);
}

void ScoutSectorMission(RulesContext& ctx, FleetRecord& f) {
  if (f.scouts == 0) {
    SendFleetReport(ctx, f,
                    std::string("Since we have lost all of our scouts, we must abort our mission of ") +
                        "scouting Sector(" + std::to_string(f.target_x) + "," + std::to_string(f.target_y) + "). " +
                        "We are holding our current position and awaiting new orders.");
    f.mission = 0;
    f.speed = 0;
    return;
  }
  if (AtTarget(f) && f.speed != 0) {
    SendFleetReport(ctx, f, "We have arrived at our destination and are beginning to scout this sector.");
    f.speed = 0;
  }
}

void ScoutSystemMission(RulesContext& ctx, FleetRecord& f) {
  GameState& game = ctx.game;
  if (f.scouts == 0) {
    SendFleetReport(ctx, f,
                    std::string("Since we have lost all of our scouts, we must abort our mission of ") + "scouting " +
                        TargetSystem(f) + "). " + "We are holding our current position and are awaiting new orders.");
    f.mission = 0;
    f.speed = 0;
    return;
  }
  if (!AtTarget(f)) return;
  int p = game.PlanetAt(f.target_x, f.target_y);
  if (p == 0) {
    EndWithoutWorld(ctx, f);
    return;
  }
  const PlanetRecord& world = game.Planet(p);
  if (world.owner == f.owner) {
    SendFleetReport(ctx, f,
                    "Since we now control " + TargetSystem(f) + ")," +
                        " we are aborting our scouting mission. Until ordered otherwise, we will be simply holding "
                        "our posistion and awaiting new orders.");
    f.mission = 0;
    f.speed = 0;
    return;
  }
  f.speed = 0;
  uint8_t& mark = Mark(game, p, f.owner);
  bool owned = OwnedByEmpire(game, world);
  std::string text;
  bool block = owned;
  switch (mark) {
    case kKnowNothing:
    case kKnowViewed:
      if (owned)
        text = "We are in extended orbit around planet " + Quoted(world.name) + " and have compiled the following data:";
      else
        text = "We are in extended orbit around the world in " + TargetSystem(f) + "). The world is unowned but " +
               "has a potential value of " + std::to_string(world.potential) + " points.";
      break;
    case kKnowColonized:
      text = "We have an update concerning the world in " + TargetSystem(f) +
             "). The world is no longer unowned but has been terraformed and colonized. " +
             "We have compiled the following data:";
      block = true;
      break;
    case kKnowInvaded:
    case kKnowBombarded:
    case kKnowBlitzed:
      text = "We have an update concerning the world in " + TargetSystem(f) +
             (mark == kKnowInvaded    ? "). The world has been attacked by an invasion fleet. "
              : mark == kKnowBombarded ? "). The world has been bombarded. "
                                       : "). The world has been attacked by a blitzing fleet. ") +
             "We have compiled the following new data concerning this world:";
      block = true;
      break;
    default:  // scouted already, nothing new
      break;
  }
  mark = kKnowScouted;
  if (text.empty()) return;
  ctx.StartReport(f.owner);
  ctx.report.FleetHeading(f);
  ctx.report.Append(text);
  if (block)
    AppendWorldDataBlock(ctx, p);
  else
    ctx.report.EndOfTransmission();
  ctx.Deliver(f.owner);
}

void ColonizeMission(RulesContext& ctx, FleetRecord& f) {
  GameState& game = ctx.game;
  if (f.etacs == 0) {
    SendFleetReport(ctx, f,
                    std::string("Since we have lost all of our ETAC ships, we must abort our mission of ") +
                        "colonizing the world in " + TargetSystem(f) + "). " +
                        "We are holding our current position and awaiting new orders.");
    f.mission = 0;
    f.speed = 0;
    return;
  }
  int p = game.PlanetAt(f.target_x, f.target_y);
  bool at_depth = InTargetSector(f) && RoundedDepth(f.z) == TargetDepth(f.target_z);
  if (p == 0) {
    if (at_depth) EndWithoutWorld(ctx, f);
    return;
  }
  PlanetRecord& world = game.Planet(p);
  if (world.owner == f.owner) {
    SendFleetReport(ctx, f,
                    "Since we now own the world in " + TargetSystem(f) +
                        "), we are holding our current position and are awaiting new orders.");
    Hold(f);
    return;
  }
  if (OwnedByEmpire(game, world)) {
    uint8_t& mark = Mark(game, p, f.owner);
    if (mark == kKnowNothing) {
      if (!at_depth) return;
      std::string text = "We have entered " + TargetSystem(f) + ") and have " +
                         "determined that aliens are already living on the world found within! We have gone ahead "
                         "and performed a long range viewing analysis and have determined that the world ";
      if (world.name != "Not Named Yet") text += ", named " + Quoted(world.name) + ", ";
      text += "is owned by " + OwnerText(game, world) + " and " + "has a potential of " +
              std::to_string(world.potential) + " points. " +
              "We are aborting our mission and are leaving the alien solar system.";
      SendFleetReport(ctx, f, text);
      mark = kKnowViewed;
      LeaveSystem(f);
      return;
    }
    if (mark > kKnowScouted) return;
    std::string text =
        "We have received information from the Fleet Command Center notifying us that the world in " + TargetSystem(f);
    if (at_depth) {
      text += "), is inhabited by aliens. We are therefore aborting our mission ";
      text += "and are leaving the alien solar system.";
      SendFleetReport(ctx, f, text);
      LeaveSystem(f);
    } else {
      text += ") is inhabited by aliens. We are therefore aborting our mission ";
      text += "and are holding our current position until further orders.";
      SendFleetReport(ctx, f, text);
      Hold(f);
    }
    return;
  }
  bool arrived = InTargetSector(f) && (f.z == TargetDepth(f.target_z) || (InSystem(f.z) && game.week == 52));
  if (!arrived) return;
  world.owner = f.owner;
  world.armies = 1;
  world.production = 1.0;
  world.status = 2;
  world.name = "Not Named Yet";
  EmpireRecord& empire = game.Empire(f.owner);
  if (empire.planet_count < 255) ++empire.planet_count;
  for (int e = 1; e <= game.EmpireCount() && e <= 25; ++e) {
    uint8_t& m = Mark(game, p, e);
    if (m != 0) m = kKnowColonized;
  }
  SendFleetReport(ctx, f,
                  "We have arrived at our target world, successfully terraformed it, and have started a new colony. "
                  "We await new orders...");
  f.mission = 0;
  f.speed = 0;
}

}  // namespace va::missions
