// planets.dat: one 97-byte record per planet, record n = planet n.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedb/bytes.h"

namespace va {

struct PlanetRecord {
  static constexpr size_t kSize = 97;
  static constexpr size_t kNameCap = 20;

  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t potential = 0;
  double production = 0;
  double stored_points = 0;
  std::string name = "Unowned";
  std::array<uint16_t, 11> build{};     // [1..10] by unit type
  std::array<int32_t, 9> stardock{};    // [1..8] by unit type; 8 never used
  uint16_t armies = 0;
  uint16_t ground_batteries = 0;
  uint8_t status = 0;  // 0 just captured, 1 recently captured, 2 regular
  uint8_t owner = 0;
  std::array<uint8_t, 2> reserved{};
  bool scorch_earth = false;

  std::array<uint8_t, kSize> raw{};

  static PlanetRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

}  // namespace va
