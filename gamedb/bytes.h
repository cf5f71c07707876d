// Little-endian fields, length-prefixed strings and fixed character fields at
// explicit offsets. Readers never trust a length byte: it is clamped to the
// field's capacity.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace va {

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

inline uint8_t GetU8(Bytes b, size_t at) { return b[at]; }
inline uint16_t GetU16(Bytes b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
inline int16_t GetI16(Bytes b, size_t at) { return static_cast<int16_t>(GetU16(b, at)); }
inline int32_t GetI32(Bytes b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
                              (static_cast<uint32_t>(b[at + 2]) << 16) |
                              (static_cast<uint32_t>(b[at + 3]) << 24));
}

inline void PutU8(MutableBytes b, size_t at, uint8_t v) { b[at] = v; }
inline void PutU16(MutableBytes b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutI32(MutableBytes b, size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// A flag read as nonzero stays as read unless its truth changes.
inline void PutFlag(MutableBytes b, size_t at, bool v) {
  if ((b[at] != 0) != v) b[at] = v ? 1 : 0;
}

// A string of capacity n: a length byte at `at`, then n character bytes.
inline std::string GetString(Bytes b, size_t at, size_t capacity) {
  size_t length = b[at];
  if (length > capacity) length = capacity;
  return std::string(reinterpret_cast<const char*>(b.data() + at + 1), length);
}
// Writes the length and the characters; bytes past the length keep what they
// held, so an unchanged string rewrites its field byte for byte (a length
// byte above the capacity included: it reads as the full field).
inline void PutString(MutableBytes b, size_t at, size_t capacity, std::string_view s) {
  if (GetString(b, at, capacity) == s) return;
  size_t length = s.size() > capacity ? capacity : s.size();
  b[at] = static_cast<uint8_t>(length);
  if (length) std::memcpy(b.data() + at + 1, s.data(), length);
}

// A character field of width n (no length byte, padded with blanks).
inline std::string GetChars(Bytes b, size_t at, size_t width) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), width);
}
inline void PutChars(MutableBytes b, size_t at, size_t width, std::string_view s) {
  for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(i < s.size() ? s[i] : ' ');
}

}  // namespace va
