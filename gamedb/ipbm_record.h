// ipbm.dat: 32-byte IPBM records, chained per empire.
#pragma once

#include <array>
#include <cstdint>

#include "gamedb/bytes.h"

namespace va {

// Holds one IPBM's position, target and chain links in memory, beside the raw bytes it was decoded
// from, which Encode uses as its base.
struct IpbmRecord {
  static constexpr size_t kSize = 32;

  uint16_t ipbm_id = 0;
  uint8_t owner = 0;
  uint16_t next = 0;
  uint16_t self = 0;
  uint16_t prev = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  double frac_x = 0.5;
  double frac_y = 0.5;
  double z = 0;
  uint8_t target_x = 0;
  uint8_t target_y = 0;
  uint8_t target_z = 0;

  std::array<uint8_t, kSize> raw{};

  static IpbmRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

}  // namespace va
