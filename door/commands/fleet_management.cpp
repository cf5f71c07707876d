/*
 * Changes a fleet's number, its rules of engagement and the armies aboard its transports. The
 * commands ask for a fleet first and get back its index in the fleet list, or kNoUnit when there
 * is nothing to do. They then check the fleet and write straight to the loaded records.
 * Renumbering sorts the list again, so an index or reference taken before RenumberFleet may mean
 * another fleet afterwards.
 */
#include "door/commands/fleet_management.h"

#include <algorithm>
#include <string>

#include "door/commands/coordinates.h"
#include "door/commands/fleet_split.h"
#include "door/commands/unit_ids.h"
#include "door/commands/unit_texts.h"
#include "door/new_records.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/missions.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

constexpr int kMaxFleetId = 500;
constexpr int kTakenAnswers = 3;

std::string FleetName(const FleetRecord& f) { return Ordinal(f.fleet_id) + " Fleet"; }
bool InSystem(const FleetRecord& f) { return f.z >= 0.5; }

// The caller's planet in the fleet's sector, or 0.
int OwnPlanetAt(const LoadedGame& g, const FleetRecord& f) {
  const int p = FindPlanetAt(g, f.x, f.y);
  return p != 0 && g.planet(p).owner == g.playerEmpire ? p : 0;
}

bool CanLoadHere(const LoadedGame& g, const FleetRecord& f) {
  // LoadArmies makes the same four checks one by one on the chosen fleet, so a fleet that passes
  // here will reach the question for a number.
  const int p = OwnPlanetAt(g, f);
  return f.empty_transports > 0 && InSystem(f) && p != 0 && g.planet(p).armies > 0;
}

// Names the furthest condition that some fleet did meet. It is meant for the case where
// CanLoadHere has failed for every fleet: only then does an empty transport at an own planet prove
// that the planet has no armies.
void NoFleetCanLoad(DoorSession& s) {
  const LoadedGame& g = s.game;
  bool empties = false, inSystem = false, atOwnPlanet = false;
  for (const FleetRecord& f : g.fleets) {
    if (f.empty_transports == 0) continue;
    empties = true;
    if (!InSystem(f)) continue;
    inSystem = true;
    if (OwnPlanetAt(g, f) != 0) atOwnPlanet = true;
  }
  if (!empties) {
    SendLine(s, "None of your fleets contain empty transports.");
  } else if (!inSystem) {
    SendLine(s, "None of your fleet(s) containing empty troop transport(s) are within a solar");
    SendLine(s, "system.");
  } else if (atOwnPlanet) {
    SendLine(s, "None of your fleet(s) containing empty troop transports are within a friendly");
    SendLine(s, "solar system containing armies.");
  } else {
    SendLine(s, "None of your fleet(s) containing empty troop transport(s) are within a friendly");
    SendLine(s, "solar system.");
  }
}

}  // namespace

void SortFleetsById(LoadedGame& game) {
  auto& slots = game.fleets;
  // Insertion by neighbour swaps keeps fleets of equal number in order.
  for (size_t i = 1; i < slots.size(); ++i) {
    for (size_t j = i; j > 0 && slots[j - 1].fleet_id > slots[j].fleet_id; --j) {
      FleetRecord& a = slots[j - 1];
      FleetRecord& b = slots[j];
      std::swap(a, b);
      // Swapping the records also moved self, next and prev. Swapping these back leaves them with
      // their slots while the fleet's other data moves, so the links still describe positions in
      // the list.
      std::swap(a.self, b.self);
      std::swap(a.next, b.next);
      std::swap(a.prev, b.prev);
    }
  }
}

// Gives the fleet a new number, updates the records that refer to it by the old one, and returns
// its index after sorting. No other fleet may hold newId, or the lookup at the end could return
// the wrong one; RenameFleet checks this first.
int RenumberFleet(LoadedGame& game, int index, int newId) {
  FleetRecord& fleet = game.fleets[index];
  const int oldId = fleet.fleet_id;
  // For a guarding fleet target_id is the starbase's number. The base is updated only if it names
  // this fleet as its escort.
  if (fleet.mission == kMissionGuardStarbase) {
    const int b = FindStarbaseByID(game, fleet.target_id);
    if (b != kNoUnit && game.bases[b].escort_fleet_id == oldId) game.bases[b].escort_fleet_id = newId;
  }
  // Fleets on their way to join this one know it by number. If fleet 3 becomes 9, a join order for
  // 3 must become one for 9.
  for (FleetRecord& other : game.fleets)
    if (other.mission == kMissionJoin && other.target_id == oldId) other.target_id = newId;
  fleet.fleet_id = static_cast<uint16_t>(newId);
  SortFleetsById(game);
  // The sort may have moved the fleet, so its index is looked up again; the reference above still
  // points at the old slot.
  return FindFleetByID(game, newId);
}

void ChangeRulesOfEngagement(DoorSession& s) {
  const int i = AskFleetID(s, "Set the rules of engagement (ROE) for which fleet?");
  if (i == kNoUnit) return;
  FleetRecord& f = s.game.fleets[i];
  if (f.HasWarships()) {
    // The fleet's mission sets the lowest value the caller may choose.
    f.roe = static_cast<uint8_t>(SelectRulesOfEngagement(s, f, MinimumRoe(f.mission)));
    return;
  }
  SendLine(s, "");
  SendLine(s, "This fleet lacks the firepower to engage in combat.");
  f.roe = 0;
}

