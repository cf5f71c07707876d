/*
 * Turns the record of a finished battle into two prose reports, one for each side, and gives a
 * surviving fleet that scattered or fled new orders where they apply. WriteBattleReports handles
 * side 1 and then side 2: each pass starts a report, composes the opening, the enemy's forces and
 * the outcome, lets the follow-up orders add their sentences, then closes and delivers it. The
 * pieces all write to the one composer in the context, so the sequence of calls is the sequence of
 * sentences. The public string helpers give the same ship wording outside a report.
 */
#include "rules/battle_report.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "gamedb/vocabulary.h"
#include "rules/encounter.h"
#include "rules/report_pieces.h"
#include "rules/friendly_world.h"
#include "rules/movement.h"

namespace va {

namespace {

// The word brings its own leading space: 1 gives "1 cruiser", 3 gives "3 cruisers". Zero would
// read "0 cruiser", so callers leave out empty counts first.
std::string Counted(int n, const char* word) { return std::to_string(n) + word + (n > 1 ? "s" : ""); }

// Runs over the base slot too, so a side that loses just its starbase counts as having losses.
bool AnyLoss(const UnitCounts& before, const UnitCounts& after) {
  for (int t = 1; t <= kBattleUnitTypes; ++t)
    if (before[t] > after[t]) return true;
  return false;
}

// A slot that did not shrink gives 0, never a negative number, and so drops out of the printed
// list. The base slot becomes 1 when the base fell, which is what makes ShipList name it among the
// losses.
UnitCounts Losses(const BattleParty& p) {
  UnitCounts c{};
  for (int t = 1; t <= kBattleUnitTypes; ++t) c[t] = p.before[t] > p.after[t] ? p.before[t] - p.after[t] : 0;
  return c;
}

// Works on its own copy, so the battle record keeps its base count.
UnitCounts WithoutBase(UnitCounts c) {
  c[kUnitStarbase] = 0;
  return c;
}

// The ship list: the items joined by ", " and the last by " and ", then ". ",
// followed by "Starbase n. " when the base slot and the base number are set.
// Written into `out` (room for kShipListRoom characters); returns the length.
// Composed whole in the paragraph's room, which leaves the paragraph as the
// pieces appended one by one would.
constexpr size_t kShipListRoom = 640;  // six items of the longest numbers and words, and the base

// A piece of the list padded to a fixed size, so that it is copied in a few
// moves whatever its length (the room leaves space for the padding).
struct ListWord {
  // Must hold the longest word: " troop transport ship" takes 21 of the 24 characters.
  char text[24];
  size_t size;
};

// The rest of the array stays zero. As the words are constexpr, one longer than the array would
// stop the build instead of overrunning.
constexpr ListWord Word(std::string_view text) {
  ListWord w{};
  for (size_t i = 0; i < text.size(); ++i) w.text[i] = text[i];
  w.size = text.size();
  return w;
}

// For 2 battleships, 1 cruiser, 1 empty and 3 loaded transports it writes "2 battleships, 1
// cruiser and 4 troop transport ships carrying 3 armies. ". The result is not zero-terminated, so
// callers must use the returned length.
size_t ShipList(char* out, const UnitCounts& c, int base_id) {
  static constexpr ListWord kWords[6] = {Word(" battleship"),          Word(" cruiser"),   Word(" destroyer"),
                                         Word(" troop transport ship"), Word(" ETAC ship"), Word(" scout")};
  static constexpr ListWord kAnd = Word(" and "), kComma = Word(", "), kArmy = Word(" army"),
                            kArmies = Word(" armies");
  // The order here must match kWords. Both kinds of transport are merged into one item, and the
  // loaded ones reappear below as the armies carried.
  const int n[6] = {c[kUnitBattleship], c[kUnitCruiser], c[kUnitDestroyer],
                    c[kUnitEmptyTransport] + c[kUnitLoadedTransport], c[kUnitEtac], c[kUnitScout]};
  char* p = out;
  auto put = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
  auto put_word = [&p](const ListWord& w) {
    // Copies the whole padded array but advances by the real length, so the next piece overwrites
    // the padding. Padding after the last piece lies beyond the returned length, yet the buffer
    // must still have space for it.
    std::memcpy(p, w.text, sizeof w.text);
    p += w.size;
  };
  auto number = [&p](long long v) { p = WriteDecimal(p, v); };
  int items = 0;
  // The number of kinds present has to be known beforehand, since the joining word depends on
  // whether an item is the last.
  for (int v : n) items += v != 0;
  int i = 0;
  for (int t = 0; t < 6; ++t) {
    if (n[t] == 0) continue;
    // With three items, the second gets ", " before it (1 + 1 is not 3) and the third gets " and
    // ".
    if (i > 0) put_word(i + 1 == items ? kAnd : kComma);
    number(n[t]);
    put_word(kWords[t]);
    if (n[t] > 1) *p++ = 's';
    int armies = c[kUnitLoadedTransport];
    // Index 3 is the transport item. Each loaded transport counts as one army, and the plural "s"
    // is already in place before "carrying".
    if (t == 3 && armies) {
      put(" carrying ");
      number(armies);
      put_word(armies == 1 ? kArmy : kArmies);
    }
    ++i;
  }
  // Without ships there is no list to close, so a lone base gives just "Starbase 4. ", and no
  // ships and no base give nothing.
  if (items) put(". ");
  // Both conditions matter: passing a base number of 0 hides the base even when its slot is set.
  if (c[kUnitStarbase] && base_id) {
    put("Starbase ");
    number(base_id);
    put(". ");
  }
  return static_cast<size_t>(p - out);
}

// Written takes the end of the text, not its length, and must follow WriteSpace with nothing
// appended in between.
void PutShipList(ReportComposer& r, const UnitCounts& c, int base_id) {
  char* text = r.WriteSpace(kShipListRoom);
  r.Written(text + ShipList(text, c, base_id));
}

// "the 3rd Fleet"
void PutFleetName(ReportComposer& r, uint16_t id) {
  r.Append("the ");
  r.AppendOrdinal(id);
  r.Append(" Fleet");
}

// The outcome paragraph of one side's report, after the forces.
void AppendOutcome(RulesContext& ctx, const BattleParty& we, const BattleParty& they, int side_no) {
  ReportComposer& r = ctx.report;
  // Ships that escaped are in `after`, so they are not counted as losses here.
  bool they_lost = AnyLoss(they.before, they.after);
  if (we.survived()) {
    if (they_lost) {
      if (!they.survived()) {
        r.Append("The aliens were completely destroyed. ");
      } else {
        // One phrase is chosen, and our own scattering or flight comes before the enemy's. If we
        // fled while they scattered, the report speaks of our flight.
        if (we.scattered)
          r.Append("To avoid the total destruction of our fleet, we were forced to scatter. However, we were able to destroy ");
        else if (we.fled)
          r.Append("Though we fled the scene, we were able to destroy ");
        else if (they.scattered)
          r.Append("Though part of the alien fleet scattered, we were still able to destroy ");
        else if (they.fled)
          r.Append("Before the fight was over, we had the aliens fleeing before us. We destroyed ");
        else
          r.Append("We were able to destroy ");
        // The base number is passed every time, but the base is named only if it was destroyed,
        // because otherwise its loss count is 0.
        PutShipList(r, Losses(they), they.base_id);
      }
    } else if (we.scattered) {
      r.Append(side_no == 1 ? "To avoid the total destruction of our fleet, we were forced to scatter and were unable to inflict any alien losses. "
                            : "To avoid the total destruction of our fleet, we were forced to scatter. No alien ships were destroyed. ");
    } else if (we.fled) {
      r.Append("After reviewing our ROE and the combat situation, we fled and were unable to inflict any alien losses. ");
    } else if (they.scattered) {
      r.Append("Though we were unable to inflict losses, we did force the alien fleet to scatter. ");
    } else if (they.fled) {
      r.Append("The aliens fled before us. No alien ships were destroyed. ");
    } else {
      r.Append("We were unable to destroy any alien ships. ");
    }
  } else if (they.survived()) {
    if (they_lost) {
      r.Append("The flight recorder recorded alien ship casualties of ");
      PutShipList(r, Losses(they), they.base_id);
    } else {
      r.Append("The flight recorder had no record of alien ships destroyed. ");
    }
  } else {
    r.Append("After reviewing the debris, we have concluded that both sides destroyed each other.");
  }
  // A side wiped out gets no loss list: its opening has already given what it started with, and
  // all of that is gone.
  if (we.survived()) {
    if (AnyLoss(we.before, we.after)) {
      r.Append("We lost ");
      PutShipList(r, Losses(we), we.base_id);
    } else {
      r.Append("Luckily, we suffered no losses. ");
    }
  }
}

// "both the 2nd Fleet and Starbase 4 of \"name\", (Empire #n)" and the like.
void PutSide1Target(RulesContext& ctx, const BattleParty& they) {
  ReportComposer& r = ctx.report;
  // An entry of -1 means that part is absent, so the last branch relies on a target without a base
  // having a fleet.
  if (they.fleet_entry >= 0 && they.base_entry >= 0) {
    r.Append("both ");
    PutFleetName(r, they.fleet_id);
    r.Append(" and Starbase ");
    r.AppendNumber(they.base_id);
  } else if (they.base_entry >= 0) {
    r.Append("Starbase ");
    r.AppendNumber(they.base_id);
  } else {
    PutFleetName(r, they.fleet_id);
  }
  r.Append(" of ");
  AppendEmpireName(ctx, they.owner);
}

void Side1Opening(RulesContext& ctx, const BattleRecord& b) {
  GameState& g = ctx.game;
  ReportComposer& r = ctx.report;
  const BattleParty& we = b.side[0];
  const BattleParty& they = b.side[1];
  // A surviving fleet reports under its own heading; otherwise the command center reports the loss
  // of contact and has to state the place and the fleet itself.
  if (we.survived()) {
    r.FleetHeading(g.FleetOf(g.work[we.fleet_entry]));
    r.Append(b.outcome.surprise ? "We managed to catch " : "We successfully intercepted ");
    PutSide1Target(ctx, they);
    r.Append(b.outcome.surprise ? " by surprise! Our fleet contained " : ". We had ");
    PutShipList(r, we.before, 0);
  } else {
    r.CommandCenterHeading();
    r.Append("We lost all contact with ");
    PutFleetName(r, we.fleet_id);
    r.Append(" shortly after it intercepted ");
    PutSide1Target(ctx, they);
    r.Append(" in ");
    AppendPlaceOpen(r, b.x, b.y, b.z);
    // AppendPlaceOpen leaves its bracket open so that the caller can choose how the sentence goes
    // on; the ")" has to come from here.
    r.Append("). Records show ");
    PutFleetName(r, we.fleet_id);
    r.Append(" was composed of ");
    PutShipList(r, we.before, 0);
  }
}

// "3rd Fleet of \"name\", (Empire #n) in System(x,y). "
void PutAttacker(RulesContext& ctx, const BattleRecord& b, const BattleParty& they) {
  ReportComposer& r = ctx.report;
  // Starts without "the", so each opening must end with "the " before calling this.
  r.AppendOrdinal(they.fleet_id);
  r.Append(" Fleet of ");
  AppendEmpireName(ctx, they.owner);
  r.Append(" in ");
  AppendPlaceOpen(r, b.x, b.y, b.z);
  r.Append("). ");
}

void Side2Opening(RulesContext& ctx, const BattleRecord& b) {
  GameState& g = ctx.game;
  ReportComposer& r = ctx.report;
  const BattleParty& we = b.side[1];
  const BattleParty& they = b.side[0];
  bool fleet = we.fleet_entry >= 0, base = we.base_entry >= 0;
  if (we.survived()) {
    // The fleet speaks for the side while it has ships. If it has none, survived() guarantees that
    // the base is standing, so the base entry looked up below is valid.
    bool fleet_heading = we.fleet_survived();
    if (fleet_heading)
      r.FleetHeading(g.FleetOf(g.work[we.fleet_entry]));
    else
      r.StarbaseHeading(g.BaseOf(g.work[we.base_entry]));
    // Surprise is tested first, so an ambushed fleet and base do not name each other in this
    // sentence; the base still appears in the force list.
    if (b.outcome.surprise) {
      r.Append("We were ambushed by the ");
    } else if (fleet && base) {
      if (fleet_heading) {
        r.Append("We and Starbase ");
        r.AppendNumber(we.base_id);
        r.Append(" were attacked by the ");
      } else {
        r.Append("The ");
        r.AppendOrdinal(we.fleet_id);
        r.Append(" Fleet and ourselves were attacked by the ");
      }
    } else {
      r.Append("We were attacked by the ");
    }
    PutAttacker(ctx, b, they);
    // A base fighting alone has no force to list, as the heading already identifies it.
    if (fleet) {
      r.Append("Our force contained ");
      PutShipList(r, we.before, we.base_id);
    }
  } else {
    r.CommandCenterHeading();
    if (fleet && base) {
      r.Append("We lost all contact with both Starbase ");
      r.AppendNumber(we.base_id);
      r.Append(" and ");
      PutFleetName(r, we.fleet_id);
      r.Append(" shortly after they were attacked by the ");
    } else if (base) {
      r.Append("We lost all contact with Starbase ");
      r.AppendNumber(we.base_id);
      r.Append(" shortly after it was attacked by the ");
    } else {
      r.Append("We lost all contact with ");
      PutFleetName(r, we.fleet_id);
      r.Append(" shortly after it was ");
      r.Append(b.outcome.surprise ? "ambushed by the " : "attacked by the ");
    }
    PutAttacker(ctx, b, they);
    if (fleet) {
      r.Append("Records show ");
      PutFleetName(r, we.fleet_id);
      r.Append(" was composed of ");
      // The sentence describes the fleet alone, and the base was named earlier in the paragraph.
      PutShipList(r, WithoutBase(we.before), 0);
    }
  }
}

// The text of one side's report, up to the orders that follow the battle.
// Reads the game only.
void ComposeSideReport(RulesContext& ctx, const BattleRecord& b, int side_no) {
  ReportComposer& r = ctx.report;
  const BattleParty& we = b.side[side_no - 1];
  // Picks the opposite side: side 1 reads index 1, side 2 reads index 0.
  const BattleParty& they = b.side[2 - side_no];
  if (side_no == 1)
    Side1Opening(ctx, b);
  else
    Side2Opening(ctx, b);
  r.Append(we.survived() ? "Alien force contained "
                         : "According to a burnt flight recorder we recovered, the alien force initially contained ");
  PutShipList(r, they.before, they.base_id);
  // Without a fight there are no losses to tell, so a single sentence replaces the outcome: side 1
  // evaded, or, seen from side 2, the aliens left.
  if (b.outcome.took_place)
    AppendOutcome(ctx, we, they, side_no);
  else
    r.Append(side_no == 1 ? "Following our rules of engagement, we evaded the aliens. "
                          : "After looking us over, the aliens had second thoughts and fled. ");
}

void WriteSideReport(RulesContext& ctx, const BattleRecord& r, int side_no) {
  GameState& g = ctx.game;
  const BattleParty& we = r.side[side_no - 1];
  const BattleParty& they = r.side[2 - side_no];
  // For an empire that keeps no reports the text is not composed, but the
  // orders that follow the battle are given all the same (they may draw
  // numbers and change a fleet's orders).
  ctx.StartReport(we.owner);
  if (!ctx.report.discarding()) ComposeSideReport(ctx, r, side_no);
  // Orders belong to a fleet with ships left; a side where just the base survived gets none.
  if (we.fleet_survived() && (side_no == 1 || ShipTotal(we.after) > 0)) {
    FleetRecord& f = g.FleetOf(g.work[we.fleet_entry]);
    // A base on either side counts, which rules out the case of a guard giving up its planet in
    // FlightAfterFleeing.
    bool base_fought = r.side[0].base_entry >= 0 || r.side[1].base_entry >= 0;
    if (we.scattered)
      RegroupAfterScattering(ctx, f);
    else if (we.fled)
      FlightAfterFleeing(ctx, f, they, base_fought);
  }
  // Comes after the orders because they append their explanation to this same report.
  ctx.report.EndOfTransmission();
  ctx.Deliver(we.owner);
}

// "After reassembling our fleet, we've decided to ..." with the fleet's
// orders before the regrouping.
void AppendRegroupText(RulesContext& ctx, const FleetRecord& f, const FriendlyWorld& w) {
  // Must run before HeadFor, which overwrites the mission and target that the text describes.
  GameState& g = ctx.game;
  ReportComposer& r = ctx.report;
  auto where = [&] {
    r.Append("System(");
    r.AppendNumber(f.target_x);
    r.Append(",");
    r.AppendNumber(f.target_y);
    r.Append(")");
  };
  r.Append("After reassembling our fleet, we've decided to ");
  // Mission 0 has nothing to abort, so the sentence goes straight on to "seek the safety".
  if (f.mission != 0) {
    r.Append("abort our mission");
    switch (f.mission) {
      case 5: {
        int n = g.PlanetAt(f.target_x, f.target_y);
        // The planet is read only when the lookup found one. A world owned by someone else, or
        // still named "Unowned", is described by its coordinates.
        bool own_named = n && g.Planet(n).owner == f.owner && g.Planet(n).name != "Unowned";
        r.Append(" of guarding ");
        if (own_named) {
          r.Append("planet \"");
          r.Append(g.Planet(n).name);
          r.Append("\"");
        } else {
          r.Append("the world in ");
          where();
        }
        break;
      }
      case 6: r.Append(" of bombarding the world in "), where(); break;
      case 7: r.Append(" of invading the world in "), where(); break;
      case 8: r.Append(" of blitzing the world in "), where(); break;
      case 9: r.Append(" of viewing the world in "), where(); break;
      case 11: r.Append(" of scouting "), where(); break;
      case 12: r.Append(" of colonizing the world in "), where(); break;
      // Other missions are not described: the text reads just "abort our mission and to seek the
      // safety".
      default: break;
    }
    r.Append(" and to ");
  }
  r.Append("seek the safety of a friendly controlled solar system at maximum speed. Until ordered otherwise, we are "
           "going to avoid contact with alien crafts. Our new destination is ");
  AppendDestinationWorld(r, g.Planet(w.planet), w.x, w.y);
}

// A stored maximum of 0 counts as not set, and the speed is then worked out from the fleet.
uint8_t TopSpeed(const FleetRecord& f) { return f.max_speed != 0 ? f.max_speed : MaxSpeed(f); }

// Needs a world that was found. Mission 2 also marks the fleet as already under way: both
// functions that call this leave such a fleet alone. The rules of engagement are not touched here.
void HeadFor(FleetRecord& f, const FriendlyWorld& w) {
  f.target_x = static_cast<uint8_t>(w.x);
  f.target_y = static_cast<uint8_t>(w.y);
  f.target_z = 1;
  f.mission = 2;
  f.speed = TopSpeed(f);
}

}  // namespace

// Adds no closing period: three items give "a, b and c", one gives itself, none gives an empty
// string.
std::string JoinedList(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) s += i + 1 == items.size() ? " and " : ", ";
    s += items[i];
  }
  return s;
}

