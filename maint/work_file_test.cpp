#include "maint/work_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "gamedb/file_names.h"
#include "gamedb/record_file.h"

namespace va {
namespace {

struct PlainScreen : MaintScreen {
  void Line(std::string_view) override {}
};

TEST(WorkFileTest, MarksAreReadAtOnceAndReachTheFileInOneWriteAtTheFlush) {
  char pattern[] = "/tmp/workfile-XXXXXX";
  std::string root = mkdtemp(pattern);
  GameDir dir(root);
  FakeClock clock;
  Rng rng(1);
  PlainScreen screen;
  int changes = 0;
  MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, [&changes] { ++changes; }};
  MaintOutput out(ctx);
  WorkFile work(ctx, out);
  ASSERT_TRUE(work.Create(4));
  EXPECT_EQ(dir.Size(kWorkFile), 4 * 25);
  changes = 0;

  WorkRecord seen;
  seen.seen_by[3] = 2;
  work.Write(2, seen);
  work.Clear(4);
  int added = work.Add();
  EXPECT_EQ(added, 5);
  EXPECT_EQ(work.Read(2).seen_by[3], 2);
  EXPECT_EQ(changes, 0);  // nothing written yet

  work.Flush();
  EXPECT_EQ(changes, 1);
  RecordFile<WorkRecord> file(dir, kWorkFile);
  ASSERT_EQ(file.Count(), 5);
  WorkRecord back;
  ASSERT_TRUE(file.Read(2, back));
  EXPECT_EQ(back.seen_by[3], 2);
  work.Flush();  // nothing changed since
  EXPECT_EQ(changes, 1);
  std::filesystem::remove_all(root);
}

TEST(WorkFileTest, MarksTableGrowsAndTheFileHoldsEveryRecordAsWritten) {
  char pattern[] = "/tmp/workfile-XXXXXX";
  std::string root = mkdtemp(pattern);
  GameDir dir(root);
  FakeClock clock;
  Rng rng(1);
  PlainScreen screen;
  MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, [] {}};
  MaintOutput out(ctx);
  WorkFile work(ctx, out);
  ASSERT_TRUE(work.Create(3));
  // Marks set before and across several growths of the table must stay
  // with their records.
  auto expected = [](int record, int empire) { return static_cast<uint8_t>((record * 7 + empire) % 4); };
  for (int r = 4; r <= 70; ++r) ASSERT_EQ(work.Add(), r);
  for (int r = 1; r <= 70; ++r)
    for (int e = 1; e <= 25; ++e) work.SetMark(r, e, expected(r, e));
  work.Clear(9);
  WorkRecord written;
  written.seen_by[25] = 3;
  work.Write(10, written);
  work.Flush();

  RecordFile<WorkRecord> file(dir, kWorkFile);
  ASSERT_EQ(file.Count(), 70);
  for (int r = 1; r <= 70; ++r) {
    WorkRecord back;
    ASSERT_TRUE(file.Read(r, back));
    for (int e = 1; e <= 25; ++e) {
      uint8_t want = r == 9 ? 0 : r == 10 ? (e == 25 ? 3 : 0) : expected(r, e);
      EXPECT_EQ(back.seen_by[e], want) << "record " << r << " empire " << e;
      EXPECT_EQ(work.Mark(r, e), want);
      EXPECT_EQ(work.Row(e)[r], want);
      EXPECT_EQ(work.Read(r).seen_by[e], want);
    }
  }
  // Out of range: nothing is read or written.
  const std::pair<int, int> outside[] = {{0, 1}, {71, 1}, {1, 0}, {1, 26}, {-3, 5}};
  for (auto [record, empire] : outside) {
    work.SetMark(record, empire, 2);
    EXPECT_EQ(work.Mark(record, empire), 0) << record << "/" << empire;
  }
  EXPECT_EQ(work.Read(71).seen_by, WorkRecord{}.seen_by);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace va
