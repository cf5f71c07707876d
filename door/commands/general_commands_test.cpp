/*
 * Runs the General Command Center's commands on scripted input against a game of four empires and
 * checks the text sent and the flags changed. GeneralFixture supplies the empires whose production
 * and planet counts the ranking and profile tests rely on. Page cutting, page drawing and the
 * efficiency text are tested directly, without a dialogue. The last test compares the command
 * tables with the menus they stand for, so a change to one needs the same change to the other.
 */
#include "door/commands/general_commands.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"
#include "door/commands/enemies.h"
#include "door/commands/galaxy_map_capture.h"
#include "door/commands/profile.h"
#include "door/commands/message_editor.h"
#include "door/commands/rankings_list.h"
#include "door/menus.h"

namespace va {
namespace {

// The caller is empire 1, at index 0. The figures hold deliberate ties: empires 1 and 4 have four
// planets each, and empires 1 and 3 produce 120. A change to these numbers shifts the expected
// orders and ranks below.
struct GeneralFixture : CommandFixture {
  GeneralFixture() {
    const char* names[] = {"Jane's Realm", "Iron League", "Void Cult", "Star Kingdom"};
    const int production[] = {120, 300, 120, 90};
    const int planets[] = {4, 2, 6, 4};
    for (int e = 0; e < 4; ++e) {
      s.game.empires[e].ownership = e == 2 ? 2 : kPlayer;  // empire 3 is a computer empire
      s.game.empires[e].empire_name = names[e];
      s.game.empires[e].total_production = static_cast<uint16_t>(production[e]);
      s.game.empires[e].planet_count = static_cast<uint8_t>(planets[e]);
    }
  }
};

TEST(GeneralCommands, AutopilotToggles) {
  GeneralFixture f;
  ToggleAutopilot(f.s);
  EXPECT_TRUE(f.s.game.player().autopilot);
  EXPECT_TRUE(Has(f.Sent(), "Autopilot ON."));
  // The second call must undo the first, which shows that the state is kept in the empire record
  // between calls.
  ToggleAutopilot(f.s);
  EXPECT_FALSE(f.s.game.player().autopilot);
  EXPECT_TRUE(Has(f.Sent(), "Autopilot OFF."));
}

// The enemy flags are indexed by empire number, not by list index: enemy[2] belongs to "Iron
// League" at index 1, and enemy[1] would be the caller.
TEST(GeneralCommands, DeclareEnemies) {
  struct Case {
    const char* what;
    const char* typed;
    bool enemy2;  // the flag of empire 2 afterwards (it starts set when `start2`)
    bool start2;
    std::vector<const char*> shown;
  };
  // Declaring an existing enemy again leaves the flag set and repeats the message. Wrong answers
  // are tolerated twice; the third ends the command with "Aborted." Naming yourself is refused for
  // either choice, as is the number 0.
  const Case cases[] = {
      {"enemy", "e\r2\r", true, false, {"Your fleets will now consider \"Iron League\", (Empire #2) your ENEMY."}},
      {"enemy again repeats the line", "e\r2\r", true, true, {"(Empire #2) your ENEMY."}},
      {"neutral", "n\r2\r", false, true, {"Your fleets will now consider empire Iron League neutral."}},
      {"yourself", "e\r1\r", false, false, {"You cannot declare yourself an enemy.", "Aborted."}},
      {"yourself neutral", "n\r1\r", false, false, {"You cannot declare yourself an neutral.", "Aborted."}},
      {"abort at the number", "e\r0\r", false, false, {"Aborted."}},
      {"empty answer", "\r", false, false, {"Aborted."}},
      {"list without enemies", "l\r", false, false, {"You have declared no enemies.", "Aborted."}},
      {"list", "l\r", true, true, {"Iron League", "ENEMY"}},
      {"three wrong answers", "z\rzz\rq\r", false, false, {"Error - \"Z\" is not a valid response", "Aborted."}},
      {"wrong, then enemy", "z\re\r4\r\r", false, false, {"(Empire #4) your ENEMY."}},
  };
  for (const Case& c : cases) {
    GeneralFixture f;
    f.s.game.player().enemy[2] = c.start2;
    f.Type(c.typed);
    DeclareEnemies(f.s);
    const std::string sent = f.Sent();
    EXPECT_EQ(f.s.game.player().enemy[2], c.enemy2) << c.what;
    for (const char* text : c.shown) EXPECT_TRUE(Has(sent, text)) << c.what << " wants " << text << "\n" << sent;
    // No row, not even the ones that try it, may make the caller an enemy of itself.
    EXPECT_FALSE(f.s.game.player().enemy[1]) << c.what;
  }
  // The table looks at the flag of empire 2 alone, so the row that declares empire 4 is repeated
  // here to check that its flag is really set.
  GeneralFixture f;
  f.Type("z\re\r4\r");
  DeclareEnemies(f.s);
  EXPECT_TRUE(f.s.game.player().enemy[4]);
}

TEST(GeneralCommands, RankingsListThePlayerEmpiresInTheOrderAsked) {
  struct Case {
    const char* typed;
    std::vector<const char*> order;  // names top to bottom
  };
  // An empty answer gives the same order as I, by empire number. P sorts by production: 300, 120,
  // 90. N sorts by planets: 4, 4, 2, where the tie goes to Jane's Realm with 120 against 90. The
  // letters work in either case.
  const Case cases[] = {
      {"\r", {"Jane's Realm", "Iron League", "Star Kingdom"}},
      {"i\r", {"Jane's Realm", "Iron League", "Star Kingdom"}},
      {"P\r", {"Iron League", "Jane's Realm", "Star Kingdom"}},
      {"n\r", {"Jane's Realm", "Star Kingdom", "Iron League"}},
  };
  for (const Case& c : cases) {
    GeneralFixture f;
    f.Type(c.typed);
    RankEmpires(f.s);
    const std::string sent = f.Sent();
    // Each search starts where the previous name was found, so a name that appears too early is
    // not found and the order is proved.
    size_t at = 0;
    for (const char* name : c.order) {
      const size_t found = sent.find(name, at);
      ASSERT_NE(found, std::string::npos) << c.typed << " " << name << "\n" << sent;
      at = found;
    }
    // The computer empire is left out, although its six planets would put it first by planets.
    EXPECT_FALSE(Has(sent, "Void Cult")) << c.typed;
    EXPECT_TRUE(Has(sent, "Iron League              2            2                 300")) << sent;
  }
  // A wrong letter is reported and asked again; A then leaves before any table is drawn.
  GeneralFixture f;
  f.Type("x\ra\r");
  RankEmpires(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Error - \"X\" is not a valid response"));
  EXPECT_TRUE(Has(sent, "Aborted."));
  EXPECT_FALSE(Has(sent, "Empire Name"));
}

// First checks the computed figures, then the same figures as the screen prints them. The planets,
// fleet and starbase give each sum a value that can be told apart.
TEST(Profile, FiguresAndRanks) {
  GeneralFixture f;
  PlanetRecord& a = f.AddPlanet(1, 1, 1);
  a.potential = 100;
  a.stored_points = 12.9;
  a.stardock[1] = 3;
  a.stardock[7] = 1;
  a.armies = 5;
  a.ground_batteries = 2;
  PlanetRecord& b = f.AddPlanet(2, 2, 1);
  b.potential = 161;
  b.stored_points = 7.5;
  // Belongs to empire 2, so it must add nothing to the caller's sums.
  f.AddPlanet(3, 3, 2);
  FleetRecord& fl = f.AddFleet(1, 1, 1);
  fl.destroyers = 4;
  fl.loaded_transports = 2;
  fl.empty_transports = 1;
  f.AddBase(1, 1, 1);
  f.s.game.player().planet_count = 4;
  const ProfileFigures p = ComputeProfile(f.s.game);
  // The caller's two planets: 100 + 161 = 261.
  EXPECT_EQ(p.potentialSum, 261);
  // Fractions are dropped planet by planet: 12.9 and 7.5 count as 12 + 7 = 19, whereas cutting the
  // total of 20.4 would give 20.
  EXPECT_EQ(p.availablePoints, 19);
  EXPECT_EQ(p.stardock[1], 3);
  EXPECT_EQ(p.stardock[7], 1);
  // Loaded and empty transports count together, 2 + 1.
  EXPECT_EQ(p.transports, 3);
  EXPECT_EQ(p.starbases, 1);
  EXPECT_EQ(p.productionRank, 2);  // 300, then 120 (Jane before Star Kingdom's 90)
  EXPECT_EQ(p.planetRank, 1);      // ties of 4 planets keep the production order

  f.s.game.player().total_production = 120;
  ShowProfile(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Number of Planets      : 4              Rank by Number of Planets   : 1st"));
  EXPECT_TRUE(Has(sent, "Present Production     : 120            Rank by Present Production  : 2nd"));
  EXPECT_TRUE(Has(sent, "Potential Production   : 261            Tax Rate of Empire          : 0.0%"));
  // 120 of 261 is 45.98 percent, shown as 46.0. The 2 is one fleet plus one starbase.
  EXPECT_TRUE(Has(sent, "Efficiency of Empire   : 46.0%          Current # of Fleets & Bases : 2"));
  // The left column counts ships in fleets, 4 destroyers, and the right one those in stardock, 3.
  EXPECT_TRUE(Has(sent, "Destroyers       : 4                    Destroyers       : 3"));
  EXPECT_TRUE(Has(sent, "StarBases        : 1                    StarBases        : 1"));
  EXPECT_TRUE(Has(sent, "Armies           : 7 "));
  EXPECT_TRUE(Has(sent, std::string(30, ' ') + "Autopilot is OFF."));
}

TEST(Profile, Efficiency) {
  struct Case {
    int production, potential;
    const char* text;
  };
  // A potential of 0 gives 0.0% whatever the production, so there is no division by zero. Other
  // results are rounded to one decimal, not cut: 45.96 becomes 46.0 and 66.67 becomes 66.7.
  const Case cases[] = {{0, 0, "0.0%"}, {120, 0, "0.0%"}, {4596, 10000, "46.0%"}, {451, 1000, "45.1%"},
                        {1, 3, "33.3%"}, {2, 3, "66.7%"}, {100, 100, "100.0%"}};
  for (const Case& c : cases) EXPECT_EQ(EfficiencyText(c.production, c.potential), c.text);
}

TEST(Profile, AnEmpireWithoutPlanetsRanksLastByPlanets) {
  GeneralFixture f;
  f.s.game.player().planet_count = 0;
  const ProfileFigures p = ComputeProfile(f.s.game);
  // Last means third, because the computer empire is not ranked among the players.
  EXPECT_EQ(p.planetRank, 3);
  EXPECT_EQ(p.potentialSum, 0);
}

TEST(GalaxyMap, PagesOfEighteenColumnsByThirtyRows) {
  struct Case {
    int size;
    std::vector<MapPage> pages;
  };
  // Both row bands of a column band come before the next column band. Size 36 gives rows 36 to 7
  // and 6 to 1 for columns 1 to 18, then the same rows for columns 19 to 36. Size 45 leaves a
  // narrow last band of nine columns.
  const Case cases[] = {
      {18, {{1, 18, 18, 1}}},
      {27, {{1, 18, 27, 1}, {19, 27, 27, 1}}},
      {36, {{1, 18, 36, 7}, {1, 18, 6, 1}, {19, 36, 36, 7}, {19, 36, 6, 1}}},
      {45, {{1, 18, 45, 16}, {1, 18, 15, 1}, {19, 36, 45, 16}, {19, 36, 15, 1}, {37, 45, 45, 16}, {37, 45, 15, 1}}},
  };
  for (const Case& c : cases) {
    const auto pages = MapPages(c.size);
    ASSERT_EQ(pages.size(), c.pages.size()) << c.size;
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].firstColumn, c.pages[i].firstColumn) << c.size << " page " << i;
      EXPECT_EQ(pages[i].lastColumn, c.pages[i].lastColumn) << c.size << " page " << i;
      EXPECT_EQ(pages[i].topRow, c.pages[i].topRow) << c.size << " page " << i;
      EXPECT_EQ(pages[i].bottomRow, c.pages[i].bottomRow) << c.size << " page " << i;
    }
  }
}

