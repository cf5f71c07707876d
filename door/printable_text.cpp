#include "door/printable_text.h"

namespace va {

namespace {
constexpr uint8_t kEsc = 27;
constexpr uint8_t kDel = 127;
}  // namespace

bool IsPrintableChar(uint8_t c) { return c >= 32 && c != kDel; }

bool EscapeSkipper::Swallow(uint8_t c) {
  switch (state_) {
    case kText:
      if (c != kEsc) return false;
      state_ = kEscape;
      return true;
    case kEscape:
      if (c == '[') {
        state_ = kCsi;
        return true;
      }
      if (c == 'O') {
        state_ = kSs3;
        return true;
      }
      // A lone ESC: the key after it is the caller's own.
      state_ = kText;
      return Swallow(c);
    case kCsi:
      // Parameters and intermediates, then one final byte.
      if (c >= 0x20 && c <= 0x3f) return true;
      state_ = kText;
      if (c >= 0x40 && c <= 0x7e) return true;
      // Not a sequence after all (a carriage return, say): the key counts.
      return Swallow(c);
    case kSs3:
      state_ = kText;
      if (c >= 0x40 && c <= 0x7e) return true;
      return Swallow(c);
  }
  return false;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  EscapeSkipper escapes;
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    if (escapes.Swallow(c) || !IsPrintableChar(c)) continue;
    out.push_back(ch);
  }
  return out;
}

}  // namespace va
