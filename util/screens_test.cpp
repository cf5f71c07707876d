// The main menu, the program options and the COM-port screens, driven by
// scripts of keys on a headless console.
#include <gtest/gtest.h>

#include "util/main_menu.h"
#include "util/options_screen.h"
#include "util/screen_test_kit.h"

namespace va {
namespace {

using namespace screen_test;

// Columns count from 1, as on the screen: At(shot, 48, 7, 8) takes eight characters of row 7 from
// index 47. A length past the row's end gives a shorter string, so the comparison fails instead of
// throwing.
std::string At(const std::string& shot, int col, int row, size_t length) {
  return Row(shot, row).substr(static_cast<size_t>(col - 1), length);
}

// The menu as it stood when the sysop left it.
std::string MenuAtTheEnd(const UtilityRun& run) {
  // The last shot is the closing screen, so the menu is the one before it. The size test comes
  // first because size() is unsigned and subtracting 2 from 0 or 1 would wrap to a huge index.
  const auto& shots = run.console.shots;
  return shots.size() < 2 ? "" : shots[shots.size() - 2];
}

TEST(MainMenuTest, ShowsTheLabelsOfTheFunctionsThatCanBeUsed) {
  struct Case {
    bool setup, game;
    std::vector<std::string> lines;  // rows 9 to 19, from column 25
  };
  // The three cases follow the order in which a directory fills up: nothing, a setup, a setup and
  // a game. A function that cannot run keeps its text and loses only its key label, while F4
  // changes from Set to Modify once a setup exists.
  const Case cases[] = {
      {false, false,
       {"      Initialize a New Game", "      Change Maintenance Days", "      Change Empire Ownership",
        "F4    Set Program Options", "F5    Change Modem/Com Port Configuration", "F10   Exit to DOS"}},
      {true, false,
       {"F1    Initialize a New Game", "      Change Maintenance Days", "      Change Empire Ownership",
        "F4    Modify Program Options", "F5    Change Modem/Com Port Configuration", "F10   Exit to DOS"}},
      {true, true,
       {"F1    Initialize a New Game", "F2    Change Maintenance Days", "F3    Change Empire Ownership",
        "F4    Modify Program Options", "F5    Change Modem/Com Port Configuration", "F10   Exit to DOS"}},
  };
  for (const Case& c : cases) {
    UtilityRun run;
    if (c.setup) run.MakeSetup();
    if (c.game) run.MakeGame(4);
    EXPECT_EQ(run.Go(), kVautilOk);
    ASSERT_FALSE(run.console.shots.empty());
    const std::string menu = run.console.shots.front();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      // Columns 25 to 80 are 56 characters, so "F10   Exit to DOS" with its 17 gets 39 blanks.
      // Comparing the padded line also catches stray text to the right of a label. A label longer
      // than 56 would make the unsigned subtraction wrap.
      const std::string expected = c.lines[i] + std::string(56 - c.lines[i].size(), ' ');
      // Labels stand on every second row: index 0 is row 9 and index 5 is row 19. The row below
      // each must be blank across all 80 columns.
      EXPECT_EQ(Row(menu, 9 + 2 * static_cast<int>(i)).substr(24), expected) << c.setup << c.game << i;
      EXPECT_EQ(Row(menu, 10 + 2 * static_cast<int>(i)), std::string(80, ' '));
    }
    EXPECT_EQ(At(menu, 24, 2, 32), "Vorathi Ascendra Sysop's Utility");
    EXPECT_EQ(At(menu, 24, 4, 33), "            MAIN MENU            ");
    EXPECT_EQ(At(menu, 19, 23, 43), "Vorathi Ascendra Sysop's Utility - Ver 1.11");
    // Plain char may be signed, and byte 218 would then read as -38, so the cast is needed before
    // comparing with the positive number.
    EXPECT_EQ(static_cast<uint8_t>(menu[0]), 218);
    EXPECT_EQ(static_cast<uint8_t>(Row(menu, 5)[79]), 217);
  }
}

TEST(MainMenuTest, LeavingSaysThanksAndLeavesItOnTheTerminal) {
  for (int key : {F(10), kEsc}) {
    UtilityRun run;
    run.console.Key(key).Type("zz");  // nothing after the exit is read
    EXPECT_EQ(run.Go(), kVautilOk);
    const Screen& s = run.console.screen();
    const std::string shot = run.LastShot();
    // 20 blanks, 39 characters of text and 21 blanks fill the 80 columns, so this also shows that
    // nothing of the menu is left on the row.
    EXPECT_EQ(Row(shot, 1), std::string(20, ' ') + "Thanks for supporting Vorathi Ascendra." + std::string(21, ' '));
    EXPECT_EQ(Row(shot, 12), std::string(80, ' '));
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(run.console.keys_left(), 2u);
    // Comparing the whole vector checks the number of notes too: a second note, or the same one
    // added twice, fails the test.
    EXPECT_EQ(run.console.exit_notes(), std::vector<std::string>{"Thanks for supporting Vorathi Ascendra."});
  }
}

TEST(MainMenuTest, FunctionsThatCannotRunSayWhyUntilAKeyIsPressed) {
  const std::string setup_text = "You must do a setup (F4) before this function can be used.";
  const std::string game_text = "You must initialize a game (F1) before this function can be used.";
  struct Case {
    bool setup;
    int key;
    std::string text;
  };
  // Without a setup, F2 and F3 name the setup and not the game, so the setup is checked first. F1
  // has no case with a setup because a setup is all it needs.
  const Case cases[] = {{false, F(1), setup_text}, {false, F(2), setup_text}, {false, F(3), setup_text},
                        {true, F(2), game_text},   {true, F(3), game_text}};
  for (const Case& c : cases) {
    UtilityRun run;
    if (c.setup) run.MakeSetup();
    run.console.Key(c.key).Type("x");
    run.Go();
    // The texts searched for have no ~ marks, though the constants in sysop_utility.cpp carry them
    // around the key name. The marks must therefore be gone by the time the message is on the
    // screen.
    const std::string shot = run.ShotWith(c.text);
    ASSERT_NE(shot, "") << c.key;
    EXPECT_NE(Row(shot, 12).find(c.text), std::string::npos);
    // The key after the message brought the menu back, and nothing was made.
    EXPECT_NE(MenuAtTheEnd(run).find("MAIN MENU"), std::string::npos);
    EXPECT_EQ(Row(MenuAtTheEnd(run), 12), std::string(80, ' '));
    EXPECT_FALSE(run.t.Has("ascendra.dat"));
    EXPECT_EQ(run.t.Has("setup.dat"), c.setup);
  }
}

TEST(MainMenuTest, NewGameScheduleAndOwnershipWaitWhileATokenExists) {
  // The second name is in mixed case, so a token has to be found whatever its spelling.
  for (const char* token : {"player.tok", "Main.Tok"}) {
    UtilityRun run;
    run.MakeSetup();
    run.MakeGame(4);
    // The token is an empty file: its existence alone must block the three functions.
    run.t.Put(token, "");
    const std::string before = run.t.Read("player.dat") + run.t.Read("ascendra.dat") + run.t.Read("planets.dat");
    // Each refusal is dismissed by the next key; the y's would confirm a new game.
    run.console.Key(F(1)).Type("yy").Key(F(2)).Key(' ').Key(kEnter).Key(F(3)).Key(kEnter).Type("x");
    run.Go();
    int refusals = 0;
    for (const std::string& shot : run.console.shots)
      if (Row(shot, 12).find("a door or maintenance may be running") != std::string::npos) ++refusals;
    // The loop counts shots and not key presses, so three is a lower bound, one for each function
    // tried.
    EXPECT_GE(refusals, 3) << token;
    // With a single short token name the message stays within 78 characters, so RefusedForTokens
    // shows the name and not its general text.
    EXPECT_NE(run.ShotWith(token), "") << token;
    EXPECT_EQ(run.ShotWith("INITIALIZE A GAME"), "");
    EXPECT_EQ(run.ShotWith("MAINTENANCE SCHEDULE"), "");
    EXPECT_EQ(run.ShotWith("CHANGE EMPIRE OWNERSHIP"), "");
    EXPECT_EQ(run.t.Read("player.dat") + run.t.Read("ascendra.dat") + run.t.Read("planets.dat"), before);
  }
}

TEST(StartUpTest, ASetupFileOfAnotherProgramIsAdoptedAtOnce) {
  UtilityRun run;
  SetupRecord foreign = SetupRecord::Defaults();
  foreign.signature = "XX999";
  // Interrupts and flow control differ from the defaults and the purge value is set to 7, so the
  // checks below can tell what adoption resets from what it keeps.
  foreign.com_irq = {0, 1, 1, 1, 1};
  foreign.com_flow_control = {false, false, false, false, false};
  foreign.purge_after_turns = 7;
  RecordFile<SetupRecord>(run.dir, kSetupFile).ReplaceAll({foreign});
  run.Go();
  const SetupRecord s = run.Setup();
  EXPECT_EQ(s.signature, "VA111");
  EXPECT_EQ(s.com_irq, (std::array<uint8_t, 5>{0, 4, 3, 4, 3}));
  EXPECT_TRUE(s.com_flow_control[1]);
  EXPECT_EQ(s.purge_after_turns, 7);
  // LoadSetup adopts the record before the menu is first drawn, so the very first shot must
  // already offer F1.
  EXPECT_NE(Row(run.console.shots.front(), 9).find("F1    Initialize"), std::string::npos);
}

TEST(OptionsScreenTest, ValueTexts) {
  struct Case {
    char option;
    int n;
    std::string text;
  };
  // Zero is worded by option: A reads DISABLED, F reads "0 minutes". The cases with 1 check the
  // singular, "1 turn" and "1 minute".
  const Case cases[] = {{'A', 0, "DISABLED"}, {'A', 1, "1 turn"},      {'B', 2, "2 turns"},
                        {'B', 60, "60 turns"}, {'F', 0, "0 minutes"},  {'F', 1, "1 minute"},
                        {'G', 180, "180 minutes"}, {'C', 1, "Yes"},   {'D', 0, "No"}};
  for (const Case& c : cases) {
    SetupRecord s;
    switch (c.option) {
      case 'A': s.purge_after_turns = static_cast<uint16_t>(c.n); break;
      case 'B': s.autopilot_after_turns = static_cast<uint16_t>(c.n); break;
      case 'C': s.snoop_enabled = c.n != 0; break;
      case 'D': s.local_timeout_enabled = c.n != 0; break;
      case 'F': s.keystroke_timeout = static_cast<uint16_t>(c.n); break;
      case 'G': s.minimum_time = static_cast<uint8_t>(c.n); break;
    }
    EXPECT_EQ(OptionValueText(s, c.option), c.text) << c.option << c.n;
  }
}

TEST(OptionsScreenTest, RangesOfTheNumbers) {
  // Each limit is tried on both sides. F has a gap: 0 is allowed, 1 to 4 are not, 5 to 30 are. For
  // G, 255 is the largest number its one-byte field can hold.
  const std::tuple<char, int, bool> cases[] = {
      {'A', 60, true},  {'A', 61, false}, {'B', 0, true},   {'F', 0, true},   {'F', 1, false},
      {'F', 4, false},  {'F', 5, true},   {'F', 30, true},  {'F', 31, false}, {'G', 180, true},
      {'G', 181, false}, {'G', 255, false}};
  for (const auto& [option, n, allowed] : cases) EXPECT_EQ(OptionValueAllowed(option, n), allowed) << option << n;
}

TEST(OptionsScreenTest, FirstSetupStoresWhatTheScreenShowsAndRefusesValuesOutOfRange) {
  UtilityRun run;
  // A: 300 and 100 are refused with a beep, 5 taken; C off; F: 3 refused, 0
  // taken; G: Enter alone keeps 0; X and Enter save.
  run.console.Key(F(4)).Type("a300\r100\r5\rcF3\r0\rg\rx\r").Key(F(10));
  run.Go();
  // The beeps come from 300 and 100 under A and from 3 under F. The empty Enter under G must not
  // add a fourth.
  EXPECT_EQ(run.console.bell_count(), 3);
  // The question is worded differently when no setup exists yet; with a stored setup the screen
  // asks "Save Changes?" instead.
  const std::string shot = run.ShotWith("Save these settings? [Y]/N");
  ASSERT_NE(shot, "");
  EXPECT_EQ(At(shot, 5, 7, 43), "A     Purge messages & reports after:      ");
  // The expected text ends in a blank so that the tail of a longer value, such as DISABLED, would
  // be noticed.
  EXPECT_EQ(At(shot, 48, 7, 8), "5 turns ");
  EXPECT_EQ(At(shot, 48, 9, 8), "DISABLED");
  EXPECT_EQ(At(shot, 48, 11, 3), "No ");
  EXPECT_EQ(At(shot, 48, 13, 3), "No ");
  EXPECT_EQ(At(shot, 48, 15, 3), "Yes");
  EXPECT_EQ(At(shot, 48, 17, 10), "0 minutes ");
  EXPECT_EQ(At(shot, 48, 19, 10), "0 minutes ");
  EXPECT_EQ(At(shot, 5, 21, 16), "X     Exit Setup");
  const SetupRecord s = run.Setup();
  EXPECT_EQ(s.signature, "VA111");
  EXPECT_EQ(s.purge_after_turns, 5);
  EXPECT_EQ(s.autopilot_after_turns, 0);
  EXPECT_FALSE(s.snoop_enabled);
  EXPECT_FALSE(s.local_timeout_enabled);
  EXPECT_TRUE(s.remote_timeout_enabled);
  EXPECT_EQ(s.keystroke_timeout, 0);
  EXPECT_EQ(s.minimum_time, 0);
  // This screen edits no COM fields. With no setup.dat to read, SaveSetupPart takes them from the
  // defaults.
  EXPECT_EQ(s.com_irq, (std::array<uint8_t, 5>{0, 4, 3, 4, 3}));
  // Setup now exists: F1 is offered and F4 says Modify.
  const std::string menu = MenuAtTheEnd(run);
  EXPECT_NE(Row(menu, 9).find("F1    Initialize"), std::string::npos);
  EXPECT_NE(Row(menu, 15).find("F4    Modify Program Options"), std::string::npos);
}

TEST(OptionsScreenTest, NothingChangedOrAnsweredNoWritesNothing) {
  struct Case {
    const char* name;
    std::string keys;
    bool asked;
  };
  // Changing an option and changing it back ("cc") counts as no change, so no question follows. In
  // the last case d changes an option, the first Esc leaves the screen and brings up the question,
  // and the second Esc answers it with no.
  const Case cases[] = {{"left at once", "x", false},
                        {"left with Esc", "\x1b", false},
                        {"changed back", "cc" "x", false},
                        {"answered no", "b2\rx" "n", true},
                        {"answered Esc", "d\x1b\x1b", true}};
  for (const Case& c : cases) {
    UtilityRun run;
    run.MakeSetup();
    uint64_t dev0 = 0, ino0 = 0, dev1 = 0, ino1 = 0;
    run.dir.Identity(kSetupFile, dev0, ino0);
    const std::string before = run.t.Read("setup.dat");
    run.console.Key(F(4)).Type(c.keys).Key(F(10));
    run.Go();
    run.dir.Identity(kSetupFile, dev1, ino1);
    // Equal bytes alone would not reveal a save that wrote the same contents again, so the file's
    // identity is compared as well; a new file put in its place would have another inode number.
    EXPECT_EQ(ino1, ino0) << c.name;
    EXPECT_EQ(run.t.Read("setup.dat"), before) << c.name;
    EXPECT_EQ(run.ShotWith("Save Changes? [Y]/N") != "", c.asked) << c.name;
  }
}

TEST(OptionsScreenTest, ValuesStoredOutOfRangeAreShownAsStoredAndSavedWithinRange) {
  UtilityRun run;
  SetupRecord s = SetupRecord::Defaults();
  s.purge_after_turns = 100;
  s.keystroke_timeout = 3;
  s.minimum_time = 200;
  RecordFile<SetupRecord>(run.dir, kSetupFile).ReplaceAll({s});
  // The c is there to make a change, since leaving without one saves nothing. The x and Enter then
  // save, and the second F4 opens the screen on the stored record.
  run.console.Key(F(4)).Type("c").Type("x\r").Key(F(4)).Type("x").Key(F(10));
  run.Go();
  const std::string first = run.ShotWith("SETUP THE PROGRAMS");
  EXPECT_EQ(At(first, 48, 7, 9), "100 turns");
  EXPECT_EQ(At(first, 48, 17, 9), "3 minutes");
  EXPECT_EQ(At(first, 48, 19, 11), "200 minutes");
  const SetupRecord stored = run.Setup();
  // KeepOptionsInRange corrects fields the sysop never touched: 100 turns becomes 0, 3 minutes
  // becomes 10 and 200 minutes becomes 0.
  EXPECT_EQ(stored.purge_after_turns, 0);
  EXPECT_EQ(stored.keystroke_timeout, 10);
  EXPECT_EQ(stored.minimum_time, 0);
  EXPECT_FALSE(stored.snoop_enabled);
  // The second visit shows what is stored now.
  std::string second;
  // Each match overwrites the one before, which leaves the last drawing of the screen, the one
  // from the second visit.
  for (const std::string& shot : run.console.shots)
    if (shot.find("SETUP THE PROGRAMS") != std::string::npos) second = shot;
  EXPECT_EQ(At(second, 48, 7, 9), "DISABLED ");
  EXPECT_EQ(At(second, 48, 17, 10), "10 minutes");
  EXPECT_EQ(At(second, 48, 11, 3), "No ");
}

TEST(ComPortScreenTest, InterruptsAndFlowControlAreSavedAndTheOptionsKept) {
  UtilityRun run;
  SetupRecord s = SetupRecord::Defaults();
  s.purge_after_turns = 7;
  RecordFile<SetupRecord>(run.dir, kSetupFile).ReplaceAll({s});
  // A: 9 beeps and keeps 4; B: 5; D: Enter alone keeps 3; F off.
  run.console.Key(F(5)).Type("a9\rb5\rd\rfx\r").Key(F(10));
  run.Go();
  EXPECT_EQ(run.console.bell_count(), 1);
  const std::string shot = run.ShotWith("Save Changes? [Y]/N");
  ASSERT_NE(shot, "");
  // Index 4 and a length of 73 cover columns 5 to 77, which must hold one unbroken run of the same
  // character.
  EXPECT_EQ(Row(shot, 7).substr(4, 73), std::string(73, static_cast<char>(196)));
  EXPECT_EQ(Row(shot, 14).substr(4, 73), std::string(73, static_cast<char>(196)));
  EXPECT_EQ(At(shot, 9, 8, 40), "A     COM 1 Interrupt Request Number:  I");
  EXPECT_EQ(At(shot, 48, 8, 6), "IRQ 4 ");
  EXPECT_EQ(At(shot, 48, 9, 6), "IRQ 5 ");
  EXPECT_EQ(At(shot, 48, 11, 6), "IRQ 3 ");
  EXPECT_EQ(At(shot, 9, 13, 50), "E     Restore Default IRQ Numbers for COM1 to COM4");
  EXPECT_EQ(At(shot, 48, 15, 8), "Disabled");
  EXPECT_EQ(At(shot, 48, 16, 8), "ENABLED ");
  const SetupRecord stored = run.Setup();
  // Arrays are indexed by port number, so the 5 entered for COM 2 is at index 2. Index 0 belongs
  // to no port here and keeps its 0.
  EXPECT_EQ(stored.com_irq, (std::array<uint8_t, 5>{0, 4, 5, 4, 3}));
  EXPECT_EQ(stored.com_flow_control, (std::array<bool, 5>{false, false, true, true, true}));
  // The purge value must survive because SaveSetupPart copies only the COM fields over the stored
  // record.
  EXPECT_EQ(stored.purge_after_turns, 7);
}

TEST(ComPortScreenTest, RestoringTheDefaultInterrupts) {
  UtilityRun run;
  SetupRecord s = SetupRecord::Defaults();
  // 7 differs from the default of each port, so a restore that missed one would show.
  s.com_irq = {0, 7, 7, 7, 7};
  RecordFile<SetupRecord>(run.dir, kSetupFile).ReplaceAll({s});
  // Restoring needs no confirmation of its own: x follows e directly, and Enter takes the [Y] of
  // the save question.
  run.console.Key(F(5)).Type("ex").Key(kEnter).Key(F(10));
  run.Go();
  EXPECT_EQ(run.Setup().com_irq, (std::array<uint8_t, 5>{0, 4, 3, 4, 3}));
}

}  // namespace
}  // namespace va
