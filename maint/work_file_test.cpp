#include "maint/work_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <utility>

#include "gamedb/file_names.h"
#include "gamedb/record_file.h"
#include "tests/support/temp_dir.h"

namespace va {
namespace {

struct PlainScreen : MaintScreen {
  void Line(std::string_view) override {}
};

// A work file in a temporary game directory; `changes` counts the file
// changes the run reports.
struct Rig {
  test::TempDir tmp;
  GameDir dir{tmp.path()};
  FakeClock clock;
  Rng rng{1};
  PlainScreen screen;
  int changes = 0;
  MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, [this] { ++changes; }};
  MaintOutput out{ctx};
  WorkFile work{ctx, out};
};

TEST(WorkFileTest, MarksAreReadAtOnceAndReachTheFileInOneWriteAtTheFlush) {
  Rig rig;
  GameDir& dir = rig.dir;
  int& changes = rig.changes;
  WorkFile& work = rig.work;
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
}

TEST(WorkFileTest, MarksTableGrowsAndTheFileHoldsEveryRecordAsWritten) {
  Rig rig;
  GameDir& dir = rig.dir;
  WorkFile& work = rig.work;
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
}

// The file's bytes, record by record, as the marks in memory hold them.
std::vector<uint8_t> ExpectedBytes(const WorkFile& work) {
  std::vector<uint8_t> bytes;
  for (int r = 1; r <= work.Size(); ++r) {
    WorkRecord marks = work.Read(r);
    for (int e = 1; e <= SeenMarks::kEmpires; ++e) bytes.push_back(marks.seen_by[e]);
  }
  return bytes;
}

TEST(WorkFileTest, AfterEachFlushTheFileHoldsExactlyTheMarksInMemory) {
  constexpr int kRecords = 1000;  // room for three runs more than a gap apart
  constexpr int kFar = WorkFile::kMergeGap + 1;  // unchanged records between two runs
  struct Case {
    const char* name;
    std::function<void(WorkFile&)> change;
    int writes;  // file writes the flush makes
  };
  auto set = [](std::vector<std::pair<int, int>> marks) {
    return [marks](WorkFile& work) {
      for (auto [record, empire] : marks) work.SetMark(record, empire, static_cast<uint8_t>(1 + (record + empire) % 3));
    };
  };
  const Case cases[] = {
      {"nothing", [](WorkFile&) {}, 0},
      {"one record", set({{7, 3}}), 1},
      {"first and last record", set({{1, 1}, {kRecords, 25}}), 2},
      {"adjacent records", set({{50, 2}, {51, 9}, {52, 25}, {53, 1}}), 1},
      {"scattered within the gap", set({{100, 4}, {100 + WorkFile::kMergeGap, 5}}), 1},
      {"scattered beyond the gap", set({{100, 4}, {100 + kFar + 1, 5}, {100 + 2 * (kFar + 1), 6}}), 3},
      {"cleared records that held no marks", [](WorkFile& work) { work.Clear(20), work.Clear(300); }, 0},
      {"a mark set and taken back", [](WorkFile& work) { work.SetMark(30, 2, 3), work.SetMark(30, 2, 0); }, 0},
      {"a marked record cleared", [](WorkFile& work) { work.Clear(10); }, 1},
      {"a marked record rewritten as it was", [](WorkFile& work) { work.Write(10, work.Read(10)); }, 0},
      {"records added", [](WorkFile& work) { work.Add(), work.Add(); }, 1},
      {"records added and one far back",
       [](WorkFile& work) {
         work.SetMark(5, 5, 1);
         work.SetMark(work.Add(), 25, 2);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    GameDir& dir = rig.dir;
    int& changes = rig.changes;
    WorkFile& work = rig.work;
    ASSERT_TRUE(work.Create(kRecords));
    // A first week's marks, already in the file.
    work.SetMark(10, 1, 2);
    work.SetMark(10, 25, 3);
    work.SetMark(200, 12, 1);
    work.Flush();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(dir.ReadAll(kWorkFile, bytes));
    ASSERT_EQ(bytes, ExpectedBytes(work));

    changes = 0;
    c.change(work);
    work.Flush();
    EXPECT_EQ(changes, c.writes);
    ASSERT_TRUE(dir.ReadAll(kWorkFile, bytes));
    EXPECT_EQ(bytes, ExpectedBytes(work));
    work.CloseAndDelete();
    EXPECT_FALSE(dir.Exists(kWorkFile));
    }
}

// A write that fails (here: past a limit on the file's size) is reported
// once, the run goes on, and the records it held go out at the next flush.
TEST(WorkFileTest, RecordsAWriteFailedToCarryGoOutAtTheNextFlush) {
  Rig rig;
  WorkFile& work = rig.work;
  ASSERT_TRUE(work.Create(4));
  const int added = work.Add();
  work.SetMark(added, 7, 2);
  work.SetMark(2, 3, 1);

  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 4 * WorkRecord::kSize;  // the file as created, no room for the added record
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  work.Flush();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  std::signal(SIGXFSZ, old_handler);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(rig.dir.ReadAll(kWorkFile, bytes));
  EXPECT_EQ(bytes.size(), 4u * WorkRecord::kSize);  // the failed write left nothing beyond
  work.Flush();  // nothing changed since: the failed records alone go out
  ASSERT_TRUE(rig.dir.ReadAll(kWorkFile, bytes));
  EXPECT_EQ(bytes, ExpectedBytes(work));
}

TEST(WorkFileTest, CreateReplacesAFileLeftByAKilledRun) {
  Rig rig;
  GameDir& dir = rig.dir;
  WorkFile& work = rig.work;
  // Longer than the new file and full of marks, in another spelling.
  std::ofstream(rig.tmp.path() + "/MAIN.TEM", std::ios::binary) << std::string(40 * 25, '\3');
  ASSERT_EQ(dir.FindName(kWorkFile), "MAIN.TEM");
  ASSERT_TRUE(work.Create(12));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dir.ReadAll(kWorkFile, bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>(12 * 25, 0));
  EXPECT_TRUE(dir.DuplicateSpellings().empty());
  work.SetMark(12, 25, 1);
  work.Flush();
  ASSERT_TRUE(dir.ReadAll(kWorkFile, bytes));
  EXPECT_EQ(bytes, ExpectedBytes(work));
  work.Discard();
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace va
