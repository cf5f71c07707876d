/*
 * Runs GameDir and ReplacementSet against a real directory under /tmp that is made anew for the
 * test and deleted afterwards. Files are put in place, renamed and removed directly through the
 * file system, as another program would do it, and the results are checked both through the object
 * and from outside it. The checks cover lookup without regard to case, the spelling and mode a
 * rewritten file keeps, and the staging, syncing and committing of replacements. They count on a
 * file system that tells upper from lower case, since some tests need two spellings side by side.
 */
#include "platform/game_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

namespace va {
namespace {

class GameDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/gamedir-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Writes past GameDir, so the object under test gets no notice of the change. The stream is a
  // temporary that closes at the end of the statement, so the bytes are in the file before Touch
  // returns. An existing file of that exact spelling is truncated.
  void Touch(const std::string& name, const std::string& text) {
    std::ofstream(root_ + "/" + name, std::ios::binary) << text;
  }
  std::string root_;
};

TEST_F(GameDirTest, FindsFilesWithoutRegardToCaseAndCreatesLowerCase) {
  Touch("PLAYER.DAT", "abc");
  // The trailing slash is deliberate here; the other tests pass the root without one, and both
  // forms must work.
  GameDir dir(root_ + "/");
  EXPECT_EQ(dir.FindName("player.dat"), "PLAYER.DAT");
  EXPECT_EQ(dir.Size("Player.Dat"), 3);
  std::vector<uint8_t> bytes = {1, 2};
  // WriteAt on an absent name creates the file, and the spelling asked for is folded to lower
  // case.
  ASSERT_TRUE(dir.WriteAt("Fleets.Dat", 0, bytes));
  EXPECT_TRUE(std::filesystem::exists(root_ + "/fleets.dat"));
  // Rewriting keeps the existing spelling.
  ASSERT_TRUE(dir.ReplaceAll("player.dat", bytes));
  EXPECT_TRUE(std::filesystem::exists(root_ + "/PLAYER.DAT"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/player.dat"));
  // Down from 3 bytes to 2: the old tail must not survive the rewrite.
  EXPECT_EQ(dir.Size("player.dat"), 2);
}

// With two files matching one name, a lookup answers with the empty string, just as it does for an
// absent file. The text of last_error() is what tells the two apart.
TEST_F(GameDirTest, TwoSpellingsAreRefused) {
  Touch("Player.Dat", "a");
  Touch("player.dat", "b");
  GameDir dir(root_);
  EXPECT_EQ(dir.FindName("PLAYER.DAT"), "");
  EXPECT_EQ(dir.PathFor("player.dat"), "");
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(dir.ReadAll("player.dat", bytes));
  EXPECT_NE(dir.last_error().find("two spellings"), std::string::npos) << dir.last_error();
  // The clash is reported once, under the lower-case name, not once for each file.
  EXPECT_EQ(dir.DuplicateSpellings(), std::vector<std::string>{"player.dat"});
}

// Lookups keep what they learnt of the directory between calls; files made,
// removed and renamed behind the program's back must still be seen at once.
TEST_F(GameDirTest, LookupsSeeChangesMadeByOtherPrograms) {
  namespace fs = std::filesystem;
  GameDir dir(root_);
  // This lookup makes the object learn an empty directory, so the next one fails if that knowledge
  // is reused unchecked.
  EXPECT_EQ(dir.FindName("results.dat"), "");
  Touch("RESULTS.DAT", "1");
  EXPECT_EQ(dir.FindName("results.dat"), "RESULTS.DAT");
  // A rename leaves the number of entries as it was, so counting them would not reveal it.
  fs::rename(root_ + "/RESULTS.DAT", root_ + "/Results.Dat");
  EXPECT_EQ(dir.FindName("RESULTS.DAT"), "Results.Dat");
  fs::remove(root_ + "/Results.Dat");
  EXPECT_FALSE(dir.Exists("results.dat"));
  Touch("results.dat", "12");
  EXPECT_EQ(dir.Size("Results.Dat"), 2);
  // On a case-sensitive file system this makes a second file beside results.dat, and the name
  // becomes ambiguous until one of them goes.
  Touch("Results.Dat", "123");
  EXPECT_EQ(dir.FindName("results.dat"), "");
  EXPECT_EQ(dir.PathFor("RESULTS.DAT"), "");
  fs::remove(root_ + "/results.dat");
  EXPECT_EQ(dir.FindName("results.dat"), "Results.Dat");
  // A token made by another node in any spelling is seen by the next take.
  std::vector<uint8_t> zero = {0};
  // Asked first so that the object has just learnt that the token is absent when the other
  // spelling appears.
  EXPECT_FALSE(dir.Exists("Fleets.Tok"));
  Touch("FLEETS.TOK", "");
  // Exclusive creation of fleets.tok by the kernel would succeed beside FLEETS.TOK, so kExists has
  // to come from a fresh look at the directory without regard to case.
  EXPECT_EQ(dir.CreateExclusive("Fleets.Tok", zero), GameDir::CreateResult::kExists);
  fs::remove(root_ + "/FLEETS.TOK");
  EXPECT_EQ(dir.CreateExclusive("Fleets.Tok", zero), GameDir::CreateResult::kCreated);
  EXPECT_EQ(dir.FindName("FLEETS.TOK"), "fleets.tok");
}

TEST_F(GameDirTest, RecordLevelReadWriteAndAppend) {
  GameDir dir(root_);
  std::vector<uint8_t> rec1(10, 1), rec2(10, 2);
  // Append returns the offset where the record begins: 0 in the new file, then 10 after the first
  // ten bytes.
  EXPECT_EQ(dir.Append("x.dat", rec1), 0);
  EXPECT_EQ(dir.Append("x.dat", rec2), 10);
  std::vector<uint8_t> patch(10, 9);
  // Overwrites bytes 10 to 19, the second record, in place; the file stays 20 bytes long.
  ASSERT_TRUE(dir.WriteAt("x.dat", 10, patch));
  std::vector<uint8_t> back(10);
  ASSERT_TRUE(dir.ReadAt("X.DAT", 10, back));
  EXPECT_EQ(back, patch);
  // Ten bytes from offset 15 would reach 25, but the file ends at 20. A partial read counts as
  // failure.
  EXPECT_FALSE(dir.ReadAt("x.dat", 15, back));  // short read at the end
}

TEST_F(GameDirTest, ReplaceAllKeepsModeAndLeavesNoTemporary) {
  Touch("planets.dat", "old");
  // 0640 is unlike the usual mode of a new file, so a replacement that did not copy the old mode
  // would show.
  chmod((root_ + "/planets.dat").c_str(), 0640);
  GameDir dir(root_);
  std::vector<uint8_t> bytes = {'n', 'e', 'w'};
  ASSERT_TRUE(dir.ReplaceAll("planets.dat", bytes));
  struct stat st;
  ASSERT_EQ(stat((root_ + "/planets.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A temporary file left behind would make this 2.
  EXPECT_EQ(dir.List().size(), 1u);
}

// What this object changes itself it sees at once without listing the
// directory again: one stat of the directory per change, none per lookup.
TEST_F(GameDirTest, OwnChangesNeedNoNewListing) {
  Touch("PLAYER.SAV", "old");
  Touch("other.dat", "x");
  GameDir dir(root_);
  ASSERT_TRUE(dir.Exists("other.dat"));  // the first listing
  const std::vector<uint8_t> none;
  // One change made through the object, with the lookups that must be right straight after it. The
  // lambdas hold dir by reference, so the steps must not outlive it.
  struct Step {
    const char* what;
    std::function<bool()> change;
    std::vector<std::pair<const char*, const char*>> found;  // name -> spelling ("" = absent)
  };
  // The order matters: the staging file made in the second step is the source of the rename in the
  // third, and the token from the first is removed in the last.
  const Step steps[] = {
      {"token made", [&] { return dir.CreateExclusive("Main.Tok", none) == GameDir::CreateResult::kCreated; },
       {{"MAIN.TOK", "main.tok"}}},
      {"staging file made", [&] { return dir.ReplaceAll("player.sav.tmp", none); },
       {{"player.sav.tmp", "player.sav.tmp"}}},
      {"renamed over the old spelling", [&] { return dir.Rename("player.sav.tmp", "Player.Sav"); },
       {{"player.sav.tmp", ""}, {"player.sav", "PLAYER.SAV"}}},
      {"token removed", [&] { return dir.Remove("main.tok"); }, {{"main.tok", ""}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.change());
    for (auto [name, spelling] : step.found) {
      // The counter runs on over the object's life, so the cost of one lookup is the difference
      // around it.
      const uint64_t before = dir.system_calls();
      EXPECT_EQ(dir.FindName(name), spelling) << name;
      // The directory's stat and one stat of the entry; a listing is more.
      EXPECT_LE(dir.system_calls() - before, 3u) << name;
    }
    // A file no step touches must still be found, which shows that the change did not upset the
    // rest of what is remembered.
    EXPECT_EQ(dir.FindName("other.dat"), "other.dat");
  }
  std::vector<std::string> names = dir.List();
  // Sorted so that the test does not depend on the order of List(). Upper case sorts before lower
  // case in ASCII.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PLAYER.SAV", "other.dat"}));
}

// A set changes no target before its commit; each commit puts one file in
// place with the old file's spelling and mode; what is not committed leaves
// nothing behind.
TEST_F(GameDirTest, ReplacementSetChangesTargetsOnlyAtCommit) {
  Touch("PLANETS.DAT", "old planets");
  chmod((root_ + "/PLANETS.DAT").c_str(), 0640);
  Touch("fleets.dat", "old fleets");
  Touch("results.dat", "reports");
  GameDir dir(root_);
  // The result of ReadAll is ignored; a failed read shows up as text that does not match.
  auto read = [&](const char* name) {
    std::vector<uint8_t> bytes;
    dir.ReadAll(name, bytes);
    return std::string(bytes.begin(), bytes.end());
  };
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  {
    // The inner block matters: the set is destroyed at its end, and that is when the staged but
    // uncommitted player.dat must be cleaned up.
    ReplacementSet set(dir);
    EXPECT_EQ(set.Stage("planets.dat", text("new planets")), 0);
    // The third argument names the temporary file, which is how the test can look for it below.
    EXPECT_EQ(set.Stage("Fleets.Dat", text("new fleets"), "fleets.dat.tmp"), 1);
    EXPECT_EQ(set.Stage("player.dat", text("new empires")), 2);
    EXPECT_TRUE(dir.Exists("fleets.dat.tmp"));
    // Adds a file to be synced along with the staged ones without replacing it. The index returned
    // is for also_synced(), not for Commit().
    const int reports = set.AlsoSync("results.dat");
    EXPECT_EQ(set.AlsoSync("absent.dat"), -1);  // nothing to sync
    EXPECT_FALSE(set.also_synced(reports));
    EXPECT_EQ(read("planets.dat"), "old planets");
    EXPECT_EQ(read("fleets.dat"), "old fleets");
    ASSERT_TRUE(set.Sync());
    EXPECT_TRUE(set.also_synced(reports));
    for (int i = 0; i < set.size(); ++i) EXPECT_TRUE(set.ready(i)) << i;
    // Sync makes the new contents ready but must not yet put them in place.
    EXPECT_EQ(read("planets.dat"), "old planets");
    ASSERT_TRUE(set.Commit(0));
    EXPECT_FALSE(set.Commit(0));  // once only
    EXPECT_EQ(read("planets.dat"), "new planets");
    EXPECT_EQ(read("fleets.dat"), "old fleets");
    ASSERT_TRUE(set.Commit(1));
    EXPECT_TRUE(dir.SyncDirectory());
    // player.dat, staged and synced, is never committed.
  }
  EXPECT_EQ(read("fleets.dat"), "new fleets");
  EXPECT_FALSE(dir.Exists("player.dat"));
  EXPECT_TRUE(std::filesystem::exists(root_ + "/PLANETS.DAT"));
  struct stat st;
  ASSERT_EQ(stat((root_ + "/PLANETS.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // PLANETS.DAT, fleets.dat and results.dat; a remaining temporary for player.dat would be a
  // fourth.
  EXPECT_EQ(dir.List().size(), 3u) << "a temporary file was left";
}

// A file that already holds the bytes is kept (same inode, no temporary
// file) and still synced; one whose bytes differ, even at the same size, is
// replaced.
TEST_F(GameDirTest, ReplacementSetKeepsAFileThatHoldsTheBytes) {
  // An empty `before` means that no file exists at the start, not that there is an empty one.
  struct Case {
    const char* what;
    std::string before, after;
    bool kept;
  };
  const Case cases[] = {
      {"same bytes", "abc", "abc", true},
      {"same size", "abc", "abd", false},
      {"longer", "abc", "abcd", false},
      {"absent", "", "abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directory(root_);
    if (!c.before.empty()) Touch("Planets.Dat", c.before);
    GameDir dir(root_);
    uint64_t device = 0, inode = 0, device_now = 0, inode_now = 0;
    // Not asserted, because in the absent case there is no file to identify.
    dir.Identity("planets.dat", device, inode);
    std::vector<uint8_t> bytes(c.after.begin(), c.after.end());
    ReplacementSet set(dir);
    int i = set.StageUnlessSame("planets.dat", bytes);
    ASSERT_EQ(i, 0);
    EXPECT_EQ(set.kept(i), c.kept);
    // Kept: the file alone, 1. Absent before: the temporary alone, 1. Replaced: the old file and
    // the temporary, 2.
    EXPECT_EQ(dir.List().size(), c.kept ? 1u : c.before.empty() ? 1u : 2u);
    ASSERT_TRUE(set.Sync());
    EXPECT_TRUE(set.ready(i));
    // Commit succeeds for a kept file too, so a caller need not treat it apart.
    ASSERT_TRUE(set.Commit(i));
    ASSERT_TRUE(dir.Identity("planets.dat", device_now, inode_now));
    // The old file and its replacement exist side by side until the commit, so they cannot share
    // an inode number.
    EXPECT_EQ(inode_now == inode, c.kept);
    std::vector<uint8_t> now;
    ASSERT_TRUE(dir.ReadAll("planets.dat", now));
    EXPECT_EQ(now, bytes);
    EXPECT_EQ(dir.List().size(), 1u);
  }
}

TEST_F(GameDirTest, ReplacementSetFailuresLeaveTheOldFiles) {
  Touch("bases.dat", "old bases");
  GameDir dir(root_);
  std::vector<uint8_t> bytes = {'x'};
  ReplacementSet set(dir);
  // A temporary file that cannot be made (a directory in its place).
  std::filesystem::create_directory(root_ + "/bases.dat.tmp");
  EXPECT_EQ(set.Stage("bases.dat", bytes, "bases.dat.tmp"), -1);
  EXPECT_FALSE(dir.last_error().empty());
  // A failed Stage adds no entry, so the next one still gets index 0.
  EXPECT_EQ(set.size(), 0);
  // Dropped before its commit.
  int i = set.Stage("bases.dat", bytes);
  ASSERT_EQ(i, 0);
  // A dropped entry keeps its index but is finished: a second Drop, ready() and Commit() all
  // answer false, while Sync() still succeeds.
  EXPECT_TRUE(set.Drop(i));
  EXPECT_FALSE(set.Drop(i));
  EXPECT_TRUE(set.Sync());
  EXPECT_FALSE(set.ready(i));
  EXPECT_FALSE(set.Commit(i));
  std::vector<uint8_t> now;
  dir.ReadAll("bases.dat", now);
  EXPECT_EQ(std::string(now.begin(), now.end()), "old bases");
  EXPECT_EQ(dir.List().size(), 2u);  // bases.dat and the blocking directory
}

TEST_F(GameDirTest, ExclusiveCreationHasOneWinnerAcrossProcesses) {
  GameDir dir(root_);
  std::vector<uint8_t> zero = {0};
  Touch("FLEETS.TOK", "");
  EXPECT_EQ(dir.CreateExclusive("fleets.tok", zero), GameDir::CreateResult::kExists);
  const int kProcs = 8;
  pid_t pids[kProcs];
  for (int i = 0; i < kProcs; ++i) {
    pids[i] = fork();
    if (pids[i] == 0) {
      // A GameDir of its own for each child, so that the processes share nothing but the directory
      // itself.
      GameDir child(root_);
      // _exit ends the child here. If it returned into the test, it would go on to TearDown and
      // delete the directory while the others still race. Exit status 0 stands for winning.
      _exit(child.CreateExclusive("race.tok", zero) == GameDir::CreateResult::kCreated ? 0 : 1);
    }
  }
  int winners = 0;
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status and is not taken for a winner.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++winners;
  }
  EXPECT_EQ(winners, 1);
}

}  // namespace
}  // namespace va
