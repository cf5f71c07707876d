// ascendra.dat: one 10-byte record.
#pragma once

#include <array>
#include <cstdint>

#include "gamedb/bytes.h"

namespace va {

struct GameHeader {
  static constexpr size_t kSize = 10;

  uint16_t year = 3000;
  uint8_t empire_count = 0;
  std::array<bool, 8> maintenance_days{};  // [1..7], Sunday first

  std::array<uint8_t, kSize> raw{};

  static GameHeader Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
  // 9 x sqrt(empire_count); 0 when empire_count is not a square.
  int MapSize() const;
};

}  // namespace va
