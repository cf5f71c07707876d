// The new game, the schedule editor and the ownership editor, driven by
// scripts of keys on a headless console, with doors and maintenance
// changing the files while the screens are open.
#include <gtest/gtest.h>

#include "gamedb/chains.h"
#include "gamedb/text_records.h"
#include "util/ownership_screen.h"
#include "util/schedule_screen.h"
#include "util/screen_test_kit.h"

namespace va {
namespace {

using namespace screen_test;

// Cuts a field out of a screen shot. Columns count from 1, so column 3 starts at index 2 of the
// row; a column beyond the end of the row makes substr throw.
std::string At(const std::string& shot, int col, int row, size_t length) {
  return Row(shot, row).substr(static_cast<size_t>(col - 1), length);
}

// Fills a log-on name up to the 25 characters stored in the empire record: JSMITH gets 19 blanks.
// The name must not be longer than 25, since the unsigned subtraction would wrap to a huge count.
std::string Padded(const std::string& name) { return name + std::string(25 - name.size(), ' '); }

// The game vautil --new-game writes with this seed, in a directory of its own.
struct CommandLineGame {
  // Runs the command line to its end inside the constructor, so the files are ready to compare as
  // soon as the object exists. A test passes the seed its UtilityRun was given, so that both games
  // come from the same random sequence.
  explicit CommandLineGame(int n, uint64_t seed) {
    FakeClock clock;
    Rng rng(seed);
    GameDir dir(t.path());
    HeadlessConsole console;
    std::ostringstream out;
    VautilContext ctx{clock, rng, dir, console, out};
    RunVautil(ctx, {"--new-game", std::to_string(n)});
  }
  // Built before the constructor body runs, although declared below it, so its path is valid
  // there. The test reads the finished files through it once the constructor's locals are gone.
  testing_dir::TempGameDir t;
};

TEST(ScheduleScreenTest, LayoutArrowsWrapAndSpaceTurnsDaysOnAndOff) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::array<bool, 8> days;
  };
  // The cursor starts on Sunday. In the fourth case Left and Right return it there, two spaces
  // switch Sunday off and on again, and one more Right and a space turn Monday (index 2) off. In
  // the last case y, Up and Esc are ignored, and two Rights lead to Tuesday (index 3).
  const Case cases[] = {
      {"Enter alone keeps every day", {}, {false, true, true, true, true, true, true, true}},
      {"Sunday off", {' '}, {false, false, true, true, true, true, true, true}},
      {"left wraps to Saturday", {kLeft, ' '}, {false, true, true, true, true, true, true, false}},
      {"right wraps back to Sunday", {kLeft, kRight, ' ', ' ', kRight, ' '},
       {false, true, false, true, true, true, true, true}},
      {"other keys do nothing", {'y', kUp, kEsc, kRight, kRight, ' '}, {false, true, true, false, true, true, true, true}},
  };
  for (const Case& c : cases) {
    ScriptConsole console;
    BoxScreen box(console, ColourPalette());
    for (int k : c.keys) console.Key(k);
    console.Key(kEnter);
    // Index 0 is unused and stays false; 1 is Sunday and 7 is Saturday.
    Schedule days = EveryDay();
    EditSchedule(box, days);
    EXPECT_EQ(days, c.days) << c.name;
  }
  ScriptConsole console;
  BoxScreen box(console, ColourPalette());
  console.Key(kRight).Key(' ').Key(kEnter);
  Schedule days = EveryDay();
  // Saturday starts off, so that the first picture must show a NO taken from the schedule passed
  // in.
  days[7] = false;
  EditSchedule(box, days);
  // The first shot shows the editor before the space took effect, so Monday still reads YES in it.
  const std::string first = console.shots.front();
  EXPECT_NE(Row(first, 2).find("MAINTENANCE SCHEDULE"), std::string::npos);
  const std::pair<int, const char*> names[] = {{3, "Sundays"},    {13, "Mondays"}, {23, "Tuesdays"}, {34, "Wednesdays"},
                                               {47, "Thursdays"}, {59, "Fridays"}, {69, "Saturdays"}};
  for (const auto& [col, name] : names) EXPECT_EQ(At(first, col, 19, std::string(name).size()), name);
  const std::pair<int, const char*> settings[] = {{5, "YES"}, {15, "YES"}, {26, "YES"}, {38, "YES"},
                                                  {50, "YES"}, {61, "YES"}, {72, "NO "}};
  for (const auto& [col, text] : settings) EXPECT_EQ(At(first, col, 20, 3), text) << col;
  // These two look at the final screen instead of the first shot: Right has moved the highlight
  // from Sunday to Monday.
  EXPECT_EQ(console.screen().At(3, 19).attr, ColourPalette().normal);
  EXPECT_EQ(console.screen().At(13, 19).attr, ColourPalette().select);  // Monday highlighted
  // A day switched off by key reads "No ", while one that was off when the editor opened reads "NO
  // ". The case differs, so the two texts are not interchangeable here.
  EXPECT_EQ(At(console.shots.back(), 15, 20, 3), "No ");
  // Codes 27 and 26 are the left and right arrows of the DOS character set.
  EXPECT_NE(Row(first, 12).find(std::string("[") + static_cast<char>(27) + "],[" + static_cast<char>(26) + "]"),
            std::string::npos);
  EXPECT_NE(first.find("NOTE: Put \"VAMAINT.EXE\" into your daily BBS event batch file(s).  It will run"),
            std::string::npos);
}

