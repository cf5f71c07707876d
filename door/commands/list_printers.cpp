/*
 * Sorts the caller's planets, fleets and starbases and prints them as paged text tables, and
 * writes the full review of a single planet. A list command gets an index from AskListOrder, uses
 * it to pick both the sort order and the heading, sorts planet numbers or record indexes rather
 * than the records, and hands them to a Print function. The Print functions take the PagingState
 * by reference, so a "stop" or "non-stop" answer outlives the call. The list commands clear
 * s.term.abortOutput just before printing, because the row loops stop on that flag.
 */
#include "door/commands/list_printers.h"

#include <algorithm>
#include <cmath>

#include "door/ansi.h"
#include "door/commands/number_texts.h"
#include "door/commands/unit_texts.h"
#include "door/terminal.h"
#include "gamedb/missions.h"
#include "gamedb/planet_points.h"
#include "gamedb/travel.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

std::string Num(long long n) { return std::to_string(n); }
// Halves round away from zero, so a production of 45.5 prints as 46.
long long Nearest(double v) { return std::llround(v); }
// Cuts the fraction off, so 250.7 points print as 250 and a positive amount is not shown higher
// than it is.
long long Trunc(double v) { return static_cast<long long>(std::trunc(v)); }

// Asks which order a list is to take: `letters` are the choices (the first
// one is also what an empty answer means), 'A' aborts. Returns the index of
// the letter, or -1 after an abort or too many wrong answers.
int AskListOrder(DoorSession& s, const std::string& question, std::string_view letters, int blankLines) {
  // The loop has no condition of its own; it ends through the returns below. The count of wrong
  // answers starts afresh with each question.
  for (int wrong = 0;;) {
    SendText(s, question);
    std::string answer = UpperText(NextCommand(s));
    // The empty lines go out before the answer is judged, so they also precede "Aborted." and
    // "Invalid Input".
    for (int i = 0; i < blankLines; ++i) SendLine(s, "");
    // Must come before the empty-answer default below; otherwise an empty answer from a closing
    // session would count as the first choice.
    if (s.call.doorClosing) return -1;
    // Needs `letters` to hold at least one character.
    if (answer.empty()) answer = std::string(1, letters[0]);
    // The choices are tested before 'A', so a list that used 'A' as a choice would lose the abort.
    // The size test keeps longer answers such as "CL" from matching on their first letter.
    if (answer.size() == 1 && letters.find(answer[0]) != std::string_view::npos)
      return static_cast<int>(letters.find(answer[0]));
    if (answer == "A") {
      SendLine(s, "Aborted.");
      return -1;
    }
    // The third wrong answer ends the question, so the caller sees "Invalid Input" at most twice.
    if (++wrong == 3) {
      ExcessiveErrors(s);
      return -1;
    }
    SendLine(s, "Invalid Input");
  }
}

std::string Key(DoorSession& s, const char* letter) { return Highlight(s, letter); }

// A count and its word, e.g. "   3 armies" (count right-aligned in 4).
std::string CountedWord(int count, std::string_view singular) {
  // No space is added between number and word, so `singular` has to bring its own: " army" with 12
  // gives "  12 armies".
  return PadLeft(Num(count), 4) + Pluralize(count, singular);
}

// "   2 destroyers", with ETACs written as the unit table writes them.
std::string UnitEntry(int type, long long count) {
  std::string word = Pluralize(static_cast<int32_t>(count), UnitSingular(type));
  // Forces a lower-case plural ending, as in "3 ETACs". The count test matters because with a
  // single ETAC the last letter belongs to the word itself.
  if (type == kEtac && count > 1) word.back() = 's';
  return PadLeft(Num(count), 4) + " " + word;
}

// Sharing the sector is not enough: a base or fleet in the sector's open space has the planet's x
// and y but fails the InSystem test.
bool AtPlanet(double z, int x, int y, const PlanetRecord& p) { return x == p.x && y == p.y && InSystem(z); }

