/*
 * Works out the map's side from the empire count, asks for one coordinate within that side until
 * an answer is usable or the caller gives up, and scans the planets for one in a sector.
 * Coordinates and planet numbers start at 1, which leaves 0 free to mean no answer or no planet.
 */
#include "door/commands/coordinates.h"

#include <cmath>
#include <string>

#include "door/ansi.h"
#include "door/prompts.h"
#include "door/terminal.h"

namespace va {

int MapSize(const LoadedGame& game) {
  // A header count of 0 falls back to the empires loaded. Five empires have a root of 2.24, which
  // rounds to 2 and gives 18 sectors.
  const int empires = game.header.empire_count > 0 ? game.header.empire_count : game.empireCount();
  return 9 * static_cast<int>(std::lround(std::sqrt(static_cast<double>(empires))));
}

int AskCoordinate(DoorSession& s, std::string_view prompt, int defaultValue) {
  const int size = MapSize(s.game);
  std::string question = std::string(prompt) + " or <" + Highlight(s, "A") + ">bort:";
  question += defaultValue > 0 ? " [" + Highlight(s, std::to_string(defaultValue)) + "] -> " : " -> ";
  for (int wrong = 0;;) {
    SendLine(s, "");
    SendText(s, question);
    const std::string answer = NextCommand(s);
    // Tested before the default, or an empty answer from an ending call would pass as a choice.
    if (s.call.doorClosing) return 0;
    if (answer.empty() && defaultValue > 0) return defaultValue;
    int32_t value = -1;
    const bool number = ParseWholeNumber(answer, value);
    if (number && value >= 1 && value <= size) return value;
    if (answer == "A" || answer == "a" || (number && value == 0)) {
      SendLine(s, "");
      SendLine(s, "Aborted.");
      return 0;
    }
    if (++wrong == 4) {
      SendLine(s, "Excessive errors - aborting...");
      SendLine(s, "");
      DiscardStacked(s);
      return 0;
    }
    SendLine(s, "");
    SendLine(s, "Invalid Input - \"" + answer + "\" is not a valid coordinate.");
  }
}

int FindPlanetAt(const LoadedGame& game, int x, int y) {
  for (int n = 1; n <= game.planetCount(); ++n)
    if (game.planet(n).x == x && game.planet(n).y == y) return n;
  return 0;
}

}  // namespace va