std::string QuotedName(const std::string& name) { return "\"" + name + "\""; }

// Uses the same order and words as ShipList, so a change to either needs the same change in the
// other. The note goes on the transport item alone, after the armies, and is dropped when there
// are no transports.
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
  char text[kShipListRoom];
  return std::string(text, ShipList(text, c, base_id));
}

// The order matters beyond the text: side 1's new orders are already in its fleet record when side
// 2's flight is judged. An invader that has just turned to mission 2 no longer counts as attacking
// the world.
void WriteBattleReports(RulesContext& ctx, const BattleRecord& battle) {
  WriteSideReport(ctx, battle, 1);
  WriteSideReport(ctx, battle, 2);
}

// Returns true only when the fleet got new orders. A fleet already on mission 2, or one with no
// friendly world to go to, keeps its orders and the report gains no text.
bool RegroupAfterScattering(RulesContext& ctx, FleetRecord& f) {
  if (f.mission == 2) return false;
  FriendlyWorld w = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (!w.found) return false;
  // The text only: the orders below are given whether or not anyone keeps it.
  if (!ctx.report.discarding()) AppendRegroupText(ctx, f, w);
  HeadFor(f, w);
  // Goes with the text's promise to avoid contact; a fleet that merely fled keeps its setting.
  f.roe = 0;
  return true;
}

