/*
 * Checks the menus, the help and the quit question by comparing the exact text sent to the caller.
 * Each test opens a remote call on a SessionFixture, types its keys ahead where it needs input,
 * runs the screen and searches what was sent. Screens with a command table are printed through
 * ShowCommandMenu, the others through ShowMenu. Scripts for the main menu have to end in a
 * confirmed quit or a lost call, because RunMainMenu does not return otherwise.
 */
#include "door/menus.h"

#include <gtest/gtest.h>

#include "door/commands/command_screen.h"
#include "door/commands/fleet_commands.h"
#include "door/commands/planet_commands.h"
#include "door/commands/starbase_commands.h"
#include "door/help_screens.h"
#include "door/main_menu.h"
#include "door/prompts.h"
#include "door/session_test_fixture.h"

namespace va {
namespace {

// The whole output without colours, compared for equality, so blanks count too. The prompt has no
// line end because the caller types behind it.
constexpr const char* kMainBox =
    " \r\n"
    "MAIN MENU: \r\n"
    "  H>elp with commands   G>ENERAL COMMAND MENU...   A>nsi color ON/OFF\r\n"
    "  Q>uit back to BBS     P>LANET COMMAND MENU...    B>rief Empire Report\r\n"
    "  X>pert mode ON/OFF    F>LEET COMMAND MENU...     D>etailed Empire Report\r\n"
    "\r\n"
    "MAIN COMMAND <-H,Q,X,G,P,F,A,B,D-> ";

TEST(ShowMenu, PlainBoxAndPrompt) {
  SessionFixture f;
  f.OpenRemoteCall();
  ShowCommandMenu(f.s, MainCommandScreen());
  EXPECT_EQ(f.Sent(), kMainBox);
}

TEST(ShowMenu, ExpertModeAndStackedInputShowOnlyThePrompt) {
  // The first pass turns expert mode on, the second leaves a stacked "q"; either one alone has to
  // suppress the box. The blank line before the prompt remains in both.
  for (int which = 0; which < 2; ++which) {
    SessionFixture f;
    f.OpenRemoteCall();
    if (which == 0) f.s.expertMode = true; else f.s.stacked = "q";
    ShowCommandMenu(f.s, MainCommandScreen());
    EXPECT_EQ(f.Sent(), " \r\nMAIN COMMAND <-H,Q,X,G,P,F,A,B,D-> ") << which;
  }
}

TEST(ShowMenu, TitleLineItemsAndLeads) {
  struct Case {
    const CommandScreen* screen;
    const char* title_line;
  };
  // The blanks between title and first item are the title's lead and differ from menu to menu. The
  // null screen stands for the General Command Center, which has its texts in kMenus and is
  // printed by ShowMenu.
  const Case cases[] = {
      {&FleetCommandScreen(), "FLEET COMMAND CENTER:    B>rief List of Fleets     E>TA calculation\r\n"},
      {&StarbaseCommandScreen(), "STARBASE CONTROL:            X>pert mode ON/OFF\r\n"},
      {nullptr, "GENERAL COMMAND CENTER: A>utopilot ON/OFF          C>ommunicate (send message)\r\n"},
      {&PlanetCommandScreen(), "PLANET COMMAND CENTER:     B>UILD MENU...\r\n"},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    if (c.screen) ShowCommandMenu(f.s, *c.screen); else ShowMenu(f.s, MenuKind::kGeneral);
    EXPECT_TRUE(Has(f.Sent(), c.title_line)) << c.title_line;
  }
}

// The items B and F are shown in every case and only their suffix changes, while the prompt drops
// the letter of whatever is missing.
TEST(ShowMenu, CommissionMenuOffersOnlyWhatTheStardockHolds) {
  struct Case {
    int32_t bases;
    int32_t ships;
    const char* b_item;
    const char* f_item;
    const char* prompt;
  };
  const Case cases[] = {
      {0, 0, "B>ases (none to commission)", "F>leet (no starships)", "COMMISSION COMMAND <-H,Q,X,V,P,R,C,N,L-> "},
      {2, 0, "B>ases, commission", "F>leet (no starships)", "COMMISSION COMMAND <-H,Q,X,V,P,R,C,N,B,L-> "},
      {0, 4, "B>ases (none to commission)", "F>leet, commission", "COMMISSION COMMAND <-H,Q,X,V,P,R,C,N,F,L-> "},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    PlanetRecord planet;
    planet.name = "Kessa";
    planet.x = 4;
    planet.y = 7;
    // Slot 7 holds the bases; slot 3 is one of the six ship slots, so a count there is enough to
    // offer F.
    planet.stardock[7] = c.bases;
    planet.stardock[3] = c.ships;
    ShowMenu(f.s, MenuKind::kCommission, &planet);
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "COMMISSION FROM CURRENT PLANET: \"Kessa\" IN SYSTEM (4,7): \r\n")) << sent;
    EXPECT_TRUE(Has(sent, c.b_item)) << c.b_item;
    EXPECT_TRUE(Has(sent, c.f_item)) << c.f_item;
    // Compares the tail of the output, as the prompt has to be the last thing sent.
    EXPECT_TRUE(sent.size() > 40 && sent.substr(sent.size() - std::string(c.prompt).size()) == c.prompt) << sent;
  }
}

