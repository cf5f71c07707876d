/*
 * Tests the star map from its arithmetic up to whole prompts. The geometry and stepping tests call
 * the pure functions with tables of cases; the drawing tests compare the lines sent, with and
 * without colours; the last ones type input into a session and check the output, the stacked input
 * and the remembered centre. Most games are built by SetGame, where the number of empires sets the
 * map size and the planets are placed by hand.
 */
#include "door/commands/star_map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "door/commands/coordinates.h"
#include "door/session_test_fixture.h"

namespace va {
namespace {

// Only the number of empires is filled in, which is enough for MapSize to give the sizes expected
// below.
StarMapGeometry GeometryOf(int empires) {
  LoadedGame game;
  game.empires.resize(empires);
  return StarMapGeometryFor(MapSize(game));
}

// A game of `empires` empires whose planets stand where the caller says.
void SetGame(DoorSession& s, int empires, int player, std::vector<PlanetRecord> planets) {
  s.game.empires.assign(empires, EmpireRecord{});
  s.game.playerEmpire = player;
  s.game.planets = std::move(planets);
}

// Coordinates are narrowed to one byte, so the values passed must stay within 0..255.
PlanetRecord PlanetAt(int x, int y, int owner) {
  PlanetRecord p;
  p.x = static_cast<uint8_t>(x);
  p.y = static_cast<uint8_t>(y);
  p.owner = static_cast<uint8_t>(owner);
  return p;
}

// Splits at line feeds and drops the carriage return. A line feed at the very end adds no empty
// line, which the line counts below rely on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(StarMapGeometry, WindowForEveryGalaxySize) {
  // low is radius + 1 and high is size - radius: for 18 sectors that is 8 and 11. For 9 sectors
  // both are 5, so the view cannot move.
  struct Case {
    int empires, size, radius, low, high;
  } cases[] = {
      {4, 18, 7, 8, 11}, {9, 27, 7, 8, 20}, {16, 36, 7, 8, 29}, {25, 45, 7, 8, 38},
      {1, 9, 4, 5, 5},  // smaller than any game makes: the window is the whole map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.empires);
    const StarMapGeometry g = GeometryOf(c.empires);
    EXPECT_EQ(g.size, c.size);
    EXPECT_EQ(g.radius, c.radius);
    EXPECT_EQ(ClampMapCentre(1, g), c.low);
    EXPECT_EQ(ClampMapCentre(c.size, g), c.high);
    // A value already in range must come back unchanged. Where the range is a single value, low
    // itself is tried.
    EXPECT_EQ(ClampMapCentre(c.low + 1 <= c.high ? c.low + 1 : c.low, g), c.low + 1 <= c.high ? c.low + 1 : c.low);
  }
}

TEST(StarMapSteps, DigitsMoveByTheRadiusAndStayClamped) {
  const StarMapGeometry nine = GeometryOf(9);  // clamp range 8..20
  // Radius 7 takes 14 to 21 or 7, both one outside the range, so each step also tests the clamp.
  // Rejected replies expect the centre they started with.
  struct Case {
    std::string reply;
    int cx, cy, wantX, wantY;
    bool moved;
  } cases[] = {
      {"9", 14, 14, 20, 20, true},  // 21 clamped to 20
      {"8", 14, 14, 14, 20, true},  {"7", 14, 14, 8, 20, true},  {"4", 14, 14, 8, 14, true},
      {"6", 14, 14, 20, 14, true},  {"1", 14, 14, 8, 8, true},   {"2", 14, 14, 14, 8, true},
      {"3", 14, 14, 20, 8, true},   {"1", 8, 8, 8, 8, true},     {"9", 20, 20, 20, 20, true},
      {"5", 20, 8, 10, 12, true},  // back to the remembered centre (10,12)
      {"0", 14, 14, 14, 14, false}, {"55", 14, 14, 14, 14, false}, {"", 14, 14, 14, 14, false},
      {"Q", 14, 14, 14, 14, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply + " from " + std::to_string(c.cx) + "," + std::to_string(c.cy));
    int cx = c.cx, cy = c.cy;
    EXPECT_EQ(StepMapCentre(c.reply, nine, 10, 12, cx, cy), c.moved);
    EXPECT_EQ(cx, c.wantX);
    EXPECT_EQ(cy, c.wantY);
  }
}

TEST(StarMapDraw, PlainWindowAtTheCornerOfASmallGalaxy) {
  SessionFixture f;
  f.OpenRemoteCall();
  // The player is empire 2. (1,1) and (3,15) fall in the bottom and top rows of the window, and
  // (16,1) lies one column past its right edge.
  SetGame(f.s, 4, 2, {PlanetAt(1, 1, 2), PlanetAt(3, 15, 1), PlanetAt(16, 1, 2)});
  // The centre asked for, (1,1), is clamped to (8,8), so the window covers 1..15 on both axes.
  DrawStarMap(f.s, GeometryOf(4), 1, 1, 1, 1);
  auto lines = Lines(f.Sent());
  // Colour line, heading, top border, 15 rows, bottom border and two label lines. It is an ASSERT
  // because the fixed indexes below need all 21.
  ASSERT_EQ(lines.size(), 1u + 1 + 1 + 15 + 1 + 2);
  EXPECT_EQ(lines[0], "");  // the colour line, without colours
  lines.erase(lines.begin());
  EXPECT_EQ(lines[0], "               Map Center at Sector (8,8)");
  // 45 is three characters for each of 15 columns; the two further dashes match the blanks before
  // the right border.
  EXPECT_EQ(lines[1], "    +" + std::string(45, '-') + "--+");
  // Top row is y 15, bottom row y 1; the planet at x 16 is outside the window.
  EXPECT_EQ(lines[2], "15 -|  .  .  *  .  .  .  .  .  .  .  .  .  .  .  .  |");
  // With the colour line erased, rows y 15 down to y 1 are at indexes 2 to 16.
  EXPECT_EQ(lines[16], " 1 -|  O  .  .  .  .  .  .  .  .  .  .  .  .  .  .  |");
  EXPECT_EQ(lines[3], "14 -|  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  |   \".\" = empty sector");
  // A row without legend is 5 + 45 + 3 = 53 characters long, so the legend starts at index 53.
  EXPECT_EQ(lines[4].substr(53), "   \"*\" = has a planet");
  EXPECT_EQ(lines[5].substr(53), "   \"O\" = planet you own");
  // Row offset 4 has no legend, so the line ends at the border.
  EXPECT_EQ(lines[6].size(), 53u);
  EXPECT_EQ(lines[7].substr(53), " STARMAP MENU COMMANDS   ");
  EXPECT_EQ(lines[8].substr(53), "   7 8 9  Use numbers to");
  EXPECT_EQ(lines[10].substr(53), "   1 2 3  current position");
  EXPECT_EQ(lines[17], "    +" + std::string(45, '-') + "--+");
  // The tens line is blank up to column 9 and then holds six ones, for columns 10 to 15.
  EXPECT_EQ(lines[18], "                                  1  1  1  1  1  1");
  EXPECT_EQ(lines[19], "       1  2  3  4  5  6  7  8  9  0  1  2  3  4  5");
}

TEST(StarMapDraw, AnsiCrossMarksTheRememberedCentre) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.s.term.ansiColors = true;
  // One own world stands where the cross meets, the other at (2,2) off it, so both own-world
  // colours appear.
  SetGame(f.s, 4, 1, {PlanetAt(1, 1, 1), PlanetAt(2, 2, 1)});
  DrawStarMap(f.s, GeometryOf(4), 1, 1, 1, 1);
  const auto lines = Lines(f.Sent());
  const std::string red = "\x1b[1;37;41m", ownOnCross = "\x1b[1;33;41m", own = "\x1b[1;33;40m";
  const std::string& bottom = lines[1 + 1 + 1 + 14];  // colour line, heading, border, rows 15..2
  ASSERT_EQ(bottom.substr(0, 3), " 1 ");
  // One red background comes before each of the 15 cells. The yellow on red of the own world is a
  // different sequence and is not counted.
  EXPECT_EQ(CountOf(bottom, red), 15);  // the whole row y 1 is on the cross
  EXPECT_TRUE(Has(bottom, ownOnCross + "O"));
  const std::string& row2 = lines[1 + 1 + 1 + 13];
  EXPECT_EQ(CountOf(row2, red), 1);  // only column x 1
  EXPECT_TRUE(Has(row2, own + "O"));
  EXPECT_TRUE(Has(row2, std::string(1, static_cast<char>(250))));
  // This legend text is sent only with colours on, since the cross it describes is not drawn
  // without them.
  EXPECT_TRUE(Has(lines[3], "   Row: 1, Col: 1 in red"));
  EXPECT_EQ(lines[2].substr(0, 5), std::string("    ") + static_cast<char>(218));
}

