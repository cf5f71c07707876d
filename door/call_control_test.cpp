/*
 * Drives time checks, the inactivity limit and chat through a fixture with its own clock, link and
 * console, and compares what the caller was sent with what the local screen shows. Time tests move
 * the clock by hand and call CheckTime or MinutesLeft. Inactivity and chat tests script the input
 * beforehand and then make one GetKey call, which runs the whole scene. Reading Sent() also
 * empties it, so each check sees just the text since the previous one.
 */
#include "door/call_control.h"

#include <gtest/gtest.h>

#include "door/ansi.h"
#include "door/door_test_fixture.h"

namespace va {
namespace {

// Screen column 29 is index 28 of the row string.
std::string StatusMinutes(DoorFixture& f) { return f.Row(25).substr(28, 3); }

TEST(CheckTime, WarnsAtFourToOneMinutesAndExpiresAtZero) {
  DoorFixture f(1, 10);
  std::string warnings;
  for (int minute = 10; minute >= 0; --minute) {
    CheckTime(f.door);
    // Rebuilds the three-digit field: 10 becomes 010 and 9 becomes 009.
    EXPECT_EQ(StatusMinutes(f), (minute < 10 ? "00" : "0") + std::to_string(minute));
    const std::string sent = f.Sent();
    const bool warned = Contains(sent, "Hurry - you only have ");
    EXPECT_EQ(warned, minute >= 1 && minute <= 4) << minute;
    if (warned) {
      EXPECT_TRUE(Contains(sent, "\aHurry - you only have " + std::to_string(minute) +
                                     " minute(s) left!\r\n\r\n"));
    }
    EXPECT_EQ(f.door.call.doorClosing, minute == 0) << minute;
    if (minute == 0) {
      EXPECT_EQ(sent, "\r\n\r\nSorry but your time has expired. Closing door...\r\n\r\n");
    }
    CheckTime(f.door);  // the same minute again does nothing
    EXPECT_EQ(f.Sent(), "");
    f.AdvanceMinutes(1);
  }
  EXPECT_TRUE(f.door.term.timeExpired);
}

TEST(CheckTime, LongJumpGivesOneWarningThenTheNext) {
  DoorFixture f(1, 9);
  CheckTime(f.door);
  // From 9 minutes to 2 skips the warnings at 4 and 3. They are not made up for, and the one at 1
  // minute must still come.
  f.AdvanceMinutes(7);
  CheckTime(f.door);
  EXPECT_TRUE(Contains(f.Sent(), "only have 2 minute(s)"));
  f.AdvanceMinutes(1);
  CheckTime(f.door);
  EXPECT_TRUE(Contains(f.Sent(), "only have 1 minute(s)"));
}

TEST(CheckTime, WarningRedrawsTheInterruptedLine) {
  DoorFixture f(1, 4);
  SendText(f.door, "Command: ");
  f.Sent();
  CheckTime(f.door);
  // Nine backspaces erase the nine characters of the prompt, blank included, which then returns
  // after the warning.
  EXPECT_EQ(f.Sent(), std::string(9, '\b') +
                          "\aHurry - you only have 4 minute(s) left!\r\n\r\nCommand: ");
  ASSERT_EQ(f.door.term.currentLine.size(), 9u);
}

TEST(MinutesLeft, AcrossMidnightAndLongBudgets) {
  DoorFixture f(1, 0);
  f.clock.Set(LocalTime{2024, 3, 5, 23, 50, 0, 2});
  f.door.call.startMinute = 23 * 60 + 50;
  f.door.call.minutesLeft = 30;
  // 23:50 plus 30 minutes ends at 00:20 on the next weekday, so the count has to cross midnight.
  SetCallEnd(f.door.call, 2);
  EXPECT_EQ(MinutesLeft(f.door), 30);
  f.AdvanceMinutes(20);  // 00:10 Wednesday
  EXPECT_EQ(MinutesLeft(f.door), 10);
  EXPECT_FALSE(f.door.call.doorClosing);

  f.door.call.minutesLeft = 5000;
  f.door.call.startMinute = 10;
  SetCallEnd(f.door.call, 3);
  // The end is held as a minute and a weekday, so a long budget is cut to one minute short of a
  // day: with start and clock at minute 10 the end is minute 9, and 9 - 10 + 1440 = 1439.
  EXPECT_EQ(MinutesLeft(f.door), 1439);
  EXPECT_FALSE(f.door.call.doorClosing);
}

TEST(Inactivity, BellsThenTimeout) {
  struct Case {
    int limit;
    int bells;
    int closes_after_minutes;
  };
  const Case cases[] = {{5, 3, 6}, {1, 1, 2}, {2, 2, 3}};
  for (const Case& c : cases) {
    DoorFixture f(1, 120);
    f.door.setup.keystroke_timeout = static_cast<uint16_t>(c.limit);
    const int64_t start = f.clock.MonotonicMs();
    // GetKey yields a blank when the door closes during its wait.
    EXPECT_EQ(GetKey(f.door), ' ');
    const std::string sent = f.Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), c.bells) << c.limit;
    EXPECT_TRUE(Contains(sent, "\r\nCommunication Timeout!  Perhaps some other time...\r\n"));
    EXPECT_TRUE(f.door.call.doorClosing);
    const int64_t waited = f.clock.MonotonicMs() - start;
    // The timer counts changes of the clock's minute, so the elapsed time is checked against a
    // range one minute wide.
    EXPECT_GE(waited, c.closes_after_minutes * 60000) << c.limit;
    EXPECT_LT(waited, (c.closes_after_minutes + 1) * 60000) << c.limit;
  }
}