TEST(ShowMenu, ColouredPromptAndClearScreen) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.s.term.ansiColors = true;
  // With colours on, the letters in the prompt are separated by blanks and not by commas, and each
  // item letter in the box is switched to its own colour and back.
  ShowCommandMenu(f.s, StarbaseCommandScreen());
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "\x1b[2J"));
  EXPECT_TRUE(Has(sent, "\x1b[1;33;44mH\x1b[0;37;44m>elp with commands        "));
  EXPECT_TRUE(Has(sent, "\x1b[0;30;47mSTARBASE COMMAND\x1b[0;37;40m <-\x1b[1;33mH Q X S R V M\x1b[0;37;40m -> "))
      << sent;
  // The build menu never clears the screen.
  ShowMenu(f.s, MenuKind::kBuild);
  // Holds because Sent gives only what was sent since it was last called; the clear code of the
  // starbase menu above was taken by the earlier call.
  EXPECT_FALSE(Has(f.Sent(), "\x1b[2J"));
}

// The scripts "gs" and "z" type no Return for the pause that follows the message: the q entered
// there has to count as the next command, and y then confirms the quit. In the last case n refuses
// the first quit, the menu goes on, and "yes" is accepted like y.
TEST(MainMenu, CommandsAnswers) {
  struct Case {
    const char* typed;
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"gs\rq\ry\r", {"Illegal stacked commands. Try <H> for help with commands.\r\n"}},
      {"z\rq\ry\r", {"\"z\" is not an option\r\n"}},
      {"x\rz\r\rq\ry\r", {"Expert mode ON.", "\"z\" is not an option\r\n<X> will re-enable menus...\r\n"}},
      {"h\r\rq\ry\r", {"Help - Main Menu command descriptions:", "returns you back to the BBS\r\n"}},
      {"b\rq\ry\r", {"MAIN COMMAND <-H,Q,X,G,P,F,A,B,D-> b\r\n"}},
      {"q\rn\rq\ryes\r", {"Are you sure you want to quit? Y/[N] -> ", "Returning you back to the BBS...\r\n"}},
  };
  for (const Case& c : cases) {
    SessionFixture f;
    f.OpenRemoteCall();
    f.Type(c.typed);
    RunMainMenu(f.s);
    const std::string sent = f.Sent();
    for (const std::string& e : c.expect) EXPECT_TRUE(Has(sent, e)) << c.typed << " wants " << e << "\n" << sent;
    EXPECT_TRUE(Has(sent, "Returning you back to the BBS...")) << c.typed;
    // A confirmed quit ends the loop without marking the door as closing.
    EXPECT_FALSE(f.s.call.doorClosing) << c.typed;
  }
}

