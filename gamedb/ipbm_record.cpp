/*
 * Maps IPBM records to and from their 32 bytes, with Encode writing over a copy of the raw image
 * that Decode saved. The owner and link fields sit at the same offsets as in a fleet record.
 */
#include "gamedb/ipbm_record.h"

#include "gamedb/real48.h"

namespace va {
namespace {
// The three reals take six bytes each, at 11, 17 and 23, and the last field ends the record at
// byte 31. Moving one offset would make neighbours overlap.
constexpr size_t kIpbmId = 0, kOwner = 2, kNext = 3, kSelf = 5, kPrev = 7, kX = 9, kY = 10, kFracX = 11,
                 kFracY = 17, kZ = 23, kTargetX = 29, kTargetY = 30, kTargetZ = 31;
}  // namespace

IpbmRecord IpbmRecord::Decode(Bytes b) {
  IpbmRecord m;
  std::copy(b.begin(), b.begin() + kSize, m.raw.begin());
  m.ipbm_id = GetU16(b, kIpbmId);
  m.owner = GetU8(b, kOwner);
  m.next = GetU16(b, kNext);
  m.self = GetU16(b, kSelf);
  m.prev = GetU16(b, kPrev);
  m.x = GetU8(b, kX);
  m.y = GetU8(b, kY);
  m.frac_x = GetReal(b, kFracX);
  m.frac_y = GetReal(b, kFracY);
  m.z = GetReal(b, kZ);
  m.target_x = GetU8(b, kTargetX);
  m.target_y = GetU8(b, kTargetY);
  m.target_z = GetU8(b, kTargetZ);
  return m;
}

std::array<uint8_t, IpbmRecord::kSize> IpbmRecord::Encode() const {
  auto out = raw;
  PutU16(out, kIpbmId, ipbm_id);
  PutU8(out, kOwner, owner);
  PutU16(out, kNext, next);
  PutU16(out, kSelf, self);
  PutU16(out, kPrev, prev);
  PutU8(out, kX, x);
  PutU8(out, kY, y);
  PutReal(out, kFracX, frac_x);
  PutReal(out, kFracY, frac_y);
  PutReal(out, kZ, z);
  PutU8(out, kTargetX, target_x);
  PutU8(out, kTargetY, target_y);
  PutU8(out, kTargetZ, target_z);
  return out;
}

}  // namespace va