// Every centre of every galaxy size, and every step from it: the window
// stays on the map (the sanitizers watch the grid reads) and its labels show
// 15 consecutive columns within 1..size.
TEST(StarMapDraw, WindowNeverLeavesTheMap) {
  for (int empires : {4, 9, 16, 25}) {
    SCOPED_TRACE(empires);
    const StarMapGeometry g = GeometryOf(empires);
    SessionFixture f;
    f.OpenRemoteCall();
    std::vector<PlanetRecord> planets;
    // The planets run along a diagonal, one for each row and column, with owners 1, 2, 0 in turn.
    for (int n = 1; n <= g.size; ++n) planets.push_back(PlanetAt(n, g.size + 1 - n, n % 3));
    planets.push_back(PlanetAt(0, 200, 1));  // a damaged record off the map is not drawn
    SetGame(f.s, empires, 1, planets);
    // Starts at 0 and ends at size + 1, so centres just off the map are tried as well. cy runs the
    // opposite way to cx, which takes the window to two opposite corners.
    for (int centre = 0; centre <= g.size + 1; centre += 1) {
      for (char key = '1'; key <= '9'; ++key) {
        int cx = centre, cy = g.size + 1 - centre;
        StepMapCentre(std::string(1, key), g, centre, centre, cx, cy);
        DrawStarMap(f.s, g, cx, cy, centre, centre);
        const auto lines = Lines(f.Sent());
        // Holds on every pass only because Sent() gives just what was sent since the last call.
        ASSERT_EQ(lines.size(), 21u);
        const std::string& ones = lines.back();
        const std::string& tens = lines[lines.size() - 2];
        // Index 7 is the first column's label, after five characters of prefix and two blanks. A
        // blank tens digit counts as 0, so ' ' and '8' give 8, and '1' and '2' give 12.
        const int first = (tens[7] == ' ' ? 0 : tens[7] - '0') * 10 + (ones[7] - '0');
        const int top = std::stoi(lines[3].substr(0, 2));
        // The rows start at index 3, so index 17 is the fifteenth and lowest. std::stoi skips the
        // blank before a one-digit label.
        const int bottom = std::stoi(lines[17].substr(0, 2));
        EXPECT_GE(first, 1);
        EXPECT_LE(first + 14, g.size);
        EXPECT_EQ(top - bottom, 14);
        EXPECT_GE(bottom, 1);
        EXPECT_LE(top, g.size);
      }
    }
  }
}

