/*
 * Converts a planet between its 97-byte file form and PlanetRecord, with Decode and Encode sharing
 * one set of offsets. Decode also keeps the input in raw, and Encode writes the fields over a copy
 * of it.
 */
#include "gamedb/planet_record.h"

#include "gamedb/real48.h"

namespace va {
namespace {
// The two bases sit one element before the first slot, because t starts at 1: build[1] is at 36
// and stardock[1] at 56. stardock[8] ends at 87, just before the armies.
constexpr size_t kX = 0, kY = 1, kPotential = 2, kProduction = 3, kStoredPoints = 9, kName = 15,
                 kBuildBase = 34,     // build[t] at 34 + 2t
                 kStardockBase = 52,  // stardock[t] at 52 + 4t
                 kArmies = 88, kGroundBatteries = 90, kStatus = 92, kOwner = 93, kReserved = 94,
                 kScorchEarth = 96;
}  // namespace

PlanetRecord PlanetRecord::Decode(Bytes b) {
  PlanetRecord p;
  // Needs at least kSize bytes in b.
  std::copy(b.begin(), b.begin() + kSize, p.raw.begin());
  p.x = GetU8(b, kX);
  p.y = GetU8(b, kY);
  p.potential = GetU8(b, kPotential);
  p.production = GetReal(b, kProduction);
  p.stored_points = GetReal(b, kStoredPoints);
  p.name = GetString(b, kName, kNameCap);
  for (int t = 1; t <= 10; ++t) p.build[t] = GetU16(b, kBuildBase + 2 * t);
  for (int t = 1; t <= 8; ++t) p.stardock[t] = GetI32(b, kStardockBase + 4 * t);
  p.armies = GetU16(b, kArmies);
  p.ground_batteries = GetU16(b, kGroundBatteries);
  p.status = GetU8(b, kStatus);
  p.owner = GetU8(b, kOwner);
  p.reserved = {b[kReserved], b[kReserved + 1]};
  p.scorch_earth = GetU8(b, kScorchEarth) != 0;
  return p;
}

std::array<uint8_t, PlanetRecord::kSize> PlanetRecord::Encode() const {
  // Starting from raw matters to PutReal, which compares with the bytes already there and leaves
  // an unchanged real exactly as read.
  auto out = raw;
  PutU8(out, kX, x);
  PutU8(out, kY, y);
  PutU8(out, kPotential, potential);
  PutReal(out, kProduction, production);
  PutReal(out, kStoredPoints, stored_points);
  PutString(out, kName, kNameCap, name);
  for (int t = 1; t <= 10; ++t) PutU16(out, kBuildBase + 2 * t, build[t]);
  for (int t = 1; t <= 8; ++t) PutI32(out, kStardockBase + 4 * t, stardock[t]);
  PutU16(out, kArmies, armies);
  PutU16(out, kGroundBatteries, ground_batteries);
  PutU8(out, kStatus, status);
  PutU8(out, kOwner, owner);
  out[kReserved] = reserved[0];
  out[kReserved + 1] = reserved[1];
  PutFlag(out, kScorchEarth, scorch_earth);
  return out;
}

}  // namespace va