// The order of the tests is the priority: a scorch-earth order hides the capture status, and a
// status other than 0 or 1 reads as regular.
std::string PlanetStatusText(const PlanetRecord& p) {
  if (p.scorch_earth) return "Status: Planet has been ordered to Scorch-Earth!!!";
  if (p.status == 0) return "Status: Just captured - factories will produce nothing this year";
  if (p.status == 1) return "Status: Recently captured - factories being converted for empire use";
  return "Status: Regular planet - factories fully functional";
}

// The widths 22, 16 and 33 line up with the heading that PrintPlanetList sends, so change both
// together. Production is rounded but stores are cut: 45.5 and 250.7 print as 46 and 250.
void BriefPlanetRow(DoorSession& s, const PlanetRecord& p) {
  SendLine(s, PadRight(p.name, 22) + PadRight(CoordText(p.x, p.y), 16) +
                  PadRight(Num(Nearest(p.production)) + "/" + Num(p.potential), 33) + Num(Trunc(p.stored_points)));
}

int FleetYears(const FleetRecord& f) {
  // A fleet without a mission counts as 0 years whatever its target fields hold. The ETA column,
  // the travel time and the destination sort all rely on this.
  if (f.mission == kMissionNone) return 0;
  return TravelYears(f, f.target_x, f.target_y, FleetTargetDepth(f), true);
}

void BriefFleetRow(DoorSession& s, const FleetRecord& f) {
  SendLine(s, PadRight(Num(f.fleet_id), 5) + PadRight(Num(f.speed), 3) + PadLeft(Num(FleetYears(f)), 2) + " " +
                  PadLeft(Num(f.loaded_transports), 4) + " " + PadLeft(Num(f.TotalShips()), 4) + "   " +
                  PadRight(Num(f.roe), 3) + ListLocationText(f) + MissionText(f));
}

// Sends four lines, counting the separator at the end. PrintFleetList adds 4 to its line count for
// each entry, so the two must change together.
void DetailedFleetEntry(DoorSession& s, const FleetRecord& f) {
  SendLine(s, ColourText(s, Ordinal(f.fleet_id) + " Fleet;" + "  " + LocationText(f) + ";  " + "Speed: " +
                                Num(f.speed) + ";  Maximum Speed: " + Num(f.max_speed) + ";  ROE: " + Num(f.roe)));
  std::string contents = "   Contents:  ";
  // Loaded and empty transports are merged under TT; the loaded ones alone give AR below, one army
  // each. Three loaded and one empty print as "TT=4" and "AR=3".
  const std::pair<const char*, int> kinds[] = {
      {"BB=", f.battleships}, {"CA=", f.cruisers},
      {"DD=", f.destroyers},  {"TT=", f.loaded_transports + f.empty_transports},
      {"ET=", f.etacs},       {"SC=", f.scouts},
  };
  // Kinds the fleet has none of are left out, so the entries are not in fixed columns.
  for (const auto& [tag, count] : kinds)
    if (count > 0) contents += tag + Num(count) + "  ";
  if (f.loaded_transports > 0) contents += "AR=" + Num(f.loaded_transports);
  SendLine(s, contents);
  const int years = FleetYears(f);
  // "None" covers both a fleet without a mission and a mission whose travel time is 0 years.
  SendLine(s, "   " + MissionText(f) + ";  Travel Time: " +
                  (f.mission != kMissionNone && years > 0 ? Num(years) + Pluralize(years, " year") : "None"));
  SeparatorLine(s);
}

std::string SectorOrSystem(bool system, int x, int y) {
  // Each coordinate below 10 earns one more space, which keeps the next column in place: (3,1)
  // gets two, (3,12) one and (12,12) none. This holds for coordinates of one or two digits.
  std::string text = (system ? "System" : "Sector") + CoordText(x, y) + "  ";
  if (x < 10) text += ' ';
  if (y < 10) text += ' ';
  return text;
}

