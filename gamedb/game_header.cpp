/*
 * Converts the game header to and from its 10-byte record and looks up the map size for an empire
 * count. As raw is the base for Encode, bytes without a field carry over.
 */
#include "gamedb/game_header.h"

namespace va {
namespace {
constexpr size_t kYear = 0, kEmpireCount = 2, kDays = GameHeader::kDaysOffset;
}

GameHeader GameHeader::Decode(Bytes b) {
  GameHeader h;
  std::copy(b.begin(), b.begin() + kSize, h.raw.begin());
  h.year = GetU16(b, kYear);
  h.empire_count = GetU8(b, kEmpireCount);
  // Day 1 is byte 3 and day 7 is byte 9; maintenance_days[0] is not stored.
  for (int d = 1; d <= 7; ++d) h.maintenance_days[d] = GetU8(b, kDays + d - 1) != 0;
  return h;
}

std::array<uint8_t, GameHeader::kSize> GameHeader::Encode() const {
  auto out = raw;
  PutU16(out, kYear, year);
  PutU8(out, kEmpireCount, empire_count);
  for (int d = 1; d <= 7; ++d) PutFlag(out, kDays + d - 1, maintenance_days[d]);
  return out;
}

std::array<uint8_t, 7> GameHeader::EncodeDays(const std::array<bool, 8>& days) {
  std::array<uint8_t, 7> out{};
  for (int d = 1; d <= 7; ++d) out[d - 1] = days[d] ? 1 : 0;
  return out;
}

namespace {

// Every world look-up asks for the map's size: a table by empire count.
constexpr std::array<uint8_t, 256> kMapSizes = [] {
  std::array<uint8_t, 256> t{};
  // Stops at 15 because 16 x 16 is 256, past the last index. For b = 5, entry 25 becomes 45.
  for (int b = 1; b <= 15; ++b) t[b * b] = static_cast<uint8_t>(9 * b);
  return t;
}();

}  // namespace

int GameHeader::MapSize() const { return kMapSizes[empire_count]; }

}  // namespace va
