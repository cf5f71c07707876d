/*
 * Tests the command screens from their tables up to whole sessions. The first tests check the
 * tables' own consistency and compare boxes, prompts and help with literal text. A made-up screen
 * then exercises the optional hooks, and the last tests run the command loop with typed answers,
 * including nested screens, stacked words and a dropped call. Each case opens its own session
 * fixture, so colours, expert mode and pending input do not carry over. Sent hands over only what
 * went out since it was last called, which lets one session check several outputs in turn.
 */
#include "door/commands/command_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "door/commands/fleet_commands.h"
#include "door/commands/planet_commands.h"
#include "door/commands/starbase_commands.h"
#include "door/help_screens.h"
#include "door/main_menu.h"
#include "door/session_test_fixture.h"

namespace va {
namespace {

// The tables held to the rules of the next test. A screen added here also goes through the hang-up
// test at the end.
std::vector<const CommandScreen*> AllScreens() {
  return {&MainCommandScreen(), &FirstTimeCommandScreen(), &PlanetCommandScreen(), &FleetCommandScreen(),
          &StarbaseCommandScreen()};
}

TEST(CommandTables, EveryKeyHasALabelAHelpLineAndSomethingToRun) {
  for (const CommandScreen* screen : AllScreens()) {
    std::set<char> keys;
    // The column sizes must account for the whole table. A smaller sum would leave the last
    // commands out of the box while the prompt still named them; a larger one would be cut short
    // silently when the columns are dealt out.
    size_t in_columns = 0;
    for (uint8_t n : screen->columns) in_columns += n;
    EXPECT_EQ(in_columns, screen->count) << screen->title;
    for (size_t i = 0; i < screen->count; ++i) {
      const Command& c = screen->commands[i];
      const std::string where = std::string(screen->title) + c.key;
      EXPECT_TRUE(c.key >= 'A' && c.key <= 'Z') << where;
      // insert reports false for a key already present. FindCommand returns the first match, so a
      // second command on the same key could not be reached.
      EXPECT_TRUE(keys.insert(c.key).second) << where << " twice";
      // ASSERT, not EXPECT, because the next check reads through the pointer.
      ASSERT_NE(c.label, nullptr) << where;
      EXPECT_EQ(c.label[0], '>') << where;
      if (c.flags & kNotInHelp) {
        EXPECT_EQ(c.help, nullptr) << where;
      } else {
        ASSERT_NE(c.help, nullptr) << where;
        // Six characters cover the fixed start of a help line, such as "<H> - ".
        EXPECT_EQ(std::string(c.help).substr(0, 6), std::string("<") + c.key + "> - ") << where;
      }
      // Flags that RunCommand acts on without needing a handler.
      const unsigned built_in = kShowsHelp | kTogglesExpertMode | kConfirmQuit | kQuitsScreen;
      const bool runs = c.handler != nullptr || (c.flags & built_in) != 0;
      // Exactly one of the two must hold. A command with a handler that still carried
      // kNotAvailable would answer with the message and not run.
      EXPECT_NE(runs, (c.flags & kNotAvailable) != 0) << where << ": a handler or the not-available mark";
      if (c.flags & kOnTitleLine) {
        // Only the first command of a column can stand on the title line.
        size_t first = 0;
        // ShowCommandMenu looks for the flag only at the front of each column. With sizes {2, 1,
        // 2} the columns start at indexes 0, 2 and 3, so the flag on index 1 or 4 would have no
        // effect.
        bool starts_column = false;
        for (uint8_t n : screen->columns) {
          starts_column |= first == i;
          first += n;
        }
        EXPECT_TRUE(starts_column) << where;
      }
    }
    // Each screen needs a way to its help and a way out.
    for (char key : {'H', 'Q'}) EXPECT_NE(FindCommand(*screen, key), nullptr) << screen->title << key;
  }
}

TEST(CommandScreen, BoxesAndPromptsOfTheCommandCenters) {
  struct Case {
    const CommandScreen* screen;
    const char* box;
  };
  // In the planet box, B leads the second column and stands on the title line, so C, D, P and R
  // line up with H, Q, X and V. The prompt follows the columns downwards, which is why B comes
  // after V there. Colours are off, so the expected text holds no escape sequences.
  const Case cases[] = {
      {&PlanetCommandScreen(),
       " \r\n"
       "PLANET COMMAND CENTER:     B>UILD MENU...\r\n"
       "  H>elp with commands      C>OMMISSION SHIPS MENU..  T>ax rate (all planets)\r\n"
       "  Q>uit to main menu       D>etailed Planet List     S>corch planet ON/OFF\r\n"
       "  X>pert mode ON/OFF       P>lanets, Brief List      L>oad Armies to Transports\r\n"
       "  V>iew partial starmap    R>eview a Planet          U>nload Armies from Transp\r\n"
       "\r\n"
       "PLANET COMMAND <-H,Q,X,V,B,C,D,P,R,T,S,L,U-> "},
      {&FleetCommandScreen(),
       " \r\n"
       "FLEET COMMAND CENTER:    B>rief List of Fleets     E>TA calculation\r\n"
       "  H>elp with commands    F>leets/Detailed List     D>etach a Fleet\r\n"
       "  Q>uit to main menu     R>eview a Fleet           M>erge a Fleet\r\n"
       "  X>pert mode ON/OFF     O>rder fleet on mission   T>ransfer (reassign) ships\r\n"
       "  S>TARBASE MENU...      C>hange a fleet's ROE     L>oad Armies to Transports\r\n"
       "  V>iew partial Starmap  A>lter a fleet's ID       U>nload Armies from Transprt\r\n"
       "\r\n"
       "FLEET COMMAND <-H,Q,X,S,V,B,F,R,O,C,A,E,D,M,T,L,U-> "},
      {&StarbaseCommandScreen(),
       " \r\n"
       "STARBASE CONTROL:            X>pert mode ON/OFF\r\n"
       "  H>elp with commands        S>tarbases-List        V>iew Partial Star Map\r\n"
       "  Q>uit to Fleet Command     R>eview a Starbase     M>ove/Halt Starbase\r\n"
       "\r\n"
       "STARBASE COMMAND <-H,Q,X,S,R,V,M -> "},
      {&FirstTimeCommandScreen(),
       " \r\n"
       "FIRST TIME MENU: \r\n"
       "  H>elp with commands     L>ist current empires    A>nsi color ON/OFF\r\n"
       "  Q>uit back to BBS       J>oin this game          V>iew Game Introduction\r\n"
       "\r\n"
       "FIRST TIME COMMAND <-H,Q,L,J,A,V-> "},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    ShowCommandMenu(f.s, *c.screen);
    EXPECT_EQ(f.Sent(), c.box);
  }
}

TEST(CommandScreen, ColouredPromptLetters) {
  struct Case {
    const CommandScreen* screen;
    const char* prompt;
  };
  // With colours on, blanks replace the commas between the letters. The name is inverse, the
  // letters are bold yellow, and the normal colour is restored after each.
  const Case cases[] = {
      {&FleetCommandScreen(),
       "\x1b[0;30;47mFLEET COMMAND\x1b[0;37;40m <-\x1b[1;33mH Q X S V B F R O C A E D M T L U\x1b[0;37;40m-> "},
      {&PlanetCommandScreen(),
       "\x1b[0;30;47mPLANET COMMAND\x1b[0;37;40m <-\x1b[1;33mH Q X V B C D P R T S L U\x1b[0;37;40m-> "},
      {&MainCommandScreen(), "\x1b[0;30;47mMAIN COMMAND\x1b[0;37;40m <-\x1b[1;33mH Q X G P F A B D\x1b[0;37;40m-> "},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.s.term.ansiColors = true;
    EXPECT_EQ(CommandPrompt(f.s, *c.screen), c.prompt);
  }
}

TEST(CommandScreen, HelpScreensListTheirLinesInKeyOrder) {
  SessionFixture f;
  f.OpenRemoteCall();
  // The fleet table runs B, F, R, O, C in its second column, so finding B, C and D in one unbroken
  // run shows that the lines were sorted.
  ShowCommandHelp(f.s, FleetCommandScreen());
  const std::string fleet = f.Sent();
  EXPECT_TRUE(Has(fleet,
                  "\r\n\r\nHelp - Fleet Command Center command descriptions:\r\n"
                  "<B> - displays a brief list of your fleets with locations, destinations, etc.\r\n"
                  "<C> - changes a fleet's \"Rules Of Engagement\" (when to fight & when to flee)\r\n"
                  "<D> - detaches one or more starships from a fleet to form a new fleet\r\n"))
      << fleet;
  EXPECT_TRUE(Has(fleet,
                  "<V> - displays a portion of the map (see General Command Center for entire map)\r\n"
                  "<X> - hide/show menus\r\n\r\n"));
  EXPECT_FALSE(Has(fleet, "<A>"));  // the fleet help has no line for A
  ShowCommandHelp(f.s, MainCommandScreen());
  const std::string main = f.Sent();
  EXPECT_TRUE(Has(main,
                  "<P> - brings up the Planet Command Center menu\r\n"
                  "<Q> - quits Vorathi Ascendra and returns you back to the BBS\r\n"
                  "<X> - hide/show menus\r\n"))
      << main;
}

TEST(CommandScreen, MenuKindsOnATablePrintFromIt) {
  for (MenuKind kind : {MenuKind::kFirstTime, MenuKind::kMain, MenuKind::kPlanet, MenuKind::kFleet,
                        MenuKind::kStarbase}) {
    const CommandScreen* screen = CommandScreenFor(kind);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->kind, kind);
    SessionFixture f;
    f.OpenRemoteCall();
    ShowMenu(f.s, kind);
    ShowHelp(f.s, kind);
    // Takes the output of the two calls by kind, leaving an empty buffer for the same two printed
    // straight from the table.
    const std::string by_kind = f.Sent();
    ShowCommandMenu(f.s, *screen);
    ShowCommandHelp(f.s, *screen);
    EXPECT_EQ(by_kind, f.Sent()) << screen->title;
  }
  EXPECT_EQ(CommandScreenFor(MenuKind::kGeneral), nullptr);
}

// A screen that uses every hook: a title from the session, label suffixes,
// keys offered only sometimes, a key missing from the prompt, no clearing.
bool g_offer_b = false;
// Gives the made-up commands a handler that is not null; the test below only prints them.
void Nothing(DoorSession&) {}
const Command kHookCommands[] = {
    {'H', ">elp  ", "<H> - help", nullptr, kShowsHelp},
    {'Q', ">uit  ", "<Q> - quit", nullptr, kQuitsScreen},
    {'A', ">uto  ", "<A> - auto", Nothing, kOnTitleLine | kNotInPrompt},
    {'B', ">ases", "<B> - bases", Nothing, kOfferedOnly},
    {'L', ">ist", "<L> - list", Nothing, 0},
};
// Sizes {2, 1, 2} put H and Q in the first column, A alone in the second, and B and L in the
// third. A moves up to the title line, so its column is left empty and the rows pair H with B and
// Q with L. The title "unused" must not appear, because the title hook replaces it.
const CommandScreen kHookScreen{MenuKind::kCommission, "unused", " ", "HOOK COMMAND", "-> ", "Help - hooks",
                                kHookCommands, std::size(kHookCommands), {2, 1, 2}, kKeepsScreen,
                                [](DoorSession&) { return std::string("HOOKS AT (4,7): "); },
                                [](DoorSession&, char key) { return std::string(key == 'B' ? ", commission" : ""); },
                                [](DoorSession&, char key) { return key == 'B' && g_offer_b; }};

TEST(CommandScreen, HooksForTitlesSuffixesAndOfferedKeys) {
  struct Case {
    bool offer_b;
    const char* prompt;
  };
  const Case cases[] = {{false, "HOOK COMMAND <-H,Q,L-> "}, {true, "HOOK COMMAND <-H,Q,B,L-> "}};
  for (const Case& c : cases) {
    // The hook is a plain function pointer and cannot capture the case, so the value reaches it
    // through a global.
    g_offer_b = c.offer_b;
    SessionFixture f;
    f.OpenRemoteCall();
    // Colours must be on here: with them off, a missing clear-screen sequence would prove nothing.
    f.s.term.ansiColors = true;
    ShowCommandMenu(f.s, kHookScreen);
    const std::string coloured = f.Sent();
    EXPECT_FALSE(Has(coloured, "\x1b[2J"));  // kKeepsScreen
    f.s.term.ansiColors = false;
    ShowCommandMenu(f.s, kHookScreen);
    // B stays in the box with its suffix in both cases; being offered changes the prompt alone.
    // The two blanks before A are the title's own last blank and the title lead.
    EXPECT_EQ(f.Sent(), std::string(" \r\nHOOKS AT (4,7):  A>uto  \r\n  H>elp  B>ases, commission\r\n"
                                    "  Q>uit  L>ist\r\n\r\n") +
                            c.prompt);
  }
  // Put back so that the global does not keep the last case's value.
  g_offer_b = false;
}

// The caller's whole session at the main menu: what is typed, what must be
// seen (in this order), and what must not.
struct LoopCase {
  const char* name;
  std::vector<std::string> typed;  // one answer per prompt
  // Texts that must appear in this order; other output may lie between them.
  std::vector<std::string> seen;
  std::vector<std::string> not_seen;
};

std::vector<LoopCase> LoopCases() {
  // In the stacked case one line answers five prompts: P opens the planet menu, H shows its help,
  // Q returns to the main menu, Q asks to quit and Y confirms. No box is drawn and the help does
  // not wait, unlike the same keys typed singly. Cases in which a screen waits have an extra bare
  // Return in their answers; the unknown letter in the starbase menu has none.
  return {
      {"planet menu and back",
       {"p\r", "q\r", "q\r", "y\r"},
       {"PLANET COMMAND CENTER:", "PLANET COMMAND <-", "MAIN MENU: ", "Returning you back to the BBS..."},
       {}},
      {"fleet menu, starbase menu, back to fleet and main",
       {"f\r", "s\r", "q\r", "q\r", "q\r", "y\r"},
       {"FLEET COMMAND CENTER:", "STARBASE CONTROL:", "FLEET COMMAND CENTER:", "MAIN MENU: "},
       {}},
      {"planet help waits",
       {"p\r", "h\r", "\r", "q\r", "q\r", "y\r"},
       {"Help - Planet Command Center command descriptions:", "<X> - hide/show menus\r\n\r\n\r\n(Press Return) "},
       {}},
      {"stacked commands run without their menus",
       {"p h q q y\r"},
       {"p h q q y\r\n\r\n\r\n \r\nPLANET COMMAND <-H,Q,X,V,B,C,D,P,R,T,S,L,U-> h\r\n", "Help - Planet Command Center",
        "PLANET COMMAND <-H,Q,X,V,B,C,D,P,R,T,S,L,U-> q\r\n", "Returning you back to the BBS..."},
       {"PLANET COMMAND CENTER:", "(Press Return)"}},
      {"illegal stacked word in the fleet menu",
       {"f\r", "be\r", "\r", "q\r", "q\r", "y\r"},
       {"FLEET COMMAND", "Illegal stacked commands. Try <H> for help with commands.\r\n\r\n(Press Return) "},
       {}},
      {"unknown letter in the planet menu waits",
       {"p\r", "z\r", "\r", "q\r", "q\r", "y\r"},
       {"\r\n\r\n\"z\" is not an option\r\n\r\n(Press Return) "},
       {}},
      {"unknown letter in the starbase menu does not wait",
       {"f\r", "s\r", "z\r", "q\r", "q\r", "q\r", "y\r"},
       {"\"z\" is not an option\r\n \r\n"},
       {"(Press Return)"}},
      {"expert mode hides the boxes of every menu",
       {"x\r", "p\r", "z\r", "\r", "q\r", "q\r", "y\r"},
       {"Expert mode ON.", "PLANET COMMAND <-", "<X> will re-enable menus..."},
       {"PLANET COMMAND CENTER:"}},
      {"upper-case letters dispatch alike",
       {"F\r", "S\r", "Q\r", "Q\r", "Q\r", "Y\r"},
       {"STARBASE CONTROL:"},
       {"is not an option"}},
  };
}

TEST(CommandScreen, MainMenuReachesTheCommandCentersAndBack) {
  for (const LoopCase& c : LoopCases()) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.TypeWhenAsked(c.typed);
    RunMainMenu(f.s);
    const std::string sent = f.Sent();
    // Each search starts behind the previous match, which enforces the order and lets the same
    // text be required twice, as with the fleet menu before and after the starbase menu.
    size_t at = 0;
    for (const std::string& e : c.seen) {
      const size_t found = sent.find(e, at);
      EXPECT_NE(found, std::string::npos) << c.name << ": wants " << e << "\n" << sent;
      // A text that is not found leaves the position alone, so the later ones are still checked
      // from the last match.
      if (found != std::string::npos) at = found + e.size();
    }
    for (const std::string& e : c.not_seen) EXPECT_FALSE(Has(sent, e)) << c.name << ": " << e << "\n" << sent;
    // A confirmed quit from the main menu ends its loop without closing the door.
    EXPECT_FALSE(f.s.call.doorClosing) << c.name;
    EXPECT_TRUE(Has(sent, "Returning you back to the BBS...")) << c.name;
  }
}