TEST(Inactivity, OffWaitsUntilTheTimeLimit) {
  // Variant 0 has the switch on with a limit of 0, variant 1 a limit of 5 with the switch off.
  // Either disables the timer, and the 20 minutes of the call end the wait.
  for (int variant = 0; variant < 2; ++variant) {
    DoorFixture f(1, 20);
    f.door.setup.keystroke_timeout = variant == 0 ? 0 : 5;
    f.door.setup.remote_timeout_enabled = variant == 0;
    EXPECT_EQ(GetKey(f.door), ' ');
    const std::string sent = f.Sent();
    EXPECT_FALSE(Contains(sent, "Communication Timeout!"));
    EXPECT_TRUE(Contains(sent, "Sorry but your time has expired."));
  }
}

TEST(Chat, SysopAndCallerTypeUntilEsc) {
  DoorFixture f;
  f.door.term.ansiColors = true;
  SendText(f.door, "Your move: ");
  f.Sent();
  f.console.PushKey(ExtendedKey(kScanF10));
  // Two letters, a return, and the ESC that ends the chat.
  f.SysopTypes({'h', 'i', 13, 27});
  f.link.TypeAt(60, "yo");
  f.link.TypeAt(2000, "z");  // after chat: the next key
  EXPECT_EQ(GetKey(f.door), 'z');
  const std::string sent = f.Sent();
  EXPECT_TRUE(Contains(sent, "\a" + Highlight(f.door, "Sysop needs to chat: ") + "\r\n"));
  EXPECT_TRUE(Contains(sent, Echo(f.door, "y") + Echo(f.door, "o")));
  EXPECT_TRUE(Contains(sent, Highlight(f.door, "h") + Highlight(f.door, "i") + "\r\n"));
  // The interrupted prompt must be the last thing sent, in its own colour, so the caller can go on
  // answering it.
  EXPECT_TRUE(sent.ends_with("\r\n\r\n\x1b[0;37;40mYour move: ")) << sent;
  EXPECT_FALSE(f.door.term.inChat);
  EXPECT_EQ(f.Row(1).substr(0, 5), "");  // header row cleared again
}

TEST(Chat, WrapsTheLastWordAndRunsOnWithoutBlanks) {
  DoorFixture f;
  f.console.PushKey(ExtendedKey(kScanF10));
  const std::string words = std::string(70, 'a') + " bbbbbbbb" + "cd";  // 81 characters
  const std::string solid(90, 'x');
  f.link.TypeAt(60, words);
  f.link.TypeAt(400, "\r" + solid);
  f.SysopTypes({27});
  f.link.every_read = nullptr;
  f.link.At(900, [&f] { f.console.PushKey(27); });
  f.link.TypeAt(1200, "q");
  EXPECT_EQ(GetKey(f.door), 'q');
  const std::string sent = f.Sent();
  // The 80th character moves "bbbbbbbb" to the next line.
  EXPECT_TRUE(Contains(sent, std::string(70, 'a') + " bbbbbbbb" + std::string(8, '\b') +
                                 "\r\nbbbbbbbbcd"));
  EXPECT_TRUE(Contains(sent, solid));  // no blank: the line simply continues
  // 90 characters: the first 79 fill the line, the 80th restarts it, and 11 are counted at the
  // end.
  EXPECT_EQ(f.door.term.chatLine, std::string(11, 'x'));  // started over at the 80th
}

TEST(Chat, LocalCallAsksWithWhom) {
  DoorFixture f(0);
  f.console.PushKey(ExtendedKey(kScanF10));
  f.console.PushKeys("k");
  // A local call opens no chat loop, so the k goes to GetKey and not to a chat line.
  EXPECT_EQ(GetKey(f.door), 'k');
  EXPECT_EQ(f.Row(1), "Chat with whom?");
  EXPECT_EQ(f.console.screen().At(1, 1).attr, 15);
}

}  // namespace
}  // namespace va
