/*
 * Plays the yearly turn of rogue empires and of players on autopilot. ComputerEmpireOrders settles
 * ownership and autopilot flags first, so an empire changed there is already played in the same
 * call. It then builds one set of owner lists and goes through the empires by number, handing
 * those lists to the shared economy step and to the fleet and base orders. A rogue without worlds
 * skips the economy and only sends patrols.
 */
#include "rules/computer_empires.h"

#include <algorithm>
#include <string>

#include "gamedb/vocabulary.h"
#include "rules/commissioning.h"
#include "rules/computer_builds.h"
#include "rules/computer_fleet_orders.h"

namespace va {

namespace {

constexpr uint8_t kRogueNewFleetRoe = 10;
constexpr uint8_t kAutopilotNewFleetRoe = 6;
// A game starts in this year; an empire assigned by the sysop that has never
// played counts its idle years from here.
constexpr int kFirstYear = 3000;

int WorldsOwned(const GameState& game, int empire) {
  int n = 0;
  for (const PlanetRecord& p : game.planets)
    if (p.owner == empire) ++n;
  return n;
}

bool HasBuildOrders(const PlanetRecord& p) {
  for (int t = 1; t <= kUnitTypes; ++t)
    if (p.build[t] != 0) return true;
  return false;
}

void BecomeRogue(EmpireRecord& e, bool clear_enemies) {
  if (clear_enemies) e.enemy.fill(false);
  e.ownership = kRogue;
  e.player_name = std::string(EmpireRecord::kNameWidth, ' ');
  // Trailing blanks are ignored in the comparison, and an empire with another name keeps it.
  if (TrimRight(e.empire_name) == "In Civil Disorder") e.empire_name = "Rogues";
}

// Tax rate, commissioning, builds, merging and fleet orders: what a rogue
// with worlds and an autopilot empire share.
void RunEmpireEconomyAndFleets(RulesContext& ctx, const OwnerLists& lists, int empire, bool rogue) {
  GameState& game = ctx.game;
  EmpireRecord& e = game.Empire(empire);
  e.tax_rate = static_cast<uint8_t>(ComputerTaxRate(game, empire));
  uint8_t roe = rogue ? kRogueNewFleetRoe : kAutopilotNewFleetRoe;
  // Commissioning covers all worlds before the build step, so a starbase taken from the stardock
  // is already in play when that step asks whether one orbits.
  for (int n : lists.worlds().Of(empire)) CommissionStardock(ctx, n, roe);
  // On autopilot a single nonzero build count leaves the world as it is; a rogue's new orders are
  // added to the counts already there.
  for (int n : lists.worlds().Of(empire)) {
    // The player's own build orders stand.
    if (!rogue && HasBuildOrders(game.Planet(n))) continue;
    OrderComputerBuilds(ctx, n);
  }
  MergeFleetsAtWorlds(ctx, empire, rogue);
  GiveComputerFleetOrders(ctx, lists, empire, rogue);
}

}  // namespace

void SettleCivilDisorder(RulesContext& ctx, bool game_closed) {
  GameState& game = ctx.game;
  for (int k = 1; k <= game.EmpireCount(); ++k) {
    EmpireRecord& e = game.Empire(k);
    if (e.ownership == kUnowned && (game_closed || WorldsOwned(game, k) == 0)) BecomeRogue(e, game_closed);
  }
  // Runs after the conversions, so a new rogue without worlds gets its player enemies even if its
  // flags were just cleared.
  for (int k = 1; k <= game.EmpireCount(); ++k) {
    EmpireRecord& e = game.Empire(k);
    if (e.ownership != kRogue || WorldsOwned(game, k) != 0) continue;
    for (int other = 1; other <= game.EmpireCount() && other < static_cast<int>(e.enemy.size()); ++other)
      if (game.Empire(other).ownership == kPlayer) e.enemy[other] = true;
  }
}

void SwitchOnAutopilot(RulesContext& ctx) {
  GameState& game = ctx.game;
  int after = game.setup.autopilot_after_turns;
  if (after == 0) return;
  for (EmpireRecord& e : game.empires) {
    if (e.ownership != kPlayer || e.autopilot) continue;
    // last_played_year stays as it is: the door's first call reads its 0.
    int since = std::max<int>(e.last_played_year, kFirstYear);
    // A stored year of 0 counts from 3000: with a limit of 3, the autopilot comes on in 3003. The
    // signed difference stays negative if the stored year lies ahead.
    if (static_cast<int>(game.header.year) - since >= after) e.autopilot = true;
  }
}

void ConvertUnownedToRogues(RulesContext& ctx) { SettleCivilDisorder(ctx, true); }

void ComputerEmpireOrders(RulesContext& ctx) {
  GameState& game = ctx.game;
  SettleCivilDisorder(ctx, false);
  SwitchOnAutopilot(ctx);
  bool rogue_line = false, autopilot_line = false;
  const OwnerLists lists(game);
  for (int k = 1; k <= game.EmpireCount(); ++k) {
    const EmpireRecord& e = game.Empire(k);
    if (e.ownership == kRogue) {
      if (!rogue_line) {
        ctx.console.Line("Assigning fleet orders and build commands for computer controlled empires...");
        rogue_line = true;
      }
      if (lists.worlds().Of(k).empty()) {
        SendRoamingPatrols(ctx, lists, k);
        continue;
      }
      RunEmpireEconomyAndFleets(ctx, lists, k, true);
      GiveRogueBaseOrders(ctx, lists, k);
    } else if (e.ownership == kPlayer && e.autopilot) {
      if (!autopilot_line) {
        ctx.console.Line("Auto-piloting fleet orders and build commands for inactive players...");
        autopilot_line = true;
      }
      RunEmpireEconomyAndFleets(ctx, lists, k, false);
    }
  }
}

}  // namespace va
