#include "rules/battle_report.h"

#include <vector>

#include "gamedb/vocabulary.h"
#include "rules/encounter.h"
#include "rules/friendly_world.h"
#include "rules/movement.h"

namespace va {

namespace {

std::string Counted(int n, const char* word) { return std::to_string(n) + word + (n > 1 ? "s" : ""); }

std::string SystemText(int x, int y) { return "System(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

std::string EmpireOf(RulesContext& ctx, int empire) { return EmpireNameText(ctx.game.Empire(empire), empire); }

std::string FleetName(uint16_t id) { return "the " + Ordinal(id) + " Fleet"; }

bool AnyLoss(const UnitCounts& before, const UnitCounts& after) {
  for (int t = 1; t <= kBattleUnitTypes; ++t)
    if (before[t] > after[t]) return true;
  return false;
}

UnitCounts Losses(const BattleParty& p) {
  UnitCounts c{};
  for (int t = 1; t <= kBattleUnitTypes; ++t) c[t] = p.before[t] > p.after[t] ? p.before[t] - p.after[t] : 0;
  return c;
}

UnitCounts WithoutBase(UnitCounts c) {
  c[kUnitStarbase] = 0;
  return c;
}

// The outcome paragraph of one side's report, after the forces.
void AppendOutcome(RulesContext& ctx, const BattleParty& we, const BattleParty& they, int side_no) {
  bool they_lost = AnyLoss(they.before, they.after);
  if (we.survived()) {
    if (they_lost) {
      if (!they.survived()) {
        ctx.report.Append("The aliens were completely destroyed. ");
      } else {
        if (we.scattered)
          ctx.report.Append("To avoid the total destruction of our fleet, we were forced to scatter. However, we were able to destroy ");
        else if (we.fled)
          ctx.report.Append("Though we fled the scene, we were able to destroy ");
        else if (they.scattered)
          ctx.report.Append("Though part of the alien fleet scattered, we were still able to destroy ");
        else if (they.fled)
          ctx.report.Append("Before the fight was over, we had the aliens fleeing before us. We destroyed ");
        else
          ctx.report.Append("We were able to destroy ");
        ctx.report.Append(ShipListText(Losses(they), they.base_id));
      }
    } else if (we.scattered) {
      ctx.report.Append(side_no == 1 ? "To avoid the total destruction of our fleet, we were forced to scatter and were unable to inflict any alien losses. "
                                     : "To avoid the total destruction of our fleet, we were forced to scatter. No alien ships were destroyed. ");
    } else if (we.fled) {
      ctx.report.Append("After reviewing our ROE and the combat situation, we fled and were unable to inflict any alien losses. ");
    } else if (they.scattered) {
      ctx.report.Append("Though we were unable to inflict losses, we did force the alien fleet to scatter. ");
    } else if (they.fled) {
      ctx.report.Append("The aliens fled before us. No alien ships were destroyed. ");
    } else {
      ctx.report.Append("We were unable to destroy any alien ships. ");
    }
  } else if (they.survived()) {
    ctx.report.Append(they_lost ? "The flight recorder recorded alien ship casualties of " +
                                      ShipListText(Losses(they), they.base_id)
                                : std::string("The flight recorder had no record of alien ships destroyed. "));
  } else {
    ctx.report.Append("After reviewing the debris, we have concluded that both sides destroyed each other.");
  }
  if (we.survived())
    ctx.report.Append(AnyLoss(we.before, we.after) ? "We lost " + ShipListText(Losses(we), we.base_id)
                                                   : std::string("Luckily, we suffered no losses. "));
}

void Side1Opening(RulesContext& ctx, const BattleRecord& r) {
  GameState& g = ctx.game;
  const BattleParty& we = r.side[0];
  const BattleParty& they = r.side[1];
  std::string target = they.fleet_entry >= 0 && they.base_entry >= 0
                           ? "both " + FleetName(they.fleet_id) + " and Starbase " + std::to_string(they.base_id)
                       : they.base_entry >= 0 ? "Starbase " + std::to_string(they.base_id)
                                              : FleetName(they.fleet_id);
  target += " of " + EmpireOf(ctx, they.owner);
  if (we.survived()) {
    ctx.report.FleetHeading(g.FleetOf(g.work[we.fleet_entry]));
    ctx.report.Append((r.outcome.surprise ? "We managed to catch " : "We successfully intercepted ") + target +
                      (r.outcome.surprise ? " by surprise! Our fleet contained " : ". We had ") +
                      ShipListText(we.before, 0));
  } else {
    ctx.report.CommandCenterHeading();
    ctx.report.Append("We lost all contact with " + FleetName(we.fleet_id) + " shortly after it intercepted " + target +
                      " in " + PlaceOpen(r.x, r.y, r.z) + "). Records show " + FleetName(we.fleet_id) +
                      " was composed of " + ShipListText(we.before, 0));
  }
}

void Side2Opening(RulesContext& ctx, const BattleRecord& r) {
  GameState& g = ctx.game;
  const BattleParty& we = r.side[1];
  const BattleParty& they = r.side[0];
  bool fleet = we.fleet_entry >= 0, base = we.base_entry >= 0;
  std::string attacker = Ordinal(they.fleet_id) + " Fleet of " + EmpireOf(ctx, they.owner) + " in " +
                         PlaceOpen(r.x, r.y, r.z) + "). ";
  if (we.survived()) {
    bool fleet_heading = we.fleet_survived();
    if (fleet_heading)
      ctx.report.FleetHeading(g.FleetOf(g.work[we.fleet_entry]));
    else
      ctx.report.StarbaseHeading(g.BaseOf(g.work[we.base_entry]));
    if (r.outcome.surprise)
      ctx.report.Append("We were ambushed by the ");
    else if (fleet && base)
      ctx.report.Append(fleet_heading ? "We and Starbase " + std::to_string(we.base_id) + " were attacked by the "
                                      : "The " + Ordinal(we.fleet_id) + " Fleet and ourselves were attacked by the ");
    else
      ctx.report.Append("We were attacked by the ");
    ctx.report.Append(attacker);
    if (fleet) ctx.report.Append("Our force contained " + ShipListText(we.before, we.base_id));
  } else {
    ctx.report.CommandCenterHeading();
    if (fleet && base)
      ctx.report.Append("We lost all contact with both Starbase " + std::to_string(we.base_id) + " and " +
                        FleetName(we.fleet_id) + " shortly after they were attacked by the ");
    else if (base)
      ctx.report.Append("We lost all contact with Starbase " + std::to_string(we.base_id) +
                        " shortly after it was attacked by the ");
    else
      ctx.report.Append("We lost all contact with " + FleetName(we.fleet_id) + " shortly after it was " +
                        (r.outcome.surprise ? "ambushed by the " : "attacked by the "));
    ctx.report.Append(attacker);
    if (fleet)
      ctx.report.Append("Records show " + FleetName(we.fleet_id) + " was composed of " +
                        ShipListText(WithoutBase(we.before), 0));
  }
}

void WriteSideReport(RulesContext& ctx, const BattleRecord& r, int side_no) {
  GameState& g = ctx.game;
  const BattleParty& we = r.side[side_no - 1];
  const BattleParty& they = r.side[2 - side_no];
  ctx.report.Start();
  if (side_no == 1)
    Side1Opening(ctx, r);
  else
    Side2Opening(ctx, r);
  ctx.report.Append((we.survived() ? "Alien force contained "
                                   : "According to a burnt flight recorder we recovered, the alien force initially contained ") +
                    ShipListText(they.before, they.base_id));
  if (r.outcome.took_place)
    AppendOutcome(ctx, we, they, side_no);
  else
    ctx.report.Append(side_no == 1 ? "Following our rules of engagement, we evaded the aliens. "
                                   : "After looking us over, the aliens had second thoughts and fled. ");
  if (we.fleet_survived() && (side_no == 1 || ShipTotal(we.after) > 0)) {
    FleetRecord& f = g.FleetOf(g.work[we.fleet_entry]);
    bool base_fought = r.side[0].base_entry >= 0 || r.side[1].base_entry >= 0;
    if (we.scattered)
      RegroupAfterScattering(ctx, f);
    else if (we.fled)
      FlightAfterFleeing(ctx, f, they, base_fought);
  }
  ctx.report.EndOfTransmission();
  ctx.Deliver(we.owner);
}

uint8_t TopSpeed(const FleetRecord& f) { return f.max_speed != 0 ? f.max_speed : MaxSpeed(f); }

void HeadFor(FleetRecord& f, const FriendlyWorld& w) {
  f.target_x = static_cast<uint8_t>(w.x);
  f.target_y = static_cast<uint8_t>(w.y);
  f.target_z = 1;
  f.mission = 2;
  f.speed = TopSpeed(f);
}

}  // namespace

std::string JoinedList(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) s += i + 1 == items.size() ? " and " : ", ";
    s += items[i];
  }
  return s;
}

