/*
 * Translates fleet records to and from their 54-byte file form and derives speed and strength from
 * ship counts. Decode keeps the source bytes in raw and Encode writes the fields over a copy of
 * them. The derived values are returned, not stored, so a caller that changes the ships must
 * update max_speed itself.
 */
#include "gamedb/fleet_record.h"

#include <algorithm>

#include "gamedb/real48.h"

namespace va {
namespace {
// The fields end at byte 51, so bytes 52 and 53 survive a load and save only through raw. The
// fractions and z have six-byte slots at 13, 19 and 25, narrower than the doubles in memory.
constexpr size_t kFleetId = 0, kOwner = 2, kNext = 3, kSelf = 5, kPrev = 7, kMaxSpeed = 9, kSpeed = 10,
                 kX = 11, kY = 12, kFracX = 13, kFracY = 19, kZ = 25, kMission = 31, kTargetX = 32,
                 kTargetY = 33, kTargetZ = 34, kTargetId = 35, kRoe = 37, kBattleships = 38, kCruisers = 40,
                 kDestroyers = 42, kEmptyTransports = 44, kLoadedTransports = 46, kEtacs = 48, kScouts = 50;
}  // namespace

FleetRecord FleetRecord::Decode(Bytes b) {
  FleetRecord f;
  std::copy(b.begin(), b.begin() + kSize, f.raw.begin());
  f.fleet_id = GetU16(b, kFleetId);
  f.owner = GetU8(b, kOwner);
  f.next = GetU16(b, kNext);
  f.self = GetU16(b, kSelf);
  f.prev = GetU16(b, kPrev);
  f.max_speed = GetU8(b, kMaxSpeed);
  f.speed = GetU8(b, kSpeed);
  f.x = GetU8(b, kX);
  f.y = GetU8(b, kY);
  f.frac_x = GetReal(b, kFracX);
  f.frac_y = GetReal(b, kFracY);
  f.z = GetReal(b, kZ);
  f.mission = GetU8(b, kMission);
  f.target_x = GetU8(b, kTargetX);
  f.target_y = GetU8(b, kTargetY);
  f.target_z = GetU8(b, kTargetZ);
  f.target_id = GetU16(b, kTargetId);
  f.roe = GetU8(b, kRoe);
  f.battleships = GetU16(b, kBattleships);
  f.cruisers = GetU16(b, kCruisers);
  f.destroyers = GetU16(b, kDestroyers);
  f.empty_transports = GetU16(b, kEmptyTransports);
  f.loaded_transports = GetU16(b, kLoadedTransports);
  f.etacs = GetU16(b, kEtacs);
  f.scouts = GetU16(b, kScouts);
  return f;
}

std::array<uint8_t, FleetRecord::kSize> FleetRecord::Encode() const {
  auto out = raw;
  PutU16(out, kFleetId, fleet_id);
  PutU8(out, kOwner, owner);
  PutU16(out, kNext, next);
  PutU16(out, kSelf, self);
  PutU16(out, kPrev, prev);
  PutU8(out, kMaxSpeed, max_speed);
  PutU8(out, kSpeed, speed);
  PutU8(out, kX, x);
  PutU8(out, kY, y);
  PutReal(out, kFracX, frac_x);
  PutReal(out, kFracY, frac_y);
  PutReal(out, kZ, z);
  PutU8(out, kMission, mission);
  PutU8(out, kTargetX, target_x);
  PutU8(out, kTargetY, target_y);
  PutU8(out, kTargetZ, target_z);
  PutU16(out, kTargetId, target_id);
  PutU8(out, kRoe, roe);
  PutU16(out, kBattleships, battleships);
  PutU16(out, kCruisers, cruisers);
  PutU16(out, kDestroyers, destroyers);
  PutU16(out, kEmptyTransports, empty_transports);
  PutU16(out, kLoadedTransports, loaded_transports);
  PutU16(out, kEtacs, etacs);
  PutU16(out, kScouts, scouts);
  return out;
}

uint8_t MaxSpeed(const FleetRecord& f) {
  uint8_t speed = 7;
  // Each kind present can only pull the speed down, so the order of calls does not matter. Two
  // battleships and five destroyers go 7, 4, 4; adding one ETAC gives 3.
  auto lower = [&](int count, uint8_t kind_speed) {
    if (count > 0) speed = std::min(speed, kind_speed);
  };
  lower(f.battleships, 4);
  lower(f.cruisers, 5);
  lower(f.destroyers, 6);
  lower(f.empty_transports + f.loaded_transports, 5);
  lower(f.etacs, 3);
  lower(f.scouts, 6);
  return speed;
}

uint16_t FleetStrength(const FleetRecord& f) {
  // A full fleet of 3000 battleships gives 63000, which fits. Past 65535 the cast wraps: 3121
  // battleships make 65541, which becomes 5.
  return static_cast<uint16_t>(f.battleships * 21 + f.cruisers * 7 + f.destroyers * 2);
}


FleetRecord NewFleetInSystem(int owner, uint8_t x, uint8_t y) {
  FleetRecord f;
  f.owner = static_cast<uint8_t>(owner);
  f.x = f.target_x = x;
  f.y = f.target_y = y;
  f.frac_x = f.frac_y = 0.5;
  // The default z of 0 would put the fleet in open space; 1.0 makes InSystem true, and target_z
  // matches it so that the fleet is already at its target.
  f.z = 1.0;
  f.target_z = 1;
  f.mission = 0;
  return f;
}

}  // namespace va
