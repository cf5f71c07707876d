/*
 * Checks the file-set functions against real files: writing a generated game, telling an old
 * game's leftovers from its data files, and creating or adopting setup.dat. The tests plant and
 * inspect files through a TempGameDir while the functions under test see the same path through a
 * GameDir. No test shares a directory with another. Within a setup test the EnsureSetup calls
 * build on each other, so their order matters.
 */
#include "util/game_files.h"

#include <gtest/gtest.h>

#include "gamedb/empire_record.h"
#include "gamedb/file_names.h"
#include "gamedb/fleet_record.h"
#include "gamedb/game_header.h"
#include "gamedb/planet_record.h"
#include "gamedb/record_file.h"
#include "gamedb/setup_record.h"
#include "util/test_dir.h"

namespace va {
namespace {

using testing_dir::TempGameDir;

TEST(GameFilesTest, WritesTheWholeFileSetAndDeletesTheLog) {
  for (int n : kGameSizes) {
    SCOPED_TRACE(n);
    TempGameDir t;
    t.Put("ERRORS.TXT", "old log\n");
    GameDir dir(t.path());
    Rng rng(9);
    NewGame game = CreateNewGame(n, rng, {}, EveryDay());
    std::string error;
    ASSERT_TRUE(WriteNewGameFiles(dir, game, error)) << error;

    EXPECT_EQ(t.Size("ascendra.dat"), 10);
    // Sizes are record length times record count. For 4 empires that is 4 * 110 = 440 bytes of
    // empires, 20 * 97 = 1940 of planets and 16 * 54 = 864 of fleets.
    EXPECT_EQ(t.Size("player.dat"), 110 * n);
    EXPECT_EQ(t.Size("planets.dat"), 97 * 5 * n);
    EXPECT_EQ(t.Size("fleets.dat"), 54 * 4 * n);
    for (const char* empty : {"bases.dat", "ipbm.dat", "messages.dat", "results.dat"}) EXPECT_EQ(t.Size(empty), 0);
    EXPECT_GT(t.Size("galaxy.map"), 0);
    EXPECT_FALSE(t.Has("ERRORS.TXT"));

    // What is on disk is what was generated.
    std::vector<PlanetRecord> planets;
    ASSERT_TRUE(RecordFile<PlanetRecord>(dir, kPlanetFile).ReadAll(planets));
    // Comparing encoded bytes covers the whole stored record without naming its fields. The loop
    // runs over what was read back; the size check above ties that number to five planets per
    // empire.
    for (size_t i = 0; i < planets.size(); ++i) EXPECT_EQ(planets[i].Encode(), game.planets[i].Encode());
    std::vector<FleetRecord> fleets;
    ASSERT_TRUE(RecordFile<FleetRecord>(dir, kFleetFile).ReadAll(fleets));
    for (size_t i = 0; i < fleets.size(); ++i) EXPECT_EQ(fleets[i].Encode(), game.fleets[i].Encode());
    GameHeader header;
    ASSERT_TRUE(RecordFile<GameHeader>(dir, kHeaderFile).Read(1, header));
    EXPECT_EQ(header.year, 3000);
    EXPECT_EQ(header.empire_count, n);
    EXPECT_EQ(header.MapSize(), game.galaxy.map_size);
  }
}

TEST(GameFilesTest, LeftoversAreBackupsWorkRepairPackingFilesAndTokens) {
  TempGameDir t;
  // Spellings are mixed because the patterns must match in any case. savings.txt is a near miss:
  // it starts like a backup extension but has another one.
  for (const char* name : {"Player.Sav", "ASCENDRA.SAV", "Results.Sav", "MAIN.TEM", "planets.new", "Setup.new",
                           "Fleet.Tmp", "Messages.tmp", "Move.Tok", "main.tok", "player.dat", "setup.dat",
                           "galaxy.map", "Rankings.Txt", "savings.txt"})
    t.Put(name);
  GameDir dir(t.path());
  // The expected order is plain byte order, where capitals sort before small letters, so main.tok
  // comes after Setup.new.
  EXPECT_EQ(OldGameLeftovers(dir),
            (std::vector<std::string>{"ASCENDRA.SAV", "Fleet.Tmp", "MAIN.TEM", "Messages.tmp", "Move.Tok",
                                      "Player.Sav", "Results.Sav", "Setup.new", "main.tok", "planets.new"}));
  EXPECT_EQ(TokenFiles(dir), (std::vector<std::string>{"Move.Tok", "main.tok"}));
  // setup.dat and galaxy.map lie in the directory too, but neither counts as a sign of a game.
  EXPECT_EQ(ExistingGameFiles(dir), std::vector<std::string>{"player.dat"});
  std::string error;
  ASSERT_TRUE(RemoveFiles(dir, OldGameLeftovers(dir), error)) << error;
  EXPECT_TRUE(OldGameLeftovers(dir).empty());
  EXPECT_TRUE(t.Has("player.dat") && t.Has("setup.dat") && t.Has("Rankings.Txt") && t.Has("savings.txt"));
}

TEST(GameFilesTest, SetupIsWrittenOnlyWhenMissingOrUnreadable) {
  TempGameDir t;
  GameDir dir(t.path());
  bool created = false, adopted = false;
  std::string error;
  ASSERT_TRUE(EnsureSetup(dir, created, adopted, error)) << error;
  EXPECT_TRUE(created);
  auto defaults = SetupRecord::Defaults().Encode();
  EXPECT_EQ(t.Read("setup.dat"), std::string(defaults.begin(), defaults.end()));

  // The sysop's options stay as they are.
  SetupRecord mine = SetupRecord::Defaults();
  mine.keystroke_timeout = 25;
  auto bytes = mine.Encode();
  t.Put("SETUP.DAT", std::string(bytes.begin(), bytes.end()));
  // Where the file system tells case apart the two spellings are two files. With the small-letter
  // one gone, EnsureSetup has to find the sysop's copy under its capitals.
  std::filesystem::remove(t.path() + "/setup.dat");
  ASSERT_TRUE(EnsureSetup(dir, created, adopted, error));
  // created is still true from the first call, so this holds only if EnsureSetup resets its flags.
  EXPECT_FALSE(created || adopted);
  EXPECT_EQ(t.Read("SETUP.DAT"), std::string(bytes.begin(), bytes.end()));

  // A file too short to hold the record counts as missing; it keeps its spelling.
  t.Put("SETUP.DAT", "VA1");
  ASSERT_TRUE(EnsureSetup(dir, created, adopted, error));
  EXPECT_TRUE(created);
  EXPECT_EQ(t.Size("SETUP.DAT"), 522);
}

// A setup.dat of another program keeps the eight option bytes and gets our
// signature, default COM settings and cleared reserved bytes.
TEST(GameFilesTest, ASetupOfAnotherProgramIsAdoptedWithItsOptions) {
  TempGameDir t;
  // The filler byte 7 makes leftovers of the foreign settings show up in the comparison with the
  // defaults below.
  std::string foreign(SetupRecord::kSize, '\x07');
  foreign.replace(0, 5, "XY999");
  // The length is given because the options contain zero bytes, which would otherwise end the
  // string early.
  const std::string options("\x01\x0c\x00\x00\x01\x1e\x05\x00\x07\x00", 10);
  foreign.replace(512, 10, options);
  t.Put("setup.dat", foreign);
  GameDir dir(t.path());
  bool created = false, adopted = false;
  std::string error;
  ASSERT_TRUE(EnsureSetup(dir, created, adopted, error)) << error;
  EXPECT_TRUE(adopted);
  EXPECT_FALSE(created);
  std::string now = t.Read("setup.dat");
  ASSERT_EQ(now.size(), SetupRecord::kSize);
  auto defaults = SetupRecord::Defaults().Encode();
  EXPECT_EQ(now.substr(0, 512), std::string(defaults.begin(), defaults.begin() + 512));
  EXPECT_EQ(now.substr(512), options);

  // Ours already: left alone.
  ASSERT_TRUE(EnsureSetup(dir, created, adopted, error));
  EXPECT_FALSE(created || adopted);
}

}  // namespace
}  // namespace va
