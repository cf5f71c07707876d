/*
 * Turns ships and starbases waiting in a planet's stardock into units in play, and runs the menu
 * that offers this. Ships a player picks leave the stardock during the dialogue and collect in a
 * ShipChoice, which FormCommissionedFleet turns into one record or puts back if none can be made.
 * Starbases are made one record at a time and deducted afterwards. The menu handlers work on
 * `currentPlanet`, which must be set before the screen runs. After each commissioning command the
 * menu stays, moves to another planet with units waiting, or closes, depending on the stock left
 * and the units in play.
 */
#include "door/commands/commissioning.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "door/ansi.h"
#include "door/commands/command_screen.h"
#include "door/commands/list_printers.h"
#include "door/commands/planet_selection.h"
#include "door/commands/star_map.h"
#include "door/commands/unit_texts.h"
#include "door/new_records.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Starship types run from 1 up to this one without a gap; the starbase slot lies beyond it, so
// loops that end here leave starbases out.
constexpr int kLastStarshipType = kEtac;

std::string Name(const PlanetRecord& p) { return TrimRight(p.name); }

// Changes only a leading a-z, so a name that already starts with a capital, such as "ETACS", comes
// back unchanged, and empty text is accepted.
std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Unlike HasStarshipsInStardock, this also accepts a planet that holds nothing but starbases.
bool OwnPlanetWithStardock(const LoadedGame& g, int n) {
  return HasUnitsInStardock(g, n) && g.planet(n).owner == g.playerEmpire;
}

// The starship table of the fleet dialogue; returns the highest type listed.
int ShowStarships(DoorSession& s, const PlanetRecord& p) {
  SendLine(s);
  SendLine(s);
  SendLine(s, ColourBright(s) + "Commissioning starships:" + ColourNormal(s));
  SendLine(s, "      <" + Highlight(s, "0") + ">      DONE");
  // Stays 0 when no starship is stored. The caller uses the result as the upper bound of its
  // question, so with destroyers (1) and battleships (3) stored it is 3, and the unlisted 2 can
  // still be typed.
  int highest = 0;
  for (int t = 1; t <= kLastStarshipType; ++t) {
    if (p.stardock[t] <= 0) continue;
    highest = t;
    SendLine(s, "      <" + Highlight(s, std::to_string(t)) + (t < 10 ? ">      " : ">     ") +
                    PadRight(Capitalised(UnitPlural(t)), 21) + "(" + std::to_string(p.stardock[t]) + " in storage)");
  }
  return highest;
}

}  // namespace

// Looks at the starship slots only. A planet with just starbases gives false, so callers that care
// about those test `stardock[kStarbase]` as well.
bool HasStarshipsInStardock(const PlanetRecord& p) {
  for (int t = 1; t <= kLastStarshipType; ++t)
    if (p.stardock[t] > 0) return true;
  return false;
}

// Besides returning 0, a failed search prints its message, so every call may write to the screen.
// With no planets at all the loop body never runs, which also keeps the modulo from dividing by
// zero.
int NextStardockPlanet(DoorSession& s, int current) {
  const LoadedGame& g = s.game;
  const int count = g.planetCount();
  for (int step = 1; step <= count; ++step) {
    // Planet numbers start at 1, hence the shift before and after the modulo. With 5 planets and
    // current 3 the steps give 4, 5, 1, 2 and finally 3 itself; current 0 starts at planet 1. The
    // clamp keeps an out-of-range number from upsetting the arithmetic.
    const int n = (std::clamp(current, 0, count) + step - 1) % count + 1;
    if (OwnPlanetWithStardock(g, n)) return n;
  }
  SendLine(s);
  SendLine(s, "All of your stardocks are now empty.");
  return 0;
}

