/*
 * Converts message, report and work records between their fixed-size bytes and named fields.
 * Message and report records hold one line of text each, so an item of three lines takes three
 * Decode or Encode calls, and following the links or counting the lines is up to the caller.
 */
#include "gamedb/text_records.h"

namespace va {
namespace {
// MessageRecord
constexpr size_t kMsgText = 0, kMsgPrev = MessageRecord::kPrevAt, kMsgNext = MessageRecord::kNextAt, kMsgYear = 81,
                 kMsgLines = MessageRecord::kLinesAt, kMsgSender = 84;
// ReportRecord
constexpr size_t kRepLines = ReportRecord::kLinesAt, kRepText = ReportRecord::kTextAt, kRepPrev = ReportRecord::kPrevAt,
                 kRepNext = ReportRecord::kNextAt, kRepYear = ReportRecord::kYearAt;
}  // namespace

MessageRecord MessageRecord::Decode(Bytes b) {
  MessageRecord m;
  // Needs at least kSize bytes in b; nothing here checks it.
  std::copy(b.begin(), b.begin() + kSize, m.raw.begin());
  m.text = GetString(b, kMsgText, kTextLineCap);
  m.prev_link = GetI32(b, kMsgPrev);
  m.next_link = GetI32(b, kMsgNext);
  m.year = GetU16(b, kMsgYear);
  m.line_count = GetU8(b, kMsgLines);
  m.sender = GetU8(b, kMsgSender);
  return m;
}

std::array<uint8_t, MessageRecord::kSize> MessageRecord::Encode() const {
  auto out = raw;
  PutString(out, kMsgText, kTextLineCap, text);
  PutI32(out, kMsgPrev, prev_link);
  PutI32(out, kMsgNext, next_link);
  PutU16(out, kMsgYear, year);
  PutU8(out, kMsgLines, line_count);
  PutU8(out, kMsgSender, sender);
  return out;
}

ReportRecord ReportRecord::Decode(Bytes b) {
  ReportRecord r;
  std::copy(b.begin(), b.begin() + kSize, r.raw.begin());
  r.line_count = GetU8(b, kRepLines);
  r.text = GetString(b, kRepText, kTextLineCap);
  r.prev_link = GetI32(b, kRepPrev);
  r.next_link = GetI32(b, kRepNext);
  r.year = GetU16(b, kRepYear);
  return r;
}

std::array<uint8_t, ReportRecord::kSize> ReportRecord::Encode() const {
  auto out = raw;
  PutU8(out, kRepLines, line_count);
  PutString(out, kRepText, kTextLineCap, text);
  PutI32(out, kRepPrev, prev_link);
  PutI32(out, kRepNext, next_link);
  PutU16(out, kRepYear, year);
  return out;
}

WorkRecord WorkRecord::Decode(Bytes b) {
  WorkRecord w;
  // Empire 1 is byte 0 and empire 25 is byte 24. Element 0 of seen_by has no place in the file and
  // keeps its 0.
  for (int e = 1; e <= 25; ++e) w.seen_by[e] = b[e - 1];
  return w;
}

std::array<uint8_t, WorkRecord::kSize> WorkRecord::Encode() const {
  // No raw copy is needed as a base, because the 25 entries fill the whole record.
  std::array<uint8_t, kSize> out{};
  for (int e = 1; e <= 25; ++e) out[e - 1] = seen_by[e];
  return out;
}

}  // namespace va
