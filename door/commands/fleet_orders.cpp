/*
 * Turns a player's answers into a standing order on a fleet record, and works out travel times
 * without changing the game. GiveOrders picks a fleet and a mission; holding position is settled
 * at once, while the other missions pass through AskDestination, which yields a Destination or
 * nothing. ConfirmOrder then writes the order into the live record, asks for approval and puts a
 * saved copy back unless the player agrees. A guarded starbase is linked from both sides, by the
 * fleet's target_id and the base's escort_fleet_id, so an old link is released before a new one is
 * made. Guard and join orders may merge two fleets on the spot, which ends the command without an
 * order.
 */
#include "door/commands/fleet_orders.h"

#include <cmath>
#include <optional>
#include <string>

#include "door/ansi.h"
#include "door/commands/coordinates.h"
#include "door/commands/fleet_split.h"
#include "door/commands/list_printers.h"
#include "door/commands/nearest.h"
#include "door/commands/planet_selection.h"
#include "door/commands/unit_ids.h"
#include "door/commands/unit_texts.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/missions.h"
#include "gamedb/repair.h"
#include "gamedb/travel.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

// The menu is shown again after each wrong answer; the fourth wrong one ends the command.
constexpr int kWrongMissions = 4;

std::string FleetName(int id) { return Ordinal(id) + " Fleet"; }
std::string Years(int n) { return std::to_string(n) + " " + Pluralize(n, "year"); }
std::string EtaYear(const LoadedGame& g, int years) { return std::to_string(g.header.year + years); }

// Where an order sends the fleet.
struct Destination {
  // Sectors count from 1: a coordinate of 0 is how AskCoordinate reports that the player gave up.
  int x = 0;
  int y = 0;
  double depth = 0;   // 0 or 1, or the depth of the starbase or fleet aimed at
  int targetId = -1;  // -1: target_id stays as it is
};

int OwnPlanetCount(const LoadedGame& g) {
  int n = 0;
  for (const PlanetRecord& p : g.planets) n += p.owner == g.playerEmpire;
  return n;
}

// Depths are compared after rounding, so a fleet inside a system and one in the sector around it
// are in different places even though their coordinates match.
bool SamePlace(const FleetRecord& f, int x, int y, double depth) {
  return f.x == x && f.y == y && RoundedDepth(f.z) == RoundedDepth(depth);
}

// Expert mode gets uncoloured status lines and the mission numbers in a single line; other players
// get a two-column table with the mission names.
void ShowMissionMenu(DoorSession& s, const FleetRecord& f, const std::vector<int>& missions) {
  const std::string name = FleetName(f.fleet_id);
  SendLine(s, "");
  SendLine(s, "");
  SendLine(s, "");
  SendLine(s, "Note: All missions also include movement (if required).");
  const std::string mission = Ordinal(f.fleet_id) + " Fleet's current mission : " + MissionText(f);
  const std::string location = Ordinal(f.fleet_id) + " Fleet's current location: " + LocationText(f);
  SendLine(s, s.expertMode ? mission : ColourText(s, mission));
  SendLine(s, s.expertMode ? location : ColourText(s, location));
  SendLine(s, "");
  std::string heading = "Possible missions for the " + name + ":";
  if (s.expertMode) {
    heading += " ";
    for (size_t i = 0; i < missions.size(); ++i)
      heading += (i ? "," : "") + Highlight(s, std::to_string(missions[i]));
    SendLine(s, heading);
    return;
  }
  SendLine(s, heading);
  SeparatorLine(s);
  // Half the missions, rounded up: 7 gives trunc(4.1) = 4 rows, 8 gives trunc(4.6) = 4.
  const size_t rows = static_cast<size_t>(std::trunc(missions.size() / 2.0 + 0.6));
  for (size_t r = 0; r < rows; ++r) {
    std::string row = "     ";
    // The table reads down the columns, so row r pairs missions r and r + rows. With 7 missions
    // the last row would pair 3 with 7, which does not exist and is skipped.
    for (size_t at : {r, r + rows}) {
      if (at >= missions.size()) continue;
      const int code = missions[at];
      // One-digit codes get a leading space to line up with two-digit ones. The highlighted number
      // stays outside PadRight, so whatever Highlight adds does not count towards the 28 columns.
      row += std::string(code < 10 ? " <" : "<") + Highlight(s, std::to_string(code)) +
             PadRight(">" + std::string(MissionMenuText(code)), 28) + "     ";
    }
    SendLine(s, row);
  }
  SeparatorLine(s);
}