void RenameFleet(DoorSession& s) {
  const int i = AskFleetID(s, "Alter which fleet's ID");
  if (i == kNoUnit) return;
  for (int taken = 0;;) {
    bool aborted = false;
    const int id = AskNumber(s, "Enter the new ID for this fleet or 0 to abort: ", 0, kMaxFleetId,
                             LowestFreeFleetId(s.game), true, &aborted);
    if (aborted || id == 0 || s.call.doorClosing) {
      SendLine(s, "");
      SendLine(s, "Aborted.");
      return;
    }
    const int holder = FindFleetByID(s.game, id);
    // The fleet's own number is accepted, which leaves the list as it was.
    if (holder != kNoUnit && holder != i) {
      SendLine(s, "");
      // The third number already in use ends the command without another invalid-input line.
      if (++taken == kTakenAnswers) {
        ExcessiveErrors(s);
        return;
      }
      SendLine(s, "Invalid Input - there is already a " + Ordinal(id) + " Fleet.");
      continue;
    }
    SendLine(s, "");
    // Printed before renumbering, because afterwards the old number is gone and index i may hold a
    // different fleet.
    SendLine(s, "The " + FleetName(s.game.fleets[i]) + " has been renamed the " + Ordinal(id) + " Fleet.");
    RenumberFleet(s.game, i, id);
    return;
  }
}

void LoadArmies(DoorSession& s) {
  LoadedGame& g = s.game;
  SendLine(s, "");
  int defaultFleet = kNoUnit;
  for (size_t i = 0; i < g.fleets.size() && defaultFleet == kNoUnit; ++i)
    if (CanLoadHere(g, g.fleets[i])) defaultFleet = static_cast<int>(i);
  // With no fleets at all this is skipped, since the messages in NoFleetCanLoad speak of fleets
  // the caller has.
  if (defaultFleet == kNoUnit && !g.fleets.empty()) {
    NoFleetCanLoad(s);
    return;
  }
  const int i = AskFleetID(s, "Load armies onto which fleet", defaultFleet);
  if (i == kNoUnit) return;
  FleetRecord& f = g.fleets[i];
  const int p = OwnPlanetAt(g, f);
  // The caller may have picked a fleet other than the default, so each condition is checked again.
  // The test for p == 0 has to come before the planet's armies are read.
  if (f.empty_transports == 0) {
    SendLine(s, "The " + FleetName(f) + " does not contain any empty troop transport ships.");
  } else if (!InSystem(f)) {
    SendLine(s, "The " + FleetName(f) + " is not within a solar system.");
  } else if (p == 0) {
    SendLine(s, "You do not control the planet in solar system " + CoordText(f.x, f.y) + ".");
  } else if (g.planet(p).armies == 0) {
    SendLine(s, "Planet " + TrimRight(g.planet(p).name) + " does not have any armies to load.");
  } else {
    PlanetRecord& planet = g.planet(p);
    // Each army takes one transport: with 10 empty transports and 4 armies, 4 is both the limit
    // and the default.
    const int most = std::min<int>(f.empty_transports, planet.armies);
    bool aborted = false;
    const int k = AskNumber(s, "Enter the number of armies to load", 0, most, most, true, &aborted);
    SendLine(s, "");
    if (aborted || k <= 0 || s.call.doorClosing) return;
    SendLine(s, "Loaded: " + std::to_string(k) + " " + Pluralize(k, "army") + " onto transports of the " +
                    FleetName(f) + ".");
    // k is at most the smaller of the two counts, so neither subtraction can go below zero. Empty
    // and loaded transports keep the same sum.
    planet.armies = static_cast<uint16_t>(planet.armies - k);
    f.empty_transports = static_cast<uint16_t>(f.empty_transports - k);
    f.loaded_transports = static_cast<uint16_t>(f.loaded_transports + k);
  }
}

void UnloadArmies(DoorSession& s) {
  LoadedGame& g = s.game;
  SendLine(s, "");
  const int i = AskFleetID(s, "Unload armies from which fleet");
  if (i == kNoUnit) return;
  FleetRecord& f = g.fleets[i];
  const int p = OwnPlanetAt(g, f);
  if (!InSystem(f)) {
    SendLine(s, "The " + FleetName(f) + " is not within a star system.");
    return;
  }
  if (p == 0) {
    SendLine(s, "You do not own the planet in system " + CoordText(f.x, f.y) + ".");
    return;
  }
  if (f.loaded_transports == 0) {
    SendLine(s, "The " + FleetName(f) + " is not carrying any armies.");
    return;
  }
  // With 65500 armies on the planet and 100 aboard, at most 35 can land. A full planet leaves a
  // limit of 0, and the command then ends without a change.
  PlanetRecord& planet = g.planet(p);
  // The planet's count cannot hold more than its field allows.
  const int most = std::min<int>(f.loaded_transports, UINT16_MAX - planet.armies);
  bool aborted = false;
  const int k = AskNumber(s, "Enter the number of armies to unload", 0, most, most, true, &aborted);
  if (aborted || k <= 0 || s.call.doorClosing) return;
  // Without its armies an invasion is over; a blitz goes on while any stay
  // aboard. Either way a cancelled assault also stops the fleet.
  if (f.mission == kMissionInvade || (f.mission == kMissionBlitz && k == f.loaded_transports)) HoldPosition(f);
  // The counts change only after the mission test, which compares k with the number still aboard.
  // Done earlier, unloading 6 of 12 would look like unloading all and stop a blitz.
  f.empty_transports = static_cast<uint16_t>(f.empty_transports + k);
  planet.armies = static_cast<uint16_t>(planet.armies + k);
  f.loaded_transports = static_cast<uint16_t>(f.loaded_transports - k);
  SendLine(s, "");
  SendLine(s, "Unloaded: " + std::to_string(k) + " " + Pluralize(k, "army") + " from the " + FleetName(f) +
                  " to planet \"" + TrimRight(planet.name) + "\".");
}

}  // namespace va
