/*
 * These tests run the player entry code on a scripted game: keys are queued with Type, the text
 * sent to the caller is read back with Sent, and results are checked in the loaded game and in the
 * empire file. Whatever a case writes before LoadFiles or LoadGame is what the door finds in
 * memory. Whatever it writes afterwards stands for another node's change, which the door can
 * notice only by reading the file again. Newcomers also have playerEmpire set to 0, because
 * LoadFiles alone does not run the first-time menu.
 */
#include "door/player_entry.h"

#include <gtest/gtest.h>

#include "door/game_test_fixture.h"
#include "gamedb/tokens.h"

namespace va {
namespace {

// The full name is padded to 25 characters because player_name is stored at that width, so a
// nameless caller becomes 25 blanks rather than an empty string.
void Newcomer(GameFixture& f, const char* name, const char* first) {
  f.call.s.call.callerFullName = PadRight(name, 25);
  f.call.s.call.callerFirstName = first;
}

TEST(PlayerEntry, CallerIsFoundByNameWithoutRegardToCase) {
  GameFixture f;
  EmpireRecord e = f.ReadEmpire(1);
  e.player_name = PadRight("Jane Doe", 25);
  f.Empires().Write(1, e);
  f.LoadFiles();
  EXPECT_EQ(FindCallersEmpire(f.call.s, f.game), 1);
  // A caller without a name never matches the blank names of unowned empires.
  Newcomer(f, "", "");
  EXPECT_EQ(FindCallersEmpire(f.call.s, f.game), 0);
}

TEST(PlayerEntry, NewcomerJoinsTheFirstFreeEmpireAndItIsWrittenAtOnce) {
  GameFixture f;
  Newcomer(f, "BOB SMITH", "Bob");
  f.LoadFiles();
  f.game.playerEmpire = 0;
  // J chooses to join, y agrees, the name follows with two trailing blanks, and the empty last
  // line accepts the name. The blanks must be gone from the stored name.
  f.Type("J\ry\rStar Kingdom  \r\r");
  FirstTimeMenu(f.call.s);
  EXPECT_FALSE(f.call.s.call.doorClosing);
  EXPECT_EQ(f.game.playerEmpire, 2);
  EmpireRecord e = f.ReadEmpire(2);
  EXPECT_EQ(e.ownership, kPlayer);
  EXPECT_EQ(e.player_name, PadRight("BOB SMITH", 25));
  EXPECT_EQ(e.empire_name, "Star Kingdom");
  EXPECT_EQ(e.tax_rate, 50);
  EXPECT_EQ(e.first_fleet, 3);  // the rest of the record stays as stored
  // The token that guards the write has to be gone again, or other nodes would keep waiting for
  // it.
  EXPECT_FALSE(f.call.dir.Exists(kPlayerTok));
}

TEST(PlayerEntry, TwoNewcomersForOneEmpireOneWinsTheOtherIsTold) {
  GameFixture f;
  Newcomer(f, "BOB SMITH", "Bob");
  f.LoadFiles();
  f.game.playerEmpire = 0;
  // Another node's caller takes empire 2 while Bob is choosing a name.
  EmpireRecord other = f.ReadEmpire(2);
  // Written after LoadFiles, so Bob's copy in memory still shows empire 2 as unowned and he gets
  // as far as naming it. Only the check at the time of writing can find the clash.
  other.ownership = kPlayer;
  other.player_name = PadRight("ALICE", 25);
  other.empire_name = "Alice Land";
  f.Empires().Write(2, other);
  f.Type("J\ry\rStar Kingdom\r\r");
  FirstTimeMenu(f.call.s);  // ends when Bob runs out of input
  EXPECT_TRUE(Has(f.Sent(), "Sorry, but empire #2 was taken while you were choosing a name."));
  EXPECT_EQ(f.game.playerEmpire, 0);
  EXPECT_EQ(f.ReadEmpire(2).empire_name, "Alice Land");
  // The refusal also has to bring the other caller's ownership into memory. Without that, the next
  // search would offer empire 2 again instead of moving on to 3.
  EXPECT_EQ(f.game.empire(2).ownership, kPlayer);
  EXPECT_EQ(FirstJoinableEmpire(f.game), 3);
}

TEST(PlayerEntry, NewcomerWhoQuitsIsToldWhereHeGoes) {
  GameFixture f;
  Newcomer(f, "BOB SMITH", "Bob");
  f.LoadFiles();
  f.game.playerEmpire = 0;
  // The first Q is taken back with n, which returns to the menu, and the second is confirmed with
  // y. That is why the question is counted twice below.
  f.Type("Q\rn\rQ\ry\r");
  FirstTimeMenu(f.call.s);
  EXPECT_TRUE(f.call.s.call.doorClosing);
  const std::string sent = f.Sent();
  EXPECT_EQ(CountOf(sent, "Are you sure you want to quit? Y/[N] -> "), 2);
  EXPECT_TRUE(Has(sent, "\r\n\r\nReturning you back to the BBS...\r\n")) << sent;
  EXPECT_EQ(f.game.playerEmpire, 0);
}

TEST(PlayerEntry, FullGameRefusesToJoin) {
  GameFixture f;
  Newcomer(f, "BOB SMITH", "Bob");
  f.LoadFiles();
  f.game.playerEmpire = 0;
  // Being unowned is not enough to be joinable: with no world left in any unowned empire, the game
  // counts as full.
  for (EmpireRecord& e : f.game.empires)
    if (e.ownership == kUnowned) e.planet_count = 0;  // free ones have no world
  f.Type("J\r");
  EXPECT_FALSE(JoinGame(f.call.s, f.game));
  EXPECT_TRUE(Has(f.Sent(), "Sorry but the game is already full. If you are really interested"));
}

TEST(PlayerEntry, EmpireNameRules) {
  GameFixture f;
  // In order: 21 characters (one too many), an empty line, a reserved name, then exactly 20
  // characters, which is the longest allowed. The empty line at the end accepts the default answer
  // to the confirmation.
  f.Type(std::string(21, 'x') + "\r" + "\r" + "Civil Disorder\r" + std::string(20, 'y') + "\r\r");
  EXPECT_EQ(AskEmpireName(f.call.s), std::string(20, 'y'));
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Sorry but that name exceeds 20 characters. Try again."));
  EXPECT_TRUE(Has(sent, "Please enter a non-blank empire name. Try again."));
  EXPECT_TRUE(Has(sent, "That is an illegal name. Please try again."));
  EXPECT_TRUE(Has(sent, "\"" + std::string(20, 'y') + "\" <- Is this correct?"));
}

TEST(PlayerEntry, WorldNamesAreCaseSensitiveAndNeedAYes) {
  GameFixture f;
  f.LoadFiles();
  f.game.planet(2).name = "Not Named Yet";
  // "Unowned" is reserved but "unowned" is not. The empty line after the first "unowned" does not
  // confirm it, unlike with an empire name, so the name is asked again and only the typed y
  // settles it.
  f.Type("Unowned\runowned\r\runowned\ry\r");
  NameNewWorlds(f.call.s, f.game);
  EXPECT_EQ(f.game.planet(2).name, "unowned");
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "You have a world in the solar system at X=2, Y=2. Its current production "));
  EXPECT_TRUE(Has(sent, "level is 80 out of a possible 100 points, (80% efficiency)."));
  EXPECT_TRUE(Has(sent, "Sorry, but that is a reserved name. Please try again."));
}