TEST(CommandScreen, ACommandNotWrittenYetAnswersAndWaits) {
  // Z has no handler and is marked as not available, so RunCommand prints the message and then
  // still honours the wait.
  static const Command kCommands[] = {
      {'H', ">elp  ", "<H> - help", nullptr, kShowsHelp},
      {'Q', ">uit  ", "<Q> - quit", nullptr, kQuitsScreen},
      {'X', ">pert ", "<X> - hide/show menus", nullptr, kTogglesExpertMode},
      {'Z', ">ap", "<Z> - zap", nullptr, kNotAvailable | kPressReturnAfter},
  };
  // The third column is empty and the three hooks are left out, so they keep their null defaults
  // and the title and labels come straight from the table.
  const CommandScreen screen{MenuKind::kPlanet, "TEST CENTER: ", "", "TEST COMMAND", "-> ", "Help - Test:",
                             kCommands, std::size(kCommands), {2, 2, 0}, 0};
  SessionFixture f;
  f.OpenRemoteCall();
  // The answers are Z, a Return for the wait and Q. Without the wait the bare Return would count
  // as an empty word and only show the menu again, so the expected text includes the wait.
  f.TypeWhenAsked({"z\r", "\r", "q\r"});
  RunCommandScreen(f.s, screen);
  EXPECT_TRUE(Has(f.Sent(), "That function is not available yet.\r\n\r\n(Press Return) ")) << f.Sent();
}

