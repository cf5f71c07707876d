/*
 * Shows a square window of the galaxy and lets the player step it about. ViewPartialStarMap asks
 * for a sector, stores it in the session and passes it to ShowStarMapAt, which loops over
 * DrawStarMap, a prompt and StepMapCentre. Two positions run through the loop: the mark, which
 * stays fixed and carries the red cross, and the view centre, which moves. The centre is clamped
 * by the geometry, and the unchecked grid reads in DrawStarMap depend on that.
 */
#include "door/commands/star_map.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "door/ansi.h"
#include "door/commands/coordinates.h"
#include "door/commands/list_printers.h"
#include "door/prompts.h"
#include "door/terminal.h"
#include "gamedb/vocabulary.h"

namespace va {

namespace {

// The values are in order of precedence: DrawStarMap keeps the larger one when planets share a
// sector, so an own world hides another's.
enum Cell : uint8_t { kEmpty = 0, kWorld = 1, kOwnWorld = 2 };

std::string Box(const DoorSession& s, uint8_t code, char plain, int count = 1) {
  return std::string(count, s.term.ansiColors ? static_cast<char>(code) : plain);
}

std::string EmptySymbol(const DoorSession& s) { return s.term.ansiColors ? std::string(1, static_cast<char>(250)) : "."; }

// The legend beside the rows, by row offset from the top; "" where none.
std::string LegendLine(DoorSession& s, int offset, int markX, int markY) {
  // Offsets 4 and from 9 on have no text. A window needs at least 9 rows, a radius of 4, to show
  // the whole legend.
  switch (offset) {
    case 0:
      return s.term.ansiColors
                 ? "   Row: " + std::to_string(markY) + ", Col: " + std::to_string(markX) + " in red"
                 : "";
    case 1: return "   \"" + EmptySymbol(s) + "\" = empty sector";
    case 2: return "   \"*\" = has a planet";
    case 3: return "   \"O\" = planet you own";
    case 5: return ColourPanelBright(s) + " STARMAP MENU COMMANDS   " + ColourNormal(s);
    case 6: return "   " + Highlight(s, "7 8 9") + "  Use numbers to";
    case 7: return "   " + Highlight(s, "4 5 6") + "  move from the";
    case 8: return "   " + Highlight(s, "1 2 3") + "  current position";
    default: return "";
  }
}

}  // namespace

StarMapGeometry StarMapGeometryFor(int mapSize) {
  StarMapGeometry g;
  // The size stays 0, which ShowStarMapAt takes to mean there is no map to show.
  if (mapSize < 1) return g;
  g.size = mapSize;
  // The window is never wider than the map: size 15 gives radius 7 and 15 columns, size 14 gives
  // radius 6 and 13 columns.
  g.radius = g.size > 14 ? 7 : (g.size - 1) / 2;
  return g;
}

int ClampMapCentre(int value, const StarMapGeometry& g) {
  // Size 18 with radius 7 allows centres 8..11. std::clamp needs its low bound not above its high
  // one; the empty geometry would give 1 and 0, so max lifts the high bound to 1.
  return std::clamp(value, g.radius + 1, std::max(g.radius + 1, g.size - g.radius));
}

bool StepMapCentre(const std::string& reply, const StarMapGeometry& g, int markX, int markY, int& cx, int& cy) {
  // The length is tested first, so an empty reply never reaches reply[0] and "55" is not taken for
  // a step.
  if (reply.size() != 1 || reply[0] < '1' || reply[0] > '9') return false;
  const int key = reply[0] - '0';
  if (key == 5) {
    cx = markX;
    cy = markY;
  } else {
    // The keys follow the number pad, with y growing upwards. Key 7 passes the >= 7 test and
    // leaves remainder 1, so it moves up and left; 2 and 8 leave remainder 2 and keep cx. A step
    // of one radius keeps the old centre in view at the window's edge.
    if (key >= 7) cy += g.radius;
    if (key <= 3) cy -= g.radius;
    if (key % 3 == 1) cx -= g.radius;
    if (key % 3 == 0) cx += g.radius;
  }
  cx = ClampMapCentre(cx, g);
  cy = ClampMapCentre(cy, g);
  return true;
}

void DrawStarMap(DoorSession& s, const StarMapGeometry& g, int cx, int cy, int markX, int markY) {
  const LoadedGame& game = s.game;
  const int R = g.radius;
  // Callers may pass any centre; after this each x and y in the window lies within 1..size.
  cx = ClampMapCentre(cx, g);
  cy = ClampMapCentre(cy, g);
  const int columns = 2 * R + 1;
  // Cells of the whole map; planets placed off the map are left out.
  std::vector<uint8_t> grid(static_cast<size_t>(g.size) * g.size, kEmpty);
  for (const PlanetRecord& p : game.planets) {
    if (p.x < 1 || p.x > g.size || p.y < 1 || p.y > g.size) continue;
    uint8_t& cell = grid[static_cast<size_t>(p.y - 1) * g.size + (p.x - 1)];
    // Without the test for 0, a game with no player would show planets whose owner is 0 as the
    // player's own.
    const bool own = game.playerEmpire != 0 && p.owner == game.playerEmpire;
    cell = std::max<uint8_t>(cell, own ? kOwnWorld : kWorld);
  }
  const bool ansi = s.term.ansiColors;

  ColourLine(s);
  SendLine(s, "               Map Center at Sector " + CoordText(cx, cy));
  SendLine(s, "    " + Box(s, 218, '+') + Box(s, 196, '-', 3 * columns) + Box(s, 196, '-', 2) + Box(s, 191, '+'));

  for (int offset = 0; offset < columns; ++offset) {
    // The first row printed is the highest y, and y falls as the offset grows.
    const int y = cy + R - offset;
    std::string line = PadLeft(std::to_string(y), 2) + " " + Box(s, 196, '-') + Box(s, 180, '|');
    for (int x = cx - R; x <= cx + R; ++x) {
      const uint8_t cell = grid[static_cast<size_t>(y - 1) * g.size + (x - 1)];
      const std::string symbol = cell == kEmpty ? EmptySymbol(s) : cell == kWorld ? "*" : "O";
      if (!ansi) {
        line += "  " + symbol;
        continue;
      }
      const bool cross = y == markY || x == markX;
      const std::string background = cross ? AnsiColour(s, "1;37;41") : ColourNormal(s);
      line += background + "  ";
      // The own-world colour sets a background too, so it needs one form on the cross and one off
      // it, or it would break the red band.
      if (cell == kOwnWorld) line += AnsiColour(s, cross ? "1;33;41" : "1;33;40");
      line += symbol + ColourNormal(s);
    }
    line += "  " + Box(s, 179, '|');
    line += LegendLine(s, offset, markX, markY);
    SendLine(s, line);
  }

  std::string bottom = "    " + Box(s, 192, '+');
  for (int i = 0; i < columns; ++i) bottom += Box(s, 196, '-', 2) + Box(s, 194, '-');
  SendLine(s, bottom + Box(s, 196, '-', 2) + Box(s, 217, '+'));
  // Five spaces match the row prefix: two digits, a space and two border characters. Each column
  // then takes three characters, as in the rows.
  std::string tens = "     ", ones = "     ";
  for (int x = cx - R; x <= cx + R; ++x) {
    // The tens digit is blank below 10, so x 7 shows only 7 and x 27 shows 2 above 7.
    tens += "  " + std::string(1, x / 10 == 0 ? ' ' : static_cast<char>('0' + x / 10 % 10));
    ones += "  " + std::string(1, static_cast<char>('0' + x % 10));
  }
  SendLine(s, tens);
  SendLine(s, ones);
}

void ShowStarMapAt(DoorSession& s, int markX, int markY) {
  const StarMapGeometry g = StarMapGeometryFor(MapSize(s.game));
  if (g.size < 1) return;
  markX = std::clamp(markX, 1, g.size);
  markY = std::clamp(markY, 1, g.size);
  // The mark may be any sector, the centre may not: on a map of 27, mark (22,3) gives centre
  // (20,8).
  int cx = ClampMapCentre(markX, g);
  int cy = ClampMapCentre(markY, g);
  while (!s.call.doorClosing) {
    DrawStarMap(s, g, cx, cy, markX, markY);
    SendLine(s, "");
    SendLine(s, "");
    SendTextEol(s, "Map Command:(" + Highlight(s, "1 2 3 4 5 6 7 8 9") + ") [" + Highlight(s, "Enter") + "]=quit -> ");
    const std::string reply = NextCommand(s);
    if (s.call.doorClosing) return;
    // The reply goes in front of what is already stacked, so "q" with "p" waiting becomes "q p"
    // and keeps the order typed.
    if (!StepMapCentre(reply, g, markX, markY, cx, cy)) {
      // What was typed here belongs to the menu the map was opened from.
      if (!reply.empty()) s.stacked = s.stacked.empty() ? reply : reply + " " + s.stacked;
      return;
    }
    // The cursor goes back to the top left, so the next window is drawn over the last one.
    SendText(s, AnsiGoto(s, 1, 1));
  }
}

void ViewPartialStarMap(DoorSession& s) {
  CommandState& state = s.commands;
  // A 0 in either coordinate means no centre is remembered yet. The first own world in list order
  // is stored at once, even if a prompt is then aborted; with no own world the zeros stay and the
  // prompts offer no default.
  if (state.mapCentreX == 0 || state.mapCentreY == 0) {
    for (const PlanetRecord& p : s.game.planets) {
      if (s.game.playerEmpire != 0 && p.owner == s.game.playerEmpire) {
        state.mapCentreX = p.x;
        state.mapCentreY = p.y;
        break;
      }
    }
  }
  const int x = AskCoordinate(s, "Enter X coordinate for center of partial map", state.mapCentreX);
  if (x == 0) return;
  const int y = AskCoordinate(s, "Enter Y coordinate for center of partial map", state.mapCentreY);
  if (y == 0) return;
  // Stored only once both answers are in, so an abort at Y does not leave a new X with an old Y.
  state.mapCentreX = x;
  state.mapCentreY = y;
  ShowStarMapAt(s, x, y);
}

void ViewPartialStarMapAt(DoorSession& s, int x, int y) {
  s.commands.mapCentreX = x;
  s.commands.mapCentreY = y;
  ViewPartialStarMap(s);
}

}  // namespace va
