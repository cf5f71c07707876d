// bases.dat: 35-byte starbase records, chained per empire.
#pragma once

#include <array>
#include <cstdint>

#include "gamedb/bytes.h"

namespace va {

struct StarbaseRecord {
  static constexpr size_t kSize = 35;

  uint16_t escort_fleet_id = 0;
  uint16_t base_id = 0;
  uint8_t owner = 0;
  uint16_t next = 0;
  uint16_t self = 0;
  uint16_t prev = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  double frac_x = 0.5;
  double frac_y = 0.5;
  double z = 0;
  bool in_transit = false;
  uint8_t target_x = 0;
  uint8_t target_y = 0;
  uint8_t assignment = 0;  // 1 orbiting an own world, 0 deep-space surveillance

  std::array<uint8_t, kSize> raw{};

  static StarbaseRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

// A new starbase of `owner` orbiting the world of sector (x, y), at rest at
// the sector's centre, escorting nothing.
StarbaseRecord NewStarbaseInOrbit(int owner, uint8_t x, uint8_t y);

}  // namespace va
