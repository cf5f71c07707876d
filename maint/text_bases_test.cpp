/*
 * Tests packing on records held in memory, and the recovery and writing of a base on files in a
 * scratch directory. The first two tests call PackTextBase directly and compare record counts,
 * links and error texts. The later ones build a small game, save its files, run PrepareTextBase
 * and check the plan, the screen lines or the file left on disk. Expected record numbers follow
 * from the order in which the items are appended, so adding or moving an append changes them.
 */
#include "maint/text_bases.h"

#include <gtest/gtest.h>

#include "gamedb/chains.h"
#include "maint/maint_console.h"
#include "maint/maint_test_game.h"

namespace va {
namespace {

using testing_game::Encoded;

// Reads an empire's items by following its links and not the order of the records, so a wrong link
// shows as missing or misplaced text. The walk is checked with EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::vector<std::string> ChainTexts(std::vector<ReportRecord>& records, const EmpireRecord& empire) {
  VectorStore<ReportRecord> store(records);
  std::vector<std::string> texts;
  TextWalk walk = WalkTextChain<ReportChain>(store, empire);
  EXPECT_TRUE(walk.ok());
  for (const TextItem& item : walk.items)
    for (const std::string& line : ReadItemLines<ReportChain>(store, item.record, item.line_count))
      texts.push_back(line);
  return texts;
}

// Turns file bytes back into records for comparison; a partial record at the end is left out.
std::vector<ReportRecord> Decode(const std::vector<uint8_t>& bytes) {
  std::vector<ReportRecord> out;
  for (size_t i = 0; i + ReportRecord::kSize <= bytes.size(); i += ReportRecord::kSize)
    out.push_back(ReportRecord::Decode(Bytes(bytes.data() + i, ReportRecord::kSize)));
  return out;
}

TEST(TextBasesTest, PackingDropsDeletedAndNonPlayerItems) {
  std::vector<ReportRecord> records;
  std::vector<EmpireRecord> empires(3);
  empires[0].ownership = kPlayer;
  empires[1].ownership = kRogue;
  empires[2].ownership = kPlayer;
  VectorStore<ReportRecord> store(records);
  // The header shared by the appended items. Its year is checked after packing, to show that
  // fields other than the links are copied unchanged.
  ReportRecord common;
  common.year = 3001;
  // Empire 1 gets three reports, empire 2 (rogue) one, empire 3 one.
  int a = AppendTextItem<ReportChain>(store, empires[0], {"a1", "a2"}, common);
  AppendTextItem<ReportChain>(store, empires[1], {"rogue"}, common);
  int b = AppendTextItem<ReportChain>(store, empires[0], {"b1", "b2", "b3"}, common);
  AppendTextItem<ReportChain>(store, empires[0], {"c1"}, common);
  AppendTextItem<ReportChain>(store, empires[2], {"d1", "d2"}, common);
  // Empire 1 deletes its middle report.
  ASSERT_TRUE(DeleteTextItem<ReportChain>(store, empires[0], b));
  // Deleting a middle item must leave the start of the chain alone.
  EXPECT_EQ(empires[0].first_report, a);

  std::vector<uint8_t> packed;
  std::vector<std::pair<int32_t, int32_t>> links;
  std::string error;
  ASSERT_TRUE(PackTextBase(TextBase::kReports, Encoded(records), empires, packed, links, error));
  std::vector<ReportRecord> out = Decode(packed);
  // Nine lines were appended; the rogue's one and the three of the deleted report go, which leaves
  // five.
  ASSERT_EQ(out.size(), 5u);
  // The two lines of "a" take records 1 and 2, so "c1" lands at 3. A last link names the first
  // record of the last item.
  EXPECT_EQ(links[0], std::make_pair(1, 3));
  // The rogue keeps no links, as its report was not packed.
  EXPECT_EQ(links[1], std::make_pair(0, 0));
  // With a single item the first and last links are equal: "d1" is at 4 and "d2" at 5.
  EXPECT_EQ(links[2], std::make_pair(4, 4));
  EXPECT_EQ(out[0].prev_link, 0);
  EXPECT_EQ(out[0].next_link, 3);
  EXPECT_EQ(out[1].next_link, 3);  // every line of an item carries its links
  EXPECT_EQ(out[2].prev_link, 1);
  EXPECT_EQ(out[2].next_link, 0);
  EXPECT_EQ(out[0].year, 3001);

  // Packing takes the empires as const and returns the links apart, so they are put in by hand
  // here before the chains are walked.
  std::vector<EmpireRecord> after = empires;
  for (int e = 0; e < 3; ++e) {
    after[e].first_report = links[e].first;
    after[e].last_report = links[e].second;
  }
  EXPECT_EQ(ChainTexts(out, after[0]), (std::vector<std::string>{"a1", "a2", "c1"}));
  EXPECT_EQ(ChainTexts(out, after[2]), (std::vector<std::string>{"d1", "d2"}));
}

TEST(TextBasesTest, BrokenChainGivesTheBasesErrorText) {
  std::vector<MessageRecord> records(2);
  records[0].line_count = 1;
  // Link 9 leads outside a base of two records, which is reported as a seek error.
  records[0].next_link = 9;
  std::vector<EmpireRecord> empires(1);
  empires[0].ownership = kPlayer;
  empires[0].first_message = 1;
  std::vector<uint8_t> packed;
  std::vector<std::pair<int32_t, int32_t>> links;
  std::string error;
  EXPECT_FALSE(PackTextBase(TextBase::kMessages, Encoded(records), empires, packed, links, error));
  EXPECT_EQ(error, "Seek error in message base");
  // An item whose lines run past the end of the file.
  records[0].next_link = 0;
  // The next link is now 0, so the line count is the only thing wrong: five lines from record 1
  // would end at record 5 of 2.
  records[0].line_count = 5;
  EXPECT_FALSE(PackTextBase(TextBase::kMessages, Encoded(records), empires, packed, links, error));
  EXPECT_EQ(error, "Error reading message base");
}

// The recovery of the report base from its backup, and the re-initialisation
// when neither it nor the links for it can be had.
TEST(TextBasesTest, LostBaseComesBackFromItsBackupOrIsReinitialised) {
  // The state of Player.Sav, which supplies the links that fit Results.Sav. The short file has 10
  // bytes, too few for the records of two empires.
  enum Player { kPlayerSavGood, kPlayerSavMissing, kPlayerSavShort };
  struct Case {
    const char* what;
    bool base_missing;  // else its chain is broken
    // When set, the work starts from Results.Sav and the live base is not tried, even if it
    // exists.
    bool restored;
    Player player_sav;
    bool results_sav;
    // The whole screen output in order, so an extra or missing line fails the case.
    std::vector<std::string> lines;
    bool reinitialised;
  };
  const std::string missing = "Unable to find and/or open results database \"Results.Dat\"";
  const std::string from_file = "Attempting to restore from backup file \"Results.Sav\"";
  const std::string reinit = "Re-initializing results database";
  const Case cases[] = {
      {"missing base, good backup", true, false, kPlayerSavGood, true, {missing, from_file}, false},
      {"missing base, no Player.Sav", true, false, kPlayerSavMissing, true,
       {missing, from_file, "Unable to restore results database - no backup player file", reinit}, true},
      {"missing base, short Player.Sav", true, false, kPlayerSavShort, true,
       {missing, from_file, "Error in backup player file - unable to recover results database", reinit}, true},
      {"broken base, good backup", false, false, kPlayerSavGood, true,
       {"Seek error in results database", "Attempting to restore results database from backup..."}, false},
      {"broken base, short Player.Sav", false, false, kPlayerSavShort, true,
       {"Seek error in results database", "Attempting to restore results database from backup...",
        "Error reading player backup file - unable to resore results database", reinit},
       true},
      {"restored, backup missing", false, true, kPlayerSavGood, false,
       {"Unable to open results database backup file \"Results.Sav\"", reinit}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_game::ScratchDir scratch;
    GameDir dir(scratch.path());
    FakeClock clock(LocalTime{2026, 3, 4, 21, 5, 0, 3});
    Rng rng(1);
    RecordingMaintScreen screen;
    MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, {}};
    MaintOutput out(ctx);

    // The backup: one report of empire 1, and Player.Sav linking to it.
    std::vector<ReportRecord> saved;
    // Two empires, so that a usable Player.Sav must hold two records. Only the first has a report,
    // of two lines at records 1 and 2.
    std::vector<EmpireRecord> saved_empires(2);
    for (EmpireRecord& e : saved_empires) e.ownership = kPlayer;
    VectorStore<ReportRecord> store(saved);
    AppendTextItem<ReportChain>(store, saved_empires[0], {"From backup", "<end of transmission>"}, ReportRecord{});
    if (c.results_sav) dir.ReplaceAll("Results.Sav", Encoded(saved));
    if (c.player_sav == kPlayerSavGood) dir.ReplaceAll("Player.Sav", Encoded(saved_empires));
    if (c.player_sav == kPlayerSavShort) dir.ReplaceAll("Player.Sav", std::vector<uint8_t>(10, 0));

    GameState game;
    game.empires = saved_empires;
    game.empires[0].first_report = game.empires[0].last_report = 5;  // a chain the live base must serve
    // Two blank records: link 5 lies past them, which gives the cases with a broken base their
    // seek error.
    if (!c.base_missing) dir.ReplaceAll(kReportFile, Encoded(std::vector<ReportRecord>(2)));

    // Backups are switched on in all cases, so the back_up check below shows that recovery alone
    // turns the copy off.
    TextBasePlan plan = PrepareTextBase(ctx, out, game, TextBase::kReports, c.restored, true);
    EXPECT_EQ(screen.lines, c.lines);
    EXPECT_EQ(plan.reinitialise, c.reinitialised);
    // The source was the backup itself or was lost, so there is nothing new to keep as a backup.
    EXPECT_FALSE(plan.back_up);
    if (c.reinitialised) {
      EXPECT_TRUE(plan.packed.empty());
      // The link 5 set above must be gone from memory too, or the empire would point into an empty
      // base.
      EXPECT_EQ(game.empires[0].first_report, 0);
    } else {
      std::vector<ReportRecord> packed = Decode(plan.packed);
      // Both lines of the one saved report. ASSERT guards the index below.
      ASSERT_EQ(packed.size(), 2u);
      EXPECT_EQ(packed[0].text, "From backup");
      // The link 5 has given way to the one from Player.Sav, and the report starts at record 1
      // with nothing after it.
      EXPECT_EQ(plan.links[0], std::make_pair(1, 1));
    }
  }
}

// A base that packing leaves as it is keeps its file (not written again);
// one that loses an item is replaced. Both give the empires their links.
TEST(TextBasesTest, OnlyABaseThatPackingChangesIsWrittenAgain) {
  // delete_one makes a gap for packing to close; replaced says whether the file on disk is
  // expected to be a new one.
  struct Case {
    const char* what;
    bool delete_one;
    bool replaced;
  };
  const Case cases[] = {{"nothing to pack", false, false}, {"a deleted report", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_game::ScratchDir scratch;
    GameDir dir(scratch.path());
    FakeClock clock(LocalTime{2026, 3, 4, 21, 5, 0, 3});
    Rng rng(1);
    RecordingMaintScreen screen;
    MaintContext ctx{clock, rng, dir, screen, TokenTiming{}, {}};
    MaintOutput out(ctx);

    GameState game;
    game.empires.resize(2);
    for (EmpireRecord& e : game.empires) e.ownership = kPlayer;
    std::vector<ReportRecord> records;
    VectorStore<ReportRecord> store(records);
    // The appends follow the order of the empires: "first" takes records 1 and 2, "second" 3 and
    // "third" 4. Packing copies in that same order, so with nothing deleted it arrives at the same
    // bytes.
    AppendTextItem<ReportChain>(store, game.empires[0], {"first", "<end of transmission>"}, ReportRecord{});
    int second = AppendTextItem<ReportChain>(store, game.empires[1], {"second"}, ReportRecord{});
    AppendTextItem<ReportChain>(store, game.empires[1], {"third"}, ReportRecord{});
    if (c.delete_one) {
      ASSERT_TRUE(DeleteTextItem<ReportChain>(store, game.empires[1], second));
    }
    const std::vector<uint8_t> before = Encoded(records);
    ASSERT_TRUE(dir.ReplaceAll(kReportFile, before));
    // The inode tells a file that was replaced from one left alone, which equal contents could not
    // show.
    uint64_t device = 0, inode = 0, device_after = 0, inode_after = 0;
    ASSERT_TRUE(dir.Identity(kReportFile, device, inode));
    // Stale links the packing puts right either way.
    game.empires[0].last_report = 99;

    TextBasePlan reports = PrepareTextBase(ctx, out, game, TextBase::kReports, false, true);
    // There is no message file and no empire has a message link, so this plan asks for no recovery
    // and no notice is expected.
    TextBasePlan messages = PrepareTextBase(ctx, out, game, TextBase::kMessages, false, true);
    EXPECT_EQ(reports.unchanged, !c.replaced);
    TextBaseNotices notices = ApplyTextBases(ctx, out, game, reports, messages);
    EXPECT_FALSE(notices.reports);
    EXPECT_FALSE(notices.messages);
    ASSERT_TRUE(dir.Identity(kReportFile, device_after, inode_after));
    EXPECT_EQ(inode_after != inode, c.replaced);
    std::vector<uint8_t> now;
    ASSERT_TRUE(dir.ReadAll(kReportFile, now));
    std::vector<ReportRecord> after = Decode(now);
    // Four records in all, or three once the one-line "second" is gone.
    EXPECT_EQ(after.size(), c.delete_one ? 3u : 4u);
    EXPECT_EQ(game.empires[0].first_report, 1);
    // The stale 99 is expected to be corrected even when the file itself is not written again.
    EXPECT_EQ(game.empires[0].last_report, 1);
    // With "second" deleted, "third" becomes the only item of the second empire's chain.
    const std::vector<std::string> expected =
        c.delete_one ? std::vector<std::string>{"third"} : std::vector<std::string>{"second", "third"};
    EXPECT_EQ(ChainTexts(after, game.empires[1]), expected);
    if (!c.replaced) {
      EXPECT_EQ(now, before);
    }
  }
}

}  // namespace
}  // namespace va
