/*
 * Adds up one empire's figures from the loaded game and prints them as a two-column screen.
 * ComputeProfile does the counting and fills a plain struct, with Ranks supplying the two
 * positions; ShowProfile takes that struct and the empire record and only formats them. Planets
 * are filtered by owner while fleets and bases are not, so the totals describe the player alone
 * only if those two lists hold nobody else's units. Nothing in the game is changed.
 */
#include "door/commands/profile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "door/ansi.h"
#include "door/commands/number_texts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

struct Standing {
  int empire;
  int production;
  int planets;
};

// Position (1-based) of the player in the player-owned empires sorted by
// production, and then the result sorted by planets; equal figures keep
// their order.
void Ranks(const LoadedGame& game, int& production_rank, int& planet_rank) {
  std::vector<Standing> list;
  for (int e = 1; e <= game.empireCount(); ++e) {
    const EmpireRecord& r = game.empire(e);
    if (r.ownership == kPlayer) list.push_back({e, r.total_production, r.planet_count});
  }
  // Gives 0 when the player's empire is not in the list, which happens when its ownership is not
  // kPlayer.
  auto position = [&](const std::vector<Standing>& l) {
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].empire == game.playerEmpire) return static_cast<int>(i + 1);
    return 0;
  };
  // The list was filled by rising empire number, so on equal production the lower number ranks
  // first.
  std::stable_sort(list.begin(), list.end(),
                   [](const Standing& a, const Standing& b) { return a.production > b.production; });
  production_rank = position(list);
  // This sorts the list already ordered by production, so the sort must be stable. Two empires
  // with 10 planets each and production 300 and 200 stay in that order, and the tie goes to the
  // higher production.
  std::stable_sort(list.begin(), list.end(),
                   [](const Standing& a, const Standing& b) { return a.planets > b.planets; });
  planet_rank = position(list);
}

// The right column lines up only while the left labels have equal width, 25 characters in
// ShowProfile, and the left value fits in 15.
std::string Row(std::string_view left, const std::string& left_value, std::string_view right,
                const std::string& right_value) {
  return std::string(left) + PadRight(left_value, 15) + std::string(right) + right_value;
}

}  // namespace

ProfileFigures ComputeProfile(const LoadedGame& game) {
  ProfileFigures f;
  if (!game.HasPlayer()) return f;
  Ranks(game, f.productionRank, f.planetRank);
  for (const PlanetRecord& p : game.planets) {
    if (p.owner != game.playerEmpire) continue;
    f.potentialSum += p.potential;
    // The fraction is dropped per planet, before adding: 10.7 and 5.6 points give 15, not 16.
    f.availablePoints += static_cast<int64_t>(std::trunc(p.stored_points));
    for (int t = 1; t <= 7; ++t) f.stardock[t] += p.stardock[t];
    f.armiesOnPlanets += p.armies;
    f.groundBatteries += p.ground_batteries;
  }
  for (const FleetRecord& fl : game.fleets) {
    f.destroyers += fl.destroyers;
    f.cruisers += fl.cruisers;
    f.battleships += fl.battleships;
    f.scouts += fl.scouts;
    // Loaded transports count here as transports and again below on their own, because ShowProfile
    // adds them to the armies.
    f.transports += fl.empty_transports + fl.loaded_transports;
    f.etacs += fl.etacs;
    f.loadedTransports += fl.loaded_transports;
  }
  f.starbases = static_cast<int>(game.bases.size());
  return f;
}

std::string EfficiencyText(int64_t production, int64_t potential) {
  // Avoids dividing by zero for an empire without planets or potential.
  if (potential == 0) return "0.0%";
  return PercentText(static_cast<double>(production) * 100.0 / static_cast<double>(potential));
}

void ShowProfile(DoorSession& s) {
  if (!s.game.HasPlayer()) return;
  const EmpireRecord& e = s.game.player();
  const ProfileFigures f = ComputeProfile(s.game);
  SendLine(s);
  SendLine(s);
  SendLine(s);
  SendLine(s, ColourNormal(s) + AnsiClearScreen(s));
  // Half the name's length is taken off so the title stays roughly centred: 10 letters leave 26
  // spaces. The cast to int comes before the subtraction, so a name of 64 letters or more gives a
  // negative lead, which becomes no indent, instead of a huge unsigned count.
  const int lead = 31 - static_cast<int>(e.empire_name.size() / 2);
  SendLineEol(s, ColourInverse(s) + std::string(lead > 0 ? lead : 0, ' ') + "Empire Name: " + e.empire_name);
  SendLine(s, ColourPanelBright(s));
  const std::string n = std::to_string(e.total_production);
  SendLineEol(s, Row("Number of Planets      : ", std::to_string(e.planet_count), "Rank by Number of Planets   : ",
                     Ordinal(f.planetRank)));
  SendLineEol(s, Row("Present Production     : ", n, "Rank by Present Production  : ", Ordinal(f.productionRank)));
  SendLineEol(s, Row("Potential Production   : ", std::to_string(f.potentialSum), "Tax Rate of Empire          : ",
                     std::to_string(e.tax_rate) + ".0%"));
  SendLineEol(s, Row("Total Available Points : ", std::to_string(f.availablePoints),
                     "Maximum # of Fleets & Bases : ", "500"));
  SendLineEol(s, Row("Efficiency of Empire   : ", EfficiencyText(e.total_production, f.potentialSum),
                     "Current # of Fleets & Bases : ", std::to_string(s.game.UnitsInPlay())));
  SendLineEol(s, "");
  SendLine(s, HighlightOnPanel(s, "SHIPS & OTHER UNITS IN ACTIVE DUTY      SHIPS & OTHER UNITS IN STARDOCK") +
                  AnsiClearEol(s) + ColourPanelBright(s));
  // stardock_type is the index into ProfileFigures::stardock, so it must stay within 1..7 when it
  // is not 0.
  struct UnitRow {
    const char* name;
    int64_t active;
    int stardock_type;  // 0 = no stardock column
  };
  // Each loaded transport adds one army to those standing on planets.
  const UnitRow rows[] = {
      {"Destroyers", f.destroyers, 1},   {"Cruisers", f.cruisers, 2},  {"Battleships", f.battleships, 3},
      {"Scouts", f.scouts, 4},           {"Transports", f.transports, 5}, {"ETACs", f.etacs, 6},
      {"StarBases", f.starbases, 7},     {"Armies", f.armiesOnPlanets + f.loadedTransports, 0},
      {"Ground Batteries", f.groundBatteries, 0},
  };
  for (const UnitRow& row : rows) {
    // 17 + 2 + 21 characters make 40, the column where the second half of the heading above
    // starts.
    std::string line = PadRight(row.name, 17) + ": " + PadRight(std::to_string(row.active), 21);
    if (row.stardock_type != 0)
      line += PadRight(row.name, 17) + ": " + std::to_string(f.stardock[row.stardock_type]);
    SendLineEol(s, line);
  }
  SendLineEol(s, "");
  // Padding on the left to 47 makes both texts end in the same column, with 31 spaces before ON
  // and 30 before OFF.
  SendLineEol(s, PadLeft(e.autopilot ? "Autopilot is ON." : "Autopilot is OFF.", 47));
  const std::string rule(79, s.term.ansiColors ? static_cast<char>(196) : '-');
  SendLine(s, AnsiClearEol(s) + rule + ColourNormal(s));
}

}  // namespace va
