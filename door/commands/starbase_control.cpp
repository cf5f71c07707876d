/*
 * Lets the player move, halt or review one starbase. The menu handlers ask for an id and pass an
 * index into game.bases to the functions ending in At, which check it. An order is only a set of
 * fields in the record: the target, the assignment (1 inside a solar system, 0 in the sector) and
 * in_transit; x, y and z are not changed here. MoveOrHaltStarbaseAt offers a halt if the base is
 * not at rest, and otherwise collects every confirmation before it writes the order.
 */
#include "door/commands/starbase_control.h"

#include <algorithm>
#include <cmath>

#include "door/ansi.h"
#include "door/commands/coordinates.h"
#include "door/commands/unit_ids.h"
#include "door/commands/unit_texts.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/travel.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int Nearest(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The same limit at which Nearest rounds z up to 1, so both agree on where the base is.
bool InsideSystem(const StarbaseRecord& b) { return b.z >= 0.5; }

std::string EscortText(const StarbaseRecord& b) {
  return b.escort_fleet_id == 0 ? "None" : "The " + Ordinal(b.escort_fleet_id) + " Fleet";
}

std::string Rule(const DoorSession& s) { return std::string(79, s.term.ansiColors ? '\xC4' : '-'); }

}  // namespace

// z is rounded before it is compared, so a base at depth 0.98 with assignment 1 is at rest.
// in_transit is not looked at.
bool StarbaseAtRest(const StarbaseRecord& base) {
  return base.target_x == base.x && base.target_y == base.y && Nearest(base.z) == base.assignment;
}

// Makes the present position the destination, after which StarbaseAtRest holds.
void HaltStarbase(StarbaseRecord& base) {
  base.in_transit = false;
  base.target_x = base.x;
  base.target_y = base.y;
  base.assignment = static_cast<uint8_t>(Nearest(base.z));
}

// x and y are narrowed to one byte unchecked, so the caller must pass valid map coordinates.
void OrderStarbaseMove(StarbaseRecord& base, int x, int y, double depth) {
  base.in_transit = true;
  base.target_x = static_cast<uint8_t>(x);
  base.target_y = static_cast<uint8_t>(y);
  base.assignment = static_cast<uint8_t>(Nearest(depth));
}

// Returns the number of the player's planet whose build orders need this base, or 0 if there is
// none. It does not test whether the base itself is inside the system; MoveOrHaltStarbaseAt does
// that before calling.
int PlanetReliesOnStarbase(const LoadedGame& game, size_t baseIndex) {
  if (baseIndex >= game.bases.size()) return 0;
  const StarbaseRecord& base = game.bases[baseIndex];
  int n = FindPlanetAt(game, base.x, base.y);
  if (!game.ValidPlanet(n) || game.planet(n).owner != game.playerEmpire) return 0;
  const PlanetRecord& p = game.planet(n);
  double sum = 0;
  double highest = 0;
  for (int t = 1; t <= kUnitTypes; ++t) {
    if (p.build[t] == 0) continue;
    sum += static_cast<double>(p.build[t]) * UnitCost(t);
    highest = std::max<double>(highest, UnitCost(t));
  }
  // The planet relies on the base when its orders cost more than its production. With production
  // 50, three units at 20 cost 60 and count as reliant; two cost 40 and do not.
  if (!(highest > p.production || sum > p.production * 1.0)) return 0;
  for (size_t i = 0; i < game.bases.size(); ++i) {
    const StarbaseRecord& other = game.bases[i];
    if (i == baseIndex) continue;
    // Another base takes over only if it is inside the same system, not in transit and has orders
    // to stay there. One about to leave does not count.
    if (other.x == base.x && other.y == base.y && InsideSystem(other) && !other.in_transit &&
        other.target_x == base.x && other.target_y == base.y && other.assignment != 0)
      return 0;
  }
  return n;
}

// Picks where to break the text by the name's length, to keep the first line short. With a
// one-digit id, head is 55 characters plus the name: 8 letters with "building of the" make 78, 15
// letters with "building " make 79, and from 16 on nothing more is added.
std::vector<std::string> RelianceWarning(const std::string& name, int baseId) {
  const std::string id = std::to_string(baseId);
  const size_t length = name.size();
  const std::string head = "Planet \"" + name + "\" is relying on Starbase " + id + " to assist it in the ";
  if (length >= 16)
    return {head, "building of the units you've ordered.  If Starbase " + id + " is moved, all",
            "build commands for planet \"" + name + "\" will be canceled."};
  if (length >= 12)
    return {head + "building ", "of the units you've ordered.  If Starbase " + id + " is moved, all build",
            "commands for planet \"" + name + "\" will be canceled."};
  if (length >= 9)
    return {head + "building of ", "the units you've ordered.  If Starbase " + id + " is moved, all build commands",
            "for planet \"" + name + "\" will be canceled."};
  return {head + "building of the", "units you've ordered.  If Starbase " + id + " is moved, all build commands for",
          "planet \"" + name + "\" will be canceled."};
}