// The grid is four by four so that indices 1 to 3 are valid. The planet at x 2, y 3 must show in
// the top row, second cell; swapping the indices would look for it elsewhere.
TEST(GalaxyMap, PageLines) {
  std::vector<std::vector<bool>> planets(4, std::vector<bool>(4, false));
  planets[2][3] = true;
  const auto lines = MapPageLines(MapPage{1, 3, 3, 2}, planets);
  const std::vector<std::string> want = {
      " -|---|---|---|", "3 |     *      ", " -|- -|- -|- -|", "2 |            ", " -|- -|- -|- -|",
      "    1   2   3  ",
  };
  EXPECT_EQ(lines, want);
}

TEST(GalaxyMap, SixteenEmpiresSendFourPagesEachEndedByAFormFeed) {
  GeneralFixture f;
  // The map's size follows from the empire count in the header, and 16 empires give 36 sectors a
  // side. The empire list is enlarged to match that count.
  f.s.game.header.empire_count = 16;
  f.s.game.empires.resize(16);
  // Two opposite corners of the map, which land on the first and last page in each direction and
  // show up errors at the edges.
  f.AddPlanet(36, 36);
  f.AddPlanet(1, 1);
  f.Type("y\r");
  SendGalaxyMap(f.s);
  const std::string sent = f.Sent();
  EXPECT_EQ(CountOf(sent, "\f"), 5);  // one before the map, one after each page
  // Each column band has two pages and so repeats its footer twice; likewise each row band is
  // drawn once for either half of the columns.
  EXPECT_EQ(CountOf(sent, "\r\n   19  20  21"), 2);
  EXPECT_EQ(CountOf(sent, "\r\n36|"), 2);
  EXPECT_EQ(CountOf(sent, "\r\n6 |"), 2);
  // Column 36 is the eighteenth cell of its page, so 17 empty cells of four characters come before
  // the star.
  EXPECT_TRUE(Has(sent, "36|" + std::string(17 * 4, ' ') + " *  \r\n"));
  EXPECT_TRUE(Has(sent, "1 | *  "));
  EXPECT_FALSE(Has(sent, "Aborted."));
}