TEST(OwnershipScreenTest, ListLines) {
  // A default record is an unowned empire, and its line shows the civil disorder name without any
  // field being set.
  EmpireRecord unowned;
  EmpireRecord rogue;
  rogue.ownership = kRogue;
  rogue.empire_name = "Rogues";
  EmpireRecord player;
  player.ownership = kPlayer;
  player.player_name = Padded("JSMITH");
  player.empire_name = "Twenty Character Nam";
  const std::pair<std::string, std::string> cases[] = {
      {OwnershipLine(1, unowned), " 1  \"In Civil Disorder\"          UNOWNED"},
      {OwnershipLine(12, rogue), "12  \"Rogues\"                     COMPUTER CONTROLLED"},
      {OwnershipLine(25, player), "25  \"Twenty Character Nam\"       \"JSMITH                   \""},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(line, expected);
    // The player line reaches this limit exactly: the name column ends at 33 characters, and a
    // 25-character log-on name in quotes adds 27.
    EXPECT_LE(line.size(), 60u);
  }
}

TEST(NewGameScreenTest, TheGameEqualsTheCommandLineGameOfTheSameSeedExceptTheSchedule) {
  // The seed matches the one given to CommandLineGame below. Equal files therefore also show that
  // walking through the screens draws nothing extra from the random generator before the galaxy is
  // made.
  UtilityRun run(23);
  run.MakeSetup();
  // Confirm with Enter, 4 players, no reservations (Enter), Monday off.
  run.console.Key(F(1)).Key(kEnter).Type("a").Key(kEnter).Key(kRight).Key(' ').Key(kEnter).Key(F(10));
  run.Go();
  CommandLineGame expected(4, 23);
  for (const char* file : {"planets.dat", "fleets.dat", "player.dat", "galaxy.map", "bases.dat", "ipbm.dat",
                           "messages.dat", "results.dat"})
    EXPECT_EQ(run.t.Read(file), expected.t.Read(file)) << file;
  std::string header = expected.t.Read("ascendra.dat");
  ASSERT_EQ(header.size(), 10u);
  // Clearing this one byte turns Monday off in the expected header; year, empire count and the
  // other days must match as they are.
  header[4] = 0;  // Monday
  EXPECT_EQ(run.t.Read("ascendra.dat"), header);

  const std::string confirm = run.ShotWith("INITIALIZE A GAME");
  EXPECT_NE(Row(confirm, 12).find(" This option will initialize a new game of Vorathi Ascendra. Continue? [Y]/N: "),
            std::string::npos);
  const std::string size = run.ShotWith("INITIALIZE A GAME: GAME SIZE");
  EXPECT_EQ(At(size, 25, 9, 19), "A   ->   4 players ");
  EXPECT_EQ(At(size, 25, 15, 19), "D   ->  25 players ");
  EXPECT_NE(run.ShotWith("DO YOU WISH TO RESERVE ANY EMPIRES FOR USERS? Y/[N]"), "");
  EXPECT_NE(run.ShotWith("INITIALIZING GAME ..."), "");
  // The menu now offers F2 and F3.
  const std::string menu = run.console.shots[run.console.shots.size() - 2];
  EXPECT_NE(Row(menu, 11).find("F2    Change"), std::string::npos);
}