// The two places are classified differently: the present location by the base's z, the destination
// by whether its assignment is 1. An escort id of 0 means no escort.
void StarbaseRow(DoorSession& s, const StarbaseRecord& b) {
  const std::string escort = b.escort_fleet_id != 0 ? "The " + Ordinal(b.escort_fleet_id) + " Fleet" : "None";
  SendLine(s, PadRight(Num(b.base_id), 5) + PadRight(escort, 16) + SectorOrSystem(InSystem(b.z), b.x, b.y) +
                  SectorOrSystem(b.assignment == 1, b.target_x, b.target_y) + StarbaseOperationText(b, true));
}

// Paging of the planet and starbase lists: the header counts 4 lines, and
// each time page_lines - 1 are reached a separator and "More?".
bool NextRowFits(DoorSession& s, int& lines, PagingState& paging) {
  // A page length of 0 or 1 turns the pauses off; without a player record 24 lines are assumed.
  const int pageLines = s.game.HasPlayer() ? s.game.player().page_lines : 24;
  if (pageLines > 1 && lines >= pageLines - 1 && paging == kPagingAsk) {
    SeparatorLine(s);
    paging = AskMore(s);
    // Restarts at 0, not 4, because the heading is not repeated. With 6 lines a page the first
    // pause comes after one row (4 + 1 = 5) and later ones after five rows.
    lines = 0;
  }
  // Any state other than these two tells the calling loop to stop. Non-stop passes here but fails
  // the kPagingAsk test above, so no further question is asked.
  return paging == kPagingAsk || paging == kPagingNonStop;
}

// Tested before each row or entry, so a list ends between records and not in the middle of one.
bool OutputStopped(DoorSession& s) { return s.term.abortOutput || s.call.doorClosing; }

}  // namespace

void SeparatorLine(DoorSession& s) { SendLine(s, std::string(79, s.term.ansiColors ? static_cast<char>(196) : '-')); }

std::string ColourText(DoorSession& s, std::string_view text) {
  // The clear must come before the return to normal colours, so that the rest of the line is
  // erased while the heading colours are active.
  return ColourPanelBright(s) + std::string(text) + AnsiClearEol(s) + ColourNormal(s);
}

void ColourLine(DoorSession& s) { SendLine(s, ColourPanel(s) + AnsiClearEol(s) + ColourNormal(s)); }

// --- Planets ---

std::vector<int> OwnPlanets(const LoadedGame& game) {
  std::vector<int> own;
  // Planet numbers start at 1, unlike the fleet and starbase indexes. Without a player the result
  // is empty.
  for (int n = 1; n <= game.planetCount(); ++n)
    if (game.HasPlayer() && game.planet(n).owner == game.playerEmpire) own.push_back(n);
  return own;
}

// `planets` is taken by value: the copy is sorted and returned, and the caller's list keeps its
// order.
std::vector<int> SortPlanets(const LoadedGame& game, std::vector<int> planets, PlanetOrder order) {
  // Sorts by one comparison while keeping ties in their present order, which lets a case below
  // chain several passes.
  auto by = [&](auto key) {
    std::stable_sort(planets.begin(), planets.end(), [&](int a, int b) { return key(game.planet(a), game.planet(b)); });
  };
  switch (order) {
    case PlanetOrder::kProduction:
      by([](const PlanetRecord& a, const PlanetRecord& b) { return a.production > b.production; });
      break;
    case PlanetOrder::kPotential:
      by([](const PlanetRecord& a, const PlanetRecord& b) { return a.potential > b.potential; });
      break;
    // The less important key goes first: the pass by x leaves planets with equal x in the y order
    // just made. (3,1), (2,9), (2,4) become (3,1), (2,4), (2,9) and then (2,4), (2,9), (3,1).
    // Swapping the passes would make y the main key.
    case PlanetOrder::kLocation:
      by([](const PlanetRecord& a, const PlanetRecord& b) { return a.y < b.y; });
      by([](const PlanetRecord& a, const PlanetRecord& b) { return a.x < b.x; });
      break;
  }
  return planets;
}