TEST(GalaxyMap, DeclinedOrAborted) {
  // The empty answer means no, so nothing of the map may go out, not even the form feed that opens
  // it.
  GeneralFixture f;
  f.Type("\r");
  SendGalaxyMap(f.s);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Aborted."));
  EXPECT_FALSE(Has(sent, "\f"));

  f.Type("y\r");
  f.link.TypeAt(600, "\x0b");  // Ctrl-K during the map
  SendGalaxyMap(f.s);
  // Sent() hands over what was sent since its previous call, so the "Aborted." of the declined map
  // cannot satisfy this check.
  sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Aborted."));
  // At most the opening form feed and one after a finished page; the page that was broken off gets
  // none.
  EXPECT_LT(CountOf(sent, "\f"), 3);
}

TEST(GeneralCommands, MenuRunsCommandsAndWaitsAfterSome) {
  struct Case {
    const char* typed;
    std::vector<const char*> shown;
  };
  // The empty answer after A and H is the return key those commands wait for; X goes straight back
  // to the menu, so Q follows at once. Q ends each script, since the screen keeps asking until it
  // is left.
  const Case cases[] = {
      {"a\r\rq\r", {"Autopilot ON."}},
      {"h\r\rq\r", {"Help - General Command Center command descriptions:"}},
      {"z\rq\r", {"\"z\" is not an option"}},
      {"x\rq\r", {"Expert mode ON."}},
  };
  for (const Case& c : cases) {
    GeneralFixture f;
    f.Type(c.typed);
    GeneralCommandCenter(f.s);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "GENERAL COMMAND")) << c.typed;
    for (const char* text : c.shown) EXPECT_TRUE(Has(sent, text)) << c.typed << " wants " << text;
  }
}

}  // namespace
}  // namespace va

namespace va {
namespace {

// The tables draw the same boxes and prompts as the menu texts, in colour
// and without.
TEST(GeneralCommands, ScreensMatchTheirMenus) {
  struct Case {
    // Held by reference, so the screens must outlive the table of cases.
    const CommandScreen& screen;
    MenuKind kind;
  };
  const Case cases[] = {{GeneralCommandScreen(), MenuKind::kGeneral}, {MessageCommandScreen(), MenuKind::kMessage}};
  for (const Case& c : cases) {
    for (bool colours : {false, true}) {
      CommandFixture f;
      f.s.term.ansiColors = colours;
      ShowMenu(f.s, c.kind);
      // Taking the output here also empties it, so the second Sent() holds the drawing of the
      // table alone and the two can be compared character by character.
      const std::string menu = f.Sent();
      ShowCommandMenu(f.s, c.screen);
      EXPECT_EQ(f.Sent(), menu) << c.screen.title << (colours ? " in colour" : "");
    }
  }
}

}  // namespace
}  // namespace va
