/*
 * Turns typed X and Y coordinates into a planet number for the five selection modes. SelectPlanet
 * passes the request to the function of its mode, which first repairs the default remembered in
 * s.commands, then lets AskPlace put the two questions, and finally looks up the sector and tests
 * the planet found there. A successful choice becomes the new default. Planet numbers start at 1,
 * so 0 serves throughout as no planet. The functions at the end put a range check in front of the
 * build figures of a planet record.
 */
#include "door/commands/planet_selection.h"

#include <string>

#include "door/commands/coordinates.h"
#include "door/terminal.h"
#include "gamedb/planet_points.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

// The range check has to come first, because planet(n) is read only for a valid number.
bool Owned(const LoadedGame& g, int n) { return g.ValidPlanet(n) && g.planet(n).owner == g.playerEmpire; }

// The lowest-numbered planet that passes `pick`, optionally with that X.
template <class Pick>
int FirstPlanet(const LoadedGame& g, Pick pick, int x = 0) {
  // An x of 0 matches all columns. That is free to use, since AskPlace treats a coordinate of 0 as
  // an abort.
  for (int n = 1; n <= g.planetCount(); ++n)
    if ((x == 0 || g.planet(n).x == x) && pick(n)) return n;
  return 0;
}

template <class Pick>
int CountPlanets(const LoadedGame& g, Pick pick) {
  int count = 0;
  // pick yields a bool, which adds 1 for a planet that counts and 0 for one that does not.
  for (int n = 1; n <= g.planetCount(); ++n) count += pick(n);
  return count;
}

void Say(DoorSession& s, const std::string& text) {
  SendLine(s, "");
  SendLine(s, text);
}

void Title(DoorSession& s, std::string_view title) {
  SendLine(s, "");
  SendLine(s, "");
  SendLine(s, title);
}

// The questions for X and then Y, the Y default following the X typed.
// `pick` says which planets count; on an X without one, `noneWithX` is
// shown. Returns false when the caller aborted or nothing fits.
template <class Pick, class NoneWithX>
bool AskPlace(DoorSession& s, int defaultPlanet, Pick pick, const char* xPrompt, const char* yPrompt,
              NoneWithX noneWithX, int& x, int& y) {
  const LoadedGame& g = s.game;
  // defaultPlanet must be a valid number, as its record is read without a check. The callers make
  // sure of it by repairing their default or leaving first.
  const PlanetRecord& d = g.planet(defaultPlanet);
  x = AskCoordinate(s, xPrompt, d.x);
  if (x == 0) return false;
  // An unchanged X keeps the default planet's own Y, even if a lower-numbered planet shares the
  // column. With planets 2 at (4,5) and 3 at (4,9) and 3 as the default, the Y offered for X 4 is
  // 9, not 5.
  int yDefault = d.y;
  if (x != d.x) {
    const int first = FirstPlanet(g, pick, x);
    if (first == 0) {
      noneWithX(x);
      return false;
    }
    yDefault = g.planet(first).y;
  }
  y = AskCoordinate(s, yPrompt, yDefault);
  return y != 0;
}

int SelectOwn(DoorSession& s, std::string_view title, int suggestion) {
  LoadedGame& g = s.game;
  // A reference into the session, so that assignments to def last beyond this choice.
  int& def = s.commands.ownPlanet;
  auto owned = [&](int n) { return Owned(g, n); };
  // The remembered planet may have changed hands since the last choice, or nothing may have been
  // chosen yet.
  if (!owned(def)) def = FirstPlanet(g, owned);
  const int count = CountPlanets(g, owned);
  if (count == 0) {
    Say(s, "You do not control any planets.");
    return 0;
  }
  // def was repaired above, so it must be the one planet owned. Neither title nor questions are
  // shown.
  if (count == 1) return def;
  // The suggestion replaces the remembered default at once, so it stays the default even if the
  // caller then aborts.
  if (owned(suggestion)) def = suggestion;
  Title(s, title);
  int x = 0, y = 0;
  auto none = [&](int typedX) {
    Say(s, "You do not control any planets with an X coordinate of " + std::to_string(typedX) + " - aborting...");
  };
  if (!AskPlace(s, def, owned, "Enter the planet's X coordinate", "Enter the planet's Y coordinate", none, x, y))
    return 0;
  const int p = FindPlanetAt(g, x, y);
  if (p == 0) {
    Say(s, "There is no planet in sector " + CoordText(x, y) + " - aborting...");
    return 0;
  }
  // AskPlace only made sure that the column holds an own planet. The Y typed can still lead to
  // somebody else's.
  if (!owned(p)) {
    Say(s, "You do not control the planet at " + CoordText(x, y) + " - aborting...");
    return 0;
  }
  return def = p;
}

int SelectForeign(DoorSession& s, std::string_view title, int suggestion) {
  LoadedGame& g = s.game;
  int& def = s.commands.foreignPlanet;
  // An invalid number is not Owned either, so the range check is needed here to keep it from
  // counting as foreign.
  auto foreign = [&](int n) { return g.ValidPlanet(n) && !Owned(g, n); };
  Title(s, title);
  if (!foreign(def)) def = FirstPlanet(g, foreign);
  // FirstPlanet returned 0, so no valid planet is left that belongs to someone else or to nobody.
  if (def == 0) {
    Say(s, "You control all the star systems in the game.");
    return 0;
  }
  if (foreign(suggestion)) def = suggestion;
  int x = 0, y = 0;
  auto none = [&](int typedX) {
    Say(s, "You already own all solar systems with an X coordinate of " + std::to_string(typedX) + ".");
  };
  if (!AskPlace(s, def, foreign, "Enter X coordinate", "Enter Y coordinate", none, x, y)) return 0;
  const int p = FindPlanetAt(g, x, y);
  if (p == 0) {
    Say(s, "There is no planet at " + CoordText(x, y) + " - aborting...");
    return 0;
  }
  if (!foreign(p)) {
    Say(s, "You own the planet at " + CoordText(x, y) + " - aborting...");
    return 0;
  }
  return def = p;
}