// The mission the player picks from the menu; nullopt when he gives up.
std::optional<int> ChooseMission(DoorSession& s, const FleetRecord& f, const std::vector<int>& missions) {
  for (int wrong = 0;;) {
    ShowMissionMenu(s, f, missions);
    SendText(s, "Enter the number corresponding to the mission or [" + Highlight(s, "A") + "]bort. -> ");
    const std::string answer = NextCommand(s);
    // Checked before the answer is looked at, so that a closing door ends the question without the
    // abort message.
    if (s.call.doorClosing) return std::nullopt;
    if (answer.empty() || answer == "A" || answer == "a") {
      SendLine(s, "Orders aborted.");
      return std::nullopt;
    }
    int32_t code = -1;
    // Tells the two refusals apart: a mission number that is not on this fleet's list is "not
    // possible for this fleet", while text or a number above 13 is "not a mission".
    const bool number = ParseWholeNumber(answer, code) && code <= 13;
    bool offered = false;
    for (int m : missions) offered = offered || m == code;
    if (number && offered) return code;
    if (++wrong == kWrongMissions) {
      ExcessiveErrors(s);
      return std::nullopt;
    }
    SendLine(s, "Invalid Input - \"" + answer + (number ? "\" is not possible for this fleet." : "\" is not a mission."));
  }
}

void HoldOrder(DoorSession& s, FleetRecord& f) {
  SendLine(s, "");
  SendLine(s, "The " + Ordinal(f.fleet_id) + " fleet is to hold its position until further orders.");
  bool aborted = false;
  // The prompt defaults to Yes, so the aborted flag has to be tested as well as the answer.
  if (!AskYesNo(s, "Confirm:", kDefaultYes, &aborted) || aborted) {
    SendLine(s, "Orders aborted.");
    return;
  }
  // The release goes by the fleet's old order, so it must run before HoldPosition replaces the
  // mission and target.
  ReleaseGuardedStarbase(s.game, f);
  HoldPosition(f);
}

// X and Y with the prompts "<lead>X coordinate" and "<lead>Y coordinate".
bool AskSector(DoorSession& s, const std::string& lead, int defaultX, int defaultY, Destination& d) {
  d.x = AskCoordinate(s, lead + "X coordinate", defaultX);
  // Giving up at X skips the question for Y. When this returns false the destination may be half
  // filled and must not be used.
  if (d.x == 0) return false;
  d.y = AskCoordinate(s, lead + "Y coordinate", defaultY);
  return d.y != 0;
}

std::optional<Destination> MoveDestination(DoorSession& s, const FleetRecord& f) {
  Destination d;
  if (!AskSector(s, "Enter destination: ", f.target_x, f.target_y, d)) return std::nullopt;
  // Only a sector with a planet raises the question of depth; elsewhere it stays 0, open space.
  if (FindPlanetAt(s.game, d.x, d.y) != 0) {
    bool aborted = false;
    const bool enter = AskYesNo(s, "There's a solar system at " + CoordText(d.x, d.y) + ". Order fleet into the system?",
                                kDefaultNo, &aborted);
    if (aborted) return std::nullopt;
    d.depth = enter ? 1.0 : 0.0;
  }
  // Depth is part of the comparison, so a fleet inside a system can still be ordered out into the
  // same sector by answering No above.
  if (SamePlace(f, d.x, d.y, d.depth)) {
    SendLine(s, "Fleet is already there. Order aborted.");
    return std::nullopt;
  }
  return d;
}

std::optional<Destination> SeekHomeDestination(DoorSession& s, const FleetRecord& f) {
  const LoadedGame& g = s.game;
  int p = NearestOwnPlanet(g, f);
  if (p == 0) return std::nullopt;
  // Zero years at maximum speed means that the fleet is already inside its nearest own system.
  if (TravelYears(f, g.planet(p).x, g.planet(p).y, 1.0, false) == 0) {
    SendLine(s, "");
    if (OwnPlanetCount(g) <= 1) {
      SendLine(s, "The " + Ordinal(f.fleet_id) + " fleet is already in your only controlled star system.");
      return std::nullopt;
    }
    SendLine(s, "The " + Ordinal(f.fleet_id) + " fleet is already in a star system you control.");
    bool aborted = false;
    const bool next = AskYesNo(s, "Do you wish this fleet to seek the next closest system?", kDefaultYes, &aborted);
    if (aborted) return std::nullopt;
    if (next) {
      // The extra argument makes the search pass over the system the fleet is in. If the player
      // answers No instead, p keeps that system and the order is stored with the fleet's own place
      // as its destination.
      p = NearestOwnPlanet(g, f, true);
      if (p == 0) return std::nullopt;
    }
  }
  return Destination{g.planet(p).x, g.planet(p).y, 1.0};
}

