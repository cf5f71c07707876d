/*
 * Converts the setup.dat record between its bytes and named fields, and takes over a record whose
 * signature is foreign. Decode keeps the whole record in raw and Encode starts from that copy, so
 * bytes no field covers survive a read and a write.
 */
#include "gamedb/setup_record.h"

#include <algorithm>

namespace va {
namespace {
constexpr size_t kSignatureAt = 0, kComIrq = 5, kComFlow = 9, kSnoop = 512,
                 kKeystroke = 513, kRemoteTimeout = 515, kLocalTimeout = 516, kMinimumTime = 517, kPurge = 518,
                 kAutopilot = 520;
}  // namespace

SetupRecord SetupRecord::Decode(Bytes b) {
  SetupRecord s;
  // The copy has no length check: b must hold at least 522 bytes.
  std::copy(b.begin(), b.begin() + kSize, s.raw.begin());
  s.signature = GetChars(b, kSignatureAt, 5);
  for (int p = 1; p <= 4; ++p) {
    s.com_irq[p] = GetU8(b, kComIrq + p - 1);
    s.com_flow_control[p] = GetU8(b, kComFlow + p - 1) != 0;
  }
  s.snoop_enabled = GetU8(b, kSnoop) != 0;
  s.keystroke_timeout = GetU16(b, kKeystroke);
  s.remote_timeout_enabled = GetU8(b, kRemoteTimeout) != 0;
  s.local_timeout_enabled = GetU8(b, kLocalTimeout) != 0;
  s.minimum_time = GetU8(b, kMinimumTime);
  s.purge_after_turns = GetU16(b, kPurge);
  s.autopilot_after_turns = GetU16(b, kAutopilot);
  return s;
}

std::array<uint8_t, SetupRecord::kSize> SetupRecord::Encode() const {
  auto out = raw;
  PutChars(out, kSignatureAt, 5, signature);
  // Ports count from 1 but their bytes from 0: port 1's IRQ is at 5 and port 4's at 8, just before
  // the flow flags at 9..12.
  for (int p = 1; p <= 4; ++p) {
    PutU8(out, kComIrq + p - 1, com_irq[p]);
    PutFlag(out, kComFlow + p - 1, com_flow_control[p]);
  }
  PutFlag(out, kSnoop, snoop_enabled);
  PutU16(out, kKeystroke, keystroke_timeout);
  PutFlag(out, kRemoteTimeout, remote_timeout_enabled);
  PutFlag(out, kLocalTimeout, local_timeout_enabled);
  PutU8(out, kMinimumTime, minimum_time);
  PutU16(out, kPurge, purge_after_turns);
  PutU16(out, kAutopilot, autopilot_after_turns);
  return out;
}

SetupRecord SetupRecord::Defaults() {
  SetupRecord s;
  // Fills raw from the initial field values, so that both views of the new record agree.
  s.raw = s.Encode();
  return s;
}

bool HasForeignSignature(const SetupRecord& s) {
  // Two characters decide: "VA100" still counts as ours, while a signature shorter than two is
  // foreign.
  return s.signature.compare(0, 2, SetupRecord::kSignature, 2) != 0;
}

// Fields and raw must both be reset, since Encode would otherwise write the old bytes 13..511 back
// out of raw.
void AdoptForeignSetup(SetupRecord& s) {
  SetupRecord defaults = SetupRecord::Defaults();
  s.signature = SetupRecord::kSignature;
  s.com_irq = defaults.com_irq;
  s.com_flow_control = defaults.com_flow_control;
  // Bytes 0..511 as a new record has them: flags as 0 or 1, reserved 0.
  std::copy(defaults.raw.begin(), defaults.raw.begin() + kSnoop, s.raw.begin());
}

}  // namespace va
