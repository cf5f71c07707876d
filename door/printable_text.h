// Text a player types that other players or the sysop will see (names,
// message lines) carries no control codes: no escape sequences that would
// drive another caller's terminal, no bells, no Ctrl-A codes, no DEL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace va {

// A character that may be shown as it is: blank to tilde, and the PC's
// own characters from 128 up.
bool IsPrintableChar(uint8_t c);

// Follows the escape sequences in a stream of typed keys: ESC [ ... final
// (cursor and function keys) and ESC O x, the lone ESC too. Feed it every
// key; it says which belong to a sequence and are to be dropped.
class EscapeSkipper {
 public:
  bool Swallow(uint8_t c);

 private:
  enum State { kText, kEscape, kCsi, kSs3 };
  State state_ = kText;
};

// The text without escape sequences, control characters and DEL.
std::string PrintableText(std::string_view text);

}  // namespace va