void MoveOrHaltStarbaseAt(DoorSession& s, size_t baseIndex) {
  LoadedGame& g = s.game;
  if (baseIndex >= g.bases.size()) return;
  {
    StarbaseRecord& base = g.bases[baseIndex];
    // A base with an unfinished order can only be halted or left alone here. After a halt the
    // player has to give the command again to send it elsewhere.
    if (!StarbaseAtRest(base)) {
      bool aborted = false;
      if (AskYesNo(s, "Halt this starbase?", kDefaultYes, &aborted) && !aborted) {
        HaltStarbase(base);
      } else {
        SendLine(s, "The starbase is now continuing towards its original destination.");
      }
      return;
    }
    // Done before the prompts, so the flag stays cleared even if the new order is aborted.
    base.in_transit = false;
  }
  // The base is at rest, so the target offered as default is its present position.
  const int x = AskCoordinate(s, "Enter starbase's destination: X coordinate", g.bases[baseIndex].target_x);
  if (x == 0) return;
  const int y = AskCoordinate(s, "Enter starbase's destination: Y coordinate", g.bases[baseIndex].target_y);
  if (y == 0) return;
  SendLine(s);
  SendLine(s);

  StarbaseRecord& base = g.bases[baseIndex];
  const std::string id = std::to_string(base.base_id);
  // Depth stays 0 for a plain sector and for a planet that is not the player's; only a confirmed
  // move to an own world makes it 1.
  double depth = 0;
  const int planet = FindPlanetAt(g, x, y);
  if (g.ValidPlanet(planet) && g.planet(planet).owner == g.playerEmpire) {
    bool aborted = false;
    // Answering no drops the whole order; it does not send the base to the sector outside the
    // world.
    if (!AskYesNo(s, "Move StarBase " + id + " to your world in solar system " + CoordText(x, y) + "?", kDefaultNo,
                  &aborted) ||
        aborted) {
      SendLine(s, "Move order aborted...");
      return;
    }
    depth = 1.0;
  }
  // Depth is compared too, so going from the sector into the system at the same coordinates still
  // counts as a move.
  if (x == base.x && y == base.y && Nearest(depth) == Nearest(base.z)) {
    SendLine(s, "Starbase is already at specified position - aborting...");
    return;
  }

  const int years = StarbaseTravelYears(base, x, y, depth);
  SendLine(s);
  SendLine(s, "Destination is " + std::string(depth < 0.5 ? "Sector " : "Solar System at ") + CoordText(x, y) +
                  ". Travel time is " + std::to_string(years) + " " + Pluralize(years, "year") + ".");
  SendLine(s, "ETA is year " + std::to_string(g.header.year + years) + " A.D.");
  bool aborted = false;
  if (!AskYesNo(s, "Proceed with orders?", kDefaultYes, &aborted) || aborted) {
    SendLine(s, "Orders aborted.");
    return;
  }

  // Only a base inside the system can be helping a planet, so one out in the sector skips the
  // warning.
  const int reliant = InsideSystem(base) ? PlanetReliesOnStarbase(g, baseIndex) : 0;
  if (reliant != 0) {
    PlanetRecord& p = g.planet(reliant);
    SendLine(s);
    for (const std::string& line : RelianceWarning(TrimRight(p.name), base.base_id)) SendLine(s, line);
    SendLine(s);
    if (!AskYesNo(s, "Continue with starbase movement?", kDefaultYes, &aborted) || aborted) {
      SendLine(s, "Orders aborted.");
      return;
    }
    // Cancels all of the planet's build orders. It comes after the last question, so an abort
    // leaves both the planet and the base's destination as they were.
    p.build.fill(0);
  }
  OrderStarbaseMove(base, x, y, depth);
}

void MoveOrHaltStarbase(DoorSession& s) {
  const int index = AskStarbaseId(s, "Move or halt which starbase?");
  if (index != kNoUnit) MoveOrHaltStarbaseAt(s, static_cast<size_t>(index));
}

void ReviewStarbase(DoorSession& s) {
  const int index = AskStarbaseId(s, "Review which starbase");
  if (index != kNoUnit) ReviewStarbaseAt(s, static_cast<size_t>(index));
}

void ReviewStarbaseAt(DoorSession& s, size_t baseIndex) {
  const LoadedGame& g = s.game;
  if (baseIndex >= g.bases.size()) return;
  const StarbaseRecord& base = g.bases[baseIndex];
  SendLine(s);
  SendLine(s, ColourBright(s) + "Starbase ID: Starbase " + std::to_string(base.base_id) + ColourNormal(s));
  SendLine(s, "Location:    " + std::string(InsideSystem(base) ? "World in Solar System " : "Sector ") +
                  CoordText(base.x, base.y));
  // The destination goes by the assignment and the location by z, so the two lines can differ
  // while a base enters or leaves a system.
  SendLine(s, "Destination: " + std::string(base.assignment == 1 ? "World in Solar System " : "Sector ") +
                  CoordText(base.target_x, base.target_y));
  SendLine(s, "Operation:   " + StarbaseOperationText(base, false));
  const int years = StarbaseTravelYears(base, base.target_x, base.target_y, base.assignment);
  // Zero years means the base is already at its target, as after a halt.
  if (years > 0)
    SendLine(s, "ETA:         Year " + std::to_string(g.header.year + years) + " A.D.  (" + std::to_string(years) +
                    " " + Pluralize(years, "year") + " from now.)");
  else
    SendLine(s, "ETA:         Starbase " + std::to_string(base.base_id) + " has already arrived and is in operation.");
  SendLine(s, "Escort:      " + EscortText(base));
  SendLine(s, Rule(s));
}

}  // namespace va