// Redirects a fleet that fled at its own destination, when what it came to do there has become
// hopeless. Two cases qualify: a guard facing an attack on its planet, and an attacker or
// colonizer facing a defended world. Otherwise it returns false and the orders stand.
bool FlightAfterFleeing(RulesContext& ctx, FleetRecord& f, const BattleParty& enemy, bool base_fought) {
  GameState& g = ctx.game;
  if (f.mission == 2 || !InSystem(f.z) || f.x != f.target_x || f.y != f.target_y) return false;
  // Null when the enemy was a base alone, so both tests on the enemy's orders check it first.
  const FleetRecord* o = enemy.fleet_entry >= 0 ? &g.FleetOf(g.work[enemy.fleet_entry]) : nullptr;
  int world = g.PlanetAt(f.x, f.y);
  std::string text;
  // The enemy must be on an attack mission aimed at this very place, its depth included; one just
  // passing through does not make a guard leave.
  bool enemy_attacks_here = o && (o->mission == 6 || o->mission == 7 || o->mission == 8) && o->target_x == f.x &&
                            o->target_y == f.y && RoundedDepth(o->z) == TargetDepth(o->target_z);
  // The enemy holds the world if it stands at its post on mission 4 or 5, or if it is not moving,
  // whatever its mission.
  bool enemy_holds = o && (((o->mission == 4 || o->mission == 5) && o->x == o->target_x && o->y == o->target_y &&
                            RoundedDepth(o->z) == TargetDepth(o->target_z)) ||
                           o->speed == 0);
  // Colonizing (12) counts here, though not among the enemy's attacks above, since a guarded world
  // stops a colonizer as well.
  bool attacking = f.mission == 6 || f.mission == 7 || f.mission == 8 || f.mission == 12;
  if (f.mission == 5 && enemy_attacks_here && !base_fought && world && g.Planet(world).owner == f.owner) {
    if (!ctx.report.discarding())
      text = std::string("The aliens seem to be preparing to ") + IntentVerb(o->mission) + " our planet " +
             g.Planet(world).name + "! Since we cannot stop them, we are aborting our mission of guarding this system. ";
  } else if (attacking && (enemy_holds || enemy.base_survived())) {
    if (!ctx.report.discarding())
      text = std::string(enemy.base_survived() ? "Since we cannot get past the alien starbase, we cannot "
                                               : "The aliens are guarding the world in this solar system. Since we "
                                                 "cannot get past them, we cannot ") +
             IntentVerb(f.mission) + " the target world and are thus aborting our mission. ";
  } else {
    return false;
  }
  // The reason built above is appended only once a world is found, so the report does not announce
  // an abort that is not carried out.
  FriendlyWorld w = FindFriendlyWorld(ctx, f, kSeekHomeWorld);
  if (!w.found) return false;
  if (!ctx.report.discarding()) {
    ctx.report.Append(text);
    ctx.report.Append("Until ordered otherwise, we will be seeking the safety of a friendly controlled solar system. "
                      "Our new destination is ");
    AppendDestinationWorld(ctx.report, g.Planet(w.planet), w.x, w.y);
  }
  HeadFor(f, w);
  return true;
}

}  // namespace va