TEST(CommandScreen, LeavingANestedScreenKeepsTheOuterOneRunning) {
  // Q in the starbase menu goes back to the fleet menu, not to the main menu.
  SessionFixture f;
  f.OpenRemoteCall();
  // S opens the starbase menu and Q leaves it; B and its Return then go to the fleet menu, and the
  // last Q leaves that one.
  f.Type("s\rq\rb\r\rq\r");
  FleetCommandCenter(f.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "STARBASE COMMAND <-H,Q,X,S,R,V,M -> q\r\n")) << sent;
  // The fleet prompt taking B proves that its loop went on after the inner Q; a leave flag still
  // set would have ended it there.
  EXPECT_TRUE(Has(sent, "FLEET COMMAND <-H,Q,X,S,V,B,F,R,O,C,A,E,D,M,T,L,U-> b\r\n")) << sent;
  // The outer loop clears the flag as well, so a main menu above it would keep running.
  EXPECT_FALSE(f.s.leaveCommandScreen);
}

TEST(CommandScreen, EndsWhenTheDoorCloses) {
  for (const CommandScreen* screen : AllScreens()) {
    SessionFixture f;
    f.OpenRemoteCall();
    // Nothing is typed, so the dropped link is what has to end the loop. A loop that did not test
    // for the closing door would go on prompting and this call would not return.
    f.link.HangUpAt(20);
    RunCommandScreen(f.s, *screen);
    EXPECT_TRUE(f.s.call.doorClosing) << screen->title;
  }
}

}  // namespace
}  // namespace va