TEST(StarMapLoop, StepsThenHandsTheReplyToTheMenu) {
  SessionFixture f;
  f.OpenRemoteCall();
  SetGame(f.s, 9, 1, {PlanetAt(14, 14, 1)});
  // The 9 steps from (14,14) to (21,21), clamped to (20,20). The next line leaves the map: "q" is
  // the reply and "p" is still waiting, and both must come back in that order.
  f.Type("9\rq p\r");
  ShowStarMapAt(f.s, 14, 14);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Map Center at Sector (14,14)"));
  EXPECT_TRUE(Has(sent, "Map Center at Sector (20,20)"));
  EXPECT_EQ(CountOf(sent, "Map Command:(1 2 3 4 5 6 7 8 9) [Enter]=quit -> "), 2);
  EXPECT_EQ(f.s.stacked, "q p");
}

TEST(ViewPartialStarMap, OffersTheFirstOwnWorldThenRemembersTheCentre) {
  SessionFixture f;
  f.OpenRemoteCall();
  // The first planet belongs to empire 1 and must be passed over; of the player's two, the earlier
  // one in the list, (22,3), is offered.
  SetGame(f.s, 9, 2, {PlanetAt(5, 6, 1), PlanetAt(22, 3, 2), PlanetAt(4, 25, 2)});
  // Two Enters accept the offered coordinates, the third leaves the map.
  f.Type("\r\r\r");
  ViewPartialStarMap(f.s);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Enter X coordinate for center of partial map or <A>bort: [22] -> "));
  EXPECT_TRUE(Has(sent, "Enter Y coordinate for center of partial map or <A>bort: [3] -> "));
  EXPECT_TRUE(Has(sent, "Map Center at Sector (20,8)"));  // (22,3) clamped into 8..20

  f.Type("10\r12\r\r");
  ViewPartialStarMap(f.s);
  EXPECT_TRUE(Has(f.Sent(), "Map Center at Sector (10,12)"));
  EXPECT_EQ(f.s.commands.mapCentreX, 10);
  EXPECT_EQ(f.s.commands.mapCentreY, 12);

  // An abort at either coordinate shows no map and keeps the centre.
  for (const char* typed : {"a\r", "\r0\r"}) {
    f.Type(typed);
    ViewPartialStarMap(f.s);
    sent = f.Sent();
    EXPECT_FALSE(Has(sent, "Map Center")) << typed;
    EXPECT_TRUE(Has(sent, "Aborted.")) << typed;
    EXPECT_EQ(f.s.commands.mapCentreX, 10);
  }

  // The build and commission menus move the centre to their planet first.
  f.Type("\r\r\r");
  ViewPartialStarMapAt(f.s, 4, 25);
  EXPECT_TRUE(Has(f.Sent(), "[25] -> "));
  EXPECT_EQ(f.s.commands.mapCentreY, 25);
}

TEST(ViewPartialStarMap, NoWorldAndNoCentreAsksWithoutDefaults) {
  SessionFixture f;
  f.OpenRemoteCall();
  // The only planet belongs to empire 2, so player 1 has no world to offer.
  SetGame(f.s, 4, 1, {PlanetAt(5, 6, 2)});
  f.Type("3\r4\r\r");
  ViewPartialStarMap(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Enter X coordinate for center of partial map or <A>bort: -> "));
  EXPECT_TRUE(Has(sent, "Enter Y coordinate for center of partial map or <A>bort: -> "));
  // The typed (3,4) is clamped to the lowest centre of a map of 18.
  EXPECT_TRUE(Has(sent, "Map Center at Sector (8,8)"));
}

TEST(StarMapLoop, EnterLeavesWithNothingTypedAhead) {
  SessionFixture f;
  f.OpenRemoteCall();
  SetGame(f.s, 4, 1, {});
  f.Type("\r");
  ShowStarMapAt(f.s, 1, 1);
  // An empty reply must not be stacked, or the menu would find input nobody typed.
  EXPECT_TRUE(f.s.stacked.empty());
  EXPECT_EQ(CountOf(f.Sent(), "Map Command:"), 1);
}

}  // namespace
}  // namespace va