std::string QuotedName(const std::string& name) { return "\"" + name + "\""; }

std::vector<std::string> ShipListItems(const UnitCounts& c, const std::string& transport_note) {
  std::vector<std::string> items;
  if (c[kUnitBattleship]) items.push_back(Counted(c[kUnitBattleship], " battleship"));
  if (c[kUnitCruiser]) items.push_back(Counted(c[kUnitCruiser], " cruiser"));
  if (c[kUnitDestroyer]) items.push_back(Counted(c[kUnitDestroyer], " destroyer"));
  int transports = c[kUnitEmptyTransport] + c[kUnitLoadedTransport];
  if (transports) {
    std::string t = Counted(transports, " troop transport ship");
    int armies = c[kUnitLoadedTransport];
    if (armies) t += " carrying " + std::to_string(armies) + (armies == 1 ? " army" : " armies");
    items.push_back(t + transport_note);
  }
  if (c[kUnitEtac]) items.push_back(Counted(c[kUnitEtac], " ETAC ship"));
  if (c[kUnitScout]) items.push_back(Counted(c[kUnitScout], " scout"));
  return items;
}

std::string ShipListText(const UnitCounts& c, int base_id) {
  std::vector<std::string> items = ShipListItems(c);
  std::string s = items.empty() ? "" : JoinedList(items) + ". ";
  if (c[kUnitStarbase] && base_id) s += "Starbase " + std::to_string(base_id) + ". ";
  return s;
}