void ReviewPlanet(DoorSession& s, int planet) {
  // An invalid number prints nothing at all. Ownership is not examined here; PrintPlanetList does
  // that before it calls.
  if (!s.game.ValidPlanet(planet)) return;
  const PlanetRecord& p = s.game.planet(planet);
  const int32_t spent = PointsSpent(p);
  SendLine(s, "");
  SendLine(s, "");
  ColourLine(s);
  SendLine(s, "Planet Name       : " + PadRight(p.name, 21) + "Current Production  : " + Num(Nearest(p.production)));
  SendLine(s, "Location          : " + PadRight(CoordText(p.x, p.y), 21) + "Potential Production: " + Num(p.potential));
  // The factor is applied before the cut, so a production of 45.96 gives 459 armies and not 450.
  SendLine(s, "Possible Armies   : " + PadRight(Num(Trunc(p.production * 10.0)), 21) +
                  "Points Spent        : " + Num(spent));
  // The subtraction comes before the cut: 250.7 stored and 72 spent leave 178.7, shown as 178.
  SendLine(s, "Possible Batteries: " + PadRight(Num(Trunc(p.production * 1.0)), 21) +
                  "Points Available    : " + Num(Trunc(p.stored_points - spent)));

  // Forces on and around the planet.
  int bases = 0, fleets = 0;
  // AtPlanet's true or false is added as 1 or 0.
  for (const StarbaseRecord& b : s.game.bases) bases += AtPlanet(b.z, b.x, b.y, p);
  for (const FleetRecord& f : s.game.fleets) fleets += AtPlanet(f.z, f.x, f.y, p);
  const bool armiesShown = p.armies > 0;
  // The first line has room for one kind on each side: armies before batteries here, starbases
  // before fleets below. The lower kind moves up when the higher one is absent.
  const std::string surface = armiesShown                ? CountedWord(p.armies, " army")
                              : p.ground_batteries > 0 ? CountedWord(p.ground_batteries, " ground battery")
                                                       : "    None";
  const bool basesShown = bases > 0;
  const std::string space = basesShown   ? CountedWord(bases, " starbase")
                            : fleets > 0 ? CountedWord(fleets, " fleet")
                                         : "    None";
  SendLine(s, "");
  SendLine(s, "Surface Forces: " + PadRight(surface, 25) + "Space Forces:   " + space);
  // Batteries need the second line just when armies took the first; otherwise they are already
  // printed. Fleets follow the same rule with starbases.
  const bool batteriesDue = armiesShown && p.ground_batteries > 0;
  const bool fleetsDue = basesShown && fleets > 0;
  if (batteriesDue || fleetsDue) {
    // 16 is the width of the "Surface Forces: " label and 25 that of its column; the blank filler
    // keeps the fleets in the right-hand column when no batteries are due.
    std::string line =
        std::string(16, ' ') + (batteriesDue ? PadRight(CountedWord(p.ground_batteries, " ground battery"), 25)
                                             : std::string(25, ' '));
    // The 20 is 16 for the width of the "Space Forces:   " label plus the 4 that CountedWord gives
    // a number.
    if (fleetsDue) line += PadLeft(Num(fleets), 20) + Pluralize(fleets, " fleet");
    SendLine(s, TrimRight(line));
  }

  // Build orders beside the stardock.
  std::vector<std::string> building, docked;
  for (int t = 1; t <= kUnitTypes; ++t)
    if (p.build[t] > 0) building.push_back(UnitEntry(t, p.build[t]));
  // The dock is read for types 1 to 8, while build orders run up to kUnitTypes.
  for (int t = 1; t <= 8; ++t)
    if (p.stardock[t] > 0) docked.push_back(UnitEntry(t, p.stardock[t]));
  SendLine(s, "");
  // This row is sent even when both sides are empty, which is why the loop below starts at entry
  // 1.
  SendLine(s, "Building:       " + PadRight(building.empty() ? "   Nothing" : building[0], 25) +
                  "Docked:         " + (docked.empty() ? "    Nothing" : docked[0]));
  // Runs to the longer of the two lists and fills the shorter with blanks. The 41 is the 25 of the
  // building column plus the 16 of the "Docked:         " label.
  for (size_t row = 1; row < std::max(building.size(), docked.size()); ++row)
    SendLine(s, TrimRight(std::string(16, ' ') + PadRight(row < building.size() ? building[row] : "", 41) +
                          (row < docked.size() ? docked[row] : "")));

  const int taxRate = s.game.HasPlayer() ? s.game.player().tax_rate : 0;
  SendLine(s, "");
  SendLine(s, "Efficiency:      " + PercentText(EfficiencyPercent(p)));
  SendLine(s, "");
  // The rate is a whole number, so ".0" is plain text. The points are cut: an effective production
  // of 45.96 at 40% is 18.384 and prints as 18.
  SendLine(s, "Expected revenue (" + Num(taxRate) + ".0% tax rate): " +
                  Num(Trunc(EffectiveProduction(p) * taxRate / 100.0)) + " points");
  SendLine(s, "");
  SendLine(s, PlanetStatusText(p));
  SeparatorLine(s);
  ColourLine(s);
}

