/*
 * Runs the mailbox readers against real record files in a test game, with the caller's keys typed
 * in advance. Each test files reports or sends messages, loads the game, runs a reader and then
 * checks what was sent, what was logged or what the records on disk now hold. Whether an item is
 * stored before or after LoadFiles matters: one stored afterwards is on disk but unknown to the
 * loaded game, which is how the tests imitate another node. In the typed keys, Enter takes a
 * prompt's default, so it views, continues or keeps, and y deletes.
 */
#include "door/report_reading.h"

#include <gtest/gtest.h>

#include "door/game_test_fixture.h"
#include "gamedb/tokens.h"

namespace va {
namespace {

// Makes a three-line report, which is where the line count of 3 checked below comes from.
std::vector<std::string> Report(const std::string& what) {
  return {"From Vorathi Ascendra Maintenance Program:", what, "<end of transmission>"};
}

// Reads the record back through the file, so the checks see the stored links and not a copy held
// by the reader.
ReportRecord ReportAt(GameFixture& f, int k) {
  ReportRecord r;
  f.Reports().Read(k, r);
  return r;
}
MessageRecord MessageAt(GameFixture& f, int k) {
  MessageRecord r;
  f.Messages().Read(k, r);
  return r;
}

TEST(ReportReading, DeletingTheMiddleReportLinksItsNeighbours) {
  GameFixture f;
  int r1 = f.FileReport(1, Report("first"));
  int r2 = f.FileReport(1, Report("second"));
  int r3 = f.FileReport(1, Report("third"));
  f.LoadFiles();
  // View; keep 1; continue; delete 2; continue; keep 3.
  f.Type("\r\r\ry\r\r\r");
  ReadReports(f.call.s, f.game);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Reports: Current game year is 3004 A.D."));
  EXPECT_TRUE(Has(sent, " -> second"));
  EXPECT_TRUE(Has(sent, "Report deleted."));
  EXPECT_TRUE(Has(sent, "All reports seen."));
  EXPECT_EQ(ReportAt(f, r1).next_link, r3);
  EXPECT_EQ(ReportAt(f, r3).prev_link, r1);
  EXPECT_EQ(f.ReadEmpire(1).first_report, r1);
  EXPECT_EQ(f.ReadEmpire(1).last_report, r3);
  EXPECT_EQ(ReportAt(f, r2).line_count, 3);  // the records stay until packing
  // Both token files must be gone once the reader returns, or other nodes would be kept waiting.
  for (const char* tok : {kResultsTok, kPlayerTok}) EXPECT_FALSE(f.call.dir.Exists(tok));
}

// The message arrives after loading, so the empire in memory doesn't know of it. Writing that copy
// back would lose the message's link; the check on first_message shows that the record was read
// again before the write.
TEST(ReportReading, DeletingTheOnlyReportKeepsMessagesOthersSentMeanwhile) {
  GameFixture f;
  f.FileReport(1, Report("only"));
  f.LoadFiles();
  int msg = f.SendMessage(1, 3, {"Greetings"});
  f.Type("\ry\r");
  ReadReports(f.call.s, f.game);
  EXPECT_TRUE(Has(f.Sent(), "Results deleted."));
  EmpireRecord e = f.ReadEmpire(1);
  EXPECT_EQ(e.first_report, 0);
  EXPECT_EQ(e.last_report, 0);
  EXPECT_EQ(e.first_message, msg);
  EXPECT_EQ(f.game.player().first_report, 0);
}

// The loaded game has m1 as both first and last. On disk m2 now follows it, so deleting m1 must
// make m2 both ends and clear its previous link, and the text shown is the one for a first item.
TEST(ReportReading, DeletingAMessageThatIsNoLongerLastFollowsTheChainOnDisk) {
  GameFixture f;
  int m1 = f.SendMessage(1, 2, {"First line", "Second line"});
  f.LoadFiles();
  int m2 = f.SendMessage(1, 3, {"Arrived during the call"});
  // View; delete 1; continue; keep 2.
  f.Type("\ry\r\r\r");
  ReadMessages(f.call.s, f.game);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "From In Civil Disorder, Empire ID #2, game year: 3004 A.D."));
  EXPECT_TRUE(Has(sent, "  1> First line"));
  EXPECT_TRUE(Has(sent, "Messages deleted."));
  EXPECT_TRUE(Has(sent, "  1> Arrived during the call"));
  EXPECT_TRUE(Has(sent, "All messages seen."));
  EmpireRecord e = f.ReadEmpire(1);
  EXPECT_EQ(e.first_message, m2);
  EXPECT_EQ(e.last_message, m2);
  EXPECT_EQ(MessageAt(f, m2).prev_link, 0);
  EXPECT_NE(m1, m2);
}