// Mission 4. A merge with the base's escort ends the command: nullopt.
std::optional<Destination> GuardDestination(DoorSession& s, int fleet) {
  LoadedGame& g = s.game;
  const FleetRecord& f = g.fleets[fleet];
  const int nearest = NearestStarbase(g, f);
  // NearestStarbase and AskStarbaseID deal in indices, while the player sees and types base
  // numbers. 0 stands for no suggestion.
  const int b = AskStarbaseID(s, "Enter ID of the Starbase to guard:", nearest >= 0 ? g.bases[nearest].base_id : 0);
  if (b == kNoUnit) return std::nullopt;
  const StarbaseRecord& base = g.bases[b];
  // The fleet itself is left out, so that repeating a guard order does not count its ships twice.
  // With 2990 other ships on guard, a fleet of 10 reaches the limit of 3000 and passes; one of 11
  // does not.
  const int guards = GuardingShips(g, base.base_id, fleet);
  if (guards + f.TotalShips() > kMaxGuardShips) {
    SendLine(s, "");
    SendLine(s, "");
    SendLine(s, "You already have " + std::to_string(guards) + " starships assigned to guard Starbase " +
                    std::to_string(base.base_id) + ".");
    SendLine(s, "You cannot have more than " + std::to_string(kMaxGuardShips) +
                    " total starships guarding a starbase.");
    SendLine(s, "aborting...");
    return std::nullopt;
  }
  // The base stores a fleet number, which is turned into an index here. No escort and a number
  // that matches no fleet both end as kNoUnit.
  const int escort = base.escort_fleet_id != 0 ? FindFleetByID(g, base.escort_fleet_id) : kNoUnit;
  // The merge is offered only to a fleet already at the base while a different fleet is its
  // escort. A fleet that still has to travel gets an ordinary guard order.
  if (SamePlace(f, base.x, base.y, base.z) && escort != kNoUnit && escort != fleet) {
    SendLine(s, "The " + FleetName(base.escort_fleet_id) + " is already guarding Starbase " +
                    std::to_string(base.base_id) + ".");
    bool aborted = false;
    const bool merge = AskYesNo(s, "Do you wish to merge these two fleets?", kDefaultYes, &aborted);
    SendLine(s, "");
    // A merged fleet must stay within kMaxFleetShips; one that would exceed it is treated like the
    // answer No.
    if (merge && !aborted && f.TotalShips() + g.fleets[escort].TotalShips() <= kMaxFleetShips)
      MergeFleets(s, fleet, escort);
    else
      SendLine(s, "aborting...");
    // Ends the command in either case. After a merge one fleet has left the list, so neither f nor
    // the index may be used any further.
    return std::nullopt;
  }
  return Destination{base.x, base.y, base.z, base.base_id};
}

std::optional<Destination> WorldDestination(DoorSession& s, const FleetRecord& f, int code) {
  const LoadedGame& g = s.game;
  const char* what = "";
  switch (code) {
    case kMissionGuardWorld: what = "solar system to guard/blockade"; break;
    case kMissionBombard: what = "world to bombard"; break;
    case kMissionInvade: what = "world to invade"; break;
    case kMissionBlitz: what = "world to blitz"; break;
    case kMissionView: what = "world to view"; break;
    case kMissionScoutSystem: what = "solar system to scout"; break;
    default: what = "world to colonize"; break;
  }
  // Only guarding accepts any planet, the caller's own included; the other missions are limited to
  // foreign ones, and the suggested planet follows the same rule.
  const bool any = code == kMissionGuardWorld;
  const int suggestion = any ? NearestPlanet(g, f) : NearestForeignPlanet(g, f);
  const int p = SelectPlanet(s, std::string("Enter coordinates of the ") + what + ":",
                             any ? PlanetMode::kAny : PlanetMode::kForeign, suggestion);
  if (p == 0) return std::nullopt;
  return Destination{g.planet(p).x, g.planet(p).y, 1.0};
}

