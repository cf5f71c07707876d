// messages.dat (85-byte MessageRecord) and results.dat (84-byte ReportRecord):
// an item of n lines is n consecutive records; the item's record number is
// that of its first record, whose links chain the items of one empire.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gamedb/bytes.h"

namespace va {

constexpr size_t kTextLineCap = 72;

struct MessageRecord {
  static constexpr size_t kSize = 85;
  // Field offsets, for writers that fill records in place.
  static constexpr size_t kPrevAt = 73, kNextAt = 77, kLinesAt = 83;

  std::string text;
  int32_t prev_link = 0;
  int32_t next_link = 0;
  uint16_t year = 0;
  uint8_t line_count = 0;
  uint8_t sender = 0;

  std::array<uint8_t, kSize> raw{};

  static MessageRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

struct ReportRecord {
  static constexpr size_t kSize = 84;
  // Field offsets, for writers that fill records in place.
  static constexpr size_t kLinesAt = 0, kTextAt = 1, kPrevAt = 74, kNextAt = 78, kYearAt = 82;

  uint8_t line_count = 0;
  std::string text;
  int32_t prev_link = 0;
  int32_t next_link = 0;
  uint16_t year = 0;

  std::array<uint8_t, kSize> raw{};

  static ReportRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

// Main.Tem: 25-byte work record, seen_by[e] at offset e - 1.
struct WorkRecord {
  static constexpr size_t kSize = 25;

  std::array<uint8_t, 26> seen_by{};  // [1..25]

  static WorkRecord Decode(Bytes bytes);
  std::array<uint8_t, kSize> Encode() const;
};

}  // namespace va
