/*
 * Supplies unit names and costs from one table and builds the small texts shared by the programs.
 * The unit lookups go through one range check, so a bad type yields a blank name or cost 0 instead
 * of reading outside the table. The text helpers return new strings and leave their input alone.
 */
#include "gamedb/vocabulary.h"

#include <cmath>
#include <cstdio>

namespace va {

// Entry 0 is a placeholder that lets a unit type serve directly as the index; the order must
// follow UnitType.
const UnitTypeEntry kUnitTable[kUnitTypes + 1] = {
    {"", "", 0},
    {"destroyer", "destroyers", 5},
    {"cruiser", "cruisers", 15},
    {"battleship", "battleships", 45},
    {"scout", "scouts", 15},
    {"troop transport", "troop transports", 5},
    {"ETAC", "ETACs", 20},
    {"starbase", "starbases", 50},
    {"IPBM", "IPBMs", 100},
    {"army", "armies", 2},
    {"ground battery", "ground batteries", 20},
};

static bool ValidType(int type) { return type >= 1 && type <= kUnitTypes; }

std::string UnitSingular(int type) { return ValidType(type) ? kUnitTable[type].singular : ""; }
std::string UnitPlural(int type) { return ValidType(type) ? kUnitTable[type].plural : ""; }
uint16_t UnitCost(int type) { return ValidType(type) ? kUnitTable[type].cost : 0; }

// Trailing blanks go first, then the last letter picks both the ending and its case: "TAXI" gives
// "TAXIES", "bus" gives "buses". Any count but 1 takes the plural, 0 and negatives included.
std::string Pluralize(int32_t n, std::string_view word) {
  std::string w = TrimRight(word);
  if (w.empty() || n == 1) return w;
  char last = w.back();
  switch (last) {
    case 'I': case 'O': case 'S': case 'U':
      return w + "ES";
    case 'Y':
      w.pop_back();
      return w + "IES";
    case 'i': case 'o': case 's': case 'u':
      return w + "es";
    case 'y':
      w.pop_back();
      return w + "ies";
    default:
      break;
  }
  if (last >= 'A' && last <= 'Z') return w + "S";
  return w + "s";
}

std::string Ordinal(int32_t n) {
  // The remainder is taken before abs, so even the smallest int32_t is never negated itself.
  int d1 = static_cast<int>(std::abs(n % 10));
  int d2 = static_cast<int>(std::abs(n % 100));
  const char* suffix = "th";
  // 11, 12 and 13 keep "th": 112 ends in 2, but its last two digits are 12.
  if (d1 == 1 && d2 != 11) suffix = "st";
  else if (d1 == 2 && d2 != 12) suffix = "nd";
  else if (d1 == 3 && d2 != 13) suffix = "rd";
  return IntText(n) + suffix;
}

std::string CoordText(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

std::string IntText(int32_t n) { return std::to_string(n); }

std::string PadRight(std::string_view s, int width) {
  std::string out(s);
  // Longer text is returned uncut, and the size test also keeps the unsigned subtraction from
  // wrapping.
  if (width > 0 && static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view s, int width) {
  std::string out(s);
  if (width > 0 && static_cast<int>(out.size()) < width) out.insert(0, width - out.size(), ' ');
  return out;
}

// Changes only a to z, whatever the locale; other bytes pass through.
std::string UpperText(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string TrimRight(std::string_view s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return std::string(s.substr(0, end));
}

// Runs from 0 to 1439 for a valid time, as 23 * 60 + 59 = 1439.
int MinutesOfDay(const LocalTime& t) { return t.hour * 60 + t.minute; }
int DayOfWeek(const LocalTime& t) { return t.day_of_week; }

std::string DateTimeStamp(const LocalTime& t) {
  int hour = t.hour > 12 ? t.hour - 12 : t.hour;
  const char* marker = t.hour > 12 ? "PM" : "AM";
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d, %02d:%02d %s", t.month, t.day, t.year, hour, t.minute, marker);
  return text;
}

}  // namespace va