void PrintPlanetList(DoorSession& s, const std::vector<int>& planets, ListForm form, PagingState& paging) {
  if (form == ListForm::kDetailed) {
    bool first = true;
    for (int n : planets) {
      // Skipped planets go by before the paging question and leave `first` alone, so "More?" is
      // asked solely between reviews that are really printed.
      if (!s.game.ValidPlanet(n) || s.game.planet(n).owner != s.game.playerEmpire) continue;
      if (OutputStopped(s)) break;
      if (!first && paging == kPagingAsk) paging = AskMore(s);
      // Also catches a state that was already stopped when the caller passed it in; then not even
      // the first review is printed.
      if (paging != kPagingAsk && paging != kPagingNonStop) break;
      first = false;
      ReviewPlanet(s, n);
    }
    return;
  }
  SendLine(s, ColourText(s, "Planet's Name         Location    Production(Current/Potential)    Total Stores"));
  SeparatorLine(s);
  int lines = 4;
  for (int n : planets) {
    if (!s.game.ValidPlanet(n)) continue;
    // The stop test comes first so that an aborted list does not ask "More?" again.
    if (OutputStopped(s) || !NextRowFits(s, lines, paging)) break;
    BriefPlanetRow(s, s.game.planet(n));
    ++lines;
  }
  // Reached after a break as well, so a list cut short still gets its closing separator.
  SeparatorLine(s);
}

// Leaves abortOutput and the paging state as the caller set them, so a stop in one list carries
// over to the next one given the same state.
void ListPlanetsByProduction(DoorSession& s, ListForm form, PagingState& paging) {
  if (!s.game.HasPlayer() || s.game.player().planet_count == 0) return;
  SendLine(s, ColourText(s, "Listing planets by current production:"));
  PrintPlanetList(s, SortPlanets(s.game, OwnPlanets(s.game), PlanetOrder::kProduction), form, paging);
}

void ListPlanets(DoorSession& s, ListForm form) {
  if (!s.game.HasPlayer() || s.game.player().planet_count == 0) {
    SendLine(s, "");
    SendLine(s, "You do not control any planets.");
    return;
  }
  const std::string question = "List by <" + Key(s, "C") + ">urrent Production, <" + Key(s, "L") + ">ocation, <" +
                               Key(s, "P") + ">otential or <" + Key(s, "A") + ">bort? [" + Key(s, "C") + "] -> ";
  const int choice = AskListOrder(s, question, "CLP", 1);
  if (choice < 0) return;
  // Both tables are indexed by the position of the letter in "CLP", so the three must keep the
  // same order.
  static constexpr PlanetOrder kOrders[] = {PlanetOrder::kProduction, PlanetOrder::kLocation, PlanetOrder::kPotential};
  static constexpr const char* kHeadings[] = {"Listing planets by current production:", "Listing planets by location:",
                                              "Listing planets by potential production:"};
  SendLine(s, ColourText(s, kHeadings[choice]));
  PauseNotice(s);
  // Cleared after the question and the notice; an abort left over from earlier output would
  // otherwise suppress the new list.
  s.term.abortOutput = false;
  PagingState paging = kPagingAsk;
  PrintPlanetList(s, SortPlanets(s.game, OwnPlanets(s.game), kOrders[choice]), form, paging);
  // Without colours this would be just one more empty line.
  if (s.term.ansiColors) ColourLine(s);
}

