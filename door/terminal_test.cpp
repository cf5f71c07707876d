/*
 * Checks the character layer through a fixture that stands in for the caller's line, the console
 * and the clock-driven waits. Most tests queue bytes or local keys, call one routine, and then
 * compare what was sent, what the local screen shows and which state flags are left. The ring
 * tests call ReceiveByte and TakeFromRing directly where exact bytes matter, while others go
 * through GetKey or SendText so that the line is serviced on the way. Each test builds its own
 * fixture, but the hangup flag lies outside it and has to be reset by hand.
 */
#include "door/terminal.h"

#include <gtest/gtest.h>

#include "door/ansi.h"
#include "door/door_test_fixture.h"

namespace va {
namespace {

// Seven bytes arrive and four keys come out: the line feed, 0x80 and 0xFF are dropped without
// disturbing the order of the rest. The pending count of 0 proves that they were not stored behind
// the CR.
TEST(ReceiveRing, KeepsOrderAndDropsLineFeedsAndHighCharacters) {
  DoorFixture f;
  f.line->to_door = {'a', '\n', 'b', 0x80, 0xFF, 'c', '\r'};
  std::string got;
  for (int i = 0; i < 4; ++i) got.push_back(static_cast<char>(GetKey(f.door)));
  EXPECT_EQ(got, "abc\r");
  EXPECT_EQ(f.door.term.pending, 0);
}

TEST(ReceiveRing, TheNulOrLineFeedAfterACarriageReturnIsDropped) {
  struct Case {
    std::string received;
    std::string ring;
  };
  // Strings that contain a NUL are built with an explicit length, because a plain literal would
  // end at the NUL and the case would test less than it shows.
  const Case cases[] = {
      {std::string("a\r\0b", 4), "a\rb"},
      {std::string("\r\0\r\0", 4), "\r\r"},
      {std::string("\r\n\0", 3), std::string("\r\0", 2)},  // only right after the CR
      {std::string("x\0y", 3), std::string("x\0y", 3)},        // a NUL of its own is a key
  };
  for (const Case& c : cases) {
    DoorFixture f;
    for (char ch : c.received) ReceiveByte(f.door, static_cast<uint8_t>(ch));
    std::string got;
    // The loop tests for >= 0 and not for a true value, since a NUL is a valid key here and only
    // -1 means empty.
    for (int b; (b = TakeFromRing(f.door)) >= 0;) got.push_back(static_cast<char>(b));
    EXPECT_EQ(got, c.ring) << testing::PrintToString(c.received);
  }
}

TEST(ReceiveRing, ControlKeysSteerOutputAndNeverReachTheRing) {
  struct Case {
    std::string typed;
    bool pause, abort;
    int pending;
  };
  // In the third case the hex escape ends before the x, which is no hex digit, so the string is
  // Ctrl-S followed by the letter.
  const Case cases[] = {
      {"\x13", true, false, 0},       // Ctrl-S pauses
      {"\x13\x13", false, false, 0},  // a second Ctrl-S resumes
      {"\x13x", false, false, 1},     // any character resumes, and is kept
      {"\x13\x0b", false, true, 0},   // Ctrl-K aborts and resumes
      {"\x18", false, true, 0},       // Ctrl-X aborts
  };
  for (const Case& c : cases) {
    DoorFixture f;
    for (char ch : c.typed) ReceiveByte(f.door, static_cast<uint8_t>(ch));
    EXPECT_EQ(f.door.term.pauseOutput, c.pause) << c.typed;
    EXPECT_EQ(f.door.term.abortOutput, c.abort) << c.typed;
    EXPECT_EQ(f.door.term.pending, c.pending) << c.typed;
  }
}

// Of 2005 bytes the last 5 are dropped. Taking 1500 leaves 500, so 1500 of the 1505 z fit and wrap
// to the start of the ring. The remaining 500 digits must come out before the first z.
TEST(ReceiveRing, FullRingDropsAndWrapsAround) {
  DoorFixture f;
  for (int i = 0; i < 2005; ++i) ReceiveByte(f.door, static_cast<uint8_t>('0' + i % 10));
  EXPECT_EQ(f.door.term.pending, 2000);
  for (int i = 0; i < 1500; ++i) EXPECT_EQ(TakeFromRing(f.door), '0' + i % 10);
  for (int i = 0; i < 1505; ++i) ReceiveByte(f.door, 'z');
  EXPECT_EQ(f.door.term.pending, 2000);
  for (int i = 1500; i < 2000; ++i) EXPECT_EQ(TakeFromRing(f.door), '0' + i % 10);
  EXPECT_EQ(TakeFromRing(f.door), 'z');
}

TEST(SendChar, CallerPauseHoldsOutputUntilTheNextCharacter) {
  DoorFixture f;
  f.link.Type("\x13");
  f.link.TypeAt(50, "x");
  SendText(f.door, "hi");
  EXPECT_EQ(f.Sent(), "hi");
  EXPECT_GE(f.link.reads(), 50);  // nothing went out before the x arrived
  EXPECT_FALSE(f.door.term.pauseOutput);
  // The x that lifted the pause was also stored, so it is still there as a key.
  EXPECT_EQ(GetKey(f.door), 'x');
}

TEST(SendChar, CarrierLossEndsEveryWait) {
  // Paused output, output held by flow control, and a key wait.
  for (int which = 0; which < 3; ++which) {
    DoorFixture f;
    f.link.HangUpAt(30);
    if (which == 0) {
      f.link.Type("\x13");
      SendText(f.door, "held");
    } else if (which == 1) {
      f.line->clear_to_send = false;
      SendText(f.door, "held");
    } else {
      EXPECT_EQ(GetKey(f.door), ' ');
    }
    EXPECT_TRUE(f.door.call.doorClosing) << which;
    EXPECT_TRUE(f.door.term.lineLost) << which;
    // Nothing may be sent late either: once the door is closing, the held text is given up.
    EXPECT_EQ(f.Sent(), "") << which;
  }
}

TEST(SendChar, HangupSignalClosesTheDoor) {
  DoorFixture f;
  SetHangupSignalled(true);
  EXPECT_EQ(GetKey(f.door), ' ');
  EXPECT_TRUE(f.door.call.doorClosing);
  // The flag belongs to no fixture. Left set, it would make ServiceLink close the door in the
  // tests that run after this one.
  SetHangupSignalled(false);
}

// The caller gets the backspace and the bell as raw bytes, while the local side interprets them.
// In currentLine the backspace removes the b and the bell is not stored, which leaves a and c.
TEST(SendChar, RemoteLineAndMirror) {
  DoorFixture f;
  SendLine(f.door, "Hello");
  SendText(f.door, "ab\bc\a");
  EXPECT_EQ(f.Sent(), "Hello\r\nab\bc\a");
  EXPECT_EQ(f.Row(1), "Hello");
  EXPECT_EQ(f.Row(2), "ac");  // the mirrored backspace erases
  EXPECT_EQ(f.console.bell_count(), 0);  // a remote bell is not sounded locally
  ASSERT_EQ(f.door.term.currentLine.size(), 2u);
  EXPECT_EQ(f.door.term.currentLine[1].ch, 'c');
}

TEST(SendChar, SnoopOffLeavesTheLocalScreenAlone) {
  DoorFixture f;
  f.door.call.localDisplay = false;
  SendLine(f.door, "secret");
  EXPECT_EQ(f.Sent(), "secret\r\n");
  EXPECT_EQ(f.Row(1), "");
}

// Port 0 makes the call local, so nothing is sent, the bell sounds on the console, and a CR alone
// also moves to the next row.
TEST(SendChar, LocalCallRingsAndMovesDownOnCarriageReturn) {
  DoorFixture f(0);
  SendText(f.door, "one\r\a");
  SendText(f.door, "two");
  EXPECT_EQ(f.Row(1), "one");
  EXPECT_EQ(f.Row(2), "two");
  EXPECT_EQ(f.console.bell_count(), 1);
  EXPECT_EQ(f.Sent(), "");
}

// The escape sequences around b take no cells of the line but do change the attribute kept with
// it: 7, then 14, then 7. A CR empties the line, and 300 characters without one stop at 255.
TEST(SendChar, CurrentLineKeepsAttributesAndIsBounded) {
  DoorFixture f;
  f.door.term.ansiColors = true;
  SendText(f.door, "a" + Highlight(f.door, "b") + "c");
  ASSERT_EQ(f.door.term.currentLine.size(), 3u);
  EXPECT_EQ(f.door.term.currentLine[0].attr, 7);
  EXPECT_EQ(f.door.term.currentLine[1].attr, 14);
  EXPECT_EQ(f.door.term.currentLine[2].attr, 7);
  SendLine(f.door, std::string(300, 'x'));
  EXPECT_TRUE(f.door.term.currentLine.empty());
  SendText(f.door, std::string(300, 'y'));
  EXPECT_EQ(f.door.term.currentLine.size(), 255u);
}

TEST(GetKey, LocalKeysAreMergedOnlyWhenTheCallIsShown) {
  DoorFixture shown;
  shown.console.PushKeys("q");
  EXPECT_EQ(GetKey(shown.door), 'q');

  DoorFixture hidden;
  hidden.door.call.localDisplay = false;
  hidden.console.PushKeys("q");
  hidden.console.PushKey(ExtendedKey(kScanF1));  // not a sysop key: dropped
  hidden.link.TypeAt(20, "r");
  EXPECT_EQ(GetKey(hidden.door), 'r');
  // The q and the F1 were read and discarded, not left to turn up in a later GetKey.
  EXPECT_EQ(hidden.console.keys_left(), 0u);
}

TEST(GetKey, SysopKeysCloseTheDoor) {
  struct Case {
    int port;
    int scan;
    bool closes;
    std::string said;
  };
  const Case cases[] = {
      {1, kScanF8, true, "\r\nDoor forced closed - sysop initiated.\r\n\r\n"},
      {1, kScanF2, true, "\r\nLine disconnect - sysop initiated.\r\n"},
      {0, kScanF8, true, ""},
  };
  for (const Case& c : cases) {
    DoorFixture f(c.port);
    f.console.PushKey(ExtendedKey(c.scan));
    EXPECT_EQ(GetKey(f.door), ' ');
    EXPECT_EQ(f.door.call.doorClosing, c.closes);
    EXPECT_EQ(f.Sent(), c.said);
  }
  DoorFixture f;
  f.console.PushKey(ExtendedKey(kScanF2));
  GetKey(f.door);
  EXPECT_EQ(f.line->drops, 1);
  // The three rows are joined because the test cares that the message is shown, not on which row.
  EXPECT_TRUE(Contains(f.Row(1) + f.Row(2) + f.Row(3), "Lowering DTR for 3 seconds..."));
}

// HangUp returns with the door still open, so GetKey calls itself again and that nested call
// returns the x. The message takes the prompt's place in row 1 with attribute 15, and the prompt
// comes back in row 3 with its old attribute 7.
TEST(GetKey, HangUpInALocalCallOnlyExplains) {
  DoorFixture f(0);
  SendText(f.door, "Command: ");
  f.console.PushKey(ExtendedKey(kScanF2));
  f.console.PushKeys("x");
  EXPECT_EQ(GetKey(f.door), 'x');
  EXPECT_FALSE(f.door.call.doorClosing);
  EXPECT_EQ(f.Row(1), "Modem not in use.");
  EXPECT_EQ(f.Row(3), "Command:");
  EXPECT_EQ(f.console.screen().At(1, 1).attr, 15);
  EXPECT_EQ(f.console.screen().At(1, 3).attr, 7);
}

// The search resumes one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GetKey, TenNestedChatsGiveABlank) {
  DoorFixture f;
  std::vector<int> keys;
  for (int i = 0; i < 10; ++i) {
    keys.push_back(ExtendedKey(kScanF10));
    keys.push_back(27);
  }
  f.SysopTypes(keys);
  // The tenth level takes its F10 and gives up instead of chatting again.
  EXPECT_EQ(GetKey(f.door), ' ');
  EXPECT_FALSE(f.door.call.doorClosing) << f.Sent();
  // A depth of 0 shows that all ten levels undid their count on the way out.
  EXPECT_EQ(f.door.term.getKeyDepth, 0);
  EXPECT_EQ(Count(f.Sent(), "Sysop needs to chat: "), 9);
  EXPECT_EQ(f.door.term.inChat, false);
}

TEST(FlushInput, EmptiesTheRingWithANotice) {
  DoorFixture f;
  // With an empty ring there is no notice at all.
  FlushInput(f.door);
  EXPECT_EQ(f.Sent(), "");
  f.link.Type("abc");
  FlushInput(f.door);
  EXPECT_EQ(f.Sent(), "\r\nFlushing buffer: \r\n\r\n");
  EXPECT_EQ(f.door.term.pending, 0);
}

TEST(LocalKeysDuringOutput, PauseAndAbort) {
  DoorFixture f;
  f.console.PushKey(0x18);  // Ctrl-X: abort, removed
  SendText(f.door, "a");
  EXPECT_TRUE(f.door.term.abortOutput);
  EXPECT_EQ(f.console.keys_left(), 0u);
  f.console.PushKeys("z");  // printable: stays for GetKey
  SendText(f.door, "b");
  EXPECT_EQ(f.console.keys_left(), 1u);
  // The a went out although abortOutput was set: SendChar only records the request, and stopping
  // is left to the code that produces the text.
  EXPECT_EQ(f.Sent(), "ab");
}

TEST(StatusLine, DrawsNameSpeedMinutesAndKeys) {
  DoorFixture f;
  // The padded name is 25 characters long, so the speed field must overwrite its tail.
  f.door.call.callerFullName = "JANE QUASAR              ";
  f.door.call.lineSpeed = 2400;
  SetSpeedText(f.door.call);
  DrawStatusLine(f.door);
  const std::string row = f.Row(25);
  EXPECT_EQ(row.substr(0, 12), " JANE QUASAR");
  // The literals are split after \xb3 because a following digit or F would be read as part of the
  // hex escape. Index 21 in the string is screen column 22.
  EXPECT_EQ(row.substr(21, 7), "\xb3" "2400 \xb3");
  EXPECT_EQ(row.substr(28, 16), "060 Minutes Left");
  EXPECT_EQ(row.substr(45), "\xb3" "F2-Hang Up\xb3" "F8-Close Door\xb3" "F10-Chat");
  const Screen& s = f.console.screen();
  EXPECT_EQ(s.At(2, 25).attr, 0x71);   // blue on light grey
  EXPECT_EQ(s.At(47, 25).attr, 0x74);  // key label in red
  EXPECT_EQ(s.At(1, 1).ch, 196);
  EXPECT_EQ(s.At(79, 1).ch, 196);
  EXPECT_EQ(s.At(80, 1).ch, ' ');
  EXPECT_EQ(s.At(1, 2).attr, 0x1E);  // yellow on blue main window
  EXPECT_EQ(s.window().bottom, 24);
}

}  // namespace
}  // namespace va
