// setup.dat: one 522-byte record of program options and COM settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedb/bytes.h"

namespace va {

struct SetupRecord {
  static constexpr size_t kSize = 522;
  static constexpr const char* kSignature = "VA111";

  std::string signature = kSignature;  // 5 characters
  std::array<uint8_t, 5> com_irq{0, 4, 3, 4, 3};    // [1..4]
  std::array<bool, 5> com_flow_control{false, true, true, true, true};  // [1..4]
  bool snoop_enabled = true;
  uint16_t keystroke_timeout = 10;
  bool remote_timeout_enabled = true;
  bool local_timeout_enabled = false;
  uint8_t minimum_time = 0;
  uint16_t purge_after_turns = 0;
  uint16_t autopilot_after_turns = 0;

  std::array<uint8_t, kSize> raw{};

  static SetupRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
  // The record a new installation gets.
  static SetupRecord Defaults();
};

// Whether the signature lacks the two letters that mark this game's files.
bool HasForeignSignature(const SetupRecord& setup);
// A record another program wrote becomes ours: the signature rebuilt, the COM
// settings back to their defaults and the reserved bytes 13..511 cleared; the
// options at 512..521 stay.
void AdoptForeignSetup(SetupRecord& setup);

}  // namespace va