TEST(NewGameScreenTest, ReservedEmpiresKeepTheirPlayersAndTheGalaxyIsUnchanged) {
  UtilityRun run(31);
  run.MakeSetup();
  // The highlight starts on empire 1 and stays on an empire after it was edited, so one Down per
  // step below leads to empires 2, 3, 4, 5 and 6 in turn.
  run.console.Key(F(1)).Key(kEnter).Type("b").Type("y").Key(kEnter);  // 9 players, reserve
  // The first Enter ends the log-on name; the second leaves the empire name blank, which is stored
  // as "Not Named".
  run.console.Key(kDown).Key(kEnter).Type("p").Type("jsmith\r\r");     // empire 2, no empire name
  run.console.Key(kDown).Key(kEnter).Type("R");                         // empire 3 rogue
  // Empire 4: the name of empire 2 is refused (any case), then another.
  run.console.Key(kDown).Key(kEnter).Type("p").Type(" JSmith\r").Type("x").Type("ann lee\rStars\r");
  run.console.Key(kDown).Key(kEnter).Type("p").Key(kEsc);  // empire 5: Esc changes nothing
  run.console.Key(kDown).Key(kEnter).Type("n");             // empire 6: no change
  // Esc closes the list, Enter accepts the schedule with every day on, and F10 leaves the menu.
  run.console.Key(kEsc).Key(kEnter).Key(F(10));             // list done, schedule as it is
  run.Go();
  const std::vector<EmpireRecord> e = run.Empires();
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[1].ownership, kPlayer);
  EXPECT_EQ(e[1].player_name, "JSMITH" + std::string(19, ' '));
  EXPECT_EQ(e[1].empire_name, "Not Named");
  EXPECT_EQ(e[2].ownership, kRogue);
  EXPECT_EQ(e[2].empire_name, "Rogues");
  EXPECT_EQ(e[2].player_name, std::string(25, ' '));
  EXPECT_EQ(e[3].player_name, Padded("ANN LEE"));
  EXPECT_EQ(e[3].empire_name, "Stars");
  // Indexes are one below empire numbers: 4 and 5 are empires 5 and 6, which were opened but not
  // changed, and the others were never opened.
  for (int k : {0, 4, 5, 6, 7, 8}) {
    EXPECT_EQ(e[k].ownership, kUnowned) << k;
    EXPECT_EQ(e[k].empire_name, "In Civil Disorder") << k;
  }
  EXPECT_NE(run.ShotWith("That log-on name already owns empire #2."), "");
  EXPECT_GE(run.console.bell_count(), 1);
  const std::string list = run.ShotWith(" No.  NAME                        OWNER");
  EXPECT_EQ(Row(list, 8).substr(0, 42), "  1  \"In Civil Disorder\"          UNOWNED ");
  EXPECT_EQ(Row(list, 7).find("OWNER"), Row(list, 8).find("UNOWNED"));
  // ascendra.dat can be compared whole here because the schedule was left alone. player.dat is
  // missing from the list since the reservations change it; its records are compared one by one
  // below.
  CommandLineGame expected(9, 31);
  for (const char* file : {"planets.dat", "fleets.dat", "galaxy.map", "ascendra.dat"})
    EXPECT_EQ(run.t.Read(file), expected.t.Read(file)) << file;
  // Only the three fields of the reserved empires differ.
  std::vector<EmpireRecord> plain;
  GameDir expected_dir(expected.t.path());
  RecordFile<EmpireRecord>(expected_dir, kEmpireFile).ReadAll(plain);
  for (size_t k = 0; k < 9; ++k) {
    // The three reserved fields are overwritten with those of the plain game, so a difference in
    // the encoded bytes means that a reservation touched something else, such as the fleet links
    // or the home planet.
    EmpireRecord a = e[k];
    a.ownership = plain[k].ownership;
    a.player_name = plain[k].player_name;
    a.empire_name = plain[k].empire_name;
    EXPECT_EQ(a.Encode(), plain[k].Encode()) << k;
  }
}

