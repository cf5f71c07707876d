/*
 * Lets a player order, list and abort units on a planet, within its points and ceilings. Orders
 * are the counts in the planet record's build array, and the points spent are worked out again
 * from the record after a change. BuildMaxima turns them into the most that can still be ordered
 * per type; the table, the prompts and OrderUnits all go by it. BuildMenu has a planet chosen,
 * makes it current and runs the command screen, whose handlers look the current planet up again on
 * each call.
 */
#include "door/commands/build_orders.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <limits>
#include <string>

#include "door/ansi.h"
#include "door/commands/list_printers.h"
#include "door/commands/planet_selection.h"
#include "door/commands/star_map.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "door/title_screens.h"
#include "gamedb/planet_points.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

constexpr int32_t kMostOrders = std::numeric_limits<uint16_t>::max();

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The marker before a column of the build table.
std::string Marker(DoorSession& s, int number, bool shown) {
  // Hidden and shown markers both take four screen columns, which keeps the table aligned: " <3>"
  // or "<10>". The padding goes by the digits alone, since Highlight may add colour sequences that
  // take no room on the screen.
  if (!shown) return "    ";
  const std::string digits = std::to_string(number);
  return (digits.size() == 1 ? " <" : "<") + Highlight(s, digits) + ">";
}

std::string UnitColumn(const PlanetRecord& p, int type) {
  std::string name = UnitPlural(type);
  // The cast to unsigned char is needed because toupper is undefined for negative values; the
  // empty name is excluded because it has no first letter.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  // The widths 19, 2 and 7 add up to 28, the width that DONE is padded to in the same column.
  return PadRight(name, 19) + PadLeft(std::to_string(UnitCost(type)), 2) +
         PadLeft("(" + std::to_string(p.build[type]) + ")", 7);
}

void BuildTable(DoorSession& s, const PlanetRecord& p, const BuildLimits& limits) {
  SendLine(s, ColourText(s, " NO.  UNIT TYPE        COST   QTY.            NO.  UNIT TYPE        COST   QTY."));
  SeparatorLine(s);
  // Left and right column of each row; 0 on the left is DONE.
  constexpr int kRows[5][2] = {{0, kTroopTransport}, {kDestroyer, kEtac}, {kCruiser, kStarbase},
                               {kBattleship, kArmy}, {kScout, kGroundBattery}};
  for (const auto& row : kRows) {
    const int left = row[0], right = row[1];
    // DONE has no limit and is always shown; a unit gets its number only while at least one can be
    // ordered.
    std::string line = Marker(s, left, left == 0 || limits.Offered(left)) + " ";
    line += left == 0 ? PadRight("DONE", 28) : UnitColumn(p, left);
    line += std::string(12, ' ');
    line += Marker(s, right, limits.Offered(right)) + " " + UnitColumn(p, right);
    SendLine(s, line);
  }
  SeparatorLine(s);
}

// Why a type that was asked for is not offered.
std::string NotOfferedText(const PlanetRecord& p, int type, int32_t left) {
  // Points are tested first, so the second message is left for types held back by something other
  // than cost.
  if (left < UnitCost(type)) {
    return "Planet " + Quoted(p.name) + " does not have enough unspent points to build " +
           (p.build[type] > 0 ? "more " + UnitPlural(type) + "." : "a " + UnitSingular(type) + ".");
  }
  return "Planet " + Quoted(p.name) + " cannot support any more " + UnitPlural(type) + " at this time.";
}

bool HasOrders(const PlanetRecord& p) {
  for (int t = 1; t <= kUnitTypes; ++t)
    if (p.build[t] > 0) return true;
  return false;
}

}  // namespace

// Orders already placed count as spent. With 100 points available, 40 spent and a unit cost of 25,
// 60 / 25 allows 2 more. Armies and batteries are then cut to their ceilings, and kIpbm is set to
// 0, so it cannot be ordered.
BuildLimits BuildMaxima(const PlanetRecord& p, int32_t available) {
  BuildLimits limits;
  // Spending can exceed what is available after a starbase has moved away; the difference then
  // counts as 0, not as a debt.
  const int32_t left = std::max<int32_t>(0, available - PointsSpent(p));
  for (int t = 1; t <= kUnitTypes; ++t) {
    int32_t most = left / UnitCost(t);
    if (t == kIpbm) most = 0;
    if (t == kArmy) most = std::min(most, ArmyCeiling(p));
    if (t == kGroundBattery) most = std::min(most, BatteryCeiling(p));
    // An order count is a 16-bit field on disk.
    most = std::min(most, kMostOrders - p.build[t]);
    limits.most[t] = std::max<int32_t>(0, most);
    // Types are visited in rising order, so this ends as the largest number on offer, the upper
    // bound of the unit prompt. Types below it may still be unavailable.
    if (limits.most[t] >= 1) limits.highest = t;
  }
  return limits;
}

