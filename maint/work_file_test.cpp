#include "maint/work_file.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace va