// Expects the chosen ships to have been deducted from the stardock already, and does not check
// that they were. For an invalid planet it returns -1 before touching anything, so nothing is put
// back in that case.
int FormCommissionedFleet(DoorSession& s, int planet, const ShipChoice& chosen) {
  LoadedGame& g = s.game;
  if (!g.ValidPlanet(planet)) return -1;
  PlanetRecord& p = g.planet(planet);
  FleetRecord fleet;
  fleet.owner = static_cast<uint8_t>(g.playerEmpire);
  // Position and target are the same, so the new fleet starts at rest at the planet with nowhere
  // to go.
  fleet.x = fleet.target_x = p.x;
  fleet.y = fleet.target_y = p.y;
  fleet.frac_x = fleet.frac_y = 0.5;
  fleet.z = 1.0;
  fleet.mission = 0;
  fleet.target_z = 1;
  fleet.target_id = 0;
  fleet.destroyers = static_cast<uint16_t>(chosen[kDestroyer]);
  fleet.cruisers = static_cast<uint16_t>(chosen[kCruiser]);
  fleet.battleships = static_cast<uint16_t>(chosen[kBattleship]);
  fleet.scouts = static_cast<uint16_t>(chosen[kScout]);
  fleet.empty_transports = static_cast<uint16_t>(chosen[kTroopTransport]);
  // Stockpiled transports carry no troops, so every one chosen counts as empty.
  fleet.loaded_transports = 0;
  fleet.etacs = static_cast<uint16_t>(chosen[kEtac]);
  // A starting value: CommissionFleet replaces it with the player's answer. Other callers keep 6
  // for a fleet with warships and 0 for one without.
  fleet.roe = fleet.HasWarships() ? 6 : 0;
  const int index = CreateFleetRecord(s, g, fleet);
  if (index < 0) {
    // No record, no fleet: the ships wait in the stardock again.
    for (int t = 1; t <= kLastStarshipType; ++t) p.stardock[t] += chosen[t];
  }
  return index;
}

// Unlike the fleet path, the stock is reduced here and not by the caller, so a run that stops
// early needs nothing put back.
int MakeCommissionedStarbases(DoorSession& s, int planet, int count) {
  LoadedGame& g = s.game;
  if (!g.ValidPlanet(planet)) return 0;
  PlanetRecord& p = g.planet(planet);
  StarbaseRecord base;
  base.escort_fleet_id = 0;
  base.owner = static_cast<uint8_t>(g.playerEmpire);
  base.x = base.target_x = p.x;
  base.y = base.target_y = p.y;
  base.frac_x = base.frac_y = 0.5;
  base.z = 1.0;
  base.in_transit = false;
  base.assignment = 1;
  int made = 0;
  // The stock stays untouched until the loop is over, so `made` is compared with the original
  // number. Deducting inside the loop as well would count each base twice.
  while (made < count && made < p.stardock[kStarbase]) {
    const int id = CreateStarbaseRecord(s, g, base);
    // An id of 0 means no record was made. Bases made before that point stay in play: with 499
    // units in play and 3 asked for, one is made and the second attempt ends the loop.
    if (id == 0) break;
    ++made;
    SendLine(s, "Commissioning Starbase " + std::to_string(id) + "...");
  }
  p.stardock[kStarbase] -= made;
  return made;
}

void ListStardock(DoorSession& s, int planet) {
  if (!s.game.ValidPlanet(planet)) return;
  const PlanetRecord& p = s.game.planet(planet);
  SendLine(s);
  SendLine(s);
  SendLine(s, "Stardock orbiting planet \"" + Name(p) + "\":");
  for (int t = 1; t <= 8; ++t)
    if (p.stardock[t] > 0)
      SendLine(s, "    " + PadRight(std::to_string(p.stardock[t]), 5) + Pluralize(p.stardock[t], UnitSingular(t)));
}

// Runs the choosing dialogue until the player is done, the stardock has no ships left or the call
// ends. Leaving by any of these ways still forms a fleet from what was chosen so far.
void CommissionFleet(DoorSession& s, int planet) {
  LoadedGame& g = s.game;
  if (!g.ValidPlanet(planet)) return;
  if (!HasStarshipsInStardock(g.planet(planet))) {
    SendLine(s);
    SendLine(s, "You do not have any starships stored at planet \"" + Name(g.planet(planet)) + "\".");
    return;
  }
  ShipChoice chosen{};
  for (;;) {
    PlanetRecord& p = g.planet(planet);
    const int highest = ShowStarships(s, p);
    bool aborted = false;
    // The answer may be any number up to the highest type listed, including types with nothing
    // stored, which is why the stock is tested again below.
    const int u = AskNumber(s, "Enter the unit's number or \"0\" if done", 0, highest, 0, true, &aborted);
    if (u == 0 || aborted || s.call.doorClosing) break;
    if (p.stardock[u] > 0) {
      const int n = AskNumber(s, "How many new " + UnitPlural(u) + " do wish to order commissioned ", 0,
                              p.stardock[u], p.stardock[u], true, &aborted);
      // The quantity was not confirmed, so nothing is deducted for this type; ships from earlier
      // rounds remain chosen.
      if (aborted) break;
      // Chosen ships leave the stardock at once; they return only when no
      // fleet record can be made for them.
      p.stardock[u] -= n;
      // Adds rather than assigns, because the same type can be picked again in a later round while
      // some of it is left.
      chosen[u] += n;
    } else {
      SendLine(s);
      SendLine(s, "There are no " + UnitPlural(u) + " in storage at planet \"" + Name(p) + ".");
    }
    // Once the last ship is taken there is nothing more to ask, so the player need not type 0.
    if (s.call.doorClosing || !HasStarshipsInStardock(p)) break;
  }
  // Covers both an immediate 0 and a type picked with a quantity of 0; no record is made for an
  // empty fleet.
  if (std::all_of(chosen.begin(), chosen.end(), [](int c) { return c == 0; })) return;

  const int index = FormCommissionedFleet(s, planet, chosen);
  if (index < 0) return;
  SendLine(s);
  SendLine(s, "Commissioning the " + Ordinal(g.fleets[index].fleet_id) + " Fleet...");
  // Looked up by index only after the record has been added, since growing the fleet list can move
  // its elements.
  FleetRecord& fleet = g.fleets[index];
  fleet.roe = static_cast<uint8_t>(SelectRulesOfEngagement(s, fleet, 0));
}

