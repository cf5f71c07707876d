// The local console: the screen model (screen.h) plus a key source. A
// TerminalConsole shows the model on the controlling terminal and reads its
// keyboard; a HeadlessConsole keeps only the model and a script of keys.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace va {

class Console {
 public:
  Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Shows what changed in the model since the last call.
  virtual void Present() {}
  // Sounds the bell.
  virtual void Bell() {}
  // Whether a key is waiting; never waits.
  virtual bool KeyPressed() = 0;
  // The waiting key without removing it, or -1 (key codes in keyboard.h).
  virtual int PeekKey() = 0;
  // Removes and returns the waiting key, or -1; never waits.
  virtual int ReadKey() = 0;
  // Descriptor to poll for key input, or -1 when there is none.
  virtual int InputFd() const { return -1; }
  // Waits up to ms milliseconds for a key; true when one is waiting.
  virtual bool WaitForKey(int ms) { (void)ms; return KeyPressed(); }
  // True when no key will ever come again (the script ran out, the terminal
  // hung up): a program waiting for keys must give up.
  virtual bool InputClosed() { return false; }

  // A line to leave on the terminal once the program has given it back, so
  // that why a program stopped at once is still readable after it exits.
  void AddExitNote(std::string_view line) { exit_notes_.emplace_back(line); }
  const std::vector<std::string>& exit_notes() const { return exit_notes_; }

 protected:
  Screen screen_;
  std::vector<std::string> exit_notes_;
};

// The model alone, with keys from a script. Used in tests and for calls that
// have no local terminal.
class HeadlessConsole : public Console {
 public:
  bool KeyPressed() override { return !keys_.empty(); }
  int PeekKey() override { return keys_.empty() ? -1 : keys_.front(); }
  int ReadKey() override;
  void Bell() override { ++bells_; }
  bool InputClosed() override { return keys_.empty(); }

  void PushKey(int key) { keys_.push_back(key); }
  // Each byte of `keys` as an ordinary key.
  void PushKeys(std::string_view keys);
  int bell_count() const { return bells_; }
  size_t keys_left() const { return keys_.size(); }

 private:
  std::deque<int> keys_;
  int bells_ = 0;
};

// Renders the model on a terminal in UTF-8 with ANSI colours and decodes its
// keyboard. A terminal smaller than 80 x 25 shows the model's bottom rows
// (so the status line stays on its last row) and its left columns. Open() puts the terminal into raw mode; the settings are restored
// by Close(), by the destructor, at exit and on fatal signals. Close() then
// prints the exit notes on the terminal as it was.
class TerminalConsole : public Console {
 public:
  TerminalConsole() = default;
  ~TerminalConsole() override;

  // in_fd and out_fd are the terminal (usually 0 and 1, or /dev/tty).
  // False when in_fd is not a terminal (the console is then unusable).
  bool Open(int in_fd, int out_fd);
  void Close();
  bool is_open() const { return open_; }

  void Present() override;
  void Bell() override;
  bool KeyPressed() override;
  int PeekKey() override;
  int ReadKey() override;
  int InputFd() const override { return open_ ? in_fd_ : -1; }
  bool WaitForKey(int ms) override;
  bool InputClosed() override { return !open_ || hung_up_; }

  // Forces the next Present() to redraw everything.
  void Invalidate() { drawn_valid_ = false; }

 private:
  void ReadInput();
  void Emit(std::string_view bytes);
  // The terminal's size, at most the model's; a change redraws everything.
  void ReadSize();

  bool open_ = false;
  int in_fd_ = -1;
  int out_fd_ = -1;
  KeyDecoder decoder_;
  int peeked_ = -1;  // a key looked at but not yet taken
  bool hung_up_ = false;
  std::array<Cell, Screen::kWidth * Screen::kHeight> drawn_{};
  bool drawn_valid_ = false;
  int drawn_attr_ = -1;
  int drawn_col_ = -1;
  int drawn_row_ = -1;
  int drawn_cursor_visible_ = -1;
  int rows_ = Screen::kHeight;
  int cols_ = Screen::kWidth;
};

// A TerminalConsole on the controlling terminal when standard input and
// output are terminals, else a HeadlessConsole.
std::unique_ptr<Console> MakeLocalConsole();

}  // namespace va