// Covers a sender number that is no valid empire, a line count of 0 and a link beyond the file,
// each of which the reader must get past or report.
TEST(ReportReading, OddRecordsDoNotStopTheReader) {
  GameFixture f;
  int m = f.SendMessage(1, 40, {"From nowhere"});
  MessageRecord first = MessageAt(f, m);
  first.line_count = 0;
  f.Messages().Write(m, first);
  f.LoadFiles();
  f.Type("\r\r");
  ReadMessages(f.call.s, f.game);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "From Unknown, Empire ID #40"));
  EXPECT_TRUE(Has(sent, "  1> From nowhere"));

  // A chain end past the end of the file: logged, nothing shown, no wait.
  f.game.player().first_report = 999;
  // Gives results.dat a record, so that 999 fails the range check instead of the earlier check for
  // a missing file.
  f.FileReport(2, Report("someone else's"));
  f.Type("\r");
  ReadReports(f.call.s, f.game);
  EXPECT_TRUE(Has(f.Log(), "Report chain of empire 1 points past the end of results.dat (record 999)"));
  EXPECT_FALSE(f.call.dir.Exists(kResultsTok));
}

TEST(ReportReading, MissingFileIsReported) {
  GameFixture f;
  f.FileReport(1, Report("lost"));
  f.LoadFiles();
  // Removed only after loading, so the chain start in memory is still set and the reader gets as
  // far as opening the file.
  f.call.dir.Remove(kReportFile);
  f.Type("\r");
  ReadReports(f.call.s, f.game);
  EXPECT_TRUE(Has(f.Sent(), "Results database is MISSING! Please notify the sysop."));
  EXPECT_TRUE(Has(f.Log(), "Results database \"result.dat\" is MISSING"));
}

TEST(ReportReading, LongMessagePausesOnePageShortOfPageLines) {
  GameFixture f;
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("Line " + std::to_string(i) + ".");
  f.SendMessage(1, 2, lines);
  f.LoadFiles();
  ASSERT_EQ(f.game.player().page_lines, 24);
  f.Type("\r\r\r");  // view, More? yes, keep
  ReadMessages(f.call.s, f.game);
  std::string sent = f.Sent();
  size_t more = sent.find("More?");
  ASSERT_NE(more, std::string::npos);
  EXPECT_LT(sent.find("Line 23."), more);
  EXPECT_GT(sent.find("Line 24."), more);
  EXPECT_EQ(CountOf(sent, "More?"), 1);
}

TEST(ReportReading, StoredControlCodesNeverReachTheTerminal) {
  for (MailboxKind kind : {MailboxKind::kMessages, MailboxKind::kReports}) {
    GameFixture f;
    // The clear-screen sequence goes as a whole, while the second escape loses only its control
    // bytes, so "]0;x" stays as plain text and the line reads "Hi]0;x there!".
    const std::string line = "Hi\x1b[2J\x1b]0;x\x07 there\x01\x7f\x0c!";
    if (kind == MailboxKind::kMessages) {
      f.SendMessage(1, 2, {line});
    } else {
      f.FileReport(1, {line});
    }
    f.LoadFiles();
    f.Type("\r\r");  // view, keep
    if (kind == MailboxKind::kMessages) {
      ReadMessages(f.call.s, f.game);
    } else {
      ReadReports(f.call.s, f.game);
    }
    const std::string sent = f.Sent();
    EXPECT_TRUE(Has(sent, "Hi]0;x there!\r\n")) << sent;
    for (const char* code : {"\x1b[2J", "\x07", "\x01", "\x7f", "\x0c"}) EXPECT_FALSE(Has(sent, code));
  }
}

// The message is sent after loading, so it can only appear if the review refreshes the links
// first. The empty report mailbox gets its notice, joined straight onto the caller's first name.
TEST(ReportReading, ReviewShowsWhatArrivedDuringTheCall) {
  GameFixture f;
  f.LoadFiles();
  f.SendMessage(1, 2, {"New"});
  f.Type("\r\r");
  ReviewMailboxes(f.call.s, f.game);
  std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Jane, you have no reports pending."));
  EXPECT_TRUE(Has(sent, "  1> New"));
}

}  // namespace
}  // namespace va
