#include "door/help_screens.h"

namespace va {

std::string Unscramble(const unsigned char* stored, size_t size, size_t keyLength) {
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char before = i == 0 ? static_cast<unsigned char>(keyLength) : static_cast<unsigned char>(out.back());
    out.push_back(static_cast<char>(static_cast<unsigned char>(stored[i] - before)));
  }
  return out;
}

std::string ReturnName() {
  // "the BBS", scrambled against the key below.
  static const char kKey[] = "Ascendra";
  static const unsigned char kStored[] = {124, 220, 205, 133, 98, 132, 149};
  return Unscramble(kStored, sizeof kStored, sizeof kKey - 1);
}

}  // namespace va