int SelectAny(DoorSession& s, std::string_view title, int suggestion) {
  LoadedGame& g = s.game;
  int& def = s.commands.anyPlanet;
  auto any = [&](int n) { return g.ValidPlanet(n); };
  Title(s, title);
  // Planet 1 is valid in a game that has planets, so no search is needed in this mode.
  if (!any(def)) def = 1;
  if (!any(def)) return 0;  // a game without planets
  if (any(suggestion)) def = suggestion;
  int x = 0, y = 0;
  auto none = [&](int typedX) { Say(s, "There are no systems with an X coordinate of " + std::to_string(typedX) + "."); };
  if (!AskPlace(s, def, any, "Enter X coordinate", "Enter Y coordinate", none, x, y)) return 0;
  const int p = FindPlanetAt(g, x, y);
  if (p == 0) {
    // The doubled parenthesis is the screen's own wording.
    Say(s, "There is no planet at " + CoordText(x, y) + ") - aborting...");
    return 0;
  }
  return def = p;
}

// The stardock and building modes, told apart by `building`.
int SelectQualifying(DoorSession& s, std::string_view title, bool building, int suggestion) {
  LoadedGame& g = s.game;
  int& def = building ? s.commands.buildingPlanet : s.commands.stardockPlanet;
  auto owned = [&](int n) { return Owned(g, n); };
  // For building, this looks at the points as such, while affords below also takes the orders
  // already given into account. A planet whose points are all on order can thus still be chosen,
  // for instance to change those orders.
  auto qualifies = [&](int n) {
    return owned(n) && (building ? HasPointsToBuild(g, n) : HasUnitsInStardock(g, n));
  };
  if (building) {
    auto affords = [&](int n) { return owned(n) && CanAffordAnything(g, n); };
    // Prefers a default that can still pay for something. If there is none, def becomes 0 and the
    // search below settles for the first planet that qualifies.
    if (!affords(def)) def = FirstPlanet(g, affords);
  }
  if (!qualifies(def)) def = 0;
  if (def == 0) def = FirstPlanet(g, qualifies);
  // Separates a caller without planets from one whose planets do not qualify, since both give a
  // count of 0 below.
  if (CountPlanets(g, owned) == 0) {
    Say(s, "You do not control any planets.");
    return 0;
  }
  const int count = CountPlanets(g, qualifies);
  if (count == 0) {
    Say(s, building ? "None of your planets can afford to build anything." : "All of your stardock(s) are empty.");
    return 0;
  }
  // Sets two defaults: def already names the single candidate for this mode, and the own-planet
  // mode follows it.
  if (count == 1) return s.commands.ownPlanet = def;
  Title(s, title);
  if (qualifies(suggestion)) def = suggestion;
  int x = 0, y = 0;
  auto none = [&](int typedX) {
    Say(s, "You do not control any planets with an X coordinate of " + std::to_string(typedX));
    SendLine(s, building ? "that can afford to build anything - aborting..." : "that have units in stardock - aborting...");
  };
  if (!AskPlace(s, def, qualifies, "Enter the planet's X coordinate", "Enter the planet's Y coordinate", none, x, y))
    return 0;
  const int p = FindPlanetAt(g, x, y);
  const std::string coords = CoordText(x, y);
  if (p == 0) {
    Say(s, "There is no planet in sector " + coords + " - aborting...");
    return 0;
  }
  // Ownership is tested before qualifies, which also fails for a foreign planet. The other way
  // round, the caller would be told about the stardock or points of a planet that is not theirs.
  if (!owned(p)) {
    Say(s, "You do not control the planet at " + coords + " - aborting...");
    return 0;
  }
  if (!qualifies(p)) {
    Say(s, building ? "The planet in SYSTEM " + coords + " cannot afford to build any units - aborting..."
                    : "You do not have any units in stardock at the planet in SYSTEM " + coords + " - aborting...");
    return 0;
  }
  def = p;
  return s.commands.ownPlanet = p;
}

}  // namespace

int SelectPlanet(DoorSession& s, std::string_view title, PlanetMode mode, int suggestion) {
  switch (mode) {
    case PlanetMode::kOwn: return SelectOwn(s, title, suggestion);
    case PlanetMode::kForeign: return SelectForeign(s, title, suggestion);
    case PlanetMode::kAny: return SelectAny(s, title, suggestion);
    case PlanetMode::kStardock: return SelectQualifying(s, title, false, suggestion);
    case PlanetMode::kBuilding: return SelectQualifying(s, title, true, suggestion);
  }
  // Reached only with a value outside the enumeration. The switch has no default label, so
  // compilers can warn when a new mode is not handled.
  return 0;
}

// The inner calls pass a record instead of a game and a number, so they pick the overloads for
// records and do not call themselves. The range check keeps planet(n) from being read for a number
// such as 0.
int32_t PointsAvailable(const LoadedGame& g, int n) { return g.ValidPlanet(n) ? PointsAvailable(g.planet(n), g.bases) : 0; }
bool CanAffordAnything(const LoadedGame& g, int n) { return g.ValidPlanet(n) && CanAffordAnything(g.planet(n), g.bases); }
bool HasPointsToBuild(const LoadedGame& g, int n) { return g.ValidPlanet(n) && HasPointsToBuild(g.planet(n), g.bases); }
bool HasUnitsInStardock(const LoadedGame& g, int n) { return g.ValidPlanet(n) && HasUnitsInStardock(g.planet(n)); }

}  // namespace va
