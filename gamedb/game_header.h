// ascendra.dat: one 10-byte record.
#pragma once

#include <array>
#include <cstdint>

#include "gamedb/bytes.h"

namespace va {

struct GameHeader {
  static constexpr size_t kSize = 10;
  // maintenance_days[1..7] lie at bytes 3..9.
  static constexpr size_t kDaysOffset = 3;

  uint16_t year = 3000;
  uint8_t empire_count = 0;
  std::array<bool, 8> maintenance_days{};  // [1..7], Sunday first

  std::array<uint8_t, kSize> raw{};

  static GameHeader Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
  // The seven schedule bytes alone, for rewriting the schedule in place.
  static std::array<uint8_t, 7> EncodeDays(const std::array<bool, 8>& days);
  // 9 x sqrt(empire_count); 0 when empire_count is not a square.
  int MapSize() const;
};

}  // namespace va
