// player.dat: one 110-byte record per empire, record k = empire k.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedb/bytes.h"

namespace va {

enum Ownership : uint8_t { kUnowned = 0, kPlayer = 1, kRogue = 255 };

struct EmpireRecord {
  static constexpr size_t kSize = 110;
  static constexpr size_t kNameWidth = 25;      // player_name, blank-padded
  static constexpr size_t kEmpireNameCap = 20;  // empire_name string

  uint8_t ownership = kUnowned;
  std::string player_name = std::string(kNameWidth, ' ');
  uint8_t page_lines = 24;
  std::string empire_name = "In Civil Disorder";
  int32_t first_message = 0;
  int32_t last_message = 0;
  int32_t first_report = 0;
  int32_t last_report = 0;
  uint16_t first_fleet = 0;
  uint16_t last_fleet = 0;
  uint16_t first_base = 0;
  uint16_t last_base = 0;
  uint16_t first_ipbm = 0;
  uint16_t last_ipbm = 0;
  std::array<uint8_t, 2> home_planet_note{};
  uint16_t last_played_year = 0;
  uint8_t planet_count = 0;
  uint8_t tax_rate = 0;
  // A word at 82..83: byte 83, listed as reserved, is its high byte.
  uint16_t total_production = 0;
  std::array<bool, 26> enemy{};  // [1..25], enemy[k] at offset 83 + k
  bool autopilot = false;

  std::array<uint8_t, kSize> raw{};

  static EmpireRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

}  // namespace va
