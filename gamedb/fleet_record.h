// fleets.dat: 54-byte fleet records, chained per empire.
#pragma once

#include <array>
#include <cstdint>

#include "gamedb/bytes.h"

namespace va {

constexpr int kMaxFleetShips = 3000;
constexpr int kMaxUnitsPerEmpire = 500;  // fleets and starbases together

struct alignas(64) FleetRecord {
  static constexpr size_t kSize = 54;

  uint16_t fleet_id = 0;
  uint8_t owner = 0;
  uint16_t next = 0;
  uint16_t self = 0;
  uint16_t prev = 0;
  uint8_t max_speed = 0;
  uint8_t speed = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  double frac_x = 0.5;
  double frac_y = 0.5;
  double z = 0;
  uint8_t mission = 0;
  uint8_t target_x = 0;
  uint8_t target_y = 0;
  uint8_t target_z = 0;
  uint16_t target_id = 0;
  uint8_t roe = 0;
  uint16_t battleships = 0;
  uint16_t cruisers = 0;
  uint16_t destroyers = 0;
  uint16_t empty_transports = 0;
  uint16_t loaded_transports = 0;
  uint16_t etacs = 0;
  uint16_t scouts = 0;

  std::array<uint8_t, kSize> raw{};

  static FleetRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;

  int TotalShips() const {
    return battleships + cruisers + destroyers + empty_transports + loaded_transports + etacs + scouts;
  }
  int Warships() const { return battleships + cruisers + destroyers; }
  bool HasWarships() const { return Warships() > 0; }
};

// A new fleet of `owner` at rest in the star system of sector (x, y), at its
// centre, with no mission; its ships, speed and rules of engagement are left
// to the caller.
FleetRecord NewFleetInSystem(int owner, uint8_t x, uint8_t y);

// The lowest speed of the ship kinds present: battleship 4, cruiser 5,
// destroyer 6, transport 5, ETAC 3, scout 6; 7 when none is present.
uint8_t MaxSpeed(const FleetRecord& fleet);

// Fleet strength: battleships x 21 + cruisers x 7 + destroyers x 2, as an
// unsigned 16-bit sum.
uint16_t FleetStrength(const FleetRecord& fleet);

// A unit is inside the star system of its sector when its depth z rounds to
// 1 (z at least 0.5), else in the sector's open space.
inline int RoundedDepth(double z) { return z >= 0.5 ? 1 : 0; }
inline bool InSystem(double z) { return RoundedDepth(z) == 1; }

}  // namespace va
