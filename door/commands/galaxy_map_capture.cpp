/*
 * Sends the galaxy as text pages without stopping. SendGalaxyMap asks for confirmation, marks the
 * planets in a grid, then has MapPages cut the map and MapPageLines draw each page. The last two
 * send nothing and depend on their arguments alone; the session's abort and closing flags are
 * watched in the sending loop.
 */
#include "door/commands/galaxy_map_capture.h"

#include <algorithm>

#include "door/commands/coordinates.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {
namespace {

// Sent once before the first page and once after each finished page, so a complete map of four
// pages carries five.
constexpr uint8_t kFormFeed = 12;

// planets[x][y] for 1..size.
std::vector<std::vector<bool>> PlanetSectors(const LoadedGame& game, int size) {
  // One more than the size each way, so that coordinates starting at 1 index directly; row and
  // column 0 stay empty.
  std::vector<std::vector<bool>> at(size + 1, std::vector<bool>(size + 1, false));
  // Planets with coordinates outside the map are skipped, which also keeps the index inside the
  // grid.
  for (const PlanetRecord& p : game.planets)
    if (p.x >= 1 && p.x <= size && p.y >= 1 && p.y <= size) at[p.x][p.y] = true;
  return at;
}

}  // namespace

std::vector<MapPage> MapPages(int size) {
  std::vector<MapPage> pages;
  for (int left = 1; left <= size; left += kMapPageColumns) {
    for (int top = size; top >= 1; top -= kMapPageRows) {
      // The last band each way is cut at the edge. For size 45, left 37 gives min(45, 54) = 45,
      // and top 15 gives max(1, -14) = 1.
      pages.push_back({left, std::min(size, left + kMapPageColumns - 1), top, std::max(1, top - kMapPageRows + 1)});
    }
  }
  return pages;
}

std::vector<std::string> MapPageLines(const MapPage& page, const std::vector<std::vector<bool>>& planets) {
  std::vector<std::string> lines;
  std::string top = " -|";
  std::string between = " -|";
  std::string footer = "   ";
  for (int x = page.firstColumn; x <= page.lastColumn; ++x) {
    top += "---|";
    between += "- -|";
    // Each column is four characters wide in every line. The two-character number puts a single
    // digit right under the star of " *  ".
    footer += PadLeft(std::to_string(x), 2) + "  ";
  }
  lines.push_back(top);
  for (int y = page.topRow; y >= page.bottomRow; --y) {
    std::string row = PadRight(std::to_string(y), 2) + "|";
    for (int x = page.firstColumn; x <= page.lastColumn; ++x) {
      // A sector beyond the grid passed in is drawn empty.
      const bool planet = x < static_cast<int>(planets.size()) && y < static_cast<int>(planets[x].size()) &&
                          planets[x][y];
      row += planet ? " *  " : "    ";
    }
    lines.push_back(row);
    lines.push_back(between);
  }
  lines.push_back(footer);
  return lines;
}

void SendGalaxyMap(DoorSession& s) {
  SendLine(s);
  SendLine(s, "This function sends the entire map of the galaxy to you non-stop.");
  SendLine(s, "It is intended to allow you to capture the map to a text file.");
  if (!AskYesNo(s, "Confirm: Display map?", kDefaultNo)) {
    SendLine(s);
    SendLine(s, "Aborted.");
    return;
  }
  PauseNotice(s);
  // Clears an abort left over from earlier output, which would otherwise end the map before its
  // first page.
  s.term.abortOutput = false;
  SendLine(s);
  SendLine(s);
  SendChar(s, kFormFeed);
  const int size = MapSize(s.game);
  const auto planets = PlanetSectors(s.game, size);
  for (const MapPage& page : MapPages(size)) {
    if (s.term.abortOutput || s.call.doorClosing) break;
    SendLine(s);
    for (const std::string& line : MapPageLines(page, planets)) {
      if (s.term.abortOutput || s.call.doorClosing) break;
      SendLine(s, line);
    }
    // Checked again so that a page broken off midway is not closed with a form feed.
    if (s.term.abortOutput || s.call.doorClosing) break;
    SendChar(s, kFormFeed);
  }
  // A closing door also ends the loop but gets no message here.
  if (s.term.abortOutput) {
    SendLine(s);
    SendLine(s, "Aborted.");
  }
}

}  // namespace va
