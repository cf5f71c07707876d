/*
 * Runs the console against a pseudo-terminal: the console gets the slave end, while the test types
 * keys at the master end, reads there what the console sent and looks for exact escape sequences.
 * What Open sends is drained first, so that a search sees just the step under test. The console
 * lives in an inner block because its destructor restores the terminal, which has to happen while
 * both descriptors are still open.
 */
#include "platform/console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace va {
namespace {

// Gathers output until 50 ms pass with nothing to read, so an empty result means the console
// stayed quiet for that long.
std::string Drain(int fd) {
  std::string got;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, 50) > 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, n);
  }
  return got;
}

TEST(TerminalConsole, SendsOnlyWhatChangedAndRestoresTheTerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  tcgetattr(slave, &before);
  {
    TerminalConsole console;
    ASSERT_TRUE(console.Open(slave, slave));
    Drain(master);
    // Attribute 0x1E is foreground 14 (bright yellow, 1;93) on background 1 (blue, 44); character
    // 196 is expected as the UTF-8 bytes e2 94 80.
    console.screen().Put(10, 3, 196, 0x1E);
    console.screen().Put(11, 3, 'A', 0x1E);
    console.Present();
    const std::string first = Drain(master);
    EXPECT_NE(first.find("\x1b[3;10H"), std::string::npos);
    // The literal is split before A because A is a hex digit and would otherwise become part of
    // the \x80 escape.
    EXPECT_NE(first.find("\x1b[0;1;93;44m\xe2\x94\x80" "A"), std::string::npos) << first;
    console.Present();
    const std::string second = Drain(master);
    EXPECT_EQ(second.find("A"), std::string::npos);  // nothing redrawn
    // Keys: a function key and a plain one.
    ASSERT_EQ(write(master, "\x1b[21~q", 6), 6);
    usleep(20000);
    EXPECT_EQ(console.PeekKey(), ExtendedKey(kScanF10));
    EXPECT_EQ(console.ReadKey(), ExtendedKey(kScanF10));
    EXPECT_EQ(console.ReadKey(), 'q');
    EXPECT_EQ(console.ReadKey(), -1);
  }
  termios after{};
  tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_NE(Drain(master).find("\x1b[?1049l"), std::string::npos);
  close(master);
  close(slave);
}

// An 80 x 24 window (and a narrow one) still shows the status line on its
// last row; rows and columns that do not fit are never sent.
TEST(TerminalConsole, SmallTerminalShowsTheBottomRowsAndLeftColumns) {
  struct Case {
    unsigned short rows, cols;
    const char* status_at;  // where model row 25, column 1 is drawn
  };
  for (const Case c : {Case{24, 80, "\x1b[24;1H"}, Case{20, 60, "\x1b[20;1H"}, Case{0, 0, "\x1b[25;1H"}}) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    winsize ws{};
    ws.ws_row = c.rows;
    ws.ws_col = c.cols;
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    {
      TerminalConsole console;
      ASSERT_TRUE(console.Open(slave, slave));
      Drain(master);
      console.screen().Put(1, 25, 'S', 0x70);
      console.screen().Put(1, 1, 'T', 0x07);
      console.screen().Put(70, 25, 'W', 0x07);
      console.Present();
      const std::string drawn = Drain(master);
      EXPECT_NE(drawn.find(std::string(c.status_at) + "\x1b[0;30;47mS"), std::string::npos) << drawn;
      const bool full = c.rows == 0;
      // Model row 25 takes the last row, so a window of 24 rows has no place for row 1. A reported
      // size of 0 x 0 counts as large enough for everything.
      EXPECT_EQ(drawn.find('T') != std::string::npos, full || c.rows >= 25);
      EXPECT_EQ(drawn.find('W') != std::string::npos, full || c.cols >= 70);
    }
    close(master);
    close(slave);
  }
}

TEST(TerminalConsole, ExitNotesFollowTheReturnToTheNormalScreen) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    TerminalConsole console;
    ASSERT_TRUE(console.Open(slave, slave));
    console.AddExitNote("PROBLEM: Door File: ./DOOR.SYS");
    console.AddExitNote(std::string(3, static_cast<char>(196)));
    // Discards what opening sent, so that out holds the output of the destructor.
    Drain(master);
  }
  const std::string out = Drain(master);
  const size_t left = out.find("\x1b[?1049l");
  const size_t note = out.find("PROBLEM: Door File: ./DOOR.SYS\r\n");
  ASSERT_NE(left, std::string::npos) << out;
  ASSERT_NE(note, std::string::npos) << out;
  EXPECT_LT(left, note);
  EXPECT_NE(out.find("\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80"), std::string::npos) << out;
  close(master);
  close(slave);
}

}  // namespace
}  // namespace va
