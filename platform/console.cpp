/*
 * Draws the screen model on a terminal by sending only the cells that differ from what was last
 * drawn, and turns the terminal's input bytes into keys. Opening saves the terminal's settings in
 * globals, so that closing, normal exit and fatal signals give it back through one function. Input
 * goes through the decoder, and a peeked key is held apart and handed out first. The headless
 * console replaces all this with a queue of keys.
 */
#include "platform/console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace va {

int HeadlessConsole::ReadKey() {
  if (keys_.empty()) return -1;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessConsole::PushKeys(std::string_view keys) {
  // Without the cast, bytes above 127 could turn negative where char is signed, and 0xFF would
  // look like -1, no key.
  for (char c : keys) keys_.push_back(static_cast<uint8_t>(c));
}

namespace {

// What the exit paths need to give the terminal back. Plain globals so that
// a signal handler may use them.
struct TerminalRestore {
  bool active = false;
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
};
// There is one set of saved settings for the process, so only one terminal can be open at a time.
TerminalRestore g_restore;
bool g_handlers_installed = false;

constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

void RestoreTerminal() {
  if (!g_restore.active) return;
  // Cleared first, so that a signal during the restore, or the exit handler after Close(), does
  // not do it again.
  g_restore.active = false;
  (void)!write(g_restore.out_fd, kLeaveScreen, sizeof kLeaveScreen - 1);
  tcsetattr(g_restore.in_fd, TCSAFLUSH, &g_restore.saved);
}

void OnFatalSignal(int sig) {
  RestoreTerminal();
  // With the default action back, the raised signal ends the process as if it had not been caught,
  // so the parent sees the true cause.
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallRestoreHandlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  std::atexit(RestoreTerminal);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGINT}) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler != SIG_DFL) continue;  // someone else handles it
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

// Handles code points below 0x10000, in at most three bytes: U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// PC colour order to ANSI colour order.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Bits 0-3 are the foreground, 4-6 the background, 7 blink. The leading 0 clears bold and blink
// left by the previous attribute. 0x1F, bright white on blue, gives the codes 0;1;97;44.
void AppendAttribute(std::string& out, uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 7;
  out += "\x1b[0;";
  if (fg >= 8) {
    out += "1;9";
  } else {
    out += "3";
  }
  out += std::to_string(kAnsiOfPc[fg & 7]);
  out += ";4";
  out += std::to_string(kAnsiOfPc[bg]);
  if (attr & 0x80) out += ";5";
  out += "m";
}

void AppendGoto(std::string& out, int col, int row) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

}  // namespace

TerminalConsole::~TerminalConsole() { Close(); }

bool TerminalConsole::Open(int in_fd, int out_fd) {
  if (open_) return true;
  termios saved{};
  if (!isatty(in_fd) || tcgetattr(in_fd, &saved) != 0) return false;
  termios raw = saved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  // With ISIG off, Ctrl-C arrives as an ordinary byte rather than raising SIGINT.
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Makes read() return at once with 0 when no byte waits; ReadInput relies on this to poll
  // without blocking.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd, TCSAFLUSH, &raw) != 0) return false;
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  g_restore.in_fd = in_fd;
  g_restore.out_fd = out_fd;
  g_restore.saved = saved;
  // Set after the other fields, since handlers from an earlier Open() may already be in place and
  // must not restore half-filled settings.
  g_restore.active = true;
  InstallRestoreHandlers();
  open_ = true;
  drawn_valid_ = false;
  Emit("\x1b[?1049h\x1b[H\x1b[2J");
  Present();
  return true;
}

void TerminalConsole::Close() {
  if (!open_) return;
  open_ = false;
  // Must come before the notes: it leaves the alternate screen, where they would vanish, and
  // brings back the output processing that the line ends need.
  RestoreTerminal();
  std::string notes;
  for (const std::string& line : exit_notes_) {
    for (char c : line) AppendUtf8(notes, UnicodeFromCp437(static_cast<uint8_t>(c)));
    notes += '\n';
  }
  Emit(notes);
}

