#include "util/vautil.h"

#include <gtest/gtest.h>

#include <sstream>

#include "gamedb/game_header.h"
#include "gamedb/record_file.h"
#include "util/test_dir.h"

namespace va {
namespace {

using testing_dir::TempGameDir;

struct Outcome {
  int code;
  std::string out;
};

Outcome Vautil(const TempGameDir& t, const std::vector<std::string>& args, uint64_t seed = 11) {
  FakeClock clock;
  Rng rng(seed);
  GameDir dir(t.path());
  std::ostringstream out;
  HeadlessConsole console;
  VautilContext ctx{clock, rng, dir, console, out};
  int code = RunVautil(ctx, args);
  return {code, out.str()};
}

TEST(VautilTest, WithoutArgumentsRunsTheScreensAndWritesNothingWhenLeftAtOnce) {
  TempGameDir t;
  Outcome r = Vautil(t, {});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(t.Has("setup.dat"));
  Outcome help = Vautil(t, {"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--days"), std::string::npos);
  EXPECT_NE(help.out.find("--force"), std::string::npos);
}

TEST(VautilTest, BadArgumentsAreRefusedAndWriteNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"--new-game"},        {"--new-game", "5"},    {"--new-game", "4x"},          {"--new-game", "36"},
      {"--new-game", "-4"},  {"--new-game", "4", "--days", "011111"}, {"--new-game", "4", "--days", "01111102"},
      {"--days", "1111111"}, {"--force"},            {"--bogus"},                   {"--new-game", "4", "extra"},
  };
  for (const auto& args : cases) {
    TempGameDir t;
    Outcome r = Vautil(t, args);
    EXPECT_EQ(r.code, kVautilUsage) << r.out;
    EXPECT_NE(r.out.find("vautil: "), std::string::npos);
    EXPECT_FALSE(t.Has("setup.dat"));
    EXPECT_FALSE(t.Has("ascendra.dat"));
  }
}

TEST(VautilTest, NewGameWritesSetupAndTheGameWithTheSchedule) {
  TempGameDir t;
  Outcome r = Vautil(t, {"--new-game", "9", "--days", "0111110"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Wrote setup.dat"), std::string::npos);
  EXPECT_NE(r.out.find("9 empires"), std::string::npos);
  EXPECT_NE(r.out.find("45 planets"), std::string::npos);
  EXPECT_NE(r.out.find("Mon Tue Wed Thu Fri"), std::string::npos);
  EXPECT_EQ(t.Size("setup.dat"), 522);
  GameDir dir(t.path());
  GameHeader h;
  ASSERT_TRUE(RecordFile<GameHeader>(dir, "ascendra.dat").Read(1, h));
  EXPECT_EQ(h.empire_count, 9);
  const bool expected[8] = {false, false, true, true, true, true, true, false};
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(h.maintenance_days[d], expected[d]) << d;
}

TEST(VautilTest, AnExistingGameIsKeptUnlessForced) {
  TempGameDir t;
  ASSERT_EQ(Vautil(t, {"--new-game", "4"}, 1).code, 0);
  std::string planets = t.Read("planets.dat");
  t.Put("Fleets.Sav", "old fleets");
  t.Put("ASCENDRA.SAV", "old header");
  t.Put("Main.Tem", "work");
  t.Put("fleets.new", "repair copy");
  t.Put("Base.Tmp", "packing");

  Outcome refused = Vautil(t, {"--new-game", "4"}, 2);
  EXPECT_EQ(refused.code, kVautilRefused);
  EXPECT_NE(refused.out.find("already exists"), std::string::npos);
  EXPECT_NE(refused.out.find("--force"), std::string::npos);
  EXPECT_EQ(t.Read("planets.dat"), planets);
  EXPECT_TRUE(t.Has("Fleets.Sav"));

  Outcome forced = Vautil(t, {"--new-game", "16", "--force"}, 2);
  ASSERT_EQ(forced.code, 0) << forced.out;
  EXPECT_EQ(t.Size("planets.dat"), 97 * 80);
  for (const char* gone : {"Fleets.Sav", "ASCENDRA.SAV", "Main.Tem", "fleets.new", "Base.Tmp"}) {
    EXPECT_FALSE(t.Has(gone)) << gone;
    EXPECT_NE(forced.out.find(gone), std::string::npos) << "not reported: " << gone;
  }
  EXPECT_EQ(forced.out.find("Wrote setup.dat"), std::string::npos);  // it was there already
}

TEST(VautilTest, TokensStopTheCreationUnlessForced) {
  TempGameDir t;
  t.Put("Move.Tok");
  t.Put("player.tok");
  Outcome refused = Vautil(t, {"--new-game", "4"});
  EXPECT_EQ(refused.code, kVautilRefused);
  EXPECT_NE(refused.out.find("Move.Tok"), std::string::npos);
  EXPECT_NE(refused.out.find("player.tok"), std::string::npos);
  EXPECT_FALSE(t.Has("setup.dat"));
  EXPECT_FALSE(t.Has("ascendra.dat"));

  Outcome forced = Vautil(t, {"--new-game", "4", "--force"});
  ASSERT_EQ(forced.code, 0) << forced.out;
  EXPECT_FALSE(t.Has("Move.Tok"));
  EXPECT_FALSE(t.Has("player.tok"));
  EXPECT_TRUE(t.Has("ascendra.dat"));
}

TEST(VautilTest, BackupsWithoutAGameAreStillCleared) {
  TempGameDir t;
  t.Put("Player.Sav", "from a game whose data files were deleted by hand");
  Outcome r = Vautil(t, {"--new-game", "4"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_FALSE(t.Has("Player.Sav"));
}

TEST(VautilTest, TwoSpellingsOfAFileAreRefusedEvenWhenForced) {
  TempGameDir t;
  t.Put("player.dat");
  t.Put("PLAYER.DAT");
  Outcome r = Vautil(t, {"--new-game", "4", "--force"});
  EXPECT_EQ(r.code, kVautilRefused);
  EXPECT_NE(r.out.find("two spellings"), std::string::npos);
  EXPECT_FALSE(t.Has("ascendra.dat"));
}

}  // namespace
}  // namespace va