TEST(NewGameScreenTest, AGameInProgressIsReplacedOnlyAfterTwoYes) {
  struct Case {
    const char* name;
    std::string keys;  // after F1
    bool replaced;
  };
  // With a game in progress Enter answers no at both questions, unlike the first game, where it
  // means yes. In the last case y and Y confirm, a picks 4 players, and the two Enters skip the
  // reservations and keep the schedule.
  const Case cases[] = {{"no", "n", false},           {"Enter means no", "\r", false},
                        {"Esc", "\x1b", false},       {"other keys wait", "zq" "n", false},
                        {"re-confirm no", "yn", false}, {"re-confirm Enter", "y\r", false},
                        {"yes twice", "yY" "a\r\r", true}};
  for (const Case& c : cases) {
    UtilityRun run(41);
    run.MakeSetup();
    run.MakeGame(9);
    // A backup of the old game: it must vanish together with that game, and must survive when the
    // sysop backs out at either question.
    run.t.Put("Fleets.Sav", "old fleets");
    const std::string before = run.t.Read("planets.dat");
    run.console.Key(F(1)).Type(c.keys).Key(F(10));
    run.Go();
    // The sizes alone tell the games apart: 9 empires have 45 planets and 4 have 20, so the file
    // differs whenever the game was replaced.
    EXPECT_EQ(run.t.Read("planets.dat") != before, c.replaced) << c.name;
    EXPECT_EQ(run.Header().empire_count, c.replaced ? 4 : 9) << c.name;
    EXPECT_EQ(run.t.Has("Fleets.Sav"), !c.replaced) << c.name;
    const std::string confirm = run.ShotWith("This will DELETE the game now in progress. Continue? Y/[N]: ");
    EXPECT_NE(confirm, "") << c.name;
  }
}

TEST(NewGameScreenTest, AfterANewGameTheScheduleAndOwnershipScreensWorkOnIt) {
  UtilityRun run(7);
  run.MakeSetup();
  run.MakeGame(9);
  // The year is moved on from 3000 so that the check below can tell a fresh header from the old
  // one.
  GameHeader h = run.Header();
  h.year = 3004;
  RecordFile<GameHeader>(run.dir, kHeaderFile).Write(1, h);
  // Two yeses, the 4-player size, no reservations, schedule unchanged. The keys that follow go to
  // the same session, so F2 and F3 must work on the new 4 empires and not on the 9 it started
  // with.
  run.console.Key(F(1)).Type("yya").Key(kEnter).Key(kEnter);        // a new 4-empire game
  run.console.Key(F(2)).Key(' ').Key(kEnter);                        // Sunday off
  // The first Enter passes the explanation, Ctrl-End jumps to the last empire, which is number 4
  // only if the list has the new size, and the final Enter answers the save question with yes.
  run.console.Key(F(3)).Key(kEnter).Key(kCtrlEnd).Key(kEnter).Type("r").Key(kEsc).Key(kEnter);  // empire 4 rogue
  run.console.Key(F(10));
  run.Go();
  const GameHeader now = run.Header();
  EXPECT_EQ(now.year, 3000);
  EXPECT_EQ(now.empire_count, 4);
  EXPECT_FALSE(now.maintenance_days[1]);
  EXPECT_TRUE(now.maintenance_days[2]);
  const std::vector<EmpireRecord> e = run.Empires();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[3].ownership, kRogue);
  std::string list;
  // Later matches overwrite earlier ones, so the list is judged by its last picture. The title is
  // checked too, because the reservation list of a new game has the same column heading.
  for (const std::string& s : run.console.shots)
    if (s.find("CHANGE EMPIRE OWNERSHIP") != std::string::npos && s.find(" No.  NAME") != std::string::npos) list = s;
  // Empire 1 stands on row 8, so empire 4 is on row 11 and row 12 must be blank.
  EXPECT_EQ(Row(list, 12).substr(0, 4), "    ");  // four empires, no fifth line
}