// --- Fleets ---

std::vector<int> SortFleets(const LoadedGame& game, FleetOrder order) {
  std::vector<int> list(game.fleets.size());
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i);
  auto key = [&](const FleetRecord& f) -> double {
    switch (order) {
      case FleetOrder::kId: return f.fleet_id;
      // Packs three keys into one number: x counts first, then y, then z. (5,5) gives 5050 at z 0
      // and 5051 at z 1. The order holds while y stays below 100 and z below 10.
      case FleetOrder::kLocation: return f.x * 1000.0 + f.y * 10.0 + f.z;
      case FleetOrder::kDestination:
        // The same packing with the travel years last, so fleets bound for one place are listed by
        // arrival. (3,12) at z 0 in 5 years gives 312005. Years of 100 or more would spill into
        // the z part.
        return f.target_x * 100000.0 + f.target_y * 1000.0 + f.target_z * 100.0 + FleetYears(f);
      case FleetOrder::kMission: return f.mission;
    }
    return 0;
  };
  // Equal keys keep the number order.
  std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
    const double ka = key(game.fleets[a]), kb = key(game.fleets[b]);
    return ka < kb || (ka == kb && game.fleets[a].fleet_id < game.fleets[b].fleet_id);
  });
  return list;
}

void PrintFleetList(DoorSession& s, const std::vector<int>& fleets, ListForm form, PagingState& paging,
                    bool pauseNotice) {
  const bool brief = form == ListForm::kBrief;
  SendLine(s, brief ? " (brief)" : " (detailed)");
  // Experts get the empty line even when the notice was asked for.
  if (pauseNotice && !s.expertMode)
    PauseNotice(s);
  else
    SendLine(s, "");
  if (brief) {
    SendLine(s, ColourText(s, "ID  Spd ETA Army Ship ROE  Location     Mission"));
  } else {
    SendLine(s, ColourText(s, "BB -> Battleships       CA -> Cruisers  DD -> Destroyers    AR -> Armies"));
    SendLine(s, ColourText(s, "TT -> Troop Transports  SC -> Scouts    ET -> ETACs (Colony ships)"));
  }
  SeparatorLine(s);

  const int pageLines = s.game.HasPlayer() ? s.game.player().page_lines : 24;
  // The starting counts are larger for non-experts, and larger for the detailed form, which has
  // one more heading line.
  int lines = brief ? (s.expertMode ? 4 : 8) : (s.expertMode ? 7 : 11);
  // The detailed form stops earlier because an entry takes four lines. With 24 lines the pause is
  // at 19, so an entry starts at 18 at the latest and ends by 22.
  const int pauseAt = pageLines - (brief ? 2 : 5);
  for (int i : fleets) {
    if (i < 0 || i >= static_cast<int>(s.game.fleets.size())) continue;
    if (OutputStopped(s)) break;
    // Unlike NextRowFits, this pause sends no separator of its own. A page too short for the
    // heading asks before the first fleet.
    if (pageLines > 1 && lines >= pauseAt && paging == kPagingAsk) {
      paging = AskMore(s);
      lines = 0;
    }
    if (paging != kPagingAsk && paging != kPagingNonStop) break;
    if (brief) {
      BriefFleetRow(s, s.game.fleets[i]);
      ++lines;
    } else {
      DetailedFleetEntry(s, s.game.fleets[i]);
      lines += 4;
    }
  }
  // A detailed entry already ends in a separator, so that form closes with a coloured line
  // instead.
  if (brief)
    SeparatorLine(s);
  else
    ColourLine(s);
}

