/*
 * Prints fleet reports to the player's terminal. A review asks for a fleet, then PrintFleetReview
 * writes its fields line by line, with helpers here building the composition and guard lines and
 * shared text functions wording the location, mission and rules. The two list commands just pass a
 * form to the shared ListFleets. The fleet records are only read.
 */
#include "door/commands/fleet_review.h"

#include <string>
#include <vector>

#include "door/commands/list_printers.h"
#include "door/commands/unit_ids.h"
#include "door/commands/unit_texts.h"
#include "door/terminal.h"
#include "gamedb/missions.h"
#include "gamedb/travel.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

std::string Counted(int n, const char* word) { return std::to_string(n) + " " + Pluralize(n, word); }

// One entry per ship kind present; kinds with a zero count give no line, so a fleet without ships
// yields an empty list.
std::vector<std::string> CompositionLines(const FleetRecord& f) {
  std::vector<std::string> lines;
  if (f.battleships) lines.push_back(Counted(f.battleships, "Battleship"));
  if (f.cruisers) lines.push_back(Counted(f.cruisers, "Cruiser"));
  if (f.destroyers) lines.push_back(Counted(f.destroyers, "Destroyer"));
  // Both transport kinds share a line, and only loaded ones count as armies: 2 loaded and 1 empty
  // print as "3 Troop Transports carrying 2 Armies".
  const int transports = f.loaded_transports + f.empty_transports;
  if (transports)
    lines.push_back(Counted(transports, "Troop Transport") + " carrying " + Counted(f.loaded_transports, "Army"));
  if (f.etacs) lines.push_back(Counted(f.etacs, "ETAC ship") + " (Environmental Transformation and Colonization)");
  if (f.scouts) lines.push_back(Counted(f.scouts, "Scout"));
  return lines;
}

// True once a guarding fleet has reached its target. The sector must match, and so must the depth:
// z from 0.5 up needs target_z 1, anything lower needs 0.
bool GuardsFromItsPlace(const FleetRecord& f) {
  if (f.mission != kMissionGuardStarbase || f.x != f.target_x || f.y != f.target_y) return false;
  return f.z >= 0.5 ? f.target_z == 1 : f.target_z == 0;
}

}  // namespace

void PrintFleetReview(DoorSession& s, const FleetRecord& f) {
  SendLine(s, ColourText(s, "Fleet ID:      " + Ordinal(f.fleet_id) + " Fleet"));
  SendLine(s, ColourText(s, "Maximum Speed: " + std::to_string(f.max_speed)));
  const std::vector<std::string> lines = CompositionLines(f);
  // Later lines are indented 15 spaces, the width of the "Composition:   " label.
  for (size_t i = 0; i < lines.size(); ++i)
    SendLine(s, (i == 0 ? "Composition:   " : std::string(15, ' ')) + lines[i]);
  if (GuardsFromItsPlace(f)) SendLine(s, "               * Starbase " + std::to_string(f.target_id));
  SendLine(s, "Location:      " + LocationText(f));
  SendLine(s, "Mission:       " + MissionText(f));
  std::string eta = "ETA:           ";
  if (f.mission == kMissionNone) {
    eta += "N/A";
  } else {
    // A count of zero or less means there is no travel left, so the mission counts as begun. In
    // game year 3010, a 3-year trip shows 3013.
    const int n = TravelYears(f, f.target_x, f.target_y, f.target_z, true);
    eta += n > 0 ? "Year " + std::to_string(s.game.header.year + n) + " A.D.  (" + Counted(n, "year") + " from now)"
                 : "Fleet has already begun mission.";
  }
  SendLine(s, eta);
  SendLine(s, "ROE:           <" + std::to_string(f.roe) + "> " + RulesOfEngagementText(f.roe));
  SeparatorLine(s);
}

void ListFleetsBrief(DoorSession& s) { ListFleets(s, ListForm::kBrief); }
void ListFleetsDetailed(DoorSession& s) { ListFleets(s, ListForm::kDetailed); }

void ReviewFleet(DoorSession& s) {
  // The answer is an index into the loaded fleets, not the ID the player typed.
  const int i = AskFleetID(s, "Review which fleet");
  if (i == kNoUnit) return;
  SendLine(s, "");
  PrintFleetReview(s, s.game.fleets[i]);
}

}  // namespace va