TEST(ChangeScheduleTest, MaintenanceMeanwhileIsNotRolledBack) {
  UtilityRun run;
  run.MakeSetup();
  run.MakeGame(4);
  // Before F2: the schedule on disk changes (another vautil --new-game, say);
  // while the editor is open, maintenance adds two years.
  run.console.before_key[1] = [&] {
    GameHeader h = run.Header();
    // Leaves Monday as the one maintenance day, a schedule the session could not have known when
    // it started.
    for (int d = 1; d <= 7; ++d) h.maintenance_days[d] = d == 2;
    RecordFile<GameHeader>(run.dir, kHeaderFile).Write(1, h);
  };
  // Two Rights go from Sunday to Tuesday, and the space turns it on. Together with the Monday set
  // on disk this gives the days expected below.
  run.console.Key(F(2)).Key(kRight).Key(kRight).Key(' ');
  // Key numbers count from 1 and four keys are queued so far, so this hook belongs to key 5, the
  // Enter that closes the editor. It must be set before that key is queued, or pushed() + 1 would
  // name a later one.
  run.console.before_key[run.console.pushed() + 1] = [&] {
    GameHeader h = run.Header();
    h.year = 3002;
    RecordFile<GameHeader>(run.dir, kHeaderFile).Write(1, h);
  };
  run.console.Key(kEnter).Key(F(10));
  run.Go();
  const GameHeader h = run.Header();
  // The year written while the editor was open survives, so saving must change the days in the
  // current header instead of putting back the copy read at F2.
  EXPECT_EQ(h.year, 3002);
  EXPECT_EQ(h.empire_count, 4);
  const std::array<bool, 8> days{false, false, true, true, false, false, false, false};
  EXPECT_EQ(h.maintenance_days, days);
  const std::string editor = run.ShotWith("MAINTENANCE SCHEDULE");
  // Sunday reads NO and Monday YES, which shows that the editor started from the schedule on disk.
  EXPECT_EQ(At(editor, 5, 20, 3), "NO ");
  EXPECT_EQ(At(editor, 15, 20, 3), "YES");
}

// A session on a 4-empire game in which empire 1 belongs to JSMITH and the others are unowned, the
// starting point of the ownership tests.
struct OwnershipRun : UtilityRun {
  OwnershipRun() {
    MakeSetup();
    MakeGame(4);
    // The record is read, changed and written back, so its fleet links, home planet and production
    // stay those of the generated game.
    EmpireRecord e1 = Empire(1);
    e1.ownership = kPlayer;
    e1.player_name = Padded("JSMITH");
    e1.empire_name = "Smithia";
    PutEmpire(1, e1);
  }
};