void ListFleets(DoorSession& s, ListForm form) {
  if (s.game.fleets.empty()) {
    SendLine(s, "");
    SendLine(s, "You have no fleets assembled.");
    return;
  }
  SendLine(s, "");
  SendLine(s, "List fleets by:");
  const std::string question = "  <" + Key(s, "I") + ">D, <" + Key(s, "L") + ">ocation, <" + Key(s, "D") +
                               ">estination, <" + Key(s, "M") + ">ission or <" + Key(s, "A") + ">bort? [" +
                               Key(s, "I") + "] -> ";
  const int choice = AskListOrder(s, question, "ILDM", 2);
  if (choice < 0) return;
  // Both tables follow the letter order of "ILDM".
  static constexpr FleetOrder kOrders[] = {FleetOrder::kId, FleetOrder::kLocation, FleetOrder::kDestination,
                                           FleetOrder::kMission};
  static constexpr const char* kHeadings[] = {"Listing fleets by ID:", "Listing fleets by location:",
                                              "Listing fleets by destination:", "Listing fleets by mission:"};
  // Sent without a line end, because PrintFleetList completes this line with the form.
  SendText(s, kHeadings[choice]);
  s.term.abortOutput = false;
  PagingState paging = kPagingAsk;
  PrintFleetList(s, SortFleets(s.game, kOrders[choice]), form, paging, true);
}

// --- Starbases ---

std::vector<int> SortStarbases(const LoadedGame& game, StarbaseOrder order) {
  std::vector<int> list(game.bases.size());
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i);
  // Compares field by field, so no limits on the coordinates are needed as in SortFleets.
  auto less = [&](int ia, int ib) {
    const StarbaseRecord& a = game.bases[ia];
    const StarbaseRecord& b = game.bases[ib];
    switch (order) {
      case StarbaseOrder::kId: return a.base_id < b.base_id;
      case StarbaseOrder::kLocation:
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
      case StarbaseOrder::kDestination:
        if (a.target_x != b.target_x) return a.target_x < b.target_x;
        if (a.target_y != b.target_y) return a.target_y < b.target_y;
        // With equal target coordinates, assignment 0 comes before 1, the value that StarbaseRow
        // prints as a system.
        return a.assignment < b.assignment;
    }
    return false;
  };
  // Equal keys keep the number order.
  std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
    // When neither base is less than the other they tie, and the lower base_id goes first.
    return less(a, b) || (!less(b, a) && game.bases[a].base_id < game.bases[b].base_id);
  });
  return list;
}

void PrintStarbaseList(DoorSession& s, const std::vector<int>& bases, PagingState& paging) {
  SendLine(s, "");
  SendLine(s, ColourText(s, "ID   Escort/Guard      Location       Destination    Present Operation"));
  SeparatorLine(s);
  int lines = 4;
  for (int i : bases) {
    if (i < 0 || i >= static_cast<int>(s.game.bases.size())) continue;
    if (OutputStopped(s) || !NextRowFits(s, lines, paging)) break;
    StarbaseRow(s, s.game.bases[i]);
    ++lines;
  }
  SeparatorLine(s);
}

void ListStarbases(DoorSession& s) {
  if (s.game.bases.empty()) {
    SendLine(s, "");
    SendLine(s, "You have no starbases in operation.");
    return;
  }
  SendLine(s, "");
  const std::string question = "List starbases by <" + Key(s, "I") + ">D, <" + Key(s, "L") + ">ocation, <" +
                               Key(s, "D") + ">estination or <" + Key(s, "A") + ">bort? [" + Key(s, "I") + "] -> ";
  const int choice = AskListOrder(s, question, "ILD", 1);
  if (choice < 0) return;
  // Both tables follow the letter order of "ILD".
  static constexpr StarbaseOrder kOrders[] = {StarbaseOrder::kId, StarbaseOrder::kLocation,
                                              StarbaseOrder::kDestination};
  static constexpr const char* kHeadings[] = {"Listing starbases by ID:", "Listing starbases by location:",
                                              "Listing starbases by destination:"};
  SendLine(s, kHeadings[choice]);
  PauseNotice(s);
  s.term.abortOutput = false;
  PagingState paging = kPagingAsk;
  PrintStarbaseList(s, SortStarbases(s.game, kOrders[choice]), paging);
}

}  // namespace va
