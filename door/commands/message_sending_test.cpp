/*
 * Sends messages in a real game directory and then reads the files back, checking records, chain
 * ends, log and screen text. GameFixture keeps a loaded game of its own beside the session.
 * TransmitMessage is given that game directly, but SendMessage uses the session's, so tests of the
 * command copy it over first. The fixture's own SendMessage plays another node that writes to the
 * files.
 */
#include "door/commands/message_sending.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "door/game_test_fixture.h"
#include "gamedb/tokens.h"

namespace va {
namespace {

MessageRecord MessageAt(GameFixture& f, int k) {
  MessageRecord r;
  f.Messages().Read(k, r);
  return r;
}

TEST(MessageSending, AFirstMessageSetsBothChainEnds) {
  GameFixture f;
  // Leaves the message file in place but empty, so the first record written is number 1.
  f.Messages().ReplaceAll({});
  f.LoadFiles();
  int k = 0;
  ASSERT_EQ(TransmitMessage(f.call.s, f.game, 2, {"Hello", "World"}, &k), SendOutcome::kSent);
  EXPECT_EQ(k, 1);
  const EmpireRecord e = f.ReadEmpire(2);
  EXPECT_EQ(e.first_message, 1);
  EXPECT_EQ(e.last_message, 1);
  EXPECT_EQ(f.game.empire(2).last_message, 1);
  ASSERT_EQ(f.Messages().Count(), 2);
  const char* texts[] = {"Hello", "World"};
  // Both lines belong to one message, so both records hold the same line count and links. The
  // links are 0 because no other message comes before or after it.
  for (int i = 0; i < 2; ++i) {
    const MessageRecord r = MessageAt(f, 1 + i);
    EXPECT_EQ(r.text, texts[i]);
    EXPECT_EQ(r.prev_link, 0);
    EXPECT_EQ(r.next_link, 0);
    EXPECT_EQ(r.year, 3004);
    EXPECT_EQ(r.line_count, 2);
    EXPECT_EQ(r.sender, 1);
  }
  // Both token files must be gone again once the call returns.
  for (const char* tok : {kDoorMessagesTok, kPlayerTok}) EXPECT_FALSE(f.call.dir.Exists(tok));
}

TEST(MessageSending, ANewMessageGoesBehindTheChainAsItIsOnDisk) {
  GameFixture f;
  f.Messages().ReplaceAll({});
  f.LoadFiles();
  // Sent by another node after this call loaded the game.
  const int first = f.SendMessage(2, 3, {"one"});
  const int second = f.SendMessage(2, 4, {"two", "lines"});
  int k = 0;
  ASSERT_EQ(TransmitMessage(f.call.s, f.game, 2, {"three"}, &k), SendOutcome::kSent);
  EXPECT_EQ(k, 4);
  EXPECT_EQ(MessageAt(f, second).next_link, k);
  EXPECT_EQ(MessageAt(f, k).prev_link, second);
  const EmpireRecord e = f.ReadEmpire(2);
  EXPECT_EQ(e.first_message, first);
  EXPECT_EQ(e.last_message, k);
  EXPECT_EQ(f.game.empire(2).first_message, first);
  auto store = f.Messages();
  TextWalk walk = WalkTextChain<MessageChain>(store, e);
  ASSERT_TRUE(walk.ok());
  // The walk counts messages, not records: three messages take up four records.
  ASSERT_EQ(walk.items.size(), 3u);
  EXPECT_EQ(walk.items[2].record, k);
}

TEST(MessageSending, AMissingMessageBase) {
  struct Case {
    const char* what;
    bool someone_has_messages;
    SendOutcome outcome;
    const char* shown;
    const char* logged;
  };
  const Case cases[] = {
      {"recreated when no chain needs it", false, SendOutcome::kSent, "Unable to find message base - recreating...",
       "Message base not found - recreating..."},
      {"refused when a chain needs it", true, SendOutcome::kNoMessageBase,
       "Message base MISSING! Please notify the sysop.", "Message base is MISSING"},
  };
  for (const Case& c : cases) {
    GameFixture f;
    f.LoadFiles();
    // Set in the loaded game only, which is where the check for existing chains looks. The player
    // file stays unchanged.
    if (c.someone_has_messages) f.game.empire(3).first_message = f.game.empire(3).last_message = 1;
    f.call.dir.Remove(kMessageFile);
    EXPECT_EQ(TransmitMessage(f.call.s, f.game, 2, {"hi"}), c.outcome) << c.what;
    EXPECT_TRUE(Has(f.Sent(), c.shown)) << c.what;
    EXPECT_TRUE(Has(f.Log(), c.logged)) << c.what;
    EXPECT_EQ(f.call.dir.Exists(kMessageFile), !c.someone_has_messages) << c.what;
    // In a recreated file the message starts at record 1, while a refusal leaves the addressee's
    // chain empty on disk.
    EXPECT_EQ(f.ReadEmpire(2).last_message, c.someone_has_messages ? 0 : 1) << c.what;
  }
}

TEST(MessageSending, AFailedWriteLinksNothingAndIsNotReportedAsSent) {
  GameFixture f;
  f.Messages().ReplaceAll({});
  // Sent before the files are loaded, so the game starts with a chain whose ends must survive the
  // failed attempt.
  const int old = f.SendMessage(2, 3, {"earlier"});
  f.LoadFiles();
  // Every write to the message base fails (no space left).
  ASSERT_TRUE(f.call.dir.Remove(kMessageFile));
  // /dev/full is a Linux device that refuses every write as if the disk were full.
  ASSERT_EQ(symlink("/dev/full", f.call.dir.PathFor(kMessageFile).c_str()), 0);
  f.call.s.commands.message.addressee = 2;
  f.call.s.commands.message.lines = {"never", "arrives"};
  // SendMessage works on the session's game, so it needs the one loaded above.
  f.call.s.game = f.game;
  f.Type("y\r");
  SendMessage(f.call.s);
  const std::string sent = f.Sent();
  EXPECT_TRUE(Has(sent, "Message not sent.")) << sent;
  EXPECT_FALSE(Has(sent, "Transmission sent."));
  // Checks only the words shared by the read and write failures, so the test does not depend on
  // which step fails first.
  EXPECT_TRUE(Has(f.Log(), "Unable to"));
  const EmpireRecord e = f.ReadEmpire(2);
  EXPECT_EQ(e.first_message, old);
  EXPECT_EQ(e.last_message, old);
  EXPECT_EQ(f.call.s.commands.message.lineCount(), 2);  // still in memory
  for (const char* tok : {kDoorMessagesTok, kPlayerTok}) EXPECT_FALSE(f.call.dir.Exists(tok));
}

TEST(MessageSending, TheSendCommandConfirmsFirst) {
  struct Case {
    const char* typed;
    bool sent;
  };
  // A bare return must act like n, since the prompt shows N as the default.
  for (const Case& c : {Case{"\r", false}, Case{"n\r", false}, Case{"y\r", true}}) {
    GameFixture f;
    f.Messages().ReplaceAll({});
    f.LoadFiles();
    f.call.s.game = f.game;
    f.call.s.commands.message.addressee = 3;
    f.call.s.commands.message.lines = {"Greetings"};
    f.Type(c.typed);
    SendMessage(f.call.s);
    const std::string out = f.Sent();
    EXPECT_TRUE(Has(out, "Transmit message to " + f.game.empire(3).empire_name + "? Y/[N] -> ")) << out;
    EXPECT_EQ(Has(out, "Transmission sent."), c.sent) << c.typed;
    EXPECT_EQ(f.Messages().Count(), c.sent ? 1 : 0) << c.typed;
  }
}

TEST(MessageSending, StoredLinesKeepOnlyPrintableCharacters) {
  // DEL is just dropped here and does not erase the b before it, unlike in the editor. The byte
  // 0xb3 is kept although it lies above 127. The literal is split so that the c is not read as
  // part of the hex escape.
  EXPECT_EQ(StoredLine("a\x1b[31mb\x07\x7f\x01\xb3" "c"), "ab\xb3" "c");
  EXPECT_EQ(StoredLine(std::string(80, 'x')).size(), 72u);
}

}  // namespace
}  // namespace va