// Checks the type before using it as an index and the count against fresh maxima. A refused order
// leaves the record unchanged.
bool OrderUnits(PlanetRecord& p, int32_t available, int type, int32_t n) {
  if (type < 1 || type > kUnitTypes || n < 1) return false;
  if (n > BuildMaxima(p, available).most[type]) return false;
  // The cast loses nothing: the maximum already leaves out whatever would take the count past
  // 65535.
  p.build[type] = static_cast<uint16_t>(p.build[type] + n);
  return true;
}

std::string SpentLine(int32_t spent, int32_t available) {
  return "You have spent " + std::to_string(spent) + " out of " + std::to_string(available) + " " +
         Pluralize(available, "point") + ".  You have " + std::to_string(available - spent) + " " +
         Pluralize(available - spent, "point") + " left to spend.";
}

void IssueBuildOrders(DoorSession& s, int n, int32_t available) {
  if (!s.game.ValidPlanet(n)) return;
  // A reference into the loaded game, so each accepted order takes effect at once and leaving the
  // prompt early undoes none of them.
  PlanetRecord& p = s.game.planet(n);
  int32_t spent = PointsSpent(p);
  // Below the cheapest unit's cost nothing can be bought. If points were already spent, the player
  // is pointed to aborting, which frees them.
  if (available - spent < kCheapestUnitCost) {
    SendLine(s, "");
    SendLine(s, "");
    if (spent == 0) {
      SendLine(s, "Planet " + Quoted(p.name) + " cannot afford to build any units.");
    } else {
      SendLine(s, "Planet " + Quoted(p.name) + " cannot afford to build anything else at this time.");
      SendLine(s, "You can <" + Highlight(s, "A") + ">bort your build orders and start over...");
    }
    PressReturn(s);
    return;
  }
  while (!s.call.doorClosing && available - spent >= kCheapestUnitCost) {
    SendLine(s, "");
    const std::string line = SpentLine(spent, available);
    // The search starts at 1 to pass over the "You have" that opens the line, and so finds the
    // second sentence. Expert mode shows just that one.
    const size_t second = line.find("You have ", 1);
    if (!s.expertMode) SendText(s, line.substr(0, second));
    SendLine(s, line.substr(second));
    SendLine(s, "");

    const BuildLimits limits = BuildMaxima(p, available);
    if (!s.expertMode) BuildTable(s, p, limits);
    bool aborted = false;
    const int u = AskNumber(s, "Enter the unit's number or \"0\" if done", 0, limits.highest, 0, true, &aborted);
    if (aborted || u == 0 || s.call.doorClosing) return;
    // The prompt accepts any number up to limits.highest, so the reserved type and types not on
    // offer can be entered and need their own answers.
    if (u == kIpbm) {
      SendLine(s, "");
      SendLine(s, std::string("There is no unit #8 in Vorathi Ascendra ") + kVersionText);
      SendLine(s, "The 8th slot is reserved for future use.");
    } else if (limits.Offered(u)) {
      const int32_t most = limits.most[u];
      // The default is the maximum, so a bare Return orders as many as possible, while 0 orders
      // none and leads back to the unit prompt.
      const int32_t count =
          AskNumber(s, "How many new " + UnitPlural(u) + " do you wish to build ", 0, most, most, true, &aborted);
      if (aborted || s.call.doorClosing) return;
      // The points are recomputed only after an accepted order, and the loop condition then
      // decides whether anything is still affordable.
      if (count >= 1 && OrderUnits(p, available, u, count)) spent = PointsSpent(p);
    } else {
      SendLine(s, "");
      SendWrapped(s, NotOfferedText(p, u, available - spent));
      PressReturn(s);
    }
  }
}

