#include "maint/report_filing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gamedb/chains.h"
#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "tests/support/temp_dir.h"

namespace va {
namespace {

struct QuietScreen : MaintScreen {
  void Line(std::string_view) override {}
};

// A scratch game directory with an empty results.dat, the run's context and
// log, and a game of `empires` players of the given year.
struct FilingGame {
  FilingGame(uint16_t year, int empires) {
    game.header.year = year;
    game.empires.resize(empires);
    for (int e = 1; e <= empires; ++e) game.Empire(e).ownership = kPlayer;
    dir.ReplaceAll(kReportFile, {});
  }
  test::TempDir tmp;
  GameDir dir{tmp.path()};
  FakeClock clock;
  Rng rng{1};
  QuietScreen screen;
  MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, {}};
  MaintOutput out{ctx};
  GameState game;
};

TEST(ReportFilingTest, ReportsAreChainedOnDiskForPlayersOnly) {
  FilingGame g(3004, 2);
  auto& [tmp, dir, clock, rng, screen, ctx, out, game] = g;
  game.Empire(2).ownership = kRogue;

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
}

// Every line length a record can hold and past it, written from lines whose
// buffer still holds longer text after their end: each record carries the
// text it is given and zeros after, as the plain encoding writes it.
TEST(ReportFilingTest, RecordsHoldEachLineAndZerosWhateverItsLength) {
  FilingGame g(3007, 1);
  auto& [tmp, dir, clock, rng, screen, ctx, out, game] = g;

  ReportLines lines;
  for (int i = 0; i < 90; ++i) lines.push_back(std::string(90, 'X'));
  lines.clear();
  std::vector<std::string> item;
  for (size_t n = 0; n <= 90; ++n) item.push_back(std::string(n, static_cast<char>('a' + n % 26)));
  item.emplace_back();  // the last line ends where the text ends
  for (const std::string& line : item) lines.push_back(line);

  ReportFiler filer(ctx, out, game);
  filer.Deliver(1, lines);
  ASSERT_TRUE(filer.Close());

  std::vector<ReportRecord> expected;
  VectorStore<ReportRecord> reference(expected);
  EmpireRecord empire;
  ReportRecord common;
  common.year = 3007;
  ASSERT_NE(AppendTextItem<ReportChain>(reference, empire, item, common), 0);
  std::vector<uint8_t> want;
  for (const ReportRecord& r : expected) {
    auto b = r.Encode();
    want.insert(want.end(), b.begin(), b.end());
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dir.ReadAll(kReportFile, bytes));
  ASSERT_EQ(bytes.size(), want.size());
  for (size_t r = 0; r < item.size(); ++r)
    EXPECT_TRUE(std::equal(bytes.begin() + r * ReportRecord::kSize, bytes.begin() + (r + 1) * ReportRecord::kSize,
                           want.begin() + r * ReportRecord::kSize))
        << "line of " << item[r].size() << " characters";
}

// The filer against the plain chain append of the same reports, one record
// at a time: the same file, byte for byte, and the same links, across block
// boundaries and with chains that end in records already on disk.
struct FilingCase {
  const char* name;
  int reports;          // filed in this run, to the empires in turn
  int lines;            // lines per report (overlong ones lose lines)
  bool chains_on_disk;  // the players' chains already hold a report
  int close_at = 0;     // the filer is closed after this many reports (0: never), then files on
};

class ReportFilingCostTest : public ::testing::TestWithParam<FilingCase> {};

// Some lines are longer than a record holds (cut at 72) and some are empty.
std::vector<std::string> NthReport(int n, int lines) {
  std::vector<std::string> item{"From your Fleet Command Center:"};
  for (int i = 1; i + 1 < lines; ++i) {
    if (i == 1 && n % 3 == 0)
      item.push_back(std::to_string(n) + std::string(70 + n % 5, 'L'));
    else if (i == 2 && n % 5 == 0)
      item.emplace_back();
    else
      item.push_back("Report " + std::to_string(n) + " line " + std::to_string(i));
  }
  item.push_back("<end of transmission>");
  return item;
}

TEST_P(ReportFilingCostTest, SameFileAsOneByOneAppendsAtAFewOperationsInAll) {
  const FilingCase c = GetParam();
  FilingGame g(3010, 4);
  auto& [tmp, dir, clock, rng, screen, ctx, out, game] = g;
  game.Empire(4).ownership = kRogue;

  std::vector<ReportRecord> expected;
  VectorStore<ReportRecord> reference(expected);
  std::vector<EmpireRecord> expected_empires = game.empires;
  if (c.chains_on_disk) {
    ReportRecord old;
    old.year = 3009;
    for (int e = 1; e <= 3; ++e)
      ASSERT_NE(AppendTextItem<ReportChain>(reference, expected_empires[e - 1], NthReport(-e, 3), old), 0);
    game.empires = expected_empires;
  }
  std::vector<uint8_t> start;
  for (const ReportRecord& r : expected) {
    auto b = r.Encode();
    start.insert(start.end(), b.begin(), b.end());
  }
  ASSERT_TRUE(dir.ReplaceAll(kReportFile, start));

  ReportFiler filer(ctx, out, game);
  const uint64_t calls_before = dir.system_calls();
  ReportRecord common;
  common.year = 3010;
  for (int n = 0; n < c.reports; ++n) {
    int e = 1 + n % 4;
    std::vector<std::string> item = NthReport(n, c.lines);
    filer.Deliver(e, ReportLines(item));
    if (n + 1 == c.close_at) {
      ASSERT_TRUE(filer.Close());
    }
    if (e == 4) continue;  // not a player
    if (item.size() > 255) {
      std::string last = item.back();
      item.resize(254);
      item.push_back(last);
    }
    ASSERT_NE(AppendTextItem<ReportChain>(reference, expected_empires[e - 1], item, common), 0);
  }
  ASSERT_TRUE(filer.Close());
  const uint64_t calls = dir.system_calls() - calls_before;
  EXPECT_FALSE(filer.failed());
  EXPECT_EQ(filer.filed(), c.reports - c.reports / 4);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dir.ReadAll(kReportFile, bytes));
  std::vector<uint8_t> want;
  for (const ReportRecord& r : expected) {
    auto b = r.Encode();
    want.insert(want.end(), b.begin(), b.end());
  }
  EXPECT_TRUE(bytes == want) << bytes.size() << " bytes against " << want.size();
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(game.Empire(e).first_report, expected_empires[e - 1].first_report) << e;
    EXPECT_EQ(game.Empire(e).last_report, expected_empires[e - 1].last_report) << e;
  }
  // A run's filing: finding and opening the file, its size, the last
  // reports on disk, then per block of records one write and one link write
  // per player; nothing per report.
  const uint64_t blocks = 1 + want.size() / ReportFiler::kBlockBytes;
  EXPECT_LE(calls, (c.close_at ? 32 : 16) + blocks * 4) << calls << " system calls for " << c.reports << " reports";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportFilingCostTest,
                         ::testing::Values(FilingCase{"one", 1, 3, false}, FilingCase{"few", 9, 3, true},
                                           FilingCase{"blocks", 40000, 4, true},
                                           FilingCase{"new_chains_blocks", 30000, 5, false},
                                           FilingCase{"overlong", 60, 300, true},
                                           FilingCase{"closed_between_blocks", 30000, 4, true, 17000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace va
