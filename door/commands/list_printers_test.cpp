/*
 * Checks the list printers by comparing the text they send with expected screens, row counts and
 * orders. A CommandFixture supplies the session and game; a test adds records, queues keystrokes
 * with Type, calls a printer and examines what Sent returns, often split by Lines. Table-driven
 * tests build a new fixture per case, so records, input and paging do not leak from one case to
 * the next. Column widths, rounding and line counts are all part of the expected text, so a layout
 * change in the printers has to be made here too.
 */
#include "door/commands/list_printers.h"

#include <gtest/gtest.h>

#include "door/commands/command_test_fixture.h"

namespace va {
namespace {

// Hyphens, because these sessions run without ANSI colours; with colours SeparatorLine would send
// another character.
const std::string kRule(79, '-');

// Lines of what was sent, carriage returns dropped.
std::vector<std::string> Lines(const std::string& sent) {
  // Empty lines are kept, so the expected lists below also fix the vertical spacing.
  std::vector<std::string> lines;
  std::string line;
  for (char c : sent) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Text that was not ended by a line feed still counts as a last line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Both sides have two kinds of forces, so the second forces line is needed, and three entries each
// for building and docked exercise the extra rows.
TEST(ReviewPlanet, EveryLineOfAFullPlanet) {
  CommandFixture f;
  PlanetRecord& p = f.AddPlanet(3, 12, 1, "Vega Prime");
  // Chosen to tell rounding from cutting: it prints as 46 for production, 459 for armies and 45
  // for batteries.
  p.production = 45.96;
  // Less the 72 points spent this leaves 178.7, which must show as 178.
  p.stored_points = 250.7;
  p.armies = 12;
  p.ground_batteries = 3;
  p.build[kDestroyer] = 2;
  // Three here and two in the dock check the "ETACs" spelling on both sides.
  p.build[kEtac] = 3;
  p.build[kArmy] = 1;
  p.stardock[kBattleship] = 1;
  p.stardock[kEtac] = 2;
  p.stardock[kStarbase] = 1;
  f.s.game.player().tax_rate = 40;
  f.AddBase(1, 3, 12);
  f.AddBase(2, 3, 12);
  f.AddBase(3, 3, 12, 0.0);  // in the sector's open space: not at the planet
  f.AddFleet(4, 3, 12);
  // One sector away, so the review must report one fleet and not two.
  f.AddFleet(5, 4, 12);
  ReviewPlanet(f.s, 1);
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "Planet Name       : Vega Prime           Current Production  : 46",
      "Location          : (3,12)               Potential Production: 100",
      "Possible Armies   : 459                  Points Spent        : 72",
      "Possible Batteries: 45                   Points Available    : 178",
      "",
      "Surface Forces:   12 armies              Space Forces:      2 starbases",
      "                   3 ground batteries                       1 fleet",
      "",
      "Building:          2 destroyers          Docked:            1 battleship",
      "                   3 ETACs                                  2 ETACs",
      "                   1 army                                   1 starbase",
      "",
      "Efficiency:      46.0%",
      "",
      "Expected revenue (40.0% tax rate): 18 points",
      "",
      "Status: Regular planet - factories fully functional",
      kRule,
      "",
  };
  // Comparing the whole list also catches extra, missing or moved lines.
  EXPECT_EQ(Lines(f.Sent()), expected);
}

// Covers the forces line with one kind or none on a side, the three status texts other than the
// regular one, and the "Nothing" entries.
TEST(ReviewPlanet, ForcesCapturedStatusesAndNothingBuilt) {
  struct Case {
    const char* what;
    int status;
    bool scorch;
    int armies, batteries, fleets;
    std::vector<std::string> lines;  // expected, in order, among the review's lines
  };
  // The capture cases also check revenue: a just captured planet yields 0 points. In the last case
  // the status is 2, so the scorch-earth text can come from the flag alone.
  const Case cases[] = {
      {"just captured, one battery, no fleets", 0, false, 0, 1, 0,
       {"Surface Forces:    1 ground battery      Space Forces:       None",
        "Building:          Nothing               Docked:             Nothing", "Efficiency:      0.0%",
        "Expected revenue (50.0% tax rate): 0 points",
        "Status: Just captured - factories will produce nothing this year"}},
      {"recently captured, fleets only", 1, false, 0, 0, 2,
       {"Surface Forces:     None                 Space Forces:      2 fleets", "Efficiency:      25.0%",
        "Expected revenue (50.0% tax rate): 12 points",
        "Status: Recently captured - factories being converted for empire use"}},
      {"scorch-earth overrides the status", 2, true, 1, 0, 0,
       {"Surface Forces:    1 army                Space Forces:       None",
        "Status: Planet has been ordered to Scorch-Earth!!!"}},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    PlanetRecord& p = f.AddPlanet(2, 2, 1, "Ria");
    p.status = static_cast<uint8_t>(c.status);
    p.scorch_earth = c.scorch;
    p.armies = static_cast<uint16_t>(c.armies);
    p.ground_batteries = static_cast<uint16_t>(c.batteries);
    f.s.game.player().tax_rate = 50;
    // Placed at the planet's own coordinates so that they count as its space forces.
    for (int i = 0; i < c.fleets; ++i) f.AddFleet(i + 1, 2, 2);
    ReviewPlanet(f.s, 1);
    // Index 9 is the line after the forces: three empty lines, four lines of facts, one empty line
    // and the forces line fill 0 to 8. If a second forces line were printed, it would stand there.
    const std::vector<std::string> lines = Lines(f.Sent());
    auto at = lines.begin();
    for (const std::string& want : c.lines) {
      // The search resumes at the previous match, so the wanted lines must appear in the given
      // order and other lines may lie between them.
      at = std::find(at, lines.end(), want);
      EXPECT_NE(at, lines.end()) << c.what << ": " << want;
      // After a miss the search position is at the end, and the remaining lines would fail merely
      // as a consequence.
      if (at == lines.end()) break;
    }
    // No second forces line: nothing beside the first entries.
    EXPECT_EQ(lines[9], "") << c.what;
  }
}

// Numbers are given in the order of adding, and the third argument is the owner. Planets 1 and 4
// tie on production, which is what shows that the sort is stable.
TEST(SortPlanets, OrdersAreStable) {
  CommandFixture f;
  f.AddPlanet(3, 1, 1).production = 20;   // 1
  f.AddPlanet(2, 9, 1).production = 30;   // 2
  f.AddPlanet(3, 0, 2).production = 99;   // 3, not the caller's
  f.AddPlanet(2, 4, 1).production = 20;   // 4
  // Half a point above planet 2, so it must come first although the lists print whole numbers.
  f.AddPlanet(9, 9, 1).production = 30.5; // 5
  // Planets 2 and 5 keep the fixture's potential of 100, which lies between the 50 set here and
  // the 120 set below, so they form the tie in the potential order.
  f.s.game.planet(1).potential = 50;
  f.s.game.planet(4).potential = 120;
  const std::vector<int> own = OwnPlanets(f.s.game);
  EXPECT_EQ(own, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(SortPlanets(f.s.game, own, PlanetOrder::kProduction), (std::vector<int>{5, 2, 1, 4}));
  // By x and then y: (2,4), (2,9), (3,1), (9,9).
  EXPECT_EQ(SortPlanets(f.s.game, own, PlanetOrder::kLocation), (std::vector<int>{4, 2, 1, 5}));
  EXPECT_EQ(SortPlanets(f.s.game, own, PlanetOrder::kPotential), (std::vector<int>{4, 2, 5, 1}));
}

// Eight planets named P1..P8, brief rows.
CommandFixture& EightPlanets(CommandFixture& f, int pageLines) {
  // The x coordinate equals the planet number, and names starting with "P" let the paging test
  // recognize rows.
  for (int n = 1; n <= 8; ++n) f.AddPlanet(n, 1, 1, "P" + std::to_string(n));
  f.s.game.player().page_lines = static_cast<uint8_t>(pageLines);
  return f;
}

// With 6 lines a page, one row brings the count from 4 to 5 and asks; Enter continues for five
// more rows, then "n" stops, giving 6 rows and 2 questions. With "ns" the first question is also
// the last. Lengths 0 and 1 never ask, and 24 is not reached by eight rows.
TEST(PrintPlanetList, BriefRowsAndPaging) {
  struct Case {
    int pageLines;
    std::string typed;
    int rows, mores;
    PagingState after;
  };
  const Case cases[] = {
      {6, "\rn\r", 6, 2, kPagingStop},      // header counts 4: a pause after one row, then every 5
      {6, "ns\r", 8, 1, kPagingNonStop},
      {0, "", 8, 0, kPagingAsk},
      {1, "", 8, 0, kPagingAsk},
      {5, "n\r", 0, 1, kPagingStop},        // the header fills the page
      {24, "", 8, 0, kPagingAsk},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    EightPlanets(f, c.pageLines);
    f.Type(c.typed);
    PagingState paging = kPagingAsk;
    PrintPlanetList(f.s, OwnPlanets(f.s.game), ListForm::kBrief, paging);
    const std::string sent = f.Sent();
    int rows = 0;
    // The column heading starts with "P" as well; requiring "/100" leaves just the planet rows.
    for (const std::string& line : Lines(sent)) rows += line.rfind("P", 0) == 0 && line.find("/100") != std::string::npos;
    EXPECT_EQ(rows, c.rows) << c.pageLines << " " << c.typed;
    EXPECT_EQ(CountOf(sent, "More? "), c.mores) << c.pageLines;
    // The 2 are the separators below the heading and at the end; the closing one is expected after
    // a stop too.
    EXPECT_EQ(CountOf(sent, kRule), 2 + c.mores) << c.pageLines;  // a separator before each pause
    EXPECT_EQ(paging, c.after) << c.pageLines;
  }
  CommandFixture f;
  f.AddPlanet(3, 12, 1, "Vega Prime").stored_points = 250.7;
  // A half, to show rounding up to 46, while the 250.7 points above are cut to 250.
  f.s.game.planet(1).production = 45.5;
  PagingState paging = kPagingAsk;
  PrintPlanetList(f.s, {1}, ListForm::kBrief, paging);
  EXPECT_EQ(Lines(f.Sent()), (std::vector<std::string>{
                                 "Planet's Name         Location    Production(Current/Potential)    Total Stores",
                                 kRule,
                                 "Vega Prime            (3,12)          46/100                           250",
                                 kRule,
                             }));
}

// Enter after the first review brings the second, and "n" then stops: two reviews and two
// questions. The 24-line page plays no part, since the detailed form asks between planets and not
// by lines.
TEST(PrintPlanetList, DetailedAsksBetweenReviews) {
  CommandFixture f;
  EightPlanets(f, 24);
  // Becomes planet 9, with a different owner.
  f.AddPlanet(20, 20, 2, "Theirs");
  f.Type("\rn\r");
  PagingState paging = kPagingAsk;
  std::vector<int> all = OwnPlanets(f.s.game);
  // Standing first, it also proves that a skipped planet costs no question: a "More?" ahead of the
  // first review would use up the Enter and leave one review instead of two.
  all.insert(all.begin(), 9);  // another empire's planet is not reviewed
  PrintPlanetList(f.s, all, ListForm::kDetailed, paging);
  const std::string sent = f.Sent();
  EXPECT_EQ(CountOf(sent, "Planet Name       : "), 2);
  EXPECT_FALSE(Has(sent, "Theirs"));
  EXPECT_EQ(CountOf(sent, "More? "), 2);
  EXPECT_EQ(paging, kPagingStop);
}

// The printer is called directly because ListPlanets would clear the flag set here.
TEST(PrintPlanetList, CtrlKStopsAtTheNextRowAndTheClosingRuleStays) {
  CommandFixture f;
  // Page length 0 rules out a paging question, so no keys have to be queued.
  EightPlanets(f, 0);
  f.s.term.abortOutput = true;
  PagingState paging = kPagingAsk;
  PrintPlanetList(f.s, OwnPlanets(f.s.game), ListForm::kBrief, paging);
  const std::string sent = f.Sent();
  EXPECT_FALSE(Has(sent, "P1 "));
  EXPECT_EQ(CountOf(sent, kRule), 2);
}

// Covers the default on Enter, lower and upper case letters, recovery after one wrong answer, the
// abort, and giving up after three wrong answers.
TEST(ListPlanets, OrderQuestion) {
  struct Case {
    std::string typed;
    std::string heading;  // empty: nothing listed
    bool aborted, excessive;
  };
  const Case cases[] = {
      {"\r", "Listing planets by current production:", false, false},
      {"l\r", "Listing planets by location:", false, false},
      {"P\r", "Listing planets by potential production:", false, false},
      {"x\rc\r", "Listing planets by current production:", false, false},
      {"a\r", "", true, false},
      {"x\ry\rz\r", "", false, true},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.AddPlanet(2, 9, 1, "Alpha");
    f.Type(c.typed);
    ListPlanets(f.s, ListForm::kBrief);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "List by <C>urrent Production, <L>ocation, <P>otential or <A>bort? [C] -> ")) << sent;
    EXPECT_EQ(Has(sent, "Listing planets by"), !c.heading.empty()) << c.typed;
    if (!c.heading.empty()) {
      // The heading, an empty line and the pause notice must follow each other directly.
      EXPECT_TRUE(Has(sent, c.heading + "\r\n\r\nCtrl-S will pause")) << sent;
      EXPECT_TRUE(Has(sent, "Alpha")) << c.typed;
    }
    EXPECT_EQ(Has(sent, "Aborted."), c.aborted) << c.typed;
    // Inputs longer than three characters hold a wrong answer: "x" then "c" gives one message.
    // Three wrong answers give two, as the third brings the excessive-errors text instead.
    EXPECT_EQ(CountOf(sent, "Invalid Input\r\n"), c.excessive ? 2 : static_cast<int>(c.typed.size() > 3));
    EXPECT_EQ(Has(sent, "Excessive errors - aborting..."), c.excessive) << c.typed;
  }
  // Without planets the question must not appear, so no input is queued.
  CommandFixture none;
  ListPlanets(none.s, ListForm::kBrief);
  EXPECT_EQ(none.Sent(), "\r\nYou do not control any planets.\r\n");
}

// Fleets 1..4: two bound for (3,12) and (12,3), one in deep space and one
// inside the system of (5,5).
void FourFleets(CommandFixture& f) {
  FleetRecord& a = f.AddFleet(1, 5, 5, 1.0);  // in the system
  a.mission = 3;
  a.target_x = 12;
  a.target_y = 3;
  a.target_z = 0;
  FleetRecord& b = f.AddFleet(2, 5, 5, 0.0);  // deep space, same sector
  b.mission = 1;
  b.target_x = 3;
  b.target_y = 12;
  b.target_z = 0;
  // Has no mission, so it adds no travel years to its destination key.
  f.AddFleet(3, 1, 9).mission = 0;
  FleetRecord& d = f.AddFleet(4, 2, 2);
  d.mission = 1;
  d.target_x = 3;
  d.target_y = 12;
  d.target_z = 0;
  // Slower than fleet 2, which has the same target, so the travel years decide between the two in
  // the destination order.
  d.speed = 1;
}

// Each order other than by ID yields a different arrangement from the numbering, so an ignored
// order would show.
TEST(SortFleets, FourOrders) {
  CommandFixture f;
  FourFleets(f);
  const auto& g = f.s.game;
  EXPECT_EQ(SortFleets(g, FleetOrder::kId), (std::vector<int>{0, 1, 2, 3}));
  // (1,9) < (2,2) < (5,5) deep space < (5,5) in the system.
  EXPECT_EQ(SortFleets(g, FleetOrder::kLocation), (std::vector<int>{2, 3, 1, 0}));
  // (1,9) holding, then (3,12) at fewer years before more, then (12,3).
  EXPECT_EQ(SortFleets(g, FleetOrder::kDestination), (std::vector<int>{2, 1, 3, 0}));
  // The missions are 3, 1, 0 and 1 for fleets 1 to 4. Fleets 2 and 4 tie and stay in number order.
  EXPECT_EQ(SortFleets(g, FleetOrder::kMission), (std::vector<int>{2, 1, 3, 0}));
}

// One fleet without orders and one on a mission, printed in both forms. The first must show 0
// years in the brief row and "None" as travel time in the detailed entry.
TEST(PrintFleetList, BriefAndDetailedLines) {
  CommandFixture f;
  f.AddFleet(4, 3, 12).loaded_transports = 2;
  FleetRecord& g = f.AddFleet(12, 5, 5, 0.0);
  g.mission = 7;
  g.target_x = 3;
  g.target_y = 12;
  g.target_z = 1;
  g.speed = 2;
  // Three loaded and one empty transport make 4 transports but 3 armies. With the battleship, the
  // scout and the fixture's 2 destroyers the row shows 8 ships.
  g.loaded_transports = 3;
  g.empty_transports = 1;
  g.battleships = 1;
  g.scouts = 1;
  PagingState paging = kPagingAsk;
  // pauseNotice keeps its default of false, hence the empty line after the form.
  PrintFleetList(f.s, {0, 1}, ListForm::kBrief, paging);
  EXPECT_EQ(Lines(f.Sent()), (std::vector<std::string>{
                                 " (brief)",
                                 "",
                                 "ID  Spd ETA Army Ship ROE  Location     Mission",
                                 kRule,
                                 "4    0   0    2    4   6  Planet(3,12)  No standing orders",
                                 "12   2   5    3    8   6  Sector(5,5)   Invade world in System (3,12)",
                                 kRule,
                             }));
  // The expected text below has no brief lines, so Sent must return just what was sent since the
  // last call.
  PrintFleetList(f.s, {0, 1}, ListForm::kDetailed, paging);
  EXPECT_EQ(Lines(f.Sent()), (std::vector<std::string>{
                                 " (detailed)",
                                 "",
                                 "BB -> Battleships       CA -> Cruisers  DD -> Destroyers    AR -> Armies",
                                 "TT -> Troop Transports  SC -> Scouts    ET -> ETACs (Colony ships)",
                                 kRule,
                                 "4th Fleet;  Solar System at (3,12);  Speed: 0;  Maximum Speed: 6;  ROE: 6",
                                 "   Contents:  DD=2  TT=2  AR=2",
                                 "   No standing orders;  Travel Time: None",
                                 kRule,
                                 "12th Fleet;  Sector (5,5);  Speed: 2;  Maximum Speed: 6;  ROE: 6",
                                 "   Contents:  BB=1  DD=2  TT=4  SC=1  AR=3",
                                 "   Invade world in System (3,12);  Travel Time: 5 years",
                                 kRule,
                                 "",
                             }));
}

// Checks how many times the fleet list pauses for both forms, with and without expert mode, and
// that pausing loses no fleet.
TEST(PrintFleetList, Paging) {
  struct Case {
    ListForm form;
    bool expert;
    int pageLines;
    int fleets;
    std::string typed;
    int mores;
  };
  // In the first case 14 fleets split into 2, 10 and 2 rows, so two questions. In the detailed
  // cases the pause is at 19; the entries left after it, three or two, fit on the next page.
  const Case cases[] = {
      // Brief: count from 8, pause at page_lines - 2.
      {ListForm::kBrief, false, 12, 14, "\r\r", 2},   // 8,9 -> rows 1-2, then 10 rows a page
      {ListForm::kBrief, true, 12, 10, "\r", 1},      // from 4: six rows, then the rest
      {ListForm::kBrief, false, 1, 10, "", 0},
      // Detailed: count from 11, +4 an entry, pause at page_lines - 5.
      {ListForm::kDetailed, false, 24, 5, "\r", 1},   // 11, 15 -> two entries, then 18 a page
      {ListForm::kDetailed, true, 24, 5, "\r", 1},    // 7, 11, 15 -> three entries
  };
  for (const Case& c : cases) {
    CommandFixture f;
    for (int i = 1; i <= c.fleets; ++i) f.AddFleet(i, 1, 1);
    f.s.expertMode = c.expert;
    f.s.game.player().page_lines = static_cast<uint8_t>(c.pageLines);
    f.Type(c.typed);
    PagingState paging = kPagingAsk;
    std::vector<int> all;
    for (int i = 0; i < c.fleets; ++i) all.push_back(i);
    PrintFleetList(f.s, all, c.form, paging);
    const std::string sent = f.Sent();
    EXPECT_EQ(CountOf(sent, "More? "), c.mores) << c.pageLines << " " << c.expert;
    // Each text occurs once per fleet in its form, so the count must equal the number of fleets
    // added.
    EXPECT_EQ(CountOf(sent, c.form == ListForm::kBrief ? "Planet(1,1)" : "Fleet;"), c.fleets) << c.pageLines;
  }
  // Where the first pause falls.
  CommandFixture f;
  for (int i = 1; i <= 5; ++i) f.AddFleet(i, 1, 1);
  f.s.game.player().page_lines = 11;
  // Stopping at the first question leaves exactly the rows printed before it.
  f.Type("n\r");
  PagingState paging = kPagingAsk;
  PrintFleetList(f.s, {0, 1, 2, 3, 4}, ListForm::kBrief, paging);
  const std::string sent = f.Sent();
  EXPECT_EQ(CountOf(sent, "Planet(1,1)"), 1);  // 8 lines, one row, then 9 = 11 - 2
  EXPECT_EQ(paging, kPagingStop);
}

// The typed letter, the two empty lines after it and the form that completes the heading line are
// compared as one piece of text.
TEST(ListFleets, OrderQuestionAndHeading) {
  CommandFixture f;
  FourFleets(f);
  f.Type("d\r");
  ListFleets(f.s, ListForm::kBrief);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent,
                  "\r\nList fleets by:\r\n  <I>D, <L>ocation, <D>estination, <M>ission or <A>bort? [I] -> d\r\n\r\n\r\n"
                  "Listing fleets by destination: (brief)\r\n\r\nCtrl-S will pause"))
      << sent;
  // These are the ID and speed columns of two rows: fleet 4, bound for (3,12), must stand before
  // fleet 1, bound for (12,3).
  EXPECT_LT(sent.find("4    1"), sent.find("1    6"));

  CommandFixture expert;
  FourFleets(expert);
  // In expert mode the pause notice gives way to an empty line, although ListFleets asks for the
  // notice.
  expert.s.expertMode = true;
  expert.Type("\r");
  ListFleets(expert.s, ListForm::kDetailed);
  EXPECT_TRUE(Has(expert.Sent(), "Listing fleets by ID: (detailed)\r\n\r\nBB -> Battleships"));

  CommandFixture none;
  ListFleets(none.s, ListForm::kBrief);
  EXPECT_EQ(none.Sent(), "\r\nYou have no fleets assembled.\r\n");

  CommandFixture wrong;
  FourFleets(wrong);
  // "q" is a wrong answer like the others; the letter that aborts is "a".
  wrong.Type("x\rq\rz\r");
  ListFleets(wrong.s, ListForm::kBrief);
  const std::string w = wrong.Sent();
  EXPECT_EQ(CountOf(w, "Invalid Input\r\n"), 2);
  EXPECT_TRUE(Has(w, "Excessive errors - aborting..."));
  EXPECT_FALSE(Has(w, "Listing fleets"));
}

