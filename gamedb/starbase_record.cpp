/*
 * Converts one bases.dat record between its 35 bytes and named fields, and builds the record of a
 * new starbase. The conversions work on a single record and carry the chain links as plain
 * numbers, so keeping neighbours consistent is left to the caller.
 */
#include "gamedb/starbase_record.h"

#include "gamedb/real48.h"

namespace va {
namespace {
// Each of the three reals takes six bytes: 13..18, 19..24 and 25..30, which puts the transit flag
// at 31.
constexpr size_t kEscortFleetId = 0, kBaseId = 2, kOwner = 4, kNext = 5, kSelf = 7, kPrev = 9, kX = 11,
                 kY = 12, kFracX = 13, kFracY = 19, kZ = 25, kInTransit = 31, kTargetX = 32, kTargetY = 33,
                 kAssignment = 34;
}  // namespace

StarbaseRecord StarbaseRecord::Decode(Bytes b) {
  StarbaseRecord s;
  // Reads a full 35 bytes without checking the length of b.
  std::copy(b.begin(), b.begin() + kSize, s.raw.begin());
  s.escort_fleet_id = GetU16(b, kEscortFleetId);
  s.base_id = GetU16(b, kBaseId);
  s.owner = GetU8(b, kOwner);
  s.next = GetU16(b, kNext);
  s.self = GetU16(b, kSelf);
  s.prev = GetU16(b, kPrev);
  s.x = GetU8(b, kX);
  s.y = GetU8(b, kY);
  s.frac_x = GetReal(b, kFracX);
  s.frac_y = GetReal(b, kFracY);
  s.z = GetReal(b, kZ);
  s.in_transit = GetU8(b, kInTransit) != 0;
  s.target_x = GetU8(b, kTargetX);
  s.target_y = GetU8(b, kTargetY);
  s.assignment = GetU8(b, kAssignment);
  return s;
}

std::array<uint8_t, StarbaseRecord::kSize> StarbaseRecord::Encode() const {
  // The fields together cover offsets 0 to 34, so a changed field wins over what raw held.
  auto out = raw;
  PutU16(out, kEscortFleetId, escort_fleet_id);
  PutU16(out, kBaseId, base_id);
  PutU8(out, kOwner, owner);
  PutU16(out, kNext, next);
  PutU16(out, kSelf, self);
  PutU16(out, kPrev, prev);
  PutU8(out, kX, x);
  PutU8(out, kY, y);
  PutReal(out, kFracX, frac_x);
  PutReal(out, kFracY, frac_y);
  PutReal(out, kZ, z);
  PutFlag(out, kInTransit, in_transit);
  PutU8(out, kTargetX, target_x);
  PutU8(out, kTargetY, target_y);
  PutU8(out, kAssignment, assignment);
  return out;
}

StarbaseRecord NewStarbaseInOrbit(int owner, uint8_t x, uint8_t y) {
  StarbaseRecord b;
  // Narrowed to one byte: an owner of 256 would be stored as 0.
  b.owner = static_cast<uint8_t>(owner);
  // The target equals the position, as fits a base that is not in transit. base_id and the three
  // links stay 0 until the caller sets them.
  b.x = b.target_x = x;
  b.y = b.target_y = y;
  b.frac_x = b.frac_y = 0.5;
  b.z = 1.0;
  b.in_transit = false;
  b.assignment = 1;
  b.escort_fleet_id = 0;
  return b;
}

}  // namespace va