// Mission 13. Merging at once ends the command: nullopt.
std::optional<Destination> JoinDestination(DoorSession& s, int fleet) {
  const int host = AskHostFleet(s, fleet, HostMode::kJoin);
  if (host == kNoUnit) return std::nullopt;
  const FleetRecord& h = s.game.fleets[host];
  if (SamePlace(s.game.fleets[fleet], h.x, h.y, h.z)) {
    SendLine(s, "These two fleets are already together.");
    bool aborted = false;
    const bool merge = AskYesNo(s, "Do you wish to merge them now?", kDefaultYes, &aborted);
    if (aborted) return std::nullopt;
    if (merge) {
      MergeFleets(s, fleet, host);
      // The host has taken over the ships, so there is no fleet left to order. Answering No,
      // unlike in GuardDestination, goes on to store a standing join order.
      return std::nullopt;
    }
  }
  return Destination{h.x, h.y, h.z, h.fleet_id};
}

std::optional<Destination> AskDestination(DoorSession& s, int fleet, int code) {
  const FleetRecord& f = s.game.fleets[fleet];
  switch (code) {
    case kMissionMove:
      return MoveDestination(s, f);
    case kMissionSeekHome:
      return SeekHomeDestination(s, f);
    case kMissionPatrol:
    case kMissionScoutSector: {
      Destination d;
      // A holding fleet sent scouting is offered its own sector as the default; otherwise the
      // default is the current target. The depth stays 0 for both sector missions.
      const bool holding = code == kMissionScoutSector && f.mission == kMissionNone;
      const std::string lead = code == kMissionPatrol ? "Enter sector to patrol: " : "Enter sector to scout: ";
      if (!AskSector(s, lead, holding ? f.x : f.target_x, holding ? f.y : f.target_y, d)) return std::nullopt;
      return d;
    }
    case kMissionGuardStarbase:
      return GuardDestination(s, fleet);
    case kMissionJoin:
      return JoinDestination(s, fleet);
    // Covers the missions aimed at a planet. Holding position does not get here, since GiveOrders
    // deals with it first.
    default:
      return WorldDestination(s, f, code);
  }
}

// Shows the travel time, sets the speed and asks for confirmation; puts the
// fleet back as it was unless the player confirms.
void ConfirmOrder(DoorSession& s, int fleet, int code, const Destination& d) {
  LoadedGame& g = s.game;
  FleetRecord& f = g.fleets[fleet];
  const int years = TravelYears(f, d.x, d.y, d.depth, false);
  std::optional<int> roe;
  // The answer is kept aside and stored only after the confirmation. The lower limit is 1 because
  // a mission that fights cannot run with rules of engagement of 0.
  if (f.roe == 0 && MissionFights(code)) roe = SelectRulesOfEngagement(s, f, 1);
  const uint8_t depth = RoundedDepth(d.depth);
  SendLine(s, "");
  SendLine(s, "Destination is " + std::string(depth == 1 ? "System " : "Sector ") + CoordText(d.x, d.y) +
                  ". At maximum speed, travel");
  SendLine(s, "time would be " + Years(years) + ". ETA would be year " + EtaYear(g, years) + " A.D.");

  // The order is written into the live record before it is confirmed, because setting the speed,
  // the second travel time and the mission text all work from that record. This copy undoes
  // everything if the player declines.
  const FleetRecord before = f;
  f.mission = static_cast<uint8_t>(code);
  f.target_x = static_cast<uint8_t>(d.x);
  f.target_y = static_cast<uint8_t>(d.y);
  f.target_z = depth;
  if (d.targetId >= 0) f.target_id = static_cast<uint16_t>(d.targetId);
  SetFleetSpeed(s, f);
  const int atSpeed = TravelYears(f, d.x, d.y, d.depth, true);
  // The second ETA appears only if the chosen speed costs extra years; a slower speed may still
  // arrive in the same year.
  if (atSpeed != years) {
    SendLine(s, "");
    SendLine(s, "At current speed, ETA is year " + EtaYear(g, atSpeed) + " A.D.");
  }
  SendLine(s, "");
  SendLine(s, "");
  SendLine(s, "NEW ORDERS: " + MissionText(f));
  bool aborted = false;
  if (!AskYesNo(s, "Proceed with orders?", kDefaultYes, &aborted) || aborted) {
    f = before;
    SendLine(s, "Orders aborted.");
    return;
  }
  // Takes the saved copy, as f already carries the new mission and target and no longer tells
  // which base was guarded.
  ReleaseGuardedStarbase(g, before);
  // The fleet becomes the escort at once only if it is already at the base. This has to follow the
  // release, or repeating a guard order for the same base would wipe out the link just made.
  if (code == kMissionGuardStarbase && years == 0) {
    const int b = FindStarbaseByID(g, f.target_id);
    if (b != kNoUnit) g.bases[b].escort_fleet_id = f.fleet_id;
  }
  if (roe) f.roe = static_cast<uint8_t>(*roe);
}

}  // namespace