void TerminalConsole::Emit(std::string_view bytes) {
  // A write may take only part of the bytes, so the loop goes on with the rest; a full output
  // queue is waited for in steps of 100 ms.
  while (!bytes.empty()) {
    const ssize_t n = write(out_fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{out_fd_, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;  // the terminal is gone; nothing more to show
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TerminalConsole::ReadSize() {
  winsize ws{};
  int rows = Screen::kHeight, cols = Screen::kWidth;
  // A terminal that does not know its size (0 x 0) is taken as full size.
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = std::min<int>(ws.ws_row, Screen::kHeight);
    cols = std::min<int>(ws.ws_col, Screen::kWidth);
  }
  // After a resize the same model cell belongs at another place, so the record of drawn cells no
  // longer holds.
  if (rows != rows_ || cols != cols_) drawn_valid_ = false;
  rows_ = rows;
  cols_ = cols;
}

void TerminalConsole::Present() {
  if (!open_) return;
  ReadSize();
  std::string out;
  if (!drawn_valid_) {
    out += "\x1b[0m\x1b[2J";
    // -1 matches no attribute or column, so the first cell sends both its colour and its position.
    drawn_attr_ = -1;
    drawn_col_ = -1;
  }
  int col_at = drawn_col_;
  int row_at = drawn_row_;
  out += "\x1b[?25l";
  // With 20 rows, top is 6 and model rows 6..25 appear on terminal rows 1..20.
  const int top = Screen::kHeight - rows_ + 1;  // the model's row on the terminal's first
  for (int row = top; row <= Screen::kHeight; ++row) {
    for (int col = 1; col <= cols_; ++col) {
      const Cell& cell = screen_.At(col, row);
      Cell& drawn = drawn_[(row - 1) * Screen::kWidth + col - 1];
      if (drawn_valid_ && drawn == cell) continue;
      // Writing a cell moves the cursor one to the right, so a run of changed cells needs a single
      // move.
      if (col != col_at || row != row_at) AppendGoto(out, col, row - top + 1);
      if (cell.attr != drawn_attr_) {
        AppendAttribute(out, cell.attr);
        drawn_attr_ = cell.attr;
      }
      AppendUtf8(out, UnicodeFromCp437(cell.ch));
      drawn = cell;
      // The terminal holds the cursor on the last column after writing it.
      col_at = col < cols_ ? col + 1 : -1;
      row_at = row;
    }
  }
  drawn_valid_ = true;
  AppendGoto(out, std::min(screen_.CursorCol(), cols_), std::max(screen_.CursorRow() - top + 1, 1));
  // Kept in model terms, not clamped: a cursor outside the visible part then equals no drawn cell,
  // and the next Present() moves explicitly.
  drawn_col_ = screen_.CursorCol();
  drawn_row_ = screen_.CursorRow();
  if (screen_.CursorVisible()) out += "\x1b[?25h";
  Emit(out);
}

void TerminalConsole::Bell() {
  if (open_) Emit("\a");
}

void TerminalConsole::ReadInput() {
  if (!open_) return;
  for (;;) {
    uint8_t buffer[256];
    const ssize_t n = read(in_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i]);
    // A short read means the input is drained; a full buffer may have more behind it.
    if (n < static_cast<ssize_t>(sizeof buffer)) break;
  }
  if (decoder_.Holding()) {
    // An Esc alone: wait a moment for the rest of a sequence.
    pollfd p{in_fd_, POLLIN, 0};
    if (poll(&p, 1, 40) > 0) {
      ReadInput();
      return;
    }
    decoder_.Flush();
  }
}

bool TerminalConsole::KeyPressed() {
  if (peeked_ >= 0) return true;
  if (!decoder_.HasKey()) ReadInput();
  return decoder_.HasKey();
}

int TerminalConsole::PeekKey() {
  // The key leaves the decoder here, so ReadKey() must take peeked_ before asking the decoder, or
  // keys would come out of order.
  if (peeked_ < 0 && KeyPressed()) peeked_ = decoder_.Next();
  return peeked_;
}

int TerminalConsole::ReadKey() {
  if (peeked_ >= 0) {
    const int key = peeked_;
    peeked_ = -1;
    return key;
  }
  if (!KeyPressed()) return -1;
  return decoder_.Next();
}

bool TerminalConsole::WaitForKey(int ms) {
  // Keys already decoded are in memory, where poll() would not see them.
  if (KeyPressed()) return true;
  if (!open_ || hung_up_) return false;
  pollfd p{in_fd_, POLLIN, 0};
  // A hang-up counts only once no input is left to read, so that the last bytes typed are still
  // delivered.
  if (poll(&p, 1, ms) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) hung_up_ = true;
  return KeyPressed();
}

std::unique_ptr<Console> MakeLocalConsole() {
  // Both ends must be terminals: with output redirected the caller gets a headless console, which
  // has no keys and reports its input closed from the start.
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    auto console = std::make_unique<TerminalConsole>();
    if (console->Open(STDIN_FILENO, STDOUT_FILENO)) return console;
  }
  return std::make_unique<HeadlessConsole>();
}

}  // namespace va