void WriteBattleReports(RulesContext& ctx, const BattleRecord& battle) {
  WriteSideReport(ctx, battle, 1);
  WriteSideReport(ctx, battle, 2);
}

bool RegroupAfterScattering(RulesContext& ctx, FleetRecord& f) {
  if (f.mission == 2) return false;
  FriendlyWorld w = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (!w.found) return false;
  GameState& g = ctx.game;
  std::string of;
  std::string where = SystemText(f.target_x, f.target_y);
  switch (f.mission) {
    case 5: {
      int n = g.PlanetAt(f.target_x, f.target_y);
      bool own_named = n && g.Planet(n).owner == f.owner && g.Planet(n).name != "Unowned";
      of = " of guarding " + (own_named ? "planet " + QuotedName(g.Planet(n).name) : "the world in " + where);
      break;
    }
    case 6: of = " of bombarding the world in " + where; break;
    case 7: of = " of invading the world in " + where; break;
    case 8: of = " of blitzing the world in " + where; break;
    case 9: of = " of viewing the world in " + where; break;
    case 11: of = " of scouting " + where; break;
    case 12: of = " of colonizing the world in " + where; break;
    default: break;
  }
  std::string text = "After reassembling our fleet, we've decided to ";
  if (f.mission != 0) text += "abort our mission" + of + " and to ";
  text += "seek the safety of a friendly controlled solar system at maximum speed. Until ordered otherwise, we are "
          "going to avoid contact with alien crafts. Our new destination is " +
          DestinationWorldText(g.Planet(w.planet), w.x, w.y);
  ctx.report.Append(text);
  HeadFor(f, w);
  f.roe = 0;
  return true;
}

bool FlightAfterFleeing(RulesContext& ctx, FleetRecord& f, const BattleParty& enemy, bool base_fought) {
  GameState& g = ctx.game;
  if (f.mission == 2 || !InSystem(f.z) || f.x != f.target_x || f.y != f.target_y) return false;
  const FleetRecord* o = enemy.fleet_entry >= 0 ? &g.FleetOf(g.work[enemy.fleet_entry]) : nullptr;
  int world = g.PlanetAt(f.x, f.y);
  std::string text;
  bool enemy_attacks_here = o && (o->mission == 6 || o->mission == 7 || o->mission == 8) && o->target_x == f.x &&
                            o->target_y == f.y && RoundedDepth(o->z) == TargetDepth(o->target_z);
  bool enemy_holds = o && (((o->mission == 4 || o->mission == 5) && o->x == o->target_x && o->y == o->target_y &&
                            RoundedDepth(o->z) == TargetDepth(o->target_z)) ||
                           o->speed == 0);
  bool attacking = f.mission == 6 || f.mission == 7 || f.mission == 8 || f.mission == 12;
  if (f.mission == 5 && enemy_attacks_here && !base_fought && world && g.Planet(world).owner == f.owner) {
    text = std::string("The aliens seem to be preparing to ") + IntentVerb(o->mission) + " our planet " +
           g.Planet(world).name + "! Since we cannot stop them, we are aborting our mission of guarding this system. ";
  } else if (attacking && (enemy_holds || enemy.base_survived())) {
    text = std::string(enemy.base_survived() ? "Since we cannot get past the alien starbase, we cannot "
                                             : "The aliens are guarding the world in this solar system. Since we "
                                               "cannot get past them, we cannot ") +
           IntentVerb(f.mission) + " the target world and are thus aborting our mission. ";
  } else {
    return false;
  }
  FriendlyWorld w = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (!w.found) return false;
  ctx.report.Append(text + "Until ordered otherwise, we will be seeking the safety of a friendly controlled solar "
                           "system. Our new destination is " +
                    DestinationWorldText(g.Planet(w.planet), w.x, w.y));
  HeadFor(f, w);
  return true;
}

}  // namespace va
