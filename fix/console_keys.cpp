/*
 * Turns off line buffering and echo on a terminal and hands out its bytes one by one, keeping the
 * old settings in globals so that signal handlers can restore them too.
 */
#include "fix/console_keys.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace va {

namespace {

// One raw-mode terminal per process: the settings to put back.
int g_raw_fd = -1;
termios g_saved;

void RestoreTerminal() {
  if (g_raw_fd >= 0) tcsetattr(g_raw_fd, TCSANOW, &g_saved);
  g_raw_fd = -1;
}

void RestoreAndRaise(int sig) {
  RestoreTerminal();
  // The default action must be back before the raise, or this handler would be entered again
  // instead of the process ending.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

ConsoleKeys::ConsoleKeys(int fd) : fd_(fd) {
  termios raw;
  if (g_raw_fd >= 0 || !isatty(fd) || tcgetattr(fd, &raw) != 0) return;
  g_saved = raw;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return;
  g_raw_fd = fd;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, RestoreAndRaise);
}

ConsoleKeys::~ConsoleKeys() { RestoreTerminal(); }

int ConsoleKeys::NextKey() {
  for (;;) {
    unsigned char c;
    ssize_t n = read(fd_, &c, 1);
    if (n == 1) return c;
    // An interrupted read is retried; end of input and other errors give -1.
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

}  // namespace va
