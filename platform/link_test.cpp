/*
 * Tries the lines on real kernel objects: a socket pair plays the caller's connection, a
 * pseudo-terminal the terminal or serial device. Each test acts as the far end itself, then checks
 * what Read delivers, what reaches the other side, or what Carrier() and the terminal settings
 * say. The carrier watch is tested alone, with hand-fed times.
 */
#include "platform/link.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/clock.h"

namespace va {
namespace {
using namespace std::string_literals;

// Stops at the first Read that returns 0, which can mean no data yet as well as end of file, so
// the bytes must have arrived before the call.
std::string ReadAll(Link& link) {
  std::string got;
  uint8_t buffer[64];
  for (size_t n; (n = link.Read(buffer, sizeof buffer)) > 0;) got.append(buffer, buffer + n);
  return got;
}

std::string Drain(int fd) {
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) got.append(buffer, n);
  return got;
}

TEST(CarrierWatch, ShortDropsAreIgnored) {
  CarrierWatch w;
  w.window_ms = 200;
  EXPECT_TRUE(w.Update(false, 0));
  EXPECT_TRUE(w.Update(false, 150));
  EXPECT_TRUE(w.Update(true, 160));  // back in time
  // The signal's return at 160 cleared the first drop, so this one is timed from 300. At 500 it
  // has lasted 200 ms, and reaching the window exactly already counts as loss.
  EXPECT_TRUE(w.Update(false, 300));
  EXPECT_FALSE(w.Update(false, 500));
  EXPECT_FALSE(w.Update(true, 600));  // lost for good
}

TEST(StreamLink, TelnetIsAnsweredOrStrippedAndIacDoubled) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  StreamLink link;
  ASSERT_TRUE(link.Open(fds[0], fds[0], true));
  EXPECT_TRUE(link.is_socket());
  // Split into pieces because a hex escape swallows the hex digits after it, such as the b here;
  // the s suffix keeps the embedded NULs.
  const std::string in =
      "a\xff\xfd\x01"           // DO ECHO: we will
      "b\xff\xfb\x1f"           // WILL NAWS: we don't want it
      "\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"  // its subnegotiation: stripped
      "c\r\x00"                 // CR NUL is CR
      "\xff\xff"                // a 0xFF data byte
      "\xff\xfd\x01"s;          // DO ECHO again: already agreed, no answer
  ASSERT_EQ(write(fds[1], in.data(), in.size()), static_cast<ssize_t>(in.size()));
  EXPECT_EQ(ReadAll(link), "abc\r\xff");
  // WILL ECHO once and DONT NAWS. They arrive before the test calls Flush, so Read itself sends
  // the answers.
  EXPECT_EQ(Drain(fds[1]), "\xff\xfb\x01\xff\xfe\x1f");
  link.Put('x');
  link.Put(0xFF);
  EXPECT_TRUE(link.Flush());
  EXPECT_EQ(Drain(fds[1]), "x\xff\xff");
  close(fds[1]);
  ReadAll(link);
  EXPECT_FALSE(link.Carrier());  // end of file is a hang-up
}

TEST(StreamLink, WritingToAGoneCallerIsCarrierLossNotDeath) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  StreamLink link;
  ASSERT_TRUE(link.Open(fds[0], fds[0], true));
  close(fds[1]);
  // The results are ignored because the failure may surface here or in Flush. A SIGPIPE at its
  // default action would end the test program.
  for (int i = 0; i < 10; ++i) link.Put('z');
  link.Flush();
  EXPECT_FALSE(link.Carrier());
}

TEST(StreamLink, FullLineRefusesInsteadOfBlocking) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  StreamLink link;
  ASSERT_TRUE(link.Open(fds[0], fds[0], true));
  int refused = 0;
  // Nobody reads the other end, so the buffers fill up. The loop ends at the first refusal; the
  // limit stops it if none comes.
  for (int i = 0; i < 2'000'000 && refused == 0; ++i) refused += link.Put('q') ? 0 : 1;
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(link.Carrier());
  close(fds[1]);
}

TEST(StreamLink, TerminalIsRawWhileOpenAndRestoredAfter) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  tcgetattr(slave, &before);
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    StreamLink link;
    ASSERT_TRUE(link.Open(slave, slave, false));
    termios raw{};
    tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & ICRNL);
    ASSERT_EQ(write(master, "x\r\x03", 3), 3);
    // The bytes pass through the terminal driver and Read never waits, so reading at once could
    // find nothing.
    usleep(20000);
    EXPECT_EQ(ReadAll(link), "x\r\x03");  // CR and Ctrl-C arrive as typed
    // Enter as a telnet client sends it: the NUL after CR is dropped, a NUL
    // elsewhere is kept.
    ASSERT_EQ(write(master, "y\r\0\0z", 5), 5);
    usleep(20000);
    EXPECT_EQ(ReadAll(link), std::string("y\r\0z", 4));
  }
  termios after{};
  tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  close(master);
  close(slave);
}

TEST(SerialLink, RawLineWithoutHangUpOnClose) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios t{};
  tcgetattr(slave, &t);
  // Set beforehand so that the checks below show the link clearing it, not a default.
  t.c_cflag |= HUPCL;
  tcsetattr(slave, TCSANOW, &t);
  FakeClock clock;
  {
    SerialLink link(clock, false);
    ASSERT_TRUE(link.Open(ttyname(slave)));
    termios raw{};
    tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_cflag & HUPCL);
    EXPECT_FALSE(raw.c_lflag & ICANON);
    EXPECT_TRUE(link.Carrier());  // no modem lines on a pseudo-terminal
    link.Put('o');
    link.Put('k');
    EXPECT_TRUE(link.Flush());
    char got[2] = {};
    EXPECT_EQ(read(master, got, 2), 2);
    EXPECT_EQ(std::string(got, 2), "ok");
  }
  tcgetattr(slave, &t);
  EXPECT_FALSE(t.c_cflag & HUPCL);  // given back without hang-up on close
  close(master);
  close(slave);
}

TEST(OpenLinkByName, ReportsBadNames) {
  FakeClock clock;
  std::string error;
  EXPECT_EQ(OpenLinkByName(clock, "/nonexistent/ttyS9", false, error), nullptr);
  EXPECT_NE(error.find("ttyS9"), std::string::npos);
  EXPECT_EQ(OpenLinkByName(clock, "tcp:nohostport", false, error), nullptr);
  // Relies on nothing listening on port 1 of this machine.
  EXPECT_EQ(OpenLinkByName(clock, "tcp:127.0.0.1:1", false, error), nullptr);
}

}  // namespace
}  // namespace va