void CommissionStarbases(DoorSession& s, int planet) {
  LoadedGame& g = s.game;
  if (!g.ValidPlanet(planet)) return;
  const PlanetRecord& p = g.planet(planet);
  // The offer is capped by the room left under the unit limit: with 3 bases stored and 498 units
  // in play it is 2. It is 0 when either the stock or the room is used up, and both end in the
  // refusal below.
  const int most = std::min(p.stardock[kStarbase], kMaxUnitsPerEmpire - g.UnitsInPlay());
  if (most <= 0) {
    SendLine(s);
    SendLine(s, "You do not have any starbases stored at planet \"" + Name(p) + "\".");
    return;
  }
  bool aborted = false;
  const int n = AskNumber(s, "Enter the number of starbases you wish to commission", 0, most, most, true, &aborted);
  if (n == 0 || aborted) return;
  SendLine(s);
  MakeCommissionedStarbases(s, planet, n);
}

}  // namespace va

namespace va {
namespace {

constexpr unsigned kWaits = kPressReturnAfter;

// Gives null when `currentPlanet` is not a valid planet number, so callers must test the result
// before using it.
PlanetRecord* CurrentPlanet(DoorSession& s) {
  return s.game.ValidPlanet(s.game.currentPlanet) ? &s.game.planet(s.game.currentPlanet) : nullptr;
}

bool AtUnitLimit(const LoadedGame& g) { return g.UnitsInPlay() >= kMaxUnitsPerEmpire; }

void UnitLimitReached(DoorSession& s) {
  SendLine(s);
  SendLine(s, "You already have " + std::to_string(kMaxUnitsPerEmpire) +
                  " fleets and starbases in play and cannot commission any");
  SendLine(s, "more. To reduce this total, you can merge two fleets or put a fleet or starbase");
  SendLine(s, "into stardock. Otherwise, you'll have to wait until you loose a fleet or");
  SendLine(s, "starbase in combat.");
  PressReturn(s);
}

// After a command that commissioned: the menu ends at the unit limit, and an
// emptied stardock hands over to the next planet with units waiting.
void AfterCommissioning(DoorSession& s) {
  LoadedGame& g = s.game;
  // The same test as AtUnitLimit: true from 500 units on. It comes first because no further unit
  // could be commissioned at any planet.
  if (g.UnitsInPlay() > kMaxUnitsPerEmpire - 1) {
    LeaveCommandScreen(s);
    return;
  }
  const PlanetRecord* p = CurrentPlanet(s);
  // Starships or starbases still waiting here keep the menu on this planet.
  if (p && (HasStarshipsInStardock(*p) || p->stardock[kStarbase] > 0)) return;
  const int next = NextStardockPlanet(s, g.currentPlanet);
  if (next != 0 && g.UnitsInPlay() < kMaxUnitsPerEmpire) {
    g.currentPlanet = next;
    // Also updates the remembered choice, so that it agrees with the planet the menu has moved to.
    s.commands.stardockPlanet = next;
  } else {
    LeaveCommandScreen(s);
  }
}

void BasesCommand(DoorSession& s) {
  CommissionStarbases(s, s.game.currentPlanet);
  // Waits before AfterCommissioning, which may print a message or change the planet. The B and F
  // table entries carry no kWaits, so the pause happens once.
  PressReturn(s);
  AfterCommissioning(s);
}

void FleetCommand(DoorSession& s) {
  CommissionFleet(s, s.game.currentPlanet);
  PressReturn(s);
  AfterCommissioning(s);
}

void ChangePlanetCommand(DoorSession& s) {
  if (OwnPlanets(s.game).size() < 2) {
    SendLine(s);
    SendLine(s, "You only control one planet.");
    SendLine(s);
    PressReturn(s);
    return;
  }
  // The search for the next stocked planet runs before the selection question is shown. A choice
  // of 0 leaves the current planet as it was.
  const int chosen = SelectPlanet(s, "Commission units:", PlanetMode::kStardock,
                                  NextStardockPlanet(s, s.game.currentPlanet));
  if (chosen != 0) s.game.currentPlanet = chosen;
}

void NextPlanetCommand(DoorSession& s) {
  const int next = NextStardockPlanet(s, s.game.currentPlanet);
  if (next != 0) s.game.currentPlanet = next;
}

void ListStardockCommand(DoorSession& s) { ListStardock(s, s.game.currentPlanet); }
void ReviewCommand(DoorSession& s) { ReviewPlanet(s, s.game.currentPlanet); }
void PlanetListCommand(DoorSession& s) { ListPlanets(s, ListForm::kBrief); }
void StarMapCommand(DoorSession& s) {
  const PlanetRecord& p = s.game.planet(s.game.currentPlanet);
  ViewPartialStarMapAt(s, p.x, p.y);
}

// H, Q and X have no handler and act through their flags alone. B and F are kOfferedOnly, so
// Offered decides whether their keys appear in the prompt.
const Command kCommissionCommands[] = {
    {'H', ">elp with commands     ", "<H> - describes Commission commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit to Planet Menu    ", "<Q> - quits & returns you to the Planet Command Center", nullptr, kQuitsScreen},
    {'X', ">pert mode toggle      ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
    {'V', ">iew partial starmap   ",
     "<V> - displays a portion of the map (see General Command Center for entire map)", StarMapCommand, 0},
    {'P', ">lanets, List your       ", "<P> - displays a list of all of the planets that you control",
     PlanetListCommand, kWaits},
    {'R', ">eview current planet    ", "<R> - displays all game information regarding the current planet",
     ReviewCommand, kWaits},
    {'C', ">hange current planet    ",
     "<C> - manually changes current planet - commission starships on another planet", ChangePlanetCommand, 0},
    {'N', ">ext planet", "<N> - automatically changes current planet - go to your next planet", NextPlanetCommand,
     0},
    {'B', ">ases", "<B> - commissions one or more starbases in stardock", BasesCommand, kOfferedOnly},
    {'F', ">leet", "<F> - commissions a fleet from starships currently in the planet's stardock", FleetCommand,
     kOfferedOnly},
    {'L', ">ist stardock contents", "<L> - displays the contents of the planet's stardock", ListStardockCommand,
     kWaits},
};

std::string CommissionTitle(DoorSession& s) {
  const PlanetRecord* p = CurrentPlanet(s);
  return "COMMISSION FROM CURRENT PLANET: \"" + (p ? p->name : std::string()) + "\" IN SYSTEM (" +
         std::to_string(p ? p->x : 0) + "," + std::to_string(p ? p->y : 0) + "): ";
}

bool Offered(DoorSession& s, char key) {
  const PlanetRecord* p = CurrentPlanet(s);
  if (!p) return false;
  if (key == 'B') return p->stardock[kStarbase] > 0;
  if (key == 'F') return HasStarshipsInStardock(*p);
  return true;
}

// Uses Offered itself, so the wording beside B and F cannot disagree with whether the key is
// available.
std::string Suffix(DoorSession& s, char key) {
  if (key == 'B') return Offered(s, key) ? ", commission" : " (none to commission)";
  if (key == 'F') return Offered(s, key) ? ", commission" : " (no starships)";
  return "";
}

const CommandScreen kCommissionScreen{MenuKind::kCommission,
                                      "COMMISSION FROM CURRENT PLANET: ",
                                      "",
                                      "COMMISSION COMMAND",
                                      "-> ",
                                      "Help - Commission command descriptions:",
                                      kCommissionCommands,
                                      std::size(kCommissionCommands),
                                      {4, 4, 3},
                                      kUnknownWaits,
                                      CommissionTitle,
                                      Suffix,
                                      Offered};

}  // namespace

// The screen object is local to this source file; this accessor is how other code reaches it.
const CommandScreen& CommissionCommandScreen() { return kCommissionScreen; }

void CommissionMenu(DoorSession& s) {
  LoadedGame& g = s.game;
  const int chosen = SelectPlanet(s, "Commission units:", PlanetMode::kStardock, 0);
  if (chosen == 0) {
    PressReturn(s);
    return;
  }
  // Set before the limit is checked, so the current planet changes even when the menu is then
  // refused. The screen's title and handlers depend on it.
  g.currentPlanet = chosen;
  if (AtUnitLimit(g)) {
    UnitLimitReached(s);
    return;
  }
  RunCommandScreen(s, kCommissionScreen);
}

}  // namespace va
