#include "maint/report_filing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"

namespace va {
namespace {

struct QuietScreen : MaintScreen {
  void Line(std::string_view) override {}
};

TEST(ReportFilingTest, ReportsAreChainedOnDiskForPlayersOnly) {
  char pattern[] = "/tmp/filing-XXXXXX";
  std::string root = mkdtemp(pattern);
  GameDir dir(root);
  FakeClock clock;
  Rng rng(1);
  QuietScreen screen;
  MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, {}};
  MaintOutput out(ctx);
  GameState game;
  game.header.year = 3004;
  game.empires.resize(2);
  game.Empire(1).ownership = kPlayer;
  game.Empire(2).ownership = kRogue;
  ASSERT_TRUE(dir.ReplaceAll(kReportFile, {}));

  ReportFiler filer(ctx, out, game);
  filer.Deliver(1, {"From A:", "one", "<end of transmission>"});
  filer.Deliver(2, {"From B:", "<end of transmission>"});
  filer.Deliver(1, {"From C:", "<end of transmission>"});
  EXPECT_TRUE(filer.Close());
  EXPECT_FALSE(filer.failed());

  RecordFile<ReportRecord> file(dir, kReportFile);
  EXPECT_EQ(file.Count(), 5);
  EXPECT_EQ(game.Empire(2).first_report, 0);
  TextWalk walk = WalkTextChain<ReportChain>(file, game.Empire(1));
  ASSERT_TRUE(walk.ok());
  ASSERT_EQ(walk.items.size(), 2u);
  EXPECT_EQ(walk.items[0].record, 1);
  EXPECT_EQ(walk.items[1].record, 4);
  EXPECT_EQ(game.Empire(1).last_report, 4);
  EXPECT_EQ(ReadItemLines<ReportChain>(file, 1, walk.items[0].line_count),
            (std::vector<std::string>{"From A:", "one", "<end of transmission>"}));
  ReportRecord r;
  ASSERT_TRUE(file.Read(5, r));
  EXPECT_EQ(r.text, "<end of transmission>");
  EXPECT_EQ(r.prev_link, 1);
  EXPECT_EQ(r.year, 3004);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace va
