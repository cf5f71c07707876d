/*
 * Settles one starbase a week against its orders and its world. The step first compares place and
 * depth with the target and sets or clears in_transit, then uses that fresh flag to choose which
 * sector's world must still belong to the owner, so the two calls cannot change places. When the
 * world is lost the orders are rewritten: the base either leaves the system or stops where it is.
 */
#include "rules/starbase_assignments.h"

#include <cmath>
#include <string>

#include "rules/movement.h"
#include "rules/sightings.h"

namespace va {

namespace {

void SendBaseReport(RulesContext& ctx, const StarbaseRecord& b, const std::string& text) {
  ctx.StartReport(b.owner);
  ctx.report.StarbaseHeading(b);
  ctx.report.Append(text);
  ctx.report.EndOfTransmission();
  ctx.Deliver(b.owner);
}

// What a base does on the rare weeks it has something to do lives apart from
// the tests that find whether it has: the tests run for every base every week.

[[gnu::cold, gnu::noinline]] void BeginAssignment(RulesContext& ctx, StarbaseRecord& b, int depth) {
  b.in_transit = false;
  SendBaseReport(ctx, b,
                 std::string("We have arrived at our destination and are beginning our assignment of ") +
                     (depth == 1 ? "Protection & Enhancement." : "Deep-Space Surveillance."));
}

void TakeUpPost(RulesContext& ctx, StarbaseRecord& b) {
  int depth = TargetDepth(b.assignment);
  bool in_sector = b.x == b.target_x && b.y == b.target_y;
  // Depth must match exactly except in week 52, when 0.75 rounds to 1 and counts as arrived. The
  // depth itself stays 0.75, so the next week can find the base in transit again.
  bool there = in_sector && (b.z == depth || (ctx.game.week == 52 && RoundedDepth(b.z) == depth));
  if (!there) {
    b.in_transit = true;
    return;
  }
  if (b.in_transit) BeginAssignment(ctx, b, depth);
}

// World `p` of sector (wx, wy) (0: none) is not the base's owner's.
[[gnu::cold, gnu::noinline]] void LoseWorld(RulesContext& ctx, int index, StarbaseRecord& b, int p, int wx, int wy) {
  GameState& game = ctx.game;
  // A sector without a world is named by its system alone.
  std::string text = "Since we have lost control of ";
  if (p != 0) text += "planet \"" + game.Planet(p).name + "\" in ";
  text += "System(" + std::to_string(wx) + "," + std::to_string(wy);
  bool inside_that_system = b.x == wx && b.y == wy && InSystem(b.z);
  // A settled base, or one already inside the lost system, has to climb out; one still on its way
  // there stops instead.
  if (!b.in_transit || inside_that_system) {
    text += "), we are moving the base out of the solar system. ";
    text += "Our new destination is Sector(" + std::to_string(wx) + "," + std::to_string(wy) + ").";
    SendBaseReport(ctx, b, text);
    b.target_x = static_cast<uint8_t>(wx);
    b.target_y = static_cast<uint8_t>(wy);
    b.assignment = 0;
    b.in_transit = true;
    // Week 52 completes the climb here. The work entry changes place before the marks are cleared,
    // and they are cleared only if the base was inside, as otherwise it has not changed place.
    if (game.week == 52 && b.z != 0) {
      bool was_inside = InSystem(b.z);
      b.z = 0;
      game.SetWorkPlace(index, b.x, b.y, false);
      if (was_inside) ClearSightingMarks(ctx, index);
    }
    return;
  }
  text += "), we are holding our current position and awaiting new orders.";
  SendBaseReport(ctx, b, text);
  b.target_x = b.x;
  b.target_y = b.y;
  // Depth 0.2 gives assignment 0 and depth 0, an exact match, so the next step does not set
  // in_transit again.
  b.assignment = static_cast<uint8_t>(RoundedDepth(b.z));
  b.z = b.assignment;
  b.in_transit = false;
}

void CheckWorld(RulesContext& ctx, int index, StarbaseRecord& b) {
  const GameState& game = ctx.game;
  int wx, wy;
  if (!b.in_transit && InSystem(b.z)) {
    wx = b.x;
    wy = b.y;
  } else if (b.in_transit && TargetDepth(b.assignment) == 1) {
    wx = b.target_x;
    wy = b.target_y;
  } else {
    return;
  }
  int p = game.PlanetAt(wx, wy);
  if (p == 0 || game.planets[p - 1].owner != b.owner) LoseWorld(ctx, index, b, p, wx, wy);
}

}  // namespace

void StarbaseAssignmentStep(RulesContext& ctx, int index) {
  WorkEntry& w = ctx.game.work[index];
  if (!w.alive || w.kind != WorkKind::kStarbase) return;
  StarbaseRecord& b = ctx.game.BaseOf(w);
  TakeUpPost(ctx, b);
  CheckWorld(ctx, index, b);
}

}  // namespace va