void ListBuildOrders(DoorSession& s, int n) {
  if (!s.game.ValidPlanet(n)) return;
  const PlanetRecord& p = s.game.planet(n);
  SendLine(s, "");
  SendLine(s, "");
  if (!HasOrders(p)) {
    SendLine(s, "You have no build orders for planet " + Quoted(p.name) + ".");
    return;
  }
  SendLine(s, "Build orders for planet " + Quoted(p.name) + ":");
  for (int t = 1; t <= kUnitTypes; ++t)
    if (p.build[t] > 0)
      SendLine(s, "    " + PadRight(std::to_string(p.build[t]), 5) + Pluralize(p.build[t], UnitSingular(t)));
}

void AbortBuildOrders(DoorSession& s, int n) {
  if (!s.game.ValidPlanet(n)) return;
  PlanetRecord& p = s.game.planet(n);
  SendLine(s, "");
  SendLine(s, "");
  if (!HasOrders(p)) {
    SendLine(s, "You have no build orders for planet " + Quoted(p.name) + ".");
    return;
  }
  bool aborted = false;
  // The default is No, and breaking off the question counts as No too, so orders are lost only
  // after an explicit yes.
  const bool yes =
      AskYesNo(s, "Confirm: Do you wish to abort the build orders for this planet?", kDefaultNo, &aborted);
  SendLine(s, "");
  if (!yes || aborted) {
    SendLine(s, "Build orders unchanged.");
    return;
  }
  // Clearing the counts is the whole refund, since the points spent are derived from the record.
  for (int t = 1; t <= kUnitTypes; ++t) p.build[t] = 0;
  SendLine(s, "Build orders aborted.");
}

// Walks the planets as a ring, starting after the current one, and returns the first of the
// player's that can still build. If there is none it prints a message and returns 0, so callers
// need no message of their own.
int NextBuildPlanet(DoorSession& s, int current) {
  const LoadedGame& g = s.game;
  const int count = g.planetCount();
  // With a valid current planet the steps stop at count - 1 and leave that planet out; otherwise
  // all are tried. With no planets the bound is 1, so the loop is skipped and the modulo below
  // never divides by zero.
  for (int step = 1; step < count + (g.ValidPlanet(current) ? 0 : 1); ++step) {
    // Planet numbers start at 1. With 10 planets and 9 current, step 1 gives 10 and step 2 gives
    // 10 % 10 + 1 = 1.
    const int n = (std::max(current, 0) + step - 1) % count + 1;
    const PlanetRecord& p = g.planet(n);
    // The test for empire 0 keeps a session without an empire from matching planets whose owner is
    // 0.
    if (p.owner == g.playerEmpire && g.playerEmpire != 0 && HasPointsToBuild(p, g.bases)) return n;
  }
  SendLine(s, "");
  SendLine(s, "You do not control any more planets that can build units.");
  return 0;
}

void BuildPlanetHeader(DoorSession& s, int n) {
  if (!s.game.ValidPlanet(n)) return;
  const PlanetRecord& p = s.game.planet(n);
  SendLine(s, "");
  SendLine(s, "");
  if (StarbaseSupport(p, s.game.bases)) {
    SendLine(s, ColourBright(s) + "There is a starbase orbiting planet " + Quoted(p.name) + ".");
    SendLine(s, "Standard building restrictions do not apply." + ColourNormal(s));
  } else {
    SendLine(s, ColourBright(s) + "There are no starbases orbiting planet " + Quoted(p.name) + ".");
    SendLine(s, "Standard building restrictions apply." + ColourNormal(s));
  }
  SendLine(s, SpentLine(PointsSpent(p), PointsAvailable(p, s.game.bases)));
}

