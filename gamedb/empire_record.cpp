/*
 * Converts an empire between its 110-byte file image and the EmpireRecord fields. Decode saves the
 * whole image in raw before reading the fields, and Encode lays the fields over a copy of raw, so
 * a byte that no Put call writes keeps its loaded value. Both directions share one offset table,
 * which keeps them in step.
 */
#include "gamedb/empire_record.h"

namespace va {
namespace {
constexpr size_t kOwnership = 0, kPlayerName = 1, kPageLines = 26, kEmpireName = 27, kFirstMessage = 48,
                 kLastMessage = 52, kFirstReport = 56, kLastReport = 60, kFirstFleet = 64, kLastFleet = 66,
                 kFirstBase = 68, kLastBase = 70, kFirstIpbm = 72, kLastIpbm = 74, kHomePlanetNote = 76,
                 kLastPlayedYear = 78, kPlanetCount = 80, kTaxRate = 81, kTotalProduction = 82,
                 kEnemyBase = 83, kAutopilot = 109;
}  // namespace

// The input must hold at least kSize bytes, since the copy reads that many without checking.
EmpireRecord EmpireRecord::Decode(Bytes b) {
  EmpireRecord e;
  std::copy(b.begin(), b.begin() + kSize, e.raw.begin());
  e.ownership = GetU8(b, kOwnership);
  e.player_name = GetChars(b, kPlayerName, kNameWidth);
  e.page_lines = GetU8(b, kPageLines);
  e.empire_name = GetString(b, kEmpireName, kEmpireNameCap);
  e.first_message = GetI32(b, kFirstMessage);
  e.last_message = GetI32(b, kLastMessage);
  e.first_report = GetI32(b, kFirstReport);
  e.last_report = GetI32(b, kLastReport);
  e.first_fleet = GetU16(b, kFirstFleet);
  e.last_fleet = GetU16(b, kLastFleet);
  e.first_base = GetU16(b, kFirstBase);
  e.last_base = GetU16(b, kLastBase);
  e.first_ipbm = GetU16(b, kFirstIpbm);
  e.last_ipbm = GetU16(b, kLastIpbm);
  e.home_planet_note = {b[kHomePlanetNote], b[kHomePlanetNote + 1]};
  e.last_played_year = GetU16(b, kLastPlayedYear);
  e.planet_count = GetU8(b, kPlanetCount);
  e.tax_rate = GetU8(b, kTaxRate);
  e.total_production = GetU16(b, kTotalProduction);
  // Counting starts at 1 because byte 83 is the high byte of total_production: enemy[1] is byte 84
  // and enemy[25] byte 108, just before autopilot at 109. Nonzero bytes load as true, and enemy[0]
  // has no place in the file.
  for (int k = 1; k <= 25; ++k) e.enemy[k] = GetU8(b, kEnemyBase + k) != 0;
  e.autopilot = GetU8(b, kAutopilot) != 0;
  return e;
}

std::array<uint8_t, EmpireRecord::kSize> EmpireRecord::Encode() const {
  // A record that was never decoded starts from an all-zero raw, and raw itself is not updated
  // here.
  auto out = raw;
  PutU8(out, kOwnership, ownership);
  PutChars(out, kPlayerName, kNameWidth, player_name);
  PutU8(out, kPageLines, page_lines);
  PutString(out, kEmpireName, kEmpireNameCap, empire_name);
  PutI32(out, kFirstMessage, first_message);
  PutI32(out, kLastMessage, last_message);
  PutI32(out, kFirstReport, first_report);
  PutI32(out, kLastReport, last_report);
  PutU16(out, kFirstFleet, first_fleet);
  PutU16(out, kLastFleet, last_fleet);
  PutU16(out, kFirstBase, first_base);
  PutU16(out, kLastBase, last_base);
  PutU16(out, kFirstIpbm, first_ipbm);
  PutU16(out, kLastIpbm, last_ipbm);
  out[kHomePlanetNote] = home_planet_note[0];
  out[kHomePlanetNote + 1] = home_planet_note[1];
  PutU16(out, kLastPlayedYear, last_played_year);
  PutU8(out, kPlanetCount, planet_count);
  PutU8(out, kTaxRate, tax_rate);
  PutU16(out, kTotalProduction, total_production);
  for (int k = 1; k <= 25; ++k) PutFlag(out, kEnemyBase + k, enemy[k]);
  PutFlag(out, kAutopilot, autopilot);
  return out;
}

}  // namespace va