TEST(ChangeOwnershipTest, OnlyTheChangedFieldsOfChangedEmpiresAreWritten) {
  OwnershipRun run;
  // Empire 2 to BOB, named Bobland; then the save question.
  run.console.Key(F(3)).Key(kEnter).Key(kDown).Key(kEnter).Type("p").Type("bob\rBobland\r").Key(kEsc);
  // Meanwhile a door sends empire 2 a message, sets empire 1's tax rate and
  // gives empire 3 to a caller.
  run.console.before_key[run.console.pushed() + 1] = [&] {
    // This runs just before the answer to the save question, when the screen has long since read
    // its empires. Whatever is written here is newer than the screen's copy.
    RecordFile<MessageRecord> messages(run.dir, kMessageFile);
    EmpireRecord e2 = run.Empire(2);
    MessageRecord common;
    common.year = 3000;
    common.sender = 1;
    // Appending also changes the message links in e2, so the empire has to be written back after
    // the call. The result 1 is the number of the item's first record.
    ASSERT_EQ(AppendTextItem<MessageChain>(messages, e2, {"Welcome, neighbour.", "<end of transmission>"}, common), 1);
    run.PutEmpire(2, e2);
    EmpireRecord e1 = run.Empire(1);
    e1.tax_rate = 50;
    run.PutEmpire(1, e1);
    // Empire 3 was still unowned when the list was opened. The sysop did not touch it, so saving
    // must not put that state back.
    EmpireRecord e3 = run.Empire(3);
    e3.ownership = kPlayer;
    e3.player_name = Padded("CAROL");
    e3.empire_name = "Carolingia";
    run.PutEmpire(3, e3);
  };
  run.console.Key(kEnter).Key(F(10));
  run.Go();
  ASSERT_NE(run.ShotWith("Save Changes? [Y]/N"), "");
  const std::vector<EmpireRecord> e = run.Empires();
  EXPECT_EQ(e[1].ownership, kPlayer);
  EXPECT_EQ(e[1].player_name, Padded("BOB"));
  EXPECT_EQ(e[1].empire_name, "Bobland");
  // The new owner and the door's message links have to meet in one record. Both links are 1
  // although the message takes two records, because they name the first record of an item.
  EXPECT_EQ(e[1].first_message, 1);
  EXPECT_EQ(e[1].last_message, 1);
  EXPECT_EQ(e[0].tax_rate, 50);
  EXPECT_EQ(e[0].player_name, Padded("JSMITH"));
  EXPECT_EQ(e[2].player_name, Padded("CAROL"));
  std::vector<MessageRecord> m;
  RecordFile<MessageRecord>(run.dir, kMessageFile).ReadAll(m);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].text, "Welcome, neighbour.");
}

TEST(ChangeOwnershipTest, ChangesToAPlayersEmpireAndNothingWritten) {
  struct Case {
    const char* name;
    std::string keys;  // on the list, empire 1 highlighted
    // Tells whether the save question should come up, which depends on a real difference and not
    // on an editor having been opened.
    bool asked;
    uint8_t ownership;
    std::string player, empire;
  };
  // Enter opens the choices for empire 1, Esc ends the list, and a last key answers the save
  // question. In the third case p is followed by two empty entries, which keep log-on name and
  // empire name, so nothing differs and nothing is asked. In the fourth, u makes a change but n
  // drops it.
  const Case cases[] = {
      {"nothing changed", "\x1b", false, kPlayer, "JSMITH", "Smithia"},
      {"no change chosen", "\rn\x1b", false, kPlayer, "JSMITH", "Smithia"},
      {"the same owner kept", "\rp\r\r\x1b", false, kPlayer, "JSMITH", "Smithia"},
      {"answered no", "\ru\x1bn", true, kPlayer, "JSMITH", "Smithia"},
      {"unowned", "\ru\x1b\r", true, kUnowned, "", "In Civil Disorder"},
      {"rogue", "\rr\x1by", true, kRogue, "", "Rogues"},
      {"new name only", "\rp\rSmith Realm\r\x1b\r", true, kPlayer, "JSMITH", "Smith Realm"},
      {"new player keeps the name", "\rpann\r\r\x1b\r", true, kPlayer, "ANN", "Smithia"},
  };
  for (const Case& c : cases) {
    OwnershipRun run;
    const std::string before = run.t.Read("player.dat");
    run.console.Key(F(3)).Key(kEnter).Type(c.keys).Key(F(10));
    run.Go();
    EXPECT_EQ(run.ShotWith("Save Changes? [Y]/N") != "", c.asked) << c.name;
    const EmpireRecord e = run.Empire(1);
    EXPECT_EQ(e.ownership, c.ownership) << c.name;
    // For an empire without a player the expected text is empty, which Padded turns into 25
    // blanks, the stored form of no name.
    EXPECT_EQ(e.player_name, Padded(c.player)) << c.name;
    EXPECT_EQ(e.empire_name, c.empire) << c.name;
    // Where player and name end as they began, the whole file must be unchanged byte for byte, the
    // other empires included.
    if (c.ownership == kPlayer && c.player == "JSMITH" && c.empire == "Smithia") {
      EXPECT_EQ(run.t.Read("player.dat"), before) << c.name;
    }
  }
}