TEST(PlayerEntry, StatusScreenTellsTheEmpiresState) {
  struct Case {
    const char* name;
    bool planet;
    int fleet_etacs;  // -1 = no fleet
    bool base;
    const char* expected;
  } cases[] = {
      {"alive", true, -1, false, "Autopilot is off."},
      {"dead", false, -1, false, "Sorry but your empire has died.  You have no planets, fleets or starbases."},
      {"can colonise", false, 1, false, "You do not control any planets.  However, the game may not be out of reach."},
      {"only a base", false, -1, true, "The game is beyond your reach.  You control no planets and have no way of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.LoadFiles();
    if (!c.planet) f.game.planet(2).owner = 0;
    // Fleets and bases start from nothing in each case, so the expected text depends only on what
    // the row adds. An ETAC count of 0 or more adds one fleet without destroyers.
    f.game.fleets.clear();
    if (c.fleet_etacs >= 0) {
      FleetRecord fleet = GameFixture::Fleet(1, 1);
      fleet.destroyers = 0;
      fleet.etacs = static_cast<uint16_t>(c.fleet_etacs);
      f.game.fleets.push_back(fleet);
    }
    if (c.base) f.game.bases.emplace_back();
    f.Type("\r");
    StatusScreen(f.call.s, f.game);
    std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "Jane, you are \"Jane's Realm\", (Empire #1)"));
    EXPECT_TRUE(Has(sent, "Last year on: 3003 A.D."));
    EXPECT_TRUE(Has(sent, c.expected)) << sent;
    // The screen shows the year of the previous visit, 3003, and the record then moves on to the
    // current year. Updating first would show 3004.
    EXPECT_EQ(f.game.player().last_played_year, 3004);
  }
}

TEST(PlayerEntry, ReturningPlayerIsWelcomedAndOfferedTheReports) {
  GameFixture f;
  f.FileReport(1, {"From Vorathi Ascendra Maintenance Program:", "Welcome home.", "<end of transmission>"});
  f.Type("\r\r\r\r");  // no introduction, press return, view, keep
  LoadGame(f.call.s, f.game);
  std::string sent = f.Sent();
  EXPECT_EQ(f.game.playerEmpire, 1);
  EXPECT_TRUE(Has(sent, "Welcome back to Vorathi Ascendra, Ver 1.11"));
  EXPECT_TRUE(Has(sent, "You have undeleted reports. View them?"));
  EXPECT_TRUE(Has(sent, " -> Welcome home."));
  EXPECT_EQ(f.game.fleets.size(), 2u);
}

TEST(PlayerEntry, PreloadedPlayerSeesNeverAndNamesTheEmpire) {
  GameFixture f;
  EmpireRecord e = f.ReadEmpire(1);
  // Year 0 marks an empire that was never played: it selects the first-visit path and is shown as
  // NEVER instead of a number.
  e.last_played_year = 0;
  e.empire_name = "Not Named";
  f.Empires().Write(1, e);
  // credits, introduction, the name and its confirmation, then the status
  f.Type("\r\rNew Dawn\r\r\r");
  LoadGame(f.call.s, f.game);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Jane, you are a pre-loaded player and this is your first time on."));
  EXPECT_TRUE(Has(sent, "Your empire has not been named."));
  EXPECT_TRUE(Has(sent, "Last year on: NEVER"));
  EXPECT_EQ(f.game.player().empire_name, "New Dawn");
}

}  // namespace
}  // namespace va