TEST(MainMenu, StackedLettersRunInTheNextScreen) {
  // "g s": G opens the General Command Center, whose S is then taken from
  // the stack without showing that menu's box first.
  SessionFixture f;
  f.OpenRemoteCall();
  // The blank makes two words of "g s", where "gs" would be refused as one word that is too long.
  // The first q then leaves the General Command Center, the second asks to quit the main menu and
  // y confirms.
  f.Type("g s\rq\rq\ry\r");
  RunMainMenu(f.s);
  const std::string sent = f.Sent();
  EXPECT_FALSE(Has(sent, "Illegal stacked"));
  const size_t prompt = sent.find("GENERAL COMMAND <-H,Q,X,S,P,M,C,R,O,E-> s\r\n");
  ASSERT_NE(prompt, std::string::npos) << sent;
  // The box may appear only after the stacked s has been taken, on the next turn of that menu.
  EXPECT_GT(sent.find("GENERAL COMMAND CENTER: "), prompt);
  EXPECT_FALSE(Has(sent, "\"s\" is not an option"));
}

TEST(MainMenu, UnknownLetterWaitsForReturn) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.Type("z\r");
  // Answer each pause and then quit, once the door has asked.
  f.link.every_read = [&f] {
    const std::string sent(f.line->to_caller.begin(), f.line->to_caller.end());
    if (!f.line->to_door.empty()) return;
    if (sent.size() >= 15 && sent.compare(sent.size() - 15, 15, "(Press Return) ") == 0) f.Type("q\ry\r");
  };
  RunMainMenu(f.s);
  EXPECT_TRUE(Has(f.Sent(), "\"z\" is not an option\r\n\r\n(Press Return) q\r\n"));
}

TEST(MainMenu, EndsWhenTheDoorCloses) {
  SessionFixture f;
  f.OpenRemoteCall();
  // No quit is typed, so the loop can end only through the lost call, and the farewell must not
  // appear.
  f.link.HangUpAt(20);
  RunMainMenu(f.s);
  EXPECT_TRUE(f.s.call.doorClosing);
  EXPECT_FALSE(Has(f.Sent(), "Returning you back"));
}

TEST(MainMenu, AnsiOffRedrawsTheLocalStatusLine) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.s.call.callerFullName = "JANE ROE                 ";
  // Colours start on, so that the command A switches them off; the caller's name must then stand
  // in row 25 of the local screen.
  f.s.term.ansiColors = true;
  f.Type("a\rq\ry\r");
  RunMainMenu(f.s);
  EXPECT_FALSE(f.s.term.ansiColors);
  EXPECT_TRUE(Has(f.Row(25), "JANE ROE"));
}

TEST(ConfirmQuit, AbortAfterExcessiveErrorsIsNotAYes) {
  SessionFixture f;
  f.OpenRemoteCall();
  // None of the four answers is a yes or a no, and no more input follows, so the question has to
  // give up by itself.
  f.Type("a\rb\rc\rd\r");
  EXPECT_FALSE(ConfirmQuit(f.s));
  EXPECT_FALSE(Has(f.Sent(), "Returning you back"));
}

TEST(ShowHelp, TitleColoursAndLines) {
  SessionFixture f;
  f.OpenRemoteCall();
  f.s.term.ansiColors = true;
  ShowCommandHelp(f.s, StarbaseCommandScreen());
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "\x1b[0;30;47mHelp - Starbase Control command descriptions:\x1b[K\r\n\x1b[43;33;1m")) << sent;
  EXPECT_TRUE(Has(sent, "<X> - hide/show menus\x1b[K\r\n\x1b[0;37;40m\x1b[K\r\n"));
  // HelpScreenFor falls back on the General screen, so a missing Build, Commission or Message
  // entry shows up here as the wrong kind.
  for (MenuKind kind : {MenuKind::kGeneral, MenuKind::kBuild, MenuKind::kCommission, MenuKind::kMessage})
    EXPECT_EQ(HelpScreenFor(kind).kind, kind);
}

TEST(ReturnName, IsKeptScrambled) {
  // Scrambled by hand with a key length of 3: 97+3=100, 98+97=195 and 99+98=197, which Unscramble
  // has to turn back into "abc".
  const unsigned char stored[] = {'a' + 3, 'b' + 'a', 'c' + 'b'};
  EXPECT_EQ(Unscramble(stored, 3, 3), "abc");
  EXPECT_EQ(ReturnName(), "the BBS");
}

}  // namespace
}  // namespace va