namespace {

// The stored number counts only while the planet exists and belongs to the player; otherwise the
// result is 0, which the commands treat as no current planet.
int CurrentPlanet(DoorSession& s) {
  const int n = s.game.currentPlanet;
  return s.game.ValidPlanet(n) && s.game.planet(n).owner == s.game.playerEmpire ? n : 0;
}

void MakeCurrent(DoorSession& s, int n) {
  s.game.currentPlanet = n;
  BuildPlanetHeader(s, n);
}

void BuildAbort(DoorSession& s) { AbortBuildOrders(s, CurrentPlanet(s)); }
void BuildList(DoorSession& s) { ListBuildOrders(s, CurrentPlanet(s)); }
void BuildReview(DoorSession& s) {
  if (const int n = CurrentPlanet(s)) ReviewPlanet(s, n);
}
void BuildPlanetList(DoorSession& s) { ListPlanets(s, ListForm::kBrief); }

void BuildIssue(DoorSession& s) {
  const int n = CurrentPlanet(s);
  if (n == 0) return;
  // Worked out afresh: a starbase moved in this call changes what may be spent.
  IssueBuildOrders(s, n, PointsAvailable(s.game.planet(n), s.game.bases));
}

void BuildNext(DoorSession& s) {
  // On 0 the current planet stays, and NextBuildPlanet has already said why.
  if (const int n = NextBuildPlanet(s, CurrentPlanet(s))) MakeCurrent(s, n);
}

void BuildChange(DoorSession& s) {
  if (s.game.HasPlayer() && s.game.player().planet_count < 2) {
    SendLine(s, "");
    SendLine(s, "You only control one planet.");
    SendLine(s, "");
    PressReturn(s);
    return;
  }
  // The next planet able to build is offered as the suggestion; a result of 0 from SelectPlanet
  // keeps the current planet.
  const int suggestion = NextBuildPlanet(s, CurrentPlanet(s));
  if (const int n = SelectPlanet(s, "Build units:", PlanetMode::kBuilding, suggestion)) MakeCurrent(s, n);
}

void BuildStarMap(DoorSession& s) {
  if (const int n = CurrentPlanet(s)) {
    ViewPartialStarMapAt(s, s.game.planet(n).x, s.game.planet(n).y);
  } else {
    ViewPartialStarMap(s);
  }
}

// Worked out from the current planet at each call, because Next and Change switch planets while
// the screen is running. Without a current planet the name and position stay empty.
std::string BuildTitle(DoorSession& s) {
  const int n = CurrentPlanet(s);
  const PlanetRecord* p = n ? &s.game.planet(n) : nullptr;
  return std::string("BUILD ON CURRENT PLANET: ") + "\"" + (p ? p->name : "") + "\" IN SYSTEM " +
         (p ? CoordText(p->x, p->y) : "") + ": ";
}

constexpr unsigned kWaits = kPressReturnAfter;

// Entries with a null handler act through their flags alone. The menu text goes on from the key
// letter, so H and ">elp" read as one word.
const Command kBuildCommands[] = {
    {'H', ">elp with commands        ", "<H> - describes Build commands", nullptr, kShowsHelp | kWaits},
    {'Q', ">uit to Planet Menu       ", "<Q> - quits & returns you to the Planet Command Center", nullptr,
     kQuitsScreen},
    {'X', ">pert mode ON/OFF         ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
    {'V', ">iew partial star map     ",
     "<V> - displays a portion of the map (see General Command Center for entire map)", BuildStarMap, 0},
    {'P', ">lanets, List your         ", "<P> - displays a list of all of the planets that you control",
     BuildPlanetList, kWaits},
    {'R', ">eview current planet      ", "<R> - displays all game information regarding the current planet",
     BuildReview, kWaits},
    {'C', ">hange current planet      ", "<C> - manually changes current planet - build units on another planet",
     BuildChange, 0},
    {'N', ">ext planet", "<N> - automatically changes current planet - build units on your next planet", BuildNext,
     0},
    {'I', ">ssue Build Orders",
     "<I> - order your planet to build starships, starbases, batteries, and/or armies", BuildIssue, 0},
    {'A', ">bort planet's builds", "<A> - aborts planet's current build orders", BuildAbort, kWaits},
    {'L', ">ist builds", "<L> - displays the planet's current build orders", BuildList, kWaits},
};

CommandScreen MakeBuildScreen() {
  // The group sizes 4, 4 and 3 add up to the eleven entries of the table, so a new command changes
  // them as well.
  CommandScreen screen{MenuKind::kBuild, "BUILD ON CURRENT PLANET: ", "", "BUILD COMMAND", "-> ",
                       "Help - Build command descriptions:", kBuildCommands, std::size(kBuildCommands), {4, 4, 3},
                       kUnknownWaits | kKeepsScreen};
  screen.title_text = BuildTitle;
  return screen;
}

// Holds a pointer to kBuildCommands, which is static and so outlives it.
const CommandScreen kBuildScreen = MakeBuildScreen();

}  // namespace

const CommandScreen& BuildCommandScreen() { return kBuildScreen; }

void BuildMenu(DoorSession& s) {
  const int n = SelectPlanet(s, "Build units:", PlanetMode::kBuilding, 0);
  if (n == 0) {
    // No planet was chosen: the player confirms with Return, and the command screen is not
    // entered.
    PressReturn(s);
    return;
  }
  MakeCurrent(s, n);
  RunCommandScreen(s, kBuildScreen);
}

}  // namespace va
