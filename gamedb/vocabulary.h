// The words and number forms every program shares: unit names and costs,
// plurals, ordinals, coordinates, padding and the clock helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace va {

enum UnitType : int {
  kDestroyer = 1,
  kCruiser = 2,
  kBattleship = 3,
  kScout = 4,
  kTroopTransport = 5,
  kEtac = 6,
  kStarbase = 7,
  kIpbm = 8,
  kArmy = 9,
  kGroundBattery = 10,
};
constexpr int kUnitTypes = 10;

struct UnitTypeEntry {
  const char* singular;
  const char* plural;
  uint16_t cost;
};

// Indexed 1..10 by unit type; entry 0 is empty.
extern const UnitTypeEntry kUnitTable[kUnitTypes + 1];

std::string UnitSingular(int type);
std::string UnitPlural(int type);
uint16_t UnitCost(int type);

std::string Pluralize(int32_t n, std::string_view word);
std::string Ordinal(int32_t n);
std::string CoordText(int x, int y);
std::string IntText(int32_t n);
std::string PadRight(std::string_view s, int width);
std::string PadLeft(std::string_view s, int width);
std::string UpperText(std::string_view s);
std::string TrimRight(std::string_view s);

int MinutesOfDay(const LocalTime& t);
int DayOfWeek(const LocalTime& t);
// "03-07-1991, 02:05 PM"
std::string DateTimeStamp(const LocalTime& t);

}  // namespace va