// One base under escort, one in transit and one in open space, so the rows cover both kinds of
// place and three different operations.
TEST(Starbases, OrdersRowsAndQuestion) {
  CommandFixture f;
  StarbaseRecord& a = f.AddBase(1, 3, 12);
  a.escort_fleet_id = 4;
  StarbaseRecord& b = f.AddBase(2, 3, 12);
  b.in_transit = true;
  b.target_x = 12;
  b.target_y = 12;
  // Not 1, so the destination must print as a sector.
  b.assignment = 0;
  // Shares x and y with the other two but has z 0.0, so it comes first by location; bases 1 and 2
  // tie and follow by number.
  StarbaseRecord& c = f.AddBase(3, 3, 12, 0.0);
  c.target_x = 3;
  c.target_y = 1;
  EXPECT_EQ(SortStarbases(f.s.game, StarbaseOrder::kLocation), (std::vector<int>{2, 0, 1}));
  // The same list as above for another reason: the targets are (3,1), (3,12) and (12,12).
  EXPECT_EQ(SortStarbases(f.s.game, StarbaseOrder::kDestination), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(SortStarbases(f.s.game, StarbaseOrder::kId), (std::vector<int>{0, 1, 2}));

  f.Type("l\r");
  ListStarbases(f.s);
  // The targets also show the padding after the coordinates: (3,1) is followed by two more spaces
  // than (12,12), so the operations line up.
  EXPECT_EQ(Lines(f.Sent()),
            (std::vector<std::string>{
                "",
                "List starbases by <I>D, <L>ocation, <D>estination or <A>bort? [I] -> l",
                "",
                "Listing starbases by location:",
                "",
                "Ctrl-S will pause and resume output.",
                "Ctrl-X or Ctrl-K will abort.",
                "",
                "",
                "ID   Escort/Guard      Location       Destination    Present Operation",
                kRule,
                "3    None            Sector(3,12)   Sector(3,1)    Deep-Space Surveillance",
                "1    The 4th Fleet   System(3,12)   System(3,12)   Protection & Enhancement",
                "2    None            System(3,12)   Sector(12,12)  None: Starbase being moved",
                kRule,
            }));

  // With no bases the command ends before the question, so nothing is typed.
  CommandFixture none;
  ListStarbases(none.s);
  EXPECT_EQ(none.Sent(), "\r\nYou have no starbases in operation.\r\n");
}

}  // namespace
}  // namespace va