TEST(ChangeOwnershipTest, ALogOnNameTakenMeanwhileIsNotSavedTwice) {
  OwnershipRun run;
  // Empire 2 goes to carol. The name is free at this moment, so the editor accepts it and the
  // clash can only be found when saving.
  run.console.Key(F(3)).Key(kEnter).Key(kDown).Key(kEnter).Type("p").Type("carol\r\r").Key(kEsc);
  run.console.before_key[run.console.pushed() + 1] = [&] {
    // Another caller takes the same name for empire 3 while the save question is waiting, so the
    // names must be checked again against the file and not against the list in memory.
    EmpireRecord e3 = run.Empire(3);
    e3.ownership = kPlayer;
    e3.player_name = Padded("CAROL");
    run.PutEmpire(3, e3);
  };
  // Enter says yes to saving, x dismisses the message about the clash, and F10 leaves the menu.
  run.console.Key(kEnter).Type("x").Key(F(10));
  run.Go();
  EXPECT_NE(run.ShotWith("CAROL now holds empire #3 - nothing saved."), "");
  // The whole change is dropped: empire 2 stays unowned and is not left half assigned.
  EXPECT_EQ(run.Empire(2).ownership, kUnowned);
  EXPECT_EQ(run.Empire(3).player_name, Padded("CAROL"));
}

TEST(ChangeOwnershipTest, TheExplanationAndTheChoicesBox) {
  OwnershipRun run;
  // With n chosen nothing has changed, so Esc returns to the menu without a save question and F10
  // is free to leave it.
  run.console.Key(F(3)).Key(kEnter).Key(kDown).Key(kEnter).Type("n").Key(kEsc).Key(F(10));
  run.Go();
  const std::string explain = run.ShotWith("PRESS: ENTER to change empires or ESC to cancel:");
  ASSERT_NE(explain, "");
  EXPECT_NE(explain.find("CHANGING EMPIRE OWNERSHIP: You can change the ownership of any empire at any"),
            std::string::npos);
  EXPECT_NE(explain.find("      inactive or if nobody has signed up for a particular empire."), std::string::npos);
  const std::string box = run.ShotWith("CHANGE EMPIRE #2:");
  ASSERT_NE(box, "");
  EXPECT_NE(box.find("P  Assign empire #2 to a new PLAYER "), std::string::npos);
  EXPECT_NE(box.find("R  Make empire #2 a ROGUE empire"), std::string::npos);
  EXPECT_NE(box.find("U  Make empire #2 UNOWNED (Civil Disorder)"), std::string::npos);
  EXPECT_NE(box.find("N  NO CHANGE to Empire #2"), std::string::npos);
  const std::string list = run.ShotWith(" No.  NAME");
  // The line for empire 1 is the full 60 characters, so with a blank on either side it fills 62.
  // Reading the empire from disk after the run is fine because this session changes nothing.
  EXPECT_EQ(Row(list, 8).substr(0, 62), " " + OwnershipLine(1, run.Empire(1)) + std::string(1, ' '));
  EXPECT_NE(Row(list, 19).find("Use Arrow Keys,PgUp,PgDn,Home and End to highlight empire"), std::string::npos);
  EXPECT_NE(Row(list, 20).find("Press ENTER to change highlighted empire and ESC when done."), std::string::npos);
}

}  // namespace
}  // namespace va