int GuardingShips(const LoadedGame& game, int baseId, int except) {
  int ships = 0;
  for (size_t i = 0; i < game.fleets.size(); ++i) {
    const FleetRecord& f = game.fleets[i];
    // Fleets count from the moment they are ordered to the base, even while still on their way.
    // The exception is an index, not a fleet number, and -1 matches no fleet.
    if (static_cast<int>(i) != except && f.mission == kMissionGuardStarbase && f.target_id == baseId)
      ships += f.TotalShips();
  }
  return ships;
}

std::vector<int> AvailableMissions(const LoadedGame& game, int index) {
  MenuFacts facts;
  // Without a player record the planet count is 0, so the menu is built as for an empire without
  // planets.
  facts.planet_count = game.HasPlayer() ? game.player().planet_count : 0;
  facts.starbase_count = static_cast<int>(game.bases.size());
  facts.fleet_count = static_cast<int>(game.fleets.size());
  std::vector<int> missions;
  for (int code = 0; code < kMissionCount; ++code)
    if (MissionOfferedInMenu(code, game.fleets[index], facts)) missions.push_back(code);
  return missions;
}

void GiveOrders(DoorSession& s) {
  const int fleet = AskFleetID(s, "Give orders to which fleet");
  if (fleet == kNoUnit) return;
  const std::vector<int> missions = AvailableMissions(s.game, fleet);
  const std::optional<int> code = ChooseMission(s, s.game.fleets[fleet], missions);
  if (!code) return;
  if (*code == kMissionNone) {
    HoldOrder(s, s.game.fleets[fleet]);
    return;
  }
  const std::optional<Destination> d = AskDestination(s, fleet, *code);
  // The door may close while the destination is being asked, so a complete destination alone is
  // not enough to go on.
  if (!d || s.call.doorClosing) return;
  ConfirmOrder(s, fleet, *code, *d);
}

void CalculateTime(DoorSession& s) {
  const int i = AskFleetID(s, "Calculate time for which fleet?");
  if (i == kNoUnit) return;
  const FleetRecord& f = s.game.fleets[i];
  const int x = AskCoordinate(s, "Enter X coordinate", f.target_x);
  if (x == 0) return;
  const int y = AskCoordinate(s, "Enter Y coordinate", f.target_y);
  if (y == 0) return;
  double depth = 0;
  if (FindPlanetAt(s.game, x, y) != 0) {
    bool aborted = false;
    const bool enter = AskYesNo(s, "There is a star system at " + CoordText(x, y) + ". Include time to enter system?",
                                kDefaultNo, &aborted);
    if (aborted) return;
    depth = enter ? 1.0 : 0.0;
  }
  const std::string place = (depth < 0.5 ? "Sector " : "System ") + CoordText(x, y);
  const int flank = TravelYears(f, x, y, depth, false);
  SendLine(s, "");
  SendLine(s, "");
  SendLine(s, "Traveling at flank speed, it would take " + Years(flank) + " to reach " + place + ".");
  SendLine(s, "ETA would be year " + EtaYear(s.game, flank) + " A.D.");
  // A fleet that is standing still has no current speed to calculate with. Using the flank time
  // makes the two values equal, so the second part is left out.
  const int current = f.speed > 0 ? TravelYears(f, x, y, depth, true) : flank;
  if (current != flank) {
    SendLine(s, "");
    SendLine(s, "Traveling at current speed, it would take " + Years(current) + " to reach " + place + ".");
    SendLine(s, "ETA would be year " + EtaYear(s.game, current) + " A.D.");
  }
}

}  // namespace va
